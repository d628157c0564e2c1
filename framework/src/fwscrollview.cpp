// CScrollView: the scroll bars hold the scroll position (in device units), so code that sets
// a bar's position directly moves the view as well.
#include "fwview.h"
#include <cstdlib>

// Scrolls a view over content larger than its window, storing sizes in device pixels and
// converting from the logical units of the mapping mode. SetScrollSizes stores the converted
// sizes, and UpdateBars, run from there and on WM_SIZE, decides which bars are needed and sets
// their ranges. Bar messages and the wheel become a pixel distance for OnScrollBy, which clamps
// it, moves the bars and shifts the picture. OnPrepareDC reads the bars back, so painting matches
// what was scrolled.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const CSize CScrollView::sizeDefault(0, 0);

namespace {

// Converts points between logical units of nMapMode and the screen's device pixels.
void MapPoints(int nMapMode, POINT* pts, int count, bool toDevice) {
    if (nMapMode == MM_TEXT) return;
    HDC screen = ::GetDC(nullptr);
    int saved = ::SaveDC(screen);
    ::SetMapMode(screen, nMapMode);
    if (toDevice) ::LPtoDP(screen, pts, count);
    else ::DPtoLP(screen, pts, count);
    ::RestoreDC(screen, saved);
    ::ReleaseDC(nullptr, screen);
}

// A size as the distance of two points, so the origin does not move it.
CSize ToDevice(int nMapMode, SIZE size) {
    POINT pts[2] = {{0, 0}, {size.cx, size.cy}};
    MapPoints(nMapMode, pts, 2, true);
    // Modes such as MM_LOENGLISH let y grow upward, so the difference can be negative; the
    // absolute value makes it a size.
    return CSize(std::abs(pts[1].x - pts[0].x), std::abs(pts[1].y - pts[0].y));
}

}  // namespace

// May be called before the window exists: the sizes are then only stored, and WM_SIZE sets the
// bars from them later.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    int oldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    if (m_totalDev.cx < 0) m_totalDev.cx = 0;
    if (m_totalDev.cy < 0) m_totalDev.cy = 0;
    // A page left at zero becomes a tenth of the total, and a line a tenth of the page: a total of
    // 1000 pixels gives 100 and 10. The page must be settled first, since the line is derived from
    // it.
    if (m_pageDev.cx <= 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy <= 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx <= 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy <= 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd) {
        UpdateBars();
        if (oldMapMode != m_nMapMode) Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint pt = GetDeviceScrollPosition();
    MapPoints(m_nMapMode, &pt, 1, false);
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt) {
    CPoint dev(pt);
    MapPoints(m_nMapMode, &dev, 1, true);
    ScrollToDevicePosition(dev);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    int x = ptDev.x < 0 ? 0 : ptDev.x;
    int y = ptDev.y < 0 ? 0 : ptDev.y;
    int limitX = GetScrollLimit(SB_HORZ), limitY = GetScrollLimit(SB_VERT);
    if (x > limitX) x = limitX;
    if (y > limitY) y = limitY;
    int oldX = GetScrollPos(SB_HORZ), oldY = GetScrollPos(SB_VERT);
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    // The bars are read again instead of using x and y, so the picture moves by exactly what they
    // accepted.
    ScrollWindow(oldX - GetScrollPos(SB_HORZ), oldY - GetScrollPos(SB_VERT));
}

