// guitool: entry point, argument handling and the window subcommands.
// Usage and the output contract: guitool.h and the usage text below.
#include "guitool.h"

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace guitool {

namespace {

const char kUsage[] =
    "usage: guitool <command> [options]\n"
    "windows (select by --hwnd H, or --class C [--title T | --title-contains T] [--pid P] [--image exe]):\n"
    "  find-window [--all] [--visible]      wait-window [--visible] [--timeout ms] [--fail-on-msgbox]\n"
    "  screen   (the visible top-level windows)\n"
    "  wait-gone [--timeout ms] [--fail-on-msgbox]   wait-idle [--timeout ms]\n"
    "  window-icon [--exe FILE --id N]      get-text      list-children (each with its rect in the parent)\n"
    "  focus   (the window with the keyboard focus in the window's thread)\n"
    "  wait-msgbox [--pid P | --image exe] [--timeout ms]\n"
    "  press (--button ID | --text T)        send-command --id N [--wait]\n"
    "  post-message --msg N|WM_USER+N [--wparam W] [--lparam L]\n"
    "  send-keys --keys KEYS [--direct]      close\n"
    "  mouse-press | mouse-move | mouse-release | mouse-dblclick --x X --y Y [--right] [--held] [--ctrl]\n"
    "  screenshot [--hwnd H | window options] [--print | --client] --out FILE.bmp\n"
    "  page-pixels --hwnd CHILD --view ID --tab ID --next ID --previous ID [--every N]   (pages' colours)\n"
    "processes:\n"
    "  run [--timeout ms] [--expect N] [--fail-on-msgbox] -- exe args...\n"
    "  wait-exit (--pid P | --image exe) [--timeout ms] [--fail-on-msgbox]\n"
    "registry and profiles:\n"
    "  reg-query KEY [VALUE]    reg-delete KEY [VALUE]    reg-set KEY VALUE dword|sz|expand_sz|binary DATA\n"
    "  ini-get FILE SECTION KEY    short-path PATH\n"
    "clipboard and resources:\n"
    "  clipboard-formats    clipboard-get --format N|NAME [--out FILE]\n"
    "  clipboard-set --format N|NAME (--text T | --file FILE)\n"
    "  drop-files (window options) [--x X --y Y] FILE...   (client point; a shell drop of files)\n"
    "  format-registered NAME    format-forget NAME    res-icon --exe FILE --id N\n"
    "every wait (--timeout) ends within 30000 ms and lists the windows on the screen when it runs out\n"
    "session:\n"
    "  hold-desktop [--timeout ms]   (keeps Wine's desktop process alive while it runs)\n"
    "  serve   (runs the commands of stdin's lines, see Serve in guitool.cpp)\n";

// Flags are options that take no value.
const std::vector<std::string> kFlags = {"all", "visible", "fail-on-msgbox", "wait", "direct", "print",
                                         "right", "held", "ctrl", "client"};

std::string ClassOf(HWND hwnd) {
    char name[256] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string Narrow(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return "";
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size) - 1);
    return out;
}

// A text-reading message sent in its wide form: the system marshals those between processes
// faithfully, while the ANSI forms of list messages arrive as wide text under Wine.
std::string ReadText(HWND hwnd, UINT lengthMsg, UINT textMsg, WPARAM index, bool bufferSizeInWParam) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, lengthMsg, index, 0, SMTO_ABORTIFHUNG, 2000, &length) ||
        static_cast<LRESULT>(length) < 0)
        return "";
    std::vector<wchar_t> buffer(length + 2, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, textMsg, bufferSizeInWParam ? buffer.size() : index,
                        reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, 2000, &copied);
    return Narrow(buffer.data());
}

// The text of any window, also of a control in another process (GetWindowText would only return
// the caption stored with the window, not an edit control's contents).
std::string TextOf(HWND hwnd) { return ReadText(hwnd, WM_GETTEXTLENGTH, WM_GETTEXT, 0, true); }

std::string WithoutAmpersands(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

struct WindowQuery {
    bool hasClass = false, hasTitle = false, hasContains = false;
    std::string cls, title, contains, image;
    DWORD pid = 0;
    bool visibleOnly = false;

    bool Empty() const { return !hasClass && !hasTitle && !hasContains && image.empty() && pid == 0; }

    bool Matches(HWND hwnd, std::map<DWORD, std::string>& images) const {
        if (visibleOnly && !IsWindowVisible(hwnd)) return false;
        if (hasClass && _stricmp(ClassOf(hwnd).c_str(), cls.c_str()) != 0) return false;
        if (hasTitle || hasContains) {
            char caption[1024] = "";
            GetWindowTextA(hwnd, caption, sizeof caption);
            if (hasTitle && title != caption) return false;
            if (hasContains && !strstr(caption, contains.c_str())) return false;
        }
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (pid != 0 && owner != pid) return false;
        if (!image.empty()) {
            auto it = images.find(owner);
            if (it == images.end()) it = images.emplace(owner, ProcessImageName(owner)).first;
            if (_stricmp(it->second.c_str(), image.c_str()) != 0) return false;
        }
        return true;
    }
};

WindowQuery QueryFrom(const Args& args) {
    WindowQuery query;
    query.hasClass = args.Has("class");
    query.cls = args.Get("class");
    query.hasTitle = args.Has("title");
    query.title = args.Get("title");
    query.hasContains = args.Has("title-contains");
    query.contains = args.Get("title-contains");
    query.image = args.Get("image");
    query.pid = static_cast<DWORD>(args.GetNumberOr("pid", 0));
    query.visibleOnly = args.Has("visible");
    return query;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopWindows(const WindowQuery& query) {
    std::vector<HWND> all, found;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    std::map<DWORD, std::string> images;
    for (HWND hwnd : all)
        if (query.Matches(hwnd, images)) found.push_back(hwnd);
    return found;
}

std::vector<HWND> VisibleTopWindows() {
    std::vector<HWND> all, visible;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND hwnd : all)
        if (IsWindowVisible(hwnd)) visible.push_back(hwnd);
    return visible;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&children));
    return children;
}

