#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>
#include "DialogDeadline.h"
#include "MyProcs.h"

namespace {

const UINT kStringId = 61500;  // in MessageBoxTest.rc
const char kCaption[] = "Pressline Box Test";

// What the helper thread saw of one message box.
struct SeenBox {
    bool found = false;
    std::string text, caption;
    bool ok = false, cancel = false, yes = false, no = false;
    HICON icon = nullptr;
    DWORD helpContext = 0xdeadbeef;
};

struct FindData {
    HWND owner;
    HWND box;
};

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM param)
{
    auto* data = (FindData*)param;
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 && GetWindow(window, GW_OWNER) == data->owner && IsWindowVisible(window)) {
        data->box = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindAnyBox(HWND window, LPARAM param)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0) {
        ((FindData*)param)->box = window;
        return FALSE;
    }
    return TRUE;
}

// Test fixture: a visible, active owner window on this thread; the boxes are answered by a
// helper thread that polls for them.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetAppName(kCaption);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MessageBoxTestOwner";
        RegisterClassA(&wc);
        m_owner = CreateWindowA("MessageBoxTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, m_owner);
        SetActiveWindow(m_owner);
        ASSERT_EQ(m_owner, GetActiveWindow());
    }

    void TearDown() override
    {
        DestroyWindow(m_owner);
        AfxSetAppName("");
    }

    // Shows a box through `show` while a helper thread records it and presses `button`.
    // Returns what `show` returned.
    int Answer(const std::function<int()>& show, int button, SeenBox& seen)
    {
        HWND owner = m_owner;
        // A box the button does not close ends the test within seconds, not at its timeout.
        DialogDeadline deadline;
        std::thread helper([owner, button, &seen] {
            FindData data = {owner, nullptr};
            DWORD mainThread = GetWindowThreadProcessId(owner, nullptr);
            for (DWORD start = GetTickCount(); !data.box && GetTickCount() - start < 20000;) {
                EnumThreadWindows(mainThread, FindOwnedBox, (LPARAM)&data);
                if (!data.box)
                    Sleep(10);
            }
            if (!data.box) {
                // Not the box asked for: close whatever dialog the thread shows, so that a
                // failing test ends instead of waiting for a click.
                data.owner = nullptr;
                EnumThreadWindows(mainThread, FindAnyBox, (LPARAM)&data);
                if (data.box)
                    PostMessageA(data.box, WM_CLOSE, 0, 0);
                return;
            }
            seen.found = true;
            char text[256] = "";
            GetWindowTextA(data.box, text, sizeof text);
            seen.caption = text;
            GetDlgItemTextA(data.box, 0xFFFF, text, sizeof text);
            seen.text = text;
            seen.ok = GetDlgItem(data.box, IDOK) != nullptr;
            seen.cancel = GetDlgItem(data.box, IDCANCEL) != nullptr;
            seen.yes = GetDlgItem(data.box, IDYES) != nullptr;
            seen.no = GetDlgItem(data.box, IDNO) != nullptr;
            seen.icon = (HICON)SendDlgItemMessageA(data.box, 0x0440, STM_GETICON, 0, 0);
            seen.helpContext = GetWindowContextHelpId(data.box);
            PostMessageA(data.box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         (LPARAM)GetDlgItem(data.box, button));
        });
        int result = show();
        helper.join();
        return result;
    }

    HWND m_owner = nullptr;
};

}  // namespace

TEST_F(MessageBoxes, NotificationBoxesTable)
{
    HICON exclamation = LoadIcon(nullptr, IDI_EXCLAMATION);
    HICON information = LoadIcon(nullptr, IDI_INFORMATION);
    const struct {
        const char* label;
        std::function<void()> show;
        const char* text;
        DWORD helpContext;
        HICON icon;
    } cases[] = {
        {"ErrorBox text", [] { ErrorBox("Something failed"); }, "Something failed", 0, exclamation},
        {"ErrorBox number", [] { ErrorBox(kStringId); }, "Text of string 61500", kStringId, exclamation},
        {"WarningBox text", [] { WarningBox("Careful"); }, "Careful", 0, exclamation},
        {"WarningBox number", [] { WarningBox(kStringId); }, "Text of string 61500", kStringId, exclamation},
        {"InformationBox text", [] { InformationBox("Done"); }, "Done", 0, information},
        {"InformationBox number", [] { InformationBox(kStringId); }, "Text of string 61500", kStringId, information},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        Answer([&] { c.show(); return 0; }, IDOK, seen);
        ASSERT_TRUE(seen.found) << c.label;
        EXPECT_EQ(c.text, seen.text) << c.label;
        EXPECT_EQ(kCaption, seen.caption) << c.label;
        EXPECT_TRUE(seen.ok && !seen.cancel && !seen.yes && !seen.no) << c.label;
        EXPECT_EQ(c.icon, seen.icon) << c.label;
        EXPECT_EQ(c.helpContext, seen.helpContext) << c.label;
    }
}

TEST_F(MessageBoxes, QuestionBoxesReturnTheButtonPressed)
{
    HICON question = LoadIcon(nullptr, IDI_QUESTION);
    const struct {
        const char* label;
        std::function<int()> show;
        int press;
        bool ok, cancel, yes, no;
        DWORD helpContext;
    } cases[] = {
        {"YesNo text", [] { return QuestionBoxYesNo("Go on?"); }, IDNO, false, false, true, true, 0},
        {"YesNo number", [] { return QuestionBoxYesNo(kStringId); }, IDYES, false, false, true, true, kStringId},
        {"OkCancel text", [] { return QuestionBoxOkCancel("Go on?"); }, IDCANCEL, true, true, false, false, 0},
        {"OkCancel number", [] { return QuestionBoxOkCancel(kStringId); }, IDOK, true, true, false, false, kStringId},
        {"YesNoCancel text", [] { return QuestionBoxYesNoCancel("Go on?"); }, IDCANCEL, false, true, true, true, 0},
        {"YesNoCancel number", [] { return QuestionBoxYesNoCancel(kStringId); }, IDNO, false, true, true, true,
         kStringId},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        EXPECT_EQ(c.press, Answer(c.show, c.press, seen)) << c.label;
        ASSERT_TRUE(seen.found) << c.label;
        EXPECT_EQ(kCaption, seen.caption) << c.label;
        EXPECT_EQ(c.ok, seen.ok) << c.label;
        EXPECT_EQ(c.cancel, seen.cancel) << c.label;
        EXPECT_EQ(c.yes, seen.yes) << c.label;
        EXPECT_EQ(c.no, seen.no) << c.label;
        EXPECT_EQ(question, seen.icon) << c.label;
        EXPECT_EQ(c.helpContext, seen.helpContext) << c.label;
    }
}

TEST_F(MessageBoxes, ShowValueFormatsNameAndNumber)
{
    SeenBox seen;
    Answer([] { ShowValue("Count", -12); return 0; }, IDOK, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ("Count: -12", seen.text);
    EXPECT_EQ(nullptr, seen.icon);
}
