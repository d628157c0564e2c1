#include "DatabaseBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CDatabaseBar::Create(CWnd* pParent, CFont*) {
    DEF_TRY("CDatabaseBar::Create")
        return CreateResourceToolBar(*this, pParent, IDR_DATABASEBAR);
    DEF_CATCH(FALSE)
}

void CDatabaseBar::SetRecNum(int index) { m_nRecNum = index < 0 ? 0 : index; }

void CDatabaseBar::EnableRecBox(BOOL enable) {
    DEF_TRY("CDatabaseBar::EnableRecBox")
        m_bRecBoxEnabled = enable;
        if (m_hWnd) GetToolBarCtrl().EnableButton(ID_DB_RECORD_NUMBER, enable);
    DEF_CATCH_VOID
}
