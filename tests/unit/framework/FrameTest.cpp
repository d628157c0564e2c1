// A single frame with a scroll view and a bar: layout and scrolling; shell commands; printers.
#include "TestDocView.h"
#include "TestResources.h"
#include <fstream>

namespace {

// A view that draws nothing and notes the numbers of the pages it is asked to print.
class CTestScrollView : public CScrollView {
    DECLARE_DYNCREATE(CTestScrollView)
public:
    std::vector<UINT> printedPages;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        // The page range is set before DoPreparePrinting takes the print info over, and it is what
        // makes a full run print pages 1 and 2.
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        // A page counts only when it goes to a printing context and has an area to draw in.
        if (pDC->IsPrinting() && !pInfo->m_rectDraw.IsRectEmpty()) printedPages.push_back(pInfo->m_nCurPage);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestScrollView, CScrollView)
BEGIN_MESSAGE_MAP(CTestScrollView, CScrollView)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
END_MESSAGE_MAP()

// A bar that takes a strip of 20 pixels at the top of its frame.
class CTopBar : public CWnd {
protected:
    // The layout passes one rectangle from bar to bar, and each takes its part off it. From (0, 0,
    // 280, 160) this bar takes the top 20 rows and leaves (0, 20, 280, 160) for the rest.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // The bar's own rectangle is taken before the top edge moves; afterwards it would start 20
        // pixels too low.
        CRect r(layout->rect.left, layout->rect.top, layout->rect.right, layout->rect.top + 20);
        layout->rect.top += 20;
        layout->sizeTotal.cy += 20;
        // There may be no batch of window moves to add to. DeferWindowPos can return a different
        // handle, so the result replaces the one in the layout.
        if (layout->hDWP)
            layout->hDWP = DeferWindowPos(layout->hDWP, m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                                          SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTopBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        frame = new CFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestScrollView);
        ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0,
                                  &context));
        // The downcast gives null for a window of another class as well as for none at all, so the
        // ASSERT below catches both.
        view = DYNAMIC_DOWNCAST(CTestScrollView, frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        ASSERT_NE(nullptr, view);
    }
    void TearDown() override {
        // SetUp may have stopped before the frame was made. The messages pumped afterwards are
        // those that its destruction left in the queue.
        if (frame) frame->DestroyWindow();
        PumpMessages();
    }
    CRect ClientOf(CWnd* w) {
        CRect r;
        w->GetClientRect(&r);
        return r;
    }
    CFrameWnd* frame = nullptr;
    CTestScrollView* view = nullptr;
};

}  // namespace

TEST_F(Frame, BarsTakeTheirShareAndTheViewTheRest) {
    CRect frameClient = ClientOf(frame);
    CTopBar bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_CONTROLBAR_FIRST + 5));
    // The bar was created one pixel square, so the size checked below can only come from this
    // layout.
    frame->RecalcLayout();
    CRect barRect, viewRect;
    bar.GetWindowRect(&barRect);
    view->GetWindowRect(&viewRect);
    // Window rectangles are in screen coordinates; both are converted to the frame's client area
    // to be compared with its size.
    frame->ScreenToClient(&barRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(CRect(0, 0, frameClient.right, 20), barRect);
    EXPECT_EQ(CRect(0, 20, frameClient.right, frameClient.bottom), viewRect);
    bar.DestroyWindow();
}

TEST_F(Frame, ScrollViewScrollsWithinItsSize) {
    frame->SetActiveView(view);
    EXPECT_EQ(view, frame->GetActiveView());
    CRect client = ClientOf(view);
    // The size is larger than the 300 by 200 window both ways, so both scroll bars have to appear.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 800));
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    // The scroll bars have taken space from the client area, so it is measured again; the furthest
    // scroll position depends on it.
    client = ClientOf(view);
    view->ScrollToPosition(CPoint(50, 60));
    EXPECT_EQ(CPoint(50, 60), view->GetScrollPosition());
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    // The origin is the scroll position negated, which brings the document's point (50, 60) to the
    // window's corner.
    EXPECT_EQ(CPoint(-50, -60), dc.GetViewportOrg());
    // A position beyond the end is held at the total size less the visible part, so the last row
    // and column sit at the window's edge.
    view->ScrollToPosition(CPoint(5000, 5000));
    EXPECT_EQ(CPoint(1000 - client.Width(), 800 - client.Height()), view->GetScrollPosition());
    // Scrolling by a line moves by a tenth of a page, a tenth of the total.
    view->ScrollToPosition(CPoint(0, 0));
    // Of a height of 800 a page is 80 and a line is 8. One line down gives 8, and a page more
    // gives 88.
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(CPoint(0, 8), view->GetScrollPosition());
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(CPoint(0, 88), view->GetScrollPosition());
    // A size that fits the window needs no scrolling.
    view->SetScrollSizes(MM_TEXT, CSize(10, 10));
    EXPECT_EQ(CPoint(0, 0), view->GetScrollPosition());
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
}

