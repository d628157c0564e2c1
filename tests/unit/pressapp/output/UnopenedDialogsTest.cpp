#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include "BitDepthDialog.h"
#include "DialogDeadline.h"
#include "MainFrameFixture.h"
#include "NoResolutionDialog.h"
#include "OptionsDialog.h"
#include "PDFStfDlg.h"
#include "PNGOptions.h"
#include "PrintOptions.h"
#include "RotatePictureDlg.h"
#include "StartBox.h"
#include "TipWnd.h"
#include "WhatSaveDialog.h"
#include "resource.h"

// The dialogs that no command opens, shown modally over a real main frame and worked from a
// helper thread as a user would: what they show, what their controls do and what OK leaves.
namespace {

struct FindData {
    HWND except;
    HWND found;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM param)
{
    auto* data = reinterpret_cast<FindData*>(param);
    char cls[16] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (window != data->except && strcmp(cls, "#32770") == 0 && ::IsWindowVisible(window)) {
        data->found = window;
        return FALSE;
    }
    return TRUE;
}

// Polls for a visible dialog window of `thread` other than `except`; null when none comes
// within the bound.
HWND WaitForDialog(DWORD thread, HWND except)
{
    for (int i = 0; i < 1000; ++i) {
        FindData data{except, nullptr};
        ::EnumThreadWindows(thread, FindVisibleDialog, (LPARAM)&data);
        if (data.found)
            return data.found;
        ::Sleep(10);
    }
    return nullptr;
}

void WaitUntilHidden(HWND window)
{
    for (int i = 0; i < 1000 && ::IsWindow(window) && ::IsWindowVisible(window); ++i)
        ::Sleep(10);
}

// Helpers for the helper thread: each sends to the dialog's thread, which is in its modal loop.
std::string Text(HWND dialog, int id)
{
    char text[128] = "";
    ::SendMessageA(::GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

void SetText(HWND dialog, int id, const char* text)
{
    ::SendMessageA(::GetDlgItem(dialog, id), WM_SETTEXT, 0, (LPARAM)text);
}

bool Checked(HWND dialog, int id) { return ::SendMessageA(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

// As the user clicks a radio button: it becomes the only checked one of its group, and the
// dialog hears of the click.
void Click(HWND dialog, int id)
{
    HWND button = ::GetDlgItem(dialog, id);
    HWND other = button;
    do {
        ::SendMessageA(other, BM_SETCHECK, other == button ? BST_CHECKED : BST_UNCHECKED, 0);
        other = ::GetNextDlgGroupItem(dialog, other, FALSE);
    } while (other && other != button);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

// A key typed at the end of an edit box (or of a combo box's edit part).
void TypeAtEnd(HWND dialog, int id, char c)
{
    HWND control = ::GetDlgItem(dialog, id);
    char cls[16] = "";
    ::GetClassNameA(control, cls, sizeof cls);
    if (_stricmp(cls, "ComboBox") == 0)
        control = ::FindWindowExA(control, nullptr, "Edit", nullptr);
    ::SendMessageA(control, EM_SETSEL, 0x7fff, 0x7fff);
    ::SendMessageA(control, WM_CHAR, (WPARAM)(unsigned char)c, 1);
}

void Spin(HWND dialog, int id, int delta)
{
    NMUPDOWN spin = {};
    spin.hdr.hwndFrom = ::GetDlgItem(dialog, id);
    spin.hdr.idFrom = id;
    spin.hdr.code = UDN_DELTAPOS;
    spin.iDelta = delta;
    ::SendMessageA(dialog, WM_NOTIFY, id, (LPARAM)&spin);
}

// Presses OK: the text of the message box it brought ("" when the dialog closed without one),
// after which the box has been answered and OK has returned.
std::string PressOkExpectingBox(HWND dialog)
{
    const DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, IDOK));
    for (int i = 0; i < 1000 && ::IsWindow(dialog) && ::IsWindowVisible(dialog); ++i) {
        FindData data{dialog, nullptr};
        ::EnumThreadWindows(thread, FindVisibleDialog, (LPARAM)&data);
        if (data.found) {
            char text[512] = "";
            ::GetDlgItemTextA(data.found, 0xFFFF, text, sizeof text);
            ::PostMessageA(data.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(data.found, IDOK));
            WaitUntilHidden(data.found);
            // Answered once this returns: OnOK has come back to the dialog's loop.
            ::SendMessageA(dialog, WM_NULL, 0, 0);
            return text;
        }
        ::Sleep(10);
    }
    return "";
}

class UnopenedDialogsTest : public MainFrameFixture {
protected:
    UnopenedDialogsTest() : MainFrameFixture("UnopenedDialogsTest") {}

    // Shows `dialog` modally while `drive` works it from a helper thread; `drive` ends it with
    // `end` (IDOK or IDCANCEL) unless it ended the dialog itself. The result of DoModal.
    INT_PTR RunModal(CDialog& dialog, const std::function<void(HWND)>& drive, int end = IDOK)
    {
        const DWORD thread = ::GetCurrentThreadId();
        // A dialog the driver leaves open ends the test within seconds, not at its timeout.
        DialogDeadline deadline;
        std::thread helper([&] {
            HWND window = WaitForDialog(thread, nullptr);
            if (!window)
                return;
            drive(window);
            if (::IsWindow(window) && ::IsWindowVisible(window))
                ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), (LPARAM)::GetDlgItem(window, end));
        });
        INT_PTR result = dialog.DoModal();
        helper.join();
        return result;
    }
};

}  // namespace

TEST_F(UnopenedDialogsTest, BitDepthMapsChoicesToBitsPerPixel)
{
    struct Case {
        int setBits, index, getBits;
    };
    const Case cases[] = {{1, 0, 1}, {4, 1, 4}, {8, 2, 8}, {24, 3, 24}, {16, 0, 1}, {32, 0, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        CBitDepthDialog dialog;
        dialog.SetBitsPerPixel(c.setBits);
        EXPECT_EQ(c.index, dialog.m_nBitDepth) << c.setBits;
        EXPECT_EQ(c.getBits, dialog.GetBitsPerPixel()) << c.setBits;
    }
    CBitDepthDialog fresh;
    EXPECT_EQ(-1, fresh.m_nBitDepth);
    EXPECT_EQ(1, fresh.GetBitsPerPixel());
}

TEST_F(UnopenedDialogsTest, BitDepthShowsAndReadsTheChoice)
{
    struct Case {
        int setBits;  // 0: no choice
        int shown;    // the checked button, 0 for none
        int click;
        int getBits;
    };
    const Case cases[] = {{0, 0, IDC_BITDEPTH_8, 8}, {8, IDC_BITDEPTH_8, IDC_BITDEPTH_24, 24}, {24, IDC_BITDEPTH_24, IDC_BITDEPTH_1, 1}};
    const int buttons[] = {IDC_BITDEPTH_1, IDC_BITDEPTH_4, IDC_BITDEPTH_8, IDC_BITDEPTH_24};
    for (const Case& c : cases) {
        CBitDepthDialog dialog(m_frame);
        if (c.setBits)
            dialog.SetBitsPerPixel(c.setBits);
        int shown = 0;
        bool allEnabled = true;
        EXPECT_EQ(IDOK, RunModal(dialog, [&](HWND dlg) {
            for (int id : buttons) {
                if (Checked(dlg, id))
                    shown = id;
                allEnabled = allEnabled && Enabled(dlg, id);
            }
            Click(dlg, c.click);
        }));
        EXPECT_EQ(c.shown, shown) << c.setBits;
        EXPECT_TRUE(allEnabled);
        EXPECT_EQ(c.getBits, dialog.GetBitsPerPixel()) << c.setBits;
    }
}

TEST_F(UnopenedDialogsTest, BitDepthFlagsDisableTheirButtons)
{
    CBitDepthDialog dialog(m_frame);
    dialog.m_bDisable4Bits = TRUE;
    dialog.m_bDisable8Bits = TRUE;
    bool enabled4 = true, enabled8 = true, enabled24 = false;
    RunModal(dialog, [&](HWND dlg) {
        enabled4 = Enabled(dlg, IDC_BITDEPTH_4);
        enabled8 = Enabled(dlg, IDC_BITDEPTH_8);
        enabled24 = Enabled(dlg, IDC_BITDEPTH_24);
    }, IDCANCEL);
    EXPECT_FALSE(enabled4);
    EXPECT_FALSE(enabled8);
    EXPECT_TRUE(enabled24);
}

TEST_F(UnopenedDialogsTest, NoResolutionPutsInvalidTextBack)
{
    struct Case {
        const char* start;
        char typed;
        const char* expected;
    };
    const Case cases[] = {
        {"150", 'x', "150"}, {"150", '7', "1507"}, {"150", '-', "150"}, {"150", '.', "150"},
        {"5", '\b', "5"},    {"1500", '0', "15000"}, {"15000", '1', "15000"},
    };
    for (const Case& c : cases) {
        CNoResolutionDialog dialog(m_frame);
        dialog.SetResolution(atoi(c.start));
        std::string shown, after;
        EXPECT_EQ(IDCANCEL, RunModal(dialog, [&](HWND dlg) {
            shown = Text(dlg, IDC_NORES_RESOLUTION);
            TypeAtEnd(dlg, IDC_NORES_RESOLUTION, c.typed);
            after = Text(dlg, IDC_NORES_RESOLUTION);
        }, IDCANCEL));
        EXPECT_EQ(c.start, shown);
        EXPECT_EQ(c.expected, after) << c.start << " + " << c.typed;
    }
}

TEST_F(UnopenedDialogsTest, NoResolutionRefusesOkWithoutAResolution)
{
    CString warning;
    warning.LoadString(IDP_INVALID_RESOLUTION);
    ASSERT_FALSE(warning.IsEmpty());
    struct Case {
        const char* text;
        bool refused;
        int resolution;
    };
    const Case cases[] = {{"0", true, 0}, {"", true, 0}, {"-5", true, 0}, {"+0", true, 0}, {"300", false, 300}, {"+72", false, 72}};
    for (const Case& c : cases) {
        CNoResolutionDialog dialog(m_frame);
        dialog.SetResolution(96);
        std::string box;
        bool stillOpen = false;
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            SetText(dlg, IDC_NORES_RESOLUTION, c.text);
            box = PressOkExpectingBox(dlg);
            stillOpen = ::IsWindowVisible(dlg) != FALSE;
        }, IDCANCEL);
        EXPECT_EQ(c.refused ? std::string(warning) : std::string(), box) << c.text;
        EXPECT_EQ(c.refused, stillOpen) << c.text;
        EXPECT_EQ(c.refused ? IDCANCEL : IDOK, result) << c.text;
        if (!c.refused) {
            EXPECT_EQ(c.resolution, dialog.GetResolution()) << c.text;
        }
    }
}