void PrintWindowInfo(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char caption[1024] = "";
    GetWindowTextA(hwnd, caption, sizeof caption);
    PrintField("hwnd", Hex(reinterpret_cast<uintptr_t>(hwnd)));
    PrintField("pid", static_cast<long long>(pid));
    PrintField("image", ProcessImageName(pid));
    PrintField("class", ClassOf(hwnd));
    PrintField("title", caption);
    PrintField("visible", IsWindowVisible(hwnd) ? 1 : 0);
    PrintField("enabled", IsWindowEnabled(hwnd) ? 1 : 0);
    PrintField("style", Hex(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE))));
    PrintField("exstyle", Hex(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE))));
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (GetWindowPlacement(hwnd, &placement)) {
        PrintField("showcmd", static_cast<long long>(placement.showCmd));
        const RECT& n = placement.rcNormalPosition;
        PrintField("normal_rect", std::to_string(n.left) + "," + std::to_string(n.top) + "," +
                                      std::to_string(n.right) + "," + std::to_string(n.bottom));
    }
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    PrintField("rect", std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                           std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    PrintField("owner", Hex(reinterpret_cast<uintptr_t>(GetWindow(hwnd, GW_OWNER))));
}

// Items of a combo or list box, read through messages the system marshals between processes.
void PrintItems(HWND hwnd, const std::string& cls) {
    // Tab texts would need a buffer in the other process: only the count and the selection.
    if (_stricmp(cls.c_str(), "SysTabControl32") == 0) {
        DWORD_PTR count = 0, selected = 0;
        if (!SendMessageTimeoutA(hwnd, TCM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return;
        SendMessageTimeoutA(hwnd, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selected);
        PrintField("item_count", static_cast<long long>(static_cast<LRESULT>(count)));
        PrintField("selected", static_cast<long long>(static_cast<LRESULT>(selected)));
        return;
    }
    bool combo = _stricmp(cls.c_str(), "ComboBox") == 0 || _stricmp(cls.c_str(), "ComboBoxEx32") == 0;
    bool list = _stricmp(cls.c_str(), "ListBox") == 0 || _stricmp(cls.c_str(), "ComboLBox") == 0;
    if (!combo && !list) return;
    UINT countMsg = combo ? CB_GETCOUNT : LB_GETCOUNT;
    UINT lengthMsg = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    UINT textMsg = combo ? CB_GETLBTEXT : LB_GETTEXT;
    UINT selMsg = combo ? CB_GETCURSEL : LB_GETCURSEL;
    DWORD_PTR count = 0, selected = 0;
    if (!SendMessageTimeoutA(hwnd, countMsg, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return;
    SendMessageTimeoutA(hwnd, selMsg, 0, 0, SMTO_ABORTIFHUNG, 2000, &selected);
    PrintField("item_count", static_cast<long long>(static_cast<LRESULT>(count)));
    PrintField("selected", static_cast<long long>(static_cast<LRESULT>(selected)));
    for (LRESULT i = 0; i < static_cast<LRESULT>(count); ++i)
        PrintField("item", ReadText(hwnd, lengthMsg, textMsg, static_cast<WPARAM>(i), false));
}

void PrintMessageBox(HWND box) {
    PrintWindowInfo(box);
    for (HWND child : Children(box)) {
        std::string cls = ClassOf(child);
        std::string text = TextOf(child);
        if (_stricmp(cls.c_str(), "Static") == 0 && !text.empty()) PrintField("text", text);
        if (_stricmp(cls.c_str(), "Button") == 0)
            PrintField("button", std::to_string(GetDlgCtrlID(child)) + ":" + text);
    }
}

// Polls `done` every 50 ms until it holds or --timeout passes. With --fail-on-msgbox a message box
// ends the wait as a failure (reported here): a box of the process named by --pid or --image (or
// of the process of `window`, which itself never counts), or of any process when none is named;
// dialogs of other programs on the same desktop are then no concern of the wait. Returns kOk, or
// kCheckFailed with `timedOut` set when the time ran out (the caller reports that).
int Poll(const Args& args, HWND window, const std::function<bool()>& done, bool& timedOut) {
    timedOut = false;
    bool failOnBox = args.Has("fail-on-msgbox");
    DWORD pid = static_cast<DWORD>(args.GetNumberOr("pid", 0));
    if (!pid && window) GetWindowThreadProcessId(window, &pid);
    std::string image = args.Get("image");
    DWORD start = GetTickCount();
    for (;;) {
        if (done()) return kOk;
        if (failOnBox) {
            // A window that came up after `done` looked is checked again first: it may be the
            // awaited one (or its coming may have ended what was awaited).
            HWND box = FindMessageBox(window, pid, image);
            if (box) return done() ? kOk : ReportUnexpectedMessageBox(box);
        }
        if (GetTickCount() - start >= args.TimeoutMs()) {
            timedOut = true;
            ReportScreen();
            return kCheckFailed;
        }
        Sleep(50);
    }
}

std::string Describe(const WindowQuery& q) {
    std::string text;
    if (q.hasClass) text += " class=" + q.cls;
    if (q.hasTitle) text += " title=" + q.title;
    if (q.hasContains) text += " title-contains=" + q.contains;
    if (q.pid) text += " pid=" + std::to_string(q.pid);
    if (!q.image.empty()) text += " image=" + q.image;
    if (q.visibleOnly) text += " visible";
    return text;
}

int CmdFindWindow(const Args& args) {
    WindowQuery query = QueryFrom(args);
    if (query.Empty()) return ErrorOut("find-window needs --class, --title, --pid or --image");
    std::vector<HWND> found = TopWindows(query);
    if (found.empty()) return Fail("no window matches" + Describe(query));
    for (size_t i = 0; i < found.size(); ++i) {
        if (i) std::printf("\n");
        PrintWindowInfo(found[i]);
        if (!args.Has("all")) break;
    }
    return kOk;
}

int CmdWaitWindow(const Args& args) {
    WindowQuery query = QueryFrom(args);
    if (query.Empty()) return ErrorOut("wait-window needs --class, --title, --pid or --image");
    // The awaited window is looked for before any message box, so waiting for a dialog box works
    // with --fail-on-msgbox as well; a different box still fails the wait.
    HWND hit = nullptr;
    bool timedOut = false;
    int rc = Poll(
        args, nullptr,
        [&] {
            std::vector<HWND> found = TopWindows(query);
            if (!found.empty()) hit = found.front();
            return hit != nullptr;
        },
        timedOut);
    if (rc != kOk) {
        if (timedOut) return Fail("timed out after " + std::to_string(args.TimeoutMs()) + " ms waiting for" +
                                  Describe(query));
        return rc;
    }
    PrintWindowInfo(hit);
    return kOk;
}

int CmdWaitGone(const Args& args) {
    WindowQuery query = QueryFrom(args);
    bool timedOut = false;
    if (args.Has("hwnd")) {
        long long value = 0;
        if (!args.GetNumber("hwnd", value)) return ErrorOut("bad --hwnd " + args.Get("hwnd"));
        HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
        int rc = Poll(args, hwnd, [&] { return !IsWindow(hwnd); }, timedOut);
        if (timedOut) return Fail("timed out: window " + Hex(reinterpret_cast<uintptr_t>(hwnd)) + " still exists");
        return rc;
    }
    if (query.Empty()) return ErrorOut("wait-gone needs --hwnd, --class, --title, --pid or --image");
    int rc = Poll(args, nullptr, [&] { return TopWindows(query).empty(); }, timedOut);
    if (timedOut) return Fail("timed out: window still exists:" + Describe(query));
    return rc;
}

int CmdWaitIdle(const Args& args) {
    DWORD pid = static_cast<DWORD>(args.GetNumberOr("pid", 0));
    if (!pid) {
        HWND hwnd = nullptr;
        if (int rc = TargetWindow(args, hwnd)) return rc;
        GetWindowThreadProcessId(hwnd, &pid);
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!process) return ErrorOut("OpenProcess " + std::to_string(pid) + ": " + LastErrorText(GetLastError()));
    DWORD result = WaitForInputIdle(process, args.TimeoutMs());
    CloseHandle(process);
    if (result == WAIT_TIMEOUT) {
        ReportScreen();
        return Fail("process " + std::to_string(pid) + " did not become idle within " +
                    std::to_string(args.TimeoutMs()) + " ms");
    }
    if (result != 0) return ErrorOut("WaitForInputIdle: " + LastErrorText(GetLastError()));
    PrintField("pid", static_cast<long long>(pid));
    return kOk;
}

// Width and height of an icon; false when the handle cannot be read from this process.
bool IconSize(HICON icon, int& width, int& height) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return false;
    BITMAP bitmap = {};
    bool ok = false;
    if (info.hbmColor && GetObjectA(info.hbmColor, sizeof bitmap, &bitmap)) {
        width = bitmap.bmWidth, height = bitmap.bmHeight, ok = true;
    } else if (info.hbmMask && GetObjectA(info.hbmMask, sizeof bitmap, &bitmap)) {
        // A monochrome icon keeps AND and XOR masks stacked in one bitmap of double height.
        width = bitmap.bmWidth, height = bitmap.bmHeight / 2, ok = true;
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return ok;
}

// The 32-bit pixels of an icon drawn at its own size on black and on white, so that two icons can
// be compared pixel by pixel including their transparency.
bool IconPixels(HICON icon, int width, int height, std::vector<DWORD>& pixels) {
    pixels.clear();
    DibCanvas canvas(width, height, 32, true);
    if (!canvas.Bits()) return false;
    RECT all = {0, 0, width, height};
    for (int pass = 0; pass < 2; ++pass) {
        FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(pass ? WHITE_BRUSH : BLACK_BRUSH)));
        if (!DrawIconEx(canvas.Dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL)) return false;
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(canvas.Bits());
        pixels.insert(pixels.end(), p, p + static_cast<size_t>(width) * height);
    }
    return true;
}

// The screen contents of a window's top band (its caption), as 32-bit pixels, rows top-down.
bool CaptureTopBand(HWND hwnd, int& width, int& height, std::vector<DWORD>& pixels) {
    RECT rect = {};
    if (!GetWindowRect(hwnd, &rect)) return false;
    width = rect.right - rect.left;
    height = std::min<int>(rect.bottom - rect.top,
                           GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + 8);
    if (width <= 0 || height <= 0) return false;
    DibCanvas canvas(width, height, 32, true);
    if (!canvas.Bits() ||
        !BitBlt(canvas.Dc(), 0, 0, width, height, canvas.Screen(), rect.left, rect.top, SRCCOPY | CAPTUREBLT))
        return false;
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(canvas.Bits());
    pixels.assign(p, p + static_cast<size_t>(width) * height);
    return true;
}

// Looks for the opaque pixels of an icon (drawn on black and on white by IconPixels) in a band.
bool FindIconIn(const std::vector<DWORD>& band, int bandWidth, int bandHeight, const std::vector<DWORD>& icon,
                int size, POINT& at) {
    size_t count = static_cast<size_t>(size) * size;
    std::vector<std::pair<size_t, DWORD>> opaque;
    for (size_t i = 0; i < count; ++i)
        if ((icon[i] & 0xFFFFFF) == (icon[count + i] & 0xFFFFFF)) opaque.push_back({i, icon[i] & 0xFFFFFF});
    if (opaque.size() < count / 4) return false;  // too little of the icon is opaque to recognise it
    for (int y = 0; y + size <= bandHeight; ++y)
        for (int x = 0; x + size <= bandWidth; ++x) {
            bool match = true;
            for (const auto& px : opaque) {
                int ix = static_cast<int>(px.first % size), iy = static_cast<int>(px.first / size);
                if ((band[static_cast<size_t>(y + iy) * bandWidth + x + ix] & 0xFFFFFF) != px.second) {
                    match = false;
                    break;
                }
            }
            if (match) return at = {x, y}, true;
        }
    return false;
}

// Under Wine the class and its icon handles of another process cannot be read (GetClassLongPtr
// answers 0 for GCLP_HICON across processes), so the check with --exe also looks at what the user
// sees: the window's caption showing the small image of the resource icon.
int CmdWindowIcon(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    HICON classIcon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON));
    HICON classSmall = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM));
    DWORD_PTR big = 0, small = 0;
    SendMessageTimeoutA(hwnd, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 2000, &big);
    SendMessageTimeoutA(hwnd, WM_GETICON, ICON_SMALL, 0, SMTO_ABORTIFHUNG, 2000, &small);
    PrintField("class_icon", Hex(reinterpret_cast<uintptr_t>(classIcon)));
    PrintField("class_icon_small", Hex(reinterpret_cast<uintptr_t>(classSmall)));
    PrintField("window_icon_big", Hex(big));
    PrintField("window_icon_small", Hex(small));
    HICON icon = big ? reinterpret_cast<HICON>(big) : classIcon;
    int width = 0, height = 0;
    bool sized = icon && IconSize(icon, width, height);
    PrintField("width", sized ? std::to_string(width) : "unknown");
    PrintField("height", sized ? std::to_string(height) : "unknown");
    if (!args.Has("exe")) return icon ? kOk : Fail("no icon of the window or its class can be seen from here");

    long long id = 0;
    if (!args.GetNumber("id", id)) return ErrorOut("window-icon --exe needs --id N");
    std::string exe = args.Get("exe");
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return ErrorOut("cannot load " + exe + ": " + LastErrorText(GetLastError()));
    auto load = [&](int w, int h) {
        return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), IMAGE_ICON, w, h, 0));
    };
    int rc = kOk;
    if (sized) {
        HICON resource = load(width, height);
        std::vector<DWORD> a, b;
        bool same = resource && IconPixels(icon, width, height, a) && IconPixels(resource, width, height, b) && a == b;
        if (resource) DestroyIcon(resource);
        PrintField("matches_resource", same ? 1 : 0);
        if (!same) rc = Fail("the window's icon differs from icon " + std::to_string(id) + " of " + exe);
    } else {
        int size = GetSystemMetrics(SM_CXSMICON);
        HICON resource = load(size, size);
        std::vector<DWORD> pixels;
        if (!resource || !IconPixels(resource, size, size, pixels)) {
            rc = Fail("no icon " + std::to_string(id) + " in " + exe);
        } else {
            // Keep the window above others without activating it; the caption may take a moment to paint.
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            POINT at = {};
            bool found = false;
            DWORD start = GetTickCount();
            for (;;) {
                std::vector<DWORD> band;
                int bandWidth = 0, bandHeight = 0;
                found = CaptureTopBand(hwnd, bandWidth, bandHeight, band) &&
                        FindIconIn(band, bandWidth, bandHeight, pixels, size, at);
                if (found || GetTickCount() - start >= std::min<unsigned long>(args.TimeoutMs(), 5000)) break;
                Sleep(100);
            }
            PrintField("caption_icon_matches", found ? 1 : 0);
            if (found) PrintField("caption_icon_at", std::to_string(at.x) + "," + std::to_string(at.y));
            else rc = Fail("the caption of the window does not show icon " + std::to_string(id) + " of " + exe);
        }
        if (resource) DestroyIcon(resource);
    }
    FreeLibrary(module);
    return rc;
}

