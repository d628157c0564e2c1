#include "ViewFixture.h"
#include <cstring>
#include "TextStyle.h"

IMPLEMENT_DYNCREATE(TestView, CLeafmarkView)

PRINTERMETRICS TestView::s_metrics;
BOOL TestView::s_snap = FALSE;
CSize TestView::s_grid(0, 0);
std::vector<int> TestView::s_list;
int TestView::s_selIndex = -1;
int TestView::s_mode = 8;
COLORREF TestView::s_lineColour = RGB(255, 0, 0);
int TestView::s_lineWidth = 0;
int TestView::s_eraseSize = 5;
BOOL TestView::s_checkPrintable = FALSE;
int TestView::s_outsideShown = 0;
std::vector<std::string> TestView::s_forwardedFiles;
std::function<HRESULT(IQpadSpellChecker**)> TestView::s_createSpeller;
LDialog TestView::s_imageDialog;
std::vector<HGLOBAL> TestView::s_collected;
std::map<std::string, std::string> TestView::s_settings;
std::vector<std::string> TestView::s_notLoaded;

void TestView::MainFrameDropFiles(HDROP hDrop)
{
    UINT count = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH] = {};
        ::DragQueryFileA(hDrop, i, name, sizeof name);
        s_forwardedFiles.push_back(name);
    }
    ::DragFinish(hDrop);
}

// Arial 12 points in black, as the text-style bar starts.
BOOL TestView::MainFrameGetTextStyle(TEXTSTYLE& style)
{
    style = TEXTSTYLE();
    strcpy(style.logFont.lfFaceName, "Arial");
    style.pointSize = 12;
    style.logFont.lfHeight = -120;
    style.logFont.lfWeight = FW_NORMAL;
    style.color = RGB(0, 0, 0);
    return TRUE;
}

void ViewTest::SetUp()
{
    if (!AfxGetInstanceHandle())
        AfxSetInstanceHandle(::GetModuleHandleA(nullptr));
    ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
    TestView::s_snap = FALSE;
    TestView::s_grid = CSize(0, 0);
    TestView::s_list.clear();
    TestView::s_selIndex = -1;
    TestView::s_mode = 8;
    TestView::s_lineColour = RGB(255, 0, 0);
    TestView::s_lineWidth = 0;
    TestView::s_eraseSize = 5;
    TestView::s_checkPrintable = FALSE;
    TestView::s_outsideShown = 0;
    TestView::s_forwardedFiles.clear();
    TestView::s_createSpeller = nullptr;
    for (HGLOBAL block : TestView::s_collected)
        ::GlobalFree(block);
    TestView::s_collected.clear();
    TestView::s_settings.clear();
    TestView::s_notLoaded.clear();
}

void ViewTest::TearDown()
{
    if (m_frame)
        m_frame->DestroyWindow();
    m_frame = nullptr;
    m_view = nullptr;
    m_doc.reset();
}

void ViewTest::Open(int width, int height, int dpi, CSize paper, int margin, CSize client, COLORREF colour)
{
    TestView::s_metrics.resolution = CSize(dpi, dpi);
    TestView::s_metrics.paperSize = paper;
    TestView::s_metrics.physicalOffset = CPoint(margin, margin);
    // Printable size in millimetres at `dpi`: (paper - 2 margins) / dpi inches.
    TestView::s_metrics.paperSizeMM = CSize(0, 0);
    if (dpi > 0)
        TestView::s_metrics.paperSizeMM = CSize((int)((paper.cx - 2 * margin) * 25.4 / dpi + 0.5),
                                                (int)((paper.cy - 2 * margin) * 25.4 / dpi + 0.5));
    // A second Open in one test replaces the first view: its window goes before its document,
    // or a message still queued for it would reach a view of a document already deleted.
    if (m_frame) {
        m_frame->DestroyWindow();
        m_frame = nullptr;
        m_view = nullptr;
    }
    m_doc = NewDocument();
    ASSERT_TRUE(m_doc);
    m_doc->m_bAutoDelete = FALSE;   // the test owns the document
    if (width > 0) {
        LBitmapBase bitmap;
        MakeImage(bitmap, width, height, dpi, colour);
        ASSERT_TRUE(m_doc->CreateFromBitmap(&bitmap, 0, 0));
    }
    CRect outer(0, 0, client.cx, client.cy);
    ::AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    ShowInFrame(m_doc.get(), m_frame, m_view, CRect(0, 0, outer.Width(), outer.Height()));
}

void ShowInFrame(CDocument* doc, CFrameWnd*& frame, TestView*& view, const CRect& rect)
{
    frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(frame->Create(nullptr, "view", WS_OVERLAPPEDWINDOW, rect, nullptr, nullptr, 0, &context));
    view = DYNAMIC_DOWNCAST(TestView, frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(nullptr, view);
    view->UpdatePrinterSettings();
}

CSize ViewTest::Client() const
{
    CRect r;
    m_view->GetClientRect(&r);
    return r.Size();
}

void ViewTest::Settle()
{
    m_frame->UpdateWindow();
    m_view->UpdateWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    m_view->UpdateWindow();
}

Shot ViewTest::Take()
{
    Shot s;
    CRect client;
    m_view->GetClientRect(&client);
    s.cx = client.Width();
    s.cy = client.Height();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = s.cx;
    info.bmiHeader.biHeight = -s.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC window = ::GetDC(m_view->m_hWnd);
    HDC mem = ::CreateCompatibleDC(window);
    DWORD* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(mem, &info, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, s.cx, s.cy, window, 0, 0, SRCCOPY);
    ::GdiFlush();
    s.bits.assign(bits, bits + s.cx * s.cy);
    for (auto& v : s.bits)
        v &= 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(m_view->m_hWnd, window);
    return s;
}
