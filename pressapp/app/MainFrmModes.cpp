// The program mode: which tool the mouse works with in the view, its cursor and the tool buttons.
#include "MainFrm.h"
#include "UtilFn.h"
#include "resource.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"

namespace {
// The cursor of each program mode; a mode not listed shows the system arrow.
const struct {
    ProgramMode mode;
    UINT cursor;
} kModeCursors[] = {
    {MODE_TEXT_BOX, IDC_CURSOR_TEXT_BOX},        {MODE_CHECK_MARK, IDC_CURSOR_CHECKMARK},
    {MODE_ZOOM_IN, IDC_CURSOR_ZOOM_IN},          {MODE_ZOOM_OUT, IDC_CURSOR_ZOOM_OUT},
    {MODE_CROP, IDC_CURSOR_CROP},                {MODE_REF_POINTS, IDC_CURSOR_REFPOINTS},
    {MODE_BASE_POINT, IDC_CURSOR_BASE_POINT},    {MODE_RECTANGLE, IDC_CURSOR_RECTANGLE},
    {MODE_CIRCLE, IDC_CURSOR_CIRCLE},            {MODE_ELLIPSE, IDC_CURSOR_ELLIPSE},
    {MODE_POLYGON, IDC_CURSOR_PENCIL},           {MODE_LINE, IDC_CURSOR_LINE},
    {MODE_FREEHAND, IDC_CURSOR_PENCIL},          {MODE_RIGHT_BASE_POINT, IDC_CURSOR_BASE_POINT},
    {MODE_ERASER, IDC_CURSOR_ERASER},            {MODE_UNERASER, IDC_CURSOR_UNERASER},
    {MODE_TEXT_FIELD, IDC_CURSOR_TEXT_FIELD},    {MODE_COLOR_CORRECTION_A, IDC_CURSOR_COLOR_A},
    {MODE_COLOR_CORRECTION_B, IDC_CURSOR_COLOR_B},
};

// Tool commands and the mode each chooses.
const struct {
    UINT command;
    ProgramMode mode;
} kToolModes[] = {
    {ID_STYLEBAR_TEXTMODE, MODE_TEXT_BOX},
    {ID_DRAWINGTOOLS_CHECKMARK, MODE_CHECK_MARK},
    {ID_ZOOM_IN, MODE_ZOOM_IN},
    {ID_TOOLBAR_CROP, MODE_CROP},
    {ID_TOOLBAR_REFPOINTS, MODE_REF_POINTS},
    {ID_TOOLBAR_BASE_POINT, MODE_BASE_POINT},
    {ID_DRAWINGTOOLS_RECTANGLE, MODE_RECTANGLE},
    {ID_DRAWINGTOOLS_CIRCLE, MODE_CIRCLE},
    {ID_DRAWINGTOOLS_ELLIPSE, MODE_ELLIPSE},
    {ID_DRAWINGTOOLS_POLYGON, MODE_POLYGON},
    {ID_DRAWINGTOOLS_LINE, MODE_LINE},
    {ID_DRAWINGTOOLS_FREEHAND, MODE_FREEHAND},
    {ID_GROUPBAR_SELECT, MODE_SELECT},
    {ID_TOOLBAR_RIGHT_BASE_POINT, MODE_RIGHT_BASE_POINT},
    {ID_DRAWINGTOOLS_ERASER, MODE_ERASER},
    {ID_DRAWINGTOOLS_UNERASER, MODE_UNERASER},
    {ID_STYLEBAR_TEXT_FIELDS_MODE, MODE_TEXT_FIELD},
    {ID_TOOLBAR_COL_CORRECTION_A, MODE_COLOR_CORRECTION_A},
    {ID_TOOLBAR_COL_CORRECTION_B, MODE_COLOR_CORRECTION_B},
};

// The modes whose buttons sit on each bar: choosing another mode clears that bar's buttons.
const ProgramMode kMainBarModes[] = {MODE_ZOOM_IN,    MODE_ZOOM_OUT,         MODE_CROP,
                                     MODE_REF_POINTS, MODE_BASE_POINT,       MODE_RIGHT_BASE_POINT,
                                     MODE_COLOR_CORRECTION_A, MODE_COLOR_CORRECTION_B};
const ProgramMode kTextStyleBarModes[] = {MODE_TEXT_BOX, MODE_CHECK_MARK, MODE_SELECT, MODE_TEXT_FIELD};
const ProgramMode kDrawingToolsBarModes[] = {MODE_RECTANGLE, MODE_CIRCLE,   MODE_ELLIPSE, MODE_POLYGON,
                                             MODE_LINE,      MODE_FREEHAND, MODE_ERASER,  MODE_UNERASER};

template <size_t N>
bool ModeIn(int mode, const ProgramMode (&modes)[N]) {
    for (ProgramMode m : modes)
        if (m == mode) return true;
    return false;
}

UINT ModeCursor(int mode) {
    for (const auto& c : kModeCursors)
        if (c.mode == mode) return c.cursor;
    return 0;
}
}  // namespace

void CMainFrame::SetProgramMode(int mode, BOOL resetOtherBars) {
    DEF_TRY("CMainFrame::SetProgramMode")
        if (resetOtherBars) {
            if (!ModeIn(mode, kMainBarModes) && m_wndMainBar.m_hWnd) m_wndMainBar.ResetButtons();
            if (!ModeIn(mode, kTextStyleBarModes) && m_wndTextStyleBar.m_hWnd) m_wndTextStyleBar.ResetButtons();
            if (!ModeIn(mode, kDrawingToolsBarModes) && m_wndDrawingToolsBar.m_hWnd)
                m_wndDrawingToolsBar.ResetButtons();
        }
        m_nProgramMode = mode;
        UINT cursorId = ModeCursor(mode);
        HCURSOR cursor = cursorId ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(cursorId)) : nullptr;
        if (!cursor) cursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
        if (mode == MODE_ZOOM_IN || mode == MODE_ZOOM_OUT) ::SetCursor(cursor);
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
        if (pMsg->message == WM_SYSKEYDOWN && m_nProgramMode == MODE_ZOOM_IN) SetProgramMode(MODE_ZOOM_OUT, TRUE);
        else if (pMsg->message == WM_SYSKEYUP && m_nProgramMode == MODE_ZOOM_OUT) SetProgramMode(MODE_ZOOM_IN, TRUE);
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
        pCmdUI->SetCheck(m_nProgramMode == MODE_SELECT);
    DEF_CATCH_VOID
}