// The window that has the keyboard focus in the thread of the given window (none: hwnd=0x0).
int CmdFocus(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info))
        return ErrorOut("GetGUIThreadInfo: " + LastErrorText(GetLastError()));
    PrintField("hwnd", Hex(reinterpret_cast<uintptr_t>(info.hwndFocus)));
    PrintField("class", info.hwndFocus ? ClassOf(info.hwndFocus) : std::string());
    return kOk;
}

int CmdGetText(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    PrintField("text", TextOf(hwnd));
    return kOk;
}

int CmdListChildren(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    bool first = true;
    for (HWND child : Children(hwnd)) {
        if (!first) std::printf("\n");
        first = false;
        std::string cls = ClassOf(child);
        PrintField("hwnd", Hex(reinterpret_cast<uintptr_t>(child)));
        PrintField("parent", Hex(reinterpret_cast<uintptr_t>(GetParent(child))));
        PrintField("class", cls);
        PrintField("id", static_cast<long long>(GetDlgCtrlID(child)));
        PrintField("text", TextOf(child));
        PrintField("visible", IsWindowVisible(child) ? 1 : 0);
        PrintField("enabled", IsWindowEnabled(child) ? 1 : 0);
        PrintField("style", Hex(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE))));
        // Where the child lies in its parent's client area: left,top,right,bottom.
        RECT r = {};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
        PrintField("rect", std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                               std::to_string(r.bottom));
        PrintItems(child, cls);
    }
    return kOk;
}

