#include "routines.h"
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
