// bench_floor_window: the floor of the start-up benchmark. It reads a window tree that
// bench_startup recorded from the subject's main window once it stood (see window_tree.h), and
// builds the same windows with no program behind them: the same classes, styles, places and
// ids, combo boxes, toolbars, tabs and lists holding as many entries, the same control font and a
// menu bar with the same entries. Then it shows the frame and runs a message loop until the
// window is closed. What it takes is what the system charges for the windows a start shows;
// the subject's time above it is the program's own.
//
//   bench_floor_window TREE-FILE
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "main_window.h"
#include "window_tree.h"

namespace {

HWND g_mdiClient = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefFrameProcA(hwnd, g_mdiClient, msg, wparam, lparam);
}

// A class the system does not have (the program's own bars) becomes a plain window class of the
// same name, so the window keeps its place in the tree.
void EnsureClass(HINSTANCE instance, const std::string& name) {
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, name.c_str(), &existing) || GetClassInfoA(instance, name.c_str(), &existing)) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name.c_str();
    RegisterClassA(&wc);
}

// A tab takes its place from the message, a list item from the item.
void SetIndex(TCITEMA&, int) {}
void SetIndex(LVITEMA& item, int index) { item.iItem = index; }

// Inserts count entries of text only ("Tab 1", "Tab 2", ...), each at the end.
template <typename Item>
void InsertNumbered(HWND hwnd, UINT msg, UINT mask, const char* word, int count) {
    for (int i = 0; i < count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %d", word, i + 1);
        Item item = {};
        item.mask = mask;
        item.pszText = text;
        SetIndex(item, i);
        SendMessageA(hwnd, msg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

// Fills a control with as many entries as the recorded one held.
void Fill(HWND hwnd, const TreeWindow& w, HFONT font) {
    const std::string& cls = w.className;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (_stricmp(cls.c_str(), "ComboBox") == 0) {
        char text[32];
        for (int i = 0; i < w.count; ++i) {
            std::snprintf(text, sizeof text, "Entry %d", i + 1);
            SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendMessageA(hwnd, CB_SETCURSEL, 0, 0);
    } else if (_stricmp(cls.c_str(), TOOLBARCLASSNAMEA) == 0) {
        SendMessageA(hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBADDBITMAP bitmap = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
        SendMessageA(hwnd, TB_ADDBITMAP, 15, reinterpret_cast<LPARAM>(&bitmap));
        std::vector<TBBUTTON> buttons(static_cast<size_t>(w.count));
        for (int i = 0; i < w.count; ++i) {
            buttons[i].iBitmap = i % 15;
            buttons[i].idCommand = 40000 + i;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = BTNS_BUTTON;
        }
        if (w.count > 0) SendMessageA(hwnd, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    } else if (_stricmp(cls.c_str(), WC_TABCONTROLA) == 0) {
        InsertNumbered<TCITEMA>(hwnd, TCM_INSERTITEMA, TCIF_TEXT, "Tab", w.count);
    } else if (_stricmp(cls.c_str(), WC_LISTVIEWA) == 0) {
        InsertNumbered<LVITEMA>(hwnd, LVM_INSERTITEMA, LVIF_TEXT, "Item", w.count);
    } else if (_stricmp(cls.c_str(), STATUSCLASSNAMEA) == 0 && w.count > 0) {
        std::vector<int> edges(static_cast<size_t>(w.count));
        for (int i = 0; i < w.count; ++i) edges[i] = i + 1 == w.count ? -1 : 400 + 60 * i;
        SendMessageA(hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    std::string path = commandLine ? commandLine : "";
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    WindowTree tree;
    if (!ReadWindowTree(path.c_str(), tree) || tree.windows.empty()) return 2;

    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES |
                                                ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);

    if (!RegisterMainWindowClass(instance, kFloorWindowClass, FrameProc)) return 1;

    HMENU menu = CreateMenu();
    for (const std::string& entry : tree.menu) {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 1, "Entry");
        AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), entry.c_str());
    }
    const TreeWindow& top = tree.windows.front();
    HWND frame = CreateWindowExA(top.exStyle, kFloorWindowClass, top.text.c_str(), top.style & ~WS_VISIBLE, top.x,
                                 top.y, top.width, top.height, nullptr, menu, instance, nullptr);
    if (!frame) return 1;

    // The control font of the recorded program: 8 points of "MS Sans Serif".
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");

    std::vector<HWND> made(tree.windows.size(), nullptr);
    made[0] = frame;
    for (size_t i = 1; i < tree.windows.size(); ++i) {
        const TreeWindow& w = tree.windows[i];
        HWND parent = w.parent >= 0 && static_cast<size_t>(w.parent) < i ? made[w.parent] : nullptr;
        if (!parent) continue;
        EnsureClass(instance, w.className);
        CLIENTCREATESTRUCT client = {nullptr, 0xFF00};
        bool isClient = _stricmp(w.className.c_str(), "MDIClient") == 0;
        made[i] = CreateWindowExA(w.exStyle, w.className.c_str(), w.text.c_str(), w.style, w.x, w.y, w.width, w.height,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(w.id)), instance,
                                  isClient ? &client : nullptr);
        if (!made[i]) continue;
        if (isClient) g_mdiClient = made[i];
        Fill(made[i], w, font);
    }

    ShowWindow(frame, show);
    UpdateWindow(frame);
    RunMessageLoop(g_mdiClient);
    DeleteObject(font);
    return 0;
}
