// CControlBar, CDockBar and the frame's docking, showing and bar-state operations.
#include "fwbar.h"
#include "fwstate.h"
#include "fwwinapp.h"
#include "fwstring.h"
#include "fwhandles.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

namespace {
const UINT kDockBarIds[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
const DWORD kDockBarAlign[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
const int kGripper = 8;

DWORD AlignOfDockBar(UINT nID) {
    for (int i = 0; i < 4; ++i)
        if (kDockBarIds[i] == nID) return kDockBarAlign[i];
    return 0;
}
}

// ---------------------------------------------------------------------------------------------
// CControlBar

CControlBar::~CControlBar() {
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) {
        POSITION pos = m_pDockSite->m_listControlBars.Find(this);
        if (pos) m_pDockSite->m_listControlBars.RemoveAt(pos);
    }
}

void CControlBar::PostNcDestroy() {
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    m_pDockBar = nullptr;
    if (m_pDockSite) {
        POSITION pos = m_pDockSite->m_listControlBars.Find(this);
        if (pos) m_pDockSite->m_listControlBars.RemoveAt(pos);
        m_pDockSite = nullptr;
    }
    CWnd::PostNcDestroy();
    if (m_bAutoDelete) delete this;
}

void CControlBar::AttachToFrame(CWnd* pParentWnd) {
    CWnd* w = pParentWnd;
    while (w && !w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) w = w->GetParent();
    m_pDockSite = static_cast<CFrameWnd*>(w);
    if (m_pDockSite && !m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->m_listControlBars.AddTail(this);
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    DWORD old = m_dwStyle;
    m_dwStyle = dwStyle;
    if (m_hWnd && ((old ^ dwStyle) & (CBRS_BORDER_ANY | CBRS_GRIPPER)))
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

BOOL CControlBar::IsVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE); }

UINT CControlBar::GetDockSide() const { return m_pDockBar ? (UINT)m_pDockBar->GetDlgCtrlID() : 0; }

void CControlBar::DelayShow(BOOL bShow) {
    if (!m_hWnd) return;
    ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    m_bDelayedLayout = TRUE;
}

int CControlBar::GripperSize() const { return (m_dwStyle & CBRS_GRIPPER) ? kGripper : 0; }

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += 1;
    if (m_dwStyle & CBRS_BORDER_TOP) rect.top += 1;
    if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= 1;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= 1;
    if (bHorz) rect.left += GripperSize();
    else rect.top += GripperSize();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size(0, 0);
    if (bStretch) {
        if (bHorz) size.cx = 32767;
        else size.cy = 32767;
    }
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    size.cx += -inside.Width() + m_cxLeftBorder + m_cxRightBorder;
    size.cy += -inside.Height() + m_cyTopBorder + m_cyBottomBorder;
    return size;
}

UINT CControlBar::HitTestCommand(CPoint) const { return 0; }

void CControlBar::OnOrientationChanged(BOOL) {}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    HDC dc = pDC->m_hDC;
    HBRUSH shadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH light = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        RECT r = {rect.left, rect.top, rect.left + 1, rect.bottom};
        ::FillRect(dc, &r, light);
        rect.left += 1;
    }
    if (m_dwStyle & CBRS_BORDER_TOP) {
        RECT r = {rect.left, rect.top, rect.right, rect.top + 1};
        ::FillRect(dc, &r, light);
        rect.top += 1;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        RECT r = {rect.right - 1, rect.top, rect.right, rect.bottom};
        ::FillRect(dc, &r, shadow);
        rect.right -= 1;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        RECT r = {rect.left, rect.bottom - 1, rect.right, rect.bottom};
        ::FillRect(dc, &r, shadow);
        rect.bottom -= 1;
    }
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
    if (!(m_dwStyle & CBRS_GRIPPER)) return;
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ORIENT_VERT);
    RECT r = horz ? RECT{rect.left + 2, rect.top + 2, rect.left + 5, rect.bottom - 2}
                  : RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.top + 5};
    ::DrawEdge(pDC->m_hDC, &r, BDR_RAISEDINNER, BF_RECT);
}

void CControlBar::ShowFlyBy(UINT nID) {
    if (!m_pDockSite || nID == m_nFlyByID) return;
    m_nFlyByID = nID;
    CWnd* status = m_pDockSite->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
    if (status) status->SendMessage(WM_SETMESSAGESTRING, nID ? nID : AFX_IDS_IDLEMESSAGE, 0);
}