TEST(ShellCommand, OpenAndWaitForDde) {
    CMultiDocTemplate* tmpl = TestTemplate();
    CWinApp& app = TestApp();
    auto* main = new CTestMain;
    ASSERT_TRUE(main->LoadFrame(IDR_TESTMAIN));
    // Set by hand because this test doesn't use the fixture, and cleared again before the window
    // is destroyed, so the application never points to a dead one.
    app.m_pMainWnd = main;
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + "fwtest-shell.tst";
    {
        // The inner block closes the stream, so the bytes are in the file before the application
        // opens it.
        std::ofstream out(path, std::ios::binary);
        // The length is given because the text contains NULs. The mark and a zero length make a
        // valid document without content.
        out.write("FWST\0\0\0\0", 8);
    }
    CCommandLineInfo open;
    open.m_nShellCommand = CCommandLineInfo::FileOpen;
    open.m_strFileName = path.c_str();
    EXPECT_TRUE(app.ProcessShellCommand(open));
    POSITION pos = tmpl->GetFirstDocPosition();
    ASSERT_NE(nullptr, pos);
    EXPECT_EQ(0, tmpl->GetNextDoc(pos)->GetPathName().CompareNoCase(path.c_str()));

    CCommandLineInfo missing;
    missing.m_nShellCommand = CCommandLineInfo::FileOpen;
    missing.m_strFileName = (std::string(dir) + "fwtest-none.tst").c_str();
    // The list is emptied so that the single message counted below belongs to the missing file.
    TestApp().messages.clear();
    EXPECT_FALSE(app.ProcessShellCommand(missing));
    EXPECT_EQ(1u, TestApp().messages.size());

    int show = app.m_nCmdShow;
    // A value other than SW_HIDE is set first, so that finding SW_HIDE afterwards shows the DDE
    // command's effect. The application object is shared, so the old value is put back.
    app.m_nCmdShow = SW_SHOWMAXIMIZED;
    CCommandLineInfo dde;
    dde.m_nShellCommand = CCommandLineInfo::FileDDE;
    EXPECT_TRUE(app.ProcessShellCommand(dde));
    EXPECT_EQ(SW_HIDE, app.m_nCmdShow) << "hidden until the shell's command comes";
    app.m_nCmdShow = show;

    // GetNextDoc moves the position on before the returned document is closed, so the loop never
    // steps from a document that is gone.
    for (POSITION d = tmpl->GetFirstDocPosition(); d;) tmpl->GetNextDoc(d)->OnCloseDocument();
    app.m_pMainWnd = nullptr;
    main->DestroyWindow();
    PumpMessages();
    DeleteFileA(path.c_str());
}

TEST(Printer, SelectionAndDeviceContext) {
    InitTestApp();
    CWinApp& app = TestApp();
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    // Without a default printer there is nothing to test, so the test is skipped rather than
    // failed.
    if (!app.GetPrinterDeviceDefaults(&pd)) GTEST_SKIP() << "no printer installed";
    // The caller receives the application's own handle, not a duplicate, so it must not free it.
    EXPECT_EQ(app.m_hDevNames, pd.hDevNames);
    CDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSX), 0);
    // Selecting no printer brings the default back at the next request.
    app.SelectPrinter(nullptr, nullptr, TRUE);
    EXPECT_EQ(nullptr, app.m_hDevNames);
    EXPECT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_NE(nullptr, app.m_hDevNames);
}

TEST_F(Frame, DirectPrintingPrintsEveryPage) {
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    if (!TestApp().GetPrinterDeviceDefaults(&pd)) GTEST_SKIP() << "no printer installed";
    // The print command is in the view's message map, and the frame passes commands on to its
    // active view.
    frame->SetActiveView(view);
    // The command is sent, so the whole print run is over when the call returns and the page list
    // can be compared at once.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ((std::vector<UINT>{1, 2}), view->printedPages);
}
