#include "Leafmark.h"
#include "AboutDlg.h"
#include "DelayLoadReport.h"
#include "ChildFrm.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "LMyBitmap.h"
#include "MainFrm.h"
#include "MyDocTemplate.h"
#include "MyProcs.h"
#include "NewDocDlg.h"
#include "NewDocMultipageDlg.h"
#include "TranspBaseClass.h"
#include "UtilFn.h"
#include "resource.h"
#include "fwhandles.h"
#include "HandOverRecord.h"

UINT g_nGetFilesClipboardFormat = 0;
LCID g_SystemDefaultLCID = 0;

namespace {

const char kRegistryKey[] = "Tesselby";
const char kProfileName[] = "Pressline 1.10";
const char kResourceLibrary[] = "pressapp.eng";
const UINT kIdsCantLoadResourceDll = 1;
const char kSettings[] = "Settings";
const char kInitialDir[] = "InitialDir";
const DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;

HKEY OpenRegKey(HKEY root, const CString& path, REGSAM access, bool create) {
    HKEY key = nullptr;
    LONG rc = create ? RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
                     : RegOpenKeyExA(root, path, 0, access, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

// Deletes `name` below `parent` with all its subkeys. Stops (and fails) at the first subkey
// that cannot be deleted instead of trying it again and again.
bool DeleteKeyTree(HKEY parent, const char* name) {
    ScopedRegKey key;
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, key.Receive()) != ERROR_SUCCESS) return false;
    bool ok = true;
    for (;;) {
        char sub[257];
        DWORD len = sizeof sub;
        LONG rc = RegEnumKeyExA(key.Get(), 0, sub, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS || !DeleteKeyTree(key.Get(), sub)) { ok = false; break; }
    }
    key.Reset();
    return ok && RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

// A stored DEVMODE is only used when its own sizes agree with the stored block.
bool DevModeIsConsistent(HGLOBAL handle, int storedSize) {
    if (!handle || storedSize < (int)offsetof(DEVMODEA, dmFields)) return false;
    ScopedGlobalLock<const DEVMODEA> lock(handle);
    const DEVMODEA* dm = lock.Data();
    if (!dm) return false;
    return dm->dmSize >= offsetof(DEVMODEA, dmFields) && dm->dmSize <= sizeof(DEVMODEA) &&
           (int)dm->dmSize + (int)dm->dmDriverExtra == storedSize;
}

// A stored DEVNAMES is only used when its offsets point inside the block and its strings end there.
bool DevNamesIsConsistent(HGLOBAL handle, int storedSize) {
    if (!handle || storedSize < (int)sizeof(DEVNAMES)) return false;
    ScopedGlobalLock<const DEVNAMES> lock(handle);
    const DEVNAMES* dn = lock.Data();
    if (!dn) return false;
    const char* base = (const char*)dn;
    auto inside = [&](WORD offset) {
        return offset >= sizeof(DEVNAMES) && offset < storedSize && memchr(base + offset, 0, storedSize - offset);
    };
    return inside(dn->wDriverOffset) && inside(dn->wDeviceOffset) && inside(dn->wOutputOffset);
}

}  // namespace

LONG WINAPI LogUnhandledFault(EXCEPTION_POINTERS* info) {
    char text[160];
    const EXCEPTION_RECORD* record = info ? info->ExceptionRecord : nullptr;
    wsprintfA(text, "Unhandled exception 0x%08lX at address %p",
              record ? (unsigned long)record->ExceptionCode : 0ul,
              record ? record->ExceptionAddress : nullptr);
    WriteErrorLog(text);
    return EXCEPTION_CONTINUE_SEARCH;
}

CLeafmarkApp theApp;

CLeafmarkApp* GetLeafmarkApp() { return &theApp; }

CMainFrame* GetMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

BEGIN_MESSAGE_MAP(CLeafmarkApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_NEW_FROM_PAGES, OnFileNewMD)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CLeafmarkApp::CLeafmarkApp() {}

BOOL CLeafmarkApp::InitInstance() {
    DEF_TRY("CLeafmarkApp::InitInstance")
        SetUnhandledExceptionFilter(LogUnhandledFault);
        InstallDelayLoadReport();

        // The language resource library becomes the source of every resource.
        HINSTANCE resources = LoadLibraryA(kResourceLibrary);
        if (!resources) {
            ErrorBox(kIdsCantLoadResourceDll);
            return FALSE;
        }
        AfxSetResourceHandle(resources);

        // OLE (drag and drop, the clipboard, the imaging components) serves documents and views and
        // is set up before the first of them (below); rich edit serves dialogs only and is loaded
        // once the window shows (CMainFrame::FinishStart). The start does not wait for either.
        AfxEnableControlContainer();
        Enable3dControls();

        // Settings live below HKCU\Software\Tesselby\Pressline 1.10.
        SetRegistryKey(kRegistryKey);
        free((void*)m_pszAppName);
        m_pszAppName = _strdup(kProfileName);
        free((void*)m_pszProfileName);
        m_pszProfileName = _strdup(kProfileName);
        AfxSetAppName(m_pszAppName);

        // A reset requested from outside: forget all settings once.
        if ((int)GetProfileInt(nullptr, "FirstLaunch", -1) == 1) {
            DeleteProfileSection("Settings", HKEY_CURRENT_USER);
            WriteProfileInt(nullptr, "FirstLaunch", 0);
        }

        // The recent-file list and the printer the user chose last time.
        LoadStdProfileSettings(7);
        RestorePrinter();

        AddDocTemplate(new CMyDocTemplate(IDR_LEAFMATYPE, RUNTIME_CLASS(CLeafmarkDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CLeafmarkView)));

        // Each run starts a fresh error log.
        DeleteFileA(GetErrorLogPath());
        WriteErrorLog("Start application");

        CMainFrame* frame = new CMainFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            delete frame;
            return FALSE;
        }
        m_pMainWnd = frame;

