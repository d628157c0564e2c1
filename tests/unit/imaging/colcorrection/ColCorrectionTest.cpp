// CColCorrection: requests of the document turned into huefix requests and applied.
#include "ColCorrection.h"
#include "huefix.h"
#include "TestImages.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace testimg;

namespace {

// 60 x 40, background (120, 100, 80) as R, G, B; a light patch top left, a dark one
// bottom right.
void MakePicture(LBitmapBase& b)
{
    b.Create(60, 40, 24);
    b.Fill(RGB(80, 100, 120));
    HDC dc = b.CreateLeadDC();
    RECT light = {5, 5, 15, 12}, dark = {40, 28, 50, 36};
    HBRUSH l = CreateSolidBrush(RGB(160, 180, 200)), d = CreateSolidBrush(RGB(60, 50, 40));
    FillRect(dc, &light, l);
    FillRect(dc, &dark, d);
    DeleteObject(l);
    DeleteObject(d);
    b.DeleteLeadDC(dc);
}

CORRECTIONPARAMS AreaRequest()
{
    CORRECTIONPARAMS p;
    memset(&p, 0, sizeof p);
    p.dFactor = 1.0;
    return p;
}

TEST(ColCorrection, AreaAMakesTheReferenceWhite)
{
    LBitmapBase source, dest;
    MakePicture(source);
    CORRECTIONPARAMS p = AreaRequest();
    p.rcAreaA = RECT{5, 5, 15, 12};
    CColCorrection c;
    ASSERT_TRUE(c.DoCorrection(&source, &dest, p, 0));
    EXPECT_EQ(0xFFFFFFu, PixelRgb(dest, 8, 8)) << "the light patch, at its place from the top";
    EXPECT_EQ(0x506478u, PixelRgb(source, 20, 20)) << "the source stays";
    // The background scales with the patch: red 80 * 255 / 160.
    EXPECT_EQ(128u, PixelRgb(dest, 20, 20) >> 16);
}

TEST(ColCorrection, BothAreasEmptyCallsTheLibraryWithoutAreas)
{
    LBitmapBase source, dest;
    MakePicture(source);
    CORRECTIONPARAMS p = AreaRequest();
    CColCorrection c;
    ASSERT_TRUE(c.DoCorrection(&source, &dest, p, 0));
    EXPECT_EQ(0, MaxDifference(source, dest));
}

TEST(ColCorrection, AreaBMakesTheReferenceBlack)
{
    LBitmapBase source, dest;
    MakePicture(source);
    CORRECTIONPARAMS p = AreaRequest();
    p.rcAreaB = RECT{40, 28, 50, 36};
    CColCorrection c;
    ASSERT_TRUE(c.DoCorrection(&source, &dest, p, 0));
    EXPECT_EQ(0u, PixelRgb(dest, 45, 30));
}

TEST(ColCorrection, RegionModesNeedColourAreas)
{
    LBitmapBase source, dest;
    MakePicture(source);
    CORRECTIONPARAMS p = AreaRequest();
    p.nMode = HUEFIX_MODE_FILL;
    p.nColor = 0x0000FF;
    CColCorrection c;
    EXPECT_FALSE(c.DoCorrection(&source, &dest, p, 0));
    EXPECT_FALSE(dest.IsAllocated()) << "an early return leaves the destination";
    p.rcColorAreas[0] = RECT{0, 0, 10, 10};
    p.nColorAreas = 1;
    ASSERT_TRUE(c.DoCorrection(&source, &dest, p, 0));
    EXPECT_EQ(0xFF0000u, PixelRgb(dest, 9, 9)) << "filled with red";
    EXPECT_EQ(PixelRgb(source, 10, 10), PixelRgb(dest, 10, 10));
}

TEST(ColCorrection, FailureOfTheLibraryIsReported)
{
    LBitmapBase source, dest;
    MakePicture(source);
    CORRECTIONPARAMS p = AreaRequest();
    p.dFactor = 5;   // outside what the library accepts
    CColCorrection c;
    EXPECT_FALSE(c.DoCorrection(&source, &dest, p, 0));
    p.dFactor = 1;
    p.nMode = 7;
    EXPECT_FALSE(c.DoCorrection(&source, &dest, p, 0));
}

} // namespace
