// CChildFrame: the window of one document: its CLeafmarkView, with the pages bar above it
// while the document has two pages or more.
#pragma once
#include "fw.h"
#include "PagesBar.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();

    // Hides the pages bar below two pages; otherwise gives it one tab per page and shows it.
    void UpdatePagesBar(int nPageCount);
    // Shows page `nIndex` in the active view.
    void SetActivePage(int nIndex);
    CPagesBar& GetPagesBar() { return m_wndPagesBar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    CPagesBar m_wndPagesBar;
};