        EnableShellOpen();
        RegisterShellFileTypes(FALSE);
        CCommandLineInfo cmdInfo;
        ParseCommandLine(cmdInfo);

        // The clipboard formats of placed objects and of the print-job hand-over.
        CTranspBaseClass::SetClipboardFormat(RegisterClipboardFormatA("Steorra Applications Transparent Objects"));
        CTranspBaseClass::SetClipboardFormat2(
            RegisterClipboardFormatA("Steorra Applications Transparent Objects Fmt 2"));
        g_nGetFilesClipboardFormat = RegisterClipboardFormatA(kHandOverClipboardFormat);

        // A plain start creates no document; an image file or a metafile opens as a new document
        // (a metafile is no native file, which is all the framework's File Open reads).
        const CString startExt = LowerExtension(cmdInfo.m_strFileName);
        if (cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew || frame->GetStartEmptyDoc()) AfxOleInit();
        if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) {
            cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
            if (frame->GetStartEmptyDoc()) CreateEmptyDoc(TRUE);
        } else if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen &&
                   (CLeafmarkDoc::IsImageFormatSupported(cmdInfo.m_strFileName) || startExt == "emf")) {
            cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
            CreateDocFromImage(cmdInfo.m_strFileName);
        }

        if (!ProcessShellCommand(cmdInfo)) return FALSE;
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();

        // A start template that is not there (removed by the user) is skipped without a word.
        CString startTemplate = GetTemplateDir() + "\\template1.pdt";
        if (frame->GetStartTemplate() && FileExists(startTemplate)) {
            AfxOleInit();
            CreateDocFromTemplate(startTemplate);
        }

        // Where the print-capture program finds us.
        CString longPath = ChangeFileExt(m_pszHelpFilePath, "exe");
        char shortPath[MAX_PATH] = "";
        GetShortPathNameA(longPath, shortPath, MAX_PATH);
        // The system's WIN.INI, not the application profile of the same name.
        ::WriteProfileStringA("Pressline", "EXEPATH", shortPath);
        ::WriteProfileStringA("Pressline", "EXEPATHLONG", longPath);

        g_SystemDefaultLCID = GetSystemDefaultLCID();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkApp::PreTranslateMessage(MSG* pMsg) {
    DEF_TRY("CLeafmarkApp::PreTranslateMessage")
        CMainFrame* frame = GetMainFrame();
        if (frame && frame->PreProcessMessage(pMsg)) return TRUE;
        return CWinApp::PreTranslateMessage(pMsg);
    DEF_CATCH(FALSE)
}

CDocument* CLeafmarkApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    DEF_TRY("CLeafmarkApp::OpenDocumentFile")
        CDocument* doc = CWinApp::OpenDocumentFile(lpszFileName);
        DeleteAutoCreatedDocs();
        return doc;
    DEF_CATCH(nullptr)
}