int CmdWaitMessageBox(const Args& args) {
    DWORD pid = static_cast<DWORD>(args.GetNumberOr("pid", 0));
    std::string image = args.Get("image");
    HWND box = nullptr;
    DWORD start = GetTickCount();
    while (!(box = FindMessageBox(nullptr, pid, image))) {
        if (GetTickCount() - start >= args.TimeoutMs()) {
            ReportScreen();
            return Fail("timed out after " + std::to_string(args.TimeoutMs()) + " ms waiting for a message box");
        }
        Sleep(50);
    }
    PrintMessageBox(box);
    return kOk;
}

// The dialog to act on: --hwnd, the window options, or else the first visible dialog box.
int DialogTarget(const Args& args, HWND& dialog) {
    if (args.Has("hwnd") || args.Has("class") || args.Has("title") || args.Has("title-contains"))
        return TargetWindow(args, dialog);
    dialog = FindMessageBox(nullptr, static_cast<DWORD>(args.GetNumberOr("pid", 0)), args.Get("image"));
    return dialog ? kOk : Fail("no dialog box to press a button in");
}

int CmdPress(const Args& args) {
    HWND dialog = nullptr;
    if (int rc = DialogTarget(args, dialog)) return rc;
    long long id = 0;
    bool byId = args.GetNumber("button", id);
    if (!byId && !args.Has("text")) return ErrorOut("press needs --button ID or --text T");
    std::string wanted = WithoutAmpersands(args.Get("text"));
    for (HWND child : Children(dialog)) {
        if (_stricmp(ClassOf(child).c_str(), "Button") != 0) continue;
        bool match = byId ? GetDlgCtrlID(child) == id
                          : _stricmp(WithoutAmpersands(TextOf(child)).c_str(), wanted.c_str()) == 0;
        if (!match) continue;
        // Posted as the button's own notification: a dialog that ends on it does not block us.
        HWND parent = GetParent(child);
        int childId = GetDlgCtrlID(child);
        std::string text = TextOf(child);
        if (!PostMessageA(parent, WM_COMMAND, MAKEWPARAM(childId, BN_CLICKED), reinterpret_cast<LPARAM>(child)))
            return ErrorOut("PostMessage: " + LastErrorText(GetLastError()));
        PrintField("pressed", static_cast<long long>(childId));
        PrintField("text", text);
        return kOk;
    }
    return Fail("no such button in dialog " + Hex(reinterpret_cast<uintptr_t>(dialog)));
}