TEST_F(UnopenedDialogsTest, PdfTextFieldChoiceFollowsTheButtons)
{
    struct Case {
        int flag, shown, click, result;
    };
    const Case cases[] = {{1, IDC_PDFSTF_FIELDS, 0, 1},
                          {0, IDC_PDFSTF_PLAIN, 0, 0},
                          {1, IDC_PDFSTF_FIELDS, IDC_PDFSTF_PLAIN, 0},
                          {0, IDC_PDFSTF_PLAIN, IDC_PDFSTF_FIELDS, 1}};
    CPDFStfDlg fresh;
    EXPECT_EQ(1, fresh.m_nSaveFields);
    for (const Case& c : cases) {
        CPDFStfDlg dialog(m_frame);
        dialog.m_nSaveFields = c.flag;
        bool fields = false, plain = false;
        RunModal(dialog, [&](HWND dlg) {
            fields = Checked(dlg, IDC_PDFSTF_FIELDS);
            plain = Checked(dlg, IDC_PDFSTF_PLAIN);
            if (c.click)
                Click(dlg, c.click);
        });
        EXPECT_EQ(c.shown == IDC_PDFSTF_FIELDS, fields);
        EXPECT_EQ(c.shown == IDC_PDFSTF_PLAIN, plain);
        EXPECT_EQ(c.result, dialog.m_nSaveFields);
    }
}

