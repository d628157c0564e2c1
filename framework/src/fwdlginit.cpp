#include "fwdlginit.h"
#include "fwapp.h"
#include <cstring>

BOOL ExecuteDlgInit(CWnd* pDlg, const char* templateName) {
    if (!pDlg || !pDlg->m_hWnd || !templateName) return FALSE;
    HINSTANCE inst = AfxGetResourceHandle();
    HRSRC res = ::FindResourceA(inst, templateName, MAKEINTRESOURCEA(FW_RT_DLGINIT));
    if (!res) return TRUE;
    HGLOBAL mem = ::LoadResource(inst, res);
    const void* data = mem ? ::LockResource(mem) : nullptr;
    if (!data) return FALSE;
    return ExecuteDlgInit(pDlg, data, ::SizeofResource(inst, res));
}

BOOL ExecuteDlgInit(CWnd* pDlg, const void* data, size_t size) {
    if (!pDlg || !pDlg->m_hWnd || !data) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(data);
    const BYTE* end = p + size;
    for (;;) {
        if (end - p < 2) return FALSE;
        WORD id, message;
        std::memcpy(&id, p, 2);
        if (id == 0) return TRUE;
        if (end - p < 8) return FALSE;
        DWORD length;
        std::memcpy(&message, p + 2, 2);
        std::memcpy(&length, p + 4, 4);
        p += 8;
        if ((size_t)(end - p) < length) return FALSE;
        const char* text = reinterpret_cast<const char*>(p);
        bool terminated = length > 0 && std::memchr(text, 0, length) != nullptr;
        if (terminated && (message == CB_ADDSTRING || message == LB_ADDSTRING))
            ::SendDlgItemMessageA(pDlg->m_hWnd, id, message, 0, (LPARAM)text);
        p += length;
    }
}
