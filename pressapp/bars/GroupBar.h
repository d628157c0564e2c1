// CGroupBar: the alignment and grid toolbar (resource 243): the four alignment and two
// spacing commands of the view, and the snap-to-grid switch 32934.
#pragma once
#include "fw.h"

class CGroupBar : public CToolBar {
public:
    BOOL Create(CWnd* pParent);
    // The checked state of the snap-to-grid button.
    BOOL GetSnapToGrid();
    void SetSnapToGrid(BOOL snap);
};
