// The tab strip of a bar built from a dialog template: reading it through its window handle,
// and placing it in the bar. A missing strip reads as empty (no tabs, none selected).
#pragma once
#include "fw.h"

int TabStripCount(HWND tab);
int TabStripSelection(HWND tab);
CString TabStripText(HWND tab, int nIndex);
// Stretches the strip over the bar's client area less `top` pixels at the top and `side`
// pixels at the left and right.
void PlaceTabStrip(CWnd& bar, HWND tab, int top, int side);
// The width of a bar docked across its parent: the parent's client width, or `fallback` when
// that is 0 or less.
int ParentClientWidth(CWnd& bar, int fallback);