BOOL CControlBar::TooltipText(NMHDR* pHdr) {
    UINT nID = (UINT)pHdr->idFrom;
    if (pHdr->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pHdr);
        if (info->uFlags & TTF_IDISHWND) nID = (UINT)::GetDlgCtrlID((HWND)pHdr->idFrom);
        CString full, tip;
        if (nID) full.LoadString(nID);
        AfxExtractSubString(tip, full, 1);
        lstrcpynA(info->szText, tip, (int)sizeof info->szText);
        info->lpszText = info->szText;
        return TRUE;
    }
    if (pHdr->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(pHdr);
        if (info->uFlags & TTF_IDISHWND) nID = (UINT)::GetDlgCtrlID((HWND)pHdr->idFrom);
        CString full, tip;
        if (nID) full.LoadString(nID);
        AfxExtractSubString(tip, full, 1);
        ::MultiByteToWideChar(CP_ACP, 0, tip, -1, info->szText, (int)(sizeof info->szText / sizeof(WCHAR)));
        info->szText[sizeof info->szText / sizeof(WCHAR) - 1] = 0;
        info->lpszText = info->szText;
        return TRUE;
    }
    return FALSE;
}

void CControlBar::SizeParent(AFX_SIZEPARENTPARAMS* layout) {
    // Docked bars are placed by their dock bar; a bar straight on the frame takes its side.
    if (m_pDockBar || !IsVisible()) return;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    BOOL horz = (align & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    CRect r = layout->rect;
    if (align & CBRS_ALIGN_TOP) {
        r.bottom = r.top + size.cy;
        layout->rect.top = r.bottom;
    } else if (align & CBRS_ALIGN_BOTTOM) {
        r.top = r.bottom - size.cy;
        layout->rect.bottom = r.top;
    } else if (align & CBRS_ALIGN_LEFT) {
        r.right = r.left + size.cx;
        layout->rect.left = r.right;
    } else if (align & CBRS_ALIGN_RIGHT) {
        r.left = r.right - size.cx;
        layout->rect.right = r.left;
    } else {
        return;
    }
    if (horz) layout->sizeTotal.cy += r.Height();
    else layout->sizeTotal.cx += r.Width();
    if (layout->hDWP)
        layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
        case WM_SIZEPARENT:
            if (lParam) SizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
            return 0;
        case WM_IDLEUPDATECMDUI:
            if (m_bDelayedLayout) {
                m_bDelayedLayout = FALSE;
                if (m_pDockSite) m_pDockSite->RecalcLayout();
            }
            if (IsVisible() && m_pDockSite) OnUpdateCmdUI(m_pDockSite, (BOOL)wParam);
            return 0;
        case WM_NCCALCSIZE: {
            if (IsKindOf(RUNTIME_CLASS(CDockBar))) break;
            auto* r = reinterpret_cast<RECT*>(lParam);
            CRect inside = *r;
            BOOL horz = !(m_dwStyle & CBRS_ORIENT_VERT) || (m_dwStyle & CBRS_ORIENT_HORZ);
            CalcInsideRect(inside, horz);
            *r = inside;
            return 0;
        }
        case WM_NCPAINT: {
            if (IsKindOf(RUNTIME_CLASS(CDockBar))) break;
            HDC dc = ::GetWindowDC(m_hWnd);
            CRect window;
            GetWindowRect(&window);
            CRect client;
            GetClientRect(&client);
            ClientToScreen(&client);
            client.OffsetRect(-window.left, -window.top);
            window.OffsetRect(-window.left, -window.top);
            ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
            ::FillRect(dc, &window, ::GetSysColorBrush(COLOR_BTNFACE));
            CDC* pDC = CDC::FromHandle(dc);
            CRect r = window;
            DrawBorders(pDC, r);
            DrawGripper(pDC, r);
            ::ReleaseDC(m_hWnd, dc);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m_dwStyle & CBRS_FLYBY) {
                ShowFlyBy(HitTestCommand(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))));
                if (!m_bTracking) {
                    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
                    m_bTracking = ::TrackMouseEvent(&tme);
                }
            }
            break;
        case WM_MOUSELEAVE:
            m_bTracking = FALSE;
            if (m_dwStyle & CBRS_FLYBY) ShowFlyBy(0);
            break;
        case WM_NOTIFY:
        case WM_COMMAND: {
            // The bar's own map, and before it the wrapper of the child that sent the message,
            // answer first; a tooltip without an answer gets its command's tip; the rest goes
            // on to the frame.
            LRESULT result = 0;
            if (OnWndMsg(message, wParam, lParam, &result)) return result;
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (message == WM_NOTIFY && hdr && (hdr->code == TTN_GETDISPINFOA || hdr->code == TTN_GETDISPINFOW) &&
                TooltipText(hdr))
                return 0;
            if (!m_pDockSite || (message == WM_NOTIFY && !hdr)) return DefWindowProc(message, wParam, lParam);
            result = FwSendReflected(m_pDockSite->m_hWnd, message, wParam, lParam);
            return message == WM_NOTIFY ? result : 0;
        }
        default:
            break;
        }
    } catch (...) {
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// CDockBar

BOOL CDockBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    SetBorders(0, 0, 0, 0);
    const char* cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    if (!CWnd::Create(cls, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                      pParentWnd, nID))
        return FALSE;
    // A dock bar is no bar of its own in the frame's list: it only carries bars.
    m_pDockSite = pParentWnd;
    return TRUE;
}

