// bench_startup: times programs from CreateProcess to their visible main window.
//
//   bench_startup [--runs N] [--timeout ms] [--goal R] --subject EXE CLASS --peer EXE CLASS
//                 [--floor EXE TREE-FILE [--menu MODULE ID]]
//
// Each program is started once to warm the caches, then N times each, alternating, in its own
// folder; a start ends when a visible top-level window of CLASS belonging to the new process
// exists, and the program is then closed with WM_CLOSE. Prints every time, both medians and the
// ratio subject/peer. Exit code 0 when the ratio is below the goal (default 1.5), 1 when it is not,
// 2 on an error (bad arguments, a program that ends or shows no window in time).
//
// With --floor, the subject's window tree is recorded into TREE-FILE once its window stands
// (window_tree.h), and the floor program (bench_floor_window) is timed as a third program, started
// with that file: it builds the same windows with no program behind them. Its ratio to the peer
// is what the system charges for the windows the start shows; the subject's ratio to the floor is
// the program's own share. The verdict stays the subject's against the peer. A menu belongs to its
// process, so the floor's menu bar comes from the menu resource ID in MODULE (--menu).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "window_tree.h"

namespace {

struct Program {
    std::string exe;
    std::string windowClass;
    std::string argument;  // one argument, quoted, after the program's name; none when empty
};

struct Search {
    const char* windowClass;
    DWORD pid;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    char name[256] = "";
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != s->pid || !IsWindowVisible(hwnd)) return TRUE;
    GetClassNameA(hwnd, name, sizeof name);
    if (_stricmp(name, s->windowClass) != 0) return TRUE;
    s->found = hwnd;
    return FALSE;
}

