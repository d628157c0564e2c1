// spoolmaker: helper of the print-capture end-to-end tests (console program, plain Win32).
//   spoolmaker temp                          prints "temp=<the temporary folder>"
//   spoolmaker spool NAME AGE_SECONDS        writes an enhanced metafile NAME in the temporary
//                                            folder, created AGE_SECONDS ago (negative: in the
//                                            future); prints "path=<its full path>"
//   spoolmaker pages JOB COUNT DPI           writes the A4 pages 1 to COUNT of print job JOB as
//                                            the enhanced metafiles "~emf<page>_<job>.tmp" in the
//                                            temporary folder, made for a DPI-dot printer: each
//                                            filled with the colour PageColour gives, the job and
//                                            page written in a corner; prints "path=" for each
//   spoolmaker print CAPTURE DPI WAIT JOB:COUNT...
//                                            prints the jobs as the printer would: for each job
//                                            its pages (as "pages") and then the capture program
//                                            CAPTURE started with the document name "Job <JOB>";
//                                            WAIT 1 waits for each run before the next job, 0 lets
//                                            the runs overlap; waits for all and prints
//                                            "job=<JOB> exit=<code>" for each
//   spoolmaker profile-set SECTION KEY [VALUE]  writes a WIN.INI value; without VALUE deletes the key
//   spoolmaker hold-clipboard SECONDS        holds the clipboard open for SECONDS, as a program
//                                            that does not let it go; prints "held=1" once it has it
//   spoolmaker mute-main SECONDS             shows a window of the main program's class for at most
//                                            SECONDS that never answers the hand-over: its process
//                                            ends when the message arrives; closing the window ends
//                                            it too; prints "hwnd=<window>"
// Exit code 0 when done, 2 on a usage error or a failing system call (explained on stderr).
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "HandOverRecord.h"

namespace {

// A "key=value" line; backslashes doubled, as guitool writes its values (tests/e2e/lib.sh reads
// both the same way).
void PrintField(const char* key, const char* value)
{
    printf("%s=", key);
    for (const char* c = value; *c; ++c) {
        if (*c == '\\')
            putchar('\\');
        putchar(*c);
    }
    printf("\n");
}

int Fail(const char* what)
{
    fprintf(stderr, "spoolmaker: %s failed (error %lu)\n", what, GetLastError());
    return 2;
}

int Temp()
{
    char folder[MAX_PATH] = "";
    if (!GetTempPathA(MAX_PATH, folder))
        return Fail("GetTempPath");
    PrintField("temp", folder);
    return 0;
}

int Spool(const char* name, long long ageSeconds)
{
    char path[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, path);
    if (!length || length + strlen(name) >= MAX_PATH)
        return Fail("GetTempPath");
    strcat(path, name);
    RECT frame = {0, 0, 2100, 2970};   // A4 in 0.01 mm
    HDC dc = CreateEnhMetaFileA(nullptr, path, &frame, "spoolmaker\0page\0");
    if (!dc)
        return Fail("CreateEnhMetaFile");
    Rectangle(dc, 10, 10, 200, 100);
    TextOutA(dc, 20, 40, name, (int)strlen(name));
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile)
        return Fail("CloseEnhMetaFile");
    DeleteEnhMetaFile(metafile);

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    ticks.QuadPart -= (unsigned long long)(ageSeconds * 10000000LL);
    FILETIME created;
    created.dwLowDateTime = ticks.LowPart;
    created.dwHighDateTime = ticks.HighPart;
    HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail("CreateFile");
    // Wine cannot set a Linux file's birth time and reports the last-write time as the creation
    // time instead, so both are set.
    BOOL set = SetFileTime(file, &created, nullptr, &created);
    CloseHandle(file);
    if (!set)
        return Fail("SetFileTime");
    PrintField("path", path);
    return 0;
}

// The colour a page of a print job is filled with, so that each page can be told from any other
// one by a single pixel: red from the job (1 to 26), green from the page (1 to 200).
COLORREF PageColour(int job, int page)
{
    return RGB(16 + 8 * job, 20 + page, 200);
}

int Page(const char* name, int job, int page, int dpi)
{
    if (job < 1 || job > 26 || page < 1 || page > 200 || dpi < 72 || dpi > 600) {
        fprintf(stderr, "spoolmaker: job 1-26, page 1-200, dpi 72-600\n");
        return 2;
    }
    char path[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, path);
    if (!length || length + strlen(name) >= MAX_PATH)
        return Fail("GetTempPath");
    strcat(path, name);
    // Drawn in the printer's dots; the header then names that printer as the reference device.
    const int width = (int)(210 * dpi / 25.4 + 0.5);
    const int height = (int)(297 * dpi / 25.4 + 0.5);
    RECT frame = {0, 0, 21000, 29700};
    HDC dc = CreateEnhMetaFileA(nullptr, path, &frame, "spoolmaker\0page\0");
    if (!dc)
        return Fail("CreateEnhMetaFile");
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(PageColour(job, page));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    char text[64];
    snprintf(text, sizeof text, "Job %d Page %d", job, page);
    HFONT font = CreateFontA(-dpi / 4, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, dpi / 4, dpi / 4, text, (int)strlen(text));
    SelectObject(dc, old);
    DeleteObject(font);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile)
        return Fail("CloseEnhMetaFile");
    DeleteEnhMetaFile(metafile);

    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail("CreateFile");
    ENHMETAHEADER header;
    DWORD done = 0;
    BOOL ok = ReadFile(file, &header, sizeof header, &done, nullptr) && done == sizeof header;
    if (ok) {
        header.szlDevice.cx = width;
        header.szlDevice.cy = height;
        header.szlMillimeters.cx = 210;
        header.szlMillimeters.cy = 297;
        header.szlMicrometers.cx = 210000;
        header.szlMicrometers.cy = 297000;
        header.rclBounds = {0, 0, width - 1, height - 1};
        ok = SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
             WriteFile(file, &header, sizeof header, &done, nullptr) && done == sizeof header;
    }
    CloseHandle(file);
    if (!ok)
        return Fail("rewriting the metafile header");
    PrintField("path", path);
    return 0;
}

