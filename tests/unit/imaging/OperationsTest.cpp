// Image operations: fill, flip, reverse, rotate, trim, colour changes, DIB hand-over,
// device context, painting, palettes, memory files.
#include "TestImages.h"
#include <gtest/gtest.h>
#include <vector>

using namespace testimg;

namespace {

TEST(Operations, FillFlipReverse)
{
    for (int bpp : {1, 4, 8, 24}) {
        LBitmapBase b;
        MakePattern(b, 13, 7, bpp);
        LBitmapBase original(b);
        ASSERT_EQ(SUCCESS, b.Flip());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(PixelRgb(original, x, 6 - y), PixelRgb(b, x, y)) << bpp;
        ASSERT_EQ(SUCCESS, b.Copy(original));
        ASSERT_EQ(SUCCESS, b.Reverse());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(PixelRgb(original, 12 - x, y), PixelRgb(b, x, y)) << bpp;
        // A colour the image can show exactly (palette images take the nearest entry).
        unsigned c = PixelRgb(original, 3, 2);
        ASSERT_EQ(SUCCESS, b.Fill(RGB(c >> 16, (c >> 8) & 255, c & 255)));
        EXPECT_EQ(c, PixelRgb(b, 12, 6)) << bpp;
        EXPECT_EQ(c, PixelRgb(b, 0, 0)) << bpp;
    }
    LBitmapBase empty;
    EXPECT_EQ(LERR_NO_BITMAP, empty.Flip());
    EXPECT_EQ(LERR_NO_BITMAP, empty.Fill(0));
}

TEST(Operations, LargeImagesMadeAfterOthersOfTheirSizeStartBlack)
{
    // Large enough (1600 x 1200 x 24 bits, 5.8 MB) that the memory of a freed image of the same
    // size is taken again; whether freed by Free or by the bitmap going, the new one is all 0.
    const int width = 1600, height = 1200;
    for (bool byFree : {true, false, true}) {
        {
            LBitmapBase filled;
            ASSERT_EQ(SUCCESS, filled.Create(width, height, 24));
            ASSERT_EQ(SUCCESS, filled.Fill(RGB(200, 100, 50)));
            if (byFree)
                filled.Free();
        }
        LBitmapBase fresh;
        ASSERT_EQ(SUCCESS, fresh.Create(width, height, 24));
        std::vector<BYTE> row(fresh.GetBytesPerLine()), black(row.size(), 0);
        for (int y = 0; y < height; y += 7) {
            fresh.GetRow(y, row.data(), row.size());
            ASSERT_EQ(black, row) << "row " << y << (byFree ? ", freed" : ", destroyed");
        }
        EXPECT_EQ(width, fresh.GetWidth());
        EXPECT_EQ(height, fresh.GetHeight());
    }
}

TEST(Operations, QuarterTurnsAreExactAndClockwise)
{
    for (int bpp : {1, 8, 24}) {
        LBitmapBase b;
        MakePattern(b, 9, 5, bpp);
        LBitmapBase original(b);
        ASSERT_EQ(SUCCESS, b.Rotate(9000, ROTATE_RESIZE, RGB(255, 255, 255)));
        ASSERT_EQ(5, b.GetWidth());
        ASSERT_EQ(9, b.GetHeight());
        // Clockwise: the left column, read bottom to top, becomes the top row.
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelRgb(original, 0, 4 - x), PixelRgb(b, x, 0)) << bpp;
        ASSERT_EQ(SUCCESS, b.Rotate(27000, ROTATE_RESIZE, 0));
        EXPECT_EQ(0, MaxDifference(original, b)) << bpp;
        ASSERT_EQ(SUCCESS, b.Rotate(-18000, ROTATE_RESIZE, 0));
        EXPECT_EQ(PixelRgb(original, 8, 4), PixelRgb(b, 0, 0));
    }
}