TEST_F(UnopenedDialogsTest, PngChoiceComesFromAndGoesToTheGeneralOptions)
{
    struct Case {
        int stored, shown, click, end, after;
    };
    const Case cases[] = {{0, IDC_PNG_NONINTERLACED, IDC_PNG_INTERLACED, IDOK, 1},
                          {1, IDC_PNG_INTERLACED, IDC_PNG_NONINTERLACED, IDOK, 0},
                          {1, IDC_PNG_INTERLACED, IDC_PNG_NONINTERLACED, IDCANCEL, 1}};
    for (const Case& c : cases) {
        m_frame->SetPNGChoice(c.stored);
        const int jpeg = m_frame->GetJPEGQuality(), tiff = m_frame->GetTIFFCompression();
        CPNGOptions dialog(m_frame);
        EXPECT_EQ(c.stored, dialog.m_nPNGChoice);
        bool shown = false;
        EXPECT_EQ(c.end, RunModal(dialog, [&](HWND dlg) {
            shown = Checked(dlg, c.shown);
            Click(dlg, c.click);
        }, c.end));
        EXPECT_TRUE(shown) << c.stored;
        EXPECT_EQ(c.after, m_frame->GetPNGChoice());
        EXPECT_EQ(jpeg, m_frame->GetJPEGQuality());
        EXPECT_EQ(tiff, m_frame->GetTIFFCompression());
    }
}

