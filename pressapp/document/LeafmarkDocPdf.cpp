// CLeafmarkDoc: saving the document as PDF through the PDF component (ikpdf.dll), late bound.
#include "LeafmarkDoc.h"
#include <cstring>
#include <stdexcept>
#include "MyProcs.h"
#include "PdfDispatch.h"
#include "PdfOptions.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// Releases the component when the save ends, however it ends: released before its end call,
// the component discards what it wrote.
class CDispatchRelease {
public:
    explicit CDispatchRelease(IDispatch* pDisp) : m_pDisp(pDisp) {}
    ~CDispatchRelease()
    {
        if (m_pDisp)
            m_pDisp->Release();
    }
    CDispatchRelease(const CDispatchRelease&) = delete;
    CDispatchRelease& operator=(const CDispatchRelease&) = delete;

private:
    IDispatch* m_pDisp;
};

// A failed call on the component ends the save.
void Check(HRESULT hr, const char* step)
{
    if (FAILED(hr))
        throw std::runtime_error(std::string("PDF component call failed: ") + step);
}

// A document-information text: the bytes of its field up to the first NUL or the field's end.
CString InfoText(const char (&field)[255])
{
    return CString(field, (int)strnlen(field, sizeof field));
}

// The paper, in points, when the component would refuse it as a page.
struct CPdfPageSizeError {
    CSize size;
};

// The PDF page sizes the component takes, in points.
const double kMinPagePoints = 3.0;
const double kMaxPagePoints = 14400.0;

}  // namespace

// --- Commands --------------------------------------------------------------------------------

void CLeafmarkDoc::OnFileSave()
{
    OnFileSaveAsPDF();
}

void CLeafmarkDoc::OnFileSaveAs()
{
    OnFileSaveAsPDF();
}

