// The main frame's control bars: creation, docking, layout, showing and hiding, and the calls
// the frame passes on to them.
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "resource.h"
#include "LeafmarkDoc.h"
#include "fwhandles.h"

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

BOOL CMainFrame::CreateControlFont() {
    DEF_TRY("CMainFrame::CreateControlFont")
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        lf.lfHeight = 80;
        lf.lfWeight = FW_DONTCARE;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpynA(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE);
        return m_ControlFont.CreatePointFontIndirect(&lf);
    DEF_CATCH(0)
}

BOOL CMainFrame::CreateBars() {
    DEF_TRY("CMainFrame::CreateBars")
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!CreateControlFont()) return FALSE;
        if (!m_wndMainBar.Create(this, &m_ControlFont)) return FALSE;
        if (!m_wndMultipageToolBar.Create(this, &m_ControlFont)) return FALSE;
        if (!m_wndDatabaseBar.Create(this, &m_ControlFont)) return FALSE;
        if (!m_wndDrawingToolsBar.Create(this, &m_ControlFont)) return FALSE;
        if (!m_wndTextStyleBar.Create(this, &m_ControlFont, TRUE)) return FALSE;

        // The text style starts from what the text style bar shows (the face from the default
        // style below: the bar's face list is filled once the window shows).
        int size = 0;
        if (m_wndTextStyleBar.GetFontSize(size)) m_TextStyle.pointSize = size;
        SetCharPitch();
        m_TextStyle.alignment = m_wndTextStyleBar.GetTextAlignment();
        m_TextStyle.orientation = m_wndTextStyleBar.GetTextOrientation();
        if (m_nProgramMode == MODE_TEXT_FIELD) m_wndTextStyleBar.CheckButton(ID_STYLEBAR_TEXT_FIELDS_MODE, TRUE);
        COLORREF color;
        if (m_wndDrawingToolsBar.GetLineColor(color)) m_wndTextStyleBar.SetLineColor(color);
        int width;
        if (m_wndDrawingToolsBar.GetLineWidth(width)) m_wndTextStyleBar.SetLineWidth(width);

        m_bFaceListFresh = TRUE;
        SetDefaultDrawingAttr();
        m_bFaceListFresh = FALSE;
        if (!m_wndGroupBar.Create(this)) return FALSE;
        m_wndGroupBar.SetSnapToGrid(m_Options.snapToGrid);
        if (!m_wndCollectionBar.CreateBar(this, app->GetProgramDir() + "qpshelf.dat", TRUE)) return FALSE;
        if (!m_wndDocumentsBar.Create(this)) return FALSE;
        if (!m_wndTemplatesBar.Create(this)) return FALSE;

        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return FALSE;
        if (!m_wndStatusBar.SetIndicators(kIndicators, 4)) return FALSE;
        if (!m_wndProgress.Create(WS_CHILD, CRect(0, 0, 0, 0), &m_wndStatusBar, 0)) return FALSE;

        const struct {
            CWnd* bar;
            UINT caption;
        } captions[] = {{&m_wndMainBar, IDS_CAPTION_MAIN_BAR}, {&m_wndDocumentsBar, IDS_CAPTION_DOCUMENTS_BAR},
                        {&m_wndMultipageToolBar, IDS_CAPTION_MULTIPAGE_BAR},
                        {&m_wndTextStyleBar, IDS_CAPTION_TEXT_STYLE_BAR},
                        {&m_wndDrawingToolsBar, IDS_CAPTION_DRAWING_TOOLS_BAR}, {&m_wndGroupBar, IDS_CAPTION_GROUP_BAR},
                        {&m_wndCollectionBar, IDS_CAPTION_SHELF}, {&m_wndTemplatesBar, IDS_CAPTION_TEMPLATES_BAR},
                        {&m_wndDatabaseBar, IDS_CAPTION_DATABASE_BAR}};
        for (const auto& c : captions) {
            CString text;
            text.LoadString(c.caption);
            c.bar->SetWindowText(text);
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CMainFrame::DockBars() {
    DEF_TRY("CMainFrame::DockBars")
        const DWORD topBottom = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
        m_wndMainBar.EnableDocking(topBottom);
        m_wndDatabaseBar.EnableDocking(topBottom);
        m_wndTextStyleBar.EnableDocking(topBottom);
        m_wndDrawingToolsBar.EnableDocking(topBottom);
        m_wndGroupBar.EnableDocking(topBottom);
        m_wndMultipageToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndDocumentsBar.EnableDocking(CBRS_ALIGN_TOP);
        m_wndTemplatesBar.EnableDocking(CBRS_ALIGN_BOTTOM);
        m_wndCollectionBar.EnableDocking(CBRS_ALIGN_RIGHT);
        EnableDocking(CBRS_ALIGN_ANY);

        DockControlBar(&m_wndMainBar);
        DockControlBar(&m_wndMultipageToolBar);
        DockControlBarLeftOf(&m_wndDatabaseBar, &m_wndMultipageToolBar);
        DockControlBar(&m_wndTextStyleBar);
        DockControlBar(&m_wndDrawingToolsBar);
        DockControlBarLeftOf(&m_wndGroupBar, &m_wndDrawingToolsBar);
        DockControlBar(&m_wndCollectionBar);
        DockControlBar(&m_wndTemplatesBar);
        DockControlBar(&m_wndDocumentsBar);
        m_wndGroupBar.SetHeight(30);
        m_wndMultipageToolBar.SetHeight(30);
        m_wndDatabaseBar.SetHeight(30);
        return TRUE;
    DEF_CATCH(FALSE)
}

// The first start has no saved layout: the multipage and database bars start hidden.
BOOL CMainFrame::RestoreBarLayout() {
    DEF_TRY("CMainFrame::RestoreBarLayout")
        CLeafmarkApp* app = GetLeafmarkApp();
        CString barKey;
        barKey.Format("SOFTWARE\\%s\\%s\\%s-Bar0", app->m_pszRegistryKey ? app->m_pszRegistryKey : "",
                      app->m_pszProfileName ? app->m_pszProfileName : "", "Settings\\BarState");
        ScopedRegKey key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, barKey, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS) {
            key.Reset();
            LoadBarState("Settings\\BarState");
        } else {
            ShowControlBar(&m_wndMultipageToolBar, FALSE, FALSE);
            ShowControlBar(&m_wndDatabaseBar, FALSE, FALSE);
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

// Beside pLeftOf in its row, right after it. The place comes from the side's rows, not from
// the windows' rectangles, so no layout is needed first.
void CMainFrame::DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf) {
    DEF_TRY("CMainFrame::DockControlBarLeftOf")
        if (!pBar || !pLeftOf) return;
        CDockBar* dock = pLeftOf->GetDockBar();
        int row = 0, place = 0;
        DWORD side = dock ? dock->GetBarStyle() & CBRS_ALIGN_ANY : 0;
        DWORD allowed = pBar->GetDockStyle();
        if (!dock || !dock->FindBar(pLeftOf, row, place)) {
            DockControlBar(pBar);
            return;
        }
        // A side the bar does not allow keeps it where it is.
        if (allowed && !(allowed & side)) return;
        dock->DockAt(pBar, row, place + 1);
        RecalcLayout();
    DEF_CATCH_VOID
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    DEF_TRY("CMainFrame::OnNotify")
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr && hdr->code == TBN_DROPDOWN) {
            auto* tb = reinterpret_cast<NMTOOLBARA*>(lParam);
            UINT button = (UINT)tb->iItem;
            if (button == ID_TOOLBAR_BASE_POINT || button == ID_TOOLBAR_RIGHT_BASE_POINT) {
                HandleDropDown(button, IDR_BASEPOINT_DROPDOWN);
                *pResult = 0;
                return TRUE;
            }
            if (button == ID_TOOLBAR_SPELLING) {
                HandleDropDown(button, IDR_SPELLING_DROPDOWN);
                *pResult = 0;
                return TRUE;
            }
        }
        return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
    DEF_CATCH(FALSE)
}

