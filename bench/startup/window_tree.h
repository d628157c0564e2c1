// A program's window tree as the start-up benchmark records it: the main window, its menu bar's
// entries and every child window with its class, styles, id, place in its parent and the number
// of entries it holds (combo box strings, toolbar buttons, tabs, list items, status bar panes).
// bench_startup writes it from the subject's main window; bench_floor_window builds it again.
//
// The file is text, one record a line, fields parted by tabs:
//   menu    TEXT
//   window  PARENT CLASS STYLE EXSTYLE ID X Y WIDTH HEIGHT COUNT TEXT
// PARENT is the line number among the window records (-1 for the main window, which comes
// first), STYLE and EXSTYLE are hexadecimal, X Y WIDTH HEIGHT are in the parent's client area
// (the screen for the main window).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct TreeWindow {
    int parent = -1;
    std::string className;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int count = 0;
    std::string text;
};

struct WindowTree {
    std::vector<std::string> menu;
    std::vector<TreeWindow> windows;
};

// The floor program registers its main window under this class.
constexpr const char* kFloorWindowClass = "PresslineBenchFloorWindow";

// Records the tree of a top-level window, which may belong to another process. A menu belongs to
// its process: the menu bar's entries are read from the menu resource the window was made with.
bool RecordWindowTree(HWND top, WindowTree& tree);
bool RecordMenuBar(const char* module, int menuId, WindowTree& tree);
bool WriteWindowTree(const char* path, const WindowTree& tree);
bool ReadWindowTree(const char* path, WindowTree& tree);
