#include "TabStrip.h"

int TabStripCount(HWND tab) { return tab ? (int)::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0) : 0; }

int TabStripSelection(HWND tab) { return tab ? (int)::SendMessageA(tab, TCM_GETCURSEL, 0, 0) : -1; }

CString TabStripText(HWND tab, int nIndex) {
    char text[MAX_PATH] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!tab || !::SendMessageA(tab, TCM_GETITEMA, (WPARAM)nIndex, (LPARAM)&item)) return CString();
    return CString(text);
}

void PlaceTabStrip(CWnd& bar, HWND tab, int top, int side) {
    if (!tab) return;
    CRect r;
    bar.GetClientRect(&r);
    r.top += top;
    r.left += side;
    r.right -= side;
    ::MoveWindow(tab, r.left, r.top, r.Width(), r.Height(), TRUE);
}

int ParentClientWidth(CWnd& bar, int fallback) {
    CRect client;
    if (CWnd* parent = bar.GetParent()) parent->GetClientRect(&client);
    return client.Width() > 0 ? client.Width() : fallback;
}
