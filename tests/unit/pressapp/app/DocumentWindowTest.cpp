#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "ChildFrm.h"
#include "DialogDeadline.h"
#include "LeafmarkView.h"
#include "MainFrameFixture.h"
#include "MyDocTemplate.h"
#include "resource.h"

// Document windows in a real main frame: the child frame with its pages bar, the page
// commands of the multipage toolbar, the main bar's zoom combo and the tool commands.
namespace {

// The application's list of templates, which the framework keeps to itself.
struct TemplateList : CWinApp {
    static CPtrList& Of(CWinApp* app) { return app->*(&TemplateList::m_templateList); }
};

// Records the state an update handler gives a command.
struct StateProbe : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
};

// Waits on its own thread for the pages dialog of this thread, selects the given items of its
// page list and ends it with `button`; records the dialog's caption.
class PagesDialogDriver {
public:
    PagesDialogDriver(std::vector<int> items, int button) {
        DWORD thread = ::GetCurrentThreadId();
        m_thread = std::thread([this, thread, items, button] {
            while (!m_stop) {
                HWND dialog = nullptr;
                ::EnumThreadWindows(thread, FindDialog, (LPARAM)&dialog);
                if (dialog) {
                    char caption[128] = "";
                    ::GetWindowTextA(dialog, caption, sizeof caption);
                    m_caption = caption;
                    HWND list = ::GetDlgItem(dialog, IDC_MULTIPAGE_LIST);
                    for (int item : items) {
                        LVITEMA state = {};
                        state.stateMask = LVIS_SELECTED;
                        state.state = LVIS_SELECTED;
                        ::SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)item, (LPARAM)&state);
                    }
                    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, button));
                    return;
                }
                ::Sleep(10);
            }
        });
    }
    ~PagesDialogDriver() { Stop(); }
    std::string Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return m_caption;
    }

private:
    static BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
        if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_MULTIPAGE_LIST)) {
            *(HWND*)param = window;
            return FALSE;
        }
        return TRUE;
    }
    std::atomic<bool> m_stop{false};
    std::string m_caption;
    std::thread m_thread;
    // A dialog the driver leaves open ends the test within seconds, not at its timeout.
    DialogDeadline m_deadline;
};

CString PageTabText(int number) {
    CString format, text;
    format.LoadString(IDS_PAGE_TAB);
    text.Format(format, number);
    return text;
}

class DocumentWindowTest : public MainFrameFixture {
protected:
    DocumentWindowTest() : MainFrameFixture("DocumentWindowTest") {}

    void SetUp() override {
        MainFrameFixture::SetUp();
        if (HasFatalFailure()) return;
        m_template = new CMyDocTemplate(IDR_LEAFMATYPE, RUNTIME_CLASS(CLeafmarkDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CLeafmarkView));
        m_app->AddDocTemplate(m_template);
    }

    void TearDown() override {
        if (m_template) {
            for (POSITION pos = m_template->GetFirstDocPosition(); pos; pos = m_template->GetFirstDocPosition())
                m_template->GetNextDoc(pos)->OnCloseDocument();
            CPtrList& templates = TemplateList::Of(m_app);
            POSITION at = templates.Find(m_template);
            if (at) templates.RemoveAt(at);
            delete m_template;
        }
        MainFrameFixture::TearDown();
    }

    // A new document window of `pages` pages, each with an image of its own width; without
    // pages, an empty document (one page without an image).
    CLeafmarkDoc* Open(int pages) {
        if (pages == 0) {
            m_app->CreateEmptyDoc(FALSE);
        } else {
            LBitmapList list;
            FillList(list, pages, 10, 96);
            CString title("Pages");
            m_app->CreateDocFromBitmapList(&list, &title);
        }
        Drain();
        return Doc();
    }

