// CMultipageToolBar: the page commands' toolbar (resource 307).
#pragma once
#include "fw.h"

class CMultipageToolBar : public CToolBar {
public:
    // The control font is not used: the bar holds buttons only.
    BOOL Create(CWnd* pParent, CFont* pFont);
};
