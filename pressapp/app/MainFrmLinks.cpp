// The main frame's calls into the active view, one function each.
#include "MainFrm.h"
#include "UtilFn.h"
#include "LeafmarkView.h"

// The view takes no text style from the frame yet.
void CMainFrame::ViewSetTextStyle(CView*, const TEXTSTYLE&) {}

// The view takes no line colour from the frame yet.
void CMainFrame::ViewSetLineColor(CView*, COLORREF) {}

// The view takes no line width from the frame yet.
void CMainFrame::ViewSetLineWidth(CView*, int) {}

HCURSOR CMainFrame::ViewSetClassCursor(CView* pView, HCURSOR cursor) {
    DEF_TRY("CMainFrame::ViewSetClassCursor")
        HCURSOR previous = CLeafmarkView::GetClassCursor();
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(pView);
        if (view) view->SetClassCursor(cursor);
        else CLeafmarkView::SetProgramCursor(cursor);
        return previous;
    DEF_CATCH(nullptr)
}
