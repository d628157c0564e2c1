// Page view benchmark: the view's full repaint of an A4 page at 300 dpi (2480 x 3508, 24 bits)
// in a 1280 x 1024 client area, at 1:1 and at 1:4, against one StretchDIBits of the same image
// part to the same window in the same run. Prints the best of the runs for each and the ratio.
#include <algorithm>
#include <cstdio>
#include <vector>
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"

namespace {

class BenchView : public CLeafmarkView {
    DECLARE_DYNCREATE(BenchView)
protected:
    // An A4 printer at 600 dpi, printable but for 100 pixels on each side.
    BOOL GetPrinterMetrics(PRINTERMETRICS& m) override
    {
        m.resolution = CSize(600, 600);
        m.paperSize = CSize(4960, 7016);
        m.physicalOffset = CPoint(100, 100);
        m.paperSizeMM = CSize(201, 288);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(BenchView, CLeafmarkView)

double Now()
{
    LARGE_INTEGER c, f;
    ::QueryPerformanceCounter(&c);
    ::QueryPerformanceFrequency(&f);
    return c.QuadPart * 1000.0 / f.QuadPart;
}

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
    AfxSetInstanceHandle(::GetModuleHandleA(nullptr));
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    HMODULE resources = ::LoadLibraryA((folder + "pressapp.eng").c_str());
    if (!resources) {
        fprintf(stderr, "pressapp.eng not found beside the program\n");
        return 1;
    }
    AfxSetResourceHandle(resources);

    CLeafmarkDoc* doc = static_cast<CLeafmarkDoc*>(RUNTIME_CLASS(CLeafmarkDoc)->CreateObject());
    doc->m_bAutoDelete = FALSE;
    LBitmapBase image;
    image.Create(2480, 3508, 24);
    image.SetXResolution(300);
    image.SetYResolution(300);
    image.Fill(RGB(40, 120, 200));
    doc->CreateFromBitmap(&image, 0, 0);
    doc->GetErasedList(0)->AddErased(CRect(200, 200, 600, 500));

    CFrameWnd* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(BenchView);
    context.m_pCurrentDoc = doc;
    CRect outer(0, 0, 1280, 1024);
    ::AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    if (!frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, outer.Width(), outer.Height()), nullptr,
                       nullptr, 0, &context)) {
        fprintf(stderr, "no window\n");
        return 1;
    }
    frame->ShowWindow(SW_SHOW);
    BenchView* view = DYNAMIC_DOWNCAST(BenchView, frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    view->UpdatePrinterSettings();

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
    frame->DestroyWindow();
    delete doc;
    ::FreeLibrary(resources);
    return 0;
}
