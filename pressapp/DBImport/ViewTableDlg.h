// CViewTableDlg: the preview of the wizard's chosen table. A loader thread reads every row as
// texts while the dialog shows the growing row count; then a virtual list shows the rows,
// asking for each cell's text only when it draws it.
#pragma once
#include <atomic>
#include "fw.h"
#include "fwdb.h"

class CDBImport;

class CViewTableDlg : public CDialog {
public:
    CViewTableDlg(CDBImport* pSheet, CWnd* pParent = nullptr);
    explicit CViewTableDlg(CWnd* pParent = nullptr);
    ~CViewTableDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // The loader thread's procedure; its parameter is the dialog.
    static UINT LoadDB(LPVOID pParam);

    int GetRowCount() const { return m_nRowCount; }
    BOOL IsLoaded() const { return m_bLoaded; }
    // The SQL text the preview reads the table with.
    CString BuildSQL() const;
    // The text of a loaded cell; empty outside the loaded rows and columns.
    CString GetCellText(int nRow, int nColumn) const;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnNcHitTest(CPoint point);
    void OnRequestInfoList(NMHDR* pNMHDR, LRESULT* pResult);
    void EndLoadDB();
    void ResizeControls();
    // Waits until the loader has left its procedure, then deletes its thread object.
    void WaitForLoader();

    CListCtrl m_list;                     // 1215
    CWinThread* m_pLoader = nullptr;
    std::atomic<int> m_bLoaded{0};        // set by the loader at its end, or by Cancel
    UINT_PTR m_nTimer = 0;
    std::atomic<int> m_nRowCount{0};
    CRecordset* m_pRecordset = nullptr;
    CDBImport* m_pSheet = nullptr;
    CPtrArray m_Rows;                     // CStringArray* per row, written only by the loader
    CString m_strBinary;                  // what a binary cell shows
    DECLARE_MESSAGE_MAP()
};
