// Control bars in a real frame: docking sides and order, showing and hiding, the saved bar
// state, toolbars from resources (check groups, drop-down notifications, command states),
// status bar panes and dialog bars, and which of a bar's messages the bar answers itself.
#include <gtest/gtest.h>
#include "TestApp.h"
#include "TestResources.h"
#include <shlwapi.h>

namespace {

class CBarView : public CView {
    DECLARE_DYNCREATE(CBarView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBarView, CView)

class CBarFrame : public CFrameWnd {
public:
    std::vector<int> dropDowns;   // buttons whose drop-down arrow was pressed
    int dialogButtonClicks = 0;
    int bCommands = 0;
    int ownButtonCommands = 0;    // the frame's handler of a button its bar handles
    std::vector<UINT> ownNotifications;

protected:
    void OnDropDown(NMHDR* pHdr, LRESULT* pResult) {
        dropDowns.push_back(reinterpret_cast<NMTOOLBARA*>(pHdr)->iItem);
        *pResult = TBDDRET_DEFAULT;
    }
    void OnB() { ++bCommands; }
    void OnUpdateC(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateDrop(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnDialogButton() { ++dialogButtonClicks; }
    void OnOwnButton() { ++ownButtonCommands; }
    void OnOwnNotify(NMHDR* pHdr, LRESULT* pResult) {
        ownNotifications.push_back(pHdr->code);
        *pResult = 5;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
    ON_COMMAND(ID_BAR_B, OnB)
    ON_UPDATE_COMMAND_UI(ID_BAR_C, OnUpdateC)
    ON_UPDATE_COMMAND_UI(ID_BAR_DROP, OnUpdateDrop)
    ON_COMMAND(ID_BAR_DLGBUTTON, OnDialogButton)
    ON_COMMAND(ID_BAR_DLGOWN, OnOwnButton)
    ON_NOTIFY(NM_CLICK, ID_BAR_DLGOWN, OnOwnNotify)
    ON_NOTIFY(NM_RCLICK, ID_BAR_DLGOWN, OnOwnNotify)
END_MESSAGE_MAP()

// A dialog bar that handles one button and one notification of its own.
class COwnBar : public CDialogBar {
public:
    int ownClicks = 0;
    int ownNotifications = 0;

protected:
    void OnOwnButton() { ++ownClicks; }
    void OnOwnClick(NMHDR*, LRESULT* pResult) {
        ++ownNotifications;
        *pResult = 7;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnBar, CDialogBar)
    ON_BN_CLICKED(ID_BAR_DLGOWN, OnOwnButton)
    ON_NOTIFY(NM_CLICK, ID_BAR_DLGOWN, OnOwnClick)
END_MESSAGE_MAP()

// A button that sees its own clicks first and lets its parents see them too.
class CCountingButton : public CButton {
public:
    int reflectedClicks = 0;

protected:
    BOOL OnClicked() {
        ++reflectedClicks;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

const UINT kBarTop1 = AFX_IDW_CONTROLBAR_FIRST + 40;
const UINT kBarTop2 = AFX_IDW_CONTROLBAR_FIRST + 41;
const UINT kBarLeft = AFX_IDW_CONTROLBAR_FIRST + 42;
const UINT kBarBottom = AFX_IDW_CONTROLBAR_FIRST + 43;

class Bars : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        CWinApp& app = TestApp();
        savedKey = app.m_pszRegistryKey ? app.m_pszRegistryKey : "";
        char name[64];
        wsprintfA(name, "FwBarTest-%lu", GetCurrentProcessId());
        key = name;
        app.SetRegistryKey(key.c_str());

        frame = new CBarFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBarView);
        ASSERT_TRUE(frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, nullptr, 0,
                                  &context));
        frame->ShowWindow(SW_SHOWNORMAL);
        view = frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(status.Create(frame));
        const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        ASSERT_TRUE(status.SetIndicators(panes, 4));
        frame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override {
        if (frame) frame->DestroyWindow();
        PumpMessages();
        CWinApp& app = TestApp();
        free((void*)app.m_pszRegistryKey);
        app.m_pszRegistryKey = savedKey.empty() ? nullptr : _strdup(savedKey.c_str());
        HKEY software;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS) {
            SHDeleteKeyA(software, key.c_str());
            RegCloseKey(software);
        }
    }
    // A toolbar from the test resource, dockable at `sides`.
    void MakeBar(CToolBar& bar, UINT id, DWORD sides) {
        ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                                          CBRS_FLYBY, CRect(0, 0, 0, 0), id));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TESTBAR));
        bar.EnableDocking(sides);
    }
    static CRect ScreenRect(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }
    void Click(CToolBar& bar, UINT id) {
        CRect r;
        bar.GetItemRect(bar.CommandToIndex(id), &r);
        LPARAM at = MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar.SendMessage(WM_LBUTTONUP, 0, at);
        PumpMessages();
    }
    CBarFrame* frame = nullptr;
    CWnd* view = nullptr;
    CStatusBar status;
    std::string key, savedKey;
};

}  // namespace

