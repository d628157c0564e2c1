// CStatusBar over the common status control, and CDialogBar.
#include "fwbar.h"
#include "fwapp.h"

// Provides two control bars for a frame: a row of text panes over the common status control, and a
// strip made from a dialog template. The status bar's own record is m_panes, filled by
// SetIndicators; UpdateParts pushes widths, styles and texts from it to the control after a resize
// or a pane change. During command updates OnUpdateCmdUI walks the panes with a CStatusCmdUI,
// whose calls come back as pane styles and texts. The dialog bar keeps its template size for
// layout and updates only its buttons.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_WM_SIZE()
END_MESSAGE_MAP()

// State of one status pane for an update handler: enabled shows the indicator text.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* m_pBar = nullptr;
    // Enabling restores the text loaded by SetIndicators and disabling blanks the pane. A pane
    // without indicator text changes only its style and keeps the text it has.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        CStatusBar::Pane& pane = m_pBar->m_panes[m_nIndex];
        UINT style = pane.nStyle & ~SBPS_DISABLED;
        if (!bOn) style |= SBPS_DISABLED;
        pane.nStyle = style;
        CString text = bOn ? pane.strIndicator : CString();
        if (!pane.strIndicator.IsEmpty() && text != pane.strText) m_pBar->SetPaneText((int)m_nIndex, text, FALSE);
    }
    void SetCheck(int nCheck) override {
        CStatusBar::Pane& pane = m_pBar->m_panes[m_nIndex];
        UINT style = pane.nStyle & ~SBPS_POPOUT;
        if (nCheck) style |= SBPS_POPOUT;
        if (style != pane.nStyle) {
            pane.nStyle = style;
            m_pBar->SetPaneText((int)m_nIndex, pane.strText);
        }
    }
    void SetText(const char* lpszText) override { m_pBar->SetPaneText((int)m_nIndex, lpszText); }
};

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    AfxInitCommonControls(ICC_BAR_CLASSES);
    m_dwStyle = dwStyle & CBRS_ALL;
    SetBorders(0, 0, 0, 0);
    // Only the high word of dwStyle goes to the window. The CCS_ styles stop the control from
    // placing and sizing itself at the parent's edge.
    DWORD wndStyle = (dwStyle & 0xFFFF0000u & ~CBRS_GRIPPER) | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER |
                     WS_CLIPSIBLINGS;
    if (!CWnd::Create(STATUSCLASSNAMEA, nullptr, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    AttachToFrame(pParentWnd);
    return TRUE;
}

// Rebuilds the panes; bad arguments leave the old ones in place. An identifier whose string cannot
// be loaded still gets a pane, with empty text, but makes the result FALSE.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (!m_hWnd || nIDCount <= 0 || nIDCount > 255 || !lpIDArray) return FALSE;
    m_panes.clear();
    HDC dc = ::GetDC(m_hWnd);
    // Widths are measured with the control's own font so that they fit the text it draws; a text
    // of 40 pixels gives a pane of 48.
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    BOOL ok = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane = {lpIDArray[i], SBPS_NORMAL, 0, CString(), CString()};
        if (pane.nID != ID_SEPARATOR) {
            if (!pane.strIndicator.LoadString(pane.nID)) ok = FALSE;
            SIZE size = {};
            ::GetTextExtentPoint32A(dc, pane.strIndicator, pane.strIndicator.GetLength(), &size);
            pane.cxText = size.cx + 8;
        } else if (i == 0) {
            // A leading separator is the message pane and takes the space the others leave. Later
            // separators keep a width of 0 until SetPaneInfo gives them one.
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);
    }
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    UpdateParts();
    if (m_panes[0].nID == ID_SEPARATOR) {
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        SetPaneText(0, idle);
    }
    return ok;
}

void CStatusBar::UpdateParts() {
    if (!m_hWnd || m_panes.empty()) return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    for (const Pane& p : m_panes)
        if (!(p.nStyle & SBPS_STRETCH)) fixed += p.cxText;
    // What the fixed panes leave, less the width of a scroll bar, and never negative. A client
    // width of 600 with fixed panes of 150 and a scroll bar width of 17 leaves 433.
    int stretch = std::max(0, (int)client.Width() - fixed - ::GetSystemMetrics(SM_CXVSCROLL));
    std::vector<int> rights;
    int x = 0;
    for (const Pane& p : m_panes) {
        x += (p.nStyle & SBPS_STRETCH) ? stretch : p.cxText;
        rights.push_back(x);
    }
    // The control takes right edges, not widths, and -1 runs the last part to the window's edge.
    rights.back() = -1;
    SendMessage(SB_SETPARTS, (WPARAM)rights.size(), (LPARAM)rights.data());
    // The control takes a drawing style only together with a text, so texts are sent again;
    // SetPaneInfo relies on this for a changed nStyle.
    for (size_t i = 0; i < m_panes.size(); ++i)
        SendMessage(SB_SETTEXTA, (WPARAM)(i | (m_panes[i].nStyle & (SBT_NOBORDERS | SBT_POPOUT))),
                    (LPARAM)(const char*)m_panes[i].strText);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    Default();
    (void)nType;
    (void)cx;
    (void)cy;
    UpdateParts();
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect) return;
    *lpRect = RECT{0, 0, 0, 0};
    if (m_hWnd && nIndex >= 0 && nIndex < GetCount()) SendMessage(SB_GETRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

// The stored text is the reference: an equal one is not sent again unless bUpdate is set, which
// spares the control needless redrawing during command updates.
BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    Pane& pane = m_panes[(size_t)nIndex];
    // Copied before the pane is changed, since the argument may point into pane.strText, as it
    // does from SetCheck.
    CString text = lpszNewText ? lpszNewText : "";
    if (pane.strText == text && m_hWnd && !bUpdate) return TRUE;
    pane.strText = text;
    if (!m_hWnd) return TRUE;
    // The index shares this parameter with the drawing bits, which start above the low byte, so it
    // must stay below 256; the limit in SetIndicators ensures that.
    SendMessage(SB_SETTEXTA, (WPARAM)(nIndex | (pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT))), (LPARAM)(const char*)text);
    if (bUpdate) UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].strText : CString();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    nID = nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= GetCount()) return;
    nID = m_panes[(size_t)nIndex].nID;
    nStyle = m_panes[(size_t)nIndex].nStyle;
    cxWidth = m_panes[(size_t)nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[(size_t)nIndex];
    p.nID = nID;
    p.nStyle = nStyle;
    p.cxText = cxWidth < 0 ? 0 : cxWidth;
    UpdateParts();
}

