// spoolgrab: collects the enhanced-metafile pages that the "Pressline" printer spooled into the
// user's temporary folder, describes the job in a job file there and hands it to the running
// pressapp (starting it when needed) through the clipboard format "Pressline GetFiles" and the
// message WM_USER+6. The command line is the job's document name. The exit code is always 0.
#include <windows.h>
#include <winspool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "routines.h"
#include "protocol/HandOverRecord.h"

namespace {

const char kPrinterName[] = "Pressline";
const char kProductName[] = "Pressline";
const char kInvalidPage[] = "Invalid metafile";

void WriteNumber(const char* section, const char* key, int value, const char* jobFile)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA(section, key, text, jobFile);
}

// The [Device] and [Document] sections; FALSE when the printer is missing or unreadable (the
// user has been told).
BOOL WriteJobHeader(const char* documentName, const char* jobFile)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char*>(kPrinterName), &printer, nullptr)) {
        MessageBoxA(nullptr, "OpenPrinter() error!", "Pressline", MB_SYSTEMMODAL);
        return FALSE;
    }
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    if (needed == 0) {
        ClosePrinter(printer);
        return FALSE;
    }
    BYTE* buffer = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, needed));
    if (!buffer || !GetPrinterA(printer, 2, buffer, needed, &needed)) {
        MessageBoxA(nullptr, "GetPrinter() error!", "Pressline", MB_SYSTEMMODAL);
        if (buffer)
            HeapFree(GetProcessHeap(), 0, buffer);
        ClosePrinter(printer);
        return FALSE;
    }
    const PRINTER_INFO_2A* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer);
    WritePrivateProfileStringA("Device", "DeviceName", kPrinterName, jobFile);
    WritePrivateProfileStringA("Document", "Name", documentName, jobFile);
    if (info->pDevMode) {
        WriteNumber("Document", "Resolution", info->pDevMode->dmPrintQuality, jobFile);
        WriteNumber("Document", "Orientation", info->pDevMode->dmOrientation, jobFile);
        WriteNumber("Document", "PaperSize", info->pDevMode->dmPaperSize, jobFile);
    }
    HeapFree(GetProcessHeap(), 0, buffer);
    ClosePrinter(printer);
    return TRUE;
}

// Copies every spool file younger than an hour to a page file with the extension "emf" and
// lists it under [Pages]; the number of pages listed.
int CollectPages(const char* folder, const char* jobFile)
{
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s~emf*.tmp", folder) >= (int)sizeof pattern)
        return 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    int pages = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (!IsCreatedWithinHour(now, found.ftCreationTime))
            continue;
        char source[MAX_PATH];
        char target[MAX_PATH];
        // A name that does not fit the path buffers is skipped rather than cut short: a cut
        // name would be another file.
        if (snprintf(source, sizeof source, "%s%s", folder, found.cFileName) >= (int)sizeof source)
            continue;
        strcpy(target, source);
        if (!ReplaceExtension(target, sizeof target, "emf"))
            continue;
        ++pages;
        WriteNumber("Pages", "Count", pages, jobFile);
        char key[16];
        snprintf(key, sizeof key, "File%d", pages - 1);
        BOOL copied = CopyFileA(source, target, FALSE);
        WritePrivateProfileStringA("Pages", key, copied ? target : kInvalidPage, jobFile);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return pages;
}

// Deletes the page files listed in the job file (not the entries of failed copies).
void DeletePages(int pages, const char* jobFile)
{
    for (int i = 0; i < pages; ++i) {
        char key[16];
        char path[MAX_PATH] = "";
        snprintf(key, sizeof key, "File%d", i);
        GetPrivateProfileStringA("Pages", key, "", path, sizeof path, jobFile);
        if (path[0] && strcmp(path, kInvalidPage) != 0)
            DeleteFileA(path);
    }
}

HWND FindMainWindow()
{
    HWND window = FindWindowA(kHandOverWindowClass, nullptr);
    if (window)
        return window;
    char program[MAX_PATH] = "";
    GetProfileStringA("Pressline", "EXEPATHLONG", "", program, sizeof program);
    if (!program[0])
        return nullptr;
    char command[MAX_PATH + 2];
    snprintf(command, sizeof command, "\"%s\"", program);
    if (WinExec(command, SW_SHOW) <= 31)
        return nullptr;
    return FindWindowA(kHandOverWindowClass, nullptr);
}

// Puts the record on the open clipboard; FALSE when the clipboard did not take it.
BOOL PutRecord(const HandOverRecord& record, UINT format)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof record);
    if (!memory)
        return FALSE;
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return FALSE;
    }
    memcpy(data, &record, sizeof record);
    GlobalUnlock(memory);
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char folder[MAX_PATH];
    DWORD folderLength = GetTempPathA(sizeof folder, folder);
    // The job file's name adds 12 characters to the folder.
    if (folderLength == 0 || folderLength + 12 >= sizeof folder)
        return 0;
    char jobFile[MAX_PATH];
    snprintf(jobFile, sizeof jobFile, "%s%08x.INI", folder, (unsigned)GetTickCount());

    int pages = 0;
    if (WriteJobHeader(commandLine ? commandLine : "", jobFile))
        pages = CollectPages(folder, jobFile);
    if (pages == 0) {
        DeleteFileA(jobFile);
        return 0;
    }

    HandOverRecord record;
    memset(&record, 0, sizeof record);
    record.count = 1;
    record.entrySize = MAX_PATH;
    strcpy(record.jobFile, jobFile);

    UINT format = RegisterClipboardFormatA(kHandOverClipboardFormat);
    if (!OpenClipboard(nullptr))
        return 0;
    EmptyClipboard();

    HWND window = FindMainWindow();
    if (window) {
        BOOL handedOver = PutRecord(record, format);
        CloseClipboard();
        if (handedOver) {
            BringWindowToTop(window);
            PostMessageA(window, kHandOverMessage, 0, 0);
        }
        return 0;
    }
    CloseClipboard();
    DeletePages(pages, jobFile);
    char text[128];
    snprintf(text, sizeof text, "Required version of %s not found on your computer.", kProductName);
    ShowErrorBox(text);
    return 0;
}
