#include <gtest/gtest.h>
#include <climits>
#include <string>
#include "DialogScript.h"
#include "DialogSteps.h"
#include "ImageResolution.h"
#include "JPEGOptions.h"
#include "MainFrameFixture.h"
#include "MyProcs.h"
#include "SelectDocOrPage.h"
#include "TIFFOptions.h"
#include "resource.h"

// The output option dialogs, shown modally over a real main frame and driven from a second
// thread: what they open on, what OK stores in the main frame and what Cancel leaves alone.
using namespace DialogSteps;

namespace {

HWND ComboEdit(HWND dialog, int id)
{
    return ::FindWindowExA(::GetDlgItem(dialog, id), nullptr, "Edit", nullptr);
}

// Types the keys one by one at the end of the combo box's text (at the start for '^' before
// the key), as the user would.
void Type(HWND dialog, int id, const std::string& keys)
{
    HWND edit = ComboEdit(dialog, id);
    bool atStart = false;
    for (char key : keys) {
        if (key == '^') {
            atStart = true;
            continue;
        }
        int end = atStart ? 0 : ::GetWindowTextLengthA(edit);
        ::SendMessageA(edit, EM_SETSEL, end, end);
        ::SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)key, 1);
        atStart = false;
    }
}

class ImageDialogsTest : public MainFrameFixture {
protected:
    ImageDialogsTest() : MainFrameFixture("ImageDialogsTest") {}
};

}  // namespace

TEST_F(ImageDialogsTest, TiffDialogOpensOnTheStoredChoiceAndOkStoresTheNewOne)
{
    struct Case {
        int stored;
        int click;  // 0: none
        bool ok;
        int shown;  // checked button
        int storedAfter;
    } cases[] = {
        {1, IDC_TIFF_UNCOMPRESSED, true, IDC_TIFF_LZW, 0},
        {0, IDC_TIFF_LZW, true, IDC_TIFF_UNCOMPRESSED, 1},
        {0, 0, true, IDC_TIFF_UNCOMPRESSED, 0},
        {1, IDC_TIFF_UNCOMPRESSED, false, IDC_TIFF_LZW, 1},
        {0, IDC_TIFF_LZW, false, IDC_TIFF_UNCOMPRESSED, 0},
    };
    for (const Case& c : cases) {
        m_frame->SetTIFFCompression(c.stored);
        CTIFFOptions dialog(m_frame->GetTIFFCompression());
        int shown = 0;
        DialogScript script({[&](HWND dlg) {
            shown = Checked(dlg, IDC_TIFF_UNCOMPRESSED) ? IDC_TIFF_UNCOMPRESSED
                    : Checked(dlg, IDC_TIFF_LZW)        ? IDC_TIFF_LZW
                                                        : 0;
            if (c.click)
                Click(dlg, IDC_TIFF_UNCOMPRESSED, IDC_TIFF_LZW, c.click);
            DialogScript::Press(dlg, c.ok ? IDOK : IDCANCEL);
        }});
        EXPECT_EQ(c.ok ? IDOK : IDCANCEL, dialog.DoModal()) << c.stored << " " << c.click;
        script.Stop();
        EXPECT_EQ(c.shown, shown) << c.stored;
        EXPECT_EQ(c.storedAfter, m_frame->GetTIFFCompression()) << c.stored << " " << c.click << " " << c.ok;
        if (c.ok) {
            EXPECT_EQ(c.storedAfter, dialog.GetCompression());
        }
    }
}

TEST_F(ImageDialogsTest, TiffInitDataKeepsALargerChoiceOnlyForKindOne)
{
    struct Case {
        int choice, kind, expected;
    } cases[] = {{2, 1, 2}, {2, 0, 0}, {5, 3, 0}, {1, 0, 1}, {0, 2, 0}};
    for (const Case& c : cases) {
        CTIFFOptions dialog(c.choice);
        dialog.SetInitData(c.kind);
        EXPECT_EQ(c.expected, dialog.GetCompression()) << c.choice << " kind " << c.kind;
        EXPECT_EQ(c.kind, dialog.m_nKind);
    }
}

