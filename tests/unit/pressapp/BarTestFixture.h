// A real main frame with its text-style and drawing-tools bars, and the ways a user reaches
// the bars' controls: a control's notification sent as the control sends it, a click on a
// spin arrow, a toolbar button pressed.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "MainFrameFixture.h"
#include "TextStyleBar.h"
#include "DrawingToolsBar.h"
#include "resource.h"

class BarTestFixture : public MainFrameFixture {
protected:
    explicit BarTestFixture(const char* profile) : MainFrameFixture(profile) {}

    CTextStyleBar& TextBar() {
        return *static_cast<CTextStyleBar*>(m_frame->GetBarForCommand(ID_VIEW_TEXT_STYLE_BAR));
    }
    CDrawingToolsBar& DrawBar() {
        return *static_cast<CDrawingToolsBar*>(m_frame->GetBarForCommand(ID_VIEW_DRAWING_TOOLS_BAR));
    }
    // The control tells its parent, as it does when the user works it.
    static void Notify(CWnd& control, UINT code) {
        ::SendMessageA(::GetParent(control.m_hWnd), WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), code),
                       (LPARAM)control.m_hWnd);
    }
    // Selects entry `index` as the user does: the selection, then its notification.
    static void Choose(CComboBox& combo, int index) {
        combo.SetCurSel(index);
        Notify(combo, CBN_SELCHANGE);
    }
    // A toolbar button pressed: the control changes its check state, then sends the command.
    void Press(CToolBar& bar, UINT id, BOOL check) {
        bar.GetToolBarCtrl().CheckButton((int)id, check);
        m_frame->SendMessage(WM_COMMAND, id, 0);
    }
    // One click on the upper (up) or lower (down) arrow of a spin control.
    static void ClickSpin(CWnd& spin, bool up) {
        CRect r;
        spin.GetClientRect(&r);
        LPARAM at = MAKELPARAM(r.Width() / 2, up ? r.Height() / 4 : r.Height() * 3 / 4);
        spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        spin.SendMessage(WM_LBUTTONUP, 0, at);
    }
    static std::vector<std::string> Texts(CComboBox& combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString s;
            combo.GetLBText(i, s);
            out.push_back((const char*)s);
        }
        return out;
    }
    static std::string Text(CWnd& wnd) {
        CString s;
        wnd.GetWindowText(s);
        return (const char*)s;
    }
    // Closes the frame (the bars write their settings) and makes a new one, as a restart does;
    // `between` runs while no frame exists.
    void RestartFrame(const std::function<void()>& between = {}) {
        m_app->m_pMainWnd = nullptr;
        m_frame->DestroyWindow();
        Drain();
        if (between) between();
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app->m_pMainWnd = m_frame;
        Drain();
    }
    void WriteRecord(const char* name, const void* data, int size) {
        ASSERT_TRUE(m_app->WriteProfileData("Settings", name, data, size, HKEY_CURRENT_USER));
    }
    template <class T>
    bool ReadRecord(const char* name, T& record) {
        return m_app->GetProfileData("Settings", name, &record, sizeof record, HKEY_CURRENT_USER);
    }
};
