#include "fwdlg.h"
#include "fwdlginit.h"
#include "fwwinapp.h"
#include "fwstate.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The template gives the dialog a place of its own: a position, or one of the styles by
// which the system places it.
bool TemplatePlacesDialog(LPCDLGTEMPLATEA lpTemplate) {
    const WORD* words = reinterpret_cast<const WORD*>(lpTemplate);
    DWORD style;
    short x, y;
    if (words[1] == 0xFFFF) {
        // The extended form: version, signature, help id, extended style, style, item count.
        const BYTE* bytes = reinterpret_cast<const BYTE*>(lpTemplate);
        memcpy(&style, bytes + 12, sizeof style);
        memcpy(&x, bytes + 18, sizeof x);
        memcpy(&y, bytes + 20, sizeof y);
    } else {
        style = lpTemplate->style;
        x = lpTemplate->x;
        y = lpTemplate->y;
    }
    return x != 0 || y != 0 || (style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) != 0;
}

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(hWnd)) return FALSE;
    CDialog* dlg = reinterpret_cast<CDialog*>(lParam);
    if (!dlg || !dlg->SubclassWindow(hWnd)) return FALSE;
    // From here on the window procedure is the framework's; this first message goes through
    // the map now.
    return (INT_PTR)AfxCallWndProc(dlg, hWnd, WM_INITDIALOG, wParam, lParam);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(const char* lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    if (m_hWnd) DestroyWindow();
}

LPCDLGTEMPLATEA CDialog::LoadDlgTemplate(HINSTANCE* phInst) const {
    *phInst = AfxGetInstanceHandle();
    if (!m_lpszTemplateName) return m_lpDialogTemplate;
    HINSTANCE inst = AfxFindResourceHandle(m_lpszTemplateName, (LPCSTR)RT_DIALOG);
    HRSRC res = ::FindResourceA(inst, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
    HGLOBAL mem = res ? ::LoadResource(inst, res) : nullptr;
    if (!mem) return nullptr;
    *phInst = inst;
    return static_cast<LPCDLGTEMPLATEA>(::LockResource(mem));
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (m_hWnd || !lpDialogTemplate) return FALSE;
    m_lpCreatingTemplate = lpDialogTemplate;
    HWND h = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, AfxGetSafeHwnd(pParentWnd), AfxDlgProc,
                                          (LPARAM)this);
    m_lpCreatingTemplate = nullptr;
    return h != nullptr && m_hWnd == h;
}

BOOL CDialog::Create(const char* lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    HINSTANCE inst;
    LPCDLGTEMPLATEA tmpl = LoadDlgTemplate(&inst);
    if (!tmpl) return FALSE;
    return CreateDlgIndirect(tmpl, pParentWnd ? pParentWnd : AfxGetMainWnd(), inst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd ? pParentWnd : AfxGetMainWnd(), AfxGetInstanceHandle());
}

// A dialog belongs to a top-level window, the one the user last worked in.
HWND CDialog::PreModal() { return GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), nullptr); }

INT_PTR CDialog::DoModal() {
    HINSTANCE inst;
    LPCDLGTEMPLATEA tmpl = LoadDlgTemplate(&inst);
    if (!tmpl) return -1;
    HWND parent = PreModal();
    BOOL reEnable = FALSE;
    if (parent && parent != ::GetDesktopWindow() && ::IsWindowEnabled(parent)) {
        ::EnableWindow(parent, FALSE);
        reEnable = TRUE;
    }
    m_bModal = TRUE;
    m_nModalResult = -1;
    m_bInModalLoop = TRUE;   // EndDialog during OnInitDialog ends the dialog before the loop
    try {
        if (CreateDlgIndirect(tmpl, CWnd::FromHandle(parent), inst)) {
            if (m_bInModalLoop) {
                if (!(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOW);
                RunModalLoop();
            }
            if (m_hWnd)
                SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (...) {
        m_nModalResult = -1;
    }
    m_bInModalLoop = FALSE;
    if (reEnable) ::EnableWindow(parent, TRUE);
    if (parent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(parent);
    if (m_hWnd) DestroyWindow();
    m_bModal = FALSE;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    if (m_bModal) EndModalLoop(nResult);
    else if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

// The fixed entries of the template's list and combo boxes are in place before OnInitDialog runs.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    if (m_lpszTemplateName) ExecuteDlgInit(this, m_lpszTemplateName);
    // Whether the dialog is to be centred is known before OnInitDialog; where it stands after.
    bool centre = m_lpCreatingTemplate && !TemplatePlacesDialog(m_lpCreatingTemplate) &&
                  !(GetStyle() & (WS_CHILD | WS_VISIBLE));
    CRect before;
    GetWindowRect(&before);
    BOOL result = OnInitDialog();
    if (centre && m_hWnd && !(GetStyle() & WS_VISIBLE)) {
        CRect after;
        GetWindowRect(&after);
        if (after.TopLeft() == before.TopLeft()) CenterWindow();
    }
    return result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Keys for the dialog and its controls go to the dialog manager (Tab, Enter, Esc, mnemonics).
    if (m_hWnd && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return FALSE;
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, TRUE);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
