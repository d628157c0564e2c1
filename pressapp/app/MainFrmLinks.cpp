// The main frame's calls into the active view, one function each.
#include "MainFrm.h"
#include "UtilFn.h"
#include "LeafmarkView.h"

void CMainFrame::ViewSetTextStyle(CView* pView, const TEXTSTYLE& style) {
    DEF_TRY("CMainFrame::ViewSetTextStyle")
        if (CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(pView)) view->SetTextStyle(style);
    DEF_CATCH_VOID
}

void CMainFrame::ViewSetLineColor(CView* pView, COLORREF color) {
    DEF_TRY("CMainFrame::ViewSetLineColor")
        if (CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(pView)) view->SetLineColor(color);
    DEF_CATCH_VOID
}

void CMainFrame::ViewSetLineWidth(CView* pView, int width) {
    DEF_TRY("CMainFrame::ViewSetLineWidth")
        if (CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(pView)) view->SetLineWidth(width);
    DEF_CATCH_VOID
}

HCURSOR CMainFrame::ViewSetClassCursor(CView* pView, HCURSOR cursor) {
    DEF_TRY("CMainFrame::ViewSetClassCursor")
        HCURSOR previous = CLeafmarkView::GetClassCursor();
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(pView);
        if (view) view->SetClassCursor(cursor);
        else CLeafmarkView::SetProgramCursor(cursor);
        return previous;
    DEF_CATCH(nullptr)
}
