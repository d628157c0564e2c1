#include "UtilFn.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

const int kSignificant = 16;

void ShowPlainBox(const char* text)
{
    ::MessageBoxA(::GetActiveWindow(), text, AfxGetAppName(), MB_OK);
}

}  // namespace

void MessageInt(int value)
{
    DEF_TRY("MessageInt")
        char text[16];
        snprintf(text, sizeof text, "%d", value);
        ShowPlainBox(text);
    DEF_CATCH_VOID
}

void MessageHex(int value)
{
    DEF_TRY("MessageHex")
        char text[16];
        snprintf(text, sizeof text, "%x", (unsigned)(uint32_t)value);
        ShowPlainBox(text);
    DEF_CATCH_VOID
}

CString FormatDoubleFixed(double value)
{
    DEF_TRY("FormatDoubleFixed")
        if (!std::isfinite(value)) {
            char text[16];
            snprintf(text, sizeof text, "%f", value);
            return CString(text);
        }
        const double magnitude = std::fabs(value);
        // Decimal digits of the magnitude and the position of the point among them ("125", 2
        // for 12.5; "25", -2 for 0.0025). At most 16 significant digits: the further places of a
        // double show its binary rounding error (0.0025 as 0.0025000000000000001).
        auto digitsOf = [magnitude](int significant, std::string& digits) {
            char text[64];
            snprintf(text, sizeof text, "%.*e", significant - 1, magnitude);
            const char* e = strchr(text, 'e');
            digits.clear();
            for (const char* p = text; p < e; ++p)
                if (*p != '.')
                    digits += *p;
            return atoi(e + 1) + 1;
        };
        std::string digits;
        int point = digitsOf(kSignificant, digits);
        const int significant = point + 20 < kSignificant ? point + 20 : kSignificant;
        if (significant <= 0)
            return CString("0");
        if (significant < kSignificant)
            point = digitsOf(significant, digits);

        std::string text = value < 0 ? "-" : "";
        if (point > 0) {
            if ((int)digits.size() < point)
                digits.append(point - digits.size(), '0');
            text += digits.substr(0, point) + "." + digits.substr(point);
        } else {
            text += "0." + std::string(-point, '0') + digits;
        }
        while (text.size() > 1) {
            const char last = text.back();
            if (last != '0' && last != '.')
                break;
            text.pop_back();
            if (last == '.')
                break;
        }
        return CString(text.c_str());
    DEF_CATCH(CString())
}

void MessageDouble(double value)
{
    DEF_TRY("MessageDouble")
        ShowPlainBox(FormatDoubleFixed(value));
    DEF_CATCH_VOID
}

void ShowLastError(const char* text)
{
    const DWORD error = ::GetLastError();
    DEF_TRY("ShowLastError")
        if (error == 0)
            return;
        char system[1024] = "";
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), system, sizeof system, nullptr);
        CString message;
        message.Format("%s\n%d: %s", text ? text : "", (int)error, system);
        ::MessageBoxA(nullptr, message, "Last error", MB_OK | MB_ICONERROR);
    DEF_CATCH_VOID
}
