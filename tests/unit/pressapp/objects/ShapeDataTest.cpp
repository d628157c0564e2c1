// The shapes' transfer blocks and native records: the bytes they write, copies made from a
// block placed exactly, damaged input, and the undo of colour, width and moves.
#include <cstring>
#include "ArchiveBytes.h"
#include "BlockBytes.h"
#include "ShapeFixture.h"

namespace {

// The three channels differ, so a swapped red and blue would show. Stored as a COLORREF it is
// 0x001E140A, which is positive as an int32_t and compares directly with the integers read from a
// block.
const COLORREF kColour = RGB(10, 20, 30);

// A shape as the file reader makes it, before it reads its record.
CTranspGraphClass* MakeBlank(ShapeKindId kind)
{
    switch (kind) {
    case KIND_RECTANGLE:
        return new CTranspRectangle(nullptr, 0);
    case KIND_ELLIPSE:
        return new CTranspEllipse(nullptr, 0);
    case KIND_CIRCLE:
        return new CTranspCircle(nullptr, 0);
    case KIND_LINE:
        return new CTranspLine(nullptr, 0);
    case KIND_FREEHAND:
        return new CTranspFreehand(nullptr, 0);
    }
    // Reached only for a kind without a case above. NativeRecordsRoundTrip dereferences the result
    // unchecked, so a new kind in its table needs a case here first.
    return nullptr;
}

// Resets the unit scale around each test, because it is static state shared by all shapes and
// loading a record changes it. Tests that loop over kinds call TearDown at the end of each pass
// and the framework calls it again, so TearDown must stand repeated calls, and OpenPage must work
// after it without a new SetUp.
class ShapeData : public ShapeKindTest {
protected:
    void SetUp() override
    {
        ShapeKindTest::SetUp();
        CTranspBaseClass::SetUnitScale(1e-5);
    }
    void TearDown() override
    {
        // Puts the scale back even when a test stopped early with a loaded value still in force,
        // so later tests in the same process start from 1e-5.
        CTranspBaseClass::SetUnitScale(1e-5);
        ShapeKindTest::TearDown();
    }
};

TEST_F(ShapeData, BlocksCarryEachKindAndCopiesLieWhereTheSourceLies)
{
    // Offsets count from the start of the block, whose first two integers are its size and its
    // kind code. The stroke's points start at 36 with 8 bytes each, so offset 44 is the x of the
    // second point, 40000.
    const struct {
        ShapeKindId kind;
        int32_t code, size;
        struct {
            size_t offset;
            int32_t value;
        } fields[5];
    } cases[] = {
        {KIND_RECTANGLE, 1, 48, {{24, 10000}, {36, 30000}, {40, 700}, {44, (int32_t)kColour}, {8, 1}}},
        {KIND_ELLIPSE, 2, 48, {{28, 10000}, {32, 40000}, {40, 700}, {44, (int32_t)kColour}, {8, 1}}},
        {KIND_LINE, 3, 48, {{24, 10000}, {36, 30000}, {40, 700}, {44, (int32_t)kColour}, {8, 1}}},
        {KIND_FREEHAND, 4, 72, {{24, 700}, {28, (int32_t)kColour}, {32, 3}, {44, 40000}, {60, 0}}},
        {KIND_CIRCLE, 9, 40, {{24, 10000}, {28, 700}, {32, (int32_t)kColour}, {36, 0}, {8, 1}}},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        CTranspGraphClass* source = Put(MakeShape(m_view, c.kind, kColour, 700));
        // Differs from the page 2 passed to CreateFromObData below, so the page check shows that a
        // copy takes the argument and not its source's page.
        source->SetPageNumber(0);
        // The caller owns this handle. CreateFromObData reads it twice below and must leave it
        // allocated, since it is freed here only after both copies are made.
        HGLOBAL block = source->GetObData();
        ASSERT_NE(nullptr, block) << c.kind;
        const std::vector<uint8_t> bytes = BlockBytes(block);
        EXPECT_EQ(c.size, IntAt(bytes, 0)) << c.kind;
        EXPECT_EQ((size_t)c.size, bytes.size()) << c.kind;
        EXPECT_EQ(c.code, IntAt(bytes, 4)) << c.kind;
        EXPECT_EQ(c.code, source->GetObjectKind()) << c.kind;
        for (const auto& f : c.fields)
            EXPECT_EQ(f.value, IntAt(bytes, f.offset)) << "kind " << c.kind << " offset " << f.offset;

        const CPoint at = source->GetPlacementPoint();
        // A move shifts a circle's centre but must leave its radius alone, so Moved has to know
        // which kind it is given.
        const bool circle = c.kind == KIND_CIRCLE;
        // The zero shift must put the copy exactly on its source. The other one must move every
        // coordinate alike: a rectangle edge at x 10000 goes to 17000, and one at y 10000 to 7000.
        for (CSize shift : {CSize(0, 0), CSize(7000, -3000)}) {
            std::unique_ptr<CTranspBaseClass> copy(
                source->CreateFromObData(m_view, block, at.x + shift.cx, at.y + shift.cy, 2));
            ASSERT_TRUE(copy) << c.kind;
            // The factory returns the base type, while the colour, width and frame checks need the
            // shape class. The unique_ptr keeps ownership; this pointer only borrows.
            auto* shape = dynamic_cast<CTranspGraphClass*>(copy.get());
            ASSERT_NE(nullptr, shape);
            EXPECT_EQ(c.code, shape->GetObjectKind());
            EXPECT_EQ(Moved(Geometry(source), shift.cx, shift.cy, circle), Geometry(shape))
                << "kind " << c.kind << " shifted " << shift.cx;
            CRect sourceFrame, copyFrame;
            source->GetAlignRect(&sourceFrame);
            shape->GetAlignRect(&copyFrame);
            sourceFrame.OffsetRect(shift.cx, shift.cy);
            EXPECT_EQ(sourceFrame, copyFrame) << c.kind;
            EXPECT_EQ(kColour, shape->GetColor());
            EXPECT_EQ(700, shape->GetLineWidth());
            EXPECT_EQ(2, shape->GetPageNumber());
        }
        ::GlobalFree(block);
        // Ends this pass so that the next kind gets its own page. The copies are already destroyed
        // by the inner loop, and source must not be used after this call.
        TearDown();
    }
}

TEST_F(ShapeData, PlacementPointsAndFromBlockConstructors)
{
    OpenPage(1);
    // A circle's block holds no centre: the copy is centred on the placement point.
    CTranspCircle circle(m_view, 25000, 20000, 10000, kColour, 0, 0);
    POINT ref, placement;
    circle.GetPasteRefPoints(&ref, &placement);
    EXPECT_EQ(CPoint(25000, 20000), CPoint(ref));
    EXPECT_EQ(CPoint(25000, 20000), CPoint(placement));
    HGLOBAL block = circle.GetObData();
    CTranspCircle pasted(m_view, block, 90000, 80000, 0);
    ::GlobalFree(block);
    EXPECT_EQ(CPoint(90000, 80000), pasted.GetCentre());
    EXPECT_EQ(10000, pasted.GetRadius());

    // A stroke pasted at (x, y): every point moved by one offset, the shape unchanged.
    const POINT points[] = {{5000, 9000}, {2000, 4000}, {8000, 6000}};
    // The second point has both the smallest x and the smallest y, so it lands on the paste
    // position (100, 200). The common offset is (-1900, -3800), which takes (5000, 9000) to (3100,
    // 5200).
    CTranspFreehand stroke(m_view, points, 3, kColour, 0, 0);
    block = stroke.GetObData();
    CTranspFreehand pastedStroke(m_view, block, 100, 200, 0);
    ::GlobalFree(block);
    const std::vector<CPoint> expected = {CPoint(3100, 5200), CPoint(100, 200), CPoint(6100, 2200)};
    EXPECT_EQ(expected, pastedStroke.GetPoints());
    CRect frame;
    pastedStroke.GetAlignRect(&frame);
    // Right and bottom lie one unit past the largest coordinates, 6100 and 5200, as a CRect
    // excludes those edges.
    EXPECT_EQ(CRect(100, 200, 6101, 5201), frame);

    // A line's placement point is its frame's top-left corner, whichever end that is.
    CTranspLine line(m_view, 40000, 10000, 10000, 30000, kColour, 0, 0);
    EXPECT_EQ(CPoint(10000, 10000), line.GetPlacementPoint());
    block = line.GetObData();
    CTranspLine pastedLine(m_view, block, 0, 0, 0);
    ::GlobalFree(block);
    // The ends keep their order: the first stays the right-hand one, 40000 - 10000 = 30000, and is
    // not swapped to make a normalised frame.
    EXPECT_EQ(CPoint(30000, 0), pastedLine.GetFirst());
    EXPECT_EQ(CPoint(0, 20000), pastedLine.GetSecond());
}

TEST_F(ShapeData, ForeignOrEmptyBlocksMakeNothing)
{
    OpenPage(1);
    std::unique_ptr<CTranspGraphClass> rectangle(MakeShape(m_view, KIND_RECTANGLE));
    std::unique_ptr<CTranspGraphClass> ellipse(MakeShape(m_view, KIND_ELLIPSE));
    std::unique_ptr<CTranspGraphClass> stroke(MakeShape(m_view, KIND_FREEHAND));
    HGLOBAL ellipseBlock = ellipse->GetObData();
    std::unique_ptr<CTranspBaseClass> wrong(rectangle->CreateFromObData(m_view, ellipseBlock, 0, 0, 0));
    EXPECT_FALSE(wrong) << "an ellipse block makes no rectangle";
    ::GlobalFree(ellipseBlock);

    OBJECTDATAFIELDS f;
    // The kind matches the stroke that reads the block, so the refusal must come from the absent
    // points and not from the kind check.
    f.kind = OBJKIND_FREEHAND;
    HGLOBAL empty = ToGlobal(EncodeObjectData(f));
    std::unique_ptr<CTranspBaseClass> none(stroke->CreateFromObData(m_view, empty, 0, 0, 0));
    EXPECT_FALSE(none) << "a stroke needs a point";
    ::GlobalFree(empty);

    std::unique_ptr<CTranspBaseClass> noBlock(rectangle->CreateFromObData(m_view, nullptr, 0, 0, 0));
    EXPECT_FALSE(noBlock);
}

TEST_F(ShapeData, NativeRecordsRoundTrip)
{
    const struct {
        ShapeKindId kind;
        // Written twice, as the length before the record and as the record's own first integer.
        // For a stroke it covers only the fixed 48 bytes; the points follow, so offset 48 is the
        // first point's x.
        int32_t size;
        struct {
            size_t offset;
            int32_t value;
        } fields[4];   // offsets from the start of the fixed record
    } cases[] = {
        {KIND_RECTANGLE, 56, {{16, 10000}, {28, 30000}, {32, (int32_t)kColour}, {36, 700}}},
        {KIND_ELLIPSE, 56, {{20, 10000}, {24, 40000}, {32, (int32_t)kColour}, {36, 700}}},
        {KIND_LINE, 56, {{16, 10000}, {28, 30000}, {32, (int32_t)kColour}, {36, 700}}},
        {KIND_CIRCLE, 56, {{16, 25000}, {24, 10000}, {28, (int32_t)kColour}, {32, 700}}},
        {KIND_FREEHAND, 48, {{16, (int32_t)kColour}, {20, 700}, {24, 3}, {48, 10000}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTranspGraphClass> source(MakeShape(nullptr, c.kind, kColour, 700));
        source->SetPageNumber(4);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { source->Serialize(ar); });
        ASSERT_LE((size_t)c.size + 4, bytes.size()) << c.kind;
        EXPECT_EQ(c.size, IntAt(bytes, 0)) << c.kind;
        // Drops the 4-byte length so that the table's offsets apply unchanged.
        const std::vector<uint8_t> record(bytes.begin() + 4, bytes.end());
        EXPECT_EQ(c.size, IntAt(record, 0)) << c.kind;
        EXPECT_EQ(1, IntAt(record, 4)) << c.kind;
        double scale = 0;
        // Copied bytewise because a byte buffer gives no alignment for a double. The bits are
        // unchanged, so the exact comparison below is sound.
        std::memcpy(&scale, record.data() + 8, 8);
        EXPECT_EQ(1e-5, scale);
        for (const auto& f : c.fields)
            EXPECT_EQ(f.value, IntAt(record, f.offset)) << "kind " << c.kind << " offset " << f.offset;
        // A stroke takes 4 + 48 + 3 points of 8 bytes = 76 bytes, the other kinds 60.
        EXPECT_EQ(c.kind == KIND_FREEHAND ? 4 + 48 + 24 : 4 + 56, (int)bytes.size()) << c.kind;

        // The reader takes the record's unit scale as the program-wide one.
        std::vector<BYTE> halfScale = bytes;
        const double finer = 1e-6;
        std::memcpy(halfScale.data() + 4 + 8, &finer, 8);
        std::unique_ptr<CTranspGraphClass> read(MakeBlank(c.kind));
        LoadArchive in(halfScale);
        read->Serialize(in.ar());
        EXPECT_EQ(0u, in.Remaining()) << c.kind;
        EXPECT_EQ(finer, CTranspBaseClass::GetUnitScale()) << c.kind;
        // Must come before the next pass, which expects its record to be written with 1e-5. The
        // geometry check below also shows that coordinates are not rescaled, although the record
        // was loaded with 1e-6.
        CTranspBaseClass::SetUnitScale(1e-5);
        EXPECT_EQ(Geometry(source.get()), Geometry(read.get())) << c.kind;
        CRect a, b;
        source->GetAlignRect(&a);
        read->GetAlignRect(&b);
        EXPECT_EQ(a, b) << "the frame is recomputed: " << c.kind;
        EXPECT_EQ(kColour, read->GetColor());
        EXPECT_EQ(700, read->GetLineWidth());
        EXPECT_EQ(4, read->GetPageNumber());
    }
}

TEST_F(ShapeData, DamagedRecordsThrowAndChangeNothing)
{
    std::unique_ptr<CTranspGraphClass> stroke(MakeShape(nullptr, KIND_FREEHAND, kColour, 700));
    const std::vector<BYTE> good = StoreBytes([&](CArchive& ar) { stroke->Serialize(ar); });
    const double zero = 0;
    std::vector<BYTE> noScale = good;
    std::memcpy(noScale.data() + 4 + 8, &zero, 8);
    std::vector<BYTE> manyPoints = good;
    // The count sits 24 bytes into the record, after the 4-byte length. A million points would
    // need 8,000,000 bytes where 24 remain, so the reader must reject the count against the data
    // left.
    std::memcpy(manyPoints.data() + 4 + 24, Int32(1000000).data(), 4);
    std::vector<BYTE> negativePoints = good;
    std::memcpy(negativePoints.data() + 4 + 24, Int32(-1).data(), 4);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"negative record length", Concat({Int32(-8), std::vector<BYTE>(good.begin() + 4, good.end())})},
        {"record length past the end", Concat({Int32(4000), std::vector<BYTE>(good.begin() + 4, good.end())})},
        {"no unit scale", noScale},
        {"more points than the file holds", manyPoints},
        {"negative point count", negativePoints},
        {"cut short", std::vector<BYTE>(good.begin(), good.end() - 1)},
    };
    for (const auto& c : cases) {
        // A new empty stroke for each case, so a point count of 0 afterwards proves that no partly
        // read points were kept, even when only the last byte is gone.
        CTranspFreehand read(nullptr, 0);
        LoadArchive in(c.bytes);
        EXPECT_THROW(read.Serialize(in.ar()), CArchiveException) << c.what;
        EXPECT_EQ(0, read.GetPointCount()) << c.what;
        // A rejected scale of 0 must not reach the shared value, which every other shape uses.
        EXPECT_EQ(1e-5, CTranspBaseClass::GetUnitScale()) << c.what;
    }
}

