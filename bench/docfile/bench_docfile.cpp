// Native file benchmark: a document of A4 pages at 300 dpi (2480 x 3508, 24 bits) that look like
// printed text (black strokes on white), saved once so that every page's PNG form exists; then,
// best of the runs: the save of the unchanged document against CopyFile of the file it wrote,
// and the reopening of that file against reading its bytes. Prints the times, the ratios and
// the peak memory the save took above the document's own, against one page image.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <string>
#include <vector>
#include "ViewBench.h"

namespace {

using bench::Now;

template <class F> double Best(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t = Now();
        f();
        best = std::min(best, Now() - t);
    }
    return best;
}

SIZE_T WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// The largest working set seen while `f` runs, sampled every few milliseconds.
template <class F> SIZE_T PeakDuring(F f)
{
    std::atomic<bool> done{false};
    std::atomic<SIZE_T> peak{WorkingSet()};
    std::thread sampler([&] {
        while (!done) {
            SIZE_T now = WorkingSet();
            if (now > peak)
                peak = now;
            ::Sleep(2);
        }
    });
    f();
    done = true;
    sampler.join();
    return peak;
}

// A page of text-like lines: short black runs on white, different on every page.
void MakePage(LBitmapBase& page, int index)
{
    const int width = 2480, height = 3508;
    page.Create(width, height, 24);
    page.SetXResolution(300);
    page.SetYResolution(300);
    page.Fill(RGB(255, 255, 255));
    std::vector<BYTE> row((size_t)width * 3);
    unsigned seed = 7919u * (unsigned)(index + 1);
    for (int y = 200; y < height - 200; ++y) {
        if ((y / 25) % 2)
            continue;   // the space between lines
        std::fill(row.begin(), row.end(), 255);
        for (int x = 200; x < width - 200;) {
            seed = seed * 1103515245u + 12345u;
            const int run = 2 + (int)((seed >> 16) % 9);
            if ((seed >> 8) % 3 == 0)
                std::fill(row.begin() + x * 3, row.begin() + (x + run) * 3, 0);
            x += run + 3;
        }
        page.PutRowCol(y, 0, row.data(), row.size());
    }
}

std::vector<BYTE> ReadBytes(const char* path)
{
    std::vector<BYTE> bytes;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), (DWORD)bytes.size(), &read, nullptr);
    ::CloseHandle(file);
    return bytes;
}

CLeafmarkDoc* NewDoc()
{
    CLeafmarkDoc* doc = static_cast<CLeafmarkDoc*>(RUNTIME_CLASS(CLeafmarkDoc)->CreateObject());
    doc->m_bAutoDelete = FALSE;
    return doc;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? atoi(argv[1]) : 3;
    int pages = argc > 2 ? atoi(argv[2]) : 50;
    runs = std::max(runs, 1);
    pages = std::max(pages, 1);
    HMODULE resources = bench::LoadProgramResources();
    if (!resources)
        return 1;
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string saved = std::string(temp) + "bench_docfile.pdt";
    const std::string copied = std::string(temp) + "bench_docfile_copy.pdt";

    CLeafmarkDoc* doc = NewDoc();
    for (int i = 0; i < pages; ++i) {
        LBitmapBase page;
        MakePage(page, i);
        if (i == 0)
            doc->CreateFromBitmap(&page, 0, 0);
        else
            doc->AppendPageTakingBitmap(page);
    }
    // The first save makes every page's PNG form; the pages are unchanged from here on.
    if (!doc->OnSaveDocument(saved.c_str())) {
        fprintf(stderr, "the first save failed\n");
        return 1;
    }
    const SIZE_T before = WorkingSet();
    const SIZE_T after = PeakDuring([&] { doc->OnSaveDocument(saved.c_str()); });
    double save = Best(runs, [&] { doc->OnSaveDocument(saved.c_str()); });
    double copy = Best(runs, [&] { ::CopyFileA(saved.c_str(), copied.c_str(), FALSE); });
    const size_t fileSize = ReadBytes(saved.c_str()).size();

    double open = Best(runs, [&] {
        CLeafmarkDoc* read = NewDoc();
        if (!read->OnOpenDocument(saved.c_str()))
            fprintf(stderr, "the file did not open\n");
        read->DeleteAllObjectsAndPages();
        delete read;
    });
    double readBytes = Best(runs, [&] { ReadBytes(saved.c_str()); });

    const double pageImage = 2480.0 * 3508 * 3 / 1048576;
    printf("%d pages, file %.1f MB\n", pages, fileSize / 1048576.0);
    printf("%-22s %10s %10s %8s\n", "", "ours ms", "peer ms", "ratio");
    printf("%-22s %10.1f %10.1f %8.2f\n", "save vs copy", save, copy, save / copy);
    printf("%-22s %10.1f %10.1f %8.2f\n", "open vs read", open, readBytes, open / readBytes);
    printf("save's peak above the document: %.1f MB (one page image: %.1f MB)\n",
           (after > before ? after - before : 0) / 1048576.0, pageImage);
    doc->DeleteAllObjectsAndPages();
    delete doc;
    ::DeleteFileA(saved.c_str());
    ::DeleteFileA(copied.c_str());
    ::FreeLibrary(resources);
    return 0;
}
