// The program mode: which tool the mouse works with in the view, its cursor and the tool buttons.
#include "MainFrm.h"
#include "UtilFn.h"
#include "resource.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"

namespace {
// Cursor of each program mode (index = mode); 0 the system arrow.
const UINT kModeCursors[21] = {0,
    IDC_CURSOR_TEXT_BOX, IDC_CURSOR_CHECKMARK, IDC_CURSOR_ZOOM_IN, IDC_CURSOR_ZOOM_OUT, IDC_CURSOR_CROP,
    IDC_CURSOR_REFPOINTS, IDC_CURSOR_BASE_POINT, IDC_CURSOR_RECTANGLE, IDC_CURSOR_CIRCLE, IDC_CURSOR_ELLIPSE,
    IDC_CURSOR_PENCIL, IDC_CURSOR_LINE, IDC_CURSOR_PENCIL, 0, IDC_CURSOR_BASE_POINT, IDC_CURSOR_ERASER,
    IDC_CURSOR_UNERASER, IDC_CURSOR_TEXT_FIELD, IDC_CURSOR_COLOR_A, IDC_CURSOR_COLOR_B};

// Tool commands and the mode each chooses.
const struct {
    UINT command;
    int mode;
} kToolModes[] = {
    {ID_STYLEBAR_TEXTMODE, 1}, {ID_DRAWINGTOOLS_CHECKMARK, 2}, {ID_ZOOM_IN, 3}, {ID_TOOLBAR_CROP, 5},
    {ID_TOOLBAR_REFPOINTS, 6}, {ID_TOOLBAR_BASE_POINT, 7}, {ID_DRAWINGTOOLS_RECTANGLE, 8},
    {ID_DRAWINGTOOLS_CIRCLE, 9}, {ID_DRAWINGTOOLS_ELLIPSE, 10}, {ID_DRAWINGTOOLS_POLYGON, 11},
    {ID_DRAWINGTOOLS_LINE, 12}, {ID_DRAWINGTOOLS_FREEHAND, 13}, {ID_GROUPBAR_SELECT, 14},
    {ID_TOOLBAR_RIGHT_BASE_POINT, 15}, {ID_DRAWINGTOOLS_ERASER, 16}, {ID_DRAWINGTOOLS_UNERASER, 17},
    {ID_STYLEBAR_TEXT_FIELDS_MODE, 18}, {ID_TOOLBAR_COL_CORRECTION_A, 19}, {ID_TOOLBAR_COL_CORRECTION_B, 20},
};

bool ModeIn(int mode, std::initializer_list<int> modes) {
    for (int m : modes)
        if (m == mode) return true;
    return false;
}
}  // namespace

void CMainFrame::SetProgramMode(int mode, BOOL resetOtherBars) {
    DEF_TRY("CMainFrame::SetProgramMode")
        if (resetOtherBars) {
            if (!ModeIn(mode, {3, 4, 5, 6, 7, 15, 19, 20}) && m_wndMainBar.m_hWnd) m_wndMainBar.ResetButtons();
            if (!ModeIn(mode, {1, 2, 14, 18}) && m_wndTextStyleBar.m_hWnd) m_wndTextStyleBar.ResetButtons();
            if (!ModeIn(mode, {8, 9, 10, 11, 12, 13, 16, 17}) && m_wndDrawingToolsBar.m_hWnd)
                m_wndDrawingToolsBar.ResetButtons();
        }
        m_nProgramMode = mode;
        UINT cursorId = mode >= 1 && mode <= 20 ? kModeCursors[mode] : 0;
        HCURSOR cursor = cursorId ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(cursorId)) : nullptr;
        if (!cursor) cursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
        if (mode == 3 || mode == 4) ::SetCursor(cursor);
        CView* view = GetActiveDocView();
        HCURSOR previous = ViewSetClassCursor(view, cursor);
        // Cursors loaded from resources are shared: they are not destroyed.
        (void)previous;
        CWinApp* app = AfxGetApp();
        for (POSITION tp = app->GetFirstDocTemplatePosition(); tp;) {
            CDocTemplate* t = app->GetNextDocTemplate(tp);
            for (POSITION dp = t->GetFirstDocPosition(); dp;) {
                CLeafmarkDoc* doc = dynamic_cast<CLeafmarkDoc*>(t->GetNextDoc(dp));
                if (doc) doc->ProgramModeChanged();
            }
        }
    DEF_CATCH_VOID
}

BOOL CMainFrame::PreProcessMessage(MSG* pMsg) {
    DEF_TRY("CMainFrame::PreProcessMessage")
        if (!pMsg || pMsg->wParam != VK_MENU) return FALSE;
        if (pMsg->message == WM_SYSKEYDOWN && m_nProgramMode == 3) SetProgramMode(4, TRUE);
        else if (pMsg->message == WM_SYSKEYUP && m_nProgramMode == 4) SetProgramMode(3, TRUE);
        return FALSE;
    DEF_CATCH(FALSE)
}

void CMainFrame::OnToolCommand(UINT nID) {
    DEF_TRY("CMainFrame::OnToolCommand")
        for (const auto& t : kToolModes)
            if (t.command == nID) {
                SetProgramMode(t.mode, TRUE);
                return;
            }
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateDrawingTools(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateImageTools(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateImageTools")
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(GetActiveDocView());
        pCmdUI->Enable(view && view->IsPageImageAvailable());
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateToolbarTools(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateDrawingToolsEraser(CCmdUI* pCmdUI) { OnUpdateImageTools(pCmdUI); }

void CMainFrame::OnUpdateDrawingToolsUneraser(CCmdUI* pCmdUI) { OnUpdateImageTools(pCmdUI); }

void CMainFrame::OnUpdateGroupbarSelect(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateGroupbarSelect")
        pCmdUI->Enable(MDIGetActive() != nullptr);
        pCmdUI->SetCheck(m_nProgramMode == 14);
    DEF_CATCH_VOID
}
