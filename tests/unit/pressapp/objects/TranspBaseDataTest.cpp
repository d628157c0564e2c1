// Transfer blocks: the byte layout of every kind, byte-exact round trips, damaged blocks
// refused without touching the reader's object, and the program-wide unit scale they carry.
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include "TranspBaseTestShape.h"

namespace {

int32_t IntAt(const std::vector<uint8_t>& b, size_t at)
{
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

void SetInt(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    std::memcpy(&b[at], &v, 4);
}

void SetDouble(std::vector<uint8_t>& b, size_t at, double v)
{
    std::memcpy(&b[at], &v, 8);
}

const std::string kText = "first line\r\nsecond \xB6 line";

std::vector<uint8_t> Style()
{
    std::vector<uint8_t> s(OBJECTDATA_TEXTSTYLE_SIZE);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (uint8_t)(0xA0 + i);
    return s;
}

// One object of each kind, with every field it carries (and only those) set to a value of its own.
OBJECTDATAFIELDS Sample(int32_t kind)
{
    OBJECTDATAFIELDS f;
    f.kind = kind;
    f.unitScale = 2.5e-5;
    if (kind != OBJKIND_FREEHAND && kind != OBJKIND_TEXT && kind != OBJKIND_CIRCLE)
        f.rect = {-1200, 3400, 56000, 78000};
    if (kind != OBJKIND_TEXT && kind != OBJKIND_IMAGE && kind != OBJKIND_TEXTFIELD) {
        f.lineWidth = 1500;
        f.color = 0x00123456;
    }
    if (kind == OBJKIND_FREEHAND)
        f.points = {{1, 2}, {-300, 400}, {50000, -60000}};
    if (kind == OBJKIND_TEXT || kind == OBJKIND_TEXTFIELD) {
        std::vector<uint8_t> s = Style();
        std::memcpy(f.textStyle, s.data(), s.size());
        f.text = kText;
    }
    if (kind == OBJKIND_CHECKMARK)
        f.checked = 0;
    if (kind == OBJKIND_IMAGE)
        f.dib = {40, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    if (kind == OBJKIND_CIRCLE)
        f.radius = 12345;
    return f;
}

const int32_t kKinds[] = {OBJKIND_RECTANGLE, OBJKIND_ELLIPSE, OBJKIND_LINE,    OBJKIND_FREEHAND, OBJKIND_TEXT,
                          OBJKIND_CHECKMARK, OBJKIND_IMAGE,   OBJKIND_CIRCLE, OBJKIND_TEXTFIELD};

bool Same(const OBJECTDATAFIELDS& a, const OBJECTDATAFIELDS& b)
{
    return a.kind == b.kind && a.unitScale == b.unitScale && std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0 &&
           a.lineWidth == b.lineWidth && a.color == b.color && a.points.size() == b.points.size() &&
           (a.points.empty() || std::memcmp(a.points.data(), b.points.data(), 8 * a.points.size()) == 0) &&
           std::memcmp(a.textStyle, b.textStyle, sizeof a.textStyle) == 0 && a.text == b.text &&
           a.checked == b.checked && a.dib == b.dib && a.radius == b.radius;
}

TEST(ObjectData, HeadAndSizeOfEveryKind)
{
    const struct {
        int32_t kind;
        size_t size;
        int32_t version;
    } cases[] = {
        {OBJKIND_RECTANGLE, 48, 1}, {OBJKIND_ELLIPSE, 48, 1}, {OBJKIND_LINE, 48, 1},
        {OBJKIND_FREEHAND, 48 + 8 * 3, 1}, {OBJKIND_TEXT, kText.size() + 113, 1}, {OBJKIND_CHECKMARK, 56, 2},
        {OBJKIND_IMAGE, 48 + 11, 1}, {OBJKIND_CIRCLE, 40, 1}, {OBJKIND_TEXTFIELD, kText.size() + 129, 1},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = EncodeObjectData(Sample(c.kind));
        ASSERT_EQ(c.size, b.size()) << "kind " << c.kind;
        EXPECT_EQ((int32_t)c.size, IntAt(b, 0)) << "kind " << c.kind;
        EXPECT_EQ(c.kind, IntAt(b, 4));
        EXPECT_EQ(c.version, IntAt(b, 8)) << "kind " << c.kind;
        EXPECT_EQ(0, IntAt(b, 12));
        double scale;
        std::memcpy(&scale, &b[16], 8);
        EXPECT_EQ(2.5e-5, scale);
    }
    EXPECT_TRUE(EncodeObjectData(Sample(5)).empty()) << "kind 5 does not exist";
    EXPECT_TRUE(EncodeObjectData(Sample(11)).empty());
}

TEST(ObjectData, FieldOffsetsOfEveryKind)
{
    const struct {
        int32_t kind;
        size_t at;
        int32_t value;
        const char* what;
    } cases[] = {
        {OBJKIND_RECTANGLE, 24, -1200, "left"},     {OBJKIND_RECTANGLE, 36, 78000, "bottom"},
        {OBJKIND_RECTANGLE, 40, 1500, "width before colour"}, {OBJKIND_RECTANGLE, 44, 0x123456, "colour"},
        {OBJKIND_LINE, 32, 56000, "second x"},      {OBJKIND_FREEHAND, 24, 1500, "width"},
        {OBJKIND_FREEHAND, 28, 0x123456, "colour"}, {OBJKIND_FREEHAND, 32, 3, "count"},
        {OBJKIND_FREEHAND, 44, -300, "second x"},   {OBJKIND_FREEHAND, 60, 0, "padding after the points"},
        {OBJKIND_FREEHAND, 64, 0, "padding"},       {OBJKIND_FREEHAND, 68, 0, "padding"},
        {OBJKIND_CHECKMARK, 48, 0, "unchecked"},    {OBJKIND_CHECKMARK, 52, 0, "zero"},
        {OBJKIND_IMAGE, 40, 11, "DIB size"},        {OBJKIND_IMAGE, 44, 40, "DIB header size"},
        {OBJKIND_CIRCLE, 24, 12345, "radius"},      {OBJKIND_CIRCLE, 28, 1500, "width"},
        {OBJKIND_CIRCLE, 32, 0x123456, "colour"},   {OBJKIND_CIRCLE, 36, 0, "zero"},
        {OBJKIND_TEXTFIELD, 108, -1200, "frame left"}, {OBJKIND_TEXTFIELD, 120, 78000, "frame bottom"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = EncodeObjectData(Sample(c.kind));
        ASSERT_LE(c.at + 4, b.size()) << c.what;
        EXPECT_EQ(c.value, IntAt(b, c.at)) << "kind " << c.kind << " " << c.what;
    }
    std::vector<uint8_t> text = EncodeObjectData(Sample(OBJKIND_TEXT));
    EXPECT_EQ(0xA0, text[24]) << "TEXTSTYLE at 24";
    EXPECT_EQ(0, std::memcmp(&text[108], "first line\r\n", 12));
    EXPECT_EQ(std::vector<uint8_t>(5, 0), std::vector<uint8_t>(text.end() - 5, text.end())) << "NUL and 4 zeros";
    std::vector<uint8_t> field = EncodeObjectData(Sample(OBJKIND_TEXTFIELD));
    EXPECT_EQ(0, std::memcmp(&field[124], "first line\r\n", 12));
}

TEST(ObjectData, EveryKindRoundTripsByteExactly)
{
    for (int32_t kind : kKinds) {
        OBJECTDATAFIELDS in = Sample(kind);
        std::vector<uint8_t> bytes = EncodeObjectData(in);
        OBJECTDATAFIELDS out;
        ASSERT_TRUE(DecodeObjectData(bytes.data(), bytes.size(), out)) << "kind " << kind;
        EXPECT_TRUE(Same(in, out)) << "kind " << kind;
        EXPECT_EQ(bytes, EncodeObjectData(out)) << "kind " << kind;
    }
}

TEST(ObjectData, EmptyVariablePartsRoundTrip)
{
    for (int32_t kind : {OBJKIND_FREEHAND, OBJKIND_TEXT, OBJKIND_IMAGE, OBJKIND_TEXTFIELD}) {
        OBJECTDATAFIELDS in = Sample(kind);
        in.points.clear();
        in.text.clear();
        in.dib.clear();
        std::vector<uint8_t> bytes = EncodeObjectData(in);
        OBJECTDATAFIELDS out;
        ASSERT_TRUE(DecodeObjectData(bytes.data(), bytes.size(), out)) << "kind " << kind;
        EXPECT_TRUE(Same(in, out)) << "kind " << kind;
    }
}

TEST(ObjectData, CheckMarkOlderThanVersionTwoReadsChecked)
{
    std::vector<uint8_t> bytes = EncodeObjectData(Sample(OBJKIND_CHECKMARK));
    OBJECTDATAFIELDS out;
    ASSERT_TRUE(DecodeObjectData(bytes.data(), bytes.size(), out));
    EXPECT_EQ(0, out.checked);
    SetInt(bytes, 8, 1);
    ASSERT_TRUE(DecodeObjectData(bytes.data(), bytes.size(), out));
    EXPECT_EQ(1, out.checked) << "version 1 leaves the check mark checked";
    bytes.resize(48);
    EXPECT_TRUE(DecodeObjectData(bytes.data(), bytes.size(), out)) << "a version-1 block needs no state field";
}

TEST(ObjectData, TextWithNulIsNotWritten)
{
    OBJECTDATAFIELDS f = Sample(OBJKIND_TEXT);
    f.text = std::string("a\0b", 3);
    EXPECT_TRUE(EncodeObjectData(f).empty());
}

TEST(ObjectData, EveryTruncationIsRefused)
{
    for (int32_t kind : kKinds) {
        std::vector<uint8_t> whole = EncodeObjectData(Sample(kind));
        // The shortest block that still holds every field the reader takes: without the
        // trailing zeros (after the text only its NUL is needed).
        size_t needed = whole.size();
        switch (kind) {
        case OBJKIND_FREEHAND:
            needed -= 12;
            break;
        case OBJKIND_TEXT:
        case OBJKIND_TEXTFIELD:
        case OBJKIND_IMAGE:
            needed -= 4;
            break;
        case OBJKIND_CHECKMARK:
            needed -= 4;
            break;
        case OBJKIND_RECTANGLE:
        case OBJKIND_ELLIPSE:
        case OBJKIND_LINE:
        case OBJKIND_CIRCLE:
            needed = kind == OBJKIND_CIRCLE ? 36 : 48;
            break;
        }
        for (size_t length = 0; length < needed; ++length) {
            OBJECTDATAFIELDS out = Sample(OBJKIND_CIRCLE);
            EXPECT_FALSE(DecodeObjectData(whole.data(), length, out)) << "kind " << kind << ", " << length << " bytes";
            EXPECT_TRUE(Same(Sample(OBJKIND_CIRCLE), out)) << "untouched, kind " << kind << ", " << length;
        }
        OBJECTDATAFIELDS out;
        EXPECT_TRUE(DecodeObjectData(whole.data(), needed, out)) << "kind " << kind << ", " << needed << " bytes";
    }
}

TEST(ObjectData, DamagedFieldsAreRefused)
{
    const struct {
        const char* what;
        int32_t kind;
        size_t at;
        int32_t value;
    } ints[] = {
        {"unknown kind 5", OBJKIND_RECTANGLE, 4, 5},
        {"unknown kind 0", OBJKIND_RECTANGLE, 4, 0},
        {"negative kind", OBJKIND_RECTANGLE, 4, -1},
        {"point count past the end", OBJKIND_FREEHAND, 32, 5},
        {"negative point count", OBJKIND_FREEHAND, 32, -1},
        {"point count overflowing", OBJKIND_FREEHAND, 32, 0x7FFFFFFF},
        {"DIB size past the end", OBJKIND_IMAGE, 40, 16},
        {"negative DIB size", OBJKIND_IMAGE, 40, -4},
    };
    for (const auto& c : ints) {
        std::vector<uint8_t> b = EncodeObjectData(Sample(c.kind));
        SetInt(b, c.at, c.value);
        OBJECTDATAFIELDS out = Sample(OBJKIND_CIRCLE);
        EXPECT_FALSE(DecodeObjectData(b.data(), b.size(), out)) << c.what;
        EXPECT_TRUE(Same(Sample(OBJKIND_CIRCLE), out)) << c.what;
    }
    const double scales[] = {0.0, -1e-5, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (double scale : scales) {
        std::vector<uint8_t> b = EncodeObjectData(Sample(OBJKIND_LINE));
        SetDouble(b, 16, scale);
        OBJECTDATAFIELDS out = Sample(OBJKIND_CIRCLE);
        EXPECT_FALSE(DecodeObjectData(b.data(), b.size(), out)) << "unit scale " << scale;
        EXPECT_TRUE(Same(Sample(OBJKIND_CIRCLE), out)) << "unit scale " << scale;
    }
    for (int32_t kind : {OBJKIND_TEXT, OBJKIND_TEXTFIELD}) {
        std::vector<uint8_t> b = EncodeObjectData(Sample(kind));
        std::fill(b.end() - 5, b.end(), 'x');
        OBJECTDATAFIELDS out;
        EXPECT_FALSE(DecodeObjectData(b.data(), b.size(), out)) << "text without its NUL, kind " << kind;
    }
    OBJECTDATAFIELDS out;
    EXPECT_FALSE(DecodeObjectData(nullptr, 100, out)) << "no bytes";
}

TEST(ObjectData, SizeFieldIsNotChecked)
{
    std::vector<uint8_t> b = EncodeObjectData(Sample(OBJKIND_RECTANGLE));
    for (int32_t size : {0, 1000, -5}) {
        SetInt(b, 0, size);
        OBJECTDATAFIELDS out;
        EXPECT_TRUE(DecodeObjectData(b.data(), b.size(), out)) << size;
    }
}

// --- Blocks in global memory, through an object ----------------------------------------------

class UnitScale : public ::testing::Test {
protected:
    void SetUp() override { m_saved = CTranspBaseClass::GetUnitScale(); }
    void TearDown() override { CTranspBaseClass::SetUnitScale(m_saved); }
    double m_saved = 1e-5;
};

HGLOBAL ToGlobal(const std::vector<uint8_t>& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

TEST_F(UnitScale, ObjectRoundTripsThroughItsBlock)
{
    CTranspBaseClass::SetUnitScale(1e-5);
    TestShape shape(nullptr, CRect(1000, 2000, 31000, 42000), RGB(1, 2, 3), 700, 2);
    HGLOBAL block = shape.GetObData();
    ASSERT_NE(nullptr, block);
    std::vector<uint8_t> bytes((size_t)::GlobalSize(block));
    std::memcpy(bytes.data(), ::GlobalLock(block), bytes.size());
    ::GlobalUnlock(block);
    ASSERT_LE(48u, bytes.size());
    EXPECT_EQ(48, IntAt(bytes, 0));
    EXPECT_EQ(OBJKIND_RECTANGLE, IntAt(bytes, 4));

    std::unique_ptr<CTranspBaseClass> copy(shape.CreateFromObData(nullptr, block, 5000, 6000, 3));
    ::GlobalFree(block);
    ASSERT_TRUE(copy);
    auto* shapeCopy = static_cast<TestShape*>(copy.get());
    EXPECT_EQ(CRect(5000, 6000, 35000, 46000), shapeCopy->Rect()) << "placed at the point, size kept";
    EXPECT_EQ(RGB(1, 2, 3), shapeCopy->GetColor());
    EXPECT_EQ(700, shapeCopy->GetLineWidth());
    EXPECT_EQ(3, shapeCopy->GetPageNumber());
    EXPECT_EQ(CPoint(1000, 2000), shape.GetPlacementPoint());
}

TEST_F(UnitScale, ReadingABlockSetsTheProgramWideScale)
{
    CTranspBaseClass::SetUnitScale(1e-5);
    OBJECTDATAFIELDS f = Sample(OBJKIND_RECTANGLE);
    f.unitScale = 1e-6;
    HGLOBAL block = ToGlobal(EncodeObjectData(f));
    TestShape shape(nullptr, CRect(0, 0, 10, 10));
    std::unique_ptr<CTranspBaseClass> copy(shape.CreateFromObData(nullptr, block, 0, 0, 0));
    ::GlobalFree(block);
    ASSERT_TRUE(copy);
    EXPECT_EQ(1e-6, CTranspBaseClass::GetUnitScale());
    EXPECT_DOUBLE_EQ(1.0, CTranspBaseClass::UnitToInch(1000000));
    EXPECT_EQ(250000, CTranspBaseClass::InchToUnit(0.25)) << "later conversions use the new scale";

    HGLOBAL written = shape.GetObData();
    double stored;
    std::memcpy(&stored, (const uint8_t*)::GlobalLock(written) + 16, 8);
    ::GlobalUnlock(written);
    ::GlobalFree(written);
    EXPECT_EQ(1e-6, stored) << "writers store the current scale";
}

TEST_F(UnitScale, DamagedOrForeignBlockMakesNothingAndKeepsTheScale)
{
    CTranspBaseClass::SetUnitScale(1e-5);
    TestShape shape(nullptr, CRect(0, 0, 10, 10));
    OBJECTDATAFIELDS circle = Sample(OBJKIND_CIRCLE);
    circle.unitScale = 3e-5;
    std::vector<uint8_t> rect = EncodeObjectData(Sample(OBJKIND_RECTANGLE));
    std::vector<uint8_t> cut(rect.begin(), rect.begin() + 30);
    for (const std::vector<uint8_t>& bytes : {EncodeObjectData(circle), cut}) {
        HGLOBAL block = ToGlobal(bytes);
        EXPECT_EQ(nullptr, shape.CreateFromObData(nullptr, block, 0, 0, 0)) << bytes.size() << " bytes";
        ::GlobalFree(block);
        EXPECT_EQ(1e-5, CTranspBaseClass::GetUnitScale());
    }
    EXPECT_EQ(nullptr, shape.CreateFromObData(nullptr, nullptr, 0, 0, 0));
}

TEST_F(UnitScale, OnlyPositiveFiniteScalesAreTaken)
{
    CTranspBaseClass::SetUnitScale(2e-5);
    for (double bad : {0.0, -1e-5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        CTranspBaseClass::SetUnitScale(bad);
        EXPECT_EQ(2e-5, CTranspBaseClass::GetUnitScale()) << bad;
    }
}

TEST_F(UnitScale, InchAndDeviceConversionsRoundHalfUp)
{
    // A quarter inch per unit keeps every product exact, so the halves are real halves.
    CTranspBaseClass::SetUnitScale(0.25);
    const CSize res(2, 6);
    const struct {
        int v;
        int x, y;   // device pixels at 2 and 6 dots per inch
    } cases[] = {{3, 2, 5}, {-3, -1, -4}, {1, 1, 2}, {-1, 0, -1}, {0, 0, 0}};
    for (const auto& c : cases) {
        POINT pt = {c.v, c.v};
        CTranspBaseClass::UnitToDevice(&pt, nullptr, &res);
        EXPECT_EQ(c.x, pt.x) << c.v;
        EXPECT_EQ(c.y, pt.y) << c.v;
    }
    RECT rc = {3, 1, -3, -1};
    CTranspBaseClass::UnitToDevice(&rc, nullptr, &res);
    EXPECT_EQ(CRect(2, 2, -1, -1), CRect(rc));
    EXPECT_EQ(2, CTranspBaseClass::InchToUnit(0.375)) << "1.5 units";
    EXPECT_EQ(-1, CTranspBaseClass::InchToUnit(-0.375)) << "-1.5 units";
    EXPECT_DOUBLE_EQ(0.75, CTranspBaseClass::UnitToInch(3));

    // Without a resolution the context's own is taken.
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(screen);
    CTranspBaseClass::SetUnitScale(1e-5);
    POINT inch = {100000, 50000};
    CTranspBaseClass::UnitToDevice(&inch, &dc);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSX), inch.x);
    EXPECT_EQ((::GetDeviceCaps(screen, LOGPIXELSY) + 1) / 2, inch.y);
    dc.Detach();
    ::ReleaseDC(nullptr, screen);
}

}  // namespace