void CDockBar::Compact() {
    for (size_t i = 0; i < m_rows.size();) {
        if (m_rows[i].empty()) m_rows.erase(m_rows.begin() + (long)i);
        else ++i;
    }
}

BOOL CDockBar::FindBar(const CControlBar* pBar, int& nRow, int& nPos) const {
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t p = 0; p < m_rows[r].size(); ++p)
            if (m_rows[r][p] == pBar) {
                nRow = (int)r;
                nPos = (int)p;
                return TRUE;
            }
    return FALSE;
}

int CDockBar::GetRowLength(int nRow) const {
    return nRow >= 0 && nRow < (int)m_rows.size() ? (int)m_rows[(size_t)nRow].size() : 0;
}

CControlBar* CDockBar::GetBarAt(int nRow, int nPos) const {
    if (nPos < 0 || nPos >= GetRowLength(nRow)) return nullptr;
    return m_rows[(size_t)nRow][(size_t)nPos];
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
    int row, pos;
    if (!FindBar(pBar, row, pos)) return FALSE;
    m_rows[(size_t)row].erase(m_rows[(size_t)row].begin() + pos);
    Compact();
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    return TRUE;
}

void CDockBar::DockAt(CControlBar* pBar, int nRow, int nPos) {
    if (!pBar || !pBar->m_hWnd) return;
    if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveControlBar(pBar);
    if (nRow < 0) nRow = 0;
    if (nRow >= (int)m_rows.size()) {
        nRow = (int)m_rows.size();
        m_rows.emplace_back();
    }
    auto& row = m_rows[(size_t)nRow];
    if (nPos < 0 || nPos > (int)row.size()) nPos = (int)row.size();
    row.insert(row.begin() + nPos, pBar);
    pBar->m_pDockBar = this;
    BOOL horz = IsHorz();
    DWORD before = pBar->m_dwStyle;
    pBar->m_dwStyle = (before & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY);
    if (::GetParent(pBar->m_hWnd) != m_hWnd) ::SetParent(pBar->m_hWnd, m_hWnd);
    if (((before & CBRS_ORIENT_HORZ) != 0) != (horz != 0) || !(before & CBRS_ALIGN_ANY))
        pBar->OnOrientationChanged(horz);
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CDockBar::DockControlBar(CControlBar* pBar, const RECT* lpRect) {
    if (!pBar) return;
    if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveControlBar(pBar);
    if (!lpRect) {
        DockAt(pBar, (int)m_rows.size(), 0);
        return;
    }
    CRect target = *lpRect;
    ScreenToClient(&target);
    BOOL horz = IsHorz();
    int across = horz ? target.top : target.left;    // which row
    int along = horz ? target.left : target.top;     // where in the row
    for (size_t r = 0; r < m_rows.size(); ++r) {
        int lo = 32767, hi = -32767;
        for (CControlBar* bar : m_rows[r]) {
            if (!bar->IsVisible()) continue;
            CRect w;
            bar->GetWindowRect(&w);
            ScreenToClient(&w);
            lo = std::min(lo, horz ? (int)w.top : (int)w.left);
            hi = std::max(hi, horz ? (int)w.bottom : (int)w.right);
        }
        if (lo > hi || across < lo || across >= hi) continue;
        int pos = 0;
        for (CControlBar* bar : m_rows[r]) {
            CRect w;
            bar->GetWindowRect(&w);
            ScreenToClient(&w);
            if ((horz ? w.left : w.top) > along) break;
            ++pos;
        }
        DockAt(pBar, (int)r, pos);
        return;
    }
    // Outside every row: a new row, before the first row that lies beyond the point.
    int newRow = (int)m_rows.size();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (CControlBar* bar : m_rows[r]) {
            if (!bar->IsVisible()) continue;
            CRect w;
            bar->GetWindowRect(&w);
            ScreenToClient(&w);
            if ((horz ? w.top : w.left) > across) {
                newRow = (int)r;
                break;
            }
        }
        if (newRow != (int)m_rows.size()) break;
    }
    m_rows.insert(m_rows.begin() + newRow, std::vector<CControlBar*>());
    DockAt(pBar, newRow, 0);
}