TEST(Operations, RotationByAnyAngleEnlargesAndFillsTheCorners)
{
    LBitmapBase b;
    b.Create(200, 100, 24);
    b.Fill(RGB(0, 0, 0));
    b.SetXResolution(200);
    ASSERT_EQ(SUCCESS, b.Rotate(4500, ROTATE_RESIZE, RGB(255, 255, 255)));
    // 200 x 100 turned by 45 degrees needs (200 + 100) / sqrt(2) = 212.1 pixels each way.
    EXPECT_EQ(213, b.GetWidth());
    EXPECT_EQ(213, b.GetHeight());
    EXPECT_EQ(200, b.GetXResolution());
    EXPECT_EQ(0xFFFFFFu, PixelRgb(b, 0, 0));
    EXPECT_EQ(0xFFFFFFu, PixelRgb(b, 212, 212));
    EXPECT_EQ(0u, PixelRgb(b, 106, 106));

    LBitmapBase same;
    same.Create(200, 100, 24);
    same.Fill(RGB(0, 0, 0));
    ASSERT_EQ(SUCCESS, same.Rotate(-300, 0, RGB(255, 255, 255)));
    EXPECT_EQ(200, same.GetWidth());
    EXPECT_EQ(100, same.GetHeight());
}

TEST(Operations, SmallRotationTurnsAHorizontalLine)
{
    // A black line across a white image, turned by -3 degrees (counter-clockwise): its right
    // end rises.
    LBitmapBase b;
    b.Create(400, 200, 24);
    b.Fill(RGB(255, 255, 255));
    HDC dc = b.CreateLeadDC();
    ASSERT_NE(nullptr, dc);
    RECT line = {0, 99, 400, 101};
    FillRect(dc, &line, (HBRUSH)GetStockObject(BLACK_BRUSH));
    b.DeleteLeadDC(dc);
    ASSERT_EQ(SUCCESS, b.Rotate(-300, ROTATE_RESIZE, RGB(255, 255, 255)));
    auto darkestRow = [&](int x) {
        int best = -1;
        unsigned bestValue = 0x1000000;
        for (int y = 0; y < b.GetHeight(); ++y) {
            unsigned v = PixelRgb(b, x, y) & 0xFF;
            if (v < bestValue) {
                bestValue = v;
                best = y;
            }
        }
        return best;
    };
    int left = darkestRow(60), right = darkestRow(b.GetWidth() - 60);
    EXPECT_GT(left - right, 10);
}

TEST(Operations, TrimCutsToTheRectangle)
{
    for (int bpp : {1, 4, 24}) {
        LBitmapBase b;
        MakePattern(b, 30, 20, bpp);
        LBitmapBase original(b);
        ASSERT_EQ(SUCCESS, b.Trim(5, 3, 11, 7));
        EXPECT_EQ(11, b.GetWidth());
        EXPECT_EQ(7, b.GetHeight());
        EXPECT_EQ(PixelRgb(original, 5, 3), PixelRgb(b, 0, 0));
        EXPECT_EQ(PixelRgb(original, 15, 9), PixelRgb(b, 10, 6));
        EXPECT_EQ(LERR_INV_PARAMETER, b.Trim(5, 0, 7, 7));
        EXPECT_EQ(LERR_INV_PARAMETER, b.Trim(0, 0, 0, 1));
        EXPECT_EQ(11, b.GetWidth());
    }
}

TEST(Operations, IntensityContrastInvert)
{
    struct Case { const char* name; int (LBitmap::*op)(int); int value; BYTE in; BYTE out; };
    const Case cases[] = {
        {"brighten half", &LBitmap::ChangeIntensity, 500, 100, 178},
        {"darken half", &LBitmap::ChangeIntensity, -500, 100, 50},
        {"no change", &LBitmap::ChangeIntensity, 0, 77, 77},
        {"more contrast", &LBitmap::ChangeContrast, 500, 100, 73},
        {"less contrast", &LBitmap::ChangeContrast, -500, 100, 114},
        {"flat grey", &LBitmap::ChangeContrast, -1000, 10, 128},
    };
    for (const Case& c : cases) {
        LBitmap b;
        b.Create(4, 2, 24);
        b.Fill(RGB(c.in, c.in, c.in));
        ASSERT_EQ(SUCCESS, (b.*c.op)(c.value)) << c.name;
        EXPECT_EQ((unsigned)c.out, PixelRgb(b, 3, 1) & 0xFF) << c.name;
    }
    LBitmap b;
    b.Create(4, 2, 24);
    b.Fill(RGB(10, 20, 30));
    ASSERT_EQ(SUCCESS, b.Invert());
    EXPECT_EQ(0xF5EBE1u, PixelRgb(b, 0, 0));
    EXPECT_EQ(LERR_INV_PARAMETER, b.ChangeIntensity(1001));
}

