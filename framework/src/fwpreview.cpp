#include "fwpreview.h"
#include "fwapp.h"
#include "fwcommdlg.h"
#include "fwdoc.h"
#include "fwres.h"
#include "fwwinapp.h"

// --- CPreviewDC --------------------------------------------------------------------------------

CPreviewDC::~CPreviewDC() {
    if (m_hDC) ::DeleteEnhMetaFile(EndPreviewPage());
}

BOOL CPreviewDC::StartPreviewPage(HDC hPrinterDC) {
    if (!hPrinterDC || m_hDC) return FALSE;
    const int dpiX = ::GetDeviceCaps(hPrinterDC, LOGPIXELSX), dpiY = ::GetDeviceCaps(hPrinterDC, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0) return FALSE;
    // The frame in 0.01 mm: the whole paper.
    RECT frame = {0, 0, ::MulDiv(::GetDeviceCaps(hPrinterDC, PHYSICALWIDTH), 2540, dpiX),
                  ::MulDiv(::GetDeviceCaps(hPrinterDC, PHYSICALHEIGHT), 2540, dpiY)};
    if (frame.right <= 0 || frame.bottom <= 0) return FALSE;
    HDC dc = ::CreateEnhMetaFileA(hPrinterDC, nullptr, &frame, nullptr);
    if (!dc) return FALSE;
    Attach(dc);
    // The metafile's (0, 0) is the paper's corner; the printer's is the printable area's.
    ::SetViewportOrgEx(dc, ::GetDeviceCaps(hPrinterDC, PHYSICALOFFSETX), ::GetDeviceCaps(hPrinterDC, PHYSICALOFFSETY),
                       nullptr);
    return TRUE;
}

HENHMETAFILE CPreviewDC::EndPreviewPage() {
    if (!m_hDC) return nullptr;
    return ::CloseEnhMetaFile(Detach());
}

// --- CPreviewView ------------------------------------------------------------------------------

