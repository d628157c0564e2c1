// CNoResolutionDialog: asks for the resolution of an image that does not state one
// (dialog 179).
#pragma once
#include "fw.h"

class CNoResolutionDialog : public CDialog {
public:
    explicit CNoResolutionDialog(CWnd* pParent = nullptr);

    // Puts the value as decimal text into the resolution combo box.
    void SetResolution(int resolution);
    // The resolution text as an integer (0 when it is not one).
    int GetResolution() const;

    BOOL OnInitDialog() override;
    // Closes only when the resolution text is a whole number above 0; otherwise warns and
    // stays open.
    void OnOK() override;

    CString m_strFile;        // edit 1070
    CString m_strResolution;  // combo box 1072

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnEditchangeResolution();
    void OnSelchangeResolution();
    DECLARE_MESSAGE_MAP()

private:
    // The last resolution text that was a valid integer; an invalid edit gets it back.
    CString m_strPrevious;
};