TEST(Operations, DibRoundTripKeepsPixelsPaletteAndResolution)
{
    for (int bpp : {1, 4, 8, 24}) {
        LBitmapBase b;
        MakePattern(b, 21, 11, bpp);
        b.SetXResolution(300);
        b.SetYResolution(300);
        HGLOBAL dib = b.ConvertToDIB();
        ASSERT_NE(nullptr, dib);
        BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
        EXPECT_EQ(bpp, h->biBitCount);
        EXPECT_GT(h->biHeight, 0) << "bottom-up";
        size_t entries = bpp <= 8 ? (size_t)1 << bpp : 0;
        EXPECT_EQ(40 + entries * 4 + (size_t)((21 * bpp + 31) / 32 * 4) * 11, GlobalSize(dib));
        GlobalUnlock(dib);
        LBitmapBase back;
        ASSERT_EQ(SUCCESS, LChange::ChangeFromDIB(&back, dib));
        EXPECT_EQ(0, MaxDifference(b, back)) << bpp;
        EXPECT_EQ(300, back.GetXResolution());
        HGLOBAL moved = LChange::ChangeToDIB(&back);
        EXPECT_NE(nullptr, moved);
        EXPECT_FALSE(back.IsAllocated());
        GlobalFree(moved);
    }
}

TEST(Operations, LeadDcDrawsIntoTheImage)
{
    LBitmapBase b;
    b.Create(50, 40, 24);
    b.Fill(RGB(255, 255, 255));
    HDC dc = b.CreateLeadDC();
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(nullptr, b.CreateLeadDC()) << "one drawing context at a time";
    RECT r = {10, 5, 20, 15};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    EXPECT_TRUE(b.DeleteLeadDC(dc));
    EXPECT_EQ(0xFF0000u, PixelRgb(b, 10, 5));
    EXPECT_EQ(0xFF0000u, PixelRgb(b, 19, 14));
    EXPECT_EQ(0xFFFFFFu, PixelRgb(b, 20, 15));
}

unsigned ScreenPixel(HDC dc, int x, int y)
{
    COLORREF c = GetPixel(dc, x, y);
    return (unsigned)GetRValue(c) << 16 | (unsigned)GetGValue(c) << 8 | GetBValue(c);
}

TEST(Operations, PaintCopiesAndAndsWithSourceAndDestinationRectangles)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 100;
    bi.bmiHeader.biHeight = -100;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    RECT all = {0, 0, 100, 100};
    HBRUSH grey = CreateSolidBrush(RGB(200, 100, 50));
    FillRect(dc, &all, grey);
    DeleteObject(grey);

    LBitmapBase picture;
    picture.Create(10, 10, 24);
    picture.Fill(RGB(255, 255, 255));
    HDC pdc = picture.CreateLeadDC();
    RECT topHalf = {0, 0, 10, 5};
    FillRect(pdc, &topHalf, (HBRUSH)GetStockObject(BLACK_BRUSH));
    picture.DeleteLeadDC(pdc);

    // Source: the top half only (top-left coordinates converted to the bitmap's own).
    RECT src = {0, 0, 10, 5};
    ASSERT_EQ(SUCCESS, picture.RectToBitmap(TOP_LEFT, &src));
    EXPECT_EQ(5, src.top);
    EXPECT_EQ(10, src.bottom);
    picture.SetSrcRect(&src);
    RECT dst = {0, 0, 20, 10};
    picture.SetDstRect(&dst);
    SetStretchBltMode(dc, COLORONCOLOR);
    ASSERT_EQ(SUCCESS, picture.Paint(dc, SRCCOPY));
    GdiFlush();
    EXPECT_EQ(0u, ScreenPixel(dc, 19, 9));
    EXPECT_EQ(0xC86432u, ScreenPixel(dc, 20, 10));

    // SRCAND: white leaves the page, black darkens it.
    RECT whole = {0, 0, 10, 10};
    picture.SetSrcRect(&whole);
    RECT dst2 = {50, 50, 60, 60};
    picture.SetDstRect(&dst2);
    ASSERT_EQ(SUCCESS, picture.Paint(dc, SRCAND));
    GdiFlush();
    EXPECT_EQ(0u, ScreenPixel(dc, 55, 52));
    EXPECT_EQ(0xC86432u, ScreenPixel(dc, 55, 57));

    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
}

