// CNewDocDlg: asks which kind of new document File New makes (dialog 156): an empty one, one
// from an image file or one from a template.
#pragma once
#include "fw.h"

class CNewDocDlg : public CDialog {
public:
    explicit CNewDocDlg(CWnd* pParent = nullptr);

    // The kind chosen: 0 empty, 2 from an image, 1 from a template (the creation modes); -1
    // when no known button is chosen.
    int GetResult();

    // Index of the chosen radio button, first button 1113.
    int m_nRadio = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
