// CWnd message dispatch: commands, notifications, reflection to child controls and the
// message-map signatures; the default handlers.
#include "fwstate.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Command-state probe used before a menu or accelerator command runs.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
};

int g_nWaitCursorCount = 0;
HCURSOR g_hcurWaitRestore = nullptr;

// The child control a parent's message is about, when it is one the control may handle.
HWND NotifyingChild(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return d && d->CtlType != ODT_MENU ? d->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return m && m->CtlType != ODT_MENU ? ::GetDlgItem(hWndParent, (int)m->CtlID) : nullptr;
    }
    case WM_COMPAREITEM: {
        auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        return c ? c->hwndItem : nullptr;
    }
    case WM_DELETEITEM: {
        auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        return d ? d->hwndItem : nullptr;
    }
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_HSCROLL: case WM_VSCROLL: case WM_VKEYTOITEM: case WM_CHARTOITEM: {
        HWND h = (HWND)lParam;
        return h != hWndParent ? h : nullptr;
    }
    default:
        (void)wParam;
        return nullptr;
    }
}

// Whether `hWndParent` receives a message a control bar handed on after reflecting it; the
// mark is used up by the check. Both forms of WM_NOTIFY (the parent's wParam and the
// reflected idFrom) carry the same header.
bool AlreadyReflected(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam) {
    FwThreadState::Reflected& done = FwState().reflected;
    if (!done.message || done.hWndTo != hWndParent || done.message != message || done.lParam != lParam) return false;
    if (message == WM_COMMAND && done.wParam != wParam) return false;
    done = FwThreadState::Reflected();
    return true;
}

BOOL ReflectTo(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
    if (!pChild) return FALSE;
    LRESULT ignored = 0;
    return pChild->OnChildNotify(message, wParam, lParam, pResult ? pResult : &ignored);
}

CPoint PointOf(LPARAM lParam) { return CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)); }

}  // namespace

void CCmdTarget::BeginWaitCursor() {
    HCURSOR wait = ::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT);
    HCURSOR old = ::SetCursor(wait);
    if (g_nWaitCursorCount++ == 0) g_hcurWaitRestore = old;
}

