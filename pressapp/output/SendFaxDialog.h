// CSendFaxDialog: asks for the fax printer a document is printed on (dialog 258). The combo box
// (1118) lists the local printers, each with its index in the printer list as item data; it
// opens on the printer chosen last (the setting "FaxDriverName" of section "Settings", letter
// case aside), else on the first. OK stores the chosen printer's name there.
#pragma once
#include <vector>
#include "fw.h"

class CSendFaxDialog : public CDialog {
public:
    struct PRINTER {
        CString strName;
        CString strPort;
    };

    explicit CSendFaxDialog(CWnd* pParent = nullptr);

    // After OK: the chosen printer's name and port; FALSE (both emptied) when none was chosen,
    // as after OK on an empty list.
    BOOL GetSelectedPrinter(CString& strPrinter, CString& strPort);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // The local printers from the spooler's enumeration at level 5 (the size asked first, then a
    // buffer of that size filled); empty when there is none or the spooler cannot say.
    virtual void EnumLocalPrinters(std::vector<PRINTER>& printers);
    void DoDataExchange(CDataExchange* pDX) override;

    CComboBox m_comboPrinter;
    std::vector<PRINTER> m_Printers;
    int m_nSelected = -1;
};
