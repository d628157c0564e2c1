#include <gtest/gtest.h>
#include <string>
#include "DialogScript.h"
#include "DialogSteps.h"
#include "DocumentFakes.h"
#include "MyProcs.h"
#include "ResizeDlg.h"
#include "resource.h"

// The image size dialog shown modally and driven from a second thread: the sizes it shows, the
// linked width and height, the unit switch, fitting, and which sizes OK takes.
using namespace DialogSteps;

namespace {

struct Image {
    int cx, cy, xRes, yRes;
};
const Image kLetter = {2550, 3300, 300, 300};
const CSize kA4Page(2480, 3508);
const CSize kPrintable(2400, 3000);

struct Shown {
    std::string width, height;
    bool inches = false, millimetres = false, userDefined = false, editsEnabled = false;
};

Shown Read(HWND dlg)
{
    Shown shown;
    shown.width = DialogScript::ItemText(dlg, IDC_RESIZE_WIDTH);
    shown.height = DialogScript::ItemText(dlg, IDC_RESIZE_HEIGHT);
    shown.inches = Checked(dlg, IDC_RESIZE_INCHES);
    shown.millimetres = Checked(dlg, IDC_RESIZE_MM);
    shown.userDefined = Checked(dlg, IDC_RESIZE_USER_DEFINED);
    shown.editsEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_RESIZE_WIDTH)) &&
                         ::IsWindowEnabled(::GetDlgItem(dlg, IDC_RESIZE_HEIGHT));
    return shown;
}

void ClickUnit(HWND dlg, int id)
{
    Click(dlg, IDC_RESIZE_INCHES, IDC_RESIZE_MM, id);
}

void ClickFit(HWND dlg, int id)
{
    Click(dlg, IDC_RESIZE_FIT_PAGE, IDC_RESIZE_USER_DEFINED, id);
}

class ResizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program"; }

    static BOOL Set(CResizeDlg& dialog, const Image& image, CSize page = kA4Page, CSize printable = kPrintable)
    {
        return dialog.SetImage(image.cx, image.cy, image.xRes, image.yRes, page.cx, page.cy, printable.cx,
                               printable.cy);
    }

    ResourceLibrary m_resources;
};

}  // namespace

TEST_F(ResizeDialogTest, OpensOnThePresentSizeInInches)
{
    struct Case {
        Image image;
        const char* width;
        const char* height;
    } cases[] = {{kLetter, "8.500", "11.000"},
                 {{1728, 2200, 204, 196}, "8.471", "11.224"},
                 {{100, 50, 72, 72}, "1.389", "0.694"}};
    for (const Case& c : cases) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, c.image));
        Shown shown;
        DialogScript script({[&](HWND dlg) {
            shown = Read(dlg);
            DialogScript::Press(dlg, IDCANCEL);
        }});
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        script.Stop();
        EXPECT_EQ(c.width, shown.width) << c.image.cx;
        EXPECT_EQ(c.height, shown.height) << c.image.cx;
        EXPECT_TRUE(shown.inches && !shown.millimetres && shown.userDefined && shown.editsEnabled);
    }
}

TEST_F(ResizeDialogTest, SetImageRefusesAnImageWithoutPixelsOrResolution)
{
    const Image cases[] = {{0, 3300, 300, 300}, {2550, 0, 300, 300}, {2550, 3300, 0, 300},
                           {2550, 3300, 300, 0}, {-2550, 3300, 300, 300}, {2550, 3300, 300, -300}};
    for (const Image& image : cases) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, {100, 200, 50, 50}));
        EXPECT_FALSE(Set(dialog, image)) << image.cx << " " << image.cy << " " << image.xRes << " " << image.yRes;
        EXPECT_EQ(100, dialog.m_cx);
        EXPECT_EQ(50, dialog.m_xRes);
        EXPECT_EQ(CString("2.000"), dialog.m_strWidth);
        EXPECT_EQ(CString("4.000"), dialog.m_strHeight);
    }
}

TEST_F(ResizeDialogTest, SwitchingTheUnitConvertsBothTextsOnce)
{
    struct Step {
        int unit;
        const char* width;
        const char* height;
    } steps[] = {{IDC_RESIZE_MM, "215.900", "279.400"},
                 {IDC_RESIZE_MM, "215.900", "279.400"},
                 {IDC_RESIZE_INCHES, "8.500", "11.000"},
                 {IDC_RESIZE_INCHES, "8.500", "11.000"}};
    CResizeDlg dialog;
    ASSERT_TRUE(Set(dialog, kLetter));
    std::vector<Shown> shown;
    DialogScript script({[&](HWND dlg) {
        for (const Step& s : steps) {
            ClickUnit(dlg, s.unit);
            shown.push_back(Read(dlg));
        }
        DialogScript::Press(dlg, IDCANCEL);
    }});
    dialog.DoModal();
    script.Stop();
    ASSERT_EQ(4u, shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(steps[i].width, shown[i].width) << i;
        EXPECT_EQ(steps[i].height, shown[i].height) << i;
    }
}