    CChildFrame* Child() const { return dynamic_cast<CChildFrame*>(m_frame->MDIGetActive()); }
    CLeafmarkView* View() const {
        CChildFrame* child = Child();
        return child ? dynamic_cast<CLeafmarkView*>(child->GetActiveView()) : nullptr;
    }
    CLeafmarkDoc* Doc() const {
        CLeafmarkView* view = View();
        return view ? view->GetDocument() : nullptr;
    }
    CPagesBar& Bar() const { return Child()->GetPagesBar(); }
    std::vector<std::string> Tabs() const {
        std::vector<std::string> tabs;
        for (int i = 0; i < Bar().GetTabCount(); ++i) tabs.emplace_back((const char*)Bar().GetTabText(i));
        return tabs;
    }
    std::vector<PAGEINFO*> Pages() const {
        std::vector<PAGEINFO*> pages;
        for (int i = 0; i < Doc()->GetPageCount(); ++i) pages.push_back(Doc()->GetPageInfo(i));
        return pages;
    }
    void Command(UINT id) {
        m_frame->SendMessage(WM_COMMAND, id, 0);
        Drain();
    }
    int Enabled(UINT id) {
        StateProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(m_frame, TRUE);
        return probe.enabled;
    }
    int Checked(UINT id) {
        StateProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(m_frame, TRUE);
        return probe.checked;
    }
    CToolBar* ToolBar(UINT id) { return dynamic_cast<CToolBar*>(m_frame->GetControlBar(id)); }
    // Expects the view to show page `index` of the document, which must be `page`, with its
    // tab selected.
    void ExpectShown(int index, PAGEINFO* page) {
        EXPECT_EQ(index, View()->GetActivePage());
        EXPECT_EQ(page, Doc()->GetPageInfo(index));
        EXPECT_EQ(Doc()->GetObjectsList(index), View()->GetObjectsList());
        EXPECT_EQ(index, Bar().GetSelectedTab());
    }

    CMyDocTemplate* m_template = nullptr;
};

}  // namespace

TEST_F(DocumentWindowTest, PagesBarShowsFromTheSecondPageWithNumberedTabs) {
    ASSERT_NE(nullptr, Open(1));
    EXPECT_FALSE(Bar().IsWindowVisible()) << "one page";
    // A page added to the document, as the add command does it.
    CPtrList copy;
    copy.AddTail(Doc()->GetPageInfo(0));
    ASSERT_TRUE(Doc()->AppendPagesFromPagesList(&copy));
    Child()->UpdatePagesBar(Doc()->GetPageCount());
    EXPECT_TRUE(Bar().IsWindowVisible());
    const std::vector<std::string> expected = {(const char*)PageTabText(1), (const char*)PageTabText(2)};
    EXPECT_EQ(expected, Tabs());
    // The bar takes its room above the view.
    CRect bar, view;
    Bar().GetWindowRect(&bar);
    View()->GetWindowRect(&view);
    EXPECT_LE(bar.bottom, view.top);
    Child()->UpdatePagesBar(1);
    EXPECT_FALSE(Bar().IsWindowVisible());
}

TEST_F(DocumentWindowTest, DocumentOpenedWithSeveralPagesShowsItsTabs) {
    ASSERT_NE(nullptr, Open(3));
    EXPECT_TRUE(Bar().IsWindowVisible());
    EXPECT_EQ(3, Bar().GetTabCount());
    EXPECT_EQ(0, Bar().GetSelectedTab());
}

TEST_F(DocumentWindowTest, PageCountChangesTabsAtTheEndOnly) {
    ASSERT_NE(nullptr, Open(4));
    // A mark on the first tab shows whether it stays the same tab.
    char mark[] = "mark";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = mark;
    ::SendMessageA(::GetDlgItem(Bar().m_hWnd, IDC_PAGES_TAB), TCM_SETITEMA, 0, (LPARAM)&item);
    const struct {
        int count;
        std::vector<std::string> tabs;
    } cases[] = {
        {2, {"mark", (const char*)PageTabText(2)}},
        {3, {"mark", (const char*)PageTabText(2), (const char*)PageTabText(3)}},
        {3, {"mark", (const char*)PageTabText(2), (const char*)PageTabText(3)}},
        {1, {"mark"}},
    };
    for (const auto& c : cases) {
        Bar().UpdatePageCount(c.count);
        EXPECT_EQ(c.tabs, Tabs()) << "count " << c.count;
    }
}

TEST_F(DocumentWindowTest, ClickedTabShowsItsPage) {
    ASSERT_NE(nullptr, Open(3));
    std::vector<PAGEINFO*> pages = Pages();
    HWND tab = ::GetDlgItem(Bar().m_hWnd, IDC_PAGES_TAB);
    CRect r;
    ASSERT_TRUE(::SendMessageA(tab, TCM_GETITEMRECT, 2, (LPARAM)&r));
    LPARAM at = MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y);
    ::SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(tab, WM_LBUTTONUP, 0, at);
    Drain();
    ExpectShown(2, pages[2]);
}

