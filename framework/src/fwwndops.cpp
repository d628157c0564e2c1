// CWnd operations: thin forwards to the Win32 window functions.
#include "fwstate.h"
#include "fwapp.h"
#include "fwthread.h"
#include "fwframe.h"

// Wraps the Win32 window calls as CWnd members that pass m_hWnd on and turn returned handles back
// into objects through FromHandle. Code that must reach the framework's own objects uses
// FromHandlePermanent instead, which here selects the windows that get direct calls or count as
// frames. The larger routines build on these forwards: centring, laying out bars around a
// left-over pane, searching up and down the window tree, and a modal message loop. That loop
// shares m_bInModalLoop and m_nModalResult with EndModalLoop, which a message handler calls to
// stop it.
DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE); }

namespace {
// Shared worker for both style words; index picks GWL_STYLE or GWL_EXSTYLE.
BOOL ModifyLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = (DWORD)::GetWindowLongPtrA(hWnd, index);
    // Removal comes before adding, so a bit named in both masks ends up set: style 0x7 with remove
    // 0x3 and add 0x1 gives 0x5.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    // FALSE means that nothing had to change, and then nFlags is not acted on either.
    if (style == newStyle) return FALSE;
    ::SetWindowLongPtrA(hWnd, index, (LONG_PTR)newStyle);
    // Windows caches frame data, so a border or caption change shows only after SetWindowPos with
    // SWP_FRAMECHANGED. The caller passes that in nFlags; 0 skips the call. The fixed flags keep
    // size, position, z-order and activation as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
}  // namespace

// Static form for a bare handle; the member overload below lands here with m_hWnd.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// Returns only after the window procedure has handled the message, so pointers to locals may be
// passed in the parameters.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
// Returns as soon as the message is queued, so whatever the parameters point to must still exist
// when it is handled later.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// Walks the children in z-order and gives each one the message before its own descendants. hWnd
// itself does not receive it. With bDeep false the walk stops at the direct children.
void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
    for (HWND child = ::GetTopWindow(hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // Framework-private messages go straight to the objects, never to plain windows.
            if (CWnd* p = FromHandlePermanent(child)) AfxCallWndProc(p, child, message, wParam, lParam);
        } else {
            ::SendMessageA(child, message, wParam, lParam);
        }
        // Runs for plain windows too, even with bOnlyPerm: a child without a permanent object is
        // skipped, but framework windows nested inside it are still reached.
        if (bDeep && ::GetTopWindow(child)) SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::SetWindowText(const char* lpszString) { ::SetWindowTextA(m_hWnd, lpszString ? lpszString : ""); }
int CWnd::GetWindowText(char* lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}
// Replaces rString with the full window text, whatever its length.
void CWnd::GetWindowText(CString& rString) const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    // One character more than the text length, because GetWindowTextA counts the terminating null
    // in its limit.
    char* p = rString.GetBufferSetLength(n + 1);
    int got = ::GetWindowTextA(m_hWnd, p, n + 1);
    // The length is set from what was really copied, since GetWindowTextLengthA may report more
    // than the text needs. An empty text or a failure both give an empty string.
    rString.ReleaseBuffer(got > 0 ? got : 0);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
// A null pFont selects the system font. The window keeps using the handle without owning it, so
// the font object must outlive that use.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->m_hObject : nullptr), bRedraw);
}
// WM_GETFONT answers 0 for a control that uses the system font, so FromHandle can be given a null
// handle here.
CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT is passed as two POINTs, its top-left and bottom-right corners. The null target window
// stands for screen coordinates.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, (LPPOINT)lpRect, 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)lpRect, 2); }
// A null pwndTo maps to screen coordinates. nCount is the number of points, not of bytes.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, AfxGetSafeHwnd(pwndTo), lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, AfxGetSafeHwnd(pwndTo), (LPPOINT)lpRect, 2);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
// Converts edges to a size: left 10 and right 110 become x 10 and width 100.
void CWnd::MoveWindow(const RECT* lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
// A null pWndInsertAfter equals HWND_TOP, so the window rises to the top of the z-order unless
// nFlags holds SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// Centres the window over its owner, or over the available area when there is no usable owner, and
// then keeps it inside that area. For a child window the whole calculation is in the parent's
// client coordinates, for other windows in screen coordinates, because that is what SetWindowPos
// expects for each.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    // A given alternate owner wins; otherwise a child uses its parent and a top-level window its
    // owner, which may be null.
    HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd
                                 : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    CRect area;
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
    } else {
        MONITORINFO mi{};
        // GetMonitorInfoA fails unless cbSize is filled in first.
        mi.cbSize = sizeof mi;
        // The owner's monitor is preferred, so a dialog opens on the screen where its owner is.
        HMONITOR mon = ::MonitorFromWindow(owner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST);
        ::GetMonitorInfoA(mon, &mi);
        // The work area leaves out the taskbar, so the window is not placed beneath it.
        area = mi.rcWork;
    }
    CRect center = area;
    // A hidden or minimised owner has no useful position on screen, so the centre of the area is
    // used instead.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &center);
        // GetWindowRect gives screen coordinates; for a child they must be mapped to match area.
        if (GetStyle() & WS_CHILD) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), (LPPOINT)&center, 2);
    }
    CRect r;
    GetWindowRect(&r);
    if (GetStyle() & WS_CHILD) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), (LPPOINT)&r, 2);
    // With a centre at 500 and a width of 200, x is 500 - 100 = 400.
    int x = center.CenterPoint().x - r.Width() / 2;
    int y = center.CenterPoint().y - r.Height() / 2;
    // Right and bottom are limited first and left and top last, so a window larger than the area
    // keeps its top-left corner visible. For an area of 0 to 800 and a width of 1000, x goes from
    // -100 to -200 here and then to 0.
    if (x + r.Width() > area.right) x = area.right - r.Width();
    if (y + r.Height() > area.bottom) y = area.bottom - r.Height();
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    // The length member must be set before the call, or Windows refuses the structure.
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}
// The structure is const here, so the caller must have set its length; one filled by
// GetWindowPlacement already has it.
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// Grows a client rectangle in place to the window rectangle that the current styles need. The
// FALSE argument means that no room is added for a menu bar.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD exStyle = GetExStyle();
    // adjustBorder leaves the sunken client edge out of the calculation.
    if (nAdjustType == adjustBorder) exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