namespace {

const int kBarHeight = 32;
const int kMargin = 16;
// Paper widths at the zoom steps, relative to the whole page in the window.
const int kZoomFactor[CPreviewView::zoomMax + 1] = {1, 2, 4};

struct BarButton {
    UINT id;
    const char* text;
};
const BarButton kButtons[6] = {{AFX_ID_PREVIEW_PRINT, "&Print..."},   {AFX_ID_PREVIEW_NEXT, "&Next Page"},
                               {AFX_ID_PREVIEW_PREV, "Pre&v Page"},   {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"},
                               {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"}, {AFX_ID_PREVIEW_CLOSE, "&Close"}};

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CPreviewView::~CPreviewView() {
    if (m_hPage) ::DeleteEnhMetaFile(m_hPage);
    if (m_hPrinterDC) ::DeleteDC(m_hPrinterDC);
    delete m_pInfo;
}

CPreviewView* CPreviewView::Open(CView* pView, CPrintInfo* pInfo) {
    if (!pView || !pInfo || !pInfo->m_pPD || !pInfo->m_pPD->m_pd.hDC) {
        delete pInfo;
        return nullptr;
    }
    CPreviewView* preview = new CPreviewView;
    preview->m_pPrintView = pView;
    preview->m_pInfo = pInfo;
    preview->m_hPrinterDC = pInfo->m_pPD->m_pd.hDC;
    pInfo->m_pPD->m_pd.hDC = nullptr;   // the preview's now
    preview->m_printerDpi = CSize(::GetDeviceCaps(preview->m_hPrinterDC, LOGPIXELSX),
                                  ::GetDeviceCaps(preview->m_hPrinterDC, LOGPIXELSY));
    preview->m_paperPrinter = CSize(::GetDeviceCaps(preview->m_hPrinterDC, PHYSICALWIDTH),
                                    ::GetDeviceCaps(preview->m_hPrinterDC, PHYSICALHEIGHT));
    if (preview->m_paperPrinter.cx <= 0 || preview->m_paperPrinter.cy <= 0)
        preview->m_paperPrinter = CSize(::GetDeviceCaps(preview->m_hPrinterDC, HORZRES),
                                        ::GetDeviceCaps(preview->m_hPrinterDC, VERTRES));
    if (preview->m_printerDpi.cx <= 0 || preview->m_printerDpi.cy <= 0 || preview->m_paperPrinter.cx <= 0 ||
        preview->m_paperPrinter.cy <= 0) {
        delete preview;
        return nullptr;
    }
    pInfo->m_bPreview = TRUE;
    preview->m_nCurrentPage = pInfo->GetMinPage();

    CWnd* main = AfxGetMainWnd();
    CRect rect(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);
    if (main && main->GetSafeHwnd()) main->GetWindowRect(&rect);
    CString title = pView->GetDocument() ? pView->GetDocument()->GetTitle() : CString();
    title += title.IsEmpty() ? "Print Preview" : " - Print Preview";
    const char* cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                          (HBRUSH)(COLOR_APPWORKSPACE + 1));
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
    if (rect.left == CW_USEDEFAULT) rect = CRect(0, 0, 800, 600);
    if (!preview->CreateEx(0, cls, title, style, rect.left, rect.top, rect.Width(), rect.Height(),
                           main ? main->GetSafeHwnd() : nullptr, nullptr)) {
        // A failed create deletes the object (PostNcDestroy).
        return nullptr;
    }
    for (int i = 0; i < 6; ++i) {
        preview->m_buttons[i] = ::CreateWindowExA(0, "BUTTON", kButtons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                                  0, 0, 10, 10, preview->m_hWnd, (HMENU)(UINT_PTR)kButtons[i].id,
                                                  AfxGetInstanceHandle(), nullptr);
        ::SendMessageA(preview->m_buttons[i], WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
    }
    preview->m_pageText = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, 0, 0, 10,
                                            10, preview->m_hWnd, (HMENU)(UINT_PTR)AFX_ID_PREVIEW_NUMPAGE,
                                            AfxGetInstanceHandle(), nullptr);
    ::SendMessageA(preview->m_pageText, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);

    preview->m_pMainWnd = main;
    CDC attrib;
    attrib.Attach(preview->m_hPrinterDC);
    attrib.m_bPrinting = TRUE;
    pView->OnBeginPrinting(&attrib, pInfo);
    attrib.Detach();
    preview->RenderPage();
    preview->LayOut();
    preview->ShowWindow(SW_SHOW);
    if (main && main->GetSafeHwnd()) main->EnableWindow(FALSE);
    ::SetFocus(preview->m_hWnd);
    return preview;
}

void CPreviewView::RenderPage() {
    if (m_hPage) {
        ::DeleteEnhMetaFile(m_hPage);
        m_hPage = nullptr;
    }
    if (!m_pPrintView || !m_pInfo) return;
    CPreviewDC dc;
    if (!dc.StartPreviewPage(m_hPrinterDC)) return;
    m_pInfo->m_nCurPage = m_nCurrentPage;
    m_pInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(&dc, m_pInfo);
    m_pInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(m_hPrinterDC, HORZRES), ::GetDeviceCaps(m_hPrinterDC, VERTRES));
    dc.DPtoLP(&m_pInfo->m_rectDraw);
    if (m_pInfo->m_bContinuePrinting) m_pPrintView->OnPrint(&dc, m_pInfo);
    m_hPage = dc.EndPreviewPage();
    UpdateBar();
}

void CPreviewView::SetCurrentPage(UINT nPage) {
    const UINT first = m_pInfo ? m_pInfo->GetMinPage() : 1, last = m_pInfo ? m_pInfo->GetMaxPage() : 1;
    if (nPage < first) nPage = first;
    if (nPage > last) nPage = last;
    if (nPage == m_nCurrentPage && m_hPage) return;
    m_nCurrentPage = nPage;
    m_scroll = CPoint(0, 0);
    RenderPage();
    LayOut();
    Invalidate(TRUE);
}

void CPreviewView::SetZoom(int nZoom) {
    if (nZoom < zoomWhole) nZoom = zoomWhole;
    if (nZoom > zoomMax) nZoom = zoomMax;
    m_nZoom = nZoom;
    m_scroll = CPoint(0, 0);
    LayOut();
    UpdateBar();
    Invalidate(TRUE);
}

CRect CPreviewView::PageArea() const {
    CRect client;
    GetClientRect(&client);
    client.top += kBarHeight;
    return client;
}

CSize CPreviewView::PaperOnScreen() const {
    CRect area = PageArea();
    area.DeflateRect(kMargin, kMargin);
    // The whole paper fits the area, keeping the paper's proportions in inches.
    const double inchW = m_paperPrinter.cx / (double)m_printerDpi.cx, inchH = m_paperPrinter.cy / (double)m_printerDpi.cy;
    if (area.Width() <= 0 || area.Height() <= 0 || inchW <= 0 || inchH <= 0) return CSize(1, 1);
    double scale = area.Width() / inchW;
    if (inchH * scale > area.Height()) scale = area.Height() / inchH;
    scale *= kZoomFactor[m_nZoom];
    const int w = (int)(inchW * scale + 0.5), h = (int)(inchH * scale + 0.5);
    return CSize(w > 0 ? w : 1, h > 0 ? h : 1);
}

CRect CPreviewView::GetPaperRect() const {
    const CRect area = PageArea();
    const CSize paper = PaperOnScreen();
    int x = area.left + (area.Width() - paper.cx) / 2, y = area.top + (area.Height() - paper.cy) / 2;
    if (x < area.left + kMargin) x = area.left + kMargin - m_scroll.x;
    if (y < area.top + kMargin) y = area.top + kMargin - m_scroll.y;
    return CRect(x, y, x + paper.cx, y + paper.cy);
}

void CPreviewView::LayOut() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int x = 4;
    for (HWND button : m_buttons) {
        ::MoveWindow(button, x, 4, 84, kBarHeight - 8, TRUE);
        x += 88;
    }
    ::MoveWindow(m_pageText, x + 8, 4, 160, kBarHeight - 8, TRUE);
    // Scroll bars only where the zoomed paper is larger than the area.
    const CRect area = PageArea();
    const CSize paper = PaperOnScreen();
    const int extentX = paper.cx + 2 * kMargin, extentY = paper.cy + 2 * kMargin;
    SCROLLINFO si = {sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    si.nMax = extentX > area.Width() ? extentX - 1 : 0;
    si.nPage = extentX > area.Width() ? (UINT)area.Width() : 0;
    if (m_scroll.x > extentX - area.Width()) m_scroll.x = extentX > area.Width() ? extentX - area.Width() : 0;
    si.nPos = m_scroll.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    si.nMax = extentY > area.Height() ? extentY - 1 : 0;
    si.nPage = extentY > area.Height() ? (UINT)area.Height() : 0;
    if (m_scroll.y > extentY - area.Height()) m_scroll.y = extentY > area.Height() ? extentY - area.Height() : 0;
    si.nPos = m_scroll.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CPreviewView::UpdateBar() {
    if (!m_hWnd || !m_pInfo) return;
    CString text;
    text.Format("Page %u of %u", m_nCurrentPage, m_pInfo->GetMaxPage());
    ::SetWindowTextA(m_pageText, text);
    ::EnableWindow(m_buttons[1], m_nCurrentPage < m_pInfo->GetMaxPage());
    ::EnableWindow(m_buttons[2], m_nCurrentPage > m_pInfo->GetMinPage());
    ::EnableWindow(m_buttons[3], m_nZoom < zoomMax);
    ::EnableWindow(m_buttons[4], m_nZoom > zoomWhole);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }

void CPreviewView::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (!hdc) return;
    CRect area = PageArea();
    CRect bar(0, 0, area.right, kBarHeight);
    ::FillRect(hdc, &bar, ::GetSysColorBrush(COLOR_BTNFACE));
    const CRect paper = GetPaperRect();
    // Around the paper the work space, under it a shadow.
    HRGN around = ::CreateRectRgnIndirect(&area);
    HRGN onPaper = ::CreateRectRgnIndirect(&paper);
    ::CombineRgn(around, around, onPaper, RGN_DIFF);
    ::FillRgn(hdc, around, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    ::DeleteObject(around);
    ::DeleteObject(onPaper);
    CRect shadow(paper);
    shadow.OffsetRect(3, 3);
    ::IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    ::FillRect(hdc, &shadow, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    // The page is played into a white bitmap of the paper's size on the screen, then shown.
    HDC memory = ::CreateCompatibleDC(hdc);
    HBITMAP sheet = memory ? ::CreateCompatibleBitmap(hdc, paper.Width(), paper.Height()) : nullptr;
    if (sheet) {
        HGDIOBJ old = ::SelectObject(memory, sheet);
        RECT all = {0, 0, paper.Width(), paper.Height()};
        ::FillRect(memory, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        if (m_hPage) ::PlayEnhMetaFile(memory, m_hPage, &all);
        ::BitBlt(hdc, paper.left, paper.top, paper.Width(), paper.Height(), memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(sheet);
    } else {
        ::FillRect(hdc, &paper, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }
    if (memory) ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
}

void CPreviewView::OnSize(UINT, int, int) {
    LayOut();
    Invalidate(TRUE);
}

void CPreviewView::Scroll(int bar, UINT code, UINT pos) {
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, bar, &si) || si.nPage == 0) return;
    int now = si.nPos;
    const int line = 32, page = (int)si.nPage, limit = si.nMax - (int)si.nPage + 1;
    switch (code) {
    case SB_LINEUP: now -= line; break;
    case SB_LINEDOWN: now += line; break;
    case SB_PAGEUP: now -= page; break;
    case SB_PAGEDOWN: now += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: now = (int)pos; break;
    case SB_TOP: now = 0; break;
    case SB_BOTTOM: now = limit; break;
    default: return;
    }
    if (now > limit) now = limit;
    if (now < 0) now = 0;
    (bar == SB_HORZ ? m_scroll.x : m_scroll.y) = now;
    ::SetScrollPos(m_hWnd, bar, now, TRUE);
    Invalidate(TRUE);
}

void CPreviewView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(SB_HORZ, nSBCode, nPos); }
void CPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(SB_VERT, nSBCode, nPos); }

void CPreviewView::OnKeyDown(UINT nChar, UINT, UINT) {
    switch (nChar) {
    case VK_ESCAPE: ClosePreview(); break;
    case VK_NEXT: SetCurrentPage(m_nCurrentPage + 1); break;
    case VK_PRIOR:
        if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1);
        break;
    case VK_ADD: SetZoom(m_nZoom + 1); break;
    case VK_SUBTRACT: SetZoom(m_nZoom - 1); break;
    default: break;
    }
}

BOOL CPreviewView::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
    case AFX_ID_PREVIEW_NEXT: SetCurrentPage(m_nCurrentPage + 1); break;
    case AFX_ID_PREVIEW_PREV:
        if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1);
        break;
    case AFX_ID_PREVIEW_ZOOMIN: SetZoom(m_nZoom + 1); break;
    case AFX_ID_PREVIEW_ZOOMOUT: SetZoom(m_nZoom - 1); break;
    case AFX_ID_PREVIEW_CLOSE: ClosePreview(); return TRUE;
    case AFX_ID_PREVIEW_PRINT: {
        // The print command of the view, after the preview has closed.
        HWND view = m_pPrintView ? m_pPrintView->GetSafeHwnd() : nullptr;
        ClosePreview();
        if (view && ::IsWindow(view)) ::PostMessageA(view, WM_COMMAND, ID_FILE_PRINT, 0);
        return TRUE;
    }
    default: return CWnd::OnCommand(wParam, lParam);
    }
    // Keys reach the preview again after a button click.
    if (m_hWnd) ::SetFocus(m_hWnd);
    return TRUE;
}

void CPreviewView::OnClose() { ClosePreview(); }

void CPreviewView::ClosePreview() {
    if (m_bClosing) return;
    EndPrinting();
    DestroyWindow();
}

void CPreviewView::EndPrinting() {
    if (m_bClosing) return;
    m_bClosing = TRUE;
    if (m_pPrintView && m_pInfo) {
        CDC attrib;
        attrib.Attach(m_hPrinterDC);
        attrib.m_bPrinting = TRUE;
        m_pPrintView->OnEndPrinting(&attrib, m_pInfo);
        attrib.Detach();
    }
}

// Destroyed with its owner (the main frame closing): the view's printing ends all the same.
void CPreviewView::OnDestroy() {
    EndPrinting();
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->GetSafeHwnd())) {
        m_pMainWnd->EnableWindow(TRUE);
        ::SetActiveWindow(m_pMainWnd->GetSafeHwnd());
    }
    CWnd::OnDestroy();
}

void CPreviewView::PostNcDestroy() { delete this; }
