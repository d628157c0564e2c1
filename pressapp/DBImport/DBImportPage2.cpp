#include "DBImportPage2.h"
#include "Columns.h"
#include "DBImport.h"
#include "MyProcs.h"
#include "Tables.h"
#include "UtilFn.h"
#include "ViewTableDlg.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDBImportPage2, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DBWIZ_TABLES, OnItemchangedTables)
    ON_BN_CLICKED(IDC_DBWIZ_VIEW_TABLE, OnButtonViewTable)
END_MESSAGE_MAP()

CDBImportPage2::CDBImportPage2() : CPropertyPage(IDD_DBIMPORT_PAGE2)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CDBImportPage2::OnInitDialog()
{
    DEF_TRY("CDBImportPage2::OnInitDialog")
        CPropertyPage::OnInitDialog();
        m_pSheet = DYNAMIC_DOWNCAST(CDBImport, GetSheet());
        m_listTables.SubclassDlgItem(IDC_DBWIZ_TABLES, this);
        m_listColumns.SubclassDlgItem(IDC_DBWIZ_COLUMNS, this);
        CRect rect;
        m_listTables.GetClientRect(&rect);
        m_listTables.InsertColumn(0, LoadText(IDS_COLUMN_TABLE), LVCFMT_LEFT, rect.Width());
        m_listColumns.GetClientRect(&rect);
        m_listColumns.InsertColumn(0, LoadText(IDS_COLUMN_COLUMN), LVCFMT_LEFT, rect.Width() / 2);
        m_listColumns.InsertColumn(1, LoadText(IDS_COLUMN_TYPE), LVCFMT_LEFT, rect.Width() / 2);
        m_listTables.SetExtendedStyle(m_listTables.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        m_listColumns.SetExtendedStyle(m_listColumns.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        SetDlgItemText(IDC_DBWIZ_VIEW_TABLE, LoadText(IDS_DBWIZ_VIEW_TABLE));
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDBImportPage2::OnSetActive()
{
    DEF_TRY("CDBImportPage2::OnSetActive")
        CPropertyPage::OnSetActive();
        if (!m_pSheet)
            return TRUE;
        m_pSheet->SetTitle(LoadText(m_pSheet->IsImportMode() ? IDS_DBWIZ_IMPORT_TABLE_CAPTION : IDS_DBWIZ_EXPORT_TABLE_CAPTION));
        if (m_pSheet->m_bReloadTables) {
            m_pSheet->m_bReloadTables = 0;
            m_listTables.DeleteAllItems();
            m_listColumns.DeleteAllItems();
            CTables tables(&m_pSheet->m_Database);
            try {
                if (tables.Open(nullptr, nullptr, nullptr, "TABLE")) {
                    int item = 0;
                    while (!tables.IsEOF()) {
                        m_listTables.InsertItem(item++, tables.m_strName);
                        tables.MoveNext();
                    }
                }
            } catch (CDBException& e) {
                WriteErrorLog("CDBImportPage2::OnSetActive: " + e.GetErrorMessage());
            }
            tables.Close();
        }
        UpdateControls();
        return TRUE;
    DEF_CATCH(TRUE)
}

void CDBImportPage2::UpdateControls()
{
    DEF_TRY("CDBImportPage2::UpdateControls()")
        if (!m_pSheet)
            return;
        CString status = LoadText(IDS_SELECTED_TABLE);
        m_listColumns.DeleteAllItems();
        m_pSheet->m_TableColumns.RemoveAll();
        POSITION pos = m_listTables.GetFirstSelectedItemPosition();
        if (pos) {
            CString name = m_listTables.GetItemText(m_listTables.GetNextSelectedItem(pos), 0);
            m_pSheet->m_strTableName = name;
            CColumns columns(&m_pSheet->m_Database);
            try {
                if (columns.Open(nullptr, nullptr, name, nullptr)) {
                    int item = 0;
                    while (!columns.IsEOF()) {
                        // The table name of the catalog call is a search pattern ("_" and "%"
                        // match any character): only the chosen table's own columns count.
                        if (columns.m_strTable.IsEmpty() || columns.m_strTable == name) {
                            m_listColumns.InsertItem(item, columns.m_strColumnName);
                            m_listColumns.SetItemText(item++, 1, columns.m_strTypeName);
                            FIELDNAMEANDTYPE field;
                            field.strName = columns.m_strColumnName;
                            field.nType = SQLTypeToValueType(columns.m_nDataType);
                            m_pSheet->m_TableColumns.Add(field);
                        }
                        columns.MoveNext();
                    }
                }
            } catch (CDBException& e) {
                WriteErrorLog("CDBImportPage2::UpdateControls: " + e.GetErrorMessage());
            }
            columns.Close();
            status += name;
            PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
            if (CWnd* view = GetDlgItem(IDC_DBWIZ_VIEW_TABLE))
                view->EnableWindow(TRUE);
        } else {
            status = LoadText(IDS_NO_TABLE_SELECTED);
            PostWizardButtons(this, PSWIZB_BACK);
            if (CWnd* view = GetDlgItem(IDC_DBWIZ_VIEW_TABLE))
                view->EnableWindow(FALSE);
        }
        SetDlgItemText(IDC_DBWIZ_TABLE_STATUS, status);
    DEF_CATCH_VOID
}

void CDBImportPage2::OnItemchangedTables(NMHDR* pNMHDR, LRESULT* pResult)
{
    DEF_TRY("CDBImportPage2::OnItemchangedTables")
        NMLISTVIEW* change = (NMLISTVIEW*)pNMHDR;
        if (pResult)
            *pResult = 0;
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && (change->uNewState & LVIS_FOCUSED)) {
            if (m_pSheet)
                m_pSheet->m_bReloadPairs = 1;
            UpdateControls();
        }
    DEF_CATCH_VOID
}

void CDBImportPage2::OnButtonViewTable()
{
    DEF_TRY("CDBImportPage2::OnButtonViewTable")
        CViewTableDlg dialog(m_pSheet, this);
        dialog.DoModal();
    DEF_CATCH_VOID
}