// Lets each bar with an id from nIDFirst to nIDLast claim its space in turn through WM_SIZEPARENT,
// then gives the remaining rectangle to the nIDLeftOver child. One layout structure is passed from
// bar to bar, so the z-order of the children decides who claims first. reposQuery only measures,
// reposExtra also insets the left-over pane, and other values of nFlag just place it.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          const RECT* lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // A query opens no deferred batch. The 8 is only a starting capacity, which Windows enlarges
    // as needed.
    layout.hDWP = nFlag == reposQuery ? nullptr : ::BeginDeferWindowPos(8);
    HWND hWndLeftOver = nullptr;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = (UINT)::GetDlgCtrlID(child);
        // Tested before the range, so a left-over pane whose id also lies within the bar range is
        // not asked to claim space as a bar.
        if (id == nIDLeftOver) hWndLeftOver = child;
        else if (id >= nIDFirst && id <= nIDLast) {
            // Only the framework's own windows know the message.
            if (CWnd* bar = FromHandlePermanent(child)) AfxCallWndProc(bar, child, WM_SIZEPARENT, 0, (LPARAM)&layout);
        }
    }
    if (nFlag == reposQuery) {
        if (lpRectParam) {
            // A stretched query reports the rectangle still free; an unstretched one reports the
            // total size of the bars, placed at 0,0.
            if (bStretch) *lpRectParam = layout.rect;
            else {
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        // Leaves before any window is moved.
        return;
    }
    if (nIDLeftOver && hWndLeftOver) {
        CRect r = layout.rect;
        // Here lpRectParam holds four margins, not a rectangle: its right and bottom values are
        // subtracted, so positive numbers always shrink the pane.
        if (nFlag == reposExtra && lpRectParam) {
            r.left += lpRectParam->left;
            r.top += lpRectParam->top;
            r.right -= lpRectParam->right;
            r.bottom -= lpRectParam->bottom;
        }
        // When bars and margins take more than there is, the size becomes zero instead of
        // negative.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        // DeferWindowPos may return a different handle, so the new one must replace the old. It
        // returns null on failure, and the batch is then not ended.
        layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, nullptr, r.left, r.top, r.Width(), r.Height(),
                                       SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

// The device context must be handed back with ReleaseDC on this same window once drawing is done.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
// The null rectangle marks the whole client area; painting waits for the next WM_PAINT or
// UpdateWindow.
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
// A null region stands for the whole client area, as it does in ValidateRgn.
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, pRgn ? (HRGN)pRgn->m_hObject : nullptr, bErase); }
void CWnd::ValidateRect(const RECT* lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, pRgn ? (HRGN)pRgn->m_hObject : nullptr); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(const RECT* lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? (HRGN)prgnUpdate->m_hObject : nullptr, flags);
}
// Turning redraw back on does not repaint by itself; the caller invalidates the window afterwards.
void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, bRedraw); }
BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
// Only one window can be locked at a time in the system, so unlocking needs no handle and passes
// null.
void CWnd::UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
int CWnd::ScrollWindowEx(int dx, int dy, const RECT* lpRectScroll, const RECT* lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
    return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                            prgnUpdate ? (HRGN)prgnUpdate->m_hObject : nullptr, lpRectUpdate, flags);
}
void CWnd::ScrollWindow(int xAmount, int yAmount, const RECT* lpRect, const RECT* lpClipRect) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
// The result is the earlier state: nonzero when the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
// True for descendants at any depth; a null pWnd gives FALSE.
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }

