// CTextStyleBar: the text-style toolbar (resource 193): text tools, font, size, bold, italic,
// underline, character step, alignment, orientation, text colour and line width. Until its
// controls are built the bar keeps the font, size, colour, width and step values itself; the
// style buttons are the toolbar's own check buttons.
#pragma once
#include "fw.h"

class CTextStyleBar : public CToolBar {
public:
    CTextStyleBar();
    BOOL Create(CWnd* pParent, CFont* pFont);
    // Fills lf from the bar (face, size, weight, italic, underline); FALSE when it has none.
    BOOL GetLogFont(LOGFONTA& lf);
    void SetLogFont(const LOGFONTA& lf);
    BOOL GetFontSize(int& size);
    void SetFontSize(int size);
    BOOL GetLineColor(COLORREF& color);
    void SetLineColor(COLORREF color);
    BOOL GetLineWidth(int& width);
    void SetLineWidth(int width);
    // The stepped flag and the step text as the user typed it.
    void GetCharPitch(BOOL& stepped, CString& value);
    void SetCharPitch(BOOL stepped, const char* value);
    int GetTextAlignment();
    void SetTextAlignment(int alignment);
    int GetTextOrientation();
    void SetTextOrientation(int orientation);
    void CheckButton(UINT id, BOOL check = TRUE);
    // Releases the text tool buttons.
    void ResetButtons();

private:
    BOOL IsChecked(UINT id);
    LOGFONTA m_LogFont;
    int m_nFontSize = 12;
    COLORREF m_Color = 0;
    int m_nLineWidth = 0;
    CString m_strPitch;
};