TEST_F(DocumentWindowTest, DeletingThePageShowsItsNeighbour) {
    const struct {
        int active;
        int answer;
        std::vector<int> remaining;   // old indexes of the pages left
        int shown;                    // new index of the page shown
    } cases[] = {
        {0, IDYES, {1, 2}, 0},
        {2, IDYES, {0, 1}, 1},
        {1, IDYES, {0, 2}, 0},
        {1, IDNO, {0, 1, 2}, 1},
    };
    CString question;
    question.LoadString(IDP_DELETE_PAGE);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " answer " << c.answer);
        ASSERT_NE(nullptr, Open(3));
        std::vector<PAGEINFO*> before = Pages();
        Bar().ActivatePage(c.active);
        BoxWatcher box(c.answer);
        Command(ID_MULTIPAGE_TOOLS_DEL);
        EXPECT_EQ(std::string(question), box.Stop());
        std::vector<PAGEINFO*> expected;
        for (int old : c.remaining) expected.push_back(before[old]);
        EXPECT_EQ(expected, Pages());
        EXPECT_EQ((int)c.remaining.size(), Bar().GetTabCount());
        ExpectShown(c.shown, expected[c.shown]);
        Doc()->SetModifiedFlag(FALSE);
        Doc()->OnCloseDocument();
        Drain();
    }
}

TEST_F(DocumentWindowTest, PageCommandStatesFollowTheActivePage) {
    EXPECT_EQ(0, Enabled(ID_MULTIPAGE_TOOLS_ADD)) << "no document window";
    EXPECT_EQ(0, Enabled(ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC));
    EXPECT_EQ(0, Enabled(ID_MULTIPAGE_TOOLS_DEL));
    ASSERT_NE(nullptr, Open(1));
    EXPECT_EQ(1, Enabled(ID_MULTIPAGE_TOOLS_ADD));
    EXPECT_EQ(1, Enabled(ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC));
    const UINT paging[] = {ID_MULTIPAGE_TOOLS_DEL, ID_MULTIPAGE_TOOLS_MOVELEFT, ID_MULTIPAGE_TOOLS_PREVIOUS,
                           ID_MULTIPAGE_TOOLS_MOVERIGHT, ID_MULTIPAGE_TOOLS_NEXT};
    for (UINT id : paging) EXPECT_EQ(0, Enabled(id)) << "one page, command " << id;
    Doc()->OnCloseDocument();
    Drain();

    ASSERT_NE(nullptr, Open(3));
    const struct {
        int active;
        int left;    // move left and previous
        int right;   // move right and next
    } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 1, 0}};
    for (const auto& c : cases) {
        Bar().ActivatePage(c.active);
        EXPECT_EQ(1, Enabled(ID_MULTIPAGE_TOOLS_DEL)) << "page " << c.active;
        EXPECT_EQ(c.left, Enabled(ID_MULTIPAGE_TOOLS_MOVELEFT)) << "page " << c.active;
        EXPECT_EQ(c.left, Enabled(ID_MULTIPAGE_TOOLS_PREVIOUS)) << "page " << c.active;
        EXPECT_EQ(c.right, Enabled(ID_MULTIPAGE_TOOLS_MOVERIGHT)) << "page " << c.active;
        EXPECT_EQ(c.right, Enabled(ID_MULTIPAGE_TOOLS_NEXT)) << "page " << c.active;
    }
}

