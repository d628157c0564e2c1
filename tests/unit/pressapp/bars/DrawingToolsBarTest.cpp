/*
 * Checks what the combos hold through up to three routes: the combo's own selection, the bar's
 * getters and the frame's getters, so a value that reaches one but not the others shows up. The
 * list index links it all: it picks the entry in the tables below, the picture in the image list
 * and the number kept in the stored record. Picture tests draw from the image lists into a 25 by
 * 10 memory bitmap and read pixels back. Persistence tests restart the frame and compare the
 * record with the settings the new bar holds.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "BarTestFixture.h"
#include "ColorComboBox.h"
#include "ComboLineWidth.h"

// The drawing-tools bar and the two picture combos in a real main frame: colour, width and
// eraser-size round trips, the colour and width kept equal on both bars, and the settings
// written when the bar goes.
namespace {

class DrawingToolsBarTest : public BarTestFixture {
protected:
    DrawingToolsBarTest() : BarTestFixture("DrawingToolsBarTest") {}
};

// COLORREF keeps red in its lowest byte, so 0x000080 is Maroon and 0x800000 is Navy. The order is
// part of the test, as positions are compared with combo selections. The last entry, Auto, has a
// bit set in the high byte, which RGB() leaves at zero.
const COLORREF kColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0,
                            0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x20000000};
// Runs parallel to kColors: index 9 gives 0x0000FF there and "Red" here, so a change to one table
// needs the same change in the other.
const char* const kColorNames[] = {"Black", "Maroon", "Green",  "Olive",   "Navy", "Purple", "Teal",  "Gray", "Silver",
                                   "Red",   "Lime",   "Yellow", "Blue", "Fuchsia", "Aqua",   "White", "Auto"};

}  // namespace

TEST_F(DrawingToolsBarTest, FirstStartShowsBlackWidthZeroAndTheLargestEraser) {
    CDrawingToolsBar& bar = DrawBar();
    EXPECT_EQ(0, bar.m_ComboLineColor.GetCurSel());
    EXPECT_EQ(0, bar.m_ComboLineWidth.GetCurSel());
    // This is entry 6 of the list, the index that the stored-record cases below expect as the
    // default.
    EXPECT_EQ("32x32", Text(bar.m_ComboEraseSize));
    EXPECT_EQ(32, m_frame->GetEraseSize());
    const std::vector<std::string> sizes = {"1x1", "2x2", "3x3", "4x4", "8x8", "16x16", "32x32"};
    EXPECT_EQ(sizes, Texts(bar.m_ComboEraseSize));
}

TEST_F(DrawingToolsBarTest, ColourListsHoldTheTable) {
    for (CColorComboBox* combo : {&DrawBar().m_ComboLineColor, &TextBar().m_ComboTextColor}) {
        ASSERT_EQ(17, combo->GetCount());
        EXPECT_EQ(17, combo->GetSwatches().GetImageCount());
        for (int i = 0; i < 17; ++i) {
            char text[32] = {};
            COMBOBOXEXITEMA item = {};
            // The mask decides which fields GetItem fills; the text is copied into the buffer
            // given by pszText and cchTextMax.
            item.mask = CBEIF_TEXT | CBEIF_IMAGE;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ASSERT_TRUE(combo->GetItem(&item));
            EXPECT_STREQ(kColorNames[i], text);
            // Picture i has to belong to item i, since the swatch test later draws by the same
            // index.
            EXPECT_EQ(i, item.iImage);
            EXPECT_STREQ(kColorNames[i], GetColorTableText(i));
        }
    }
}

TEST_F(DrawingToolsBarTest, ColoursRoundTripOnBothBars) {
    for (int i = 0; i < 17; ++i) {
        DrawBar().SetLineColor(kColors[i]);
        TextBar().SetLineColor(kColors[i]);
        // The value 1 is not in the table, so a getter that returns true without writing its
        // result still fails the comparisons below.
        COLORREF a = 1, b = 1;
        EXPECT_TRUE(DrawBar().GetLineColor(a)) << kColorNames[i];
        EXPECT_TRUE(TextBar().GetLineColor(b)) << kColorNames[i];
        EXPECT_EQ(kColors[i], a);
        EXPECT_EQ(kColors[i], b);
        EXPECT_EQ(i, DrawBar().m_ComboLineColor.GetCurSel());
    }
    // Colours outside the table leave the lists as they were.
    DrawBar().SetLineColor(0x0000FF);
    // Matching takes in all 32 bits: dropping the high byte would turn 0x01000000 into Black, and
    // 0x20000001 is one bit away from Auto.
    for (COLORREF odd : {0x123456u, 0x01000000u, 0x20000001u}) {
        DrawBar().SetLineColor(odd);
        COLORREF got = 0;
        EXPECT_TRUE(DrawBar().GetLineColor(got));
        EXPECT_EQ(0x0000FFu, got) << std::hex << odd;
    }
    // No selection: no colour.
    DrawBar().m_ComboLineColor.SetCurSel(-1);
    COLORREF none = 0;
    EXPECT_FALSE(DrawBar().GetLineColor(none));
}

// The choice is made on one bar and read from the other, then the direction is swapped, so both
// ways are covered for colour and for width.
TEST_F(DrawingToolsBarTest, ChoosingAColourOrWidthOnOneBarSetsTheOther) {
    Choose(DrawBar().m_ComboLineColor, 16);   // Auto
    COLORREF color = 0;
    EXPECT_TRUE(TextBar().GetLineColor(color));
    // Auto travels as its marker value and is not resolved to a real colour on the way.
    EXPECT_EQ(0x20000000u, color);
    EXPECT_TRUE(m_frame->GetLineColor(color));
    EXPECT_EQ(0x20000000u, color);
    Choose(TextBar().m_ComboTextColor, 9);    // Red
    EXPECT_TRUE(m_frame->GetLineColor(color));
    EXPECT_EQ(0x0000FFu, color);
    Choose(DrawBar().m_ComboLineWidth, 3);
    int width = 0;
    EXPECT_TRUE(TextBar().GetLineWidth(width));
    // Entry 3 of the width list stands for 3000; the getters return the width, not the index.
    EXPECT_EQ(3000, width);
    Choose(TextBar().m_ComboLineWidth, 1);
    EXPECT_TRUE(m_frame->GetLineWidth(width));
    EXPECT_EQ(1000, width);
    // The frame's setters reach both bars; pushing Auto selects Auto.
    m_frame->SetLineColor(0x20000000);
    EXPECT_EQ(16, DrawBar().m_ComboLineColor.GetCurSel());
    EXPECT_EQ(16, TextBar().m_ComboTextColor.GetCurSel());
    m_frame->SetLineWidth(4000);
    EXPECT_EQ(4, DrawBar().m_ComboLineWidth.GetCurSel());
    EXPECT_EQ(4, TextBar().m_ComboLineWidth.GetCurSel());
}

TEST_F(DrawingToolsBarTest, WidthsTheirTextsAndPens) {
    // The sample pen is one pixel wider for each step of 1000: width 0 draws with 1, width 3000
    // with 4. Zero still needs a visible line, and its text is 0.001'' rather than zero.
    struct Case {
        int width;
        const char* text;
        int pen;
    } cases[] = {{0, "0.001''", 1}, {1000, "0.01''", 2}, {2000, "0.02''", 3}, {3000, "0.03''", 4}, {4000, "0.04''", 5}};
    CComboLineWidth& combo = DrawBar().m_ComboLineWidth;
    ASSERT_EQ(5, combo.GetWidthCount());
    ASSERT_EQ(5, combo.GetCount());
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.width, combo.GetWidthAt(i));
        char text[32] = {};
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(combo.GetItem(&item));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(c.pen, CComboLineWidth::SamplePenWidth(c.width)) << c.width;
        DrawBar().SetLineWidth(c.width);
        int got = -1;
        EXPECT_TRUE(DrawBar().GetLineWidth(got));
        EXPECT_EQ(c.width, got);
    }
    // Widths not in the list leave it as it was; no selection gives no width.
    for (int odd : {1500, -1, 5000}) {
        // The loop above ended with 4000 selected, which is why that value is expected. 1500 lies
        // between two entries and is not rounded to either.
        DrawBar().SetLineWidth(odd);
        int got = -1;
        EXPECT_TRUE(DrawBar().GetLineWidth(got));
        EXPECT_EQ(4000, got) << odd;
    }
    combo.SetCurSel(-1);
    int none = 0;
    EXPECT_FALSE(DrawBar().GetLineWidth(none));
    // This combo has no window behind it, so the getter must report failure, and the setter below
    // passes simply by returning.
    CComboLineWidth unmade;
    EXPECT_FALSE(unmade.GetLineWidth(none));
    unmade.SetLineWidth(1000);
}

TEST_F(DrawingToolsBarTest, SampleLinesHaveTheirPenWidths) {
    CImageList* pictures = DrawBar().m_ComboLineWidth.GetImageList();
    ASSERT_NE(nullptr, pictures);
    ASSERT_EQ(5, pictures->GetImageCount());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // A new memory DC holds only a one-pixel monochrome bitmap, so a colour bitmap has to be
    // selected before anything is drawn.
    ASSERT_TRUE(bitmap.CreateBitmap(25, 10, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    for (int i = 0; i < 5; ++i) {
        // Red keeps pixels the picture leaves unpainted from being counted as black.
        dc.FillSolidRect(0, 0, 25, 10, RGB(255, 0, 0));
        pictures->Draw(&dc, i, CPoint(0, 0), ILD_NORMAL);
        int black = 0;
        // Counts black pixels down column 12, the middle of the 25. The line is horizontal, so the
        // count is its thickness: 4 for width 3000.
        for (int y = 0; y < 10; ++y) black += ::GetPixel(dc.m_hDC, 12, y) == RGB(0, 0, 0);
        EXPECT_EQ(CComboLineWidth::SamplePenWidth(DrawBar().m_ComboLineWidth.GetWidthAt(i)), black) << i;
    }
    // The first bitmap goes back in because GDI does not delete one that is still selected, and
    // bitmap is destroyed before dc.
    dc.SelectObject(old);
}

// Each picture is its own: a colour's swatch is a black frame around that colour, and a sample
// line leaves the rows above and below it white, whatever picture lies beside it in the list.
TEST_F(DrawingToolsBarTest, EveryPictureShowsOnlyItsOwnSwatchOrLine) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(25, 10, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Sixteen-bit pictures keep five bits of each channel.
    auto similar = [](COLORREF a, COLORREF b) {
        // Losing the low three bits can shift a channel by up to 7, so each channel is compared by
        // itself with a tolerance of 8.
        for (int shift : {0, 8, 16})
            if (std::abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 8) return false;
        return true;
    };
    for (CColorComboBox* combo : {&DrawBar().m_ComboLineColor, &TextBar().m_ComboTextColor}) {
        CImageList& swatches = combo->GetSwatches();
        // Stops before index 16: Auto is a marker, not a colour its swatch could be compared with.
        for (int i = 0; i < 16; ++i) {
            // Nearly black but not black, so a frame pixel left unpainted fails the exact
            // comparison below.
            dc.FillSolidRect(0, 0, 25, 10, RGB(1, 2, 3));
            swatches.Draw(&dc, i, CPoint(0, 0), ILD_NORMAL);
            for (CPoint frame : {CPoint(0, 0), CPoint(9, 0), CPoint(0, 9), CPoint(9, 9), CPoint(5, 0), CPoint(9, 5)})
                EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc.m_hDC, frame.x, frame.y)) << kColorNames[i];
            // With a frame one pixel thick around a 10 by 10 swatch, the colour fills 1 to 8 in
            // both directions; these points are its two corners and its middle.
            for (CPoint inside : {CPoint(1, 1), CPoint(5, 5), CPoint(8, 8)})
                EXPECT_TRUE(similar(kColors[i], ::GetPixel(dc.m_hDC, inside.x, inside.y))) << kColorNames[i];
        }
    }
    for (CComboLineWidth* combo : {&DrawBar().m_ComboLineWidth, &TextBar().m_ComboLineWidth}) {
        CImageList* samples = combo->GetImageList();
        ASSERT_NE(nullptr, samples);
        for (int i = 0; i < samples->GetImageCount(); ++i) {
            dc.FillSolidRect(0, 0, 25, 10, RGB(1, 2, 3));
            samples->Draw(&dc, i, CPoint(0, 0), ILD_NORMAL);
            // The thickest line takes 5 of the 10 rows, so the first and last row stay white
            // across the full width.
            for (int x = 0; x < 25; ++x)
                for (int y : {0, 9}) EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc.m_hDC, x, y)) << i << " " << x;
            // The one-pixel line stops short of the last column; no wider neighbour's end reaches in.
            if (i == 0) {
                EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc.m_hDC, 24, 5));
            }
        }
    }
    dc.SelectObject(old);
}

TEST_F(DrawingToolsBarTest, EraserSizes) {
    const int sizes[] = {1, 2, 3, 4, 8, 16, 32};
    for (int i = 0; i < 7; ++i) {
        DrawBar().m_ComboEraseSize.SetCurSel(i);
        int size = 0;
        EXPECT_TRUE(DrawBar().GetEraseSize(size));
        EXPECT_EQ(sizes[i], size) << i;
        EXPECT_EQ(sizes[i], m_frame->GetEraseSize()) << i;
    }
    DrawBar().m_ComboEraseSize.SetCurSel(-1);
    int size = 0;
    EXPECT_FALSE(DrawBar().GetEraseSize(size));
    // With nothing selected the bar reports failure and the frame falls back to 1, not to the last
    // size chosen.
    EXPECT_EQ(1, m_frame->GetEraseSize());
}

TEST_F(DrawingToolsBarTest, ResetButtonsReleasesTheEightTools) {
    const UINT tools[] = {ID_DRAWINGTOOLS_RECTANGLE, ID_DRAWINGTOOLS_CIRCLE, ID_DRAWINGTOOLS_ELLIPSE,
                          ID_DRAWINGTOOLS_POLYGON,   ID_DRAWINGTOOLS_LINE,   ID_DRAWINGTOOLS_FREEHAND,
                          ID_DRAWINGTOOLS_ERASER,    ID_DRAWINGTOOLS_UNERASER};
    CToolBarCtrl& ctrl = DrawBar().GetToolBarCtrl();
    for (UINT id : tools) {
        ctrl.CheckButton((int)id, TRUE);
        // Proves the button was really down first; otherwise the check after ResetButtons would
        // pass without any effect.
        EXPECT_TRUE(ctrl.IsButtonChecked((int)id)) << id;
        DrawBar().ResetButtons();
        EXPECT_FALSE(ctrl.IsButtonChecked((int)id)) << id;
    }
}

TEST_F(DrawingToolsBarTest, SettingsAreWrittenAsTheBarGoesAndOnlyTheEraserSurvives) {
    Choose(DrawBar().m_ComboLineColor, 9);   // Red
    Choose(DrawBar().m_ComboLineWidth, 2);   // 0.02''
    DrawBar().m_ComboEraseSize.SetCurSel(4);  // 8x8
    // The old bar writes its record while closing and the new one reads it, so the checks below
    // fetch the bar again through DrawBar().
    RestartFrame();
    DRAWINGTOOLSBARSETTINGS stored = {};
    ASSERT_TRUE(ReadRecord("DRAWINGTOOLSBARSETTINGS", stored));
    EXPECT_EQ(9, stored.colorIndex);
    EXPECT_EQ(2, stored.lineWidthIndex);
    EXPECT_EQ(4, stored.eraseSizeIndex);
    // The loaded settings still hold 9 and 2, although the combos below show 0: the settings are
    // not updated when the frame pushes its defaults.
    EXPECT_EQ(0, memcmp(&stored, &DrawBar().GetSettings(), sizeof stored));
    // The frame's default drawing attributes replace colour and width after the start.
    EXPECT_EQ(0, DrawBar().m_ComboLineColor.GetCurSel());
    EXPECT_EQ(0, DrawBar().m_ComboLineWidth.GetCurSel());
    EXPECT_EQ("8x8", Text(DrawBar().m_ComboEraseSize));
    EXPECT_EQ(8, m_frame->GetEraseSize());
}

TEST_F(DrawingToolsBarTest, StoredRecordsOfEveryShape) {
    // The stored values are written as raw 32-bit integers in the order colour, width, eraser; an
    // empty list writes no record. A short record overrides only what it covers, so {7} gives {7,
    // 0, 6}. One value too many discards the whole record.
    struct Case {
        const char* label;
        std::vector<int32_t> stored;
        int32_t expected[3];
        int eraseSize;   // the frame's eraser size afterwards
    } cases[] = {
        {"missing", {}, {0, 0, 6}, 32},
        {"all three", {5, 3, 2}, {5, 3, 2}, 3},
        {"shorter: leading fields only", {7}, {7, 0, 6}, 32},
        {"longer: defaults", {1, 1, 1, 1}, {0, 0, 6}, 32},
        {"eraser index outside the list", {0, 0, 7}, {0, 0, 7}, 1},
        {"no selection stored", {-1, -1, -1}, {-1, -1, -1}, 1},
    };
    for (const Case& c : cases) {
        // Clearing the key first keeps the record of the previous case out of this one; the
        // missing case depends on it.
        RestartFrame([&] {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
            if (!c.stored.empty())
                WriteRecord("DRAWINGTOOLSBARSETTINGS", c.stored.data(), (int)(c.stored.size() * sizeof(int32_t)));
        });
        // Indexes outside the list, such as 7 or -1, are kept as loaded and not clamped; only the
        // eraser size falls back to 1.
        EXPECT_EQ(0, memcmp(c.expected, &DrawBar().GetSettings(), sizeof c.expected)) << c.label;
        EXPECT_EQ(c.eraseSize, m_frame->GetEraseSize()) << c.label;
    }
}