TEST_F(ImageDialogsTest, JpegDialogOpensOnTheStoredIndexAndOkStoresTheNewOne)
{
    EXPECT_EQ(7, m_frame->GetJPEGQuality()) << "the default quality index";
    struct Case {
        int stored;  // -1: the main frame's default
        int pick;    // -1: none
        bool ok;
        int storedAfter;
    } cases[] = {{-1, -1, true, 7}, {-1, 2, true, 2}, {9, 0, true, 0}, {3, 9, false, 3}, {0, 5, false, 0}};
    for (const Case& c : cases) {
        if (c.stored >= 0)
            m_frame->SetJPEGQuality(c.stored);
        int before = m_frame->GetJPEGQuality();
        CJPEGOptions dialog(before);
        int shown = -2;
        std::string shownText;
        DialogScript script({[&](HWND dlg) {
            shown = (int)::SendDlgItemMessageA(dlg, IDC_JPEG_QUALITY, CB_GETCURSEL, 0, 0);
            shownText = DialogScript::ItemText(dlg, IDC_JPEG_QUALITY);
            if (c.pick >= 0)
                ::SendDlgItemMessageA(dlg, IDC_JPEG_QUALITY, CB_SETCURSEL, c.pick, 0);
            DialogScript::Press(dlg, c.ok ? IDOK : IDCANCEL);
        }});
        EXPECT_EQ(c.ok ? IDOK : IDCANCEL, dialog.DoModal());
        script.Stop();
        EXPECT_EQ(before, shown) << c.stored;
        EXPECT_EQ(c.storedAfter, m_frame->GetJPEGQuality()) << c.stored << " " << c.pick;
        if (c.ok) {
            EXPECT_EQ(c.storedAfter, dialog.m_nQuality);
        }
        if (before == 7) {
            EXPECT_EQ("80%", shownText);
        }
    }
}

TEST_F(ImageDialogsTest, JpegIndexGivesTheLibraryQualityFactor)
{
    const int factors[] = {229, 204, 178, 153, 127, 102, 76, 51, 25, 0};
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(factors[index], CJPEGOptions::QualityFactor(index)) << index;
}

TEST_F(ImageDialogsTest, ResolutionDialogShowsTheValueExactly)
{
    struct Case {
        int value;
        const char* text;
        int selected;  // list entry, -1 for a typed value
    } cases[] = {{300, "300", 6}, {30, "30", -1}, {1200, "1200", 9}, {-96, "-96", -1}};
    for (const Case& c : cases) {
        CImageResolution dialog;
        dialog.SetResolution(c.value);
        std::string text;
        int selected = -2;
        DialogScript script({[&](HWND dlg) {
            text = DialogScript::ItemText(dlg, IDC_IMAGE_RESOLUTION);
            selected = (int)::SendDlgItemMessageA(dlg, IDC_IMAGE_RESOLUTION, CB_GETCURSEL, 0, 0);
            DialogScript::Press(dlg, IDCANCEL);
        }});
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        script.Stop();
        EXPECT_EQ(c.text, text) << c.value;
        EXPECT_EQ(c.selected, selected) << c.value;
    }
}

