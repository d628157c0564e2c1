// CPrintOptions: what to print and where the text goes (dialog 168). The choice is kept as the
// profile integer "PrintOptionIndex" of "Settings".
#pragma once
#include "fw.h"

class CPrintOptions : public CDialog {
public:
    // Reads the choice from the profile (0 when it is missing).
    explicit CPrintOptions(CWnd* pParent = nullptr);

    // 1 for text and image, 2 for image only, 0 for text only or anything else.
    int GetPrintOption() const;

    BOOL OnInitDialog() override;
    // Writes the choice back to the profile after the controls have been read.
    void OnOK() override;

    // Index of the chosen button of the group that begins with 1032.
    int m_nPrintOption = 0;
    // Horizontal and vertical text position (edits 1040 and 1044).
    CString m_strPosX;
    CString m_strPosY;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChoice();
    void OnChangePosX();
    void OnChangePosY();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // The position edits are for text only: enabled while the first button is chosen.
    void EnablePositions();
    void PositionChanged(int editId, CString& previous);

    CString m_strPrevPosX;
    CString m_strPrevPosY;
    BOOL m_bInitialized = FALSE;
};
