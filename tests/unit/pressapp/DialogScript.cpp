#include "DialogScript.h"

#include <gtest/gtest.h>

namespace {

struct Search {
    HWND found = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    char cls[16] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(window)) {
        reinterpret_cast<Search*>(param)->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

DialogScript::DialogScript(std::vector<Step> steps) : m_steps(std::move(steps))
{
    DWORD thread = ::GetCurrentThreadId();
    m_thread = std::thread([this, thread] { Run(thread); });
}

DialogScript::~DialogScript()
{
    Stop();
}

std::vector<std::string> DialogScript::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_stuck.empty()) {
        ADD_FAILURE() << m_stuck;
        m_stuck.clear();
    }
    return m_titles;
}

void DialogScript::Run(DWORD thread)
{
    size_t next = 0;
    HWND handled = nullptr;
    DWORD handledAt = 0;
    while (!m_stop) {
        // One dialog at a time: the one handled last must be gone before the next counts.
        if (handled && ::IsWindow(handled)) {
            if (::GetTickCount() - handledAt < kPatienceMs) {
                ::Sleep(10);
                continue;
            }
            // Its step did not close it (a refused entry, a box in front of it): say what the
            // screen shows, then close every dialog of the thread so the test goes on.
            std::string seen = "dialog \"" + Text(handled) + "\" still open " + std::to_string(kPatienceMs) +
                               " ms after its step; on the screen:\n" + Screen();
            {
                std::lock_guard<std::mutex> hold(m_lock);
                if (m_stuck.empty())
                    m_stuck = seen;
            }
            for (int round = 0; round < 20 && ::IsWindow(handled); ++round) {
                Search other;
                ::EnumThreadWindows(thread, FindDialog, (LPARAM)&other);
                if (other.found)
                    ForceClose(other.found, 500);
            }
            ForceClose(handled, 500);
            handled = nullptr;
            continue;
        }
        Search search;
        ::EnumThreadWindows(thread, FindDialog, (LPARAM)&search);
        if (!search.found) {
            ::Sleep(10);
            continue;
        }
        handled = search.found;
        handledAt = ::GetTickCount();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_titles.push_back(Text(handled));
        }
        if (next < m_steps.size())
            m_steps[next++](handled);
        else
            Press(handled, IDCANCEL);
    }
}

void DialogScript::Press(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

void DialogScript::CheckRadio(HWND dialog, int first, int last, int id)
{
    for (int button = first; button <= last; ++button)
        ::SendMessageA(::GetDlgItem(dialog, button), BM_SETCHECK, button == id ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string DialogScript::Text(HWND window)
{
    char text[512] = "";
    ::SendMessageA(window, WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

std::string DialogScript::Screen()
{
    struct Collect {
        static BOOL CALLBACK Add(HWND window, LPARAM param)
        {
            if (::IsWindowVisible(window)) {
                char cls[64] = "";
                ::GetClassNameA(window, cls, sizeof cls);
                char title[256] = "";
                ::GetWindowTextA(window, title, sizeof title);
                *reinterpret_cast<std::string*>(param) += std::string("  ") + cls + " \"" + title + "\"\n";
            }
            return TRUE;
        }
    };
    std::string text;
    ::EnumWindows(Collect::Add, (LPARAM)&text);
    return text;
}

bool DialogScript::ForceClose(HWND dialog, DWORD ms)
{
    const int buttons[] = {IDCANCEL, IDNO, IDOK, IDABORT};
    for (int id : buttons) {
        if (!::IsWindow(dialog))
            return true;
        Press(dialog, id);
        for (DWORD start = ::GetTickCount(); ::IsWindow(dialog) && ::GetTickCount() - start < ms / 4;)
            ::Sleep(10);
    }
    return !::IsWindow(dialog);
}

std::string DialogScript::ItemText(HWND dialog, int id)
{
    return Text(::GetDlgItem(dialog, id));
}
