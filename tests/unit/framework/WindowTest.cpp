// Window binding and message-map dispatch of window messages, reflection to controls and
// exceptions in handlers.
#include <gtest/gtest.h>
#include "TestApp.h"

namespace {

const UINT WM_TEST_PLAIN = WM_APP + 1;
UINT WM_TEST_REGISTERED = RegisterWindowMessageA("FwTest registered message");

class CRecordWnd : public CWnd {
public:
    std::vector<std::string> seen;
    bool firstMessageBound = false;
    bool throwOnTimer = false;
    int failCreate = 0;
    int postNcDestroyCalls = 0;

    std::string Last() const { return seen.empty() ? std::string() : seen.back(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (seen.empty()) firstMessageBound = FromHandlePermanent(m_hWnd) == this;
        if (seen.empty()) seen.push_back("first");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { ++postNcDestroyCalls; }

    int OnCreate(LPCREATESTRUCT cs) {
        seen.push_back(std::string("create ") + (cs->lpszName ? cs->lpszName : ""));
        return failCreate ? -1 : 0;
    }
    void OnSize(UINT type, int cx, int cy) {
        seen.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnLButtonDown(UINT flags, CPoint pt) {
        seen.push_back("lbutton " + std::to_string(flags) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    void OnKeyDown(UINT ch, UINT rep, UINT flags) {
        seen.push_back("key " + std::to_string(ch) + " " + std::to_string(rep) + " " + std::to_string(flags));
    }
    void OnTimer(UINT_PTR id) {
        seen.push_back("timer " + std::to_string(id));
        if (throwOnTimer) AfxThrowNotSupportedException();
    }
    BOOL OnMouseWheel(UINT, short delta, CPoint) {
        seen.push_back("wheel " + std::to_string(delta));
        return TRUE;
    }
    LRESULT OnPlain(WPARAM w, LPARAM l) {
        seen.push_back("plain " + std::to_string(w));
        return (LRESULT)(w + l);
    }
    LRESULT OnRegistered(WPARAM w, LPARAM) {
        seen.push_back("registered " + std::to_string(w));
        return 77;
    }
    void OnButton() { seen.push_back("button clicked"); }
    void OnButtonRange(UINT id) { seen.push_back("range " + std::to_string(id)); }
    void OnListNotify(NMHDR* hdr, LRESULT* result) {
        seen.push_back("notify " + std::to_string(hdr->idFrom));
        *result = 5;
    }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor) {
        seen.push_back("ctlcolor " + std::to_string(nCtlColor));
        return (HBRUSH)GetStockObject(BLACK_BRUSH);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_TEST_PLAIN, OnPlain)
    ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
    ON_BN_CLICKED(10, OnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 20, 29, OnButtonRange)
    ON_NOTIFY(NM_CLICK, 30, OnListNotify)
END_MESSAGE_MAP()

// A button that handles its own click and colour (reflection), and a combo box that draws
// its items itself.
class CReflectButton : public CButton {
public:
    int clicks = 0;
    int notifies = 0;
protected:
    void OnReflectedClick() { ++clicks; }
    void OnReflectedNotify(NMHDR*, LRESULT* result) {
        ++notifies;
        *result = 9;
    }
    HBRUSH CtlColor(CDC*, UINT) { return (HBRUSH)GetStockObject(WHITE_BRUSH); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
    ON_NOTIFY_REFLECT(NM_CLICK, OnReflectedNotify)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class COwnerCombo : public CComboBox {
public:
    std::vector<UINT> drawn;
    void DrawItem(LPDRAWITEMSTRUCT d) override { drawn.push_back(d->itemID); }
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        TestApp().escaped.clear();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "recorder", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override {
        if (wnd.m_hWnd) wnd.DestroyWindow();
    }
    CRecordWnd wnd;
};

}  // namespace

TEST_F(Window, IsBoundBeforeItsFirstMessage) {
    EXPECT_TRUE(wnd.firstMessageBound);
    ASSERT_GE(wnd.seen.size(), 2u);
    EXPECT_EQ("create recorder", wnd.seen[1]);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    EXPECT_EQ((WNDPROC)AfxWndProc, (WNDPROC)GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC));
}

TEST_F(Window, MessagesReachTheirHandlersWithDecodedArguments) {
    const struct { UINT msg; WPARAM w; LPARAM l; LRESULT result; const char* seen; } cases[] = {
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 30), 0, "size 0 120x30"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7), 0, "lbutton 1 -5,7"},
        {WM_KEYDOWN, VK_RETURN, MAKELPARAM(2, 0x1C), 0, "key 13 2 28"},
        {WM_TIMER, 42, 0, 0, "timer 42"},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0, TRUE, "wheel -120"},
        {WM_TEST_PLAIN, 3, 4, 7, "plain 3"},
        {WM_TEST_REGISTERED, 8, 0, 77, "registered 8"},
    };
    for (const auto& c : cases) {
        LRESULT r = wnd.SendMessage(c.msg, c.w, c.l);
        EXPECT_EQ(c.seen, wnd.Last());
        EXPECT_EQ(c.result, r) << c.seen;
    }
}

TEST_F(Window, UnmappedMessagesGetTheDefaultProcessing) {
    wnd.SetWindowText("new text");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("new text", text);
    EXPECT_EQ(HTCLIENT, wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(10, 10)));
}

TEST_F(Window, ControlNotificationsGoToTheParentOrTheControl) {
    CButton plain;
    ASSERT_TRUE(plain.Create("plain", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &wnd, 10));
    CButton ranged;
    ASSERT_TRUE(ranged.Create("ranged", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &wnd, 25));
    CReflectButton reflecting;
    ASSERT_TRUE(reflecting.Create("own", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &wnd, 10));

    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), (LPARAM)plain.m_hWnd);
    EXPECT_EQ("button clicked", wnd.Last());
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(25, BN_CLICKED), (LPARAM)ranged.m_hWnd);
    EXPECT_EQ("range 25", wnd.Last());
    size_t before = wnd.seen.size();
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), (LPARAM)reflecting.m_hWnd);
    EXPECT_EQ(1, reflecting.clicks);
    EXPECT_EQ(before, wnd.seen.size()) << "a reflected notification is the control's alone";

    NMHDR hdr = {plain.m_hWnd, 30, (UINT)NM_CLICK};
    EXPECT_EQ(5, wnd.SendMessage(WM_NOTIFY, 30, (LPARAM)&hdr));
    EXPECT_EQ("notify 30", wnd.Last());
    NMHDR own = {reflecting.m_hWnd, 30, (UINT)NM_CLICK};
    EXPECT_EQ(9, wnd.SendMessage(WM_NOTIFY, 30, (LPARAM)&own));
    EXPECT_EQ(1, reflecting.notifies);

    HDC dc = GetDC(wnd.m_hWnd);
    EXPECT_EQ((LRESULT)GetStockObject(WHITE_BRUSH), wnd.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc, (LPARAM)reflecting.m_hWnd));
    EXPECT_EQ((LRESULT)GetStockObject(BLACK_BRUSH), wnd.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)plain.m_hWnd));
    EXPECT_EQ("ctlcolor " + std::to_string(CTLCOLOR_STATIC), wnd.Last());
    ReleaseDC(wnd.m_hWnd, dc);
}

