#include "fwpropsheet.h"
#include "fwwinapp.h"
#include "fwstate.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
// Registered when a wizard first sets its title, not as every program of the framework starts;
// until then 0, which the message map never matches (it looks registered messages up from 0xC000).
UINT g_titleAgain = 0;
}

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_REGISTERED_MESSAGE(g_titleAgain, OnTitleAgain)
END_MESSAGE_MAP()

namespace {
// The sheet whose window the property sheet callback is about to report.
thread_local CPropertySheet* t_pSheetInit = nullptr;

int CALLBACK SheetCallback(HWND hWnd, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && t_pSheetInit && hWnd) {
        CPropertySheet* sheet = t_pSheetInit;
        t_pSheetInit = nullptr;
        if (!CWnd::FromHandlePermanent(hWnd)) sheet->SubclassWindow(hWnd);
    }
    return 0;
}
}  // namespace

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(hWnd)) return FALSE;
    auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
    CPropertyPage* page = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
    if (!page || !page->SubclassWindow(hWnd)) return FALSE;
    return (INT_PTR)AfxCallWndProc(page, hWnd, WM_INITDIALOG, wParam, lParam);
}

CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0); }
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) {
    CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
    m_nIDHelp = nIDTemplate;
}
CPropertyPage::CPropertyPage(const char* lpszTemplateName, UINT nIDCaption) {
    CommonConstruct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::CommonConstruct(const char* lpszTemplateName, UINT nIDCaption) {
    m_lpszTemplateName = lpszTemplateName;
    m_psp = PROPSHEETPAGEA();
    m_psp.dwSize = sizeof m_psp;
    m_psp.pfnDlgProc = AfxPropPageDlgProc;
    m_psp.lParam = (LPARAM)this;
    if (nIDCaption) {
        m_strCaption.LoadString(nIDCaption);
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

BOOL CPropertyPage::PreparePage() {
    // The template comes from the resource module (or memory), handed over ready to use.
    HINSTANCE inst;
    LPCDLGTEMPLATEA tmpl = LoadDlgTemplate(&inst);
    if (!tmpl) return FALSE;
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.hInstance = inst;
    m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATE>(tmpl);
    m_psp.pfnDlgProc = AfxPropPageDlgProc;
    m_psp.lParam = (LPARAM)this;
    if (m_psp.dwFlags & PSP_USETITLE) m_psp.pszTitle = m_strCaption;
    m_bFirstSetActive = TRUE;
    return TRUE;
}

CPropertySheet* CPropertyPage::GetSheet() const {
    return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::CancelToClose() { ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0); }

void CPropertyPage::SetModified(BOOL bChanged) {
    if (!m_hWnd) return;
    ::SendMessageA(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
    else UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// The sheet handles the keyboard of its pages.
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    LRESULT r = 0;
    bool handled = true;
    switch (hdr->code) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = OnQueryCancel() ? FALSE : TRUE; break;
    case PSN_WIZBACK: r = OnWizardBack(); break;
    case PSN_WIZNEXT: r = OnWizardNext(); break;
    case PSN_WIZFINISH: r = OnWizardFinish() ? FALSE : TRUE; break;
    default: handled = false; break;
    }
    if (!handled) return CDialog::OnNotify(wParam, lParam, pResult);
    // The sheet reads the answer from the page's dialog result as well.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, r);
    *pResult = r;
    return TRUE;
}

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(const char* pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
    m_psh = PROPSHEETHEADERA();
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage) return;
    m_pages.Add(pPage);
    if (m_hWnd && pPage->PreparePage()) {
        if (HPROPSHEETPAGE h = ::CreatePropertySheetPageA(&pPage->m_psp)) ::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)h);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    if (m_hWnd) ::SendMessageA(m_hWnd, PSM_REMOVEPAGE, (WPARAM)nPage, 0);
    m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const { return m_pages.GetSize(); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return (nPage >= 0 && nPage < GetPageCount()) ? static_cast<CPropertyPage*>(m_pages[nPage]) : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[i] == pPage) return i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const {
    if (!m_hWnd) return (int)m_psh.nStartPage;
    HWND current = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->m_hWnd == current) return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, (WPARAM)nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(const char* lpszText, UINT nStyle) {
    m_strCaption = lpszText;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (!m_hWnd) return;
    ::SendMessageA(m_hWnd, PSM_SETTITLEA, nStyle, (LPARAM)(const char*)m_strCaption);
    // The title travels as the sheet's own text when the message is read, never as a pointer.
    if (!(m_psh.dwFlags & PSH_WIZARD)) return;
    if (!g_titleAgain) g_titleAgain = ::RegisterWindowMessageA("FwPropertySheetTitleAgain");
    ::PostMessageA(m_hWnd, g_titleAgain, nStyle, 0);
}

LRESULT CPropertySheet::OnTitleAgain(WPARAM wParam, LPARAM) {
    ::SendMessageA(m_hWnd, PSM_SETTITLEA, wParam, (LPARAM)(const char*)m_strCaption);
    return 0;
}

void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    if (m_hWnd) ::PostMessageA(m_hWnd, PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags);
}
void CPropertySheet::SetFinishText(const char* lpszText) {
    if (m_hWnd) ::SendMessageA(m_hWnd, PSM_SETFINISHTEXTA, 0, (LPARAM)lpszText);
}
CTabCtrl* CPropertySheet::GetTabControl() const {
    return m_hWnd ? (CTabCtrl*)CWnd::FromHandle((HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0)) : nullptr;
}
BOOL CPropertySheet::PressButton(int nButton) {
    if (!m_hWnd) return FALSE;
    ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, (WPARAM)nButton, 0);
    return TRUE;
}
void CPropertySheet::EndDialog(int nEndID) {
    if (!m_hWnd) return;
    if (m_bModeless) DestroyWindow();
    else ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, nEndID == IDOK ? PSBTN_OK : PSBTN_CANCEL, 0);
}