// For a popup window Win32 returns the owner here, so walks built on GetParent can climb from a
// dialog to its owner.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, AfxGetSafeHwnd(pWndNewParent))); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the previous id.
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
// Climbs while the current window has WS_CHILD, so a window that is not a child is its own answer.
// Unlike GetParentFrame it never crosses from a popup to its owner.
CWnd* CWnd::GetTopLevelParent() const {
    if (!m_hWnd) return nullptr;
    HWND h = m_hWnd;
    while (::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) {
        HWND parent = ::GetParent(h);
        if (!parent) break;
        h = parent;
    }
    return FromHandle(h);
}
// Starts at the parent, so a frame never returns itself. Only windows with a permanent object can
// match, since the class test needs the real C++ object.
CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd) return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* p = FromHandlePermanent(h);
        if (p && p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}
// Begins with this window if it is a frame, or else with its nearest frame, and repeats
// GetParentFrame until no outer frame is found. The result is null when no frame encloses the
// window.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (!m_hWnd) return nullptr;
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)this : GetParentFrame();
    while (frame) {
        CFrameWnd* next = frame->GetParentFrame();
        if (!next) break;
        frame = next;
    }
    return frame;
}
// Depth-first search: each child is tested and then its whole subtree, before the next sibling.
// GetDlgItem, by contrast, looks at direct children only.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == nID) {
            if (!bOnlyPerm) return FromHandle(child);
            // A matching id without a permanent object does not end the search; it goes on below
            // that child and then with its siblings.
            if (CWnd* p = FromHandlePermanent(child)) return p;
        }
        // A temporary object borrows the child's handle so that the member function can recurse.
        // The handle is cleared again before tmp is destroyed, so that the destructor finds no
        // window to act on.
        CWnd tmp;
        tmp.m_hWnd = child;
        CWnd* found = tmp.GetDescendantWindow(nID, bOnlyPerm);
        tmp.m_hWnd = nullptr;
        if (found) return found;
    }
    return nullptr;
}
CWnd* CWnd::GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxGetSafeHwnd(pWndCtl), bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, AfxGetSafeHwnd(pWndCtl), bPrevious));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::FindWindow(const char* lpszClassName, const char* lpszWindowName) {
    return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}
BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null pMenu removes the menu bar. The menu that was attached before is not destroyed by this.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
// Returns the previous icon handle; the window does not destroy either icon.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return (HICON)SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const { return (HICON)SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL); }

// With a null lpfnTimer the ticks arrive as WM_TIMER messages. Reusing an id that is already
// running on this window replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const {
    // Size and mask are overwritten here, so the caller need not prepare the structure.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
// The caller chooses the fields through fMask. The Win32 result is the scroll position, which may
// be 0, so it is not passed on as a success value.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}
// Gives the highest position the thumb can reach, which is lower than nMax when a page size is
// set: range 0 to 99 with page 10 gives 99 - 9 = 90.
int CWnd::GetScrollLimit(int nBar) const {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
    int limit = si.nMax - (si.nPage > 0 ? (int)si.nPage - 1 : 0);
    // A page larger than the range would give a value below the minimum, so nMin is returned: no
    // scrolling is possible.
    return limit < si.nMin ? si.nMin : limit;
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, (int)nBar, bShow); }
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags); }

