#include "MainBar.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CreateResourceToolBar(CToolBar& bar, CWnd* pParent, UINT id) {
    DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!bar.CreateEx(pParent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), id)) return FALSE;
    return bar.LoadToolBar(id);
}

BOOL CMainBar::Create(CWnd* pParent, CFont* pFont) {
    DEF_TRY("CMainBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_MAINFRAME)) return FALSE;
        const struct {
            UINT id;
            UINT style;
            bool next;   // the style goes to the button after the command's
        } styles[] = {
            {ID_TOOLBAR_SPELLING, TBBS_DROPDOWN, false},
            {ID_ZOOM_IN, TBBS_CHECKGROUP, false},
            {ID_ZOOM_IN, TBBS_SEPARATOR | TBBS_GROUP, true},
            {ID_TOOLBAR_BASE_POINT, TBBS_CHECKGROUP, false},
            {ID_TOOLBAR_RIGHT_BASE_POINT, TBBS_CHECKGROUP | TBBS_DROPDOWN, false},
            {ID_TOOLBAR_RIGHT_BASE_POINT, TBBS_SEPARATOR | TBBS_GROUP, true},
            {ID_TOOLBAR_REFPOINTS, TBBS_CHECKGROUP, false},
            {ID_TOOLBAR_CROP, TBBS_CHECKGROUP, false},
            {ID_TOOLBAR_COL_CORRECTION_A, TBBS_CHECKGROUP, false},
            {ID_TOOLBAR_COL_CORRECTION_B, TBBS_CHECKGROUP, false},
        };
        for (const auto& s : styles) {
            int index = CommandToIndex(s.id);
            if (index < 0) continue;
            if (s.next) ++index;
            if (index < GetCount()) SetButtonStyle(index, s.style);
        }
        GetToolBarCtrl().SetExtendedStyle(GetToolBarCtrl().GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
        if (!CreateComboScale()) return FALSE;
        if (pFont) m_ComboScale.SetFont(pFont);
        CRect combo;
        m_ComboScale.GetWindowRect(&combo);
        SetHeight(combo.Height() + 7);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CMainBar::CreateComboScale() {
    DEF_TRY("CMainBar::CreateComboScale")
        int index = CommandToIndex(IDC_COMBO_SCALE);
        if (index < 0) return FALSE;
        SetButtonInfo(index, IDC_COMBO_SCALE, TBBS_SEPARATOR, 56);
        CRect r;
        GetItemRect(index, &r);
        r.top = 1;
        r.bottom = 201;
        if (!m_ComboScale.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, r, this,
                                 IDC_COMBO_SCALE))
            return FALSE;
        // Zoom steps 8..1 and -2..-8.
        int values[15];
        int n = 0;
        for (int step = 8; step >= 1; --step) values[n++] = step * 100;
        for (int step = 2; step <= 8; ++step) values[n++] = Round(100.0 / step);
        SetScaleList(values, n, 7);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CMainBar::SetScaleList(const int* values, int count, int selection) {
    DEF_TRY("CMainBar::SetScaleList")
        if (!values || !m_ComboScale.m_hWnd) return;
        m_ComboScale.ResetContent();
        for (int i = 0; i < count; ++i) {
            CString s;
            s.Format("%d%%", values[i]);
            m_ComboScale.AddString(s);
        }
        m_ComboScale.SetCurSel(selection);
    DEF_CATCH_VOID
}

void CMainBar::SetScaleSelIndex(int index) {
    DEF_TRY("CMainBar::SetScaleSelIndex")
        if (m_ComboScale.m_hWnd) m_ComboScale.SetCurSel(index);
    DEF_CATCH_VOID
}

int CMainBar::GetScaleSelIndex() {
    DEF_TRY("CMainBar::GetScaleSelIndex")
        int sel = m_ComboScale.m_hWnd ? m_ComboScale.GetCurSel() : CB_ERR;
        return sel == CB_ERR ? 1 : sel;
    DEF_CATCH(1)
}

void CMainBar::ResetButtons() {
    DEF_TRY("CMainBar::ResetButtons")
        const UINT ids[] = {ID_ZOOM_IN, ID_TOOLBAR_BASE_POINT, ID_TOOLBAR_RIGHT_BASE_POINT, ID_TOOLBAR_REFPOINTS,
                            ID_TOOLBAR_CROP, ID_TOOLBAR_COL_CORRECTION_A, ID_TOOLBAR_COL_CORRECTION_B};
        for (UINT id : ids) GetToolBarCtrl().CheckButton((int)id, FALSE);
    DEF_CATCH_VOID
}
