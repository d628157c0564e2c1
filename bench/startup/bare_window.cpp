// bench_bare_window: the peer of the start-up benchmark. It registers a window class, shows one
// overlapped window and runs a message loop until the window is closed; nothing else.
#include <windows.h>

#include "main_window.h"

namespace {

LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    const char* windowClass = "PresslineBenchBareWindow";
    if (!RegisterMainWindowClass(instance, windowClass, BareProc)) return 1;
    HWND hwnd = CreateWindowExA(0, windowClass, "Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    RunMessageLoop();
    return 0;
}
