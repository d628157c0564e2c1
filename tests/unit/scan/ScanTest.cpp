// Scanning through a real main frame. The stand-in source manager beside this program delivers
// three pages of 100, 110 and 120 x 50 pixels; a second run switches the source manager off.
#include <gtest/gtest.h>
#include <vector>
#include "ChildFrm.h"
#include "LMultiTwain.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "MainFrameFixture.h"
#include "MyDocTemplate.h"
#include "PageInfo.h"
#include "resource.h"

namespace {

// Records the state a command item would get.
class StateProbe : public CCmdUI {
public:
    explicit StateProbe(UINT id) { m_nID = id; }
    void Enable(BOOL bOn) override { enabled = bOn; }
    // -1 means that Enable has not been called, a value apart from both TRUE and FALSE.
    BOOL enabled = -1;
};

BOOL CommandEnabled(CMainFrame* frame, UINT id) {
    StateProbe probe(id);
    probe.DoUpdate(frame, TRUE);
    return probe.enabled;
}

std::vector<CLeafmarkDoc*> OpenDocuments() {
    std::vector<CLeafmarkDoc*> docs;
    CLeafmarkApp* app = GetLeafmarkApp();
    // GetNextDocTemplate and GetNextDoc move the position on themselves and set it to null after
    // the last entry, so neither loop header has a step.
    for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
        CDocTemplate* tmpl = app->GetNextDocTemplate(t);
        for (POSITION d = tmpl->GetFirstDocPosition(); d;) docs.push_back((CLeafmarkDoc*)tmpl->GetNextDoc(d));
    }
    return docs;
}

CString StringText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

class ScanFixture : public MainFrameFixture {
protected:
    explicit ScanFixture(const char* profile) : MainFrameFixture(profile) {}
    void SetUp() override {
        MainFrameFixture::SetUp();
        // The check for an existing template keeps a later test in the same process from
        // registering it a second time.
        CLeafmarkApp* app = GetLeafmarkApp();
        // The program's one document template, as the start registers it.
        if (!app->GetFirstDocTemplatePosition())
            app->AddDocTemplate(new CMyDocTemplate(IDR_LEAFMATYPE, RUNTIME_CLASS(CLeafmarkDoc),
                                                   RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLeafmarkView)));
        // The tests compare absolute document counts, so a document left over from an earlier test
        // would spoil them.
        ASSERT_TRUE(OpenDocuments().empty());
    }
    void TearDown() override {
        // CloseAllDocuments closes without offering to save, so a modified document cannot hold
        // the tear-down with a question.
        GetLeafmarkApp()->CloseAllDocuments(TRUE);
        MainFrameFixture::TearDown();
    }
    // SendMessage returns only when the command's handler has returned, so a test can check the
    // outcome on the next line.
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

class Scanning : public ScanFixture {
protected:
    Scanning() : ScanFixture("ScanTest") {}
};

// Differs from Scanning only in the profile name. That there is no source manager comes from the
// way the program is run, so the test has to check it first.
class NoSourceManager : public ScanFixture {
protected:
    NoSourceManager() : ScanFixture("ScanTestNoTwain") {}
};

// What a window of the test saw when the acquisition's message loop dispatched its message.
struct Seen {
    bool ran = false;
    // These start as the opposite of what the test expects, so a value that the probe did not
    // write fails the check.
    BOOL busy = FALSE, exitEnabled = TRUE, acquireEnabled = TRUE;
    size_t documents = 0;
    bool survivedClose = false;
};
// A window procedure gets no pointer to the test, so the frame and the findings pass through
// globals. Both must be set before the probe message is posted.
CMainFrame* g_probedFrame = nullptr;
Seen g_seen;