TEST_F(Window, OwnerDrawnItemsAreDrawnByTheirControl) {
    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 100, 100), &wnd, 40));
    combo.AddString("x");
    DRAWITEMSTRUCT d = {};
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = 40;
    d.itemID = 0;
    d.hwndItem = combo.m_hWnd;
    EXPECT_EQ(TRUE, wnd.SendMessage(WM_DRAWITEM, 40, (LPARAM)&d));
    EXPECT_EQ(std::vector<UINT>{0}, combo.drawn);
}

TEST_F(Window, SubclassedControlSeesItsMessagesFirst) {
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, wnd.m_hWnd, (HMENU)50, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    CWnd* temp = CWnd::FromHandle(edit);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
    EXPECT_EQ(edit, temp->m_hWnd);
    CRecordWnd sub;
    ASSERT_TRUE(sub.SubclassDlgItem(50, &wnd));
    EXPECT_EQ(&sub, CWnd::FromHandlePermanent(edit));
    sub.SendMessage(WM_TEST_PLAIN, 1, 1);
    EXPECT_EQ("plain 1", sub.Last());
    // The control's own processing still works behind the map.
    sub.SetWindowText("typed");
    CString text;
    sub.GetWindowText(text);
    EXPECT_STREQ("typed", text);
    EXPECT_EQ(edit, sub.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
    CWnd::DeleteTempMap();
}

TEST_F(Window, ExceptionsDoNotLeaveTheWindowProcedure) {
    wnd.throwOnTimer = true;
    EXPECT_EQ(0, wnd.SendMessage(WM_TIMER, 1));
    ASSERT_EQ(1u, TestApp().escaped.size());
    EXPECT_EQ("CNotSupportedException", TestApp().escaped[0]);
    // The window goes on working.
    wnd.throwOnTimer = false;
    wnd.SendMessage(WM_TIMER, 2);
    EXPECT_EQ("timer 2", wnd.Last());
}

TEST_F(Window, FailedCreationEndsWithPostNcDestroyOnce) {
    CRecordWnd failing;
    failing.failCreate = 1;
    EXPECT_FALSE(failing.CreateEx(0, nullptr, "fails", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(nullptr, failing.m_hWnd);
    EXPECT_EQ(1, failing.postNcDestroyCalls);
    CRecordWnd noClass;
    EXPECT_FALSE(noClass.CreateEx(0, "NoSuchClassAnywhere", "x", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    EXPECT_EQ(1, noClass.postNcDestroyCalls);
}

TEST_F(Window, DestroyUnbindsAndCallsPostNcDestroy) {
    HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    EXPECT_EQ(1, wnd.postNcDestroyCalls);
}

TEST(Gdi, WrappersOwnWhatTheyCreate) {
    CClientDC dc(nullptr);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    ASSERT_NE(nullptr, pen.m_hObject);
    CPen* old = dc.SelectObject(&pen);
    ASSERT_NE(nullptr, old);
    EXPECT_NE(pen.m_hObject, old->m_hObject);
    EXPECT_EQ(pen.m_hObject, dc.SelectObject(old)->m_hObject);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Arial", &dc));
    LOGFONTA lf = {};
    font.GetLogFont(&lf);
    EXPECT_EQ(-MulDiv(dc.GetDeviceCaps(LOGPIXELSY), 12, 72), lf.lfHeight);
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 20, 20);
    c.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, c.CombineRgn(&a, &b, RGN_OR));
    EXPECT_TRUE(c.PtInRegion(15, 15));
    EXPECT_FALSE(c.PtInRegion(15, 2));
    HGDIOBJ h = pen.Detach();
    EXPECT_EQ(nullptr, pen.m_hObject);
    EXPECT_TRUE(DeleteObject(h));
    CWnd::DeleteTempMap();
}