bool ParseMessage(const std::string& text, UINT& msg) {
    long long value = 0;
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    struct Named { const char* name; UINT base; };
    static const Named kNames[] = {{"WM_USER", WM_USER}, {"WM_APP", WM_APP}, {"WM_COMMAND", WM_COMMAND},
                                   {"WM_CLOSE", WM_CLOSE}, {"WM_NULL", WM_NULL}};
    for (const Named& n : kNames) {
        size_t len = strlen(n.name);
        if (upper.compare(0, len, n.name) != 0) continue;
        if (upper.size() == len) return msg = n.base, true;
        if (upper[len] == '+' && ParseNumber(upper.substr(len + 1), value)) return msg = n.base + static_cast<UINT>(value), true;
        return false;
    }
    if (!ParseNumber(text, value)) return false;
    msg = static_cast<UINT>(value);
    return true;
}

int SendOrPost(const Args& args, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (args.Has("wait")) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(hwnd, msg, wparam, lparam, SMTO_ABORTIFHUNG, args.TimeoutMs(), &result)) {
            // Most often a modal dialog or box that the message opened and nobody answered.
            DWORD error = GetLastError();
            ReportScreen();
            return Fail("no answer to message " + std::to_string(msg) + ": " + LastErrorText(error));
        }
        PrintField("result", static_cast<long long>(static_cast<LRESULT>(result)));
        return kOk;
    }
    if (!PostMessageA(hwnd, msg, wparam, lparam)) return ErrorOut("PostMessage: " + LastErrorText(GetLastError()));
    PrintField("posted", static_cast<long long>(msg));
    return kOk;
}

