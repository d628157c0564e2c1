#include "MainFrameFixture.h"
#include "resource.h"

void MainFrameFixture::SetUp() {
    ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
    m_app = GetLeafmarkApp();
    m_savedKey = m_app->m_pszRegistryKey;
    m_savedProfile = m_app->m_pszProfileName;
    m_app->m_pszRegistryKey = "PresslineTests";
    m_app->m_pszProfileName = m_profileName;
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    m_app->m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    Drain();
}

void MainFrameFixture::TearDown() {
    // Not the main window any more when it goes, so no quit message is left for later tests.
    m_app->m_pMainWnd = nullptr;
    if (m_frame) m_frame->DestroyWindow();
    Drain();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
    m_app->m_pszRegistryKey = m_savedKey;
    m_app->m_pszProfileName = m_savedProfile;
}

void MainFrameFixture::Drain() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}
