// Page view benchmark: the view's full repaint of an A4 page at 300 dpi (2480 x 3508, 24 bits)
// in a 1280 x 1024 client area, at 1:1 and at 1:4, against one StretchDIBits of the same image
// part to the same window in the same run. Prints the best of the runs for each and the ratio.
#include <algorithm>
#include <cstdio>
#include <vector>
#include "BenchView.h"

namespace {

using bench::Now;

template <class F> double Best(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t = Now();
        f();
        ::GdiFlush();
        best = std::min(best, Now() - t);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? atoi(argv[1]) : 9;
    if (runs < 1)
        runs = 1;
    HMODULE resources = bench::LoadProgramResources();
    if (!resources)
        return 1;

    CLeafmarkDoc* doc = bench::MakeA4Document(RGB(40, 120, 200));
    doc->GetErasedList(0)->AddErased(CRect(200, 200, 600, 500));

    auto* view = static_cast<BenchView*>(bench::ShowInView(doc, RUNTIME_CLASS(BenchView)));
    if (!view)
        return 1;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2480;
    info.bmiHeader.biHeight = 3508;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    std::vector<BYTE> bits((size_t)((2480 * 3 + 3) & ~3) * 3508, 0x80);

    printf("%-6s %12s %16s %8s\n", "zoom", "view ms", "StretchDIBits ms", "ratio");
    for (int zoom : {1, -4}) {
        view->SetViewScale(zoom);
        CRect client;
        view->GetClientRect(&client);
        double ours = Best(runs, [&] {
            CClientDC dc(view);
            view->OnPrepareDC(&dc);
            view->DrawScreen(&dc, client);
        });
        // The same image part to the same place: what the view shows of the page.
        int n = -zoom > 1 ? -zoom : 1;
        int srcW = std::min(2480, client.Width() * n), srcH = std::min(3508, client.Height() * n);
        double peer = Best(runs, [&] {
            CClientDC dc(view);
            ::SetStretchBltMode(dc, COLORONCOLOR);
            ::StretchDIBits(dc, 0, 0, srcW / n, srcH / n, 0, 3508 - srcH, srcW, srcH, bits.data(), &info,
                            DIB_RGB_COLORS, SRCCOPY);
        });
        printf("%-6s %12.2f %16.2f %8.2f\n", zoom == 1 ? "1:1" : "1:4", ours, peer, ours / peer);
    }
    view->GetParentFrame()->DestroyWindow();
    delete doc;
    ::FreeLibrary(resources);
    return 0;
}