TEST_F(Bars, ToolbarLoadsItsButtonsFromTheResource) {
    CToolBar bar;
    MakeBar(bar, kBarTop1, CBRS_ALIGN_ANY);
    ASSERT_EQ(5, bar.GetCount());
    const struct {
        UINT id;
        int index;
    } cases[] = {{ID_BAR_A, 0}, {ID_BAR_B, 1}, {ID_BAR_C, 3}, {ID_BAR_DROP, 4}, {12345, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.index, bar.CommandToIndex(c.id)) << "command " << c.id;
    EXPECT_EQ((UINT)TBBS_SEPARATOR, bar.GetButtonStyle(2) & 0xFF);
    CRect a, b;
    bar.GetItemRect(0, &a);
    bar.GetItemRect(1, &b);
    EXPECT_EQ(23, a.Width());
    EXPECT_EQ(a.right, b.left);
    // A separator made wide holds a control; its id is found like a button's.
    bar.SetButtonInfo(2, 777, TBBS_SEPARATOR, 56);
    CRect sep;
    bar.GetItemRect(2, &sep);
    EXPECT_EQ(56, sep.Width());
    EXPECT_EQ(2, bar.CommandToIndex(777));
}

TEST_F(Bars, MissingToolbarResourceFails) {
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), kBarTop1));
    EXPECT_FALSE(bar.LoadToolBar(9999));
    EXPECT_EQ(0, bar.GetCount());
}

TEST_F(Bars, CheckGroupButtonsExcludeEachOther) {
    CToolBar bar;
    MakeBar(bar, kBarTop1, CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    bar.SetButtonStyle(0, TBBS_CHECKGROUP);
    bar.SetButtonStyle(1, TBBS_CHECKGROUP);
    EXPECT_EQ((UINT)TBBS_CHECKGROUP, bar.GetButtonStyle(0) & 0xFF);
    Click(bar, ID_BAR_A);
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(ID_BAR_A));
    Click(bar, ID_BAR_B);
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(ID_BAR_B));
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonChecked(ID_BAR_A));
    // The click's command reached the frame.
    EXPECT_EQ(1, frame->bCommands);
}