BOOL CPropertySheet::BuildPages(std::vector<HPROPSHEETPAGE>& pages) {
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        HPROPSHEETPAGE h = page->PreparePage() ? ::CreatePropertySheetPageA(&page->m_psp) : nullptr;
        if (!h) {
            for (HPROPSHEETPAGE made : pages) ::DestroyPropertySheetPage(made);
            pages.clear();
            return FALSE;
        }
        pages.push_back(h);
    }
    m_psh.dwFlags &= ~PSH_PROPSHEETPAGE;
    m_psh.dwFlags |= PSH_USECALLBACK;
    m_psh.pfnCallback = SheetCallback;
    m_psh.phpage = pages.data();
    m_psh.nPages = (UINT)pages.size();
    m_psh.pszCaption = m_strCaption;
    m_psh.hInstance = AfxGetInstanceHandle();
    if (m_psh.nStartPage >= m_psh.nPages) m_psh.nStartPage = 0;
    return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
    std::vector<HPROPSHEETPAGE> pages;
    if (m_hWnd || !BuildPages(pages)) return -1;
    HWND parent = AfxGetSafeHwnd(m_pParentWnd);
    if (!parent) {
        CWnd* main = AfxGetMainWnd();
        parent = main ? ::GetLastActivePopup(main->m_hWnd) : ::GetActiveWindow();
    }
    m_psh.hwndParent = parent;
    m_psh.dwFlags &= ~PSH_MODELESS;
    m_bModeless = FALSE;
    t_pSheetInit = this;
    INT_PTR result = ::PropertySheetA(&m_psh);
    t_pSheetInit = nullptr;
    if (m_hWnd) Detach();
    if (result < 0) return -1;
    if (result == 0) return IDCANCEL;
    return (m_psh.dwFlags & PSH_WIZARD) ? ID_WIZFINISH : IDOK;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    std::vector<HPROPSHEETPAGE> pages;
    if (m_hWnd || !BuildPages(pages)) return FALSE;
    m_pParentWnd = pParentWnd;
    m_psh.hwndParent = AfxGetSafeHwnd(pParentWnd);
    m_psh.dwFlags |= PSH_MODELESS;
    m_bModeless = TRUE;
    t_pSheetInit = this;
    HWND h = (HWND)::PropertySheetA(&m_psh);
    t_pSheetInit = nullptr;
    if (!h || h == (HWND)-1) return FALSE;
    if (!m_hWnd) SubclassWindow(h);
    if (dwStyle != (DWORD)-1) ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (LONG_PTR)dwStyle);
    if (dwExStyle) ModifyStyleEx(0, dwExStyle, SWP_FRAMECHANGED);
    return TRUE;
}
