// CChildFrame: the window of one document, holding its CLeafmarkView.
#pragma once
#include "fw.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
};
