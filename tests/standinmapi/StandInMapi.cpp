// The stand-in mail library: MAPISendDocuments of the simple mail interface, recording its call.
#include <windows.h>
#include <cstdlib>
#include <string>

namespace {

HMODULE g_module = nullptr;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

#ifndef STANDIN_WITHOUT_SEND_DOCUMENTS
namespace {

// A file beside this library.
std::string Beside(const std::string& name)
{
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(g_module, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\')
        --n;
    return std::string(path, n) + name;
}

std::string ReadSmallFile(const std::string& path)
{
    std::string text;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[64];
    DWORD read = 0;
    if (::ReadFile(file, buffer, sizeof buffer, &read, nullptr))
        text.assign(buffer, read);
    ::CloseHandle(file);
    return text;
}

void Append(const std::string& path, const std::string& text)
{
    HANDLE file = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), (DWORD)text.size(), &written, nullptr);
    ::CloseHandle(file);
}

// The items of a list joined by the delimiter's first character.
std::string Item(const std::string& list, char delimiter, size_t index)
{
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = list.find(delimiter, start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    const size_t end = list.find(delimiter, start);
    return list.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct OtherWindows {
    HWND owner;
    std::string titles;
};

BOOL CALLBACK AddEnabledWindow(HWND hwnd, LPARAM lParam)
{
    OtherWindows* others = reinterpret_cast<OtherWindows*>(lParam);
    if (hwnd != others->owner && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
        char title[128] = "";
        ::GetWindowTextA(hwnd, title, sizeof title);
        others->titles += (others->titles.empty() ? "" : ",") + std::string(title);
    }
    return TRUE;
}

// The titles of the caller's other visible top-level windows that are still enabled.
std::string EnabledOtherWindows(HWND owner)
{
    OtherWindows others{owner, std::string()};
    ::EnumThreadWindows(::GetCurrentThreadId(), AddEnabledWindow, reinterpret_cast<LPARAM>(&others));
    return others.titles;
}

size_t Count(const std::string& list, char delimiter)
{
    size_t count = 1;
    for (char c : list)
        count += c == delimiter;
    return count;
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI MAPISendDocuments(ULONG_PTR ulUIParam, LPSTR lpszDelimChar,
                                                                 LPSTR lpszFilePaths, LPSTR lpszFileNames,
                                                                 ULONG ulReserved)
{
    const std::string delimiter = lpszDelimChar ? lpszDelimChar : "(null)";
    const std::string paths = lpszFilePaths ? lpszFilePaths : "(null)";
    const std::string names = lpszFileNames ? lpszFileNames : "(null)";
    HWND owner = reinterpret_cast<HWND>(ulUIParam);
    char ownerClass[256] = "";
    if (owner)
        ::GetClassNameA(owner, ownerClass, sizeof ownerClass);
    std::string record = "delimiter=" + delimiter + "\npaths=" + paths + "\nnames=" + names +
                         "\nreserved=" + std::to_string(ulReserved) + "\nowner_class=" + ownerClass +
                         "\ncapture=" + std::string(owner && ::GetCapture() == owner ? "1" : "0") +
                         "\nenabled_others=" + EnabledOtherWindows(owner) + "\n";
    const char split = delimiter.empty() ? ';' : delimiter[0];
    const size_t count = Count(paths, split);
    for (size_t i = 0; i < count; ++i) {
        const std::string path = Item(paths, split, i), name = Item(names, split, i);
        WIN32_FILE_ATTRIBUTE_DATA data;
        const bool exists = ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) != 0;
        record += "file=" + path + "\nexists=" + (exists ? "1" : "0") +
                  "\nsize=" + std::to_string(exists ? data.nFileSizeLow : 0) + "\n";
        if (exists && !name.empty())
            ::CopyFileA(path.c_str(), Beside("sent_" + name).c_str(), FALSE);
    }
    Append(Beside("mapi_sent.txt"), record + "\n");
    return (ULONG)std::strtoul(ReadSmallFile(Beside("mapi_result.txt")).c_str(), nullptr, 10);
}
#endif
