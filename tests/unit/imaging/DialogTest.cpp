// The brightness, contrast and rotation dialogs, driven from a second thread the way a user
// would: find the dialog, type a value, press a button.
#include "TestImages.h"
#include <gtest/gtest.h>
#include "DialogDeadline.h"
#include <commctrl.h>
#include <functional>
#include <atomic>
#include <thread>

using namespace testimg;

namespace {

// Polls for this process's dialog with the title (up to 30 s, or until `over`).
HWND WaitForDialog(const char* title, const std::atomic<bool>& over)
{
    for (int i = 0; i < 1500 && !over; ++i) {
        HWND w = nullptr;
        while ((w = FindWindowExA(nullptr, w, "#32770", title)) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == GetCurrentProcessId() && IsWindowVisible(w))
                return w;
        }
        Sleep(20);
    }
    return nullptr;
}

// Runs `user` on another thread against the dialog while DoModal runs here. A dialog the user's
// answer leaves open fails the test and is closed after a few seconds, so DoModal returns.
int RunDialog(LDialog& dialog, int kind, const char* title, std::function<void(HWND)> user)
{
    std::atomic<bool> over{false};
    DialogDeadline deadline;
    std::thread t([&] {
        HWND dlg = WaitForDialog(title, over);
        if (dlg)
            user(dlg);
    });
    int rc = dialog.DoModal(nullptr, kind);
    over = true;
    t.join();
    deadline.Stop();
    return rc;
}

void Type(HWND dlg, const char* text)
{
    SendMessageA(GetDlgItem(dlg, LDialog::IDC_VALUE), WM_SETTEXT, 0, (LPARAM)text);
}

void Press(HWND dlg, int id)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
}

TEST(ImageDialogs, ValuesAreAppliedToTheBitmapOnOk)
{
    struct Case { const char* name; int kind; const char* title; const char* text; int value; BYTE expected; };
    const Case cases[] = {
        {"brightness +50%", LDialog::KIND_INTENSITY, "Brightness", "50", 500, 178},
        {"brightness -50%", LDialog::KIND_INTENSITY, "Brightness", "-50", -500, 50},
        {"contrast -100%", LDialog::KIND_CONTRAST, "Contrast", "-100", -1000, 128},
    };
    for (const Case& c : cases) {
        LBitmapBase b;
        b.Create(64, 48, 24);
        b.Fill(RGB(100, 100, 100));
        LDialog dialog;
        dialog.SetBitmap(&b);
        dialog.EnableAutoProcess(TRUE);
        dialog.SetChange(0);
        int slider = -1;
        int rc = RunDialog(dialog, c.kind, c.title, [&](HWND dlg) {
            Type(dlg, c.text);
            slider = (int)SendDlgItemMessageA(dlg, LDialog::IDC_SLIDER, TBM_GETPOS, 0, 0);
            Press(dlg, IDOK);
        });
        EXPECT_EQ(IDOK, rc) << c.name;
        EXPECT_EQ(c.value, dialog.GetChange()) << c.name;
        EXPECT_EQ(c.value / 10, slider) << "the slider follows the typed value, " << c.name;
        EXPECT_EQ((unsigned)c.expected, PixelRgb(b, 10, 10) & 0xFF) << c.name;
    }
}

TEST(ImageDialogs, RotationTurnsTheBitmapWithResizeAndBackground)
{
    LBitmapBase b;
    b.Create(80, 40, 24);
    b.Fill(RGB(0, 0, 0));
    LDialog dialog;
    dialog.SetBitmap(&b);
    dialog.EnableAutoProcess(TRUE);
    dialog.SetBackColor(RGB(255, 255, 255));
    dialog.SetAngleFlag(ROTATE_RESIZE);
    dialog.SetAngle(9000);
    std::string shown;
    int rc = RunDialog(dialog, LDialog::KIND_ROTATE, "Rotate", [&](HWND dlg) {
        char text[32];
        GetDlgItemTextA(dlg, LDialog::IDC_VALUE, text, sizeof text);
        shown = text;
        Type(dlg, "45");
        Press(dlg, IDOK);
    });
    EXPECT_EQ("90.00", shown) << "the dialog opens on the angle set";
    ASSERT_EQ(IDOK, rc);
    EXPECT_EQ(4500, dialog.GetAngle());
    EXPECT_EQ(85, b.GetWidth());
    EXPECT_EQ(85, b.GetHeight());
    EXPECT_EQ(0xFFFFFFu, PixelRgb(b, 0, 0));
}

TEST(ImageDialogs, CancelAndInvalidValuesChangeNothing)
{
    LBitmapBase b;
    b.Create(30, 20, 24);
    b.Fill(RGB(100, 100, 100));
    LDialog dialog;
    dialog.SetBitmap(&b);
    dialog.EnableAutoProcess(TRUE);
    bool stayedOpen = false;
    int rc = RunDialog(dialog, LDialog::KIND_INTENSITY, "Brightness", [&](HWND dlg) {
        Type(dlg, "abc");
        Press(dlg, IDOK);
        stayedOpen = IsWindow(dlg) && IsWindowVisible(dlg);
        Type(dlg, "500");
        Press(dlg, IDOK);
        stayedOpen = stayedOpen && IsWindow(dlg) && IsWindowVisible(dlg);
        Type(dlg, "30");
        Press(dlg, IDCANCEL);
    });
    EXPECT_TRUE(stayedOpen) << "a value that is not a number, or out of range, keeps the dialog open";
    EXPECT_EQ(IDCANCEL, rc);
    EXPECT_EQ(0, dialog.GetChange());
    EXPECT_EQ(0x646464u, PixelRgb(b, 5, 5));
}

TEST(ImageDialogs, WithoutAutoProcessTheBitmapStays)
{
    LBitmapBase b;
    b.Create(30, 20, 24);
    b.Fill(RGB(100, 100, 100));
    LDialog dialog;
    dialog.SetBitmap(&b);
    int rc = RunDialog(dialog, LDialog::KIND_CONTRAST, "Contrast", [&](HWND dlg) {
        Type(dlg, "40");
        Press(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, rc);
    EXPECT_EQ(400, dialog.GetChange());
    EXPECT_EQ(0x646464u, PixelRgb(b, 5, 5));
}

TEST(ImageDialogs, RefusedWithoutBitmapOrKind)
{
    LDialog dialog;
    EXPECT_EQ(LERR_NO_BITMAP, dialog.DoModal(nullptr, LDialog::KIND_INTENSITY));
    LBitmapBase b;
    b.Create(4, 4, 24);
    dialog.SetBitmap(&b);
    EXPECT_EQ(LERR_INV_PARAMETER, dialog.DoModal(nullptr, 3));
}

} // namespace