TEST_F(ImageDialogsTest, ResolutionTextTakesOnlyDigitsAndAPlusSign)
{
    struct Case {
        int start;
        const char* pick;  // list entry chosen first, or nullptr
        const char* keys;  // '^' types the next key at the start, '\b' deletes backwards
        const char* shown;
    } cases[] = {
        {300, nullptr, "x", "300"},       {300, nullptr, "-", "300"},     {300, nullptr, "5", "3005"},
        {300, nullptr, "x1", "3001"},     {300, nullptr, "^+", "+300"},   {300, nullptr, "^-", "300"},
        {3, nullptr, "\b", "3"},          {300, nullptr, "\b\b", "3"},    {123456, nullptr, "7", "123456"},
        {300, "600", "x", "600"},         {300, nullptr, ".", "300"},     {300, nullptr, " ", "300"},
    };
    for (const Case& c : cases) {
        CImageResolution dialog;
        dialog.SetResolution(c.start);
        std::string shown;
        DialogScript script({[&](HWND dlg) {
            if (c.pick) {
                HWND combo = ::GetDlgItem(dlg, IDC_IMAGE_RESOLUTION);
                int index = (int)::SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)c.pick);
                ::SendMessageA(combo, CB_SETCURSEL, index, 0);
                ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_IMAGE_RESOLUTION, CBN_SELCHANGE), (LPARAM)combo);
            }
            Type(dlg, IDC_IMAGE_RESOLUTION, c.keys);
            shown = DialogScript::ItemText(dlg, IDC_IMAGE_RESOLUTION);
            DialogScript::Press(dlg, IDCANCEL);
        }});
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        script.Stop();
        EXPECT_EQ(c.shown, shown) << c.start << " keys '" << c.keys << "'";
    }
}

TEST_F(ImageDialogsTest, ResolutionOkWantsAValueOtherThanZero)
{
    const std::string warning(LoadText(IDP_INVALID_RESOLUTION));
    ASSERT_FALSE(warning.empty());
    struct Case {
        const char* text;  // put into the combo box before OK
        bool closes;
        int resolution;
    } cases[] = {{"300", true, 300}, {"+600", true, 600}, {"-72", true, 72},
                 {"0", false, 0},    {"+0", false, 0},    {"", false, 0}};
    for (const Case& c : cases) {
        CImageResolution dialog;
        dialog.SetResolution(150);
        std::string box = "<not pressed>";
        DialogScript script({[&](HWND dlg) {
            ::SetDlgItemTextA(dlg, IDC_IMAGE_RESOLUTION, c.text);
            box = PressOk(dlg);
            if (!c.closes)
                DialogScript::Press(dlg, IDCANCEL);
        }});
        EXPECT_EQ(c.closes ? IDOK : IDCANCEL, dialog.DoModal()) << c.text;
        script.Stop();
        EXPECT_EQ(c.closes ? std::string() : warning, box) << c.text;
        if (c.closes) {
            EXPECT_EQ(c.resolution, dialog.GetResolution()) << c.text;
        }
    }
}

TEST_F(ImageDialogsTest, ResolutionOfATextThatIsNoIntegerIsZero)
{
    CImageResolution dialog;
    const char* texts[] = {"", "12a", "+", "-"};
    for (const char* text : texts) {
        dialog.m_strResolution = text;
        EXPECT_EQ(0, dialog.GetResolution()) << text;
    }
    dialog.SetResolution(INT_MIN);
    EXPECT_EQ(INT_MAX, dialog.GetResolution());
}

TEST_F(ImageDialogsTest, DocOrPageDialogShowsItsCaptionAndGivesTheChoice)
{
    struct Case {
        int click;  // 0: none
        bool ok;
        int selection;
    } cases[] = {{0, true, 0}, {IDC_SELECT_PAGE, true, 1}, {IDC_SELECT_PAGE, false, 0}};
    for (const Case& c : cases) {
        CSelectDocOrPage dialog;
        dialog.SetCaption(IDS_SELECT_RANGE_CAPTION);
        std::string caption;
        bool documentChecked = false;
        DialogScript script({[&](HWND dlg) {
            caption = DialogScript::Text(dlg);
            documentChecked = Checked(dlg, IDC_SELECT_DOCUMENT);
            if (c.click)
                Click(dlg, IDC_SELECT_DOCUMENT, IDC_SELECT_PAGE, c.click);
            DialogScript::Press(dlg, c.ok ? IDOK : IDCANCEL);
        }});
        EXPECT_EQ(c.ok ? IDOK : IDCANCEL, dialog.DoModal());
        script.Stop();
        EXPECT_EQ(std::string(LoadText(IDS_SELECT_RANGE_CAPTION)), caption);
        EXPECT_TRUE(documentChecked);
        EXPECT_EQ(c.selection, dialog.GetSelection()) << c.click << " " << c.ok;
    }
}