void CMainFrame::HandleDropDown(UINT buttonId, UINT menuId) {
    DEF_TRY("CMainFrame::HandleDropDown")
        CMenu menu;
        if (!menu.LoadMenu(menuId)) return;
        CMenu* popup = menu.GetSubMenu(0);
        if (!popup) return;
        CRect r;
        m_wndMainBar.GetItemRect(m_wndMainBar.CommandToIndex(buttonId), &r);
        m_wndMainBar.ClientToScreen(&r);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, this);
    DEF_CATCH_VOID
}

CControlBar* CMainFrame::GetBarForCommand(UINT viewCommand) {
    DEF_TRY("CMainFrame::GetBarForCommand")
        switch (viewCommand) {
        case ID_VIEW_MAIN_BAR: return &m_wndMainBar;
        case ID_VIEW_MULTIPAGE_TOOLS_BAR: return &m_wndMultipageToolBar;
        case ID_VIEW_DRAWING_TOOLS_BAR: return &m_wndDrawingToolsBar;
        case ID_VIEW_ALIGN_TOOLS_BAR: return &m_wndGroupBar;
        case ID_VIEW_TEXT_STYLE_BAR: return &m_wndTextStyleBar;
        case ID_VIEW_SHELF_BAR: return &m_wndCollectionBar;
        case ID_VIEW_TEMPLATES_BAR: return &m_wndTemplatesBar;
        case ID_VIEW_DOCUMENTS_BAR: return &m_wndDocumentsBar;
        case ID_VIEW_DB_BAR: return &m_wndDatabaseBar;
        default: return nullptr;
        }
    DEF_CATCH(nullptr)
}

