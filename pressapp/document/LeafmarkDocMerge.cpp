// CLeafmarkDoc: merging a native file into an open document, and saving one.
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"

void CLeafmarkDoc::MergeToDoc(const char* path)
{
    DEF_TRY("CLeafmarkDoc::MergeToDoc")
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load, 4096);
        m_bMerge = 1;
        BOOL completed = FALSE;
        try {
            Serialize(ar);
            completed = TRUE;
        } catch (const CArchiveException& e) {
            LogException(__FILE__, __LINE__, defGuardedFunction);
            // The reader has shown its own message for a file that is no template of this
            // version; damage and a cut-off file are told here, naming the file.
            if (e.m_cause != CArchiveException::genericException) {
                CArchiveException named(e);
                named.m_strFileName = path;
                ErrorBox(named.GetErrorMessage());
            }
        } catch (...) {
            LogException(__FILE__, __LINE__, defGuardedFunction);
        }
        m_bMerge = 0;
        m_bPageMatch = 0;
        if (completed) {
            FirstViewSetTranspView();
            UpdateAllViews(nullptr);
            SetModifiedFlag(TRUE);
        }
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::OnSaveDocument(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkDoc::OnSaveDocument")
        m_strSavingPath = lpszPathName ? lpszPathName : "";
        const BOOL saved = CDocument::OnSaveDocument(lpszPathName);
        m_strSavingPath.Empty();
        if (!saved)
            return FALSE;
        // The file holds the images now; not before it is whole.
        SetImageModified(FALSE);
        MainFrameAddTemplate(lpszPathName);
        return TRUE;
    DEF_CATCH(FALSE)
}