// Runs in the middle of an acquisition, on the test's own thread, and takes a snapshot of the
// frame's state. It only records; the test checks the values once the command has returned.
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        g_seen.ran = true;
        g_seen.busy = g_probedFrame->IsScanBusy();
        g_seen.exitEnabled = CommandEnabled(g_probedFrame, ID_APP_EXIT);
        g_seen.acquireEnabled = CommandEnabled(g_probedFrame, ID_FILE_ACQUIRE);
        g_seen.documents = OpenDocuments().size();
        // Only while busy: a frame that closed here would be gone under the running acquisition.
        if (g_seen.busy) {
            ::SendMessageA(g_probedFrame->m_hWnd, WM_CLOSE, 0, 0);
            g_seen.survivedClose = ::IsWindow(g_probedFrame->m_hWnd) != FALSE;
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(Scanning, EveryPageOpensAsANewOnePageDocumentWhileTheFrameRefusesToClose) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ScanTestProbe";
    RegisterClassA(&wc);
    HWND probe = CreateWindowA("ScanTestProbe", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, probe);
    g_probedFrame = m_frame;
    g_seen = Seen();
    ASSERT_FALSE(m_frame->IsScanBusy());
    // Kept apart from the frame object, so the test can ask whether the window still exists before
    // it touches m_frame again.
    HWND frameWindow = m_frame->m_hWnd;

    // Waits in the queue until the acquisition's own message loop takes it.
    PostMessageA(probe, WM_APP, 0, 0);
    // Must be watching before the command is sent: Command blocks until the acquisition is over,
    // and a message box would hold it.
    BoxWatcher boxes;
    Command(ID_FILE_ACQUIRE);
    EXPECT_EQ("", boxes.Stop());
    // Destroyed ahead of the checks, because a failing ASSERT leaves the test at once.
    DestroyWindow(probe);

    ASSERT_TRUE(g_seen.ran);
    EXPECT_TRUE(g_seen.busy);
    EXPECT_FALSE(g_seen.exitEnabled);
    EXPECT_FALSE(g_seen.acquireEnabled);
    EXPECT_EQ(0u, g_seen.documents) << "the probe runs before the first page";
    EXPECT_TRUE(g_seen.survivedClose);
    ASSERT_TRUE(IsWindow(frameWindow));
    // The busy state has to end with the acquisition, or the frame would go on refusing to close
    // and both commands would stay disabled.
    EXPECT_FALSE(m_frame->IsScanBusy());
    EXPECT_TRUE(CommandEnabled(m_frame, ID_APP_EXIT));
    EXPECT_TRUE(CommandEnabled(m_frame, ID_FILE_ACQUIRE));

    std::vector<CLeafmarkDoc*> docs = OpenDocuments();
    ASSERT_EQ(3u, docs.size());
    // The widths differ from page to page, so a repeated or swapped page shows up. This relies on
    // OpenDocuments listing the documents in the order the pages arrived.
    const int widths[3] = {100, 110, 120};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(1, docs[i]->GetPageCount()) << "document " << i;
        PAGEINFO* page = docs[i]->GetPageInfo(0);
        ASSERT_TRUE(page->GetImage().IsAllocated()) << "document " << i;
        EXPECT_EQ(widths[i], page->GetImage().GetWidth()) << "document " << i;
        EXPECT_EQ(50, page->GetImage().GetHeight()) << "document " << i;
        EXPECT_EQ(CPoint(0, 0), page->m_ImagePos) << "document " << i;
    }
}

// The library hands the second page over without an image.
class SecondPageEmpty : public LMultiTwain {
public:
    // Counts the pages and empties the second before the base class sees it. Page 1 passes
    // unchanged and becomes a document; page 2 arrives without an image and the base class ends
    // the acquisition, so the count stays at 2.
    int AcquireCallBack(LBitmapBase* bitmap) override {
        if (++pages == 2) bitmap->Free();
        return LMultiTwain::AcquireCallBack(bitmap);
    }
    int pages = 0;
};

TEST_F(Scanning, APageWithoutImageStopsTheAcquisitionAndKeepsTheDocumentsMade) {
    // Drives the acquisition directly rather than through the menu command, since the command
    // would not use this subclass. Window and bitmap are set before Acquire.
    SecondPageEmpty twain;
    LMyBitmap bitmap;
    twain.SetWindow(m_frame->m_hWnd);
    twain.SetBitmap(&bitmap);
    BoxWatcher box;
    EXPECT_EQ(-1, twain.Acquire(LTWAIN_SHOW_USER_INTERFACE | LTWAIN_MODAL_USER_INTERFACE | LTWAIN_NATIVE_TRANSFER));
    EXPECT_EQ(std::string(StringText(IDP_IMAGE_FAILED)), box.Stop());
    EXPECT_EQ(2, twain.pages) << "the third page is not asked for";
    std::vector<CLeafmarkDoc*> docs = OpenDocuments();
    // The failure on page 2 must not take back page 1, recognised by its width of 100.
    ASSERT_EQ(1u, docs.size());
    EXPECT_EQ(100, docs[0]->GetPageInfo(0)->GetImage().GetWidth());
    twain.CloseSession();
}

// The keys are waiting in the message queue when the callback runs. In the last case 'A' lies in
// front of Escape, so looking at the first key alone would not be enough.
TEST_F(Scanning, StatusCallBackAbortsOnlyOnEscape) {
    LMultiTwain twain;
    const struct {
        std::vector<UINT> keys;
        int result;
    } cases[] = {
        {{}, SUCCESS},
        {{'A', VK_RETURN}, SUCCESS},
        {{'A', VK_ESCAPE}, LERR_USER_ABORT},
    };
    for (const auto& c : cases) {
        for (UINT key : c.keys) PostKey(key);
        EXPECT_EQ(c.result, twain.StatusCallBack(50)) << c.keys.size() << " keys";
        // Removes keys the callback left in the queue, so they cannot decide the next case.
        Drain();
    }
    // No acquisition ends here to take the progress display down, so the test does it.
    m_frame->HideProgress();
}

TEST_F(NoSourceManager, BothCommandsShowTheNoTwainMessage) {
    // With a source manager present the commands would go on to a real selection or scan, so the
    // test stops here.
    ASSERT_FALSE(LTwain().IsAvailable()) << "this run must not find a source manager";
    const UINT commands[] = {ID_FILE_SELECT_SOURCE, ID_FILE_ACQUIRE};
    for (UINT id : commands) {
        BoxWatcher box;
        Command(id);
        EXPECT_EQ(std::string(StringText(IDP_NO_TWAIN)), box.Stop()) << id;
        // A refused command must leave the frame idle, or it could no longer be closed.
        EXPECT_FALSE(m_frame->IsScanBusy()) << id;
        EXPECT_TRUE(OpenDocuments().empty()) << id;
    }
}

}  // namespace