LRESULT CStatusBar::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    if (m_panes.empty()) return 0;
    CString text;
    // Text in lParam wins over a string identifier in wParam; with both zero the first pane is
    // cleared.
    if (lParam) text = reinterpret_cast<const char*>(lParam);
    else if (wParam) {
        CString full;
        full.LoadString((UINT)wParam);
        AfxExtractSubString(text, full, 0);
    }
    SetPaneText(0, text);
    return 0;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    // WM_GETFONT gives null while the control uses the system font, so a stock font is measured
    // then.
    HGDIOBJ old = ::SelectObject(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    size.cy += tm.tmHeight + 8;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        if (state.m_nID == ID_SEPARATOR) continue;
        // The keyboard lock indicators follow their keys unless the frame decides them itself.
        int vk = state.m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
                 : state.m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                 : state.m_nID == ID_INDICATOR_SCRL ? VK_SCROLL
                                                     : 0;
        state.m_bEnableChanged = FALSE;
        // A lock indicator is not to be disabled for want of a handler; an unhandled one takes its
        // state from the key below.
        if (state.DoUpdate(pTarget, vk ? FALSE : bDisableIfNoHndler)) continue;
        if (vk) state.Enable((::GetKeyState(vk) & 1) != 0);
    }
}

// ---------------------------------------------------------------------------------------------
// CDialogBar

namespace {
// FALSE to WM_INITDIALOG too: a bar is no dialog and takes no default focus when it is made (that
// would move the keyboard focus into the bar, and activate a frame that is not shown yet).
INT_PTR CALLBACK DialogBarProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCEA(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, const char* lpszTemplateName, UINT nStyle, UINT nID) {
    if (!pParentWnd) return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    HINSTANCE inst = AfxFindResourceHandle(lpszTemplateName, (LPCSTR)RT_DIALOG);
    // The dialog is created first and then turned into a child. WS_CHILD has to be set before
    // SetParent, which does not change styles itself, and before GWLP_ID, which holds a child
    // window's identifier.
    HWND hWnd = ::CreateDialogParamA(inst, lpszTemplateName, pParentWnd->m_hWnd, DialogBarProc, 0);
    if (!hWnd) return FALSE;
    ::SetWindowLongA(hWnd, GWL_STYLE, (::GetWindowLongA(hWnd, GWL_STYLE) & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) |
                                          WS_CHILD | (nStyle & WS_VISIBLE) | WS_CLIPSIBLINGS);
    ::SetParent(hWnd, pParentWnd->m_hWnd);
    ::SetWindowLongPtrA(hWnd, GWLP_ID, (LONG_PTR)nID);
    // If no wrapper takes over the window, nothing else would destroy it, so that is done here.
    if (!SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    CRect r;
    GetWindowRect(&r);
    m_sizeDefault = r.Size();
    SetBorders(0, 0, 0, 0);
    AttachToFrame(pParentWnd);
    // Windows applies changed frame styles only when SWP_FRAMECHANGED asks for it.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // The base is asked without stretch, so its result can be added to the template size;
    // stretching then replaces only the length along the bar.
    CSize frame = CControlBar::CalcFixedLayout(FALSE, bHorz);
    CSize size(m_sizeDefault.cx + frame.cx, m_sizeDefault.cy + frame.cy);
    if (bStretch) {
        if (bHorz) size.cx = 32767;
        else size.cy = 32767;
    }
    return size;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    state.m_pOther = this;
    // Buttons of the dialog follow their commands' state; other controls keep their own.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") != 0) continue;
        state.m_nID = (UINT)::GetDlgCtrlID(child);
        if (!state.m_nID) continue;
        state.m_pOther = CWnd::FromHandle(child);
        // FALSE is passed whatever the caller asked, so a button without a command handler is not
        // disabled for that reason.
        state.DoUpdate(pTarget, FALSE);
    }
    (void)bDisableIfNoHndler;
}
