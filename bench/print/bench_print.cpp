// Page output benchmark: a document of N A4 300-dpi pages (the page images given as BMP files)
// with a text box and a text field on each page, then
//   pdf PATH    : Save as PDF of every page to PATH; prints the time, the peak of the process's
//                 private memory during the save above what the open document held, the size;
//   print QUEUE : prints every page to the printer QUEUE; prints the time until the last page
//                 was handed to the print system.
// Usage: bench_print.exe (pdf PATH | print QUEUE) PAGE.bmp...
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include "TranspText.h"
#include "TranspTextField.h"
#include "BenchView.h"
// After <windows.h>, which ViewBench.h brings.
#include <psapi.h>

namespace {

// The memory the process uses: under Wine the private bytes stay flat, the working set follows.
size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&counters, sizeof counters);
    return counters.PrivateUsage > counters.WorkingSetSize ? counters.PrivateUsage : counters.WorkingSetSize;
}

TEXTSTYLE Style(int points)
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfWeight = FW_NORMAL;
    s.pointSize = points;
    s.color = RGB(0, 0, 0);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: bench_print (pdf PATH | print QUEUE) PAGE.bmp...\n");
        return 2;
    }
    const std::string mode = argv[1], target = argv[2];
    HMODULE resources = bench::LoadProgramResources();
    if (!resources || FAILED(::CoInitialize(nullptr)))
        return 1;

    CLeafmarkDoc* doc = static_cast<CLeafmarkDoc*>(RUNTIME_CLASS(CLeafmarkDoc)->CreateObject());
    doc->m_bAutoDelete = FALSE;
    for (int i = 3; i < argc; ++i) {
        LBitmapBase image;
        if (image.Load(argv[i], 24) != SUCCESS) {
            fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const BOOL added = i == 3 ? doc->CreateFromBitmap(&image, 0, 0) : doc->AppendPageFromBitmap(&image);
        if (!added) {
            fprintf(stderr, "cannot add %s\n", argv[i]);
            return 1;
        }
    }
    auto* view = static_cast<BenchView*>(bench::ShowInView(doc, RUNTIME_CLASS(BenchView)));
    if (!view)
        return 1;
    const int pages = doc->GetPageCount();
    for (int page = 0; page < pages; ++page) {
        CTranspObjectList* objects = doc->GetObjectsList(page);
        auto* text = new CTranspText(view, 100000, 150000, Style(12), "A text box on the page", page, TRUE);
        text->SetObjectName(("Text" + std::to_string(2 * page)).c_str());
        objects->AddTail(text);
        auto* field = new CTranspTextField(view, 100000, 250000, Style(12), page);
        field->SetObjectName(("Text" + std::to_string(2 * page + 1)).c_str());
        field->SetText("A field value", FALSE);
        objects->AddTail(field->GetFrameObject());
    }
    view->SetTranspView(view);

    if (mode == "pdf") {
        const size_t before = PrivateBytes();
        std::atomic<bool> done(false);
        std::atomic<size_t> peak(before);
        std::thread sampler([&] {
            while (!done) {
                const size_t now = PrivateBytes();
                if (now > peak)
                    peak = now;
                ::Sleep(10);
            }
        });
        const double start = bench::Now();
        const int result = doc->SaveAsPDF(target.c_str(), -1, -1);
        const double ms = bench::Now() - start;
        done = true;
        sampler.join();
        WIN32_FILE_ATTRIBUTE_DATA attributes = {};
        ::GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &attributes);
        printf("save_ms=%.0f\nsave_peak_mb=%.1f\nsave_bytes=%lu\nsave_result=%d\n", ms,
               (peak - before) / 1048576.0, (unsigned long)attributes.nFileSizeLow, result);
        return result == 1 ? 0 : 1;
    }
    if (mode == "print") {
        HDC printer = ::CreateDCA(nullptr, target.c_str(), nullptr, nullptr);
        if (!printer) {
            fprintf(stderr, "no printer %s\n", target.c_str());
            return 1;
        }
        CDC dc;
        dc.Attach(printer);
        dc.m_bPrinting = TRUE;
        DOCINFOA info = {sizeof info, "bench_print", nullptr, nullptr, 0};
        const double start = bench::Now();
        bool ok = dc.StartDoc(&info) > 0;
        for (int page = 0; ok && page < pages; ++page) {
            ok = dc.StartPage() > 0;
            if (ok) {
                view->DrawPrint(&dc, page, CLeafmarkView::PRINT_PRINTER, nullptr);
                ok = dc.EndPage() > 0;
            }
        }
        if (ok)
            dc.EndDoc();
        const double ms = bench::Now() - start;
        printf("spool_ms=%.0f\npages=%d\nprint_ok=%d\n", ms, pages, ok ? 1 : 0);
        return ok ? 0 : 1;
    }
    fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
