#include "GroupBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CGroupBar::Create(CWnd* pParent) {
    DEF_TRY("CGroupBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_GROUPBAR)) return FALSE;
        int index = CommandToIndex(ID_GROUPBAR_SNAP_TO_GRID);
        if (index >= 0) SetButtonStyle(index, TBBS_CHECKBOX);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CGroupBar::GetSnapToGrid() { return m_hWnd && GetToolBarCtrl().IsButtonChecked(ID_GROUPBAR_SNAP_TO_GRID); }

void CGroupBar::SetSnapToGrid(BOOL snap) {
    if (m_hWnd) GetToolBarCtrl().CheckButton(ID_GROUPBAR_SNAP_TO_GRID, snap);
}
