#include "DrawingToolsBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

namespace {
const UINT kTools[] = {ID_DRAWINGTOOLS_RECTANGLE, ID_DRAWINGTOOLS_CIRCLE, ID_DRAWINGTOOLS_ELLIPSE,
                       ID_DRAWINGTOOLS_POLYGON, ID_DRAWINGTOOLS_LINE, ID_DRAWINGTOOLS_FREEHAND,
                       ID_DRAWINGTOOLS_ERASER, ID_DRAWINGTOOLS_UNERASER};
}

BOOL CDrawingToolsBar::Create(CWnd* pParent, CFont*) {
    DEF_TRY("CDrawingToolsBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_DRAWINGTOOLSBAR)) return FALSE;
        for (UINT id : kTools) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_CHECKGROUP);
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CDrawingToolsBar::GetLineColor(COLORREF& color) {
    color = m_Color;
    return TRUE;
}

void CDrawingToolsBar::SetLineColor(COLORREF color) { m_Color = color; }

BOOL CDrawingToolsBar::GetLineWidth(int& width) {
    width = m_nLineWidth;
    return TRUE;
}

void CDrawingToolsBar::SetLineWidth(int width) { m_nLineWidth = width < 0 ? 0 : width; }

void CDrawingToolsBar::ResetButtons() {
    for (UINT id : kTools) GetToolBarCtrl().CheckButton((int)id, FALSE);
}
