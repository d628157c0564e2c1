#include "CollectionBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CCollectionBar::Create(CWnd* pParent, const char* shelfFile) {
    DEF_TRY("CCollectionBar::Create")
        m_strShelfFile = shelfFile ? shelfFile : "";
        return CDialogBar::Create(pParent, IDD_COLLECTIONBAR, WS_VISIBLE | CBRS_RIGHT | CBRS_TOOLTIPS | CBRS_FLYBY,
                                  IDD_COLLECTIONBAR);
    DEF_CATCH(FALSE)
}

void CCollectionBar::SetSmall(BOOL bSmall) { m_bSmall = bSmall; }
