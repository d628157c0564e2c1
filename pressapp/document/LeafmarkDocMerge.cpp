// CLeafmarkDoc: merging a native file into an open document.
#include "LeafmarkDoc.h"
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
        } catch (...) {
            LogException(__FILE__, __LINE__, defGuardedFunction);
        }
        m_bMerge = 0;
        if (completed) {
            UpdateAllViews(nullptr);
            SetModifiedFlag(TRUE);
        }
    DEF_CATCH_VOID
}