int CmdSendCommand(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    long long id = 0;
    if (!args.GetNumber("id", id)) return ErrorOut("send-command needs --id N");
    return SendOrPost(args, hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

int CmdPostMessage(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    UINT msg = 0;
    if (!ParseMessage(args.Get("msg"), msg)) return ErrorOut("post-message needs --msg N or WM_USER+N");
    long long wparam = args.GetNumberOr("wparam", 0), lparam = args.GetNumberOr("lparam", 0);
    return SendOrPost(args, hwnd, msg, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

int CmdClose(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    if (!PostMessageA(hwnd, WM_CLOSE, 0, 0)) return ErrorOut("PostMessage WM_CLOSE: " + LastErrorText(GetLastError()));
    PrintField("closed", Hex(reinterpret_cast<uintptr_t>(hwnd)));
    return kOk;
}

struct KeyStroke {
    WORD vk = 0;
    wchar_t unicode = 0;  // set instead of vk for a character without a key on this layout
    bool shift = false, ctrl = false, alt = false;
};

// Keys in the familiar SendKeys notation: plain characters, "+", "^" and "%" for Shift, Ctrl and
// Alt on the next key, "{NAME}" for a named key and "{+}" etc. for the literal character.
bool ParseKeys(const std::string& keys, std::vector<KeyStroke>& strokes, std::string& error) {
    static const struct { const char* name; WORD vk; } kNamed[] = {
        {"ENTER", VK_RETURN}, {"TAB", VK_TAB},       {"ESC", VK_ESCAPE},   {"ESCAPE", VK_ESCAPE},
        {"BS", VK_BACK},      {"BACKSPACE", VK_BACK}, {"DEL", VK_DELETE},  {"DELETE", VK_DELETE},
        {"INS", VK_INSERT},   {"INSERT", VK_INSERT}, {"HOME", VK_HOME},    {"END", VK_END},
        {"PGUP", VK_PRIOR},   {"PGDN", VK_NEXT},     {"UP", VK_UP},        {"DOWN", VK_DOWN},
        {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT},   {"SPACE", VK_SPACE},  {"F1", VK_F1},
        {"F2", VK_F2},        {"F3", VK_F3},         {"F4", VK_F4},        {"F5", VK_F5},
        {"F6", VK_F6},        {"F7", VK_F7},         {"F8", VK_F8},        {"F9", VK_F9},
        {"F10", VK_F10},      {"F11", VK_F11},       {"F12", VK_F12}};
    KeyStroke pending;
    for (size_t i = 0; i < keys.size(); ++i) {
        char c = keys[i];
        if (c == '+') { pending.shift = true; continue; }
        if (c == '^') { pending.ctrl = true; continue; }
        if (c == '%') { pending.alt = true; continue; }
        KeyStroke stroke = pending;
        pending = KeyStroke();
        char literal = c;
        if (c == '{') {
            size_t close = keys.find('}', i + 2);
            if (close == std::string::npos) return error = "unclosed { in keys", false;
            std::string name = keys.substr(i + 1, close - i - 1);
            i = close;
            if (name.size() == 1) {
                literal = name[0];
            } else {
                bool known = false;
                for (const auto& k : kNamed)
                    if (_stricmp(k.name, name.c_str()) == 0) stroke.vk = k.vk, known = true;
                if (!known) return error = "unknown key {" + name + "}", false;
                strokes.push_back(stroke);
                continue;
            }
        }
        SHORT scan = VkKeyScanA(literal);
        if (scan == -1) {
            stroke.unicode = static_cast<unsigned char>(literal);
        } else {
            stroke.vk = LOBYTE(scan);
            stroke.shift |= (HIBYTE(scan) & 1) != 0;
            stroke.ctrl |= (HIBYTE(scan) & 2) != 0;
            stroke.alt |= (HIBYTE(scan) & 4) != 0;
        }
        strokes.push_back(stroke);
    }
    return true;
}

INPUT KeyInput(WORD vk, wchar_t unicode, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = unicode ? unicode : static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

int CmdSendKeys(const Args& args) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    std::vector<KeyStroke> strokes;
    std::string error;
    if (!ParseKeys(args.Get("keys"), strokes, error)) return ErrorOut(error);
    if (args.Has("direct")) {
        // Sent straight to the window procedure, one message after the other: no focus needed, but
        // no keyboard state either, and no TranslateMessage, so the characters are sent as well.
        auto send = [&](UINT msg, WPARAM wparam, LPARAM lparam) {
            DWORD_PTR ignored = 0;
            return SendMessageTimeoutA(hwnd, msg, wparam, lparam, SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
        };
        for (const KeyStroke& s : strokes) {
            if (s.ctrl || s.alt) return ErrorOut("--direct cannot send Ctrl or Alt combinations");
            UINT ch = s.unicode;
            if (!ch) {
                BYTE state[256] = {};
                if (s.shift) state[VK_SHIFT] = 0x80;
                WORD out[2] = {};
                if (ToAscii(s.vk, MapVirtualKeyA(s.vk, MAPVK_VK_TO_VSC), state, out, 0) == 1) ch = out[0] & 0xFF;
            }
            bool ok = s.unicode || send(WM_KEYDOWN, s.vk, 1);
            if (ok && ch) ok = send(WM_CHAR, ch, 1);
            if (ok && !s.unicode) ok = send(WM_KEYUP, s.vk, static_cast<LPARAM>(0xC0000001u));
            if (!ok) return Fail("the window does not take the keys: " + LastErrorText(GetLastError()));
        }
        PrintField("sent", static_cast<long long>(strokes.size()));
        return kOk;
    }
    // Real input: bring the window's top-level window to the front and give the window the focus.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    SetForegroundWindow(top);
    DWORD targetThread = GetWindowThreadProcessId(hwnd, nullptr);
    DWORD ownThread = GetCurrentThreadId();
    if (AttachThreadInput(ownThread, targetThread, TRUE)) {
        SetFocus(hwnd);
        AttachThreadInput(ownThread, targetThread, FALSE);
    }
    std::vector<INPUT> inputs;
    for (const KeyStroke& s : strokes) {
        if (s.ctrl) inputs.push_back(KeyInput(VK_CONTROL, 0, false));
        if (s.alt) inputs.push_back(KeyInput(VK_MENU, 0, false));
        if (s.shift) inputs.push_back(KeyInput(VK_SHIFT, 0, false));
        inputs.push_back(KeyInput(s.vk, s.unicode, false));
        inputs.push_back(KeyInput(s.vk, s.unicode, true));
        if (s.shift) inputs.push_back(KeyInput(VK_SHIFT, 0, true));
        if (s.alt) inputs.push_back(KeyInput(VK_MENU, 0, true));
        if (s.ctrl) inputs.push_back(KeyInput(VK_CONTROL, 0, true));
    }
    UINT sent = inputs.empty() ? 0 : SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size()) return ErrorOut("SendInput: " + LastErrorText(GetLastError()));
    PrintField("sent", static_cast<long long>(strokes.size()));
    return kOk;
}

// A mouse message at a client point of the window, sent and answered before the command ends (so
// that the next command sees its effect). The key-state flags are those a real mouse would give:
// the pressed button on a press, the held button (--held) on a move, none on a release.
int SendMouse(const Args& args, UINT leftMsg, UINT rightMsg, bool buttonDown) {
    HWND hwnd = nullptr;
    if (int rc = TargetWindow(args, hwnd)) return rc;
    long long x = 0, y = 0;
    if (!args.GetNumber("x", x) || !args.GetNumber("y", y)) return ErrorOut("mouse commands need --x X --y Y");
    bool right = args.Has("right");
    WPARAM keys = 0;
    if (buttonDown) keys |= right ? MK_RBUTTON : MK_LBUTTON;
    if (args.Has("ctrl")) keys |= MK_CONTROL;
    UINT msg = right ? rightMsg : leftMsg;
    LPARAM at = MAKELPARAM(static_cast<short>(x), static_cast<short>(y));
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(hwnd, msg, keys, at, SMTO_ABORTIFHUNG, args.TimeoutMs(), &ignored)) {
        DWORD error = GetLastError();
        ReportScreen();
        return Fail("the window does not take the mouse message: " + LastErrorText(error));
    }
    PrintField("sent", static_cast<long long>(msg));
    return kOk;
}

int CmdMousePress(const Args& args) { return SendMouse(args, WM_LBUTTONDOWN, WM_RBUTTONDOWN, true); }
int CmdMouseMove(const Args& args) { return SendMouse(args, WM_MOUSEMOVE, WM_MOUSEMOVE, args.Has("held")); }
int CmdMouseRelease(const Args& args) { return SendMouse(args, WM_LBUTTONUP, WM_RBUTTONUP, false); }
int CmdMouseDblClick(const Args& args) { return SendMouse(args, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, true); }

// The visible top-level windows, one record each: what a script shows when its own wait ran out.
int CmdScreen(const Args&) {
    bool first = true;
    for (HWND hwnd : VisibleTopWindows()) {
        if (!first) std::printf("\n");
        first = false;
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        PrintField("hwnd", Hex(reinterpret_cast<uintptr_t>(hwnd)));
        // The caption as stored with the window: no message to a program that may be hung.
        char caption[1024] = "";
        GetWindowTextA(hwnd, caption, sizeof caption);
        PrintField("class", ClassOf(hwnd));
        PrintField("title", caption);
        PrintField("image", ProcessImageName(pid));
        PrintField("pid", static_cast<long long>(pid));
    }
    return kOk;
}

// Wine runs the desktop in a process of its own (explorer.exe /desktop), which ends soon after its
// last client and is started again by the next one, inheriting that program's stderr. A test
// runner that waits for the end of such a pipe then waits for the desktop process. A session keeps
// one client connected with this command (started with harmless standard files) for its duration.
int CmdHoldDesktop(const Args& args) {
    if (!GetDesktopWindow()) return ErrorOut("no desktop window");
    long long timeout = args.GetNumberOr("timeout", -1);
    DWORD start = GetTickCount();
    while (timeout < 0 || GetTickCount() - start < static_cast<unsigned long long>(timeout)) Sleep(1000);
    return kOk;
}

// The colour of the screen pixel at the middle of a window's client area, as 0xRRGGBB.
unsigned long CentrePixel(HWND hwnd) {
    RECT client = {};
    GetClientRect(hwnd, &client);
    POINT centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ClientToScreen(hwnd, &centre);
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, centre.x, centre.y);
    ReleaseDC(nullptr, screen);
    return (static_cast<unsigned long>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// Waits until the pixel has held still for a moment (and, with `unlike`, differs from it) and
// gives it; after the time-out the last one read.
unsigned long SettledPixel(HWND hwnd, bool haveUnlike, unsigned long unlike) {
    DWORD start = GetTickCount();
    unsigned long last = CentrePixel(hwnd);
    DWORD since = GetTickCount();
    while (GetTickCount() - start < 2000) {
        Sleep(25);
        unsigned long now = CentrePixel(hwnd);
        if (now != last) {
            last = now;
            since = GetTickCount();
        } else if (GetTickCount() - since >= 150 && (!haveUnlike || now != unlike)) {
            break;
        }
    }
    return last;
}

// Activates the document window --hwnd (an MDI child), finds its pane (--view id) and the number
// of pages in its tab control --tab, goes to the first page with the command
// --previous and prints the colour at the middle of the pane for each page in turn, moving on
// with the command --next: "pages=N", then "page=P" and "pixel=RRGGBB" for each page read
// (every page, or with --every N every Nth page and the last).
int CmdPagePixels(const Args& args) {
    HWND child = nullptr;
    if (int rc = TargetWindow(args, child)) return rc;
    long long viewId = 0, tabId = 0, nextId = 0, previousId = 0;
    if (!args.GetNumber("view", viewId) || !args.GetNumber("tab", tabId) || !args.GetNumber("next", nextId) ||
        !args.GetNumber("previous", previousId))
        return ErrorOut("page-pixels needs --view ID --tab ID --next ID --previous ID");
    HWND client = GetParent(child);
    HWND frame = client ? GetParent(client) : nullptr;
    if (!frame) return Fail("the window is no document window of a main window");
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    HWND view = nullptr;
    for (HWND candidate : Children(child))
        if (!view && GetDlgCtrlID(candidate) == static_cast<int>(viewId)) view = candidate;
    if (!view) {
        for (HWND candidate : Children(child))
            std::fprintf(stderr, "guitool: child %s id %d\n", ClassOf(candidate).c_str(), GetDlgCtrlID(candidate));
        return Fail("the document window has no pane " + std::to_string(viewId));
    }
    HWND tab = nullptr;
    for (HWND candidate : Children(child))
        if (!tab && GetDlgCtrlID(candidate) == static_cast<int>(tabId)) tab = candidate;
    int pages = tab ? static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)) : 0;
    if (pages < 1) pages = 1;
    PrintField("pages", static_cast<long long>(pages));
    for (int i = 1; i < pages; ++i) SendMessageA(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(previousId), 0), 0);
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    unsigned long previous = SettledPixel(view, false, 0);
    // With --every N only every Nth page and the last are read (the others are passed over).
    long long every = args.GetNumberOr("every", 1);
    if (every < 1) every = 1;
    for (int i = 0; i < pages; ++i) {
        const bool read = i % every == 0 || i == pages - 1;
        if (i > 0) {
            SendMessageA(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nextId), 0), 0);
            if (!read) continue;
            RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            previous = SettledPixel(view, true, previous);
        }
        char text[8];
        snprintf(text, sizeof text, "%06lx", previous);
        PrintField("page", static_cast<long long>(i + 1));
        PrintField("pixel", text);
    }
    return kOk;
}

