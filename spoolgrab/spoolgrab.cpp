// spoolgrab: collects the enhanced-metafile pages that the "Pressline" printer spooled into the
// user's temporary folder, describes the job in a job file there and hands it to the running
// pressapp (starting it when needed) through the clipboard format "Pressline GetFiles" and the
// message WM_USER+6. The command line is the job's document name. The exit code is always 0.
// Each spool file goes to one job only, whatever number of runs overlap.
#include <windows.h>
#include <tlhelp32.h>
#include <winspool.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "routines.h"
#include "protocol/HandOverRecord.h"

namespace {

const char kPrinterName[] = "Pressline";
const char kProductName[] = "Pressline";
const char kInvalidPage[] = "Invalid metafile";
// Runs of this program take spool files and hand over their jobs one at a time.
const char kRunLockName[] = "PresslineSpoolgrab";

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

// The list of spool files already handed over, in the temporary folder: a printer's spool files
// stay after the job, and a later run must not take them again.
const char kTakenListName[] = "PresslineSpool.lst";
// The lines of the list: FormatTakenEntry's, one per spool file.
const int kTakenLineSize = MAX_PATH + 64;

std::set<std::string> ReadTakenList(const char* listPath)
{
    std::set<std::string> taken;
    FILE* list = fopen(listPath, "rb");
    if (!list)
        return taken;
    char line[kTakenLineSize];
    while (fgets(line, sizeof line, list)) {
        size_t length = strcspn(line, "\r\n");
        line[length] = '\0';
        if (length)
            taken.insert(line);
    }
    fclose(list);
    return taken;
}

// Replaces the list through a file of its own, so that a failed write leaves the old one.
void WriteTakenList(const char* listPath, const std::vector<std::string>& taken)
{
    char newPath[MAX_PATH];
    if (snprintf(newPath, sizeof newPath, "%s.new", listPath) >= (int)sizeof newPath)
        return;
    FILE* list = fopen(newPath, "wb");
    if (!list)
        return;
    bool written = true;
    for (const std::string& line : taken)
        written = written && fprintf(list, "%s\r\n", line.c_str()) > 0;
    written = fclose(list) == 0 && written;
    if (!written || !MoveFileExA(newPath, listPath, MOVEFILE_REPLACE_EXISTING))
        DeleteFileA(newPath);
}

// The time this run was started: files its printer wrote later belong to a later job.
FILETIME StartTime()
{
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return created;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return now;
}

unsigned long long Ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The start of the newest other run of this program that started before `start`; FALSE when
// there is none. Such a run is still to take (or taking) the files written before it started.
BOOL PreviousRunStart(const FILETIME& start, FILETIME& previous)
{
    char self[MAX_PATH] = "";
    if (!GetModuleFileNameA(nullptr, self, sizeof self))
        return FALSE;
    const char* selfName = strrchr(self, '\\') ? strrchr(self, '\\') + 1 : self;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL found = FALSE;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId())
            continue;
        const char* name = strrchr(entry.szExeFile, '\\') ? strrchr(entry.szExeFile, '\\') + 1 : entry.szExeFile;
        if (_stricmp(name, selfName) != 0)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        FILETIME created, exited, kernel, user;
        if (GetProcessTimes(process, &created, &exited, &kernel, &user) && Ticks(created) <= Ticks(start) &&
            (!found || Ticks(created) > Ticks(previous))) {
            previous = created;
            found = TRUE;
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

// Copies the spool files of this job to page files with the extension "emf", in page order, and
// lists them under [Pages]; the number of pages listed. The job's spool files are the enhanced
// metafiles among "~emf*.tmp" written less than an hour before this run started, after the
// previous run started, and not handed over before.
int CollectPages(const char* folder, const char* jobFile)
{
    char pattern[MAX_PATH];
    char listPath[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s~emf*.tmp", folder) >= (int)sizeof pattern ||
        snprintf(listPath, sizeof listPath, "%s%s", folder, kTakenListName) >= (int)sizeof listPath)
        return 0;
    const FILETIME start = StartTime();
    FILETIME previousStart = {};
    const BOOL hasPrevious = PreviousRunStart(start, previousStart);
    const std::set<std::string> taken = ReadTakenList(listPath);

    std::vector<std::string> stillTaken;
    std::vector<WIN32_FIND_DATAA> job;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        char key[kTakenLineSize];
        char source[MAX_PATH];
        // A name that does not fit the path buffers is skipped rather than cut short: a cut
        // name would be another file.
        if (!FormatTakenEntry(found, key, sizeof key) ||
            snprintf(source, sizeof source, "%s%s", folder, found.cFileName) >= (int)sizeof source)
            continue;
        if (taken.count(key)) {
            // Files older than an hour are never taken again; their entries can go.
            if (Ticks(found.ftCreationTime) > Ticks(start) || IsCreatedWithinHour(start, found.ftCreationTime))
                stillTaken.push_back(key);
            continue;
        }
        if (IsCreatedForThisRun(found.ftCreationTime, start, hasPrevious, previousStart) && IsMetafileFile(source))
            job.push_back(found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::stable_sort(job.begin(), job.end(), [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
        return IsSpoolFileBefore(a.cFileName, b.cFileName);
    });

    int pages = 0;
    for (const WIN32_FIND_DATAA& file : job) {
        char source[MAX_PATH];
        char target[MAX_PATH];
        char key[kTakenLineSize];
        snprintf(source, sizeof source, "%s%s", folder, file.cFileName);
        strcpy(target, source);
        if (!ReplaceExtension(target, sizeof target, "emf") || !FormatTakenEntry(file, key, sizeof key))
            continue;
        ++pages;
        WriteNumber("Pages", "Count", pages, jobFile);
        char pageKey[16];
        snprintf(pageKey, sizeof pageKey, "File%d", pages - 1);
        BOOL copied = CopyFileA(source, target, FALSE);
        WritePrivateProfileStringA("Pages", pageKey, copied ? target : kInvalidPage, jobFile);
        stillTaken.push_back(key);
    }
    WriteTakenList(listPath, stillTaken);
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

// Another program may hold the clipboard for a moment.
BOOL OpenClipboardPatiently()
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (OpenClipboard(nullptr))
            return TRUE;
        Sleep(50);
    }
    return FALSE;
}

enum HandOverResult { kHandedOver, kNoMainWindow, kNotHandedOver };

// How long a hand-over waits for the main program to take the record: it answers once it has
// read it, but may first finish the job it is taking in.
const DWORD kHandOverWait = 10 * 60 * 1000;

// The record goes to the clipboard only when there is a main window to take it, so that the
// user's clipboard stays as it was otherwise, and the run waits until the main program has read
// it: the next run's record would replace it on the clipboard.
HandOverResult HandOver(const HandOverRecord& record)
{
    HWND window = FindMainWindow();
    if (!window)
        return kNoMainWindow;
    UINT format = RegisterClipboardFormatA(kHandOverClipboardFormat);
    if (!format || !OpenClipboardPatiently())
        return kNotHandedOver;
    BOOL put = EmptyClipboard() && PutRecord(record, format);
    CloseClipboard();
    if (!put)
        return kNotHandedOver;
    BringWindowToTop(window);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, kHandOverMessage, 0, 0, SMTO_NORMAL, kHandOverWait, &answer))
        return kNotHandedOver;
    return kHandedOver;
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
    if (!CreateJobFile(folder, GetTickCount(), jobFile, sizeof jobFile))
        return 0;
    const char* documentName = commandLine ? commandLine : "";
    if (!WriteJobHeader(documentName, jobFile)) {
        DeleteFileA(jobFile);
        return 0;
    }

