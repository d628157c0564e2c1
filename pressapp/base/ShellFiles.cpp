#include "ShellFiles.h"
#include <shlobj.h>
#include <stdint.h>
#include <cstring>
#include "UtilFn.h"
#include "fwhandles.h"

namespace {

std::vector<wchar_t> Wide(const char* text)
{
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<wchar_t> result(length > 0 ? (size_t)length : 1, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text, -1, result.data(), length);
    return result;
}

}  // namespace

BOOL IsSameFileName(const char* a, const char* b)
{
    DEF_TRY("IsSameFileName")
        if (!a || !b)
            return FALSE;
        std::vector<wchar_t> first = Wide(a);
        std::vector<wchar_t> second = Wide(b);
        return CompareStringOrdinal(first.data(), -1, second.data(), -1, TRUE) == CSTR_EQUAL;
    DEF_CATCH(FALSE)
}

HGLOBAL MakeDropHandle(const std::vector<CString>& names, POINT point)
{
    DEF_TRY("MakeDropHandle")
        std::vector<uint8_t> bytes(sizeof(DROPFILES), 0);
        for (const CString& name : names) {
            const char* text = name;
            bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
        }
        bytes.push_back(0);
        DROPFILES head = {};
        head.pFiles = sizeof(DROPFILES);
        head.pt = point;
        head.fNC = FALSE;
        head.fWide = FALSE;
        std::memcpy(bytes.data(), &head, sizeof head);
        return GlobalFromBytes(bytes.data(), bytes.size());
    DEF_CATCH(nullptr)
}
