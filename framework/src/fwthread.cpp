#include "fwthread.h"
#include "fwapp.h"
#include "fwstate.h"
#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {
thread_local CWinThread* t_pThread = nullptr;   // set on threads started by AfxBeginThread
CWinThread* g_pAppThread = nullptr;
}  // namespace

CWinThread* AfxGetThread() {
    if (t_pThread) return t_pThread;
    if (g_pAppThread && g_pAppThread->m_nThreadID == ::GetCurrentThreadId()) return g_pAppThread;
    return nullptr;
}

void AfxSetAppThread(CWinThread* pThread) { g_pAppThread = pThread; }

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
    if (m_hThread) ::CloseHandle(m_hThread);
}

unsigned __stdcall FwThreadEntry(void* pParam) {
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    t_pThread = pThread;
    UINT result;
    try {
        if (pThread->m_pfnThreadProc)
            result = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else
            result = pThread->InitInstance() ? (UINT)pThread->Run() : (UINT)pThread->ExitInstance();
    } catch (...) {
        result = (UINT)-1;
    }
    t_pThread = nullptr;
    pThread->Delete();
    return result;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    unsigned id = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, FwThreadEntry, this,
                                 dwCreateFlags | CREATE_SUSPENDED, &id);
    if (!h) return FALSE;
    m_hThread = (HANDLE)h;
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
    return pThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
    CWinThread* pThread = t_pThread;
    t_pThread = nullptr;
    if (pThread && bDelete) pThread->Delete();
    _endthreadex(nExitCode);
}

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            BOOL more = FALSE;
            try {
                more = OnIdle(lIdleCount++);
            } catch (...) {
                more = FALSE;
            }
            if (!more) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    BOOL got = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (got == 0 || got == -1) return FALSE;
    BOOL taken = FALSE;
    if (m_msgCur.message != WM_KICKIDLE) {
        try {
            taken = PreTranslateMessage(&m_msgCur);
        } catch (...) {
            taken = FALSE;
        }
    }
    if (!taken) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL AfxPumpMessage() {
    if (CWinThread* t = AfxGetThread()) return t->PumpMessage();
    MSG msg;
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) return FALSE;
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(pMainWnd), pMsg)) return TRUE;
    // Keys typed into a window of another top-level window (a modeless dialog) still meet the
    // main window's accelerators.
    if (pMainWnd && pMainWnd->m_hWnd && pMsg->hwnd) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->message == m_nLastMsg && pMsg->pt.x == m_ptLastCursor.x && pMsg->pt.y == m_ptLastCursor.y)
            return FALSE;
        m_ptLastCursor = pMsg->pt;
        m_nLastMsg = pMsg->message;
        return TRUE;
    }
    // WM_PAINT and the caret's blink timer (WM_SYSTIMER) come all the time.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    CWnd::DeleteTempMap();
    return FALSE;
}

LRESULT FwFailedMessageResult(const MSG* pMsg) {
    if (pMsg->message == WM_CREATE) return -1;
    if (pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    LRESULT result = FwFailedMessageResult(pMsg);
    if (dynamic_cast<CUserException*>(e)) return result;
    CString text = e ? e->GetErrorMessage() : CString();
    if (text.IsEmpty()) text = "An unexpected error occurred. The last action was not completed.";
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    return result;
}

LRESULT FwWndProcException(const std::exception* e, const MSG* pMsg) {
    CException* ce = dynamic_cast<CException*>(const_cast<std::exception*>(e));
    try {
        if (CWinThread* t = AfxGetThread()) return t->ProcessWndProcException(ce, pMsg);
    } catch (...) {
    }
    return FwFailedMessageResult(pMsg);
}

void FwWindowGone(CWnd* pWnd) {
    CWinThread* t = AfxGetThread();
    if (!t) return;
    if (t->m_pActiveWnd == pWnd) t->m_pActiveWnd = nullptr;
    if (t->m_pMainWnd == pWnd) {
        t->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
}
