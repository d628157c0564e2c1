// The five shapes as the shown view paints them and as they print, checked at chosen pixels:
// outline colour and pen width at two zooms, the hollow inside, the open stroke, and the
// handles a selected line shows.
#include "ShapeFixture.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreyInverted = RGB(0x7F, 0x7F, 0x7F);   // white under a selection handle

struct Pixel {
    int x, y;
    COLORREF colour;
};

TEST_F(ShapeKindTest, EachKindAtItsPixels)
{
    const struct {
        const char* what;
        ShapeKindId kind;
        int zoom;
        int width;   // TEXTUNIT
        Pixel pixels[7];
    } cases[] = {
        // Frame (10, 10)-(40, 30) at 1:1: the one-pixel outline on x = 10 and x = 39.
        {"rectangle", KIND_RECTANGLE, 1, 0,
         {{10, 20, kRed}, {39, 20, kRed}, {25, 10, kRed}, {25, 29, kRed}, {11, 20, kWhite}, {9, 20, kWhite}, {25, 20, kWhite}}},
        {"rectangle 3 pixels wide", KIND_RECTANGLE, 1, 3000,
         {{9, 20, kRed}, {10, 20, kRed}, {11, 20, kRed}, {7, 20, kWhite}, {13, 20, kWhite}, {25, 20, kWhite}, {25, 11, kRed}}},
        {"rectangle at 2:1", KIND_RECTANGLE, 2, 0,
         {{20, 40, kRed}, {21, 40, kWhite}, {19, 40, kWhite}, {79, 40, kRed}, {50, 20, kRed}, {50, 59, kRed}, {50, 40, kWhite}}},
        {"rectangle 3000 units wide at 2:1", KIND_RECTANGLE, 2, 3000,
         {{19, 40, kRed}, {20, 40, kRed}, {21, 40, kRed}, {15, 40, kWhite}, {25, 40, kWhite}, {50, 40, kWhite}, {50, 20, kRed}}},
        // The ellipse touches the middles of its frame's sides, not its corners.
        {"ellipse", KIND_ELLIPSE, 1, 0,
         {{25, 10, kRed}, {10, 20, kRed}, {10, 10, kWhite}, {39, 29, kWhite}, {25, 20, kWhite}, {25, 8, kWhite}, {8, 20, kWhite}}},
        {"ellipse at 2:1", KIND_ELLIPSE, 2, 2000,
         {{50, 20, kRed}, {20, 40, kRed}, {20, 20, kWhite}, {50, 40, kWhite}, {79, 59, kWhite}, {15, 40, kWhite}, {79, 40, kRed}}},
        // Circle frame (15, 10)-(35, 30).
        {"circle", KIND_CIRCLE, 1, 0,
         {{25, 10, kRed}, {15, 20, kRed}, {34, 20, kRed}, {15, 10, kWhite}, {25, 20, kWhite}, {25, 8, kWhite}, {36, 20, kWhite}}},
        {"circle at 2:1", KIND_CIRCLE, 2, 0,
         {{50, 20, kRed}, {30, 40, kRed}, {50, 59, kRed}, {30, 20, kWhite}, {50, 40, kWhite}, {50, 19, kWhite}, {50, 21, kWhite}}},
        // Line (10, 10)-(40, 30).
        {"line", KIND_LINE, 1, 0,
         {{10, 10, kRed}, {25, 20, kRed}, {13, 12, kRed}, {25, 22, kWhite}, {25, 18, kWhite}, {10, 29, kWhite}, {39, 10, kWhite}}},
        {"line 4 pixels wide at 2:1", KIND_LINE, 2, 2000,
         {{50, 40, kRed}, {51, 40, kRed}, {49, 40, kRed}, {50, 46, kWhite}, {50, 34, kWhite}, {20, 58, kWhite}, {78, 22, kWhite}}},
        // The stroke (10, 10) -> (40, 10) -> (40, 30) is not closed back to its start.
        {"stroke", KIND_FREEHAND, 1, 0,
         {{20, 10, kRed}, {40, 20, kRed}, {25, 20, kWhite}, {20, 11, kWhite}, {41, 20, kWhite}, {10, 20, kWhite}, {30, 30, kWhite}}},
        {"stroke at 2:1", KIND_FREEHAND, 2, 0,
         {{40, 20, kRed}, {80, 40, kRed}, {50, 40, kWhite}, {40, 21, kWhite}, {81, 40, kWhite}, {79, 40, kWhite}, {60, 60, kWhite}}},
    };
    for (const auto& c : cases) {
        OpenPage(c.zoom);
        CTranspGraphClass* shape = Put(MakeShape(m_view, c.kind, kRed, c.width));
        Paint();
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelHex(p.colour), PixelHex(At(p.x, p.y))) << c.what << " at " << p.x << "," << p.y;
        EXPECT_EQ(1, shape->GetUndoCount()) << "the first screen drawing records a step: " << c.what;
        TearDown();
    }
}