// A palette image painted into a metafile keeps its colours when the metafile is played.
TEST(Operations, PaletteImagesKeepTheirColoursInAMetafile)
{
    for (int bpp : {1, 4, 8}) {
        LBitmapBase picture;
        ASSERT_EQ(SUCCESS, picture.Create(8, 8, bpp));
        HPALETTE p = picture.GetPalette();
        ASSERT_NE(nullptr, p);
        PALETTEENTRY e[2] = {{0, 0, 255, 0}, {255, 255, 255, 0}};
        SetPaletteEntries(p, 0, 2, e);
        ASSERT_EQ(SUCCESS, picture.SetPalette(p));
        DeleteObject(p);
        picture.Fill(RGB(0, 0, 255));
        RECT whole = {0, 0, 8, 8};
        picture.SetSrcRect(&whole);
        picture.SetDstRect(&whole);
        HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(SUCCESS, picture.Paint(emf, SRCCOPY));
        HENHMETAFILE played = CloseEnhMetaFile(emf);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, target);
        FillRect(dc, &whole, (HBRUSH)GetStockObject(WHITE_BRUSH));
        ASSERT_TRUE(PlayEnhMetaFile(dc, played, &whole));
        EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 4, 4) & 0xFFFFFF) << bpp << " bits";
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
        DeleteEnhMetaFile(played);
    }
}

TEST(Operations, PalettesFollowTheImage)
{
    LBitmapBase b;
    MakePattern(b, 8, 8, 8);
    HPALETTE p = b.GetPalette();
    ASSERT_NE(nullptr, p);
    PALETTEENTRY e[256];
    EXPECT_EQ(256u, GetPaletteEntries(p, 0, 256, e));
    e[0] = PALETTEENTRY{1, 2, 3, 0};
    SetPaletteEntries(p, 0, 1, e);
    ASSERT_EQ(SUCCESS, b.SetPalette(p));
    DeleteObject(p);
    HDC screen = GetDC(nullptr);
    HPALETTE paint = b.CreatePaintPalette(screen);
    EXPECT_NE(nullptr, paint);
    DeleteObject(paint);
    LBitmapBase rgb;
    rgb.Create(4, 4, 24);
    EXPECT_EQ(nullptr, rgb.GetPalette());
    paint = rgb.CreatePaintPalette(screen);
    EXPECT_NE(nullptr, paint);
    DeleteObject(paint);
    ReleaseDC(nullptr, screen);
}

TEST(Operations, ClipboardGetsTheDibWithoutBeingEmptied)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    memcpy(GlobalLock(text), "hello", 6);
    GlobalUnlock(text);
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();

    LBitmapBase b;
    MakePattern(b, 16, 8, 24);
    ASSERT_EQ(SUCCESS, b.CopyToClipboard(nullptr));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    HGLOBAL dib = GetClipboardData(CF_DIB);
    ASSERT_NE(nullptr, dib);
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_EQ(16, h->biWidth);
    GlobalUnlock(dib);
    EmptyClipboard();
    CloseClipboard();
}

