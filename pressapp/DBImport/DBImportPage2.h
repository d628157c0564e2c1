// CDBImportPage2: the wizard's table page: the database's tables, the chosen table's columns
// with their types, and the table preview.
#pragma once
#include "fw.h"

class CDBImport;

class CDBImportPage2 : public CPropertyPage {
public:
    CDBImportPage2();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Lists the chosen table's columns into the page and the wizard; sets the buttons.
    void UpdateControls();

protected:
    void OnItemchangedTables(NMHDR* pNMHDR, LRESULT* pResult);
    void OnButtonViewTable();

    CDBImport* m_pSheet = nullptr;
    CListCtrl m_listTables;    // 1211
    CListCtrl m_listColumns;   // 1212
    DECLARE_MESSAGE_MAP()
};