TEST_F(Bars, DropDownNotificationReachesTheFrame) {
    CToolBar bar;
    MakeBar(bar, AFX_IDW_TOOLBAR, CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    bar.SetButtonStyle(bar.CommandToIndex(ID_BAR_DROP), TBBS_DROPDOWN);
    frame->RecalcLayout();
    Click(bar, ID_BAR_DROP);
    ASSERT_EQ(1u, frame->dropDowns.size());
    EXPECT_EQ((int)ID_BAR_DROP, frame->dropDowns[0]);
}

TEST_F(Bars, IdleUpdateSetsButtonStates) {
    CToolBar bar;
    MakeBar(bar, kBarTop1, CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    const struct {
        UINT id;
        BOOL enabled;
    } cases[] = {{ID_BAR_A, FALSE}, {ID_BAR_B, TRUE}, {ID_BAR_C, FALSE}, {ID_BAR_DROP, TRUE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.enabled, bar.GetToolBarCtrl().IsButtonEnabled((int)c.id) ? TRUE : FALSE) << "command " << c.id;
}

TEST_F(Bars, BarsDockAtTheirSidesInOrder) {
    CToolBar top1, top2, left, bottom;
    MakeBar(top1, kBarTop1, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    MakeBar(top2, kBarTop2, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    MakeBar(left, kBarLeft, CBRS_ALIGN_ANY);
    MakeBar(bottom, kBarBottom, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    frame->DockControlBar(&top1, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(&top2, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
    frame->DockControlBar(&bottom, AFX_IDW_DOCKBAR_BOTTOM);
    // A side the bar does not allow leaves it where it is.
    frame->DockControlBar(&bottom, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ((UINT)AFX_IDW_DOCKBAR_BOTTOM, bottom.GetDockSide());

    CRect t1 = ScreenRect(&top1), t2 = ScreenRect(&top2), l = ScreenRect(&left), b = ScreenRect(&bottom);
    CRect v = ScreenRect(view), s = ScreenRect(&status);
    EXPECT_EQ(t1.bottom, t2.top) << "a second bar docked without a place starts a new row";
    EXPECT_LE(t2.bottom, v.top);
    EXPECT_LE(l.right, v.left);
    EXPECT_GT(l.Height(), l.Width()) << "a toolbar on a vertical side stands upright";
    EXPECT_GE(b.top, v.bottom);
    EXPECT_LE(b.bottom, s.top) << "the status bar stays below the bottom side";
    EXPECT_EQ(CBRS_ALIGN_LEFT, left.GetBarStyle() & CBRS_ALIGN_ANY);

    // Docked one pixel right of the first bar's rectangle: same row, after it.
    CRect place = t1;
    place.OffsetRect(1, 0);
    frame->DockControlBar(&top2, AFX_IDW_DOCKBAR_TOP, &place);
    t1 = ScreenRect(&top1);
    t2 = ScreenRect(&top2);
    EXPECT_EQ(t1.top, t2.top);
    EXPECT_EQ(t1.right, t2.left);
    EXPECT_EQ(&top2, frame->GetControlBar(kBarTop2));
    EXPECT_EQ(nullptr, frame->GetControlBar(kBarTop2 + 100));
}

// A bar as long as the window it is docked in, as a bar spanning the frame is.
class CSpanningBar : public CToolBar {
public:
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
        CSize size = CToolBar::CalcFixedLayout(bStretch, bHorz);
        RECT parent = {};
        ::GetClientRect(::GetParent(m_hWnd), &parent);
        size.cx = parent.right;
        return size;
    }
};

TEST_F(Bars, ABarSpanningItsSideFollowsTheFrameInOneLayout) {
    CSpanningBar bar;
    MakeBar(bar, kBarTop1, CBRS_ALIGN_TOP);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    for (int width : {800, 500}) {
        // One resize, one layout: the bar spans the new width at once.
        frame->SetWindowPos(nullptr, 0, 0, width, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        frame->GetClientRect(&client);
        EXPECT_EQ(client.Width(), ScreenRect(&bar).Width()) << width;
    }
}

TEST_F(Bars, HiddenBarGivesItsRoomToTheView) {
    CToolBar top1;
    MakeBar(top1, kBarTop1, CBRS_ALIGN_ANY);
    frame->DockControlBar(&top1, AFX_IDW_DOCKBAR_TOP);
    CRect before = ScreenRect(view);
    frame->ShowControlBar(&top1, FALSE, FALSE);
    EXPECT_FALSE(top1.IsVisible());
    CRect hidden = ScreenRect(view);
    EXPECT_LT(hidden.top, before.top);
    // A delayed show lays the frame out at idle time.
    frame->ShowControlBar(&top1, TRUE, TRUE);
    EXPECT_TRUE(top1.IsVisible());
    EXPECT_EQ(hidden.top, ScreenRect(view).top);
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_EQ(before.top, ScreenRect(view).top);
}

TEST_F(Bars, StateRoundTripsThroughTheRegistry) {
    CToolBar top1, top2, left;
    MakeBar(top1, kBarTop1, CBRS_ALIGN_ANY);
    MakeBar(top2, kBarTop2, CBRS_ALIGN_ANY);
    MakeBar(left, kBarLeft, CBRS_ALIGN_ANY);
    frame->DockControlBar(&top1, AFX_IDW_DOCKBAR_TOP);
    CRect place = ScreenRect(&top1);
    place.OffsetRect(1, 0);
    frame->DockControlBar(&top2, AFX_IDW_DOCKBAR_TOP, &place);
    frame->DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
    frame->ShowControlBar(&left, FALSE, FALSE);
    frame->SaveBarState("Settings\\BarState");

    HKEY k;
    std::string base = "Software\\" + key + "\\FwTestApp\\Settings\\BarState-";
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (base + "Bar0").c_str(), 0, KEY_READ, &k));
    RegCloseKey(k);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (base + "Summary").c_str(), 0, KEY_READ, &k));
    RegCloseKey(k);

    // Rearranged: the order in the top row swapped, the hidden bar shown at the bottom.
    frame->DockControlBar(&top1, AFX_IDW_DOCKBAR_BOTTOM);
    frame->DockControlBar(&left, AFX_IDW_DOCKBAR_BOTTOM);
    frame->ShowControlBar(&left, TRUE, FALSE);
    frame->ShowControlBar(&status, FALSE, FALSE);
    frame->LoadBarState("Settings\\BarState");

    EXPECT_EQ((UINT)AFX_IDW_DOCKBAR_TOP, top1.GetDockSide());
    EXPECT_EQ((UINT)AFX_IDW_DOCKBAR_TOP, top2.GetDockSide());
    EXPECT_EQ((UINT)AFX_IDW_DOCKBAR_LEFT, left.GetDockSide());
    EXPECT_FALSE(left.IsVisible());
    EXPECT_TRUE(status.IsVisible());
    CRect t1 = ScreenRect(&top1), t2 = ScreenRect(&top2);
    EXPECT_EQ(t1.top, t2.top);
    EXPECT_EQ(t1.right, t2.left);
}

TEST_F(Bars, StatusBarPanes) {
    ASSERT_EQ(4, status.GetCount());
    const struct {
        UINT id;
        int index;
    } cases[] = {{ID_SEPARATOR, 0}, {ID_INDICATOR_CAPS, 1}, {ID_INDICATOR_NUM, 2}, {ID_INDICATOR_SCRL, 3}, {999, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.index, status.CommandToIndex(c.id)) << "pane " << c.id;
    EXPECT_STREQ("Ready", status.GetPaneText(0));
    frame->RecalcLayout();
    CRect p0, p1, p3;
    status.GetItemRect(0, &p0);
    status.GetItemRect(1, &p1);
    status.GetItemRect(3, &p3);
    EXPECT_GT(p0.Width(), p1.Width()) << "the first pane stretches";
    EXPECT_LE(p0.right, p1.left);
    EXPECT_GT(p3.Width(), 0);
    CRect s = ScreenRect(&status), f;
    frame->GetClientRect(&f);
    frame->ClientToScreen(&f);
    EXPECT_EQ(f.bottom, s.bottom);

    EXPECT_TRUE(status.SetPaneText(0, "working"));
    EXPECT_STREQ("working", status.GetPaneText(0));
    char text[64] = {};
    status.SendMessage(SB_GETTEXTA, 0, (LPARAM)text);
    EXPECT_STREQ("working", text);
    EXPECT_FALSE(status.SetPaneText(9, "nowhere"));
    // Fly-by text: the part before the line break.
    status.SendMessage(WM_SETMESSAGESTRING, ID_BAR_A, 0);
    EXPECT_STREQ("Button A status", status.GetPaneText(0));
    status.SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    EXPECT_STREQ("Ready", status.GetPaneText(0));

    // Lock indicators follow their keys.
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_STREQ((GetKeyState(VK_CAPITAL) & 1) ? "CAP" : "", status.GetPaneText(1));
}

TEST_F(Bars, DialogBarFromResourceSendsCommandsToTheFrame) {
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_TESTBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 50));
    bar.EnableDocking(CBRS_ALIGN_TOP);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    CRect r = ScreenRect(&bar);
    EXPECT_GT(r.Height(), 10);
    CWnd* button = bar.GetDlgItem(ID_BAR_DLGBUTTON);
    ASSERT_NE(nullptr, button);
    button->SendMessage(BM_CLICK);
    PumpMessages();
    EXPECT_EQ(1, frame->dialogButtonClicks);
    EXPECT_FALSE(bar.Create(frame, 9999, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 51));
}

// A dialog bar is no dialog: making one leaves the keyboard focus where it was, and a frame
// that gets its bars before it shows takes the focus itself when it shows.
TEST_F(Bars, DialogBarLeavesTheFocusAlone) {
    view->SetFocus();
    ASSERT_EQ(view->GetSafeHwnd(), ::GetFocus());
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_TESTBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 50));
    PumpMessages();
    EXPECT_EQ(view->GetSafeHwnd(), ::GetFocus()) << "the focus stays in the view";

    CBarFrame* hidden = new CBarFrame;
    ASSERT_TRUE(hidden->Create(nullptr, "hidden", WS_OVERLAPPEDWINDOW, CRect(40, 40, 500, 400)));
    CDialogBar early;
    ASSERT_TRUE(early.Create(hidden, IDD_TESTBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 51));
    EXPECT_EQ(view->GetSafeHwnd(), ::GetFocus()) << "a bar of a frame not yet shown takes nothing";
    hidden->ShowWindow(SW_SHOWNORMAL);
    PumpMessages();
    HWND focus = ::GetFocus();
    EXPECT_FALSE(focus && ::IsChild(early.GetSafeHwnd(), focus)) << "the shown frame keeps the focus out of its bar";
    EXPECT_EQ(hidden->GetSafeHwnd(), ::GetAncestor(focus, GA_ROOT));
    hidden->DestroyWindow();
    PumpMessages();
}

TEST_F(Bars, DialogBarAnswersItsOwnMessagesAndPassesOnTheRest) {
    COwnBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_TESTBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 50));
    bar.EnableDocking(CBRS_ALIGN_TOP);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    CCountingButton go;
    ASSERT_TRUE(go.SubclassDlgItem(ID_BAR_DLGBUTTON, &bar));
    CWnd* own = bar.GetDlgItem(ID_BAR_DLGOWN);
    ASSERT_NE(nullptr, own);

    own->SendMessage(BM_CLICK);
    PumpMessages();
    EXPECT_EQ(1, bar.ownClicks);
    EXPECT_EQ(0, frame->ownButtonCommands) << "the bar's own button stays with the bar";

    go.SendMessage(BM_CLICK);
    PumpMessages();
    EXPECT_EQ(1, frame->dialogButtonClicks) << "a button the bar does not handle reaches the frame";
    EXPECT_EQ(1, go.reflectedClicks) << "the button saw its click once, not again through the frame";

    const struct {
        UINT code;
        LRESULT result;
        int barCount;
        size_t frameCount;
    } cases[] = {{(UINT)NM_CLICK, 7, 1, 0}, {(UINT)NM_RCLICK, 5, 1, 1}};
    for (const auto& c : cases) {
        NMHDR hdr = {own->m_hWnd, ID_BAR_DLGOWN, c.code};
        EXPECT_EQ(c.result, bar.SendMessage(WM_NOTIFY, ID_BAR_DLGOWN, (LPARAM)&hdr)) << "code " << (int)c.code;
        EXPECT_EQ(c.barCount, bar.ownNotifications) << "code " << (int)c.code;
        EXPECT_EQ(c.frameCount, frame->ownNotifications.size()) << "code " << (int)c.code;
    }
    ASSERT_EQ(1u, frame->ownNotifications.size());
    EXPECT_EQ((UINT)NM_RCLICK, frame->ownNotifications[0]);
}
