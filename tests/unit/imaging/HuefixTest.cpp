// The colour-correction library, called by ordinal 1 with requests laid out as the program
// builds them (bottom-up DIB rows).
#include "huefix.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class Huefix : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA("huefix.dll");
        ASSERT_NE(nullptr, m_module);
        m_correct = reinterpret_cast<HuefixCorrectFunction>(reinterpret_cast<void*>(GetProcAddress(m_module, MAKEINTRESOURCEA(1))));
        ASSERT_NE(nullptr, m_correct);
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    // A 40 x 30 picture: background (120, 100, 80) B, G, R; a light patch and a dark patch.
    void MakePicture()
    {
        rowSize = (width * 3 + 3) / 4 * 4;
        source.assign((size_t)rowSize * height, 0);
        destination.assign(source.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, 120, 100, 80);
        for (int y = 2; y < 8; ++y)
            for (int x = 2; x < 10; ++x)
                Set(x, y, 200, 180, 160);
        for (int y = 20; y < 26; ++y)
            for (int x = 30; x < 36; ++x)
                Set(x, y, 40, 50, 60);
    }
    void Set(int x, int y, uint8_t b, uint8_t g, uint8_t r)
    {
        uint8_t* p = &source[(size_t)(height - 1 - y) * rowSize + x * 3];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    const uint8_t* Out(int x, int y) const { return &destination[(size_t)(height - 1 - y) * rowSize + x * 3]; }

    HuefixRequest Request()
    {
        HuefixRequest q;
        memset(&q, 0, sizeof q);
        q.size = sizeof q;
        q.width = width;
        q.height = height;
        q.rowSize = rowSize;
        q.rowOrder = 0;
        q.bytesPerPixel = 3;
        q.source = source.data();
        q.destination = destination.data();
        q.sourceChannels = q.targetChannels = 3;
        memset(q.whiteTarget, 0xFF, 3);
        q.factor = 1.0;
        return q;
    }
    HuefixArea Area(int kind, HuefixRect r) { return HuefixArea{r, 0, kind, 0}; }
    HuefixRegion Region(HuefixRect r, int value)
    {
        return HuefixRegion{r, 0, width, height, rowSize, 0, 3, source.data(), value};
    }

    HMODULE m_module = nullptr;
    HuefixCorrectFunction m_correct = nullptr;
    int width = 40, height = 30, rowSize = 0;
    std::vector<uint8_t> source, destination;
};

const HuefixRect kLight = {2, 2, 10, 8}, kDark = {30, 20, 36, 26};

TEST_F(Huefix, ReferenceAToWhiteAndBToBlackPerChannel)
{
    MakePicture();
    HuefixArea areas[2] = {Area(HUEFIX_AREA_B, kDark), Area(HUEFIX_AREA_A, kLight)};
    HuefixRequest q = Request();
    q.areas = areas;
    q.areaCount = 2;
    q.hasA = q.hasB = 1;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS, &q, 0));
    EXPECT_EQ(255, Out(5, 5)[0]);
    EXPECT_EQ(255, Out(5, 5)[2]);
    EXPECT_EQ(0, Out(32, 22)[1]);
    // The background lies on each channel's line through the two pairs: blue
    // (120 - 40) * 255 / 160, green (100 - 50) * 255 / 130, red (80 - 60) * 255 / 100.
    EXPECT_EQ(128, Out(20, 15)[0]);
    EXPECT_EQ(98, Out(20, 15)[1]);
    EXPECT_EQ(51, Out(20, 15)[2]);
}