int CDockBar::Layout(HDWP* phDWP, const CRect& rect) {
    BOOL horz = IsHorz();
    int length = horz ? rect.Width() : rect.Height();
    int offset = 0;
    for (auto& row : m_rows) {
        int thickness = 0;
        int along = 0;
        for (CControlBar* bar : row) {
            if (!bar->IsVisible()) continue;
            CSize size = bar->CalcFixedLayout(FALSE, horz);
            int lenAlong = horz ? size.cx : size.cy;
            int lenAcross = horz ? size.cy : size.cx;
            if (lenAlong > length - along && along > 0) lenAlong = std::max(0, length - along);
            if (phDWP && *phDWP) {
                CRect r = horz ? CRect(along, offset, along + lenAlong, offset + lenAcross)
                               : CRect(offset, along, offset + lenAcross, along + lenAlong);
                *phDWP = ::DeferWindowPos(*phDWP, bar->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                                          SWP_NOZORDER | SWP_NOACTIVATE);
            }
            along += lenAlong;
            thickness = std::max(thickness, lenAcross);
        }
        offset += thickness;
    }
    return offset;
}

CSize CDockBar::CalcFixedLayout(BOOL, BOOL) {
    CRect r(0, 0, 32767, 32767);
    int thickness = Layout(nullptr, r);
    return IsHorz() ? CSize(32767, thickness) : CSize(thickness, 32767);
}

void CDockBar::SizeParent(AFX_SIZEPARENTPARAMS* layout) {
    BOOL horz = IsHorz();
    CRect free = layout->rect;
    CRect along = horz ? CRect(0, 0, free.Width(), 0) : CRect(0, 0, 0, free.Height());
    int thickness = Layout(nullptr, along);
    CRect r = free;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (align & CBRS_ALIGN_TOP) {
        r.bottom = r.top + thickness;
        layout->rect.top = r.bottom;
    } else if (align & CBRS_ALIGN_BOTTOM) {
        r.top = r.bottom - thickness;
        layout->rect.bottom = r.top;
    } else if (align & CBRS_ALIGN_LEFT) {
        r.right = r.left + thickness;
        layout->rect.left = r.right;
    } else {
        r.left = r.right - thickness;
        layout->rect.right = r.left;
    }
    if (horz) layout->sizeTotal.cy += thickness;
    else layout->sizeTotal.cx += thickness;
    if (layout->hDWP) {
        // Bars that stretch take their length from this window's size, so it gets its place at
        // once rather than with the frame's deferred batch: laid out against the old size they
        // would be laid out again (and repainted) by the next layout.
        CRect now;
        GetWindowRect(&now);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), (POINT*)&now, 2);
        if (now != r) ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        // The bars are children of this window: their own positions are placed at once.
        HDWP inner = ::BeginDeferWindowPos(8);
        Layout(&inner, CRect(0, 0, r.Width(), r.Height()));
        if (inner) ::EndDeferWindowPos(inner);
    }
}

// ---------------------------------------------------------------------------------------------
// CFrameWnd: docking

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    for (int i = 0; i < 4; ++i) {
        if (!(dwDockStyle & kDockBarAlign[i])) continue;
        if (GetDlgItem((int)kDockBarIds[i])) continue;
        auto* dock = new CDockBar;
        DWORD border = i == 0 ? CBRS_BORDER_BOTTOM : i == 1 ? CBRS_BORDER_TOP : i == 2 ? CBRS_BORDER_RIGHT
                                                                                      : CBRS_BORDER_LEFT;
        if (!dock->Create(this, kDockBarAlign[i] | border, kDockBarIds[i])) {
            delete dock;
            continue;
        }
        dock->m_bAutoDelete = TRUE;
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const RECT* lpRect) {
    if (!pBar || !pBar->m_hWnd) return;
    if (!nDockBarID) {
        DWORD allowed = pBar->m_dwDockStyle ? pBar->m_dwDockStyle : CBRS_ALIGN_ANY;
        for (int i = 0; i < 4 && !nDockBarID; ++i)
            if ((allowed & kDockBarAlign[i]) && GetDlgItem((int)kDockBarIds[i])) nDockBarID = kDockBarIds[i];
    }
    auto* dock = dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, (int)nDockBarID)));
    if (!dock) return;
    // A side the bar does not allow keeps it where it is.
    if (pBar->m_dwDockStyle && !(pBar->m_dwDockStyle & AlignOfDockBar(nDockBarID))) return;
    dock->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd) return;
    if (bDelay) {
        pBar->DelayShow(bShow);
        return;
    }
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->m_hWnd && (UINT)bar->GetDlgCtrlID() == nID) return bar;
    }
    return nullptr;
}

