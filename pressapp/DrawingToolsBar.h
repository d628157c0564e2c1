// CDrawingToolsBar: the drawing-tools toolbar (resource 224): shape tools, line colour and
// width, eraser tools and eraser size. Until its combos are built the bar keeps the colour,
// width and eraser size itself.
#pragma once
#include "fw.h"

class CDrawingToolsBar : public CToolBar {
public:
    BOOL Create(CWnd* pParent, CFont* pFont);
    BOOL GetLineColor(COLORREF& color);
    void SetLineColor(COLORREF color);
    BOOL GetLineWidth(int& width);
    void SetLineWidth(int width);
    // Eraser size; 0 when the bar has none.
    int GetEraseSize() const { return m_nEraseSize; }
    // Releases the drawing tool buttons.
    void ResetButtons();

private:
    COLORREF m_Color = 0;
    int m_nLineWidth = 0;
    int m_nEraseSize = 10;
};