int Pages(int job, int count, int dpi)
{
    for (int page = 1; page <= count; ++page) {
        char name[32];
        snprintf(name, sizeof name, "~emf%d_%d.tmp", page, job);
        if (int rc = Page(name, job, page, dpi))
            return rc;
    }
    return 0;
}

int Print(int argc, char** argv)
{
    const char* capture = argv[2];
    const int dpi = atoi(argv[3]);
    const bool wait = atoi(argv[4]) != 0;
    struct Run {
        int job;
        HANDLE process;
    };
    Run runs[64];
    int started = 0;
    for (int i = 5; i < argc && started < 64; ++i) {
        int job = 0;
        int count = 0;
        if (sscanf(argv[i], "%d:%d", &job, &count) != 2) {
            fprintf(stderr, "spoolmaker: a job is JOB:COUNT, not %s\n", argv[i]);
            return 2;
        }
        if (int rc = Pages(job, count, dpi))
            return rc;
        char command[MAX_PATH + 64];
        snprintf(command, sizeof command, "\"%s\" Job %d", capture, job);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return Fail("CreateProcess");
        CloseHandle(process.hThread);
        runs[started++] = {job, process.hProcess};
        if (wait)
            WaitForSingleObject(process.hProcess, INFINITE);
    }
    for (int i = 0; i < started; ++i) {
        WaitForSingleObject(runs[i].process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(runs[i].process, &code);
        CloseHandle(runs[i].process);
        printf("job=%d exit=%lu\n", runs[i].job, code);
    }
    return 0;
}

int ProfileSet(const char* section, const char* key, const char* value)
{
    if (!WriteProfileStringA(section, key, value))
        return Fail("WriteProfileString");
    return 0;
}

}  // namespace

int HoldClipboard(int seconds)
{
    // Opened for a window of its own: Wine lets every opener without a window share an opening
    // without one.
    HWND owner = CreateWindowA("Static", "clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!owner)
        return Fail("CreateWindow");
    if (!OpenClipboard(owner))
        return Fail("OpenClipboard");
    PrintField("held", "1");
    fflush(stdout);
    Sleep(seconds * 1000);
    CloseClipboard();
    DestroyWindow(owner);
    return 0;
}

LRESULT CALLBACK MuteMainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    // The process ends with the hand-over message unanswered: the sender's wait fails.
    if (msg == kHandOverMessage)
        ExitProcess(5);
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

int MuteMain(int seconds)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MuteMainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kHandOverWindowClass;
    if (!RegisterClassA(&wc))
        return Fail("RegisterClass");
    HWND window = CreateWindowA(kHandOverWindowClass, "Mute main window", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, wc.hInstance, nullptr);
    if (!window)
        return Fail("CreateWindow");
    char text[32];
    snprintf(text, sizeof text, "%lu", (unsigned long)(ULONG_PTR)window);
    PrintField("hwnd", text);
    fflush(stdout);
    SetTimer(window, 1, seconds * 1000, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == window)
            break;
        DispatchMessageA(&msg);
    }
    if (IsWindow(window))
        DestroyWindow(window);
    return 0;
}

int main(int argc, char** argv)
{
    // Plain "\n" line ends, as the tests' readers expect.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 2 && strcmp(argv[1], "temp") == 0)
        return Temp();
    if (argc == 4 && strcmp(argv[1], "spool") == 0)
        return Spool(argv[2], atoll(argv[3]));
    if (argc == 5 && strcmp(argv[1], "pages") == 0)
        return Pages(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc >= 6 && strcmp(argv[1], "print") == 0)
        return Print(argc, argv);
    if (argc == 3 && strcmp(argv[1], "hold-clipboard") == 0)
        return HoldClipboard(atoi(argv[2]));
    if (argc == 3 && strcmp(argv[1], "mute-main") == 0)
        return MuteMain(atoi(argv[2]));
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "profile-set") == 0)
        return ProfileSet(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    fprintf(stderr, "usage: spoolmaker temp | spool NAME AGE_SECONDS | pages JOB COUNT DPI | "
                    "print CAPTURE DPI WAIT JOB:COUNT... | profile-set SECTION KEY [VALUE]\n");
    return 2;
}
