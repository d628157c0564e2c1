#include "DatabaseBar.h"
#include <cstdlib>
#include "DrawingToolsBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDatabaseBar, CToolBar)
    ON_EN_SETFOCUS(ID_DB_RECORD_NUMBER, OnSetfocusEdit)
END_MESSAGE_MAP()

CDatabaseBar::~CDatabaseBar() {}

BOOL CDatabaseBar::Create(CWnd* pParent, CFont* pFont) {
    DEF_TRY("CDatabaseBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_DATABASEBAR)) return FALSE;
        CRect r;
        if (!MakeControlPlace(*this, ID_DB_RECORD_NUMBER, 56, 0, r)) return FALSE;
        r.DeflateRect(2, 1);
        if (!m_RecNumEdit.CreateEx(WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE, "EDIT", "",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, r, this, ID_DB_RECORD_NUMBER))
            return FALSE;
        if (pFont) m_RecNumEdit.SetFont(pFont, TRUE);
        m_RecNumEdit.LimitText(10);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDatabaseBar::SetRecNum(int nRecord) {
    DEF_TRY("CDatabaseBar::SetRecNum")
        if (!m_RecNumEdit.m_hWnd) return;
        CString text;
        text.Format("%d", nRecord);
        m_RecNumEdit.SetWindowText(text);
    DEF_CATCH_VOID
}

int CDatabaseBar::GetRecNum() {
    DEF_TRY("CDatabaseBar::GetRecNum")
        if (!m_RecNumEdit.m_hWnd) return 0;
        CString text;
        m_RecNumEdit.GetWindowText(text);
        return (int)strtol(text, nullptr, 10);
    DEF_CATCH(0)
}

void CDatabaseBar::EnableRecNumEdit(BOOL bEnable) {
    DEF_TRY("CDatabaseBar::EnableRecNumEdit")
        if (!m_RecNumEdit.m_hWnd) return;
        m_RecNumEdit.EnableWindow(bEnable);
        if (!bEnable) m_RecNumEdit.SetWindowText("");
    DEF_CATCH_VOID
}

// The box never keeps the focus: it only shows the record.
void CDatabaseBar::OnSetfocusEdit() {
    DEF_TRY("CDatabaseBar::OnSetfocusEdit")
        SetFocus();
    DEF_CATCH_VOID
}
