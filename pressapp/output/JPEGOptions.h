// CJPEGOptions: asks for the quality of a JPEG file (dialog 206). Opens on the main frame's last
// choice and stores the new one there on OK.
#pragma once
#include "fw.h"

class CJPEGOptions : public CDialog {
public:
    explicit CJPEGOptions(int nQuality, CWnd* pParent = nullptr);

    // The imaging library's quality factor for a choice counted from 0 (first entry: smallest
    // file): (100 - (index + 1) x 10) x 255 / 100 in integer arithmetic, 229 down to 0.
    static int QualityFactor(int nIndex);

    // Index of the chosen quality entry, -1 when none is selected; the caller reads it after OK.
    int m_nQuality;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