int CLeafmarkApp::ExitInstance() {
    DEF_TRY("CLeafmarkApp::ExitInstance")
        // A restored printer never used this run is checked before it is stored again.
        if (m_bCheckRestoredPrinter) EnsurePrinterSettings();
        if (m_hDevMode && m_hDevNames) {
            ScopedGlobalLock<> mode(m_hDevMode);
            if (mode) {
                int size = (int)mode.Size();
                WriteProfileInt("Printer", "DEVMODESIZE", size);
                WriteProfileData("Printer", "DEVMODE", mode.Data(), size, HKEY_CURRENT_USER);
            }
            ScopedGlobalLock<> names(m_hDevNames);
            if (names) {
                int size = (int)names.Size();
                WriteProfileInt("Printer", "DEVNAMESSIZE", size);
                WriteProfileData("Printer", "DEVNAMES", names.Data(), size, HKEY_CURRENT_USER);
            }
        }
        return CWinApp::ExitInstance();
    DEF_CATCH(1)
}

void CLeafmarkApp::RestorePrinter() {
    DEF_TRY("CLeafmarkApp::RestorePrinter")
        auto readBlock = [this](const char* sizeName, const char* dataName, bool (*valid)(HGLOBAL, int)) -> HGLOBAL {
            int size = (int)GetProfileInt("Printer", sizeName, -1);
            // A printer record is a few kilobytes; anything far beyond is not ours.
            if (size <= 0 || size > 0x100000) return nullptr;
            ScopedGlobal handle(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
            ScopedGlobalLock<> data(handle.Get());
            BOOL read = data && GetProfileData("Printer", dataName, data.Data(), size, HKEY_CURRENT_USER);
            data.Unlock();
            if (!read || !valid(handle.Get(), size)) return nullptr;
            return handle.Release();
        };
        HGLOBAL devMode = readBlock("DEVMODESIZE", "DEVMODE", DevModeIsConsistent);
        HGLOBAL devNames = readBlock("DEVNAMESSIZE", "DEVNAMES", DevNamesIsConsistent);
        if (devMode && devNames) {
            SelectPrinter(devNames, devMode, TRUE);
            m_bCheckRestoredPrinter = TRUE;
            m_bPrinterSettingsDone = FALSE;
        } else {
            if (devMode) GlobalFree(devMode);
            if (devNames) GlobalFree(devNames);
        }
    DEF_CATCH_VOID
}

void CLeafmarkApp::EnsurePrinterSettings() {
    DEF_TRY("CLeafmarkApp::EnsurePrinterSettings")
        if (m_bPrinterSettingsDone) return;
        m_bPrinterSettingsDone = TRUE;
        if (m_bCheckRestoredPrinter) {
            m_bCheckRestoredPrinter = FALSE;
            CDC dc;
            if (!CreatePrinterDC(dc)) SelectPrinter(nullptr, nullptr, TRUE);
        }
        UpdatePrinterSettings();
    DEF_CATCH_VOID
}

void CLeafmarkApp::UpdatePrinterSelection(BOOL bForceDefaults) {
    DEF_TRY("CLeafmarkApp::UpdatePrinterSelection")
        EnsurePrinterSettings();
        CWinApp::UpdatePrinterSelection(bForceDefaults);
    DEF_CATCH_VOID
}

CSize CLeafmarkApp::GetPrinterResolution() {
    EnsurePrinterSettings();
    return m_PrinterResolution;
}

CSize CLeafmarkApp::GetPaperSize() {
    EnsurePrinterSettings();
    return m_PaperSize;
}

CPoint CLeafmarkApp::GetPhysicalOffset() {
    EnsurePrinterSettings();
    return m_PhysicalOffset;
}

CSize CLeafmarkApp::GetPaperSizeMM() {
    EnsurePrinterSettings();
    return m_PaperSizeMM;
}

void CLeafmarkApp::UpdatePrinterSettings() {
    DEF_TRY("CLeafmarkApp::UpdatePrinterSettings")
        // The selected printer, or the system's default one when none is selected.
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof pd;
        CDC dc;
        if (GetPrinterDeviceDefaults(&pd) && CreatePrinterDC(dc)) {
            m_PrinterResolution = CSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
            m_PaperSize = CSize(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));
            m_PhysicalOffset = CPoint(dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY));
            m_PaperSizeMM = CSize(dc.GetDeviceCaps(HORZSIZE), dc.GetDeviceCaps(VERTSIZE));
            dc.DeleteDC();
        } else {
            // No printer: US Letter at the screen's usual 96 dots per inch.
            m_PrinterResolution = CSize(96, 96);
            m_PaperSize = CSize(Round(96 * 8.5), Round(96 * 11.0));
            m_PhysicalOffset = CPoint(0, 0);
            m_PaperSizeMM = CSize(Round(215.9), Round(279.4));
        }
        if (m_PrinterResolution.cx == 0 || m_PrinterResolution.cy == 0) m_PrinterResolution = CSize(96, 96);
        if (m_PaperSize.cx == 0 || m_PaperSize.cy == 0)
            m_PaperSize = CSize(Round(m_PrinterResolution.cx * 8.5), Round(m_PrinterResolution.cy * 11.0));
        if (m_PaperSizeMM.cx == 0 || m_PaperSizeMM.cy == 0) m_PaperSizeMM = CSize(216, 279);

        CPtrList documents;
        GetDocumentsList(documents);
        for (POSITION pos = documents.GetHeadPosition(); pos;) {
            CLeafmarkDoc* doc = dynamic_cast<CLeafmarkDoc*>((CDocument*)documents.GetNext(pos));
            if (doc) doc->UpdatePrinterSettings();
        }
    DEF_CATCH_VOID
}