TEST_F(UnopenedDialogsTest, PrintOptionMapsTheChoice)
{
    struct Case {
        int index, option;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const Case& c : cases) {
        CPrintOptions dialog;
        dialog.m_nPrintOption = c.index;
        EXPECT_EQ(c.option, dialog.GetPrintOption()) << c.index;
    }
}

TEST_F(UnopenedDialogsTest, PrintOptionComesFromAndGoesToTheProfile)
{
    EXPECT_EQ(0, CPrintOptions().m_nPrintOption);  // nothing stored yet
    struct Case {
        int stored, shown;
        bool positionsEnabled;
        int click;
        bool positionsAfter;
        int end, after;
    };
    const Case cases[] = {
        {0, IDC_PRINT_TEXT_ONLY, true, IDC_PRINT_IMAGE_ONLY, false, IDOK, 2},
        {2, IDC_PRINT_IMAGE_ONLY, false, IDC_PRINT_TEXT_AND_IMAGE, false, IDOK, 1},
        {1, IDC_PRINT_TEXT_AND_IMAGE, false, IDC_PRINT_TEXT_ONLY, true, IDOK, 0},
        {1, IDC_PRINT_TEXT_AND_IMAGE, false, IDC_PRINT_IMAGE_ONLY, false, IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        m_app->WriteProfileInt("Settings", "PrintOptionIndex", c.stored);
        CPrintOptions dialog(m_frame);
        bool shown = false, before[2] = {}, after[2] = {};
        RunModal(dialog, [&](HWND dlg) {
            shown = Checked(dlg, c.shown);
            before[0] = Enabled(dlg, IDC_PRINT_POS_X);
            before[1] = Enabled(dlg, IDC_PRINT_POS_Y);
            Click(dlg, c.click);
            after[0] = Enabled(dlg, IDC_PRINT_POS_X);
            after[1] = Enabled(dlg, IDC_PRINT_POS_Y);
        }, c.end);
        EXPECT_TRUE(shown) << c.stored;
        EXPECT_EQ(c.positionsEnabled, before[0]) << c.stored;
        EXPECT_EQ(c.positionsEnabled, before[1]) << c.stored;
        EXPECT_EQ(c.positionsAfter, after[0]) << c.stored;
        EXPECT_EQ(c.positionsAfter, after[1]) << c.stored;
        EXPECT_EQ(c.after, (int)m_app->GetProfileInt("Settings", "PrintOptionIndex", -1)) << c.stored;
    }
}

TEST_F(UnopenedDialogsTest, PrintPositionPutsInvalidTextBack)
{
    struct Case {
        const char* start;
        char typed;
        const char* expected;
    };
    const Case cases[] = {{"1.5", 'a', "1.5"}, {"1.5", '5', "1.55"}, {"1.5", '.', "1.5"},
                          {"", '-', "-"},      {"-", '2', "-2"},     {"2", 'e', "2"}};
    const int edits[] = {IDC_PRINT_POS_X, IDC_PRINT_POS_Y};
    m_app->WriteProfileInt("Settings", "PrintOptionIndex", 0);
    for (int edit : edits) {
        for (const Case& c : cases) {
            CPrintOptions dialog(m_frame);
            std::string after;
            RunModal(dialog, [&](HWND dlg) {
                SetText(dlg, edit, c.start);
                TypeAtEnd(dlg, edit, c.typed);
                after = Text(dlg, edit);
            }, IDCANCEL);
            EXPECT_EQ(c.expected, after) << edit << ": " << c.start << " + " << c.typed;
        }
    }
}

TEST_F(UnopenedDialogsTest, RotateSpinStepsAndClamps)
{
    struct Case {
        const char* start;
        int delta;
        const char* expected;
    };
    const Case cases[] = {{"0", -1, "1"},        {"0", 1, "-1"},        {"45", -5, "46"},
                          {"360", -1, "360"},    {"-360", 1, "-360"},   {"359", -1, "360"},
                          {"-359", 1, "-360"},   {"500", -1, "360"},    {"x", -1, "1"}};
    for (const Case& c : cases) {
        CRotatePictureDlg dialog(m_frame);
        std::string shown, after;
        RunModal(dialog, [&](HWND dlg) {
            shown = Text(dlg, IDC_ROTATE_ANGLE);
            SetText(dlg, IDC_ROTATE_ANGLE, c.start);
            Spin(dlg, IDC_ROTATE_SPIN, c.delta);
            after = Text(dlg, IDC_ROTATE_ANGLE);
        }, IDCANCEL);
        EXPECT_EQ("0", shown);
        EXPECT_EQ(c.expected, after) << c.start << " " << c.delta;
    }
}

TEST_F(UnopenedDialogsTest, RotateOkChecksTheRange)
{
    struct Case {
        const char* text;
        bool refused;
        int angle;
    };
    const Case cases[] = {{"361", true, 0}, {"-361", true, 0}, {"ten", true, 0}, {"360", false, 360}, {"-360", false, -360}, {"-90", false, -90}};
    for (const Case& c : cases) {
        CRotatePictureDlg dialog(m_frame);
        std::string box;
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            SetText(dlg, IDC_ROTATE_ANGLE, c.text);
            box = PressOkExpectingBox(dlg);
        }, IDCANCEL);
        EXPECT_EQ(c.refused, !box.empty()) << c.text;
        EXPECT_EQ(c.refused ? IDCANCEL : IDOK, result) << c.text;
        if (!c.refused) {
            EXPECT_EQ(c.angle, dialog.m_nAngle) << c.text;
        }
    }
}

