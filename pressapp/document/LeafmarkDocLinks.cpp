// CLeafmarkDoc: what the document reads from the application object and tells the main
// frame and its views, and the dialogs it shows.
#include "LeafmarkDoc.h"
#include "DBImport.h"
#include "DocGenPropPage.h"
#include "ImpExpProgressDlg.h"
#include "DocSecurPropPage.h"
#include "JPEGOptions.h"
#include "LMyBitmap.h"
#include "Leafmark.h"
#include "LeafmarkView.h"
#include "MainFrm.h"
#include "MyProcs.h"
#include "SelectDocOrPage.h"
#include "SendFaxDialog.h"
#include "SendFilesByMail.h"
#include "SendMailDialog.h"
#include "TIFFOptions.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CLeafmarkDoc::GetCreationSource(CREATIONSOURCE& source)
{
    DEF_TRY("CLeafmarkDoc::GetCreationSource")
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!app)
            return FALSE;
        source.nMode = app->GetCreationMode();
        source.bAutoCreated = app->GetAutoCreated();
        source.strTemplatePath = app->m_strTemplatePath;
        source.strImagePath = app->m_strImagePath;
        source.pBitmap = app->m_pSourceBitmap;
        source.ImagePosition = app->m_ImagePosition;
        source.pBitmapList = app->m_pBitmapList;
        source.pPagesList = app->m_pPagesList;
        source.pTitle = app->m_pTitle;
        return TRUE;
    DEF_CATCH(FALSE)
}

CString CLeafmarkDoc::GetAppTemplateDir()
{
    DEF_TRY("CLeafmarkDoc::GetAppTemplateDir")
        CLeafmarkApp* app = GetLeafmarkApp();
        return app ? app->GetTemplateDir() : CString();
    DEF_CATCH(CString())
}

// The main frame refreshes its tools and the record number it shows.
void CLeafmarkDoc::MainFrameUpdateTools()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateTools();
}

// The main frame's record box shows the record index.
void CLeafmarkDoc::MainFrameSetRecNum(int nRecord)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetRecNum(nRecord);
}

int CLeafmarkDoc::MainFrameMessageBox(UINT nText, UINT nCaption, UINT nType)
{
    DEF_TRY("CLeafmarkDoc::MainFrameMessageBox")
        CString text, caption;
        text.LoadString(nText);
        if (!caption.LoadString(nCaption))
            caption = AfxGetAppName();
        CMainFrame* frame = GetMainFrame();
        HWND owner = frame && frame->GetSafeHwnd() ? frame->GetSafeHwnd() : ::GetActiveWindow();
        return ::MessageBoxA(owner, text, caption, nType);
    DEF_CATCH(IDCANCEL)
}

void CLeafmarkDoc::MainFrameErrorBox(const CString& text)
{
    DEF_TRY("CLeafmarkDoc::MainFrameErrorBox")
        CString caption;
        if (!caption.LoadString(IDS_DATABASE_ERROR))
            caption = AfxGetAppName();
        CMainFrame* frame = GetMainFrame();
        HWND owner = frame && frame->GetSafeHwnd() ? frame->GetSafeHwnd() : ::GetActiveWindow();
        ::MessageBoxA(owner, text, caption, MB_OK | MB_ICONERROR);
    DEF_CATCH_VOID
}

INT_PTR CLeafmarkDoc::RunDBWizard(CDBImport& wizard)
{
    DEF_TRY("CLeafmarkDoc::RunDBWizard")
        return wizard.DoModal();
    DEF_CATCH(IDCANCEL)
}

INT_PTR CLeafmarkDoc::RunImpExpProgress(CImpExpProgressDlg& dialog)
{
    DEF_TRY("CLeafmarkDoc::RunImpExpProgress")
        return dialog.DoModal();
    DEF_CATCH(IDCANCEL)
}

// The main frame resets its line colour, line width and text style to their defaults.
void CLeafmarkDoc::MainFrameSetDefaultDrawingAttr()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetDefaultDrawingAttr();
}

