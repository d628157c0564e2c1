// CPNGOptions: normal or interlaced PNG storage (dialog 202), kept in the main frame's general
// options.
#pragma once
#include "fw.h"

class CPNGOptions : public CDialog {
public:
    // Takes the choice from the main frame (0 when there is none).
    explicit CPNGOptions(CWnd* pParent = nullptr);

    // Stores the choice in the main frame after the controls have been read.
    void OnOK() override;

    // Index of the chosen button of the group that begins with 1078.
    int m_nPNGChoice = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