TEST_F(DocumentWindowTest, MovedPageStaysShown) {
    const struct {
        UINT command;
        int active;
        std::vector<int> order;   // old indexes in their new order
        int shown;
    } cases[] = {
        {ID_MULTIPAGE_TOOLS_MOVELEFT, 1, {1, 0, 2}, 0},
        {ID_MULTIPAGE_TOOLS_MOVERIGHT, 1, {0, 2, 1}, 2},
        {ID_MULTIPAGE_TOOLS_MOVELEFT, 0, {0, 1, 2}, 0},
        {ID_MULTIPAGE_TOOLS_MOVERIGHT, 2, {0, 1, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " on page " << c.active);
        ASSERT_NE(nullptr, Open(3));
        std::vector<PAGEINFO*> before = Pages();
        Bar().ActivatePage(c.active);
        Doc()->SetModifiedFlag(FALSE);
        Command(c.command);
        std::vector<PAGEINFO*> expected;
        for (int old : c.order) expected.push_back(before[old]);
        EXPECT_EQ(expected, Pages());
        EXPECT_EQ(expected != before, Doc()->IsModified() != FALSE);
        ExpectShown(c.shown, before[c.active]);
        Doc()->SetModifiedFlag(FALSE);
        Doc()->OnCloseDocument();
        Drain();
    }
}

TEST_F(DocumentWindowTest, PreviousAndNextStepThroughThePages) {
    ASSERT_NE(nullptr, Open(3));
    std::vector<PAGEINFO*> pages = Pages();
    const struct {
        UINT command;
        int shown;
    } steps[] = {
        {ID_MULTIPAGE_TOOLS_PREVIOUS, 0}, {ID_MULTIPAGE_TOOLS_NEXT, 1}, {ID_MULTIPAGE_TOOLS_NEXT, 2},
        {ID_MULTIPAGE_TOOLS_NEXT, 2},     {ID_MULTIPAGE_TOOLS_PREVIOUS, 1},
    };
    for (const auto& s : steps) {
        Command(s.command);
        ExpectShown(s.shown, pages[s.shown]);
    }
    EXPECT_EQ(pages, Pages());
}

TEST_F(DocumentWindowTest, ActivePageBecomesADocumentOfItsOwn) {
    CLeafmarkDoc* doc = Open(3);
    ASSERT_NE(nullptr, doc);
    Bar().ActivatePage(1);
    int width = doc->GetPageInfo(1)->GetImage().GetWidth();
    Command(ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC);
    ASSERT_NE(doc, Doc()) << "the new document's window is active";
    ASSERT_EQ(1, Doc()->GetPageCount());
    EXPECT_EQ(width, Doc()->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_NE(doc->GetPageInfo(1), Doc()->GetPageInfo(0)) << "a copy";
    EXPECT_EQ(3, doc->GetPageCount());
    EXPECT_FALSE(Bar().IsWindowVisible());
}

TEST_F(DocumentWindowTest, DocumentWindowIsMaximisedWhenTheOptionIsOn) {
    for (BOOL on : {FALSE, TRUE}) {
        m_frame->SetMaximizeChildren(on);
        ASSERT_NE(nullptr, Open(1));
        EXPECT_EQ(on, Child()->IsZoomed() ? TRUE : FALSE) << "option " << on;
        Doc()->OnCloseDocument();
        Drain();
    }
}

TEST_F(DocumentWindowTest, ClosedDocumentLeavesTheDocumentsBar) {
    auto* documents = dynamic_cast<CDocumentsBar*>(m_frame->GetControlBar(IDD_DOCUMENTSBAR));
    ASSERT_NE(nullptr, documents);
    ASSERT_NE(nullptr, Open(1));
    ASSERT_EQ(1, documents->GetCount());
    Doc()->OnCloseDocument();
    Drain();
    EXPECT_EQ(0, documents->GetCount());
}

TEST_F(DocumentWindowTest, ZoomComboStartsAtOneToOne) {
    auto* bar = dynamic_cast<CMainBar*>(ToolBar(IDR_MAINFRAME));
    ASSERT_NE(nullptr, bar);
    std::vector<std::string> entries;
    for (int i = 0; i < bar->m_ComboScale.GetCount(); ++i) {
        CString text;
        bar->m_ComboScale.GetLBText(i, text);
        entries.emplace_back((const char*)text);
    }
    const std::vector<std::string> expected = {"800%", "700%", "600%", "500%", "400%", "300%", "200%", "100%",
                                               "50%",  "33%",  "25%",  "20%",  "17%",  "14%",  "13%"};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(7, bar->GetScaleSelIndex());
    bar->SetScaleList(nullptr, 3, 0);
    EXPECT_EQ(15, bar->m_ComboScale.GetCount()) << "no list, no change";
    const int values[] = {250, 125};
    bar->SetScaleList(values, 2, 1);
    CString second;
    bar->m_ComboScale.GetLBText(1, second);
    EXPECT_EQ(std::string("125%"), std::string(second));
    EXPECT_EQ(1, bar->GetScaleSelIndex());
    bar->m_ComboScale.SetCurSel(-1);
    EXPECT_EQ(1, bar->GetScaleSelIndex()) << "nothing selected";
}

TEST_F(DocumentWindowTest, ToolbarButtonStyles) {
    const struct {
        UINT bar;
        UINT command;
        int offset;   // the button after the command's
        UINT style;
    } cases[] = {
        {IDR_MAINFRAME, ID_TOOLBAR_SPELLING, 0, TBBS_DROPDOWN},
        {IDR_MAINFRAME, ID_ZOOM_IN, 0, TBBS_CHECKGROUP},
        {IDR_MAINFRAME, ID_ZOOM_IN, 1, TBBS_SEPARATOR | TBBS_GROUP},
        {IDR_MAINFRAME, ID_TOOLBAR_BASE_POINT, 0, TBBS_CHECKGROUP},
        {IDR_MAINFRAME, ID_TOOLBAR_RIGHT_BASE_POINT, 0, TBBS_CHECKGROUP | TBBS_DROPDOWN},
        {IDR_MAINFRAME, ID_TOOLBAR_RIGHT_BASE_POINT, 1, TBBS_SEPARATOR | TBBS_GROUP},
        {IDR_MAINFRAME, ID_TOOLBAR_REFPOINTS, 0, TBBS_CHECKGROUP},
        {IDR_MAINFRAME, ID_TOOLBAR_CROP, 0, TBBS_CHECKGROUP},
        {IDR_MAINFRAME, ID_TOOLBAR_COL_CORRECTION_A, 0, TBBS_CHECKGROUP},
        {IDR_MAINFRAME, ID_TOOLBAR_COL_CORRECTION_B, 0, TBBS_CHECKGROUP},
        {IDR_MULTIPAGEBAR, ID_MULTIPAGE_TOOLS_DEL, 0, TBBS_BUTTON},
        {IDR_MULTIPAGEBAR, ID_MULTIPAGE_TOOLS_ADD, 0, TBBS_BUTTON},
        {IDR_MULTIPAGEBAR, ID_MULTIPAGE_TOOLS_MOVELEFT, 0, TBBS_BUTTON},
        {IDR_MULTIPAGEBAR, ID_MULTIPAGE_TOOLS_MOVERIGHT, 0, TBBS_BUTTON},
        {IDR_MULTIPAGEBAR, ID_MULTIPAGE_TOOLS_NEXT, 0, TBBS_BUTTON},
        {IDR_MULTIPAGEBAR, ID_MULTIPAGE_TOOLS_PREVIOUS, 0, TBBS_BUTTON},
    };
    for (const auto& c : cases) {
        CToolBar* bar = ToolBar(c.bar);
        ASSERT_NE(nullptr, bar) << "bar " << c.bar;
        int index = bar->CommandToIndex(c.command);
        ASSERT_GE(index, 0) << "command " << c.command;
        const UINT kStyleBits = TBBS_CHECKGROUP | TBBS_SEPARATOR | TBBS_DROPDOWN;
        EXPECT_EQ(c.style, bar->GetButtonStyle(index + c.offset) & kStyleBits)
            << "command " << c.command << " offset " << c.offset;
    }
}

TEST_F(DocumentWindowTest, ChosenToolReleasesTheButtonsOfTheOtherBars) {
    ASSERT_NE(nullptr, Open(1));
    const struct {
        UINT bar;
        UINT button;
    } pressed[] = {
        {IDR_MAINFRAME, ID_ZOOM_IN},
        {IDR_TEXTSTYLEBAR, ID_STYLEBAR_TEXTMODE},
        {IDR_DRAWINGTOOLSBAR, ID_DRAWINGTOOLS_RECTANGLE},
    };
    const struct {
        UINT command;
        int mode;
        bool kept[3];   // main bar, text-style bar, drawing-tools bar
    } cases[] = {
        {ID_DRAWINGTOOLS_RECTANGLE, 8, {false, false, true}},
        {ID_GROUPBAR_SELECT, 14, {false, true, false}},
        {ID_TOOLBAR_CROP, 5, {true, false, false}},
    };
    for (const auto& c : cases) {
        for (const auto& p : pressed) {
            ASSERT_NE(nullptr, ToolBar(p.bar));
            ToolBar(p.bar)->GetToolBarCtrl().CheckButton((int)p.button, TRUE);
            ASSERT_TRUE(ToolBar(p.bar)->GetToolBarCtrl().IsButtonChecked((int)p.button)) << "bar " << p.bar;
        }
        Command(c.command);
        EXPECT_EQ(c.mode, m_frame->GetProgramMode());
        EXPECT_EQ(c.mode == 14 ? 1 : 0, Checked(ID_GROUPBAR_SELECT)) << "command " << c.command;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.kept[i], ToolBar(pressed[i].bar)->GetToolBarCtrl().IsButtonChecked((int)pressed[i].button) != 0)
                << "command " << c.command << " bar " << pressed[i].bar;
    }
}

TEST_F(DocumentWindowTest, AltSwitchesZoomInAndZoomOut) {
    HCURSOR zoomOut = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_CURSOR_ZOOM_OUT));
    ASSERT_NE(nullptr, zoomOut);
    const struct {
        int mode;
        UINT message;
        WPARAM key;
        int after;
    } cases[] = {
        {3, WM_SYSKEYDOWN, VK_MENU, 4}, {4, WM_SYSKEYUP, VK_MENU, 3}, {3, WM_SYSKEYUP, VK_MENU, 3},
        {4, WM_SYSKEYDOWN, VK_MENU, 4}, {8, WM_SYSKEYDOWN, VK_MENU, 8}, {3, WM_SYSKEYDOWN, VK_F10, 3},
        {3, WM_KEYDOWN, VK_MENU, 3},
    };
    for (const auto& c : cases) {
        m_frame->SetProgramMode(c.mode, TRUE);
        MSG msg = {m_frame->m_hWnd, c.message, c.key, 0x20000001, 0, {0, 0}};
        EXPECT_FALSE(m_frame->PreProcessMessage(&msg));
        EXPECT_EQ(c.after, m_frame->GetProgramMode()) << "mode " << c.mode << " message " << c.message;
        if (c.after == 4 && c.mode == 3) {
            EXPECT_EQ(zoomOut, ::GetCursor());
        }
    }
}