// The main frame renames the document's tab.
void CLeafmarkDoc::MainFrameDocumentTitleChanged()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->DocumentTitleChanged(this);
}

// The active child frame's view lets go of its active object.
void CLeafmarkDoc::DeactivateActiveViewObject()
{
    DEF_TRY("CLeafmarkDoc::DeactivateActiveViewObject")
        CMDIFrameWnd* frame = GetMainFrame();
        CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
        CLeafmarkView* view = child ? DYNAMIC_DOWNCAST(CLeafmarkView, child->GetActiveView()) : nullptr;
        if (view)
            view->DeactivateActiveObject();
    DEF_CATCH_VOID
}

int CLeafmarkDoc::GetFirstViewActivePage()
{
    DEF_TRY("CLeafmarkDoc::GetFirstViewActivePage")
        CWnd* first = GetFirstViewHandle();
        CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, first);
        return view ? view->GetActivePage() : 0;
    DEF_CATCH(0)
}

// Every view follows the new program mode.
void CLeafmarkDoc::NotifyViewsProgramModeChanged()
{
    DEF_TRY("CLeafmarkDoc::NotifyViewsProgramModeChanged")
        POSITION pos = GetFirstViewPosition();
        while (pos) {
            // Taken first: the cast names its argument twice and would step the list twice.
            CView* next = GetNextView(pos);
            if (CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, next))
                view->ProgramModeChanged();
        }
    DEF_CATCH_VOID
}

void CLeafmarkDoc::NotifyViewsPrinterSettings()
{
    DEF_TRY("CLeafmarkDoc::NotifyViewsPrinterSettings")
        POSITION pos = GetFirstViewPosition();
        while (pos) {
            CView* view = GetNextView(pos);
            if (CLeafmarkView* page = DYNAMIC_DOWNCAST(CLeafmarkView, view))
                page->UpdatePrinterSettings();
        }
    DEF_CATCH_VOID
}

// --- Save as PDF -------------------------------------------------------------------------------

void CLeafmarkDoc::GetPDFSaveOptions(PDFOPTIONS& options, PDFOPTIONS2& options2)
{
    DEF_TRY("CLeafmarkDoc::GetPDFSaveOptions")
        SetDefaultPDFOptions(options);
        SetDefaultPDFOptions2(options2);
        if (CMainFrame* frame = GetMainFrame()) {
            options = *frame->GetPDFOptions();
            options2 = *frame->GetPDFOptions2();
        }
    DEF_CATCH_VOID
}

PDFOPTIONS* CLeafmarkDoc::GetMainFramePDFOptions()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetPDFOptions() : nullptr;
}

IDispatch* CLeafmarkDoc::CreatePDFComponent()
{
    DEF_TRY("CLeafmarkDoc::CreatePDFComponent")
        CLSID clsid;
        HRESULT hr = ::CLSIDFromProgID(L"Inkforge.ikPDFDocument", &clsid);
        if (FAILED(hr)) {
            CString text;
            text.Format("CLSIDFromProgID(Inkforge.ikPDFDocument) failed: 0x%08lX", (unsigned long)hr);
            WriteErrorLog(text);
            return nullptr;
        }
        IDispatch* pdf = nullptr;
        hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&pdf));
        if (FAILED(hr) || !pdf) {
            CString text;
            text.Format("CoCreateInstance(Inkforge.ikPDFDocument) failed: 0x%08lX", (unsigned long)hr);
            WriteErrorLog(text);
            return nullptr;
        }
        return pdf;
    DEF_CATCH(nullptr)
}

