// CImageResolution: asks for the resolution of a page image in dots per inch (dialog 208), in a
// combo box of common values whose text can be typed. Only unsigned (or plus-signed) digits can
// be typed, and OK wants a value other than 0.
#pragma once
#include "fw.h"

class CImageResolution : public CDialog {
public:
    explicit CImageResolution(CWnd* pParent = nullptr);

    // Puts the value into the text as a decimal number.
    void SetResolution(int nResolution);
    // The absolute value of the text as an integer; 0 when the text is not an integer.
    int GetResolution();

    BOOL OnInitDialog() override;

    // The resolution text, at most kMaxChars characters typed.
    CString m_strResolution;
    enum { kMaxChars = 6 };
    CComboBox m_comboResolution;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnEditChangeResolution();
    void OnSelChangeResolution();
    DECLARE_MESSAGE_MAP()
};
