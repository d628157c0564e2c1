#include "PagesBar.h"
#include "ChildFrm.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CPagesBar, CDialogBar)
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, IDC_PAGES_TAB, OnSelchangePagesTab)
END_MESSAGE_MAP()

BOOL CPagesBar::Create(CWnd* pParent) {
    DEF_TRY("CPagesBar::Create")
        return CDialogBar::Create(pParent, IDD_PAGESBAR, CBRS_TOP | CBRS_SIZE_DYNAMIC, IDD_PAGESBAR);
    DEF_CATCH(FALSE)
}

HWND CPagesBar::GetTab() const { return m_hWnd ? ::GetDlgItem(m_hWnd, IDC_PAGES_TAB) : nullptr; }

int CPagesBar::GetTabCount() const {
    DEF_TRY("CPagesBar::GetTabCount")
        HWND tab = GetTab();
        return tab ? (int)::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0) : 0;
    DEF_CATCH(0)
}

int CPagesBar::GetSelectedTab() const {
    DEF_TRY("CPagesBar::GetSelectedTab")
        HWND tab = GetTab();
        return tab ? (int)::SendMessageA(tab, TCM_GETCURSEL, 0, 0) : -1;
    DEF_CATCH(-1)
}

CString CPagesBar::GetTabText(int nIndex) const {
    DEF_TRY("CPagesBar::GetTabText")
        HWND tab = GetTab();
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (!tab || !::SendMessageA(tab, TCM_GETITEMA, (WPARAM)nIndex, (LPARAM)&item)) return CString();
        return CString(text);
    DEF_CATCH(CString())
}

void CPagesBar::OnSize(UINT nType, int cx, int cy) {
    DEF_TRY("CPagesBar::OnSize")
        CDialogBar::OnSize(nType, cx, cy);
        HWND tab = GetTab();
        if (!tab) return;
        CRect r;
        GetClientRect(&r);
        r.left += 4;
        r.top += 4;
        r.right -= 4;
        ::MoveWindow(tab, r.left, r.top, r.Width(), r.Height(), TRUE);
    DEF_CATCH_VOID
}

void CPagesBar::UpdatePageCount(int n) {
    DEF_TRY("CPagesBar::UpdatePageCount")
        HWND tab = GetTab();
        if (!tab) return;
        if (n < 0) n = 0;
        int count = GetTabCount();
        if (count > n) {
            for (int i = count - 1; i >= n; --i) ::SendMessageA(tab, TCM_DELETEITEM, (WPARAM)i, 0);
            return;
        }
        CString format;
        format.LoadString(IDS_PAGE_TAB);
        for (int i = count; i < n; ++i) {
            CString title;
            title.Format(format, i + 1);
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>((const char*)title);
            ::SendMessageA(tab, TCM_INSERTITEMA, (WPARAM)i, (LPARAM)&item);
        }
    DEF_CATCH_VOID
}

void CPagesBar::OnSelchangePagesTab(NMHDR*, LRESULT* pResult) {
    DEF_TRY("CPagesBar::OnSelchangePagesTab")
        *pResult = 0;
        ActivateSelPage();
    DEF_CATCH_VOID
}

void CPagesBar::ActivateSelPage() {
    DEF_TRY("CPagesBar::ActivateSelPage")
        CChildFrame* frame = dynamic_cast<CChildFrame*>(GetParent());
        if (frame) frame->SetActivePage(GetSelectedTab());
    DEF_CATCH_VOID
}

void CPagesBar::ActivatePage(int nIndex) {
    DEF_TRY("CPagesBar::ActivatePage")
        HWND tab = GetTab();
        if (tab) ::SendMessageA(tab, TCM_SETCURSEL, (WPARAM)nIndex, 0);
        CChildFrame* frame = dynamic_cast<CChildFrame*>(GetParent());
        if (frame) frame->SetActivePage(nIndex);
    DEF_CATCH_VOID
}