namespace {
CString BarSection(const char* profile, int n) {
    CString s;
    s.Format("%s-Bar%d", profile, n);
    return s;
}
CString SummarySection(const char* profile) {
    CString s;
    s.Format("%s-Summary", profile);
    return s;
}

// The integers of one settings section, read as CWinApp::GetProfileInt reads them but through
// one open key: a key per value opens the application's key again, four levels deep, each time.
class SectionInts {
public:
    SectionInts(CWinApp* app, const CString& section) : m_app(app), m_section(section) {
        if (app->m_pszRegistryKey) m_key.Reset(app->GetSectionKey(section));
    }
    int Get(const char* entry, int nDefault) const {
        if (!m_app->m_pszRegistryKey) return (int)m_app->GetProfileInt(m_section, entry, nDefault);
        DWORD value = (DWORD)nDefault;
        QueryRegDword(m_key.Get(), entry, value);
        return (int)value;
    }

private:
    CWinApp* m_app;
    CString m_section;
    ScopedRegKey m_key;
};
}

void CFrameWnd::SaveBarState(const char* lpszProfileName) const {
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName) return;
    int n = 0;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!bar->m_hWnd) continue;
        CString section = BarSection(lpszProfileName, n);
        int row = -1, place = -1;
        if (bar->m_pDockBar) bar->m_pDockBar->FindBar(bar, row, place);
        app->WriteProfileInt(section, "BarID", bar->GetDlgCtrlID());
        app->WriteProfileInt(section, "Visible", bar->IsVisible() ? 1 : 0);
        app->WriteProfileInt(section, "Horz", (bar->m_dwStyle & CBRS_ORIENT_VERT) && !(bar->m_dwStyle & CBRS_ORIENT_HORZ) ? 0 : 1);
        app->WriteProfileInt(section, "DockBarID", (int)bar->GetDockSide());
        app->WriteProfileInt(section, "Row", row);
        app->WriteProfileInt(section, "Position", place);
        ++n;
    }
    app->WriteProfileInt(SummarySection(lpszProfileName), "Bars", n);
}

void CFrameWnd::LoadBarState(const char* lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName) return;
    int count = (int)app->GetProfileInt(SummarySection(lpszProfileName), "Bars", 0);
    if (count < 0 || count > 256) return;
    struct Entry {
        CControlBar* bar;
        BOOL visible;
        UINT side;
        int row, place;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        SectionInts section(app, BarSection(lpszProfileName, i));
        int id = section.Get("BarID", 0);
        CControlBar* bar = id ? GetControlBar((UINT)id) : nullptr;
        if (!bar) continue;
        Entry e = {bar, (BOOL)section.Get("Visible", 1), (UINT)section.Get("DockBarID", 0), section.Get("Row", -1),
                   section.Get("Position", -1)};
        entries.push_back(e);
    }
    // Re-dock side by side in saved row order, so each bar lands at its saved place.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.side != b.side) return a.side < b.side;
        if (a.row != b.row) return a.row < b.row;
        return a.place < b.place;
    });
    for (Entry& e : entries) {
        if (e.side && AlignOfDockBar(e.side) && e.row >= 0) {
            auto* dock = dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, (int)e.side)));
            if (dock && (!e.bar->m_dwDockStyle || (e.bar->m_dwDockStyle & AlignOfDockBar(e.side)))) {
                if (e.bar->m_pDockBar) e.bar->m_pDockBar->RemoveControlBar(e.bar);
            }
        }
    }
    for (Entry& e : entries) {
        if (e.side && AlignOfDockBar(e.side) && e.row >= 0) {
            auto* dock = dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, (int)e.side)));
            if (dock && (!e.bar->m_dwDockStyle || (e.bar->m_dwDockStyle & AlignOfDockBar(e.side)))) {
                // Rows emptied by bars that are gone close up: the saved row is an order, not an index.
                int row = e.row;
                if (row > dock->GetRowCount()) row = dock->GetRowCount();
                dock->DockAt(e.bar, row, e.place);
            }
        }
        e.bar->ShowWindow(e.visible ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}
