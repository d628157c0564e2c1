// CImpExpProgressDlg: the modal dialog behind an import or export run. The run goes on a
// worker thread; the worker writes the status text (under the dialog's lock), which the dialog
// shows every 200 ms; Cancel asks the worker to stop and waits for it. The worker ends every
// run, whatever happened, by setting the stop flag and posting WM_USER+1, which closes the
// dialog; the error text of a failed run is read by the command afterwards.
#pragma once
#include <atomic>
#include "fw.h"
#include "fwsync.h"

class CLeafmarkDoc;
class CDBImport;
struct _FIELD_OBJECT_INFO;

struct IMPEXPTHREADPARAM {
    CLeafmarkDoc* pDoc = nullptr;
    CDBImport* pWizard = nullptr;
    CArray<_FIELD_OBJECT_INFO, const _FIELD_OBJECT_INFO&>* pList = nullptr;   // the document fields
};

class CImpExpProgressDlg : public CDialog {
public:
    explicit CImpExpProgressDlg(CWnd* pParent = nullptr);
    ~CImpExpProgressDlg() override;

    // Called by the worker.
    void SetText1(const char* lpszText);
    // The worker's end: the stop flag set and the dialog told to close (from any thread).
    void RunEnded();
    CString GetStatusText();

    BOOL OnInitDialog() override;
    void OnCancel() override;

    CString m_strError;
    std::atomic<int> m_bStop{0};
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    CString m_strCaption;
    IMPEXPTHREADPARAM* m_pParam = nullptr;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnRunEnded(WPARAM wParam, LPARAM lParam);
    // Asks a running worker to stop, blocks until it has left its procedure, then deletes its
    // thread object; nothing when there is none.
    void StopWorker();

    CCriticalSection m_lock;
    UINT_PTR m_nTimer = 0;
    CString m_strStatus;
    CWinThread* m_pThread = nullptr;
    DECLARE_MESSAGE_MAP()
};
