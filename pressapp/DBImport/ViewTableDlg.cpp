#include "ViewTableDlg.h"
#include "DBImport.h"
#include "UtilFn.h"
#include "Variant.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CViewTableDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_NOTIFY(LVN_GETDISPINFOA, IDC_VIEWTABLE_LIST, OnRequestInfoList)
    ON_NOTIFY(LVN_GETDISPINFOW, IDC_VIEWTABLE_LIST, OnRequestInfoList)
END_MESSAGE_MAP()

namespace {
const UINT_PTR kTimer = 1;
const UINT kTimerPeriodMs = 200;
}

CViewTableDlg::CViewTableDlg(CDBImport* pSheet, CWnd* pParent) : CDialog(IDD_VIEW_TABLE, pParent), m_pSheet(pSheet)
{
}

CViewTableDlg::CViewTableDlg(CWnd* pParent) : CDialog(IDD_VIEW_TABLE, pParent)
{
}

CViewTableDlg::~CViewTableDlg()
{
    DEF_TRY("CViewTableDlg::~CViewTableDlg")
        m_bLoaded = 1;
        WaitForLoader();
        for (INT_PTR i = 0; i < m_Rows.GetSize(); ++i)
            delete (CStringArray*)m_Rows[i];
        m_Rows.RemoveAll();
        delete m_pRecordset;
    DEF_CATCH_VOID
}

CString CViewTableDlg::BuildSQL() const
{
    DEF_TRY("CViewTableDlg::BuildSQL")
        if (!m_pSheet)
            return CString();
        CString sql = "SELECT ";
        CString columns;
        for (INT_PTR i = 0; i < m_pSheet->m_TableColumns.GetSize(); ++i) {
            if (m_pSheet->m_TableColumns[i].nType == VALUE_BINARY)
                continue;
            if (!columns.IsEmpty())
                columns += ", ";
            columns += m_pSheet->m_Database.QuoteIdentifier(m_pSheet->m_TableColumns[i].strName);
        }
        return sql + columns + " FROM " + m_pSheet->m_Database.QuoteIdentifier(m_pSheet->m_strTableName);
    DEF_CATCH(CString())
}

