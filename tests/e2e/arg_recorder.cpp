// Stand-in for an outside program started by pressapp: writes its command line and working
// folder to "started.txt" in its own folder, then ends.
#include <windows.h>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\') --n;
    strcpy(path + n, "started.txt");
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    DWORD written;
    const char* line = GetCommandLineA();
    WriteFile(f, line, (DWORD)strlen(line), &written, nullptr);
    WriteFile(f, "\n", 1, &written, nullptr);
    WriteFile(f, cwd, (DWORD)strlen(cwd), &written, nullptr);
    WriteFile(f, "\n", 1, &written, nullptr);
    CloseHandle(f);
    return 0;
}
