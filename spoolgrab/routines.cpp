#include "routines.h"
#include <stdio.h>
#include <string.h>

BOOL ReplaceExtension(char* path, size_t size, const char* extension)
{
    size_t length = strlen(path);
    for (size_t i = length; i-- > 1;) {
        if (path[i] != '.')
            continue;
        size_t extensionLength = strlen(extension);
        if (i + 1 + extensionLength >= size)
            return FALSE;
        memcpy(path + i + 1, extension, extensionLength + 1);
        return TRUE;
    }
    return TRUE;
}

static unsigned long long Ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

BOOL IsCreatedWithinHour(const FILETIME& now, const FILETIME& created)
{
    // The limit is the file time of 1 January 1601, 01:00:00.000: one hour after the epoch.
    SYSTEMTIME oneHour = {};
    oneHour.wYear = 1601;
    oneHour.wMonth = 1;
    oneHour.wDay = 1;
    oneHour.wHour = 1;
    FILETIME limit = {};
    if (!SystemTimeToFileTime(&oneHour, &limit))
        return FALSE;
    return Ticks(now) - Ticks(created) < Ticks(limit) ? TRUE : FALSE;
}

void ShowErrorBox(const char* text)
{
    MessageBoxA(nullptr, text, "Pressline", MB_ICONERROR | MB_OK);
}

namespace {

// The decimal number after "~emf" in a spool file's name, leading zeros skipped: where its
// digits start and how many there are (0 when the name has no number there).
const char* SpoolNumber(const char* name, size_t& digits)
{
    const char* p = name;
    if (_strnicmp(p, "~emf", 4) == 0)
        p += 4;
    const char* start = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    digits = (size_t)(p - start);
    while (digits > 1 && *start == '0') {
        ++start;
        --digits;
    }
    return start;
}

}  // namespace

bool IsSpoolFileBefore(const char* a, const char* b)
{
    size_t digitsA = 0;
    size_t digitsB = 0;
    const char* numberA = SpoolNumber(a, digitsA);
    const char* numberB = SpoolNumber(b, digitsB);
    if ((digitsA == 0) != (digitsB == 0))
        return digitsA != 0;
    if (digitsA != digitsB)
        return digitsA < digitsB;
    int order = strncmp(numberA, numberB, digitsA);
    if (order != 0)
        return order < 0;
    return _stricmp(a, b) < 0;
}

BOOL IsMetafileHeader(const BYTE* bytes, size_t size)
{
    // ENHMETAHEADER: iType at 0, nSize at 4, dSignature at 40.
    if (!bytes || size < 44)
        return FALSE;
    DWORD type = 0;
    DWORD recordSize = 0;
    DWORD signature = 0;
    memcpy(&type, bytes, 4);
    memcpy(&recordSize, bytes + 4, 4);
    memcpy(&signature, bytes + 40, 4);
    return type == EMR_HEADER && recordSize >= 88 && signature == ENHMETA_SIGNATURE ? TRUE : FALSE;
}

BOOL IsMetafileFile(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BYTE head[44];
    DWORD read = 0;
    BOOL ok = ReadFile(file, head, sizeof head, &read, nullptr);
    CloseHandle(file);
    return ok && IsMetafileHeader(head, read);
}

BOOL CreateJobFile(const char* folder, DWORD start, char* path, size_t size)
{
    // Enough tries to step over every job file a burst of runs can have made in one tick.
    for (DWORD i = 0; i < 4096; ++i) {
        int length = snprintf(path, size, "%s%08x.INI", folder, (unsigned)(start + i));
        if (length < 0 || (size_t)length >= size)
            return FALSE;
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return TRUE;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    return FALSE;
}

BOOL FormatTakenEntry(const WIN32_FIND_DATAA& found, char* line, size_t size)
{
    int length = snprintf(line, size, "%08lx%08lx %08lx%08lx %08lx%08lx %s", found.ftCreationTime.dwHighDateTime,
                          found.ftCreationTime.dwLowDateTime, found.ftLastWriteTime.dwHighDateTime,
                          found.ftLastWriteTime.dwLowDateTime, found.nFileSizeHigh, found.nFileSizeLow,
                          found.cFileName);
    return length >= 0 && (size_t)length < size;
}

BOOL IsCreatedForThisRun(const FILETIME& created, const FILETIME& start, BOOL hasPrevious,
                         const FILETIME& previousStart)
{
    if (!IsCreatedWithinHour(start, created))
        return FALSE;
    return !hasPrevious || Ticks(created) > Ticks(previousStart) ? TRUE : FALSE;
}
