// bench_intake: hands a print job of PAGES metafile pages at 300 dpi (A4, as a printer driver's
// spool files are recorded) to the running pressapp, the way the print-capture program does, and
// times it; then pages through the new document.
//
//   bench_intake PAGES [PAGED]
//
// Makes the page files and the job file in the temporary folder, puts the hand-over record on the
// clipboard and sends WM_USER+6 to the main window, then waits until the program has taken the
// job in (it deletes the job file when the document is whole).
// Then shows the next page PAGED times (all pages by default), each time until the window has
// painted it. Prints "key=value" lines: intake_ms, intake_ms_per_page, paging_max_ms,
// paging_median_ms, pages_shown. Exit code 0 when done, 2 on an error.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT kNextPage = 32980;  // the command of the next-page button

int Fail(const char* what)
{
    fprintf(stderr, "bench_intake: %s failed (error %lu)\n", what, GetLastError());
    return 2;
}

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// One A4 page of text lines and boxes, recorded as a driver records it: the header names a
// 300-dpi device, so the page renders at 2480 x 3508 pixels.
bool WritePage(const std::string& path, int page)
{
    RECT frame = {0, 0, 21000, 29700};  // 0.01 mm
    HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, "bench\0page\0");
    if (!dc)
        return false;
    // Logical units: the frame in 0.01 mm mapped onto the reference device.
    SetMapMode(dc, MM_HIMETRIC);
    HFONT font = CreateFontA(-420, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    for (int line = 0; line < 50; ++line) {
        char text[160];
        snprintf(text, sizeof text, "Page %d, line %d: the quick brown fox jumps over the lazy dog %d times.", page + 1,
                 line + 1, page * 50 + line);
        TextOutA(dc, 2000, -2500 - line * 500, text, (int)strlen(text));
    }
    Rectangle(dc, 1500, -1500, 19500, -28200);
    Rectangle(dc, 12000, -3000 - (page % 20) * 1000, 18000, -6000 - (page % 20) * 1000);
    SelectObject(dc, old);
    DeleteObject(font);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile)
        return false;
    DeleteEnhMetaFile(metafile);

    // The device fields of the header: 2480 x 3508 pixels on 210 x 297 mm, 300 dpi.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ENHMETAHEADER header;
    DWORD done = 0;
    bool ok = ReadFile(file, &header, sizeof header, &done, nullptr) && done == sizeof header;
    if (ok) {
        header.szlDevice.cx = 2480;
        header.szlDevice.cy = 3508;
        header.szlMillimeters.cx = 210;
        header.szlMillimeters.cy = 297;
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        ok = WriteFile(file, &header, sizeof header, &done, nullptr) && done == sizeof header;
    }
    CloseHandle(file);
    return ok;
}

bool PutRecord(const std::string& job)
{
    UINT format = RegisterClipboardFormatA("Pressline GetFiles");
    const int32_t count = 1, entrySize = MAX_PATH;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8 + entrySize);
    if (!format || !memory)
        return false;
    BYTE* record = static_cast<BYTE*>(GlobalLock(memory));
    memcpy(record, &count, 4);
    memcpy(record + 4, &entrySize, 4);
    memcpy(record + 8, job.c_str(), job.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    bool ok = SetClipboardData(format, memory) != nullptr;
    CloseClipboard();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: bench_intake PAGES [PAGED]\n");
        return 2;
    }
    const int pages = atoi(argv[1]);
    const int paged = argc > 2 ? std::min(atoi(argv[2]), pages - 1) : pages - 1;
    HWND main = FindWindowA("PresslineMainFrame", nullptr);
    if (!main)
        return Fail("FindWindow");

    char temp[MAX_PATH] = "";
    if (!GetTempPathA(MAX_PATH, temp))
        return Fail("GetTempPath");
    const std::string job = std::string(temp) + "benchjob.INI";
    DeleteFileA(job.c_str());
    WritePrivateProfileStringA("Document", "Name", "Bench Job", job.c_str());
    WritePrivateProfileStringA("Pages", "Count", std::to_string(pages).c_str(), job.c_str());
    for (int page = 0; page < pages; ++page) {
        char name[64];
        snprintf(name, sizeof name, "~bench%04d.emf", page);
        const std::string path = std::string(temp) + name;
        if (!WritePage(path, page))
            return Fail("writing a page");
        WritePrivateProfileStringA("Pages", ("File" + std::to_string(page)).c_str(), path.c_str(), job.c_str());
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, job.c_str());
    if (!PutRecord(job))
        return Fail("putting the record on the clipboard");

    DWORD_PTR answer = 0;
    const double start = Now();
    if (!SendMessageTimeoutA(main, WM_USER + 6, 0, 0, SMTO_NORMAL, 3600 * 1000, &answer))
        return Fail("handing over the job");
    // The program answers once it has read the record and then takes the job in: it is done when
    // it has deleted the job file.
    while (GetFileAttributesA(job.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (Now() - start > 3600 * 1000.0)
            return Fail("waiting for the job to be taken in");
        Sleep(5);
    }
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
    const double intake = Now() - start;
    printf("intake_ms=%.0f\nintake_ms_per_page=%.1f\n", intake, intake / pages);
    fflush(stdout);

    std::vector<double> times;
    for (int step = 0; step < paged; ++step) {
        const double from = Now();
        if (!SendMessageTimeoutA(main, WM_COMMAND, kNextPage, 0, SMTO_NORMAL, 60000, &answer))
            return Fail("showing the next page");
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
        times.push_back(Now() - from);
    }
    if (!times.empty()) {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        printf("paging_max_ms=%.0f\npaging_median_ms=%.0f\n", sorted.back(), sorted[sorted.size() / 2]);
    }
    printf("pages_shown=%d\n", (int)times.size() + 1);
    return 0;
}
