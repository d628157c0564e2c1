#include "LeafmarkView.h"

IMPLEMENT_DYNCREATE(CLeafmarkView, CScrollView)

CLeafmarkView::CLeafmarkView() {}

void CLeafmarkView::OnDraw(CDC*) {}
