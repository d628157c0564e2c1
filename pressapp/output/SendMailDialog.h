// CSendMailDialog: asks in which format a document or a page is mailed (dialog 256). The
// combo box (1117) lists the formats of MailFormat.h in their order, each with its identifier
// as item data, the first one selected.
#pragma once
#include "fw.h"

class CSendMailDialog : public CDialog {
public:
    explicit CSendMailDialog(CWnd* pParent = nullptr);

    // Before the dialog opens: TRUE lists only the formats that hold every page of a document.
    void SetMultiPageOnly(BOOL bMultiPageOnly) { m_bMultiPageOnly = bMultiPageOnly; }
    // After OK: the identifier of the chosen entry (MAILFORMAT_...); -1 when none was chosen.
    int GetFormat() const { return m_nFormat; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CComboBox m_comboFormat;
    BOOL m_bMultiPageOnly = FALSE;
    int m_nFormat = -1;
};