void CMainFrame::OnViewBar(UINT nID) {
    DEF_TRY("CMainFrame::OnViewBar")
        CControlBar* bar = GetBarForCommand(nID);
        if (!bar || !bar->m_hWnd) return;
        BOOL show = !bar->IsVisible();
        ShowControlBar(bar, show, FALSE);
        if (HMENU menu = ::GetMenu(m_hWnd)) ::CheckMenuItem(menu, nID, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateViewBar(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateViewBar")
        CControlBar* bar = GetBarForCommand(pCmdUI->m_nID);
        if (!bar) return;
        pCmdUI->SetCheck(bar->IsVisible());
    DEF_CATCH_VOID
}

void CMainFrame::OnGroupbarSnapToGrid() { SetSnapToGrid(m_wndGroupBar.GetSnapToGrid()); }

void CMainFrame::OnCollectionbarSmall() {
    DEF_TRY("CMainFrame::OnCollectionbarSmall")
        m_wndCollectionBar.SetSmall(!m_wndCollectionBar.IsSmall());
    DEF_CATCH_VOID
}

void CMainFrame::AddObjectToCollection(HGLOBAL hObData) {
    DEF_TRY("CMainFrame::AddObjectToCollection")
        if (hObData) m_wndCollectionBar.AddItem(hObData);
    DEF_CATCH_VOID
}

void CMainFrame::DocumentAdded(CDocument* pDoc) { m_wndDocumentsBar.DocumentAdded(pDoc); }
void CMainFrame::DocumentRemoved(CDocument* pDoc) { m_wndDocumentsBar.DocumentRemoved(pDoc); }
void CMainFrame::DocumentActivated(CDocument* pDoc) { m_wndDocumentsBar.DocumentActivated(pDoc); }
void CMainFrame::DocumentTitleChanged(CDocument* pDoc) { m_wndDocumentsBar.DocumentTitleChanged(pDoc); }
void CMainFrame::AddTemplate(const char* path) { m_wndTemplatesBar.AddTemplate(path); }
CString CMainFrame::GetNewTemplateFileName() { return m_wndTemplatesBar.GetNewTemplateFileName(); }

void CMainFrame::OnNewDocumentOpened(CDocument* pDoc) {
    DEF_TRY("CMainFrame::OnNewDocumentOpened")
        OnUpdateFrameTitle(TRUE);
        DocumentAdded(pDoc);
    DEF_CATCH_VOID
}

void CMainFrame::UpdateTools() {
    DEF_TRY("CMainFrame::UpdateTools")
        CLeafmarkDoc* doc = nullptr;
        if (CMDIChildWnd* child = MDIGetActive()) doc = dynamic_cast<CLeafmarkDoc*>(child->GetActiveDocument());
        m_wndDatabaseBar.EnableRecNumEdit(doc != nullptr);
        if (doc) m_wndDatabaseBar.SetRecNum(doc->GetCurRecord());
    DEF_CATCH_VOID
}

void CMainFrame::SetRecNum(int nRecord) { m_wndDatabaseBar.SetRecNum(nRecord); }

void CMainFrame::SetViewScaleList(const int* values, int count, int selection) {
    m_wndMainBar.SetScaleList(values, count, selection);
}
void CMainFrame::SetViewScaleSelIndex(int index) { m_wndMainBar.SetScaleSelIndex(index); }
int CMainFrame::GetViewScaleSelIndex() { return m_wndMainBar.GetScaleSelIndex(); }
