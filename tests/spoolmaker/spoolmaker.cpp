// spoolmaker: helper of the print-capture end-to-end tests (console program, plain Win32).
//   spoolmaker temp                          prints "temp=<the temporary folder>"
//   spoolmaker spool NAME AGE_SECONDS        writes an enhanced metafile NAME in the temporary
//                                            folder, created AGE_SECONDS ago (negative: in the
//                                            future); prints "path=<its full path>"
//   spoolmaker profile-set SECTION KEY [VALUE]  writes a WIN.INI value; without VALUE deletes the key
// Exit code 0 when done, 2 on a usage error or a failing system call (explained on stderr).
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

int ProfileSet(const char* section, const char* key, const char* value)
{
    if (!WriteProfileStringA(section, key, value))
        return Fail("WriteProfileString");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Plain "\n" line ends, as the tests' readers expect.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 2 && strcmp(argv[1], "temp") == 0)
        return Temp();
    if (argc == 4 && strcmp(argv[1], "spool") == 0)
        return Spool(argv[2], atoll(argv[3]));
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "profile-set") == 0)
        return ProfileSet(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    fprintf(stderr, "usage: spoolmaker temp | spool NAME AGE_SECONDS | profile-set SECTION KEY [VALUE]\n");
    return 2;
}
