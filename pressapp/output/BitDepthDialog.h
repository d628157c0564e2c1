// CBitDepthDialog: asks for the colour depth of an image (dialog 259).
#pragma once
#include "fw.h"

class CBitDepthDialog : public CDialog {
public:
    explicit CBitDepthDialog(CWnd* pParent = nullptr);

    // 4, 8 or 24 for the second, third or fourth button; 1 for the first or no choice.
    int GetBitsPerPixel() const;
    // Chooses the button for 4, 8 or 24 bits per pixel; any other depth the first button.
    void SetBitsPerPixel(int bitsPerPixel);

    BOOL OnInitDialog() override;

    // Index of the chosen button of the group that begins with 1119; -1 while none is chosen.
    int m_nBitDepth = -1;
    // When set, the 16-colour or the 256-colour button is disabled on opening.
    BOOL m_bDisable4Bits = FALSE;
    BOOL m_bDisable8Bits = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
