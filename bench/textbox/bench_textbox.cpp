// Text box typing benchmark: a text box of 2,000 characters (20 lines of 100) on an A4 page at
// 300 dpi, shown at 1:1 in a 1280 x 1024 window. One run types a character in the tenth line
// (OnChar, then the view paints what it invalidated) and takes it out again with Backspace; the
// peer draws that line once with a plain DrawText into the same window. Prints the medians and
// their ratio. The lines are wider than the window: the character goes in at column 30, where
// the window shows it (at the line's end it would land outside the window, and the repaint
// would draw nothing).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "TranspText.h"

namespace {

class BenchView : public CLeafmarkView {
    DECLARE_DYNCREATE(BenchView)
protected:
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

template <class F> double Median(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double t = Now();
        f();
        ::GdiFlush();
        times.push_back(Now() - t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? atoi(argv[1]) : 51;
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
    image.Fill(RGB(255, 255, 255));
    doc->CreateFromBitmap(&image, 0, 0);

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
    view->SetViewScale(1);
    view->SetFocus();

    TEXTSTYLE style = {};
    std::strcpy(style.logFont.lfFaceName, "Arial");
    style.pointSize = 10;
    std::string text;
    for (int line = 0; line < 20; ++line) {
        if (line)
            text += "\r\n";
        for (int i = 0; i < 100; ++i)
            text += (char)('a' + (line + i) % 26);
    }
    // Anchored half an inch in from the page's corner: TEXTUNIT is 1e-5 inch.
    auto* box = new CTranspText(view, 50000, 50000, style, text.c_str(), 0, TRUE);
    box->SetTextStyle(style, FALSE);
    doc->GetObjectsList(0)->AddTail(box);
    box->SetFocused(TRUE);
    box->SetCaret({30, 9});
    view->UpdateWindow();
    ::UpdateWindow(view->GetSafeHwnd());

    double typing = Median(runs, [&] {
        box->OnChar('x', 1, 0);
        ::UpdateWindow(view->GetSafeHwnd());
        box->OnChar(8, 1, 0);
        ::UpdateWindow(view->GetSafeHwnd());
    }) / 2;
    // The peer: the line typed into, drawn once with DrawText in the same font at the same zoom.
    CString line = box->GetLine(9);
    LOGFONTA lf = box->GetTextStyle().logFont;
    double peer = Median(runs, [&] {
        CClientDC dc(view);
        CFont font;
        font.CreatePointFontIndirect(&lf, &dc);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), (HFONT)font);
        RECT r = {60, 200, 1200, 240};
        ::DrawTextA(dc.GetSafeHdc(), line, line.GetLength(), &r, DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc.GetSafeHdc(), old);
    });
    printf("%-28s %10s\n", "", "median ms");
    printf("%-28s %10.3f\n", "type one character", typing);
    printf("%-28s %10.3f\n", "DrawText of the line", peer);
    printf("%-28s %10.2f\n", "ratio", peer > 0 ? typing / peer : 0.0);
    frame->DestroyWindow();
    delete doc;
    ::FreeLibrary(resources);
    return 0;
}