TEST_F(ShapeData, UndoOfColourWidthAndMovePerKind)
{
    for (ShapeKindId kind : {KIND_RECTANGLE, KIND_ELLIPSE, KIND_CIRCLE, KIND_LINE, KIND_FREEHAND}) {
        OpenPage(1);
        CTranspGraphClass* shape = Put(MakeShape(m_view, kind));
        const std::vector<int> start = Geometry(shape);
        // Records the starting state. The colour and width changes below become steps without a
        // call of their own, while the move is followed by an AddUndo that records it.
        shape->AddUndo();
        shape->SetColor(kColour);
        shape->SetLineWidth(2000);
        shape->MoveBy(5000, -3000);
        shape->AddUndo();
        const std::vector<int> moved = Geometry(shape);
        EXPECT_EQ(Moved(start, 5000, -3000, kind == KIND_CIRCLE), moved) << kind;
        // Cleared after the edits, so the IsModified check further down can only be met by Undo or
        // Redo.
        m_doc->SetModifiedFlag(FALSE);

        const struct {
            std::vector<int> geometry;
            COLORREF colour;
            int width;
        } back[] = {{start, kColour, 2000}, {start, kColour, 0}, {start, 0, 0}};
        for (const auto& b : back) {
            shape->Undo();
            EXPECT_EQ(b.geometry, Geometry(shape)) << kind;
            EXPECT_EQ(b.colour, shape->GetColor()) << kind;
            EXPECT_EQ(b.width, shape->GetLineWidth()) << kind;
        }
        EXPECT_FALSE(shape->IsUndo()) << kind;
        for (int i = 0; i < 3; ++i)
            shape->Redo();
        EXPECT_EQ(moved, Geometry(shape)) << kind;
        EXPECT_EQ(kColour, shape->GetColor()) << kind;
        EXPECT_EQ(2000, shape->GetLineWidth()) << kind;
        CRect frame;
        shape->GetAlignRect(&frame);
        // This fresh shape has the default width 0 while the edited one has 2000, so equal frames
        // also show that the align frame ignores the pen width.
        std::unique_ptr<CTranspGraphClass> reference(MakeShape(m_view, kind));
        CRect expected;
        reference->GetAlignRect(&expected);
        expected.OffsetRect(5000, -3000);
        EXPECT_EQ(expected, frame) << "the frame follows the geometry: " << kind;
        EXPECT_TRUE(m_doc->IsModified()) << "undo and redo mark the document: " << kind;

        shape->SetUndoState(nullptr);
        EXPECT_EQ(moved, Geometry(shape)) << "a null step changes nothing: " << kind;
        TearDown();
    }
}

}  // namespace
