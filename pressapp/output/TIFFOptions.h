// CTIFFOptions: asks for the compression of a TIFF file (dialog 201). Opens on the main frame's
// last choice and stores the new one there on OK.
#pragma once
#include "fw.h"

class CTIFFOptions : public CDialog {
public:
    explicit CTIFFOptions(int nCompression, CWnd* pParent = nullptr);

    // Index of the chosen radio button of the compression group, -1 when none is checked.
    int GetCompression() const { return m_nCompression; }
    // Records the kind of output asked for; for any kind but 1 only the first two choices are
    // allowed, so a larger choice falls back to the first.
    void SetInitData(int nKind);

    int m_nCompression;
    int m_nKind = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
