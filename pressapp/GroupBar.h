// CGroupBar: the alignment and grid toolbar (resource 243).
#pragma once
#include "fw.h"

class CGroupBar : public CToolBar {
public:
    BOOL Create(CWnd* pParent);
    BOOL GetSnapToGrid();
    void SetSnapToGrid(BOOL snap);
};