BOOL CLeafmarkDoc::AskPDFPath(CString& path)
{
    DEF_TRY("CLeafmarkDoc::AskPDFPath")
        CFileDialog dialog(FALSE, "pdf", path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "PDF files (*.pdf)|*.pdf|All files (*.*)|*.*||", GetMainFrame());
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::OpenWithShell(const CString& path)
{
    DEF_TRY("CLeafmarkDoc::OpenWithShell")
        CWnd* frame = GetMainFrame();
        HINSTANCE result = ::ShellExecuteA(frame ? frame->GetSafeHwnd() : nullptr, "open", path, nullptr, nullptr,
                                           SW_SHOWNORMAL);
        if ((INT_PTR)result <= 32) {
            CString text;
            text.Format("ShellExecute(open, %s) failed: %d", (const char*)path, (int)(INT_PTR)result);
            WriteErrorLog(text);
        }
    DEF_CATCH_VOID
}

CSize CLeafmarkDoc::GetPaperSizeAt(long resX, long resY)
{
    DEF_TRY("CLeafmarkDoc::GetPaperSizeAt")
        NotifyViewsPrinterSettings();
        CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, GetFirstViewHandle());
        if (!view)
            return CSize(0, 0);
        const CSize printer = view->GetPrinterResolution();
        return view->GetPageSizeFromResolution(resX, resY, printer.cx, printer.cy);
    DEF_CATCH(CSize(0, 0))
}

void CLeafmarkDoc::DrawPDFPage(CDC* pDC, int nPage, IDispatch* pPDF)
{
    DEF_TRY("CLeafmarkDoc::DrawPDFPage")
        CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, GetFirstViewHandle());
        if (view)
            view->DrawPrint(pDC, nPage, CLeafmarkView::PRINT_PDF, pPDF);
    DEF_CATCH_RETHROW
}

CString CLeafmarkDoc::DecodePassword(const BYTE* field, int size)
{
    DEF_TRY("CLeafmarkDoc::DecodePassword")
        return CDocSecurPropPage::GetDecodeString(CDocSecurPropPage::GetPasswordKey(), field, size);
    DEF_CATCH(CString())
}

// --- Document properties -----------------------------------------------------------------------

void CLeafmarkDoc::OnDocProperties()
{
    DEF_TRY("CLeafmarkDoc::OnDocProperties")
        CDocGenPropPage general;
        CDocSecurPropPage security;
        general.SetOptions(m_DocOptions);
        security.SetOptions(m_DocOptions);
        // Each page writes itself into the block on Apply as on OK; Cancel leaves what the
        // last Apply wrote.
        general.SetApplyTarget(&m_DocOptions, this);
        security.SetApplyTarget(&m_DocOptions, this);
        CPropertySheet sheet(IDS_DOC_PROPERTIES_CAPTION, GetFirstViewHandle());
        sheet.AddPage(&general);
        sheet.AddPage(&security);
        sheet.DoModal();
    DEF_CATCH_VOID
}

int CLeafmarkDoc::AskPDFQuestion(UINT nMessage, UINT nType, UINT nCaption)
{
    DEF_TRY("CLeafmarkDoc::AskPDFQuestion")
        CString text, caption;
        text.LoadString(nMessage);
        if (!nCaption || !caption.LoadString(nCaption))
            caption = AfxGetAppName();
        CWnd* owner = GetFirstViewHandle();
        HWND hwnd = owner && owner->GetSafeHwnd() ? owner->GetSafeHwnd() : ::GetActiveWindow();
        return ::MessageBoxA(hwnd, text, caption, nType);
    DEF_CATCH(IDCANCEL)
}

void CLeafmarkDoc::SaveAsTemplateAfterPDF()
{
    DEF_TRY("CLeafmarkDoc::SaveAsTemplateAfterPDF")
        OnCmdMsg(ID_FILE_SAVE_AS_TEMPLATE, CN_COMMAND, nullptr, nullptr);
    DEF_CATCH_VOID
}

// The templates bar lists a template saved into the templates folder.
void CLeafmarkDoc::MainFrameAddTemplate(const char* path)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->AddTemplate(path);
}

// The objects of the document take the first view as theirs.
void CLeafmarkDoc::FirstViewSetTranspView()
{
    DEF_TRY("CLeafmarkDoc::FirstViewSetTranspView")
        if (CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, GetFirstViewHandle()))
            view->SetTranspView(view);
    DEF_CATCH_VOID
}