TEST_F(UnopenedDialogsTest, WhatSaveReadsTheChosenButton)
{
    struct Case {
        int preset, shown, click, result;
    };
    const Case cases[] = {{0, IDC_WHATSAVE_PDF, IDC_WHATSAVE_IMAGES, 2},
                          {2, IDC_WHATSAVE_IMAGES, IDC_WHATSAVE_TEMPLATE, 1},
                          {1, IDC_WHATSAVE_TEMPLATE, IDC_WHATSAVE_PDF, 0}};
    EXPECT_EQ(0, CWhatSaveDialog().m_nWhatSave);
    for (const Case& c : cases) {
        CWhatSaveDialog dialog(m_frame);
        dialog.m_nWhatSave = c.preset;
        bool shown = false;
        EXPECT_EQ(IDOK, RunModal(dialog, [&](HWND dlg) {
            shown = Checked(dlg, c.shown);
            Click(dlg, c.click);
        }));
        EXPECT_TRUE(shown) << c.preset;
        EXPECT_EQ(c.result, dialog.m_nWhatSave);
    }
}

TEST_F(UnopenedDialogsTest, OptionsDialogShowsStepsAndSpins)
{
    struct Case {
        int units, grid;
        const char* shown;
        int delta;
        const char* spun;
    };
    const Case cases[] = {
        {1, 25000, "6.35", -1, "6.85"},   // one up-arrow click adds 1968 units in millimetres
        {1, 25000, "6.35", 1, "5.85"},
        {0, 25000, "0.250", -1, "0.255"},
        {2, 27777, "20", -1, "21"},
        {0, 400, "0.004", 1, "0.004"},    // a step to no positive length is ignored
    };
    for (const Case& c : cases) {
        m_frame->SetUnits(c.units);
        m_frame->SetGrid(CSize(c.grid, c.grid));
        COptionsDialog dialog(m_frame);
        std::string shownX, shownY, spunX, spunY;
        RunModal(dialog, [&](HWND dlg) {
            shownX = Text(dlg, IDC_OPTIONS_GRID_X);
            shownY = Text(dlg, IDC_OPTIONS_GRID_Y);
            Spin(dlg, IDC_OPTIONS_SPIN_GRID_X, c.delta);
            Spin(dlg, IDC_OPTIONS_SPIN_GRID_Y, c.delta);
            spunX = Text(dlg, IDC_OPTIONS_GRID_X);
            spunY = Text(dlg, IDC_OPTIONS_GRID_Y);
        }, IDCANCEL);
        EXPECT_EQ(c.shown, shownX);
        EXPECT_EQ(c.shown, shownY);
        EXPECT_EQ(c.spun, spunX) << c.units << " " << c.delta;
        EXPECT_EQ(c.spun, spunY) << c.units << " " << c.delta;
        EXPECT_EQ(CSize(c.grid, c.grid), m_frame->GetGrid());  // cancelled
    }
}