TEST_F(ResizeDialogTest, TypedSizeKeepsTheProportionsAndGivesTheResolution)
{
    struct Case {
        Image image;
        int unit;
        int edit;  // the text typed into
        const char* typed;
        const char* other;  // the other text after typing
        CSize resolution;
    } cases[] = {
        {kLetter, IDC_RESIZE_INCHES, IDC_RESIZE_WIDTH, "4.25", "5.500", CSize(600, 600)},
        {kLetter, IDC_RESIZE_INCHES, IDC_RESIZE_HEIGHT, "22", "17.000", CSize(150, 150)},
        {kLetter, IDC_RESIZE_MM, IDC_RESIZE_WIDTH, "107.95", "139.700", CSize(600, 600)},
        {kLetter, IDC_RESIZE_INCHES, IDC_RESIZE_WIDTH, "2550", "3300.000", CSize(1, 1)},
        {kLetter, IDC_RESIZE_INCHES, IDC_RESIZE_WIDTH, "0.003", "0.004", CSize(850000, 850000)},
        // Unequal resolutions: the printed proportions are kept, not the pixel ones.
        {{2000, 1000, 200, 100}, IDC_RESIZE_INCHES, IDC_RESIZE_WIDTH, "5", "5.000", CSize(400, 200)},
        {{1728, 2200, 204, 196}, IDC_RESIZE_INCHES, IDC_RESIZE_HEIGHT, "5.612", "4.235", CSize(408, 392)},
    };
    for (const Case& c : cases) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, c.image));
        std::string typed, other, box = "<not pressed>";
        DialogScript script({[&](HWND dlg) {
            ClickUnit(dlg, c.unit);
            ::SetDlgItemTextA(dlg, c.edit, c.typed);
            typed = DialogScript::ItemText(dlg, c.edit);
            other = DialogScript::ItemText(dlg, c.edit == IDC_RESIZE_WIDTH ? IDC_RESIZE_HEIGHT : IDC_RESIZE_WIDTH);
            box = PressOk(dlg);
        }});
        EXPECT_EQ(IDOK, dialog.DoModal()) << c.typed;
        script.Stop();
        EXPECT_EQ("", box) << c.typed;
        EXPECT_EQ(c.typed, typed) << "the text being typed stays as typed";
        EXPECT_EQ(c.other, other) << c.typed;
        BOOL fitted = TRUE;
        CSize resolution = dialog.GetNewResolution(fitted);
        EXPECT_EQ(c.resolution.cx, resolution.cx) << c.typed;
        EXPECT_EQ(c.resolution.cy, resolution.cy) << c.typed;
        EXPECT_FALSE(fitted);
    }
}

TEST_F(ResizeDialogTest, FittingScalesToTheSmallerQuotientAndLocksTheEdits)
{
    struct Case {
        int fit;
        CSize page, printable;
        const char* width;
        const char* height;
        CSize resolution;
        BOOL fitted;
    } cases[] = {
        // 2480 / 2550 is the smaller quotient: 2480 x 3209 pixels.
        {IDC_RESIZE_FIT_PAGE, kA4Page, kPrintable, "8.267", "10.697", CSize(308, 308), FALSE},
        // 3000 / 3300 is the smaller quotient: 2318 x 3000 pixels.
        {IDC_RESIZE_FIT_PRINTABLE, kA4Page, kPrintable, "7.727", "10.000", CSize(330, 330), TRUE},
        // Twice the size: 5100 x 6600 pixels.
        {IDC_RESIZE_FIT_PAGE, CSize(5100, 7000), kPrintable, "17.000", "22.000", CSize(150, 150), FALSE},
    };
    for (const Case& c : cases) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, kLetter, c.page, c.printable));
        Shown fitted, reopened;
        std::string box = "<not pressed>";
        DialogScript script({[&](HWND dlg) {
            ClickFit(dlg, c.fit);
            fitted = Read(dlg);
            ClickFit(dlg, IDC_RESIZE_USER_DEFINED);
            reopened = Read(dlg);
            ClickFit(dlg, c.fit);
            box = PressOk(dlg);
        }});
        EXPECT_EQ(IDOK, dialog.DoModal());
        script.Stop();
        EXPECT_EQ("", box);
        EXPECT_EQ(c.width, fitted.width) << c.fit;
        EXPECT_EQ(c.height, fitted.height) << c.fit;
        EXPECT_FALSE(fitted.editsEnabled);
        EXPECT_TRUE(reopened.editsEnabled);
        BOOL flag = !c.fitted;
        CSize resolution = dialog.GetNewResolution(flag);
        EXPECT_EQ(c.resolution, resolution) << c.fit;
        EXPECT_EQ(c.fitted, flag) << c.fit;
    }
}

