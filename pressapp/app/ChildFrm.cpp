#include "ChildFrm.h"
#include "LeafmarkView.h"
#include "MainFrm.h"
#include "UtilFn.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() {}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CChildFrame::OnCreate")
        if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) return -1;
        if (!m_wndPagesBar.Create(this)) return -1;
        ShowControlBar(&m_wndPagesBar, FALSE, FALSE);
        return 0;
    DEF_CATCH(-1)
}

void CChildFrame::OnShowWindow(BOOL bShow, UINT nStatus) {
    DEF_TRY("CChildFrame::OnShowWindow")
        CMDIChildWnd::OnShowWindow(bShow, nStatus);
        CMainFrame* mainFrame = dynamic_cast<CMainFrame*>(GetMDIFrame());
        if (bShow && mainFrame && mainFrame->GetMaximizeChildren() && !IsZoomed()) mainFrame->MDIMaximize(this);
    DEF_CATCH_VOID
}

void CChildFrame::UpdatePagesBar(int nPageCount) {
    DEF_TRY("CChildFrame::UpdatePagesBar")
        if (!m_wndPagesBar.m_hWnd) return;
        if (nPageCount < 2) {
            ShowControlBar(&m_wndPagesBar, FALSE, FALSE);
            return;
        }
        m_wndPagesBar.UpdatePageCount(nPageCount);
        ShowControlBar(&m_wndPagesBar, TRUE, FALSE);
    DEF_CATCH_VOID
}

void CChildFrame::SetActivePage(int nIndex) {
    DEF_TRY("CChildFrame::SetActivePage")
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(GetActiveView());
        if (view) view->SetActivePage(nIndex);
    DEF_CATCH_VOID
}
