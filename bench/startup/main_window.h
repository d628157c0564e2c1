// What the start-up benchmark's own programs (the bare window and the floor) share: the main
// window's class and the message loop, so that the two differ only in the windows they build.
#pragma once
#include <windows.h>

// A main window class with the system's icon and arrow on the window colour.
inline bool RegisterMainWindowClass(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));      // IDI_APPLICATION
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

// Runs until WM_QUIT; an MDI client, when there is one, takes its system keys first.
inline void RunMessageLoop(HWND mdiClient = nullptr) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (mdiClient && TranslateMDISysAccel(mdiClient, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
