/*
 * Sends mouse messages to a real child button, then calls its border drawing directly on a memory
 * DC and checks corner pixels and the rectangle handed back. The same button serves all border
 * cases, so hover state carries from one to the next and their order matters.
 */
#include <gtest/gtest.h>
#include "MyFlatButton.h"

// The flat button's borders by state, drawn into a bitmap of its own size, with the hover
// state reached through the mouse messages the button receives.
namespace {

// The using-declaration makes DrawBorders public here, so the test can call it without a paint
// message.
struct FlatButton : CMyFlatButton {
    using CMyFlatButton::DrawBorders;
};

class MyFlatButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_parent);
        ASSERT_TRUE(m_button.Create("Small", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, kSize, kSize),
                                    CWnd::FromHandle(m_parent), 100));
    }
    void TearDown() override {
        // The child goes first, through its own object, while its parent still exists.
        m_button.DestroyWindow();
        ::DestroyWindow(m_parent);
    }
    static const int kSize = 20;
    HWND m_parent = nullptr;
    FlatButton m_button;
};

TEST_F(MyFlatButtonTest, BecomesOwnerDrawnAndNotifying) {
    DWORD style = (DWORD)::GetWindowLongA(m_button.m_hWnd, GWL_STYLE);
    // Button types are numbers sharing the masked bits, not separate flags, so the whole masked
    // value is compared.
    EXPECT_EQ((DWORD)BS_OWNERDRAW, style & BS_TYPEMASK);
    EXPECT_EQ((DWORD)BS_NOTIFY, style & BS_NOTIFY);
}

TEST_F(MyFlatButtonTest, BorderFollowsHoverAndPress) {
    const COLORREF none = RGB(1, 2, 3);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // With equal system colours, raised and pressed borders could not be told apart.
    ASSERT_NE(light, shadow);
    const struct {
        const char* name;
        bool hover;
        UINT state;
        COLORREF topLeft, bottomRight;
        CRect inside;
    } cases[] = {
        {"mouse outside", false, 0, none, none, CRect(2, 2, 18, 18)},
        {"mouse over", true, 0, light, shadow, CRect(2, 2, 18, 18)},
        {"pressed", true, ODS_SELECTED, shadow, light, CRect(3, 3, 19, 19)},
        {"mouse left again", false, 0, none, none, CRect(2, 2, 18, 18)},
    };
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, because a fresh memory DC would give a monochrome bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kSize, kSize);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (const auto& c : cases) {
        m_button.SendMessage(c.hover ? WM_MOUSEMOVE : WM_MOUSELEAVE, 0, MAKELPARAM(5, 5));
        HBRUSH fill = ::CreateSolidBrush(none);
        // Repainting removes the borders of the previous case.
        RECT all = {0, 0, kSize, kSize};
        ::FillRect(dc, &all, fill);
        ::DeleteObject(fill);
        CRect rect(0, 0, kSize, kSize);
        // The rectangle is also a result: 20 by 20 shrinks to (2, 2, 18, 18), and pressing moves
        // that by one pixel right and down.
        m_button.DrawBorders(CDC::FromHandle(dc), rect, c.state);
        EXPECT_EQ(c.topLeft, ::GetPixel(dc, 0, 0)) << c.name;
        EXPECT_EQ(c.bottomRight, ::GetPixel(dc, kSize - 1, kSize - 1)) << c.name;
        EXPECT_EQ(c.inside, rect) << c.name;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

}  // namespace