    HANDLE lock = CreateMutexA(nullptr, FALSE, kRunLockName);
    if (lock)
        WaitForSingleObject(lock, INFINITE);
    int pages = 0;
    HandOverResult result = kNotHandedOver;
    try {
        pages = CollectPages(folder, jobFile);
        if (pages > 0) {
            HandOverRecord record;
            memset(&record, 0, sizeof record);
            record.count = 1;
            record.entrySize = MAX_PATH;
            strcpy(record.jobFile, jobFile);
            result = HandOver(record);
        }
    } catch (...) {
        // Out of memory: the job file and whatever was copied stay for the user.
        result = kNotHandedOver;
    }
    if (lock) {
        ReleaseMutex(lock);
        CloseHandle(lock);
    }

    char text[MAX_PATH + 256];
    if (pages == 0) {
        DeleteFileA(jobFile);
    } else if (result == kNoMainWindow) {
        DeletePages(pages, jobFile);
        snprintf(text, sizeof text, "Required version of %s not found on your computer.", kProductName);
        ShowErrorBox(text);
    } else if (result == kNotHandedOver) {
        snprintf(text, sizeof text, "The print job could not be handed over to %s. Its pages are kept in the job file %s.",
                 kProductName, jobFile);
        ShowErrorBox(text);
    }
    return 0;
}
