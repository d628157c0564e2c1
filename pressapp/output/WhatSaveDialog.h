// CWhatSaveDialog: asks which way to save (dialog 294).
#pragma once
#include "fw.h"

class CWhatSaveDialog : public CDialog {
public:
    explicit CWhatSaveDialog(CWnd* pParent = nullptr);

    // Index of the chosen button of the group that begins with 1143.
    int m_nWhatSave = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