void CWnd::SetDlgItemText(int nID, const char* lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString ? lpszString : ""); }
int CWnd::GetDlgItemText(int nID, char* lpStr, int nMaxCount) const {
    return (int)::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND h = ::GetDlgItem(m_hWnd, nID);
    // Cleared first, so a missing control leaves an empty string along with the result 0.
    rString.Empty();
    if (!h) return 0;
    CWnd tmp;
    // Borrows the control's handle to reuse GetWindowText, and drops it before tmp is destroyed.
    tmp.m_hWnd = h;
    tmp.GetWindowText(rString);
    tmp.m_hWnd = nullptr;
    return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
// lpTrans tells a real 0 from text that could not be converted.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
// Returns the first checked id in the inclusive range, or 0 when none is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    return 0;
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

// The sizes are 0 because a bitmap caret takes its size from the bitmap. A new caret stays hidden
// until ShowCaret is called.
void CWnd::CreateCaret(CBitmap* pBitmap) { ::CreateCaret(m_hWnd, pBitmap ? (HBITMAP)pBitmap->m_hObject : nullptr, 0, 0); }
void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
// The value 1 is not a real bitmap; CreateCaret takes it as a request for a grey caret.
void CWnd::CreateGrayCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, (HBITMAP)1, nWidth, nHeight); }
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
// Hiding is counted: each HideCaret needs a matching ShowCaret before the caret appears again.
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
CPoint CWnd::GetCaretPos() {
    CPoint pt;
    ::GetCaretPos(&pt);
    return pt;
}
void CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }
int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType) {
    // A null caption becomes the application name; Win32 itself would show its default error
    // title.
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }
BOOL CWnd::ShowOwnedPopups(BOOL bShow) { return ::ShowOwnedPopups(m_hWnd, bShow); }

// Pumps every message of the thread, not just this window's, until EndModalLoop clears the flag or
// the program quits. The return value is the result stored by EndModalLoop, or -1 on quitting. The
// argument is ignored.
int CWnd::RunModalLoop(DWORD) {
    m_bInModalLoop = TRUE;
    // Kept in a local so that idle messages and the pre-translate walk use the same handle
    // throughout the loop.
    HWND hWnd = m_hWnd;
    bool idle = true;
    MSG msg;
    while (ContinueModal()) {
        // When the queue is empty, one WM_KICKIDLE is sent and idle is cleared, so the next pass
        // blocks in GetMessageA instead of spinning. PM_NOREMOVE leaves a waiting message for that
        // call.
        if (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, 0);
            idle = false;
            // Goes back to ContinueModal first, since the idle handler may have ended the loop.
            continue;
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        // 0 means WM_QUIT was taken from the queue, -1 that the call failed. Both end the loop
        // with -1; the exit code is carried on for WM_QUIT and is 0 after a failure.
        if (got == 0 || got == -1) {
            // The program is ending: leave the quit message for the outer loop.
            ::PostQuitMessage(got == 0 ? (int)msg.wParam : 0);
            m_bInModalLoop = FALSE;
            m_nModalResult = -1;
            break;
        }
        BOOL taken = FALSE;
        try {
            CWinThread* t = AfxGetThread();
            // Without a thread object the tree of windows is walked directly, so keyboard handling
            // still works.
            taken = t ? t->PreTranslateMessage(&msg) : WalkPreTranslateTree(hWnd, &msg);
        } catch (...) {
            // A message whose pre-translation threw counts as not taken and is dispatched
            // normally.
            taken = FALSE;
        }
        if (!taken) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Paint and mouse-move messages do not re-arm idle work, or plain pointer movement would
        // trigger it again and again.
        if (msg.message != WM_PAINT && msg.message != 0x0118 && msg.message != WM_MOUSEMOVE) idle = true;
    }
    return m_nModalResult;
}

// Asked at the top of every pass, so the loop stops only between messages.
BOOL CWnd::ContinueModal() { return m_bInModalLoop; }

// May be called from any handler running inside the loop. The result is stored even when no loop
// is running.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_bInModalLoop) {
        // Clearing the flag is not enough, as the loop may be waiting in GetMessageA; the posted
        // WM_NULL wakes it so that it tests the flag.
        m_bInModalLoop = FALSE;
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Uses the system's SCROLLBAR window class; the null is the window text, which a scroll bar
    // does not show.
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