TEST_F(UnopenedDialogsTest, OptionsDialogEditsAndUnits)
{
    m_frame->SetUnits(0);
    m_frame->SetGrid(CSize(13900, 13900));
    COptionsDialog dialog(m_frame);
    std::string shown, typed, digit, points;
    RunModal(dialog, [&](HWND dlg) {
        shown = Text(dlg, IDC_OPTIONS_GRID_X);
        TypeAtEnd(dlg, IDC_OPTIONS_GRID_X, 'q');
        typed = Text(dlg, IDC_OPTIONS_GRID_X);
        TypeAtEnd(dlg, IDC_OPTIONS_GRID_Y, '9');
        digit = Text(dlg, IDC_OPTIONS_GRID_Y);
        ::SendDlgItemMessageA(dlg, IDC_OPTIONS_UNITS, CB_SETCURSEL, 2, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_OPTIONS_UNITS, CBN_SELCHANGE), (LPARAM)::GetDlgItem(dlg, IDC_OPTIONS_UNITS));
        points = Text(dlg, IDC_OPTIONS_GRID_X);
    }, IDCANCEL);
    EXPECT_EQ("0.139", shown);
    EXPECT_EQ("0.139", typed);
    EXPECT_EQ("0.1399", digit);
    EXPECT_EQ("10", points);  // 0.139 x 72 = 10.008, shown without decimals
}