TEST_F(DocumentWindowTest, ToolCommandsNeedADocumentAndImageToolsAnImage) {
    const UINT drawing[] = {ID_STYLEBAR_TEXTMODE,       ID_DRAWINGTOOLS_CHECKMARK, ID_ZOOM_IN,
                            ID_DRAWINGTOOLS_RECTANGLE,  ID_DRAWINGTOOLS_CIRCLE,    ID_DRAWINGTOOLS_ELLIPSE,
                            ID_DRAWINGTOOLS_POLYGON,    ID_DRAWINGTOOLS_LINE,      ID_DRAWINGTOOLS_FREEHAND,
                            ID_GROUPBAR_SELECT,         ID_STYLEBAR_TEXT_FIELDS_MODE};
    const UINT image[] = {ID_TOOLBAR_CROP,        ID_TOOLBAR_REFPOINTS,        ID_TOOLBAR_BASE_POINT,
                          ID_TOOLBAR_RIGHT_BASE_POINT, ID_DRAWINGTOOLS_ERASER, ID_DRAWINGTOOLS_UNERASER,
                          ID_TOOLBAR_COL_CORRECTION_A, ID_TOOLBAR_COL_CORRECTION_B};
    const struct {
        int pages;   // -1 no document, 0 a page without an image
        int drawingEnabled;
        int imageEnabled;
    } cases[] = {{-1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        if (c.pages >= 0) {
            ASSERT_NE(nullptr, Open(c.pages));
        }
        for (UINT id : drawing) EXPECT_EQ(c.drawingEnabled, Enabled(id)) << "pages " << c.pages << " command " << id;
        for (UINT id : image) EXPECT_EQ(c.imageEnabled, Enabled(id)) << "pages " << c.pages << " command " << id;
        if (c.pages >= 0) {
            Doc()->OnCloseDocument();
            Drain();
        }
    }
}

TEST_F(DocumentWindowTest, AddedPagesShowInTheTabs) {
    CString caption;
    caption.LoadString(IDS_ADD_PAGES_CAPTION);
    const struct {
        std::vector<int> items;   // pages chosen in the dialog
        int button;
        int pages;                // page count afterwards
    } cases[] = {
        {{0}, IDCANCEL, 1},
        {{}, IDOK, 1},
        {{0}, IDOK, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items.size() << " chosen, button " << c.button);
        ASSERT_NE(nullptr, Open(1));
        PAGEINFO* first = Doc()->GetPageInfo(0);
        PagesDialogDriver driver(c.items, c.button);
        Command(ID_MULTIPAGE_TOOLS_ADD);
        EXPECT_EQ(std::string(caption), driver.Stop());
        ASSERT_EQ(c.pages, Doc()->GetPageCount());
        EXPECT_EQ(c.pages > 1, Bar().IsWindowVisible() != FALSE);
        if (c.pages > 1) {
            const std::vector<std::string> tabs = {(const char*)PageTabText(1), (const char*)PageTabText(2)};
            EXPECT_EQ(tabs, Tabs());
            EXPECT_NE(first, Doc()->GetPageInfo(1)) << "a copy of the document's own page";
            ExpectShown(0, first);
        }
        Doc()->SetModifiedFlag(FALSE);
        Doc()->OnCloseDocument();
        Drain();
    }
}

TEST_F(DocumentWindowTest, ChosenToolGivesTheViewItsCursor) {
    ASSERT_NE(nullptr, Open(1));
    const struct {
        UINT command;
        int mode;
        UINT cursor;   // 0 the system arrow
    } cases[] = {
        {ID_STYLEBAR_TEXTMODE, 1, IDC_CURSOR_TEXT_BOX},
        {ID_DRAWINGTOOLS_CHECKMARK, 2, IDC_CURSOR_CHECKMARK},
        {ID_ZOOM_IN, 3, IDC_CURSOR_ZOOM_IN},
        {ID_TOOLBAR_CROP, 5, IDC_CURSOR_CROP},
        {ID_TOOLBAR_REFPOINTS, 6, IDC_CURSOR_REFPOINTS},
        {ID_TOOLBAR_BASE_POINT, 7, IDC_CURSOR_BASE_POINT},
        {ID_DRAWINGTOOLS_RECTANGLE, 8, IDC_CURSOR_RECTANGLE},
        {ID_DRAWINGTOOLS_CIRCLE, 9, IDC_CURSOR_CIRCLE},
        {ID_DRAWINGTOOLS_ELLIPSE, 10, IDC_CURSOR_ELLIPSE},
        {ID_DRAWINGTOOLS_POLYGON, 11, IDC_CURSOR_PENCIL},
        {ID_DRAWINGTOOLS_LINE, 12, IDC_CURSOR_LINE},
        {ID_DRAWINGTOOLS_FREEHAND, 13, IDC_CURSOR_PENCIL},
        {ID_GROUPBAR_SELECT, 14, 0},
        {ID_TOOLBAR_RIGHT_BASE_POINT, 15, IDC_CURSOR_BASE_POINT},
        {ID_DRAWINGTOOLS_ERASER, 16, IDC_CURSOR_ERASER},
        {ID_DRAWINGTOOLS_UNERASER, 17, IDC_CURSOR_UNERASER},
        {ID_STYLEBAR_TEXT_FIELDS_MODE, 18, IDC_CURSOR_TEXT_FIELD},
        {ID_TOOLBAR_COL_CORRECTION_A, 19, IDC_CURSOR_COLOR_A},
        {ID_TOOLBAR_COL_CORRECTION_B, 20, IDC_CURSOR_COLOR_B},
    };
    for (const auto& c : cases) {
        Command(c.command);
        EXPECT_EQ(c.mode, m_frame->GetProgramMode()) << "command " << c.command;
        HCURSOR expected = c.cursor ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(c.cursor))
                                    : ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
        ASSERT_NE(nullptr, expected) << "cursor " << c.cursor;
        EXPECT_EQ(expected, CLeafmarkView::GetClassCursor()) << "command " << c.command;
        EXPECT_EQ((LONG_PTR)expected, (LONG_PTR)::GetClassLongPtrA(View()->m_hWnd, GCLP_HCURSOR))
            << "command " << c.command;
    }
}

TEST_F(DocumentWindowTest, ModeSetWithoutADocumentGivesTheNextViewItsCursor) {
    // As the main frame's creation sets its first mode, before any document window exists.
    const struct {
        int mode;
        UINT cursor;
    } cases[] = {{8, IDC_CURSOR_RECTANGLE}, {12, IDC_CURSOR_LINE}};
    for (const auto& c : cases) {
        m_frame->SetProgramMode(c.mode, TRUE);
        ASSERT_NE(nullptr, Open(1));
        HCURSOR expected = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(c.cursor));
        EXPECT_EQ((LONG_PTR)expected, (LONG_PTR)::GetClassLongPtrA(View()->m_hWnd, GCLP_HCURSOR)) << "mode " << c.mode;
        Doc()->OnCloseDocument();
        Drain();
    }
}
