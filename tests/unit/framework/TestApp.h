// The test program's application object and helpers shared by the framework tests.
#pragma once
#include "fw.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("FwTestApp") {}

    // Message boxes are not shown: their texts are kept and the queued answers given
    // (defaultAnswer when none is queued).
    std::vector<std::string> messages;
    std::deque<int> answers;
    int defaultAnswer = IDOK;
    // Exceptions that escaped window handlers.
    std::vector<std::string> escaped;

    int DoMessageBox(const char* lpszPrompt, UINT nType, UINT nIDPrompt) override;
    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override;

    BOOL OnTestAll(UINT nID);
    void OnTestApp();

    DECLARE_MESSAGE_MAP()
};

CTestApp& TestApp();
// AfxWinInit for the test program (once).
void InitTestApp();
// The command trace the test command targets append to.
std::vector<std::string>& Trace();
// Dispatches every message waiting in this thread's queue.
void PumpMessages();
// Dispatches messages until done() holds, waiting for new ones between checks; false when
// it still does not hold after the queue stayed empty for `idleRounds` waits.
bool PumpUntil(const std::function<bool()>& done, int idleRounds = 40);
