// CTipWnd: a small borderless tip that shows a font's name in that font.
#pragma once
#include "fw.h"

class CTipWnd : public CWnd {
public:
    CTipWnd() = default;

    // A hidden popup window with a border, no title and no parent; TRUE on success.
    BOOL Create();
    // Shows `text` in the font it names, with the window's top-left corner at (x, y) in screen
    // coordinates and sized to the text plus 4 pixels on each side, without activating it.
    // The same text as the one shown leaves the window as it is.
    void ShowTips(int x, int y, const char* text);

    const CString& GetText() const { return m_strText; }

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CFont m_Font;
    CString m_strText;
};
