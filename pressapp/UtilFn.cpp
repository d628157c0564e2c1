#include "UtilFn.h"
#include <string>

CString GetErrorLogPath()
{
    // GetModuleFileNameA truncates silently when the buffer is short: grow until it fits.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, &path[0], (DWORD)path.size());
        if (n == 0)
            return CString("error.log");
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of('\\');
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    return CString(path + "error.log");
}

CString FormatErrorLogEntry(const SYSTEMTIME& utcTime, const char* text)
{
    CString entry;
    entry.Format("%u.%u.%u  %u:%u:%u\r\n%s\r\n\r\n", utcTime.wDay, utcTime.wMonth, utcTime.wYear,
                 utcTime.wHour, utcTime.wMinute, utcTime.wSecond, text ? text : "");
    return entry;
}

bool WriteErrorLog(const char* logPath, const SYSTEMTIME& utcTime, const char* text)
{
    try {
        CString entry = FormatErrorLogEntry(utcTime, text);
        // No sharing: a writer that meets the file held by another drops its entry.
        HANDLE file = CreateFileA(logPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        LARGE_INTEGER zero = {};
        bool ok = SetFilePointerEx(file, zero, nullptr, FILE_END) &&
                  WriteFile(file, entry.c_str(), (DWORD)entry.GetLength(), &written, nullptr) &&
                  written == (DWORD)entry.GetLength();
        CloseHandle(file);
        return ok;
    } catch (...) {
        return false;
    }
}

void WriteErrorLog(const char* text)
{
    try {
        SYSTEMTIME now;
        GetSystemTime(&now);
        WriteErrorLog(GetErrorLogPath(), now, text);
    } catch (...) {
    }
}

void LogException(const char* sourceFile, int line, const char* functionName) noexcept
{
    try {
        CString text;
        text.Format("Exception (DEF_TRY - DEF_CATCH)\r\nFile %s\r\nLine %d\r\nFunction %s",
                    sourceFile ? sourceFile : "", line, functionName ? functionName : "");
        WriteErrorLog(text);
    } catch (...) {
    }
}
