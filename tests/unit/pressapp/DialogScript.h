// Drives the modal dialogs that a call on the test thread opens: a helper thread waits for
// each dialog window (class "#32770", visible) of the test thread in turn and runs the next
// step on it. A dialog met after the last step is recorded and cancelled, so an unexpected
// dialog never leaves the test waiting; nor does one that stays open after its step: after
// kPatienceMs it is closed by force and Stop() fails the test with what the screen showed.
#pragma once
#include <windows.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DialogScript {
public:
    using Step = std::function<void(HWND dialog)>;

    explicit DialogScript(std::vector<Step> steps = {});
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Stops the helper; the titles of every dialog met, in order.
    std::vector<std::string> Stop();

    static constexpr DWORD kPatienceMs = 10000;

    // Step helpers, for use on the helper thread.
    static void Press(HWND dialog, int id);
    static void CheckRadio(HWND dialog, int first, int last, int id);
    static std::string Text(HWND window);
    static std::string ItemText(HWND dialog, int id);
    // The visible top-level windows, one "class "title"" a line, for a failure message.
    static std::string Screen();
    // Closes a dialog on another thread by the buttons a dialog or message box may have; true
    // when it is gone within `ms`.
    static bool ForceClose(HWND dialog, DWORD ms);

private:
    void Run(DWORD thread);

    std::vector<Step> m_steps;
    std::vector<std::string> m_titles;
    std::string m_stuck;   // what was seen when a dialog stayed open
    std::mutex m_lock;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
