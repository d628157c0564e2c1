// CWinThread: a thread with the framework's message loop, and worker threads.
//
// The application object is the thread object of the program's first thread. Worker threads
// started with AfxBeginThread run a function; their object is deleted when the function
// returns unless m_bAutoDelete was cleared (then the owner waits for the thread's end, reads
// its exit code and deletes the object, which closes the handle).
#pragma once
#include "fwwnd.h"
#include "fwexcept.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread (suspended with CREATE_SUSPENDED). FALSE when it could not start.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    CWnd* m_pMainWnd = nullptr;     // the window whose destruction ends the thread's loop
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

    operator HANDLE() const { return m_hThread; }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    // The message loop: runs OnIdle while the queue is empty; returns ExitInstance's result
    // after WM_QUIT.
    virtual int Run();
    // Gives pMsg to the windows from its target up to the main window, then to the main
    // window for windows of other top-level owners; TRUE when one of them took it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Gets and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work; lCount counts the calls since the last message. TRUE asks for more calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    // A window handler let `e` out (null for exceptions of other types) while processing
    // pMsg. The default reports it in a message box (a CUserException was reported already)
    // and returns the message's failure result (-1 for WM_CREATE).
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    virtual void Delete();

    MSG m_msgCur = {};

protected:
    friend unsigned __stdcall FwThreadEntry(void* pParam);
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
    UINT m_nDisablePumpCount = 0;
    UINT m_nLastMsg = 0;
    POINT m_ptLastCursor = {};
};

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling worker thread (deleting its object when it auto-deletes).
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The thread object of the calling thread: the application for the first thread, null for
// threads the framework did not start.
CWinThread* AfxGetThread();
// Sets the object AfxGetThread returns on threads not started by AfxBeginThread (the
// application object registers itself for its thread).
void AfxSetAppThread(CWinThread* pThread);
// Dispatches one message of the calling thread through its thread object.
BOOL AfxPumpMessage();