TEST_F(ResizeDialogTest, OkRefusesSizesThatGiveNoUsableResolution)
{
    const std::string message(LoadText(IDP_INVALID_SIZE));
    ASSERT_FALSE(message.empty());
    struct Case {
        int edit;
        const char* text;
    } cases[] = {
        {IDC_RESIZE_WIDTH, "-1"},     {IDC_RESIZE_WIDTH, "abc"},  {IDC_RESIZE_WIDTH, ""},
        {IDC_RESIZE_WIDTH, "0"},      {IDC_RESIZE_HEIGHT, "0"},   {IDC_RESIZE_WIDTH, "0.002"},
        {IDC_RESIZE_WIDTH, "5101"},   {IDC_RESIZE_WIDTH, "1e300"}, {IDC_RESIZE_WIDTH, "inf"},
        {IDC_RESIZE_WIDTH, "nan"},    {IDC_RESIZE_HEIGHT, "-5"},  {IDC_RESIZE_WIDTH, "4.25x"},
    };
    for (const Case& c : cases) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, kLetter));
        std::string box = "<not pressed>";
        DialogScript script({[&](HWND dlg) {
            ::SetDlgItemTextA(dlg, c.edit, c.text);
            box = PressOk(dlg);
            DialogScript::Press(dlg, IDCANCEL);
        }});
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << c.text;
        script.Stop();
        EXPECT_EQ(message, box) << "'" << c.text << "'";
    }
}

TEST_F(ResizeDialogTest, ASizeOfAThousandMillimetresOrMoreIsTaken)
{
    CResizeDlg dialog;
    ASSERT_TRUE(Set(dialog, {12000, 6000, 300, 300}));
    Shown shown;
    std::string box = "<not pressed>";
    DialogScript script({[&](HWND dlg) {
        ClickUnit(dlg, IDC_RESIZE_MM);
        shown = Read(dlg);
        box = PressOk(dlg);
    }});
    EXPECT_EQ(IDOK, dialog.DoModal());
    script.Stop();
    EXPECT_EQ("1016.000", shown.width);
    EXPECT_EQ("508.000", shown.height);
    EXPECT_EQ("", box);
    BOOL fitted = TRUE;
    EXPECT_EQ(CSize(300, 300), dialog.GetNewResolution(fitted));
}

TEST_F(ResizeDialogTest, UnreadableTextsGiveTheOldResolution)
{
    const char* widths[] = {"x", "-2", "", "0"};
    for (const char* width : widths) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, {1000, 500, 120, 240}));
        dialog.m_nFit = CResizeDlg::FIT_PRINTABLE;
        dialog.m_strWidth = width;
        BOOL fitted = TRUE;
        EXPECT_EQ(CSize(120, 240), dialog.GetNewResolution(fitted)) << width;
        EXPECT_FALSE(fitted) << width;
    }
}

TEST_F(ResizeDialogTest, PixelsToUnitsFollowsTheUnitAndEachAxisResolution)
{
    struct Case {
        int unit;
        double width, height;
    } cases[] = {{CResizeDlg::UNIT_INCHES, 5.0, 1.25}, {CResizeDlg::UNIT_MILLIMETRES, 127.0, 31.75}, {2, 0.0, 0.0},
                 {-1, 0.0, 0.0}};
    for (const Case& c : cases) {
        CResizeDlg dialog;
        ASSERT_TRUE(Set(dialog, {1000, 500, 200, 200}));
        dialog.m_nUnit = c.unit;
        double width = -1.0, height = -1.0;
        dialog.ConvertPixelsToUnits(1000, 250, width, height);
        EXPECT_DOUBLE_EQ(c.width, width) << c.unit;
        EXPECT_DOUBLE_EQ(c.height, height) << c.unit;
    }
    CResizeDlg empty;
    double width = -1.0, height = -1.0;
    empty.ConvertPixelsToUnits(10, 10, width, height);
    EXPECT_EQ(0.0, width);
    EXPECT_EQ(0.0, height);
}