TEST_F(ShapeKindTest, InvertedFrameDrawsNormalised)
{
    for (int inverted = 0; inverted < 2; ++inverted) {
        OpenPage(1);
        CRect frame(10000, 10000, 40000, 30000);
        if (inverted)
            frame.SetRect(40000, 30000, 10000, 10000);
        Put(new CTranspRectangle(m_view, frame, kRed, 0, 0));
        Paint();
        EXPECT_EQ(PixelHex(kRed), PixelHex(At(10, 20))) << inverted;
        EXPECT_EQ(PixelHex(kRed), PixelHex(At(39, 20))) << inverted;
        EXPECT_EQ(PixelHex(kWhite), PixelHex(At(40, 20))) << inverted;
        TearDown();
    }
}

TEST_F(ShapeKindTest, SelectedLineShowsThreeOrEightHandles)
{
    // First end (10, 10); probe A lies on the bottom-left handle of the frame the two ends
    // span and on no handle of the three-handle form; probe B on the middle handle of the
    // three-handle form (or the top-middle handle of the frame), away from the line.
    const struct {
        int x2, y2;
        bool eight;
    } cases[] = {
        {50, 13, false}, {50, 50, true}, {18, 18, true}, {17, 50, false}, {50, 17, false},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        auto* line = Put(new CTranspLine(m_view, 10000, 10000, c.x2 * 1000, c.y2 * 1000, 0, 0, 0));
        line->SetSelected(TRUE);
        Paint();
        EXPECT_EQ(PixelHex(c.eight ? kGreyInverted : kWhite), PixelHex(At(8, c.y2 + 1))) << c.x2 << "," << c.y2;
        if (!c.eight) {
            const int mx = (10 + c.x2) / 2, my = (10 + c.y2) / 2;
            const int px = c.x2 - 10 > 7 ? mx + 2 : mx - 3, py = c.x2 - 10 > 7 ? my - 3 : my + 2;
            EXPECT_EQ(PixelHex(kGreyInverted), PixelHex(At(px, py))) << "middle handle " << c.x2 << "," << c.y2;
        }
        TearDown();
    }
}

TEST_F(ShapeKindTest, OnePointStrokeShowsOnlyItsHandles)
{
    OpenPage(1);
    const POINT one[] = {{20000, 20000}};
    auto* stroke = Put(new CTranspFreehand(m_view, one, 1, kRed, 5000, 0));
    CRect frame;
    stroke->GetAlignRect(&frame);
    EXPECT_EQ(CRect(20000, 20000, 20001, 20001), frame);
    Paint();
    EXPECT_EQ(PixelHex(kWhite), PixelHex(At(20, 20)));
    stroke->SetSelected(TRUE);
    Paint();
    // The frame is less than a pixel: all handles centre on (20, 19), (19, 19), ...; their
    // overlapping inversions leave a grey border.
    EXPECT_EQ(PixelHex(kGreyInverted), PixelHex(At(16, 16)));
    EXPECT_EQ(PixelHex(kGreyInverted), PixelHex(At(23, 23)));
}

TEST_F(ShapeKindTest, PrintUsesDevicePixelsAndTheResolution)
{
    // 200 dots per inch: one page pixel of the tables is 2 device pixels; a width of 1500
    // units is Round(3) = 3 pixels.
    const struct {
        const char* what;
        ShapeKindId kind;
        Pixel pixels[4];
    } cases[] = {
        {"rectangle", KIND_RECTANGLE, {{20, 40, kRed}, {79, 40, kRed}, {50, 40, kWhite}, {16, 40, kWhite}}},
        {"circle", KIND_CIRCLE, {{50, 20, kRed}, {30, 40, kRed}, {50, 40, kWhite}, {32, 22, kWhite}}},
        {"line", KIND_LINE, {{50, 40, kRed}, {20, 20, kRed}, {50, 45, kWhite}, {20, 58, kWhite}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTranspGraphClass> shape(MakeShape(nullptr, c.kind, kRed, 1500));
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 120, 80);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        ::PatBlt(mem, 0, 0, 120, 80, WHITENESS);
        CSize resolution(200, 200);
        shape->Draw(CDC::FromHandle(mem), TRUE, &resolution);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelHex(p.colour), PixelHex(::GetPixel(mem, p.x, p.y))) << c.what << " at " << p.x << "," << p.y;
        EXPECT_EQ(0, shape->GetUndoCount()) << "printing records no step";
        ::SelectObject(mem, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(mem);
    }
}

}  // namespace