struct Command {
    const char* name;
    int (*run)(const Args&);
};

const Command kCommands[] = {
    {"find-window", CmdFindWindow},     {"wait-window", CmdWaitWindow},
    {"wait-gone", CmdWaitGone},         {"wait-idle", CmdWaitIdle},
    {"window-icon", CmdWindowIcon},     {"get-text", CmdGetText}, {"focus", CmdFocus},
    {"list-children", CmdListChildren}, {"wait-msgbox", CmdWaitMessageBox},
    {"press", CmdPress},                {"send-command", CmdSendCommand},
    {"post-message", CmdPostMessage},   {"send-keys", CmdSendKeys},
    {"close", CmdClose},                {"screenshot", CmdScreenshot},
    {"run", CmdRun},                    {"wait-exit", CmdWaitExit},
    {"reg-query", CmdRegQuery},         {"reg-delete", CmdRegDelete},
    {"reg-set", CmdRegSet},             {"ini-get", CmdIniGet},
    {"short-path", CmdShortPath},       {"clipboard-formats", CmdClipboardFormats},
    {"clipboard-get", CmdClipboardGet}, {"format-registered", CmdFormatRegistered},
    {"format-forget", CmdFormatForget}, {"res-icon", CmdResourceIcon},
    {"hold-desktop", CmdHoldDesktop},   {"mouse-press", CmdMousePress},
    {"mouse-move", CmdMouseMove},       {"mouse-release", CmdMouseRelease},
    {"mouse-dblclick", CmdMouseDblClick}, {"screen", CmdScreen},
    {"clipboard-set", CmdClipboardSet}, {"drop-files", CmdDropFiles},
    {"page-pixels", CmdPagePixels},
};

}  // namespace

// Lists the visible top-level windows on stderr (class, title, program): a wait that ran out says
// what the screen showed instead, such as another program's window or an unexpected dialog.
void ReportScreen() {
    std::map<DWORD, std::string> images;
    std::fprintf(stderr, "visible windows on the screen:\n");
    for (HWND hwnd : VisibleTopWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        auto it = images.find(pid);
        if (it == images.end()) it = images.emplace(pid, ProcessImageName(pid)).first;
        char caption[256] = "";
        GetWindowTextA(hwnd, caption, sizeof caption);
        std::fprintf(stderr, "  %s class=%s title=\"%s\" image=%s pid=%lu\n", Hex(reinterpret_cast<uintptr_t>(hwnd)).c_str(),
                     ClassOf(hwnd).c_str(), Escape(caption).c_str(), it->second.c_str(), static_cast<unsigned long>(pid));
    }
}

Args::Args(int argc, char** argv, int first, const std::vector<std::string>& flagNames) {
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--") {
            for (++i; i < argc; ++i) positional_.push_back(argv[i]);
            break;
        }
        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            std::string name = word.substr(2);
            bool flag = false;
            for (const std::string& f : flagNames) flag |= f == name;
            if (flag) {
                values_[name] = "1";
            } else if (i + 1 < argc) {
                values_[name] = argv[++i];
            } else {
                error_ = "option --" + name + " needs a value";
            }
            continue;
        }
        positional_.push_back(word);
    }
}

bool Args::Has(const std::string& name) const { return values_.count(name) != 0; }

