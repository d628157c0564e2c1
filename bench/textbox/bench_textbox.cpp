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
#include "BenchView.h"
#include "TranspText.h"

namespace {

using bench::Now;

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
    HMODULE resources = bench::LoadProgramResources();
    if (!resources)
        return 1;

    CLeafmarkDoc* doc = bench::MakeA4Document(RGB(255, 255, 255));

    auto* view = static_cast<BenchView*>(bench::ShowInView(doc, RUNTIME_CLASS(BenchView)));
    if (!view)
        return 1;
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
    view->GetParentFrame()->DestroyWindow();
    delete doc;
    ::FreeLibrary(resources);
    return 0;
}