void CScrollView::UpdateBars() {
    // Showing or hiding a bar changes the client area and can send WM_SIZE while this runs; the
    // flag stops OnSize from starting a nested update.
    if (m_bInsideUpdate || !m_hWnd) return;
    m_bInsideUpdate = TRUE;
    // The client size the window would have without scroll bars.
    CRect client;
    GetClientRect(&client);
    DWORD style = GetStyle();
    int cx = client.Width() + ((style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    int cy = client.Height() + ((style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    // Each bar takes room from the other axis, so one can force the other. Content of 1000x300 in
    // 800x310 with bars 17 wide needs the horizontal one; that leaves a height of 293, so the
    // vertical one is needed too and the width drops to 783.
    bool needH = m_totalDev.cx > cx, needV = m_totalDev.cy > cy;
    if (needH) cy -= ::GetSystemMetrics(SM_CYHSCROLL);
    if (!needV && m_totalDev.cy > cy) needV = true;
    if (needV) cx -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (!needH && m_totalDev.cx > cx) {
        needH = true;
        cy -= ::GetSystemMetrics(SM_CYHSCROLL);
    }
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;

    CPoint old = GetDeviceScrollPosition();
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nMin = 0;
    // The highest position Windows allows is nMax - nPage + 1. With nMax one below the total this
    // is total minus client, 999 - 783 + 1 = 217, the same value as limitX below.
    si.nMax = needH ? m_totalDev.cx - 1 : 0;
    si.nPage = needH ? (UINT)cx : 0;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    si.nMax = needV ? m_totalDev.cy - 1 : 0;
    si.nPage = needV ? (UINT)cy : 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    if (!needH) ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    if (!needV) ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    // Keep the position inside the new range and the picture where the bars say it is.
    CPoint now = GetDeviceScrollPosition();
    int limitX = needH ? m_totalDev.cx - cx : 0, limitY = needV ? m_totalDev.cy - cy : 0;
    CPoint want(old.x > limitX ? limitX : old.x, old.y > limitY ? limitY : old.y);
    SetScrollPos(SB_HORZ, want.x);
    SetScrollPos(SB_VERT, want.y);
    // Checks both readings, because SetScrollInfo may already have moved a bar without the picture
    // following.
    if (want != old || now != want) Invalidate(TRUE);
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    pDC->SetMapMode(m_nMapMode);
    CPoint origin(0, 0);
    if (!pDC->IsPrinting()) origin = -GetDeviceScrollPosition();
    pDC->SetViewportOrg(origin);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush) {
    CRect client;
    GetClientRect(&client);
    CPoint pos = GetDeviceScrollPosition();
    // In the device units of the client area: right of and below the scrollable size.
    int right = m_totalDev.cx - pos.x, bottom = m_totalDev.cy - pos.y;
    int saved = pDC->SaveDC();
    // The rectangles are in client pixels, so the mapping mode and origin set by OnPrepareDC must
    // be out of the way until RestoreDC.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    if (right < client.right) {
        CRect r(right, client.top, client.right, client.bottom);
        pDC->FillRect(&r, pBrush);
    }
    if (bottom < client.bottom) {
        // Stops at the right strip, so the corner is not filled twice.
        CRect r(client.left, bottom, right < client.right ? right : client.right, client.bottom);
        pDC->FillRect(&r, pBrush);
    }
    pDC->RestoreDC(saved);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar && pScrollBar->m_hWnd) {
        Default();
        return;
    }
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar && pScrollBar->m_hWnd) {
        Default();
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

// nScrollCode: the horizontal code in the low byte, the vertical one in the high byte
// (0xFF for no scrolling on that axis).
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT, BOOL bDoScroll) {
    auto step = [this](int bar, UINT code, int page, int line) {
        int pos = GetScrollPos(bar);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        ::GetScrollInfo(m_hWnd, bar, &si);
        switch (code) {
        case SB_TOP: return -pos;
        case SB_BOTTOM: return GetScrollLimit(bar) - pos;
        case SB_LINEUP: return -line;
        case SB_LINEDOWN: return line;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        // Taken from SCROLLINFO because the position in the message has only 16 bits, too few for
        // content beyond 65535 pixels.
        case SB_THUMBTRACK: case SB_THUMBPOSITION: return si.nTrackPos - pos;
        default: return 0;
        }
    };
    CSize delta(0, 0);
    UINT h = LOBYTE(nScrollCode), v = HIBYTE(nScrollCode);
    if (h != 0xFF) delta.cx = step(SB_HORZ, h, m_pageDev.cx, m_lineDev.cx);
    if (v != 0xFF) delta.cy = step(SB_VERT, v, m_pageDev.cy, m_lineDev.cy);
    return OnScrollBy(delta, bDoScroll);
}

// Returns whether the position changes, or would change when bDoScroll is FALSE, so it can serve
// as a test. An axis without its bar keeps its position.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    DWORD style = GetStyle();
    CPoint old = GetDeviceScrollPosition();
    int x = (style & WS_HSCROLL) ? old.x + sizeScroll.cx : old.x;
    int y = (style & WS_VSCROLL) ? old.y + sizeScroll.cy : old.y;
    int limitX = GetScrollLimit(SB_HORZ), limitY = GetScrollLimit(SB_VERT);
    if (x > limitX) x = limitX;
    if (y > limitY) y = limitY;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x == old.x && y == old.y) return FALSE;
    if (bDoScroll) {
        SetScrollPos(SB_HORZ, x);
        SetScrollPos(SB_VERT, y);
        ScrollWindow(old.x - x, old.y - y);
        UpdateWindow();
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    UINT lines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Turning the wheel away from the user gives a positive zDelta and must lower the position:
    // 120 with 3 lines gives -3 line steps.
    int amount = -zDelta / WHEEL_DELTA * (int)lines;
    // WHEEL_PAGESCROLL is a marker, not a line count, so the product above is replaced by one page
    // in either direction.
    if (lines == WHEEL_PAGESCROLL) amount = zDelta > 0 ? -1 : 1;
    bool vertical = (GetStyle() & WS_VSCROLL) != 0;
    CSize step = vertical ? CSize(0, lines == WHEEL_PAGESCROLL ? m_pageDev.cy : m_lineDev.cy)
                          : CSize(lines == WHEEL_PAGESCROLL ? m_pageDev.cx : m_lineDev.cx, 0);
    return OnScrollBy(CSize(step.cx * amount, step.cy * amount), TRUE);
}