std::string Args::Get(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

bool Args::GetNumber(const std::string& name, long long& value) const {
    return Has(name) && ParseNumber(Get(name), value);
}

long long Args::GetNumberOr(const std::string& name, long long fallback) const {
    long long value = 0;
    return GetNumber(name, value) ? value : fallback;
}

bool ParseNumber(const std::string& text, long long& value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    bool negative = *begin == '-';
    const char* digits = negative ? begin + 1 : begin;
    if (!*digits || *digits == '-' || *digits == '+') return false;
    errno = 0;
    unsigned long long magnitude = strtoull(digits, &end, 0);
    if (errno || *end) return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char hex[8];
                snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string Hex(unsigned long long value) {
    char text[24];
    snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

std::string HexBytes(const unsigned char* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

std::string LastErrorText(DWORD error) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    while (length && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ')) text[--length] = 0;
    return "error " + std::to_string(error) + (length ? " (" + std::string(text) + ")" : "");
}

void PrintField(const char* key, const std::string& value) { std::printf("%s=%s\n", key, Escape(value).c_str()); }

void PrintField(const char* key, long long value) { std::printf("%s=%lld\n", key, value); }

int Fail(const std::string& message) {
    std::fprintf(stderr, "guitool: %s\n", message.c_str());
    return kCheckFailed;
}

int ErrorOut(const std::string& message) {
    std::fprintf(stderr, "guitool: %s\n", message.c_str());
    return kError;
}

HWND FindMessageBox(HWND except, DWORD pid, const std::string& image) {
    WindowQuery query;
    query.hasClass = true;
    query.cls = "#32770";
    query.visibleOnly = true;
    query.pid = pid;
    query.image = image;
    for (HWND hwnd : TopWindows(query))
        if (hwnd != except) return hwnd;
    return nullptr;
}

int ReportUnexpectedMessageBox(HWND box) {
    std::string text;
    for (HWND child : Children(box))
        if (_stricmp(ClassOf(child).c_str(), "Static") == 0) {
            std::string part = TextOf(child);
            if (!part.empty()) text += (text.empty() ? "" : " | ") + part;
        }
    char caption[512] = "";
    GetWindowTextA(box, caption, sizeof caption);
    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    return Fail("unexpected message box of " + ProcessImageName(pid) + ": caption \"" + Escape(caption) +
                "\", text \"" + Escape(text) + "\"");
}

int TargetWindow(const Args& args, HWND& hwnd) {
    hwnd = nullptr;
    if (args.Has("hwnd")) {
        long long value = 0;
        if (!ParseNumber(args.Get("hwnd"), value)) return ErrorOut("bad --hwnd " + args.Get("hwnd"));
        HWND candidate = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
        if (!IsWindow(candidate)) return Fail("no window " + args.Get("hwnd"));
        hwnd = candidate;
        return kOk;
    }
    WindowQuery query = QueryFrom(args);
    if (query.Empty()) return ErrorOut("name the window with --hwnd H or --class C [--title T] [--pid P] [--image exe]");
    std::vector<HWND> windows = TopWindows(query);
    if (windows.empty()) return Fail("no window matches" + Describe(query));
    hwnd = windows.front();
    return kOk;
}

}  // namespace guitool

namespace guitool {
namespace {

// One subcommand with its words (argv[0] is the command's name); its output goes to stdout and
// stderr as it would in a process of its own.
int RunCommand(int argc, char** argv) {
    std::string name = argv[0];
    if (name == "help" || name == "--help") {
        std::fputs(kUsage, stdout);
        return kOk;
    }
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        Args args(argc, argv, 1, kFlags);
        if (!args.Error().empty()) return ErrorOut(args.Error());
        // A wait that runs out says what the screen showed, within seconds: never at the test's
        // own timeout minutes later. Only the session's desktop holder runs for longer.
        long long timeout = args.GetNumberOr("timeout", 0);
        if (name != "hold-desktop" && (timeout < 0 || timeout > static_cast<long long>(kMaxWaitMs)))
            return ErrorOut("--timeout " + args.Get("timeout") + " is outside the 0 to " + std::to_string(kMaxWaitMs) +
                            " ms any wait may take");
        return command.run(args);
    }
    std::fprintf(stderr, "guitool: unknown command %s\n%s", name.c_str(), kUsage);
    return kError;
}

// Redirects the C runtime's stdout and stderr into two files for one command and back again.
class Redirection {
public:
    Redirection(const std::string& out, const std::string& err) {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = _dup(1);
        savedErr_ = _dup(2);
        ok_ = savedOut_ >= 0 && savedErr_ >= 0 && Into(out, 1) && Into(err, 2);
    }
    ~Redirection() {
        std::fflush(stdout);
        std::fflush(stderr);
        if (savedOut_ >= 0) _dup2(savedOut_, 1), _close(savedOut_);
        if (savedErr_ >= 0) _dup2(savedErr_, 2), _close(savedErr_);
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    bool Ok() const { return ok_; }

private:
    static bool Into(const std::string& path, int fd) {
        int file = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (file < 0) return false;
        bool ok = _dup2(file, fd) == 0;
        _close(file);
        return ok;
    }
    int savedOut_ = -1;
    int savedErr_ = -1;
    bool ok_ = false;
};

// The tests' driver starts one guitool per test and hands it every command: a Wine process costs
// a tenth of a second of processor time to start, and a test sends hundreds of commands.
// Each request is one line on stdin: the request's tag, the files for the command's stdout and
// stderr, then the command's words, each field ended by the byte 0x1F. The answer, once the files
// are written and closed, is the line "TAG rc=N" on stdout. The server ends at the end of stdin.
int Serve() {
    _setmode(_fileno(stdin), _O_BINARY);
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        std::vector<std::string> fields;
        size_t start = 0, end;
        while ((end = line.find('\x1f', start)) != std::string::npos) {
            fields.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        line.clear();
        int rc = kError;
        if (fields.size() >= 4) {
            Redirection redirection(fields[1], fields[2]);
            if (redirection.Ok()) {
                std::vector<char*> argv;
                for (size_t i = 3; i < fields.size(); ++i) argv.push_back(&fields[i][0]);
                rc = RunCommand(static_cast<int>(argv.size()), argv.data());
            }
        }
        std::printf("%s rc=%d\n", fields.empty() ? "" : fields[0].c_str(), rc);
        std::fflush(stdout);
    }
    return kOk;
}

}  // namespace
}  // namespace guitool

int main(int argc, char** argv) {
    using namespace guitool;
    // Plain "\n" line ends whatever the stream is connected to.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kError;
    }
    if (std::string(argv[1]) == "serve") return Serve();
    int rc = RunCommand(argc - 1, argv + 1);
    std::fflush(stdout);
    return rc;
}
