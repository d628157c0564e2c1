// CDBImportPage1: the wizard's first page: choose the data source, as a database file (through
// the installed file-database drivers) or as an ODBC data source.
#pragma once
#include "fw.h"

class CDBImport;

class CDBImportPage1 : public CPropertyPage {
public:
    CDBImportPage1();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Next and the database's name when it is open; no button and the name hidden otherwise.
    void UpdateControls();

protected:
    void OnButtonOpenDb();
    void OnButtonOpenFileDb();
    void OnSetfocusDbName();
    // Closes the wizard's database and opens it with `connect`, then marks the table list.
    void OpenDatabase(const char* connect);
    CDBImport* Sheet();

    CDBImport* m_pSheet = nullptr;
    CFont m_fontHeading;
    DECLARE_MESSAGE_MAP()
};

// The bold 25-unit "Times New Roman" of the wizard's headings.
void CreateWizardHeadingFont(CFont& font);
