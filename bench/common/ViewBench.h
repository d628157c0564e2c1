// What the page-view benchmarks share: a millisecond clock, the program's resources loaded from
// beside the benchmark, an A4 page at 300 dpi as a document, and a 1280 x 1024 client area showing
// it in a view of the benchmark's own class (one that answers the printer questions itself).
#pragma once
#include <cstdio>
#include <string>
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"

namespace bench {

inline double Now()
{
    LARGE_INTEGER c, f;
    ::QueryPerformanceCounter(&c);
    ::QueryPerformanceFrequency(&f);
    return c.QuadPart * 1000.0 / f.QuadPart;
}

// An A4 printer at 600 dpi, printable but for 100 pixels on each side.
inline void A4PrinterMetrics(PRINTERMETRICS& m)
{
    m.resolution = CSize(600, 600);
    m.paperSize = CSize(4960, 7016);
    m.physicalOffset = CPoint(100, 100);
    m.paperSizeMM = CSize(201, 288);
}

// The message texts and dialogs come from the resource library beside the program; null (and a
// message) when it is not there.
inline HMODULE LoadProgramResources()
{
    AfxSetInstanceHandle(::GetModuleHandleA(nullptr));
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    HMODULE resources = ::LoadLibraryA((folder + "pressapp.eng").c_str());
    if (!resources) {
        fprintf(stderr, "pressapp.eng not found beside the program\n");
        return nullptr;
    }
    AfxSetResourceHandle(resources);
    return resources;
}

// One page of 2480 x 3508 pixels at 300 dpi, 24 bits, filled with one colour.
inline CLeafmarkDoc* MakeA4Document(COLORREF fill)
{
    CLeafmarkDoc* doc = static_cast<CLeafmarkDoc*>(RUNTIME_CLASS(CLeafmarkDoc)->CreateObject());
    doc->m_bAutoDelete = FALSE;
    LBitmapBase image;
    image.Create(2480, 3508, 24);
    image.SetXResolution(300);
    image.SetYResolution(300);
    image.Fill(fill);
    doc->CreateFromBitmap(&image, 0, 0);
    return doc;
}

// A frame with a client area of 1280 x 1024 showing the document in a view of the given class,
// shown and with the printer settings taken; null (and a message) when the window cannot be made.
inline CLeafmarkView* ShowInView(CLeafmarkDoc* doc, CRuntimeClass* viewClass)
{
    CFrameWnd* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = doc;
    CRect outer(0, 0, 1280, 1024);
    ::AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    if (!frame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, outer.Width(), outer.Height()), nullptr,
                       nullptr, 0, &context)) {
        fprintf(stderr, "no window\n");
        return nullptr;
    }
    frame->ShowWindow(SW_SHOW);
    auto* view = DYNAMIC_DOWNCAST(CLeafmarkView, frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    if (!view) {
        fprintf(stderr, "no view\n");
        return nullptr;
    }
    view->UpdatePrinterSettings();
    return view;
}

} // namespace bench
