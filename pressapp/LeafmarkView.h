// CLeafmarkView: shows one page of a CLeafmarkDoc and its overlay objects.
#pragma once
#include "fw.h"

class CLeafmarkView : public CScrollView {
    DECLARE_DYNCREATE(CLeafmarkView)
public:
    CLeafmarkView();
    void OnDraw(CDC* pDC) override;
};
