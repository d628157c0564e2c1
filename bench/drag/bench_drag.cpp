// Object drag benchmark: a rectangle on an A4 page at 300 dpi (2480 x 3508, 24 bits) shown at
// 1:1 in a 1280 x 1024 client area is pressed and dragged to the right a few pixels per mouse
// move; each move is timed with the repaint it causes. The peer is one StretchDIBits of the
// whole client area from an image of the page's size, timed as often in the same run. Prints
// the medians and their ratio.
#include <algorithm>
#include <cstdio>
#include <vector>
#include "ViewBench.h"
#include "ProgramMode.h"

namespace {

int g_mode = MODE_RECTANGLE;

class BenchView : public CLeafmarkView {
    DECLARE_DYNCREATE(BenchView)
public:
    BenchView() { m_pProgramMode = &g_mode; }

protected:
    BOOL GetPrinterMetrics(PRINTERMETRICS& m) override
    {
        bench::A4PrinterMetrics(m);
        return TRUE;
    }
    BOOL MainFrameGetLineColor(COLORREF& color) override
    {
        color = RGB(200, 0, 0);
        return TRUE;
    }
    BOOL MainFrameGetLineWidth(int& width) override
    {
        width = 2000;
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(BenchView, CLeafmarkView)

using bench::Now;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int moves = argc > 1 ? atoi(argv[1]) : 201;
    if (moves < 1)
        moves = 1;
    HMODULE resources = bench::LoadProgramResources();
    if (!resources)
        return 1;

    CLeafmarkDoc* doc = bench::MakeA4Document(RGB(40, 120, 200));

    auto* view = static_cast<BenchView*>(bench::ShowInView(doc, RUNTIME_CLASS(BenchView)));
    if (!view)
        return 1;
    view->SetViewScale(1);
    view->UpdateWindow();
    CRect client;
    view->GetClientRect(&client);

    // A 300 x 200 rectangle near the left edge, dragged by its inside.
    const int step = 4;
    if (!view->CreateRectangle(CRect(40, 300, 340, 500), TRUE)) {
        fprintf(stderr, "no rectangle\n");
        return 1;
    }
    view->UpdateWindow();
    CPoint at(190, 400);
    const int room = (client.Width() - 400) / step;
    if (room < 1) {
        fprintf(stderr, "the window is too small\n");
        return 1;
    }
    moves = std::min(moves, room);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    view->UpdateWindow();
    std::vector<double> dragTimes;
    for (int i = 0; i < moves; ++i) {
        at.x += step;
        double t = Now();
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        view->UpdateWindow();
        ::GdiFlush();
        dragTimes.push_back(Now() - t);
    }
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    view->UpdateWindow();

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2480;
    info.bmiHeader.biHeight = 3508;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    std::vector<BYTE> bits((size_t)((2480 * 3 + 3) & ~3) * 3508, 0x80);
    const int w = std::min(2480, client.Width()), h = std::min(3508, client.Height());
    std::vector<double> peerTimes;
    for (int i = 0; i < moves; ++i) {
        CClientDC dc(view);
        double t = Now();
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchDIBits(dc, 0, 0, w, h, 0, 3508 - h, w, h, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        ::GdiFlush();
        peerTimes.push_back(Now() - t);
    }
    const double ours = Median(dragTimes), peer = Median(peerTimes);
    printf("%d moves of %d pixels in a %d x %d client area at 1:1\n", moves, step, client.Width(), client.Height());
    printf("%-26s %10s\n", "", "median ms");
    printf("%-26s %10.3f\n", "mouse move with repaint", ours);
    printf("%-26s %10.3f\n", "StretchDIBits, client area", peer);
    printf("ratio %.2f (goal 1.20 or less)\n", peer > 0 ? ours / peer : 0.0);
    view->GetParentFrame()->DestroyWindow();
    delete doc;
    ::FreeLibrary(resources);
    return 0;
}