// --- Export, image saving and templates ---------------------------------------------------------

BOOL CLeafmarkDoc::AskFileName(CFileDialog& dialog, CString& path)
{
    DEF_TRY("CLeafmarkDoc::AskFileName")
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
        return TRUE;
    DEF_CATCH(FALSE)
}

// The dialog opens on the main frame's last choice and stores the new one there on OK.
BOOL CLeafmarkDoc::AskTIFFCompression(int& nChoice)
{
    DEF_TRY("CLeafmarkDoc::AskTIFFCompression")
        CMainFrame* frame = GetMainFrame();
        CTIFFOptions dialog(frame ? frame->GetTIFFCompression() : 0, frame);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        nChoice = dialog.GetCompression();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AskJPEGQuality(int& nChoice)
{
    DEF_TRY("CLeafmarkDoc::AskJPEGQuality")
        CMainFrame* frame = GetMainFrame();
        CJPEGOptions dialog(frame ? frame->GetJPEGQuality() : 7, frame);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        nChoice = dialog.m_nQuality;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AskDocOrPage(int& nSelection, UINT nCaption)
{
    DEF_TRY("CLeafmarkDoc::AskDocOrPage")
        CSelectDocOrPage dialog(GetMainFrame());
        dialog.SetCaption(nCaption);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        nSelection = dialog.GetSelection();
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- Mail and fax ------------------------------------------------------------------------------

BOOL CLeafmarkDoc::AskMailFormat(BOOL bMultiPageOnly, int& nFormat)
{
    DEF_TRY("CLeafmarkDoc::AskMailFormat")
        CSendMailDialog dialog(GetMainFrame());
        dialog.SetMultiPageOnly(bMultiPageOnly);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        nFormat = dialog.GetFormat();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AskFaxPrinter(CString& strPrinter, CString& strPort)
{
    DEF_TRY("CLeafmarkDoc::AskFaxPrinter")
        CSendFaxDialog dialog(GetMainFrame());
        if (dialog.DoModal() != IDOK)
            return FALSE;
        dialog.GetSelectedPrinter(strPrinter, strPort);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::SendMail(const CStringList& files)
{
    DEF_TRY("CLeafmarkDoc::SendMail")
        SendFilesByMail(files);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::PrintDirectWithRecord(CCommandLineInfo& record)
{
    DEF_TRY("CLeafmarkDoc::PrintDirectWithRecord")
        CWinApp* app = AfxGetApp();
        CWnd* main = AfxGetMainWnd();
        if (!app || !main || !main->GetSafeHwnd())
            return;
        // Cleared on every way out: a record left behind would turn the next print into this one.
        struct ClearRecord {
            CWinApp* app;
            ~ClearRecord() { app->m_pCmdInfo = nullptr; }
        } clear{app};
        app->m_pCmdInfo = &record;
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::FirstViewGetPageAsBitmap(int nPage, LMyBitmap& bitmap)
{
    DEF_TRY("CLeafmarkDoc::FirstViewGetPageAsBitmap")
        CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, GetFirstViewHandle());
        return view && view->GetPageAsBitmap(nPage, bitmap);
    DEF_CATCH(FALSE)
}

HENHMETAFILE CLeafmarkDoc::FirstViewGetAsEmf(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkDoc::FirstViewGetAsEmf")
        CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, GetFirstViewHandle());
        return view ? view->GetAsEmf(lpszPathName) : nullptr;
    DEF_CATCH(nullptr)
}

CString CLeafmarkDoc::GetSettingsFolder(const char* lpszEntry)
{
    DEF_TRY("CLeafmarkDoc::GetSettingsFolder")
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString("Settings", lpszEntry) : CString();
    DEF_CATCH(CString())
}

void CLeafmarkDoc::WriteSettingsFolder(const char* lpszEntry, const CString& path)
{
    DEF_TRY("CLeafmarkDoc::WriteSettingsFolder")
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString("Settings", lpszEntry, ExtractFilePath(path));
    DEF_CATCH_VOID
}
