// Keeps a test from waiting on a modal dialog for ever: while it lives, a dialog or message box
// (class "#32770") of the thread that made it, open for `patienceMs` at a stretch, fails the
// test with what the screen showed and is closed by force, so that the call that opened it
// returns. Drivers that answer dialogs from a helper thread keep one beside them.
#pragma once
#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class DialogDeadline {
public:
    explicit DialogDeadline(DWORD patienceMs = 10000);
    ~DialogDeadline();
    DialogDeadline(const DialogDeadline&) = delete;
    DialogDeadline& operator=(const DialogDeadline&) = delete;

    // Stops watching and fails the test when a dialog ran out of time.
    void Stop();

private:
    void Watch(DWORD thread, DWORD patienceMs);

    std::mutex m_lock;
    std::string m_failure;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;  // last: it starts with the members above in place
};
