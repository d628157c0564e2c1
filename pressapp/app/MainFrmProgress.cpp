// Progress shown in the main frame's status bar.
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "resource.h"

BOOL DoProgress(int percent) {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->DoProgress(percent, TRUE) : FALSE;
}

void HideProgress() {
    CMainFrame* frame = GetMainFrame();
    if (frame) frame->HideProgress();
}

BOOL CMainFrame::DoProgress(int percent, BOOL cancellable) {
    DEF_TRY("CMainFrame::DoProgress")
        if (!m_wndProgress.m_hWnd) return FALSE;
        if (!m_wndProgress.IsWindowVisible()) {
            CString text;
            if (cancellable) text.LoadString(IDS_PRESS_ESC_TO_CANCEL);
            else text = "   ";
            m_wndStatusBar.SetPaneText(0, text);
            CDC* dc = m_wndStatusBar.GetDC();
            int textWidth = 0;
            if (dc) {
                HGDIOBJ old = ::SelectObject(dc->m_hDC, (HGDIOBJ)m_wndStatusBar.SendMessage(WM_GETFONT));
                SIZE size = {};
                ::GetTextExtentPoint32A(dc->m_hDC, text, text.GetLength(), &size);
                if (old) ::SelectObject(dc->m_hDC, old);
                textWidth = size.cx;
                m_wndStatusBar.ReleaseDC(dc);
            }
            CRect r;
            m_wndStatusBar.GetClientRect(&r);
            int half = r.Width() / 2;
            r.top += 3;
            r.bottom -= 3;
            r.left += textWidth;
            r.right = half;
            if (r.right < r.left) r.right = r.left;
            m_wndProgress.MoveWindow(&r);
            m_wndProgress.SetRange(0, 100);
            m_wndProgress.ShowWindow(SW_SHOW);
        }
        m_wndProgress.SetPos(percent);
        if (percent == 100) HideProgress();
        if (!cancellable) return FALSE;
        // Only key presses are taken from the queue; Escape cancels, other keys are dropped.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
            if (msg.wParam == VK_ESCAPE) {
                HideProgress();
                return TRUE;
            }
        }
        return FALSE;
    DEF_CATCH(FALSE)
}

void CMainFrame::HideProgress() {
    DEF_TRY("CMainFrame::HideProgress")
        if (m_wndProgress.m_hWnd) m_wndProgress.ShowWindow(SW_HIDE);
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        m_wndStatusBar.SetPaneText(0, idle);
    DEF_CATCH_VOID
}
