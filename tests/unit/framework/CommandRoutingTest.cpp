// Command routing through a real MDI frame, its child frame, view and document, and
// command-state updates of menus.
#include "TestDocView.h"
#include "TestResources.h"

namespace {

using Routing = MdiFixture;

std::vector<std::string> SendCommand(CWnd* target, UINT id) {
    Trace().clear();
    target->SendMessage(WM_COMMAND, id);
    return Trace();
}

}  // namespace

TEST_F(Routing, DocumentWindowIsBuiltAndActive) {
    CFrameWnd* child = main->GetActiveFrame();
    ASSERT_NE(main, child);
    EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CTestChild)));
    CTestView* view = ActiveView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(doc, view->GetDocument());
    EXPECT_EQ(doc, child->GetActiveDocument());
    EXPECT_EQ(view->GetParentFrame(), child);
    EXPECT_EQ(UINT(AFX_IDW_PANE_FIRST), (UINT)view->GetDlgCtrlID());
    EXPECT_GE(view->activations, 1);
    EXPECT_STREQ("TestDoc1", doc->GetTitle());
    EXPECT_EQ(std::vector<std::string>{"initial update"}, Trace());
    char text[64] = {};
    GetWindowTextA(child->m_hWnd, text, sizeof text);
    EXPECT_STREQ("TestDoc1", text);
    POSITION pos = doc->GetFirstViewPosition();
    EXPECT_EQ(view, doc->GetNextView(pos));
    EXPECT_EQ(nullptr, pos);
}

TEST_F(Routing, CommandsVisitViewDocumentFramesThenApplication) {
    EXPECT_EQ((std::vector<std::string>{"view", "doc", "child frame", "main frame", "app"}), SendCommand(main, ID_TEST_ALL));
}

TEST_F(Routing, EachTargetHandlesItsOwnCommand) {
    const struct { UINT id; const char* handler; } cases[] = {
        {ID_TEST_VIEW, "view command"}, {ID_TEST_DOC, "doc command"}, {ID_TEST_CHILD, "child command"},
        {ID_TEST_MAIN, "main command"}, {ID_TEST_APP, "app command"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::vector<std::string>{c.handler}, SendCommand(main, c.id)) << c.handler;
    EXPECT_TRUE(SendCommand(main, ID_TEST_NOHANDLER).empty());
}

TEST_F(Routing, CommandRangesAndDisabledCommands) {
    EXPECT_EQ(std::vector<std::string>{"range 2"}, SendCommand(main, ID_TEST_RANGE_FIRST + 2));
    // The range's update handler disables its last command: a menu or accelerator does not run it.
    EXPECT_TRUE(SendCommand(main, ID_TEST_RANGE_LAST).empty());
}

TEST_F(Routing, AcceleratorsOfTheMainFrameReachTheRouting) {
    ActiveView()->SetFocus();
    MSG msg = {};
    msg.hwnd = ActiveView()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'T';
    Trace().clear();
    // Control+T is main's accelerator for ID_TEST_MAIN.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    BOOL taken = TestApp().PreTranslateMessage(&msg);
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    EXPECT_TRUE(taken);
    EXPECT_EQ(std::vector<std::string>{"main command"}, Trace());
}

TEST_F(Routing, MenuStatesComeFromUpdateHandlers) {
    CMenu* bar = CMenu::FromHandle(GetMenu(main->m_hWnd));
    ASSERT_NE(nullptr, bar);
    // The active document window's menu (IDR_TESTDOC) is the frame's now; its "Test" popup:
    CMenu* test = bar->GetSubMenu(1);
    ASSERT_NE(nullptr, test);
    ASSERT_EQ(UINT(ID_TEST_VIEW), test->GetMenuItemID(0));
    main->SendMessage(WM_INITMENUPOPUP, (WPARAM)test->m_hMenu, MAKELPARAM(1, FALSE));
    const struct { UINT id; UINT state; const char* why; } cases[] = {
        {ID_TEST_VIEW, MF_CHECKED, "the view checks it"},
        {ID_TEST_NOHANDLER, MF_GRAYED, "nobody handles it"},
        {ID_TEST_APP, 0, "the application handles it"},
        {ID_TEST_DISABLED, MF_GRAYED, "the document disables it"},
        {ID_TEST_CHAIN, MF_CHECKED, "the view checks it and passes it on"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state, test->GetMenuState(c.id, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED)) << c.why;
    CString text;
    test->GetMenuString(ID_TEST_CHAIN, text, MF_BYCOMMAND);
    EXPECT_STREQ("set by the document", text);
}

TEST_F(Routing, CommandStateOfAnItemWithoutMenu) {
    // A CCmdUI for a control: the view's handler checks the button.
    CButton button;
    ASSERT_TRUE(button.Create("b", WS_CHILD | BS_AUTOCHECKBOX, CRect(0, 0, 20, 20), main, 1));
    CCmdUI ui;
    ui.m_nID = ID_TEST_VIEW;
    ui.m_pOther = &button;
    EXPECT_TRUE(ui.DoUpdate(main, TRUE));
    EXPECT_EQ(BST_CHECKED, button.GetCheck());
    ui.m_nID = ID_TEST_NOHANDLER;
    EXPECT_FALSE(ui.DoUpdate(main, TRUE));
    EXPECT_FALSE(button.IsWindowEnabled());
    button.DestroyWindow();
}

TEST_F(Routing, DocumentWindowsShareTheDocumentTypeMenu) {
    HMENU docMenu = TestTemplate()->m_hMenuShared;
    ASSERT_NE(nullptr, docMenu);
    EXPECT_EQ(docMenu, GetMenu(main->m_hWnd));
    doc->OnCloseDocument();
    doc = nullptr;
    PumpMessages();
    EXPECT_EQ(main->m_hMenuDefault, GetMenu(main->m_hWnd));
    EXPECT_EQ(nullptr, main->MDIGetActive());
    EXPECT_EQ(main, main->GetActiveFrame());
    // Without a document window the commands start at the main frame.
    EXPECT_EQ((std::vector<std::string>{"main frame", "app"}), SendCommand(main, ID_TEST_ALL));
}

TEST_F(Routing, SecondDocumentBecomesActiveAndViewsAreTold) {
    CTestView* first = ActiveView();
    CDocument* second = TestTemplate()->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, second);
    PumpMessages();
    EXPECT_STREQ("TestDoc2", second->GetTitle());
    CTestView* view = ActiveView();
    ASSERT_NE(first, view);
    EXPECT_EQ(second, view->GetDocument());
    EXPECT_GE(first->deactivations, 1);
    main->MDIActivate(first->GetParentFrame());
    EXPECT_EQ(first, ActiveView());
}

TEST_F(Routing, MainWindowTitleShowsTheActiveDocument) {
    char text[128] = {};
    GetWindowTextA(main->m_hWnd, text, sizeof text);
    EXPECT_STREQ("Framework Test - TestDoc1", text);
    doc->SetTitle("Invoice");
    GetWindowTextA(main->m_hWnd, text, sizeof text);
    EXPECT_STREQ("Framework Test - Invoice", text);
}