void CCmdTarget::EndWaitCursor() {
    if (g_nWaitCursorCount <= 0) return;
    if (--g_nWaitCursorCount == 0) {
        ::SetCursor(g_hcurWaitRestore ? g_hcurWaitRestore : ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
        // The window under the mouse picks its own cursor again.
        POINT pt;
        if (::GetCursorPos(&pt)) ::SetCursorPos(pt.x, pt.y);
    }
}

void CCmdTarget::RestoreWaitCursor() {
    if (g_nWaitCursorCount > 0) ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
}

LRESULT FwSendReflected(HWND hWndTo, UINT message, WPARAM wParam, LPARAM lParam) {
    FwThreadState::Reflected& slot = FwState().reflected;
    const FwThreadState::Reflected outer = slot;
    slot.hWndTo = hWndTo;
    slot.message = message;
    slot.wParam = wParam;
    slot.lParam = lParam;
    struct Restore {
        FwThreadState::Reflected& slot;
        FwThreadState::Reflected outer;
        ~Restore() { slot = outer; }
    } restore{slot, outer};
    return ::SendMessageA(hWndTo, message, wParam, lParam);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    const MSG& m = FwState().lastSentMsg;
    return ReflectTo(hWndChild, m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Map entries hold every handler as one member-pointer type; the dispatch casts each back to
// the signature its entry names, so these casts between member-function types are intended.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND:
        return OnCmdMsg(0, (int)MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr);
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify = {pResult, hdr};
        return OnCmdMsg(0, (int)MAKELONG(hdr->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: {
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map->lpEntries, WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0)) {
                auto pfn = reinterpret_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(e->pfn);
                HBRUSH br = (this->*pfn)(CDC::FromHandle((HDC)wParam), message - WM_CTLCOLORMSGBOX);
                if (!br) return FALSE;
                *pResult = (LRESULT)br;
                return TRUE;
            }
        }
        return FALSE;
    }
    default:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    }
}
#pragma GCC diagnostic pop

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // A menu item or an accelerator: a command whose state says disabled does not run.
        if (nID == 0) return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else {
        if (!AlreadyReflected(m_hWnd, WM_COMMAND, wParam, lParam) &&
            ReflectTo(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    if (hdr->hwndFrom && !AlreadyReflected(m_hWnd, WM_NOTIFY, hdr->idFrom, lParam) &&
        ReflectTo(hdr->hwndFrom, WM_NOTIFY, hdr->idFrom, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, hdr};
    return OnCmdMsg((UINT)hdr->idFrom, (int)MAKELONG(hdr->code, WM_NOTIFY), &notify, nullptr);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &lResult)) return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    if (message == WM_SETCURSOR && g_nWaitCursorCount > 0) {
        ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
        *pResult = TRUE;
        return TRUE;
    }
    if (HWND hChild = NotifyingChild(m_hWnd, message, wParam, lParam)) {
        if (ReflectTo(hChild, message, wParam, lParam, &lResult)) {
            *pResult = lResult;
            return TRUE;
        }
    }

    UINT lookup = message;
    UINT nCtlColor = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !entry;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        if (message >= 0xC000 && message <= 0xFFFF) {
            for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
                if (e->nMessage == AFX_REGISTERED_MESSAGE_ && *(const UINT*)e->nSig == message) {
                    entry = e;
                    break;
                }
        } else {
            entry = FindMessageEntry(map->lpEntries, lookup, 0, 0);
        }
    }
    if (!entry) return FALSE;

    AFX_PMSG pfn = entry->pfn;
    UINT_PTR sig = entry->nMessage == AFX_REGISTERED_MESSAGE_ ? (UINT_PTR)AfxSig_lwl : entry->nSig;
#define FW_PFN(type) (this->*reinterpret_cast<type>(pfn))
    switch (sig) {
    case AfxSig_lwl: lResult = FW_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM))(wParam, lParam); break;
    case AfxSig_is: lResult = FW_PFN(int (CWnd::*)(LPCREATESTRUCT))((LPCREATESTRUCT)lParam); break;
    case AfxSig_bs: lResult = FW_PFN(BOOL (CWnd::*)(LPCREATESTRUCT))((LPCREATESTRUCT)lParam); break;
    case AfxSig_vv: FW_PFN(void (CWnd::*)())(); break;
    case AfxSig_bv: lResult = FW_PFN(BOOL (CWnd::*)())(); break;
    case AfxSig_wv: lResult = FW_PFN(UINT (CWnd::*)())(); break;
    case AfxSig_vw: FW_PFN(void (CWnd::*)(UINT))((UINT)wParam); break;
    case AfxSig_vb: FW_PFN(void (CWnd::*)(BOOL))((BOOL)wParam); break;
    case AfxSig_bb: lResult = FW_PFN(BOOL (CWnd::*)(BOOL))((BOOL)wParam); break;
    case AfxSig_vwii: FW_PFN(void (CWnd::*)(UINT, int, int))((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_vii: FW_PFN(void (CWnd::*)(int, int))((short)LOWORD(lParam), (short)HIWORD(lParam)); break;
    case AfxSig_bD: lResult = FW_PFN(BOOL (CWnd::*)(CDC*))(CDC::FromHandle((HDC)wParam)); break;
    case AfxSig_vt: FW_PFN(void (CWnd::*)(UINT_PTR))((UINT_PTR)wParam); break;
    case AfxSig_vwp: FW_PFN(void (CWnd::*)(UINT, CPoint))((UINT)wParam, PointOf(lParam)); break;
    case AfxSig_vwww:
        FW_PFN(void (CWnd::*)(UINT, UINT, UINT))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vW: {
        HWND h = message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam;
        FW_PFN(void (CWnd::*)(CWnd*))(CWnd::FromHandle(h));
        break;
    }
    case AfxSig_vwwx:
        FW_PFN(void (CWnd::*)(UINT, UINT, CScrollBar*))(
            LOWORD(wParam), (UINT)(short)HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam));
        break;
    case AfxSig_bWww:
        lResult = FW_PFN(BOOL (CWnd::*)(CWnd*, UINT, UINT))(CWnd::FromHandle((HWND)wParam),
                                                           (UINT)(short)LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_iWww:
        lResult = FW_PFN(int (CWnd::*)(CWnd*, UINT, UINT))(CWnd::FromHandle((HWND)wParam),
                                                          (UINT)(short)LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vM: FW_PFN(void (CWnd::*)(CMenu*))(CMenu::FromHandle((HMENU)wParam)); break;
    case AfxSig_vMwb:
        FW_PFN(void (CWnd::*)(CMenu*, UINT, BOOL))(CMenu::FromHandle((HMENU)wParam), LOWORD(lParam),
                                                  (BOOL)HIWORD(lParam));
        break;
    case AfxSig_vWp: FW_PFN(void (CWnd::*)(CWnd*, CPoint))(CWnd::FromHandle((HWND)wParam), PointOf(lParam)); break;
    case AfxSig_vH: FW_PFN(void (CWnd::*)(HDROP))((HDROP)wParam); break;
    case AfxSig_vwWb:
        FW_PFN(void (CWnd::*)(UINT, CWnd*, BOOL))(LOWORD(wParam), CWnd::FromHandle((HWND)lParam),
                                                 (BOOL)HIWORD(wParam));
        break;
    case AfxSig_vbWW:
        FW_PFN(void (CWnd::*)(BOOL, CWnd*, CWnd*))(m_hWnd == (HWND)lParam, CWnd::FromHandle((HWND)lParam),
                                                  CWnd::FromHandle((HWND)wParam));
        break;
    case AfxSig_vMinMax: FW_PFN(void (CWnd::*)(MINMAXINFO*))((MINMAXINFO*)lParam); break;
    case AfxSig_vPos: FW_PFN(void (CWnd::*)(WINDOWPOS*))((WINDOWPOS*)lParam); break;
    case AfxSig_bwsp:
        lResult = FW_PFN(BOOL (CWnd::*)(UINT, short, CPoint))(LOWORD(wParam), (short)HIWORD(wParam), PointOf(lParam));
        break;
    case AfxSig_vbw: FW_PFN(void (CWnd::*)(BOOL, UINT))((BOOL)wParam, (UINT)lParam); break;
    case AfxSig_hDWw: {
        HBRUSH br = FW_PFN(HBRUSH (CWnd::*)(CDC*, CWnd*, UINT))(CDC::FromHandle((HDC)wParam),
                                                               CWnd::FromHandle((HWND)lParam), nCtlColor);
        lResult = (LRESULT)br;
        break;
    }
    case AfxSig_vDraw:
        FW_PFN(void (CWnd::*)(int, LPDRAWITEMSTRUCT))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
        lResult = TRUE;
        break;
    case AfxSig_vMeasure:
        FW_PFN(void (CWnd::*)(int, LPMEASUREITEMSTRUCT))((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
        lResult = TRUE;
        break;
    case AfxSig_vwl: FW_PFN(void (CWnd::*)(UINT, LPARAM))((UINT)wParam, lParam); break;
    case AfxSig_lp: lResult = FW_PFN(LRESULT (CWnd::*)(CPoint))(PointOf(lParam)); break;
    case AfxSig_vbd: FW_PFN(void (CWnd::*)(BOOL, DWORD))((BOOL)wParam, (DWORD)lParam); break;
    case AfxSig_bHelp: lResult = FW_PFN(BOOL (CWnd::*)(HELPINFO*))((HELPINFO*)lParam); break;
    case AfxSig_vwwh:
        FW_PFN(void (CWnd::*)(UINT, UINT, HMENU))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
        break;
    case AfxSig_vCalc: FW_PFN(void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam); break;
    default:
        return FALSE;
    }
#undef FW_PFN
    *pResult = lResult;
    return TRUE;
}
#pragma GCC diagnostic pop

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = FromHandlePermanent(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (h == hWndStop) break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Default handlers: the window's own processing of the message being handled.
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnMouseLeave() { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }
HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnRenderFormat(UINT) { Default(); }
void CWnd::OnRenderAllFormats() { Default(); }
void CWnd::OnDestroyClipboard() { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }

DROPEFFECT CWnd::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CWnd::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CWnd::OnDragLeave() {}
BOOL CWnd::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT CWnd::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return (DROPEFFECT)-1; }