BOOL CViewTableDlg::OnInitDialog()
{
    DEF_TRY("CViewTableDlg::OnInitDialog")
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(IDC_VIEWTABLE_LIST, this);
        ResizeControls();
        m_strBinary.LoadString(IDS_BINARY_DATA);
        if (m_pSheet && m_pSheet->m_TableColumns.GetSize() > 0) {
            m_pRecordset = new CRecordset(&m_pSheet->m_Database);
            CString sql = BuildSQL();
            m_list.ModifyStyle(0, LVS_NOSORTHEADER);
            for (INT_PTR i = 0; i < m_pSheet->m_TableColumns.GetSize(); ++i)
                m_list.InsertColumn((int)i, m_pSheet->m_TableColumns[i].strName, LVCFMT_LEFT, 100);
            m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
            try {
                m_pRecordset->Open(CRecordset::forwardOnly, sql, CRecordset::none);
            } catch (CDBException& e) {
                CString failed, caption, text;
                failed.LoadString(IDS_TABLE_OPEN_FAILED);
                caption.LoadString(IDS_DATABASE_ERROR);
                text.Format("%s\n%s:\n%s\n", (const char*)failed, (const char*)caption, (const char*)e.GetErrorMessage());
                MessageBox(text, caption, MB_OK | MB_ICONERROR);
                EndDialog(0);
                return TRUE;
            }
            m_nRowCount = 0;
            m_bLoaded = 0;
            m_nTimer = SetTimer(kTimer, kTimerPeriodMs, nullptr);
            m_list.SetRedraw(FALSE);
            m_pLoader = AfxBeginThread(LoadDB, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
            if (m_pLoader) {
                m_pLoader->m_bAutoDelete = FALSE;
                m_pLoader->ResumeThread();
            } else {
                m_bLoaded = 1;
            }
        } else {
            // Nothing to read: Cancel closes at once.
            m_bLoaded = 1;
        }
        CString title;
        title.LoadString(IDS_VIEW_TABLE_TITLE);
        if (m_pSheet)
            title += m_pSheet->m_strTableName;
        SetWindowText(title);
        return TRUE;
    DEF_CATCH(TRUE)
}

UINT CViewTableDlg::LoadDB(LPVOID pParam)
{
    DEF_TRY("CViewTableDlg::LoadDB")
        CViewTableDlg* dialog = (CViewTableDlg*)pParam;
        CRecordset* rs = dialog ? dialog->m_pRecordset : nullptr;
        if (!rs || !dialog->m_pSheet)
            return 0;
        const CFieldNameAndTypeArray& columns = dialog->m_pSheet->m_TableColumns;
        INT_PTR count = columns.GetSize();
        while (!rs->IsEOF() && !dialog->m_bLoaded) {
            CStringArray* row = new CStringArray;
            row->SetSize(count);
            for (INT_PTR i = 0; i < count; ++i) {
                if (columns[i].nType == VALUE_BINARY) {
                    (*row)[i] = dialog->m_strBinary;
                    continue;
                }
                try {
                    rs->GetFieldValue(columns[i].strName, (*row)[i]);
                } catch (CDBException& e) {
                    (*row)[i] = e.GetErrorMessage();
                }
            }
            dialog->m_Rows.Add(row);
            rs->MoveNext();
            ++dialog->m_nRowCount;
        }
        dialog->m_bLoaded = 1;
        return 0;
    DEF_CATCH(0)
}

void CViewTableDlg::OnTimer(UINT_PTR)
{
    DEF_TRY("CViewTableDlg::OnTimer")
        CString format, status;
        format.LoadString(IDS_RECORDS_READ);
        status.Format(format, (int)m_nRowCount);
        SetDlgItemText(IDC_VIEWTABLE_STATUS, status);
        if (m_bLoaded)
            EndLoadDB();
    DEF_CATCH_VOID
}

void CViewTableDlg::EndLoadDB()
{
    DEF_TRY("CViewTableDlg::EndLoadDB")
        if (m_nTimer) {
            KillTimer(m_nTimer);
            m_nTimer = 0;
        }
        // The loader must be gone before the rows are read (the list asks for them from now on).
        WaitForLoader();
        for (int id : {IDC_VIEWTABLE_STATUS, IDCANCEL, IDC_VIEWTABLE_WAIT})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        m_list.ShowWindow(SW_SHOW);
        m_list.SetRedraw(TRUE);
        m_list.SetItemCountEx(m_nRowCount, LVSICF_NOINVALIDATEALL);
        if (m_pSheet)
            for (int i = 0; i < (int)m_pSheet->m_TableColumns.GetSize(); ++i)
                m_list.SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
        if (m_pRecordset)
            m_pRecordset->Close();
        ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        SetWindowPos(nullptr, 0, 0, 614, 460, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        CenterWindow(GetParent());
    DEF_CATCH_VOID
}

void CViewTableDlg::WaitForLoader()
{
    DEF_TRY("CViewTableDlg::WaitForLoader")
        if (!m_pLoader)
            return;
        DWORD code = STILL_ACTIVE;
        while (::GetExitCodeThread(m_pLoader->m_hThread, &code) && code == STILL_ACTIVE)
            ::Sleep(20);
        delete m_pLoader;
        m_pLoader = nullptr;
    DEF_CATCH_VOID
}

void CViewTableDlg::OnCancel()
{
    DEF_TRY("CViewTableDlg::OnCancel")
        if (m_bLoaded) {
            CDialog::OnCancel();
            return;
        }
        // The user stops loading: the rows read so far are shown and the dialog stays.
        m_bLoaded = 1;
        WaitForLoader();
        EndLoadDB();
    DEF_CATCH_VOID
}

LRESULT CViewTableDlg::OnNcHitTest(CPoint point)
{
    DEF_TRY("CViewTableDlg::OnNcHitTest")
        LRESULT hit = CDialog::OnNcHitTest(point);
        if (!m_bLoaded) {
            switch (hit) {
            case HTSIZE:
            case HTLEFT:
            case HTRIGHT:
            case HTTOP:
            case HTTOPLEFT:
            case HTTOPRIGHT:
            case HTBOTTOM:
            case HTBOTTOMLEFT:
            case HTBOTTOMRIGHT:
                return HTBORDER;
            }
        }
        return hit;
    DEF_CATCH(HTBORDER)
}

void CViewTableDlg::OnSize(UINT nType, int cx, int cy)
{
    DEF_TRY("CViewTableDlg::OnSize")
        CDialog::OnSize(nType, cx, cy);
        ResizeControls();
    DEF_CATCH_VOID
}

void CViewTableDlg::ResizeControls()
{
    DEF_TRY("CViewTableDlg::ResizeControls")
        if (!m_list.GetSafeHwnd())
            return;
        CRect rect;
        GetClientRect(&rect);
        m_list.MoveWindow(&rect);
    DEF_CATCH_VOID
}

CString CViewTableDlg::GetCellText(int nRow, int nColumn) const
{
    DEF_TRY("CViewTableDlg::GetCellText")
        if (nRow < 0 || nRow >= m_nRowCount || nRow >= m_Rows.GetSize())
            return CString();
        const CStringArray* row = (const CStringArray*)m_Rows[nRow];
        if (!row || nColumn < 0 || nColumn >= row->GetSize())
            return CString();
        return (*row)[nColumn];
    DEF_CATCH(CString())
}

void CViewTableDlg::OnRequestInfoList(NMHDR* pNMHDR, LRESULT* pResult)
{
    DEF_TRY("CViewTableDlg::OnRequestInfoList")
        if (pResult)
            *pResult = 0;
        if (pNMHDR->code == LVN_GETDISPINFOW) {
            NMLVDISPINFOW* info = (NMLVDISPINFOW*)pNMHDR;
            if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
                return;
            CString text = GetCellText(info->item.iItem, info->item.iSubItem);
            int written = ::MultiByteToWideChar(CP_ACP, 0, text, -1, info->item.pszText, info->item.cchTextMax);
            if (written == 0)
                info->item.pszText[info->item.cchTextMax - 1] = 0;
            return;
        }
        NMLVDISPINFOA* info = (NMLVDISPINFOA*)pNMHDR;
        if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
            return;
        CString text = GetCellText(info->item.iItem, info->item.iSubItem);
        lstrcpynA(info->item.pszText, text, info->item.cchTextMax);
    DEF_CATCH_VOID
}
