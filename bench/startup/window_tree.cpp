// Recording, writing and reading the window tree of window_tree.h.
#include "window_tree.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// One line per record: tabs and line ends inside a text become blanks.
std::string Flat(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string TextOf(HWND hwnd) {
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The number of entries a control holds; the window may belong to another process, so only
// messages without pointers are asked, each with a time limit.
int EntriesOf(HWND hwnd, const std::string& cls) {
    UINT msg = 0;
    if (_stricmp(cls.c_str(), "ComboBox") == 0) msg = CB_GETCOUNT;
    else if (_stricmp(cls.c_str(), TOOLBARCLASSNAMEA) == 0) msg = TB_BUTTONCOUNT;
    else if (_stricmp(cls.c_str(), WC_TABCONTROLA) == 0) msg = TCM_GETITEMCOUNT;
    else if (_stricmp(cls.c_str(), WC_LISTVIEWA) == 0) msg = LVM_GETITEMCOUNT;
    else if (_stricmp(cls.c_str(), STATUSCLASSNAMEA) == 0) msg = SB_GETPARTS;
    if (!msg) return 0;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(hwnd, msg, 0, 0, SMTO_ABORTIFHUNG, 2000, &result)) return 0;
    int count = static_cast<int>(static_cast<LRESULT>(result));
    return count > 0 ? count : 0;
}

struct Recording {
    WindowTree* tree;
    std::vector<HWND> handles;
};

// A window as the tree holds it: its place in `parent`'s client area, or on the screen for a
// top-level window (parent NULL), whose id field is its menu and is not kept.
TreeWindow Describe(HWND hwnd, HWND parent) {
    TreeWindow w;
    char cls[256] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    w.className = cls;
    w.style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
    w.exStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
    if (parent) w.id = static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_ID));
    RECT r;
    GetWindowRect(hwnd, &r);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    w.x = r.left;
    w.y = r.top;
    w.width = r.right - r.left;
    w.height = r.bottom - r.top;
    w.count = EntriesOf(hwnd, w.className);
    w.text = TextOf(hwnd);
    return w;
}

BOOL CALLBACK RecordChild(HWND hwnd, LPARAM param) {
    auto* recording = reinterpret_cast<Recording*>(param);
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    int parentIndex = -1;
    for (size_t i = 0; i < recording->handles.size(); ++i)
        if (recording->handles[i] == parent) parentIndex = static_cast<int>(i);
    if (parentIndex < 0) return TRUE;
    TreeWindow w = Describe(hwnd, parent);
    w.parent = parentIndex;
    recording->tree->windows.push_back(w);
    recording->handles.push_back(hwnd);
    return TRUE;
}

}  // namespace

bool RecordWindowTree(HWND top, WindowTree& tree) {
    tree = WindowTree();
    if (!IsWindow(top)) return false;
    tree.windows.push_back(Describe(top, nullptr));
    // Children come parents first (each window before the windows inside it).
    Recording recording = {&tree, {top}};
    EnumChildWindows(top, RecordChild, reinterpret_cast<LPARAM>(&recording));
    return true;
}

bool RecordMenuBar(const char* module, int menuId, WindowTree& tree) {
    HMODULE resources = LoadLibraryExA(module, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!resources) return false;
    HMENU menu = LoadMenuA(resources, MAKEINTRESOURCEA(menuId));
    if (menu) {
        tree.menu.clear();
        int n = GetMenuItemCount(menu);
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            tree.menu.push_back(text);
        }
        DestroyMenu(menu);
    }
    FreeLibrary(resources);
    return menu != nullptr;
}

bool WriteWindowTree(const char* path, const WindowTree& tree) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    for (const std::string& entry : tree.menu) out << "menu\t" << Flat(entry) << "\n";
    for (const TreeWindow& w : tree.windows) {
        char styles[40];
        std::snprintf(styles, sizeof styles, "%08lx\t%08lx", static_cast<unsigned long>(w.style),
                      static_cast<unsigned long>(w.exStyle));
        out << "window\t" << w.parent << "\t" << Flat(w.className) << "\t" << styles << "\t" << w.id << "\t" << w.x
            << "\t" << w.y << "\t" << w.width << "\t" << w.height << "\t" << w.count << "\t" << Flat(w.text) << "\n";
    }
    return static_cast<bool>(out);
}

bool ReadWindowTree(const char* path, WindowTree& tree) {
    tree = WindowTree();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        if (fields.empty()) continue;
        if (fields[0] == "menu") {
            tree.menu.push_back(fields.size() > 1 ? fields[1] : "");
        } else if (fields[0] == "window" && fields.size() >= 11) {
            TreeWindow w;
            w.parent = std::atoi(fields[1].c_str());
            w.className = fields[2];
            w.style = static_cast<DWORD>(std::strtoul(fields[3].c_str(), nullptr, 16));
            w.exStyle = static_cast<DWORD>(std::strtoul(fields[4].c_str(), nullptr, 16));
            w.id = std::atoi(fields[5].c_str());
            w.x = std::atoi(fields[6].c_str());
            w.y = std::atoi(fields[7].c_str());
            w.width = std::atoi(fields[8].c_str());
            w.height = std::atoi(fields[9].c_str());
            w.count = std::atoi(fields[10].c_str());
            w.text = fields.size() > 11 ? fields[11] : "";
            tree.windows.push_back(w);
        } else {
            return false;
        }
    }
    return true;
}
