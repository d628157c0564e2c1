// A real main frame made from the resource library, as the application's main window, with the
// settings below a registry key of the test's own (removed afterwards).
#pragma once
#include <gtest/gtest.h>
#include "DocumentFakes.h"
#include "Leafmark.h"
#include "MainFrm.h"

class MainFrameFixture : public ::testing::Test {
protected:
    explicit MainFrameFixture(const char* profileName) : m_profileName(profileName) {}
    void SetUp() override;
    void TearDown() override;
    // Dispatches every message waiting in the thread's queue.
    static void Drain();
    void PostKey(UINT vk) { ::PostMessageA(m_frame->m_hWnd, WM_KEYDOWN, vk, 1); }

    ResourceLibrary m_resources;
    CLeafmarkApp* m_app = nullptr;
    CMainFrame* m_frame = nullptr;

private:
    const char* m_profileName;
    const char* m_savedKey = nullptr;
    const char* m_savedProfile = nullptr;
};