TEST_F(Huefix, OneReferenceKeepsTheOtherEndFixed)
{
    MakePicture();
    Set(0, 0, 0, 0, 0);
    Set(1, 0, 255, 255, 255);
    struct Case { const char* name; int kind; HuefixRect rect; int x, y; uint8_t expected[3]; int fx, fy; uint8_t fixed; };
    const Case cases[] = {
        {"A alone: light patch to white, black stays", HUEFIX_AREA_A, kLight, 5, 5, {255, 255, 255}, 0, 0, 0},
        {"B alone: dark patch to black, white stays", HUEFIX_AREA_B, kDark, 32, 22, {0, 0, 0}, 1, 0, 255},
    };
    for (const Case& c : cases) {
        HuefixArea area = Area(c.kind, c.rect);
        HuefixRequest q = Request();
        q.areas = &area;
        q.areaCount = 1;
        ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS, &q, 0)) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c.expected[k], Out(c.x, c.y)[k]) << c.name;
        EXPECT_EQ(c.fixed, Out(c.fx, c.fy)[1]) << c.name;
    }
}

TEST_F(Huefix, NoAreasCopiesThePicture)
{
    MakePicture();
    HuefixRequest q = Request();
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS, &q, 0));
    EXPECT_EQ(source, destination);
}

TEST_F(Huefix, ColourAreaReachesItsTargetAndFactorBlends)
{
    MakePicture();
    HuefixArea area = Area(HUEFIX_AREA_COLOUR, kLight);
    HuefixRequest q = Request();
    q.areas = &area;
    q.areaCount = 1;
    q.colour[0] = 100;   // blue
    q.colour[1] = 180;
    q.colour[2] = 240;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS, &q, 0));
    EXPECT_EQ(100, Out(4, 4)[0]);
    EXPECT_EQ(180, Out(4, 4)[1]);
    EXPECT_EQ(240, Out(4, 4)[2]);
    q.factor = 0.5;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS, &q, 0));
    EXPECT_EQ(150, Out(4, 4)[0]);
    EXPECT_EQ(200, Out(4, 4)[2]);
}

TEST_F(Huefix, LinkedChannelsKeepTheHue)
{
    MakePicture();
    HuefixArea area = Area(HUEFIX_AREA_A, kLight);
    HuefixRequest q = Request();
    q.areas = &area;
    q.areaCount = 1;
    q.linkChannels = 1;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS, &q, 0));
    // One gain for all channels: the background (120, 100, 80) keeps its proportions.
    const uint8_t* p = Out(20, 15);
    EXPECT_GT(p[0], 120);
    EXPECT_NEAR(1.5, p[0] / (double)p[2], 0.03);
    EXPECT_NEAR(1.25, p[1] / (double)p[2], 0.03);
}

TEST_F(Huefix, RegionModes)
{
    MakePicture();
    HuefixRegion region = Region(HuefixRect{0, 0, 20, 15}, 0);
    HuefixRegionRequest q;
    memset(&q, 0, sizeof q);
    q.size = sizeof q;
    q.width = width;
    q.height = height;
    q.rowSize = rowSize;
    q.bytesPerPixel = 3;
    q.source = source.data();
    q.destination = destination.data();
    q.regions = &region;
    q.regionCount = 1;
    q.colour[0] = 10;
    q.colour[1] = 20;
    q.colour[2] = 30;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_FILL, &q, 0));
    EXPECT_EQ(30, Out(19, 14)[2]);
    EXPECT_EQ(80, Out(20, 15)[2]) << "outside the region";
    memset(q.colour, 0xFF, 3);
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_GREY, &q, 0));
    EXPECT_EQ(Out(1, 1)[0], Out(1, 1)[2]) << "grey";
    EXPECT_EQ(96, Out(1, 1)[1]) << "brightness of (80, 100, 120) red, green, blue";
    // A tolerance: only pixels near the region's mean colour (the background) change.
    region.regionValue = 30;
    q.colour[0] = 0;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_FILL, &q, 0));
    EXPECT_EQ(200, Out(5, 5)[0]) << "the light patch is too far from the mean";
    EXPECT_EQ(0, Out(15, 12)[0]);
}

