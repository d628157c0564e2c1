// CLeafmarkDoc: title and path handling, and what the document tells its views and the main
// frame.
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// The path's extension, lower-cased, and whether it names a native file (the document
// extension, string 1102, or the template extension, string 1103).
BOOL IsNativeExtension(const CString& path, BOOL* pDocExtension)
{
    CString ext = ExtractFileExt(path);
    ext.MakeLower();
    CString docExt, templateExt;
    docExt.LoadString(IDS_DOC_EXTENSION);
    templateExt.LoadString(IDS_TEMPLATE_EXTENSION);
    BOOL isDoc = !docExt.IsEmpty() && ext == docExt;
    if (pDocExtension)
        *pDocExtension = isDoc;
    return isDoc || (!templateExt.IsEmpty() && ext == templateExt);
}

}  // namespace

void CLeafmarkDoc::SetTitle(const char* lpszTitle)
{
    DEF_TRY("CLeafmarkDoc::SetTitle")
        m_strBaseTitle = lpszTitle ? lpszTitle : "";
        CString shown = m_strBaseTitle;
        if (!m_strImagePath.IsEmpty())
            shown += " - " + ExtractFileName(m_strImagePath);
        CDocument::SetTitle(shown);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::UpdateTitle()
{
    DEF_TRY("CLeafmarkDoc::UpdateTitle")
        CString base = m_strBaseTitle;
        SetTitle(base);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    DEF_TRY("CLeafmarkDoc::SetPathName")
        (void)bAddToMRU;
        CString path(lpszPathName ? lpszPathName : "");
        BOOL docExtension = FALSE;
        if (IsNativeExtension(path, &docExtension))
            CDocument::SetPathName(path, docExtension);
        MainFrameDocumentTitleChanged();
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::OnOpenDocument(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkDoc::OnOpenDocument")
        CString path(lpszPathName ? lpszPathName : "");
        BOOL opened = IsNativeExtension(path, nullptr) ? CDocument::OnOpenDocument(path) : OpenImage(path);
        if (!opened)
            return FALSE;
        if (CDocTemplate* docTemplate = GetDocTemplate())
            docTemplate->SetDefaultTitle(this);
        UpdateTitle();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::ProgramModeChanged()
{
    DEF_TRY("CLeafmarkDoc::ProgramModeChanged")
        NotifyViewsProgramModeChanged();
    DEF_CATCH_VOID
}

void CLeafmarkDoc::UpdatePrinterSettings()
{
    DEF_TRY("CLeafmarkDoc::UpdatePrinterSettings")
        NotifyViewsPrinterSettings();
    DEF_CATCH_VOID
}

CWnd* CLeafmarkDoc::GetFirstViewHandle()
{
    DEF_TRY("CLeafmarkDoc::GetFirstViewHandle")
        POSITION pos = GetFirstViewPosition();
        return pos ? GetNextView(pos) : nullptr;
    DEF_CATCH(nullptr)
}
