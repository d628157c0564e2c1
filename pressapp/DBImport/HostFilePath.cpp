#include "HostFilePath.h"
#include <vector>
#include "UtilFn.h"

CString HostFilePath(const CString& path)
{
    DEF_TRY("HostFilePath")
        typedef char*(CDECL * UnixFileName)(const WCHAR*);
        HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
        UnixFileName toUnix = kernel ? (UnixFileName)(void*)::GetProcAddress(kernel, "wine_get_unix_file_name") : nullptr;
        if (!toUnix)
            return path;
        int wide = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
        if (wide <= 0)
            return path;
        std::vector<WCHAR> buffer((size_t)wide);
        ::MultiByteToWideChar(CP_ACP, 0, path, -1, buffer.data(), wide);
        char* unixPath = toUnix(buffer.data());
        if (!unixPath)
            return path;
        CString result(unixPath);
        ::HeapFree(::GetProcessHeap(), 0, unixPath);
        return result;
    DEF_CATCH(path)
}
