// guitool_fixture: a small window program with known windows, controls, icon and reactions, on
// which the tests of guitool itself run.
//
//   guitool_fixture [--box TEXT] [--register NAME] [--exit N]
//
// --box shows TEXT in a message box before any window exists and ends with exit code 3 once it
// is answered; --register registers a clipboard format; --exit sets the exit code of a normal close.
// The main window (class "GuitoolFixture", icon 128) holds a static (100), an edit (101), a button
// "Show &box" (102, opens a message box and puts its answer into the title), a combo box (103)
// and reacts to WM_USER+6 and Ctrl+L by changing its title; WM_USER+7 fills the clipboard. Left
// and right button messages and mouse moves put "mouse MESSAGE X Y KEYS" into the title.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kClass[] = "GuitoolFixture";
const char kTitle[] = "Guitool fixture";
UINT g_format = 0;

LRESULT CALLBACK FixtureProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_CREATE: {
        HINSTANCE instance = reinterpret_cast<CREATESTRUCTA*>(lparam)->hInstance;
        CreateWindowExA(0, "Static", "Fixture label", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, hwnd,
                        reinterpret_cast<HMENU>(100), instance, nullptr);
        HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                    10, 40, 200, 24, hwnd, reinterpret_cast<HMENU>(101), instance, nullptr);
        CreateWindowExA(0, "Button", "Show &box", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 75, 100, 26, hwnd,
                        reinterpret_cast<HMENU>(102), instance, nullptr);
        HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 110, 200, 120,
                                     hwnd, reinterpret_cast<HMENU>(103), instance, nullptr);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        SetFocus(edit);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == 102) {
            int answer = MessageBoxA(hwnd, "Fixture message\nsecond line", "Fixture box",
                                     MB_OKCANCEL | MB_ICONEXCLAMATION);
            char title[64];
            snprintf(title, sizeof title, "Guitool fixture: box %d", answer);
            SetWindowTextA(hwnd, title);
            return 0;
        }
        break;
    case WM_USER + 7: {
        // Puts a text and, when one was registered, three bytes of the registered format on the clipboard.
        if (!OpenClipboard(hwnd)) return 0;
        EmptyClipboard();
        const char text[] = "Fixture clipboard text";
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
        memcpy(GlobalLock(block), text, sizeof text);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        if (g_format) {
            HGLOBAL bytes = GlobalAlloc(GMEM_MOVEABLE, 3);
            memcpy(GlobalLock(bytes), "\x01\x02\xfe", 3);
            GlobalUnlock(bytes);
            SetClipboardData(g_format, bytes);
        }
        CloseClipboard();
        return 0;
    }
    case WM_USER + 6:
    {
        char title[128];
        snprintf(title, sizeof title, "Guitool fixture: message %lld %lld", static_cast<long long>(wparam),
                 static_cast<long long>(lparam));
        SetWindowTextA(hwnd, title);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    {
        char title[128];
        snprintf(title, sizeof title, "mouse %u %d %d %u", msg, static_cast<short>(LOWORD(lparam)),
                 static_cast<short>(HIWORD(lparam)), static_cast<unsigned>(wparam));
        SetWindowTextA(hwnd, title);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    int exitCode = 0;
    for (int i = 1; i + 1 < __argc; i += 2) {
        const char* option = __argv[i];
        const char* value = __argv[i + 1];
        if (strcmp(option, "--box") == 0) {
            MessageBoxA(nullptr, value, "Fixture", MB_OK | MB_ICONEXCLAMATION);
            return 3;
        }
        if (strcmp(option, "--register") == 0) g_format = RegisterClipboardFormatA(value);
        if (strcmp(option, "--exit") == 0) exitCode = atoi(value);
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FixtureProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(128));
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    if (!RegisterClassA(&wc)) return 2;
    HWND hwnd = CreateWindowExA(0, kClass, kTitle, WS_OVERLAPPEDWINDOW, 40, 40, 320, 240, nullptr, nullptr,
                                instance, nullptr);
    if (!hwnd) return 2;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == 'L' && GetKeyState(VK_CONTROL) < 0) {
            SetWindowTextA(hwnd, "Guitool fixture: ctrl+L");
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return exitCode;
}
