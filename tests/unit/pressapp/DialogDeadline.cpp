#include "DialogDeadline.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "DialogScript.h"

namespace {

BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    char cls[16] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

DialogDeadline::DialogDeadline(DWORD patienceMs)
    : m_thread([this, thread = ::GetCurrentThreadId(), patienceMs] { Watch(thread, patienceMs); })
{
}

DialogDeadline::~DialogDeadline()
{
    Stop();
}

void DialogDeadline::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_failure.empty()) {
        ADD_FAILURE() << m_failure;
        m_failure.clear();
    }
}

void DialogDeadline::Watch(DWORD thread, DWORD patienceMs)
{
    std::map<HWND, DWORD> openSince;
    while (!m_stop) {
        std::vector<HWND> open;
        ::EnumThreadWindows(thread, CollectDialog, (LPARAM)&open);
        std::map<HWND, DWORD> still;
        const DWORD now = ::GetTickCount();
        for (HWND dialog : open) {
            auto known = openSince.find(dialog);
            still[dialog] = known == openSince.end() ? now : known->second;
        }
        openSince.swap(still);
        for (auto& [dialog, since] : openSince) {
            if (now - since < patienceMs)
                continue;
            std::string seen = "dialog \"" + DialogScript::Text(dialog) + "\" still open after " +
                               std::to_string(patienceMs) + " ms; on the screen:\n" + DialogScript::Screen();
            {
                std::lock_guard<std::mutex> hold(m_lock);
                if (m_failure.empty())
                    m_failure = seen;
            }
            DialogScript::ForceClose(dialog, 2000);
            since = ::GetTickCount();
        }
        ::Sleep(20);
    }
}