TEST_F(Huefix, ModeOneCorrectsOnlyInsideRegions)
{
    MakePicture();
    HuefixArea area = Area(HUEFIX_AREA_A, kLight);
    HuefixRegion region = Region(HuefixRect{0, 0, 12, 10}, 0);
    HuefixRequest q = Request();
    q.areas = &area;
    q.areaCount = 1;
    q.regions = &region;
    q.regionCount = 1;
    ASSERT_EQ(HUEFIX_OK, m_correct(HUEFIX_MODE_AREAS_IN_REGIONS, &q, 0));
    EXPECT_EQ(255, Out(5, 5)[0]);
    EXPECT_EQ(120, Out(20, 20)[0]);
}

TEST_F(Huefix, BadRequestsAreRefused)
{
    MakePicture();
    HuefixArea outside = Area(HUEFIX_AREA_A, HuefixRect{100, 100, 120, 120});
    HuefixArea badKind = Area(7, kLight);
    struct Case { const char* name; int mode; int expected; void (*change)(HuefixRequest&, HuefixArea*, HuefixArea*); };
    const Case cases[] = {
        {"mode 5", 5, HUEFIX_BAD_MODE, [](HuefixRequest&, HuefixArea*, HuefixArea*) {}},
        {"mode -1", -1, HUEFIX_BAD_MODE, [](HuefixRequest&, HuefixArea*, HuefixArea*) {}},
        {"size", 0, HUEFIX_BAD_REQUEST, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.size = 48; }},
        {"width 0", 0, HUEFIX_BAD_PICTURE, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.width = 0; }},
        {"row too short", 0, HUEFIX_BAD_PICTURE, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.rowSize = 10; }},
        {"huge", 0, HUEFIX_BAD_PICTURE, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.height = 65535; q.rowSize = 65535; }},
        {"4 bytes a pixel", 0, HUEFIX_BAD_PICTURE, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.bytesPerPixel = 4; }},
        {"no source", 0, HUEFIX_BAD_PICTURE, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.source = nullptr; }},
        {"count without entries", 0, HUEFIX_BAD_ENTRIES, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.areaCount = 3; }},
        {"count too large", 0, HUEFIX_BAD_ENTRIES, [](HuefixRequest& q, HuefixArea* a, HuefixArea*) { q.areas = a; q.areaCount = 5000; }},
        {"area outside", 0, HUEFIX_BAD_AREA, [](HuefixRequest& q, HuefixArea* a, HuefixArea*) { q.areas = a; q.areaCount = 1; }},
        {"unknown kind", 0, HUEFIX_BAD_ENTRIES, [](HuefixRequest& q, HuefixArea*, HuefixArea* b) { q.areas = b; q.areaCount = 1; }},
        {"factor 2", 0, HUEFIX_BAD_FACTOR, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.factor = 2; }},
        {"factor NaN", 0, HUEFIX_BAD_FACTOR, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.factor = std::nan(""); }},
        {"mode 1 regions missing", 1, HUEFIX_BAD_ENTRIES, [](HuefixRequest& q, HuefixArea*, HuefixArea*) { q.regionCount = 2; }},
    };
    for (const Case& c : cases) {
        HuefixRequest q = Request();
        c.change(q, &outside, &badKind);
        EXPECT_EQ(c.expected, m_correct(c.mode, &q, 0)) << c.name;
    }
    EXPECT_EQ(HUEFIX_BAD_REQUEST, m_correct(HUEFIX_MODE_AREAS, nullptr, 0));
    HuefixRegion foreign = Region(HuefixRect{0, 0, 5, 5}, 0);
    foreign.width = 41;
    HuefixRequest q = Request();
    q.regions = &foreign;
    q.regionCount = 1;
    EXPECT_EQ(HUEFIX_BAD_ENTRIES, m_correct(HUEFIX_MODE_AREAS_IN_REGIONS, &q, 0)) << "a region entry naming another picture";
}

} // namespace
