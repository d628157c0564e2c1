#include <gtest/gtest.h>
#include "DocumentFakes.h"
#include "Leafmark.h"
#include "MainFrm.h"
#include "resource.h"

// The main frame's progress display in a real main frame: shown and hidden by DoProgress, and
// cancelled by an Escape key-down waiting in the queue.
namespace {

class MainFrameProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.Loaded()) << "pressapp.eng is not beside the test program";
        app = GetLeafmarkApp();
        savedKey = app->m_pszRegistryKey;
        savedProfile = app->m_pszProfileName;
        app->m_pszRegistryKey = "PresslineTests";
        app->m_pszProfileName = "MainFrameProgressTest";
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        Drain();
    }
    void TearDown() override {
        // Not the main window any more when it goes, so no quit message is left for later tests.
        app->m_pMainWnd = nullptr;
        if (frame) frame->DestroyWindow();
        Drain();
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
        app->m_pszRegistryKey = savedKey;
        app->m_pszProfileName = savedProfile;
    }
    static void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    void PostKey(UINT vk) { PostMessageA(frame->m_hWnd, WM_KEYDOWN, vk, 1); }
    static int CountQueued(UINT message) {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == message) ++n;
        }
        return n;
    }

    ResourceLibrary resources;
    CLeafmarkApp* app = nullptr;
    CMainFrame* frame = nullptr;
    const char* savedKey = nullptr;
    const char* savedProfile = nullptr;
};

}  // namespace

TEST_F(MainFrameProgressTest, FullProgressShowsAndHidesInOneCall) {
    EXPECT_FALSE(frame->IsProgressVisible());
    EXPECT_FALSE(frame->DoProgress(40, FALSE));
    EXPECT_TRUE(frame->IsProgressVisible());
    EXPECT_FALSE(frame->DoProgress(100, FALSE));
    EXPECT_FALSE(frame->IsProgressVisible());
}

TEST_F(MainFrameProgressTest, EscapeInTheQueueCancels) {
    const UINT kOther = WM_USER + 77;
    PostKey('A');
    PostMessageA(frame->m_hWnd, kOther, 0, 0);
    PostKey(VK_ESCAPE);
    PostKey('B');
    EXPECT_TRUE(frame->DoProgress(50, TRUE));
    EXPECT_FALSE(frame->IsProgressVisible());
    // The key-downs up to the Escape are gone; other messages, and keys after it, stay queued.
    MSG msg;
    std::vector<std::pair<UINT, WPARAM>> left;
    while (PeekMessageA(&msg, frame->m_hWnd, 0, 0, PM_REMOVE))
        if (msg.message == WM_KEYDOWN || msg.message == kOther) left.emplace_back(msg.message, msg.wParam);
    const std::vector<std::pair<UINT, WPARAM>> expected = {{kOther, 0}, {WM_KEYDOWN, 'B'}};
    EXPECT_EQ(expected, left);
}

TEST_F(MainFrameProgressTest, OtherKeysAreDroppedWithoutCancelling) {
    PostKey('A');
    PostKey('C');
    EXPECT_FALSE(frame->DoProgress(50, TRUE));
    EXPECT_TRUE(frame->IsProgressVisible());
    EXPECT_EQ(0, CountQueued(WM_KEYDOWN));
    // The free routine reaches the application's main frame, with cancelling allowed.
    PostKey(VK_ESCAPE);
    EXPECT_TRUE(DoProgress(60));
    EXPECT_FALSE(frame->IsProgressVisible());
}

TEST(MainFrameProgress, WithoutAMainWindowNothingIsShown) {
    CWnd* saved = GetLeafmarkApp()->m_pMainWnd;
    GetLeafmarkApp()->m_pMainWnd = nullptr;
    EXPECT_FALSE(DoProgress(50));
    HideProgress();
    GetLeafmarkApp()->m_pMainWnd = saved;
}