TEST_F(UnopenedDialogsTest, OptionsDialogOkWritesTheGeneralOptions)
{
    m_frame->SetReserved0(7);
    m_frame->SetCheckPrintableArea(TRUE);
    m_frame->SetMaximizeChildren(FALSE);
    m_frame->SetUnits(0);
    m_frame->SetGrid(CSize(25000, 25000));
    m_frame->SetSnapToGrid(FALSE);
    m_frame->SetStartEmptyDoc(FALSE);
    m_frame->SetStartTemplate(TRUE);
    struct Case {
        const char *x, *y;
        int gridX, gridY;
    };
    // Texts in millimetres; one of no positive length keeps its axis.
    const Case cases[] = {{"10", "5.5", 39370, 21653}, {"0", "-3", 39370, 21653}, {"25.4", "12.7", 99999, 49999}};
    for (const Case& c : cases) {
        COptionsDialog dialog(m_frame);
        EXPECT_EQ(IDOK, RunModal(dialog, [&](HWND dlg) {
            ::SendDlgItemMessageA(dlg, IDC_OPTIONS_UNITS, CB_SETCURSEL, 1, 0);
            ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_OPTIONS_UNITS, CBN_SELCHANGE), (LPARAM)::GetDlgItem(dlg, IDC_OPTIONS_UNITS));
            SetText(dlg, IDC_OPTIONS_GRID_X, c.x);
            SetText(dlg, IDC_OPTIONS_GRID_Y, c.y);
            ::CheckDlgButton(dlg, IDC_OPTIONS_MAXIMIZE, BST_CHECKED);
            ::CheckDlgButton(dlg, IDC_OPTIONS_CHECK_PRINTABLE, BST_UNCHECKED);
            ::CheckDlgButton(dlg, IDC_OPTIONS_SNAP, BST_CHECKED);
            ::CheckDlgButton(dlg, IDC_OPTIONS_START_EMPTY, BST_CHECKED);
            ::CheckDlgButton(dlg, IDC_OPTIONS_START_TEMPLATE, BST_UNCHECKED);
        }));
        EXPECT_EQ(CSize(c.gridX, c.gridY), m_frame->GetGrid()) << c.x << " " << c.y;
        EXPECT_EQ(7, m_frame->GetReserved0());
        EXPECT_EQ(1, m_frame->GetUnits());
        EXPECT_TRUE(m_frame->GetMaximizeChildren());
        EXPECT_FALSE(m_frame->GetCheckPrintableArea());
        EXPECT_TRUE(m_frame->GetSnapToGrid());
        EXPECT_TRUE(m_frame->GetStartEmptyDoc());
        EXPECT_FALSE(m_frame->GetStartTemplate());
        m_frame->SetUnits(0);
    }
}

TEST_F(UnopenedDialogsTest, StartBoxKeepsTheCheckAfterItIsGone)
{
    for (bool checked : {true, false}) {
        CStartBox box(m_frame);
        EXPECT_FALSE(box.m_bDontShow);
        box.m_bDontShow = !checked;
        ASSERT_TRUE(box.Create(IDD_STARTBOX, m_frame));
        ::CheckDlgButton(box.m_hWnd, IDC_STARTBOX_DONT_SHOW, checked ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_TRUE(box.DestroyWindow());
        EXPECT_EQ(nullptr, box.m_hWnd);
        EXPECT_EQ(checked, box.m_bDontShow != FALSE);
    }
}

TEST_F(UnopenedDialogsTest, TipWindowShowsTheFontNameOnce)
{
    CTipWnd tip;
    ASSERT_TRUE(tip.Create());
    EXPECT_FALSE(tip.IsWindowVisible());
    struct Case {
        const char* text;
        bool moves;
    };
    const Case cases[] = {{"Arial", true}, {"Arial", false}, {"Courier New", true}, {"Courier New", false}};
    for (const Case& c : cases) {
        tip.SetWindowPos(nullptr, 300, 200, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);
        tip.ShowTips(40, 30, c.text);
        Drain();
        CRect rect;
        tip.GetWindowRect(&rect);
        EXPECT_EQ(c.text, std::string(tip.GetText()));
        EXPECT_EQ(c.moves ? CPoint(40, 30) : CPoint(300, 200), rect.TopLeft()) << c.text;
        if (c.moves) {
            EXPECT_GT(rect.Width(), 8) << c.text;
            EXPECT_GT(rect.Height(), 8) << c.text;
            EXPECT_TRUE(tip.IsWindowVisible());
            EXPECT_NE(tip.m_hWnd, ::GetActiveWindow());
        }
    }
    tip.DestroyWindow();
}
