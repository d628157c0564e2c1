#include "DialogScript.h"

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
    return m_titles;
}

void DialogScript::Run(DWORD thread)
{
    size_t next = 0;
    HWND handled = nullptr;
    while (!m_stop) {
        // One dialog at a time: the one handled last must be gone before the next counts.
        if (handled && ::IsWindow(handled)) {
            ::Sleep(10);
            continue;
        }
        Search search;
        ::EnumThreadWindows(thread, FindDialog, (LPARAM)&search);
        if (!search.found) {
            ::Sleep(10);
            continue;
        }
        handled = search.found;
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

std::string DialogScript::ItemText(HWND dialog, int id)
{
    return Text(::GetDlgItem(dialog, id));
}
