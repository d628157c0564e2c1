#include "TestApp.h"
#include "TestResources.h"

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND_EX(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_APP, OnTestApp)
END_MESSAGE_MAP()

namespace {
CTestApp theApp;
}

CTestApp& TestApp() { return theApp; }

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

void InitTestApp() {
    static bool done = false;
    if (done) return;
    done = true;
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_HIDE);
}

int CTestApp::DoMessageBox(const char* lpszPrompt, UINT, UINT) {
    messages.push_back(lpszPrompt ? lpszPrompt : "");
    if (answers.empty()) return defaultAnswer;
    int a = answers.front();
    answers.pop_front();
    return a;
}

LRESULT CTestApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
    escaped.push_back(e ? e->what() : "unknown");
    return pMsg->message == WM_CREATE ? -1 : 0;
}

BOOL CTestApp::OnTestAll(UINT) {
    Trace().push_back("app");
    return TRUE;
}

void CTestApp::OnTestApp() { Trace().push_back("app command"); }

void PumpMessages() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, int idleRounds) {
    for (int idle = 0; idle < idleRounds;) {
        PumpMessages();
        if (done()) return true;
        // Wait for the next message (or a little while when none comes).
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) == WAIT_TIMEOUT) ++idle;
    }
    PumpMessages();
    return done();
}
