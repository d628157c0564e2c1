// The main frame's side of the shell's DDE conversation (EnableShellOpen): the shell
// connects to the program's name and the "system" topic and sends commands such as
// [open("file")], which the application carries out.
#include "fwframe.h"
#include "fwhandles.h"
#include "fwwinapp.h"
#include <dde.h>
#include <vector>

LRESULT CFrameWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam) {
    CWinApp* app = AfxGetApp();
    if (!app || app->m_pMainWnd != this || !app->m_atomApp) return 0;
    ATOM service = LOWORD(lParam), topic = HIWORD(lParam);
    if ((service == 0 || service == app->m_atomApp) && (topic == 0 || topic == app->m_atomSystemTopic)) {
        // The client deletes the atoms of the acknowledgement: hand it references of its own.
        char name[256];
        ATOM a = ::GlobalGetAtomNameA(app->m_atomApp, name, sizeof name) ? ::GlobalAddAtomA(name) : 0;
        ATOM t = ::GlobalAddAtomA("system");
        ::SendMessageA((HWND)wParam, WM_DDE_ACK, (WPARAM)m_hWnd, MAKELPARAM(a, t));
    }
    return 0;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM wParam, LPARAM lParam) {
    UINT_PTR unused = 0, hData = 0;
    if (!::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &hData)) return 0;
    std::vector<char> command;
    ScopedGlobalLock<const char> lock((HGLOBAL)hData);
    if (const char* p = lock.Data()) {
        SIZE_T size = lock.Size();
        if (size >= 2 && p[0] != 0 && p[1] == 0) {
            // A Unicode client's command.
            const wchar_t* w = reinterpret_cast<const wchar_t*>(p);
            size_t n = 0;
            while (n < size / 2 && w[n]) ++n;
            int len = ::WideCharToMultiByte(CP_ACP, 0, w, (int)n, nullptr, 0, nullptr, nullptr);
            command.resize((size_t)len + 1, '\0');
            ::WideCharToMultiByte(CP_ACP, 0, w, (int)n, command.data(), len, nullptr, nullptr);
        } else {
            size_t n = 0;
            while (n < size && p[n]) ++n;
            command.assign(p, p + n);
            command.push_back('\0');
        }
        lock.Unlock();
    }
    CWinApp* app = AfxGetApp();
    BOOL ok = FALSE;
    if (app && !command.empty()) {
        try {
            ok = app->OnDDECommand(command.data());
        } catch (...) {
            ok = FALSE;
        }
    }
    // The acknowledgement carries the command's memory back to the client, which frees it.
    ::PostMessageA((HWND)wParam, WM_DDE_ACK, (WPARAM)m_hWnd,
                   ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, ok ? 0x8000u : 0u, hData));
    return 0;
}

LRESULT CFrameWnd::OnDDETerminate(WPARAM wParam, LPARAM) {
    ::PostMessageA((HWND)wParam, WM_DDE_TERMINATE, (WPARAM)m_hWnd, 0);
    // A start by DDE that brought no open command still shows its window.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this && app->m_nCmdShowAfterDde != -1) {
        ShowWindow(app->m_nCmdShowAfterDde);
        UpdateWindow();
        app->m_nCmdShowAfterDde = -1;
    }
    return 0;
}
