// CNewDocTemplateDlg: asks what to do with a template (dialog 293): make a new document from it
// or merge it into the active document.
#pragma once
#include "fw.h"

class CNewDocTemplateDlg : public CDialog {
public:
    explicit CNewDocTemplateDlg(CWnd* pParent = nullptr);

    // 1 when the second button (merge) is chosen, else 0 (new document).
    int GetResult();

    // Index of the chosen radio button, first button 1011; the caller sets the start value.
    int m_nRadio = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
