#include "GroupBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CGroupBar::Create(CWnd* pParent) {
    DEF_TRY("CGroupBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_GROUPBAR)) return FALSE;
        const UINT plain[] = {ID_GROUPBAR_ALIGN_LEFT, ID_GROUPBAR_ALIGN_RIGHT, ID_GROUPBAR_ALIGN_TOP,
                              ID_GROUPBAR_ALIGN_BOTTOM};
        for (UINT id : plain) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_BUTTON);
        }
        int index = CommandToIndex(ID_GROUPBAR_SNAP_TO_GRID);
        if (index >= 0) SetButtonStyle(index, TBBS_CHECKBOX);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CGroupBar::GetSnapToGrid() {
    DEF_TRY("CGroupBar::GetSnapToGrid")
        return m_hWnd && GetToolBarCtrl().IsButtonChecked(ID_GROUPBAR_SNAP_TO_GRID);
    DEF_CATCH(FALSE)
}

void CGroupBar::SetSnapToGrid(BOOL snap) {
    DEF_TRY("CGroupBar::SetSnapToGrid")
        if (m_hWnd) GetToolBarCtrl().CheckButton(ID_GROUPBAR_SNAP_TO_GRID, snap);
    DEF_CATCH_VOID
}