BOOL CLeafmarkApp::GetProfileData(LPCTSTR section, LPCTSTR valueName, void* buffer, int size, HKEY root) {
    DEF_TRY("CLeafmarkApp::GetProfileData")
        if (!buffer || size < 0) return FALSE;
        CString path;
        path.Format("SOFTWARE\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName, section);
        ScopedRegKey key(OpenRegKey(root, path, KEY_READ, true));
        if (!key) return FALSE;
        DWORD len = (DWORD)size;
        LONG rc = RegQueryValueExA(key.Get(), valueName, nullptr, nullptr, (BYTE*)buffer, &len);
        return rc == ERROR_SUCCESS;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkApp::WriteProfileData(LPCTSTR section, LPCTSTR valueName, const void* data, int size, HKEY root) {
    DEF_TRY("CLeafmarkApp::WriteProfileData")
        if (!data || size < 0) return FALSE;
        CString path;
        path.Format("SOFTWARE\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName, section);
        ScopedRegKey key(OpenRegKey(root, path, KEY_WRITE, true));
        if (!key) return FALSE;
        LONG rc = RegSetValueExA(key.Get(), valueName, 0, REG_BINARY, (const BYTE*)data, (DWORD)size);
        return rc == ERROR_SUCCESS;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkApp::DeleteProfileSection(LPCTSTR section, HKEY root) {
    DEF_TRY("CLeafmarkApp::DeleteProfileSection")
        CString path;
        path.Format("SOFTWARE\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
        ScopedRegKey key(OpenRegKey(root, path, KEY_ALL_ACCESS, false));
        if (!key) return FALSE;
        return DeleteKeyTree(key.Get(), section);
    DEF_CATCH(FALSE)
}

CString CLeafmarkApp::GetProgramDir() {
    DEF_TRY("CLeafmarkApp::GetProgramDir")
        return ExtractFilePath(m_pszHelpFilePath);
    DEF_CATCH(CString())
}

CString CLeafmarkApp::GetTemplateDir() {
    DEF_TRY("CLeafmarkApp::GetTemplateDir")
        return GetProgramDir() + "Templates";
    DEF_CATCH(CString())
}

void CLeafmarkApp::GetDocumentsList(CPtrList& documents) {
    DEF_TRY("CLeafmarkApp::GetDocumentsList")
        for (POSITION tpos = GetFirstDocTemplatePosition(); tpos;) {
            CDocTemplate* tmpl = GetNextDocTemplate(tpos);
            for (POSITION dpos = tmpl->GetFirstDocPosition(); dpos;) documents.AddTail(tmpl->GetNextDoc(dpos));
        }
    DEF_CATCH_VOID
}

void CLeafmarkApp::RunFileNew() { CWinApp::OnFileNew(); }

void CLeafmarkApp::CreateEmptyDoc(BOOL autoCreated) {
    DEF_TRY("CLeafmarkApp::CreateEmptyDoc")
        m_nCreationMode = CREATE_EMPTY;
        m_bAutoCreated = autoCreated;
        RunFileNew();
        if (!autoCreated) DeleteAutoCreatedDocs();
    DEF_CATCH_VOID
}

void CLeafmarkApp::CreateDocFromTemplate(LPCTSTR path) {
    DEF_TRY("CLeafmarkApp::CreateDocFromTemplate")
        m_nCreationMode = CREATE_FROM_TEMPLATE;
        m_strTemplatePath = path;
        RunFileNew();
        DeleteAutoCreatedDocs();
    DEF_CATCH_VOID
}

void CLeafmarkApp::CreateDocFromImage(LPCTSTR path) {
    DEF_TRY("CLeafmarkApp::CreateDocFromImage")
        CString ext = ExtractFileExt(path);
        ext.MakeLower();
        if (ext == "emf") {
            CreateDocFromEMF(path);
            return;
        }
        m_nCreationMode = CREATE_FROM_IMAGE;
        m_strImagePath = path;
        RunFileNew();
        DeleteAutoCreatedDocs();
    DEF_CATCH_VOID
}

void CLeafmarkApp::CreateDocFromEMF(LPCTSTR path) {
    DEF_TRY("CLeafmarkApp::CreateDocFromEMF")
        LMyBitmap bitmap;
        if (bitmap.LoadEMF(path) == SUCCESS) CreateDocFromBitmap(&bitmap, nullptr);
    DEF_CATCH_VOID
}

void CLeafmarkApp::CreateDocFromBitmap(LBitmapBase* bitmap, const CPoint* position) {
    DEF_TRY("CLeafmarkApp::CreateDocFromBitmap")
        m_nCreationMode = CREATE_FROM_BITMAP;
        m_pSourceBitmap = bitmap;
        m_ImagePosition = position ? *position : CPoint(0, 0);
        RunFileNew();
        DeleteAutoCreatedDocs();
    DEF_CATCH_VOID
}

CLeafmarkDoc* CLeafmarkApp::CreateDocFromBitmapList(LBitmapList* list, const CString* title) {
    DEF_TRY("CLeafmarkApp::CreateDocFromBitmapList")
        CPtrList before;
        GetDocumentsList(before);
        m_nCreationMode = CREATE_FROM_BITMAPLIST;
        m_pBitmapList = list;
        m_pTitle = title;
        try {
            RunFileNew();
        } catch (...) {
            m_pTitle = nullptr;
            throw;
        }
        m_pTitle = nullptr;
        DeleteAutoCreatedDocs();
        CPtrList after;
        GetDocumentsList(after);
        CLeafmarkDoc* made = nullptr;
        for (POSITION pos = after.GetHeadPosition(); pos;) {
            void* doc = after.GetNext(pos);
            if (!before.Find(doc))
                made = dynamic_cast<CLeafmarkDoc*>((CDocument*)doc);
        }
        return made;
    DEF_CATCH(nullptr)
}

void CLeafmarkApp::ShowAppendedPages(CLeafmarkDoc* doc) {
    DEF_TRY("CLeafmarkApp::ShowAppendedPages")
        if (!doc)
            return;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CView* view = doc->GetNextView(pos);
            CChildFrame* frame = view ? DYNAMIC_DOWNCAST(CChildFrame, view->GetParentFrame()) : nullptr;
            if (frame)
                frame->UpdatePagesBar(doc->GetPageCount());
            if (view)
                view->Invalidate();
        }
    DEF_CATCH_VOID
}

void CLeafmarkApp::CreateDocFromPagesList(CPtrList* pages) {
    DEF_TRY("CLeafmarkApp::CreateDocFromPagesList")
        m_nCreationMode = CREATE_FROM_PAGES;
        m_pPagesList = pages;
        RunFileNew();
        DeleteAutoCreatedDocs();
    DEF_CATCH_VOID
}

void CLeafmarkApp::DeleteAutoCreatedDocs() {
    DEF_TRY("CLeafmarkApp::DeleteAutoCreatedDocs")
        CPtrList documents;
        GetDocumentsList(documents);
        for (POSITION pos = documents.GetHeadPosition(); pos;) {
            CLeafmarkDoc* doc = dynamic_cast<CLeafmarkDoc*>((CDocument*)documents.GetNext(pos));
            if (doc && doc->IsAutoCreated() && doc->IsEmpty() && !doc->IsModified()) doc->OnCloseDocument();
        }
    DEF_CATCH_VOID
}

void CLeafmarkApp::OnAppAbout() {
    DEF_TRY("CLeafmarkApp::OnAppAbout")
        CAboutDlg about;
        about.DoModal();
    DEF_CATCH_VOID
}

void CLeafmarkApp::OnFilePrintSetup() {
    DEF_TRY("CLeafmarkApp::OnFilePrintSetup")
        CWinApp::OnFilePrintSetup();
        UpdatePrinterSettings();
    DEF_CATCH_VOID
}

void CLeafmarkApp::OnFileNew() {
    DEF_TRY("CLeafmarkApp::OnFileNew")
        CNewDocDlg dlg(m_pMainWnd);
        if (dlg.DoModal() != IDOK) return;
        CString initialDir = GetProfileString(kSettings, kInitialDir);
        switch (dlg.GetResult()) {
        case CREATE_EMPTY:
            CreateEmptyDoc(FALSE);
            break;
        case CREATE_FROM_TEMPLATE: {
            CFileDialog fileDlg(TRUE, LoadText(IDS_TEMPLATE_EXTENSION), nullptr, kOpenFlags,
                                LoadText(IDS_FILTER_TEMPLATES_NEW) + "|", m_pMainWnd);
            CString templateDir = GetTemplateDir();
            fileDlg.m_ofn.lpstrInitialDir = templateDir;
            if (fileDlg.DoModal() != IDOK) return;
            CreateDocFromTemplate(fileDlg.GetPathName());
            break;
        }
        case CREATE_FROM_IMAGE: {
            CFileDialog fileDlg(TRUE, "bmp", nullptr, kOpenFlags,
                                LoadText(IDS_FILTER_IMAGES) + LoadText(IDS_FILTER_ALL_FILES), m_pMainWnd);
            if (!initialDir.IsEmpty()) fileDlg.m_ofn.lpstrInitialDir = initialDir;
            if (fileDlg.DoModal() != IDOK) return;
            CString path = fileDlg.GetPathName();
            WriteProfileString(kSettings, kInitialDir, ExtractFilePath(path));
            CreateDocFromImage(path);
            break;
        }
        default:
            break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkApp::OnFileOpen() {
    DEF_TRY("CLeafmarkApp::OnFileOpen")
        CMainFrame* frame = GetMainFrame();
        // The default extension is the native one: the filter text of string 61627 appended
        // to a typed name would give a file name that cannot exist.
        CFileDialog fileDlg(TRUE, LoadText(IDS_TEMPLATE_EXTENSION), nullptr, kOpenFlags,
                            LoadText(IDS_FILTER_TEMPLATES) + LoadText(IDS_FILTER_IMAGES) +
                                LoadText(IDS_FILTER_OPEN_OTHERS),
                            m_pMainWnd);
        CString initialDir = GetProfileString(kSettings, kInitialDir);
        if (!initialDir.IsEmpty()) fileDlg.m_ofn.lpstrInitialDir = initialDir;
        if (frame) fileDlg.m_ofn.nFilterIndex = frame->GetOpenFilterIndex();
        if (fileDlg.DoModal() != IDOK) return;

        CString path = fileDlg.GetPathName();
        WriteProfileString(kSettings, kInitialDir, ExtractFilePath(path));
        if (frame) frame->SetOpenFilterIndex((int)fileDlg.m_ofn.nFilterIndex);
        OpenFileByKind(path);
    DEF_CATCH_VOID
}

int CLeafmarkApp::OpenFileByKind(LPCTSTR path) {
    DEF_TRY("CLeafmarkApp::OpenFileByKind")
        CString ext = ExtractFileExt(path);
        ext.MakeLower();
        if (ext == LoadText(IDS_DOC_EXTENSION) || ext == LoadText(IDS_TEMPLATE_EXTENSION)) {
            OpenDocumentFile(path);
            return OPENED_NATIVE;
        }
        if (ext == "emf") {
            CreateDocFromEMF(path);
            return OPENED_EMF;
        }
        CreateDocFromImage(path);
        return OPENED_IMAGE;
    DEF_CATCH(-1)
}

void CLeafmarkApp::OnFileNewMD() {
    DEF_TRY("CLeafmarkApp::OnFileNewMD")
        CPtrList documents;
        GetDocumentsList(documents);
        CNewDocMultipageDlg dlg(m_pMainWnd);
        dlg.m_strCaption = LoadText(IDS_NEW_FROM_PAGES_CAPTION);
        dlg.m_pDocuments = &documents;
        if (dlg.DoModal() != IDOK || dlg.m_ChosenPages.IsEmpty()) return;
        CWaitCursor wait;
        CreateDocFromPagesList(&dlg.m_ChosenPages);
    DEF_CATCH_VOID
}