HWND VisibleWindowOf(const Program& program, DWORD pid) {
    Search search = {program.windowClass.c_str(), pid, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// One start: milliseconds until the window is visible, or a negative value after printing why not.
// With a tree to record, the window's tree is recorded once the program waits for input.
double TimeOneStart(const Program& program, DWORD timeoutMs, WindowTree* record = nullptr) {
    std::string folder = program.exe.substr(0, program.exe.find_last_of('\\') + 1);
    std::string commandLine = "\"" + program.exe + "\"";
    if (!program.argument.empty()) commandLine += " \"" + program.argument + "\"";
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    LARGE_INTEGER start, shown;
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        std::fprintf(stderr, "bench_startup: cannot start %s (error %lu)\n", program.exe.c_str(), GetLastError());
        return -1;
    }
    CloseHandle(info.hThread);
    HWND window = nullptr;
    double elapsed = 0;
    for (;;) {
        window = VisibleWindowOf(program, info.dwProcessId);
        QueryPerformanceCounter(&shown);
        elapsed = Milliseconds(start, shown);
        if (window) break;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "bench_startup: %s ended without showing a window of class %s\n",
                         program.exe.c_str(), program.windowClass.c_str());
            CloseHandle(info.hProcess);
            return -1;
        }
        if (elapsed > timeoutMs) {
            std::fprintf(stderr, "bench_startup: %s showed no window of class %s within %lu ms\n",
                         program.exe.c_str(), program.windowClass.c_str(), timeoutMs);
            TerminateProcess(info.hProcess, 1);
            CloseHandle(info.hProcess);
            return -1;
        }
        Sleep(1);
    }
    if (record) {
        WaitForInputIdle(info.hProcess, timeoutMs);
        if (!RecordWindowTree(window, *record)) {
            std::fprintf(stderr, "bench_startup: cannot record the window tree of %s\n", program.exe.c_str());
            elapsed = -1;
        }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "bench_startup: %s did not end after WM_CLOSE; terminated\n", program.exe.c_str());
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, timeoutMs);
    }
    CloseHandle(info.hProcess);
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
    std::fputs("usage: bench_startup [--runs N] [--timeout ms] [--goal R] --subject EXE CLASS --peer EXE CLASS\n"
               "                     [--floor EXE TREE-FILE [--menu MODULE ID]]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Program subject, peer, floor;
    std::string menuModule;
    int menuId = 0;
    int runs = 7;
    DWORD timeoutMs = 60000;
    double goal = 1.5;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if ((option == "--subject" || option == "--peer") && i + 2 < argc) {
            Program& p = option == "--subject" ? subject : peer;
            p.exe = argv[++i];
            p.windowClass = argv[++i];
        } else if (option == "--floor" && i + 2 < argc) {
            floor.exe = argv[++i];
            floor.windowClass = kFloorWindowClass;
            floor.argument = argv[++i];
        } else if (option == "--menu" && i + 2 < argc) {
            menuModule = argv[++i];
            menuId = atoi(argv[++i]);
        } else if (option == "--runs" && i + 1 < argc) {
            runs = atoi(argv[++i]);
        } else if (option == "--timeout" && i + 1 < argc) {
            timeoutMs = static_cast<DWORD>(strtoul(argv[++i], nullptr, 10));
        } else if (option == "--goal" && i + 1 < argc) {
            goal = atof(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (subject.exe.empty() || peer.exe.empty() || runs < 1 || goal <= 0) return Usage();

    // Warm-up: the first start of a program pays for reading its files. The subject's warm-up
    // start also records the tree the floor builds.
    WindowTree tree;
    bool withFloor = !floor.exe.empty();
    if (TimeOneStart(subject, timeoutMs, withFloor ? &tree : nullptr) < 0 || TimeOneStart(peer, timeoutMs) < 0)
        return 2;
    if (withFloor) {
        if (!menuModule.empty() && !RecordMenuBar(menuModule.c_str(), menuId, tree)) {
            std::fprintf(stderr, "bench_startup: no menu %d in %s\n", menuId, menuModule.c_str());
            return 2;
        }
        if (!WriteWindowTree(floor.argument.c_str(), tree)) {
            std::fprintf(stderr, "bench_startup: cannot write %s\n", floor.argument.c_str());
            return 2;
        }
        std::printf("floor_windows=%u floor_menu_entries=%u\n", static_cast<unsigned>(tree.windows.size()),
                    static_cast<unsigned>(tree.menu.size()));
        if (TimeOneStart(floor, timeoutMs) < 0) return 2;
    }
    std::vector<double> subjectTimes, peerTimes, floorTimes;
    for (int run = 1; run <= runs; ++run) {
        double s = TimeOneStart(subject, timeoutMs);
        double p = TimeOneStart(peer, timeoutMs);
        double f = withFloor ? TimeOneStart(floor, timeoutMs) : 0;
        if (s < 0 || p < 0 || f < 0) return 2;
        subjectTimes.push_back(s);
        peerTimes.push_back(p);
        std::printf("run=%d subject_ms=%.1f peer_ms=%.1f", run, s, p);
        if (withFloor) {
            floorTimes.push_back(f);
            std::printf(" floor_ms=%.1f", f);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    double subjectMedian = Median(subjectTimes), peerMedian = Median(peerTimes);
    if (peerMedian <= 0) {
        std::fputs("bench_startup: the peer's median time is zero\n", stderr);
        return 2;
    }
    double ratio = subjectMedian / peerMedian;
    std::printf("subject=%s\npeer=%s\nsubject_median_ms=%.1f\npeer_median_ms=%.1f\n", subject.exe.c_str(),
                peer.exe.c_str(), subjectMedian, peerMedian);
    if (withFloor) {
        double floorMedian = Median(floorTimes);
        std::printf("floor_median_ms=%.1f\nfloor_ratio=%.2f\nsubject_over_floor=%.2f\n", floorMedian,
                    floorMedian / peerMedian, floorMedian > 0 ? subjectMedian / floorMedian : 0.0);
    }
    std::printf("ratio=%.2f\ngoal=%.2f\nverdict=%s\n", ratio, goal, ratio < goal ? "met" : "missed");
    return ratio < goal ? 0 : 1;
}