TEST(MemoryFile, PngInMemoryRoundTrip)
{
    LBitmapBase b;
    MakePattern(b, 70, 33, 24);
    b.SetXResolution(240);
    b.SetYResolution(240);
    LMemoryFile mem(&b);
    LBuffer buffer(b.GetBytesPerLine() * b.GetHeight());
    ASSERT_EQ(SUCCESS, mem.SaveBitmap(&buffer, FILE_PNG, 0, 0));
    ASSERT_GT(buffer.GetSize(), 8u);
    EXPECT_EQ(0, memcmp(buffer.Lock(), "\x89PNG", 4));
    LFILEINFO info;
    ASSERT_EQ(SUCCESS, mem.GetInfo(buffer, &info));
    EXPECT_EQ(FILE_PNG, info.Format);
    EXPECT_EQ(70, info.Width);
    EXPECT_EQ(240, info.XResolution);
    LBitmapBase back;
    LMemoryFile reader(&back);
    ASSERT_EQ(SUCCESS, reader.LoadBitmap(buffer));
    EXPECT_EQ(0, MaxDifference(b, back));
    EXPECT_EQ(240, back.GetYResolution());

    LBuffer junk("junk", 4);
    EXPECT_EQ(LERR_FILE_FORMAT, reader.GetInfo(junk, &info));
    EXPECT_NE(SUCCESS, reader.LoadBitmap(junk));
    EXPECT_EQ(70, back.GetWidth()) << "a failed load keeps the image";
}

} // namespace

namespace {

TEST(MemoryFile, PngReadsBackExactlyWhateverTheRowsAndTheSpeed)
{
    // Rows a page has: blank ones, repeated ones, black ones (first and later), varied ones.
    auto makePage = [](LBitmapBase& b, int bpp) {
        MakePattern(b, 61, 24, bpp);
        std::vector<BYTE> white(b.GetBytesPerLine(), 0xFF), black(b.GetBytesPerLine(), 0), varied;
        for (int y : {0, 1, 9, 10, 11})
            b.PutRowCol(y, 0, black.data(), black.size());
        for (int y : {3, 4, 5, 15, 16})
            b.PutRowCol(y, 0, white.data(), white.size());
        varied.resize(b.GetBytesPerLine());
        b.GetRow(20, varied.data(), varied.size());
        b.PutRowCol(21, 0, varied.data(), varied.size());
    };
    for (int bpp : {1, 8, 24}) {
        for (unsigned flags : {0u, (unsigned)SAVE_FAST}) {
            LBitmapBase b;
            makePage(b, bpp);
            LMemoryFile mem(&b);
            LBuffer buffer;
            ASSERT_EQ(SUCCESS, mem.SaveBitmap(&buffer, FILE_PNG, 0, 0, flags)) << bpp << " " << flags;
            LBitmapBase back;
            LMemoryFile reader(&back);
            ASSERT_EQ(SUCCESS, reader.LoadBitmap(buffer)) << bpp << " " << flags;
            EXPECT_EQ(bpp, back.GetBitsPerPixel());
            EXPECT_EQ(0, MaxDifference(b, back)) << bpp << " " << flags;
            for (int y = 0; y < b.GetHeight(); ++y)
                ASSERT_EQ(PixelRgb(b, 60, y), PixelRgb(back, 60, y)) << bpp << " " << flags << " row " << y;
        }
    }
}

TEST(TwainWithoutSources, AcquireFailsWithACode)
{
    // The system's source manager here has no source: acquisition fails cleanly.
    LTwain twain;
    LBitmapBase page;
    twain.SetBitmap(&page);
    int rc = twain.Acquire(LTWAIN_NATIVE_TRANSFER);
    EXPECT_TRUE(rc == LERR_TWAIN_FAILED || rc == LERR_TWAIN_NOT_AVAILABLE) << rc;
    EXPECT_FALSE(page.IsAllocated());
}

} // namespace
