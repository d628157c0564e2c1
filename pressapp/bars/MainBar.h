// CMainBar: the main toolbar (resource 128) with the zoom combo (id 114) over a separator.
#pragma once
#include "fw.h"

// Creates `bar` as a flat, docked toolbar with a gripper, tool tips and fly-by texts, id
// `id`, and loads the toolbar resource of the same number.
BOOL CreateResourceToolBar(CToolBar& bar, CWnd* pParent, UINT id);

class CMainBar : public CToolBar {
public:
    BOOL Create(CWnd* pParent, CFont* pFont);
    BOOL CreateComboScale();
    // Replaces the zoom list by "%d%%" of each value and selects entry `selection`.
    void SetScaleList(const int* values, int count, int selection);
    void SetScaleSelIndex(int index);
    // The selected entry, 1 when none is.
    int GetScaleSelIndex();
    // Releases the tool buttons of the main bar.
    void ResetButtons();

    CComboBox m_ComboScale;

private:
    CMenu m_Menu;
};
