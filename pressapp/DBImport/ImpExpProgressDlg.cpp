#include "ImpExpProgressDlg.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CImpExpProgressDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_USER + 1, OnRunEnded)
END_MESSAGE_MAP()

namespace {
const UINT_PTR kTimer = 1;
const UINT kTimerPeriodMs = 200;
}

CImpExpProgressDlg::CImpExpProgressDlg(CWnd* pParent) : CDialog(IDD_IMPEXP_PROGRESS, pParent)
{
}

CImpExpProgressDlg::~CImpExpProgressDlg()
{
    DEF_TRY("CImpExpProgressDlg::~CImpExpProgressDlg")
        StopWorker();
    DEF_CATCH_VOID
}

void CImpExpProgressDlg::StopWorker()
{
    DEF_TRY("CImpExpProgressDlg::StopWorker")
        if (!m_pThread)
            return;
        m_bStop = 1;
        ::WaitForSingleObject(m_pThread->m_hThread, INFINITE);
        delete m_pThread;
        m_pThread = nullptr;
    DEF_CATCH_VOID
}

void CImpExpProgressDlg::SetText1(const char* lpszText)
{
    DEF_TRY("CImpExpProgressDlg::SetText1")
        CSingleLock lock(&m_lock, TRUE);
        m_strStatus = lpszText;
    DEF_CATCH_VOID
}

CString CImpExpProgressDlg::GetStatusText()
{
    DEF_TRY("CImpExpProgressDlg::GetStatusText")
        CSingleLock lock(&m_lock, TRUE);
        return m_strStatus;
    DEF_CATCH(CString())
}

void CImpExpProgressDlg::RunEnded()
{
    DEF_TRY("CImpExpProgressDlg::RunEnded")
        m_bStop = 1;
        if (GetSafeHwnd())
            ::PostMessageA(GetSafeHwnd(), WM_USER + 1, 2, 2);
    DEF_CATCH_VOID
}

BOOL CImpExpProgressDlg::OnInitDialog()
{
    DEF_TRY("CImpExpProgressDlg::OnInitDialog")
        CDialog::OnInitDialog();
        SetWindowText(m_strCaption);
        if (m_pfnThreadProc) {
            m_pThread = AfxBeginThread(m_pfnThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
            if (m_pThread) {
                m_pThread->m_bAutoDelete = FALSE;
                m_pThread->ResumeThread();
            } else {
                // No worker: the run ends before it began, and says so.
                m_strError.LoadString(IDP_TRANSFER_FAILED);
                RunEnded();
            }
        }
        m_nTimer = SetTimer(kTimer, kTimerPeriodMs, nullptr);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CImpExpProgressDlg::OnTimer(UINT_PTR)
{
    DEF_TRY("CImpExpProgressDlg::OnTimer")
        if (GetDlgItem(IDC_IMPEXP_STATUS))
            SetDlgItemText(IDC_IMPEXP_STATUS, GetStatusText());
    DEF_CATCH_VOID
}

LRESULT CImpExpProgressDlg::OnRunEnded(WPARAM, LPARAM)
{
    DEF_TRY("CImpExpProgressDlg::OnRunEnded")
        OnCancel();
        return 0;
    DEF_CATCH(0)
}

void CImpExpProgressDlg::OnCancel()
{
    DEF_TRY("CImpExpProgressDlg::OnCancel")
        StopWorker();
        CDialog::OnCancel();
    DEF_CATCH_VOID
}

void CImpExpProgressDlg::OnDestroy()
{
    DEF_TRY("CImpExpProgressDlg::OnDestroy")
        if (m_nTimer) {
            KillTimer(m_nTimer);
            m_nTimer = 0;
        }
        CDialog::OnDestroy();
    DEF_CATCH_VOID
}
