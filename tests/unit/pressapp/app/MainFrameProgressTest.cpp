#include <gtest/gtest.h>
#include "MainFrameFixture.h"
#include "resource.h"

// The main frame's progress display in a real main frame: shown and hidden by DoProgress, and
// cancelled by an Escape key-down waiting in the queue.
namespace {

class MainFrameProgressTest : public MainFrameFixture {
protected:
    MainFrameProgressTest() : MainFrameFixture("MainFrameProgressTest") {}
    static int CountQueued(UINT message) {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == message) ++n;
        return n;
    }
};

}  // namespace

TEST_F(MainFrameProgressTest, FullProgressShowsAndHidesInOneCall) {
    EXPECT_FALSE(m_frame->IsProgressVisible());
    EXPECT_FALSE(m_frame->DoProgress(40, FALSE));
    EXPECT_TRUE(m_frame->IsProgressVisible());
    EXPECT_FALSE(m_frame->DoProgress(100, FALSE));
    EXPECT_FALSE(m_frame->IsProgressVisible());
}

TEST_F(MainFrameProgressTest, EscapeInTheQueueCancels) {
    const UINT kOther = WM_USER + 77;
    PostKey('A');
    PostMessageA(m_frame->m_hWnd, kOther, 0, 0);
    PostKey(VK_ESCAPE);
    PostKey('B');
    EXPECT_TRUE(m_frame->DoProgress(50, TRUE));
    EXPECT_FALSE(m_frame->IsProgressVisible());
    // The key-downs up to the Escape are gone; other messages, and keys after it, stay queued.
    MSG msg;
    std::vector<std::pair<UINT, WPARAM>> left;
    while (PeekMessageA(&msg, m_frame->m_hWnd, 0, 0, PM_REMOVE))
        if (msg.message == WM_KEYDOWN || msg.message == kOther) left.emplace_back(msg.message, msg.wParam);
    const std::vector<std::pair<UINT, WPARAM>> expected = {{kOther, 0}, {WM_KEYDOWN, 'B'}};
    EXPECT_EQ(expected, left);
}

TEST_F(MainFrameProgressTest, OtherKeysAreDroppedWithoutCancelling) {
    PostKey('A');
    PostKey('C');
    EXPECT_FALSE(m_frame->DoProgress(50, TRUE));
    EXPECT_TRUE(m_frame->IsProgressVisible());
    EXPECT_EQ(0, CountQueued(WM_KEYDOWN));
    // The free routine reaches the application's main frame, with cancelling allowed.
    PostKey(VK_ESCAPE);
    EXPECT_TRUE(DoProgress(60));
    EXPECT_FALSE(m_frame->IsProgressVisible());
}

TEST(MainFrameProgress, WithoutAMainWindowNothingIsShown) {
    CWnd* saved = GetLeafmarkApp()->m_pMainWnd;
    GetLeafmarkApp()->m_pMainWnd = nullptr;
    EXPECT_FALSE(DoProgress(50));
    HideProgress();
    GetLeafmarkApp()->m_pMainWnd = saved;
}
