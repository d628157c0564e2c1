// Native file benchmark: a document of A4 pages at 300 dpi (2480 x 3508, 24 bits) that look like
// printed text (black strokes on white), saved once so that every page's PNG form exists; then,
// best of the runs: the save of the unchanged document against CopyFile of the file it wrote,
// and the reopening of that file against reading its bytes. Prints the times, the ratios and
// the peak memory the save took above the document's own, against one page image. With
// BENCH_STAGES set, the steps of a save and an open are then timed one by one.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "ViewBench.h"
#include "NativeDocFile.h"
#include "PageInfo.h"
#include "lmemfile.h"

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


// Where the time of a save and an open goes: the steps each one takes, timed one by one over
// the same document and file (best of the runs).
void PrintStages(CLeafmarkDoc* doc, const std::string& saved, const std::string& folder, int runs)
{
    printf("stages (best of %d, ms):\n", runs);
    // Save: the temporary file made beside the target and renamed over a copy of it.
    const std::string target = folder + "bench_docfile_stage.pdt";
    ::CopyFileA(saved.c_str(), target.c_str(), FALSE);
    printf("  %-34s %8.1f\n", "save: temporary file and rename", Best(runs, [&] {
        char temp[MAX_PATH];
        ::GetTempFileNameA(folder.c_str(), "fw", 0, temp);
        CFile file(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Close();
        ::MoveFileExA(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }));
    std::vector<PAGEINFO*> pages;
    for (int i = 0; i < doc->GetPageCount(); ++i)
        pages.push_back(doc->GetPageInfo(i));
    printf("  %-34s %8.1f\n", "save: page images' PNG forms read", Best(runs, [&] {
        for (PAGEINFO* page : pages) {
            CFile cache;
            page->CreateCacheFile(cache, CFile::modeRead | CFile::shareDenyWrite);
            std::vector<BYTE> step(256 * 1024);
            while (cache.Read(step.data(), (UINT)step.size()) == step.size()) {
            }
        }
    }));
    const std::vector<BYTE> bytes = ReadBytes(saved.c_str());
    printf("  %-34s %8.1f\n", "save: its bytes written to a file", Best(runs, [&] {
        CFile file(target.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), (UINT)bytes.size());
        file.Close();
    }));
    // Open: the file read into memory as the reader takes it, checked, and each page image
    // looked at and kept as its page's PNG form.
    printf("  %-34s %8.1f\n", "open: file read into memory", Best(runs, [&] {
        CFile file(saved.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load);
        std::vector<BYTE> whole((size_t)ar.Remaining());
        ar.ReadExact(whole.data(), (UINT)whole.size());
        CMemFile memory(std::move(whole));
    }));
    NATIVEFILE file;
    printf("  %-34s %8.1f\n", "open: file checked", Best(runs, [&] {
        CheckNativeDocFile(bytes.data(), bytes.size(), file);
    }));
    std::vector<std::pair<const BYTE*, size_t>> images;
    for (const NATIVERECORD& record : file.records) {
        if (record.tag != NTAG_IMAGES)
            continue;
        size_t at = record.offset + 4 + NATIVE_IMAGE_HEAD_SIZE;
        for (int i = 0; i < doc->GetPageCount(); ++i) {
            int32_t n = 0;
            std::memcpy(&n, bytes.data() + at + 8, 4);
            images.emplace_back(bytes.data() + at + 12, (size_t)n);
            at += 12 + (size_t)n;
        }
    }
    printf("  %-34s %8.1f\n", "open: images copied out, info", Best(runs, [&] {
        LBuffer buffer;
        for (auto& image : images) {
            buffer.Bytes().assign(image.first, image.first + image.second);
            LFILEINFO info;
            LMemoryFile().GetInfo(buffer, &info);
        }
    }));
    printf("  %-34s %8.1f\n", "open: images' chunks checked", Best(runs, [&] {
        for (auto& image : images)
            CheckPngChunks(image.first, image.second);
    }));
    printf("  %-34s %8.1f\n", "open: images kept as PNG forms", Best(runs, [&] {
        std::vector<std::unique_ptr<PAGEINFO>> made;
        for (auto& image : images) {
            made.emplace_back(new PAGEINFO(doc));
            made.back()->CacheImage(image.first, (int32_t)image.second);
        }
    }));
    ::DeleteFileA(target.c_str());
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
    if (::GetEnvironmentVariableA("BENCH_STAGES", nullptr, 0))
        PrintStages(doc, saved, temp, runs);
    doc->DeleteAllObjectsAndPages();
    delete doc;
    ::DeleteFileA(saved.c_str());
    ::DeleteFileA(copied.c_str());
    ::FreeLibrary(resources);
    return 0;
}