void CLeafmarkDoc::OnFileSaveAsPDF()
{
    DEF_TRY("CLeafmarkDoc::OnFileSaveAsPDF")
        const int result = OnSaveAsPDF();
        if (result == 0)
            return;
        if (AskPDFQuestion(IDP_SAVE_AS_TEMPLATE_TOO, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
            SaveAsTemplateAfterPDF();
        // Only a file that was written can be opened.
        PDFOPTIONS options;
        PDFOPTIONS2 options2;
        GetPDFSaveOptions(options, options2);
        if (result == 1 && options.openAfterSave != 0 &&
            AskPDFQuestion(IDP_OPEN_PDF, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
            OpenWithShell(m_strLastPDFPath);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnFileSaveAsPDFWithFields()
{
    DEF_TRY("CLeafmarkDoc::OnFileSaveAsPDFWithFields")
        // The check marks read the option themselves while they are drawn: the main frame's
        // record holds the forced values for the duration of the save.
        PDFOPTIONS* options = GetMainFramePDFOptions();
        const int32_t boxes = options ? options->checkBoxFields : 0;
        const int32_t warn = options ? options->warnRotatedText : 0;
        if (options)
            options->checkBoxFields = options->warnRotatedText = 1;
        m_bWithFields = 1;
        OnFileSaveAsPDF();
        m_bWithFields = 0;
        if (options) {
            options->checkBoxFields = boxes;
            options->warnRotatedText = warn;
        }
    DEF_CATCH_VOID
}

int CLeafmarkDoc::OnSaveAsPDF()
{
    DEF_TRY("CLeafmarkDoc::OnSaveAsPDF")
        PDFOPTIONS options;
        PDFOPTIONS2 options2;
        GetPDFSaveOptions(options, options2);
        if (options.warnRotatedText != 0 && FindRotatedText() &&
            AskPDFQuestion(IDP_ROTATED_TEXT, MB_OKCANCEL | MB_ICONWARNING, IDS_WARNING_CAPTION) != IDOK)
            return 0;
        CString path = GetProposedPDFPath();
        m_strLastPDFPath = path;
        if (!AskPDFPath(path))
            return 0;
        m_strLastPDFPath = path;
        return SaveAsPDF(path, -1, -1);
    DEF_CATCH(-1)
}

CString CLeafmarkDoc::GetProposedPDFPath()
{
    DEF_TRY("CLeafmarkDoc::GetProposedPDFPath")
        if (!m_strLastPDFPath.IsEmpty())
            return m_strLastPDFPath;
        CString name = GetPathName();
        if (name.IsEmpty())
            name = GetTitle();
        return ChangeFileExt(name, "pdf");
    DEF_CATCH(CString())
}

CTranspBaseClass* CLeafmarkDoc::FindRotatedText()
{
    DEF_TRY("CLeafmarkDoc::FindRotatedText")
        for (int page = 0; page < m_nPageCount; ++page) {
            CTranspObjectList* objects = GetObjectsList(page);
            for (POSITION pos = objects ? objects->GetHeadPosition() : nullptr; pos;) {
                CTranspBaseClass* object = objects->GetNext(pos);
                CTranspText* text = object ? object->AsText() : nullptr;
                if (text && text->GetTextStyle().orientation != 0)
                    return object;
            }
        }
        return nullptr;
    DEF_CATCH(nullptr)
}

// --- The save --------------------------------------------------------------------------------

int CLeafmarkDoc::SaveAsPDF(const char* path, int nFirst, int nCount)
{
    DEF_TRY("CLeafmarkDoc::SaveAsPDF")
        const CString target = path ? path : "";
        if (nFirst < 0)
            nFirst = 0;
        // The component writes no document without a page: say so rather than write nothing.
        if (nFirst >= m_nPageCount) {
            CString text;
            text.Format(LoadText(IDP_PDF_NO_PAGES), nFirst + 1, m_nPageCount);
            ErrorBox(text);
            return -1;
        }
        if (!GetFirstViewHandle())
            return -1;

        IDispatch* pdf = CreatePDFComponent();
        if (!pdf) {
            ErrorBox(IDP_PDF_COMPONENT_MISSING);
            return -1;
        }
        CDispatchRelease release(pdf);
        CWaitCursor wait;

        PDFOPTIONS options;
        PDFOPTIONS2 options2;
        GetPDFSaveOptions(options, options2);
        std::vector<int> unloaded;
        CString failure;
        try {
            WritePDF(pdf, target, nFirst, nCount, options, options2, unloaded);
            return 1;
        } catch (const CPdfPageSizeError& error) {
            failure.Format(LoadText(IDP_PDF_PAGE_SIZE), error.size.cx, error.size.cy);
        } catch (...) {
            LogException(__FILE__, __LINE__, defGuardedFunction);
            CString reason = PdfLastError();
            if (reason.IsEmpty())
                reason = "The PDF writer stopped.";
            failure.Format(LoadText(IDP_PDF_SAVE_FAILED), (const char*)target, (const char*)reason);
        }
        if (!unloaded.empty())
            ReportUnloadedPages(unloaded);
        else
            ErrorBox(failure);
        return -1;
    DEF_CATCH(-1)
}

void CLeafmarkDoc::WritePDF(IDispatch* pdf, const CString& path, int nFirst, int nCount,
                            const PDFOPTIONS& options, const PDFOPTIONS2& options2, std::vector<int>& unloaded)
{
    DEF_TRY("CLeafmarkDoc::WritePDF")
        const DOCOPTIONS& doc = m_DocOptions;
        Check(PdfPutString(pdf, PDFID_PATH, path), "path");
        Check(PdfPutString(pdf, PDFID_INFO1, InfoText(doc.szDocInfo[0])), "title");
        Check(PdfPutString(pdf, PDFID_INFO2, InfoText(doc.szDocInfo[1])), "subject");
        Check(PdfPutString(pdf, PDFID_INFO3, InfoText(doc.szDocInfo[2])), "author");
        Check(PdfPutString(pdf, PDFID_INFO4, InfoText(doc.szDocInfo[3])), "keywords");

        // The compression level is kept in the settings, which no page edits: a value the
        // component does not know (outside 0 to 9) falls back to its default.
        const long level = options.level >= 0 && options.level <= 9 ? options.level : 0;
        Check(PdfPutI4(pdf, PDFID_IMAGE_COMPRESSION, options.imageCompression), "image compression");
        Check(PdfPutI4(pdf, PDFID_LEVEL, level), "compression level");
        Check(PdfPutBool(pdf, PDFID_STREAM_COMPRESSION, options.streamCompression != 0), "content compression");
        Check(PdfPutI4(pdf, PDFID_FONT_EMBEDDING, options2.fontEmbedding), "font embedding");
        Check(PdfPutI4(pdf, PDFID_COMPATIBILITY, doc.nPDFOption < 1 ? options.compatibility : 1), "compatibility");
        Check(PdfPutI4(pdf, PDFID_ENCRYPTION, doc.nPDFOption), "encryption");
        Check(PdfPutBool(pdf, PDFID_STRICT_FONTS, FALSE), "strict fonts");

        Check(PdfPutBool(pdf, PDFID_SECURITY, doc.bSecurity != 0), "security");
        if (doc.bSecurity) {
            if (doc.bPassword1)
                Check(PdfPutString(pdf, PDFID_PASSWORD1, DecodePassword(doc.Password1, sizeof doc.Password1)),
                      "first password");
            if (doc.bPassword2)
                Check(PdfPutString(pdf, PDFID_PASSWORD2, DecodePassword(doc.Password2, sizeof doc.Password2)),
                      "second password");
            Check(PdfPutBool(pdf, PDFID_PERMISSION1, doc.Permissions[0] != 0), "permission 1");
            Check(PdfPutBool(pdf, PDFID_PERMISSION2, doc.Permissions[1] != 0), "permission 2");
            Check(PdfPutBool(pdf, PDFID_PERMISSION3, doc.Permissions[2] != 0), "permission 3");
            Check(PdfPutBool(pdf, PDFID_PERMISSION4, doc.Permissions[3] != 0), "permission 4");
        }

        Check(PdfPutI4(pdf, PDFID_PAGE_LAYOUT, options.pageLayout), "page layout");
        Check(PdfPutI4(pdf, PDFID_PAGE_MODE, options.pageMode), "page mode");
        Check(PdfPutBool(pdf, PDFID_HIDE_TOOLBAR, options.hideToolbar != 0), "hide toolbar");
        Check(PdfPutBool(pdf, PDFID_HIDE_MENUBAR, options.hideMenubar != 0), "hide menu bar");
        Check(PdfPutBool(pdf, PDFID_HIDE_WINDOW_UI, options.hideWindowUI != 0), "hide window UI");
        Check(PdfPutBool(pdf, PDFID_FIT_WINDOW, options.fitWindow != 0), "fit window");
        Check(PdfPutBool(pdf, PDFID_CENTER_WINDOW, options.centerWindow != 0), "centre window");
        Check(PdfPutBool(pdf, PDFID_APPEARANCES, TRUE), "appearances");

        // The paper of the printer at the component's resolution.
        long outX = 0, outY = 0;
        Check(PdfGetI4(pdf, PDFID_RESOLUTION, outX), "resolution");
        Check(PdfGetI4(pdf, PDFID_RESOLUTION, outY), "resolution");
        const CSize page = GetPaperSizeAt(outX, outY);
        // Checked before anything is written: the component refuses a page outside its range.
        const CSize points(outX > 0 ? Round(page.cx * 72.0 / outX) : 0, outY > 0 ? Round(page.cy * 72.0 / outY) : 0);
        if (outX <= 0 || outY <= 0 || points.cx < kMinPagePoints || points.cy < kMinPagePoints ||
            points.cx > kMaxPagePoints || points.cy > kMaxPagePoints)
            throw CPdfPageSizeError{points};

        Check(PdfCall(pdf, PDFID_BEGIN, nullptr, 0), "begin");
        for (int index = nFirst; index < m_nPageCount && nCount != 0; ++index) {
            Check(PdfPutI4(pdf, PDFID_PAGE_ROTATION, 0), "page rotation");
            Check(PdfPutI4(pdf, PDFID_PAGE_WIDTH, page.cx), "page width");
            Check(PdfPutI4(pdf, PDFID_PAGE_HEIGHT, page.cy), "page height");
            long dc = 0;
            Check(PdfGetI4(pdf, PDFID_PAGE_DC, dc), "page context");
            PAGEINFO* info = GetPageInfo(index);
            const bool wasDecoded = info && info->IsImageDecoded();
            if (info && info->HasImage() && !GetCurrentBitmap(index)) {
                // A page image that cannot be read would be missing from the file.
                unloaded.push_back(index);
                throw std::runtime_error("page image not loaded");
            }
            // The next page's image is decoded meanwhile.
            if (index + 1 < m_nPageCount && nCount != 1)
                if (PAGEINFO* next = GetPageInfo(index + 1))
                    next->DecodeAhead();
            {
                CPageImagePin pin(*info);
                CDC pageDC;
                pageDC.Attach((HDC)(INT_PTR)dc);
                struct Detach {
                    CDC& dc;
                    ~Detach() { dc.Detach(); }
                } detach{pageDC};
                DrawPDFPage(&pageDC, index, pdf);
            }
            if (!wasDecoded)
                info->ReleaseImage();
            if (nCount > 0)
                --nCount;
            if (index + 1 < m_nPageCount && nCount != 0)
                Check(PdfCall(pdf, PDFID_NEXT_PAGE, nullptr, 0), "next page");
        }
        Check(PdfCall(pdf, PDFID_END, nullptr, 0), "end");
    DEF_CATCH_RETHROW
}
