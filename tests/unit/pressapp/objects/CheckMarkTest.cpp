// The check mark: its size from the tool, the tick on the screen and in print, toggling with
// the mouse and the space key, its zones, the undo of its state, its transfer block, native
// record and record cell.
#include <cstring>
#include "ArchiveBytes.h"
#include "BlockBytes.h"
#include "MainFrameFixture.h"
#include "ShapeFixture.h"
#include "TranspCheckMark.h"
#include "Variant.h"

namespace {

// The colours are matched exactly, so a pixel blended towards a neighbour counts as neither red,
// black nor white.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
// Three different channel values, so a swap of red and blue on the way through a block or record
// would change the number that is compared.
const COLORREF kColour = RGB(10, 20, 30);

// Box (10, 10)-(40, 40) page pixels.
const CRect kBox(10000, 10000, 40000, 40000);

// A device position and the exact colour expected there after drawing.
struct Pixel {
    int x, y;
    COLORREF colour;
};

// Returns the frame in text units. With the unit scale of 1e-5 inch set by the fixture, a page
// pixel at 100 dots per inch is 1000 units, so kBox is 30 pixels or 0.3 inch on a side.
CRect Frame(CTranspGraphClass* shape)
{
    CRect r;
    shape->GetAlignRect(&r);
    return r;
}

// The unit scale and the default size are static and outlive a test. They are therefore set before
// and after each test, so that a value changed by one case cannot reach the next.
class CheckMarkTest : public ShapeKindTest {
protected:
    void SetUp() override
    {
        ShapeKindTest::SetUp();
        CTranspBaseClass::SetUnitScale(1e-5);
        CTranspCheckMark::SetDefaultSize(0.1, 0.1);
    }
    // Several tests also call this at the end of a loop pass, to drop the page before the next one
    // is opened, and the framework calls it once more when the test ends. It must therefore stand
    // being called repeatedly.
    void TearDown() override
    {
        CTranspBaseClass::SetUnitScale(1e-5);
        CTranspCheckMark::SetDefaultSize(0.1, 0.1);
        ShapeKindTest::TearDown();
    }
    // The page at `dpi` page pixels per inch.
    void OpenAt(int dpi)
    {
        // The page is 3 by 2 inches whatever the resolution. Giving the screen the same resolution
        // makes one page pixel one screen pixel at zoom 1, which the expected positions rely on.
        Open(0, 0, dpi, CSize(3 * dpi, 2 * dpi), 0, CSize(400, 300));
        m_view->SetScreenResolution(CSize(dpi, dpi));
        m_view->UpdatePrinterSettings();
        m_view->SetViewScale(1);
        m_view->ScrollToPosition(CPoint(0, 0));
        // Opening and scaling must not count as a change, because later checks read this flag.
        m_doc->SetModifiedFlag(FALSE);
    }
    // Counts the pixels that are exactly red. The right and bottom edges of the area are left out,
    // as is usual for a CRect.
    int RedIn(HDC dc, const CRect& area)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += ::GetPixel(dc, x, y) == kRed;
        return count;
    }
};

TEST_F(CheckMarkTest, ToolSizeFollowsTheDefaultAndTheLeastSize)
{
    // The side comes from the default width in inches, but is at least 20 page pixels. At 96 dots
    // per inch the least side is 20 / 96 = 0.20833 inch, or 20833 units; at 300 dots 0.1 inch is
    // already 30 pixels and stays 10000 units.
    const struct {
        int dpi;
        double width, height;   // default size, inches
        int side;               // TEXTUNIT
    } cases[] = {
        {96, 0.1, 0.1, 20833},   // 0.1 inch is 9.6 pixels: 20 pixels instead
        {100, 0.1, 0.1, 20000},
        {300, 0.1, 0.1, 10000},  // 30 pixels
        {300, 0.3, 0.2, 30000},  // a square of the width
        {100, 0.3, 0.05, 30000},
    };
    for (const auto& c : cases) {
        OpenAt(c.dpi);
        CTranspCheckMark::SetDefaultSize(c.width, c.height);
        // This constructor takes just a corner, so the side has to come from the default size and
        // the view's resolution.
        CTranspCheckMark mark(m_view, 5000, 7000, kColour, 300, 2);
        EXPECT_EQ(CRect(5000, 7000, 5000 + c.side, 7000 + c.side), Frame(&mark)) << c.dpi << " " << c.width;
        EXPECT_EQ(1, mark.IsChecked());
        EXPECT_EQ(kColour, mark.GetColor());
        EXPECT_EQ(300, mark.GetLineWidth());
        EXPECT_EQ(2, mark.GetPageNumber());
        TearDown();
    }
}

TEST_F(CheckMarkTest, FocusedMarkSetsTheNextSize)
{
    // A mark that has the focus without being selected passes its box on as the default: 30000 x
    // 20000 units become 0.3 x 0.2 inch. The selected one leaves 0.1 inch, which is 10 pixels here
    // and is raised to 20, or 20000 units.
    const struct {
        CRect box;
        BOOL selected;
        double width, height;
        int side;   // of the next new one at 100 dots per inch
    } cases[] = {
        {CRect(10000, 10000, 40000, 30000), FALSE, 0.3, 0.2, 30000},
        {CRect(10000, 10000, 40000, 30000), TRUE, 0.1, 0.1, 20000},   // selected: no change
    };
    for (const auto& c : cases) {
        OpenPage(1);
        auto* mark = Put(new CTranspCheckMark(m_view, c.box, 0, 0, 0));
        // Both flags are set before the paint, and the default size is read after it.
        mark->SetFocused(TRUE);
        mark->SetSelected(c.selected);
        Paint();
        EXPECT_DOUBLE_EQ(c.width, CTranspCheckMark::GetDefaultWidth()) << c.selected;
        EXPECT_DOUBLE_EQ(c.height, CTranspCheckMark::GetDefaultHeight()) << c.selected;
        // The height of 0.2 inch is stored but does not shape the new mark: it is a square with
        // the width as its side.
        CTranspCheckMark next(m_view, 0, 0, 0, 0, 0);
        EXPECT_EQ(CRect(0, 0, c.side, c.side), Frame(&next)) << c.selected;
        TearDown();
        CTranspCheckMark::SetDefaultSize(0.1, 0.1);
    }
}

TEST_F(CheckMarkTest, TickAndDottedFrameOnTheScreen)
{
    // Box (10, 10)-(40, 40): at 1:1 the tick lies in (13, 13)-(37, 37), side 24, thirds 8;
    // at 2:1 in (23, 23)-(77, 77), thirds 18.
    const struct {
        // The first pixel lies a third from the left at the bottom of the tick's square: 13 + 8 =
        // 21, 37 - 1 = 36. The second is a third further right and a third higher: 29, 28. At zoom
        // 2 the same sums with thirds of 18 give 41, 76 and 59, 58. The last two pixels prove that
        // the square is not filled.
        int zoom;
        int checked;
        Pixel pixels[5];
        int frameX;   // the dotted frame's left side
    } cases[] = {
        {1, 1, {{21, 36, kRed}, {29, 28, kRed}, {18, 30, kRed}, {25, 25, kWhite}, {35, 35, kWhite}}, 10},
        {1, 0, {{21, 36, kWhite}, {29, 28, kWhite}, {18, 30, kWhite}, {25, 25, kWhite}, {35, 35, kWhite}}, 10},
        {2, 1, {{41, 76, kRed}, {59, 58, kRed}, {34, 64, kRed}, {50, 50, kWhite}, {70, 70, kWhite}}, 20},
    };
    for (const auto& c : cases) {
        OpenPage(c.zoom);
        auto* mark = Put(new CTranspCheckMark(m_view, kBox, kRed, 0, 0));
        mark->SetCheck(c.checked);
        Paint();
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelHex(p.colour), PixelHex(At(p.x, p.y))) << c.zoom << "/" << c.checked << " at " << p.x << "," << p.y;
        // Samples 20 pixels down the left side, starting two below the corner; the box has the
        // same left and top, so frameX serves for both. A solid line would give no white and a
        // missing frame no black, so at least four of both are asked for without fixing the dot
        // pattern.
        int black = 0, white = 0;
        for (int y = c.frameX + 2; y < c.frameX + 22; ++y) {
            const COLORREF px = At(c.frameX, y);
            black += px == kBlack;
            white += px == kWhite;
        }
        EXPECT_GE(black, 4) << "dotted frame, zoom " << c.zoom;
        EXPECT_GE(white, 4) << "dotted, not solid, zoom " << c.zoom;
        TearDown();
    }
}

TEST_F(CheckMarkTest, PrintShowsOnlyTheTickAtTheResolution)
{
    // At 200 dots per inch 10000 units are 20 device pixels, so the expected positions match those
    // of zoom 2 on the screen. The third pixel of the kBox rows lies on the left side of the box
    // and must be white, because the dotted frame is not printed. A box three pixels wide gets no
    // tick, one of four pixels does.
    const struct {
        int dpi;
        int checked;
        CRect box;
        int red;        // 0: none expected, 1: some
        Pixel pixels[3];
    } cases[] = {
        {100, 1, kBox, 1, {{21, 36, kRed}, {29, 28, kRed}, {10, 20, kWhite}}},
        {200, 1, kBox, 1, {{41, 76, kRed}, {59, 58, kRed}, {20, 40, kWhite}}},
        {200, 0, kBox, 0, {{41, 76, kWhite}, {59, 58, kWhite}, {20, 40, kWhite}}},
        // 3 x 10 device pixels: too narrow for a tick.
        {100, 1, CRect(10000, 10000, 13000, 20000), 0, {{11, 15, kWhite}, {12, 19, kWhite}, {10, 10, kWhite}}},
        {100, 1, CRect(10000, 10000, 14000, 20000), 1, {{10, 10, kWhite}, {10, 10, kWhite}, {10, 10, kWhite}}},
    };
    for (const auto& c : cases) {
        // No view is given, so the scale has to come from the resolution passed to Draw.
        CTranspCheckMark mark(nullptr, c.box, kRed, 0, 0);
        mark.SetCheck(c.checked);
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
        // compatible with that could not show red.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 120, 120);
        ::ReleaseDC(nullptr, screen);
        // Kept so that the bitmap can be selected out again before it is deleted; GDI does not
        // delete a bitmap that is still selected into a context.
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        ::PatBlt(mem, 0, 0, 120, 120, WHITENESS);
        CSize resolution(c.dpi, c.dpi);
        mark.Draw(CDC::FromHandle(mem), TRUE, &resolution);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelHex(p.colour), PixelHex(::GetPixel(mem, p.x, p.y))) << c.dpi << " at " << p.x << "," << p.y;
        // Compares presence and not a count, over the whole bitmap, so a stray tick outside the
        // sampled pixels is found as well.
        EXPECT_EQ(c.red != 0, RedIn(mem, CRect(0, 0, 120, 120)) > 0) << c.dpi << " " << c.checked << " " << c.box.Width();
        ::SelectObject(mem, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(mem);
    }
}

TEST_F(CheckMarkTest, ZonesMoveByTheEdgesAndResizeByTheCorners)
{
    // Bounds (7, 7)-(43, 43) at 1:1.
    const struct {
        // The bounds reach three pixels beyond the box: 10 - 3 = 7 and 40 + 3 = 43. Code 1 moves
        // the whole box, while 6, 7, 8 and 9 are the upper left, upper right, lower right and
        // lower left corners and move just the two sides that meet there. From (41, 8) a drag by
        // (2, -2) takes the right side to 42000 and the top to 8000. At x = 44 the point is
        // outside and gives 0.
        int x, y, code;
        int dx, dy;
        CRect after;
    } cases[] = {
        {8, 25, 1, 5, 2, CRect(15000, 12000, 45000, 42000)},    // left edge moves
        {25, 8, 1, -3, 4, CRect(7000, 14000, 37000, 44000)},    // top edge
        {41, 25, 1, 5, 0, CRect(15000, 10000, 45000, 40000)},   // right edge
        {25, 41, 1, 0, 5, CRect(10000, 15000, 40000, 45000)},   // bottom edge
        {25, 25, 1, 4, 4, CRect(14000, 14000, 44000, 44000)},   // inside
        {8, 8, 6, 5, 5, CRect(15000, 15000, 40000, 40000)},     // corners resize
        {41, 41, 8, 5, 3, CRect(10000, 10000, 45000, 43000)},
        {41, 8, 7, 2, -2, CRect(10000, 8000, 42000, 40000)},
        {8, 41, 9, -2, 2, CRect(8000, 10000, 40000, 42000)},
        {44, 25, 0, 5, 5, kBox},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        auto* mark = Put(new CTranspCheckMark(m_view, kBox, 0, 0, 0));
        EXPECT_EQ(c.code, mark->GetCapture(CPoint(c.x, c.y))) << c.x << "," << c.y;
        // The handlers are called directly, so the press outside the bounds reaches the mark too
        // and must leave its box alone.
        mark->OnLButtonDown(MK_LBUTTON, CPoint(c.x, c.y));
        mark->OnMouseMove(MK_LBUTTON, CPoint(c.x + c.dx, c.y + c.dy));
        mark->OnLButtonUp(0, CPoint(c.x + c.dx, c.y + c.dy));
        EXPECT_EQ(c.after, Frame(mark)) << c.x << "," << c.y;
        EXPECT_EQ(1, mark->IsChecked()) << "a press with a move does not toggle: " << c.x << "," << c.y;
        TearDown();
    }
}

TEST_F(CheckMarkTest, ClickAndSpaceToggleAndUndoRestoresTheState)
{
    OpenPage(1);
    auto* mark = Put(new CTranspCheckMark(m_view, kBox, 0, 0, 0));
    Paint();
    // The first drawing stores the starting state as a step. The later step counts and the end of
    // the undo walk build on it.
    ASSERT_EQ(1, mark->GetUndoCount());

    // A click toggles and adds a step. The space key toggles and marks the document as modified
    // but adds no step; its state enters the history with the next press. A press that moves away
    // and back adds a step without toggling, although the box ends where it began.
    const struct {
        const char* what;
        int action;     // 0 click, 1 space, 2 other key, 3 click with a move back to the start,
                        // 4 click with a report of the mouse where it is
        int checked;
        int steps;
        BOOL modified;
    } steps[] = {
        {"click", 0, 0, 2, TRUE},
        {"click again", 0, 1, 3, TRUE},
        {"space", 1, 0, 3, TRUE},
        {"other key", 2, 0, 3, FALSE},
        {"press, move away and back", 3, 0, 4, TRUE},
        {"press, mouse reported in place", 4, 1, 5, TRUE},
    };
    for (const auto& s : steps) {
        // Cleared before each action, so that the flag read afterwards speaks for that action
        // alone.
        m_doc->SetModifiedFlag(FALSE);
        switch (s.action) {
        case 0:
            mark->OnLButtonDown(MK_LBUTTON, CPoint(25, 25));
            mark->OnLButtonUp(0, CPoint(25, 25));
            break;
        case 1:
            mark->OnChar(' ', 1, 0);
            break;
        case 2:
            mark->OnChar('x', 1, 0);
            break;
        case 3:
            mark->OnLButtonDown(MK_LBUTTON, CPoint(25, 25));
            // Two pixels away and then back: having moved at all is what rules out the toggle, not
            // the distance between press and release.
            mark->OnMouseMove(MK_LBUTTON, CPoint(27, 25));
            mark->OnMouseMove(MK_LBUTTON, CPoint(25, 25));
            mark->OnLButtonUp(0, CPoint(25, 25));
            break;
        case 4:
            mark->OnLButtonDown(MK_LBUTTON, CPoint(25, 25));
            // Windows can send a mouse move without any change of position. Such a message must
            // not turn a click into a drag.
            mark->OnMouseMove(MK_LBUTTON, CPoint(25, 25));
            mark->OnLButtonUp(0, CPoint(25, 25));
            break;
        }
        EXPECT_EQ(s.checked, mark->IsChecked()) << s.what;
        EXPECT_EQ(s.steps, mark->GetUndoCount()) << s.what;
        EXPECT_EQ(s.modified, m_doc->IsModified()) << s.what;
        EXPECT_EQ(kBox, Frame(mark)) << s.what;
    }

    // The steps hold the state after the first drawing, the two clicks and the last two
    // presses: 1, 0, 1, 0, 1. Undo walks back through the states; the box stays where it is.
    mark->MoveBy(3000, 0);
    // Taken after the shift by 3000 units, so an undo that restored an older frame would show up
    // at once.
    const CRect moved = Frame(mark);
    // Five steps allow four undos. The current state is the last step, 1, so the walk gives 0, 1,
    // 0, 1 and ends on the state of the first drawing.
    for (int expected : {0, 1, 0, 1}) {
        mark->Undo();
        EXPECT_EQ(expected, mark->IsChecked());
        EXPECT_EQ(moved, Frame(mark)) << "the frame is no part of a step";
    }
    EXPECT_FALSE(mark->IsUndo());
    // Redo passes through the same steps in the other direction, from the first state 1 to 0, 1, 0
    // and 1.
    for (int expected : {0, 1, 0, 1}) {
        mark->Redo();
        EXPECT_EQ(expected, mark->IsChecked());
    }
    // A null step must be ignored and leave the state of the last redo.
    mark->SetUndoState(nullptr);
    EXPECT_EQ(1, mark->IsChecked());
}

TEST_F(CheckMarkTest, BlockBytesCopiesAndOldOrDamagedBlocks)
{
    OpenPage(1);
    CTranspCheckMark source(m_view, kBox, kColour, 700, 0);
    // Unchecked differs from the state a new mark starts with, so a reader that skipped the field
    // would be noticed.
    source.SetCheck(0);
    HGLOBAL block = source.GetObData();
    ASSERT_NE(nullptr, block);
    // The bytes are copied out first, because the block belongs to the caller and is freed next.
    const std::vector<uint8_t> bytes = BlockBytes(block);
    ::GlobalFree(block);
    ASSERT_EQ(56u, bytes.size());
    // The length stands at 0, the kind at 4, the version at 8, the unit scale as a double at 16,
    // the box from 24, the line width at 40, the colour at 44 and the state at 48.
    const struct {
        size_t offset;
        int32_t value;
    } fields[] = {{0, 56},    {4, 7},     {8, 2},      {12, 0},  {24, 10000}, {28, 10000}, {32, 40000},
                  {36, 40000}, {40, 700}, {44, (int32_t)kColour}, {48, 0},    {52, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(f.value, IntAt(bytes, f.offset)) << "offset " << f.offset;
    double scale = 0;
    std::memcpy(&scale, bytes.data() + 16, 8);
    EXPECT_EQ(1e-5, scale);

    // The state field still holds 0 here. A result of checked therefore proves that version 1 is
    // read without looking at that field.
    std::vector<uint8_t> version1 = bytes;
    PutInt(version1, 8, 1);
    std::vector<uint8_t> checked = bytes;
    PutInt(checked, 48, 1);
    // Eight zero bytes are the double 0.0, a scale by which no length can be converted.
    std::vector<uint8_t> noScale = bytes;
    std::memset(noScale.data() + 16, 0, 8);
    std::vector<uint8_t> otherKind = bytes;
    PutInt(otherKind, 4, OBJKIND_RECTANGLE);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool made;
        int checked;
    } cases[] = {
        {"unchecked", bytes, true, 0},
        {"checked", checked, true, 1},
        {"version 1 holds no state", version1, true, 1},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 44), false, 0},
        {"no unit scale", noScale, false, 0},
        {"another kind", otherKind, false, 0},
    };
    for (const auto& c : cases) {
        HGLOBAL h = ToGlobal(c.bytes);
        // Two ways in for the same bytes: this call answers a refused block with null, whereas the
        // constructor below has no result and leaves an empty, checked mark. Both run before the
        // block is freed.
        std::unique_ptr<CTranspBaseClass> copy(source.CreateFromObData(m_view, h, 50000, 60000, 3));
        CTranspCheckMark constructed(m_view, h, 50000, 60000, 3);
        ::GlobalFree(h);
        EXPECT_EQ(c.made, copy != nullptr) << c.what;
        auto* mark = dynamic_cast<CTranspCheckMark*>(copy.get());
        if (c.made) {
            ASSERT_NE(nullptr, mark) << c.what;
            // The position comes from the call and the size from the block: 50000 + 30000 = 80000
            // and 60000 + 30000 = 90000.
            EXPECT_EQ(CRect(50000, 60000, 80000, 90000), Frame(mark)) << c.what;
            EXPECT_EQ(c.checked, mark->IsChecked()) << c.what;
            EXPECT_EQ(kColour, mark->GetColor()) << c.what;
            EXPECT_EQ(700, mark->GetLineWidth()) << c.what;
            EXPECT_EQ(3, mark->GetPageNumber()) << c.what;
            EXPECT_EQ(CRect(50000, 60000, 80000, 90000), Frame(&constructed)) << c.what;
            EXPECT_EQ(c.checked, constructed.IsChecked()) << c.what;
        } else {
            EXPECT_EQ(CRect(0, 0, 0, 0), Frame(&constructed)) << c.what;
            EXPECT_EQ(1, constructed.IsChecked()) << c.what;
        }
        // The scale is shared by the whole program, so reading a block that carries its own, good
        // or bad, must leave it as it was.
        EXPECT_EQ(1e-5, CTranspBaseClass::GetUnitScale()) << c.what;
    }
}

TEST_F(CheckMarkTest, NativeRecordBytesAndOldOrDamagedRecords)
{
    CTranspCheckMark source(nullptr, kBox, kColour, 700, 4);
    source.SetCheck(0);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
    // Four bytes of length in front, then a record of 64 bytes that begins with its own length.
    ASSERT_EQ(68u, bytes.size());
    const std::vector<uint8_t> record(bytes.begin() + 4, bytes.end());
    // Offsets count from the record, behind the leading length. Unlike the transfer block, the
    // colour at 32 comes before the line width at 36; the page number is at 40 and the state at
    // 56.
    const struct {
        size_t offset;
        int32_t value;
    } fields[] = {{0, 64},  {4, 2},  {16, 10000}, {20, 10000}, {24, 40000}, {28, 40000}, {32, (int32_t)kColour},
                  {36, 700}, {40, 4}, {44, 0},     {48, 0},     {52, 0},     {56, 0},     {60, 0}};
    EXPECT_EQ(64, IntAt(bytes, 0));
    for (const auto& f : fields)
        EXPECT_EQ(f.value, IntAt(record, f.offset)) << "offset " << f.offset;
    double scale = 0;
    std::memcpy(&scale, record.data() + 8, 8);
    EXPECT_EQ(1e-5, scale);

    std::vector<BYTE> checked = bytes;
    // The 4 skips the leading length, since this offset counts from the start of the whole stream.
    PutInt(checked, 4 + 56, 1);
    std::vector<BYTE> version1 = bytes;
    PutInt(version1, 4 + 4, 1);
    // The leading length grows to 64 + 8 = 72 and two more integers follow the known fields, as in
    // a record with additional data at its end.
    std::vector<BYTE> longer = Concat({Int32(72), std::vector<BYTE>(bytes.begin() + 4, bytes.end()), Int32(0), Int32(0)});
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int checked;
    } good[] = {{"unchecked", bytes, 0}, {"checked", checked, 1}, {"version 1", version1, 1}, {"longer record", longer, 0}};
    for (const auto& c : good) {
        CTranspCheckMark read(nullptr, 0);
        LoadArchive in(c.bytes);
        read.Serialize(in.ar());
        // The reader must go by the leading length and pass over the extra eight bytes; otherwise
        // whatever follows in the archive would be read from the wrong place.
        EXPECT_EQ(0u, in.Remaining()) << c.what;
        EXPECT_EQ(kBox, Frame(&read)) << c.what;
        EXPECT_EQ(kColour, read.GetColor()) << c.what;
        EXPECT_EQ(700, read.GetLineWidth()) << c.what;
        EXPECT_EQ(4, read.GetPageNumber()) << c.what;
        EXPECT_EQ(c.checked, read.IsChecked()) << c.what;
    }

    std::vector<BYTE> noScale = bytes;
    std::memset(noScale.data() + 4 + 8, 0, 8);
    // The lengths fail in both directions: -4 is below zero, and 200 asks for more than the 64
    // bytes that follow. The cut record lacks a single byte.
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } bad[] = {
        {"negative length", Concat({Int32(-4), std::vector<BYTE>(bytes.begin() + 4, bytes.end())})},
        {"length past the end", Concat({Int32(200), std::vector<BYTE>(bytes.begin() + 4, bytes.end())})},
        {"no unit scale", noScale},
        {"cut short", std::vector<BYTE>(bytes.begin(), bytes.end() - 1)},
    };
    for (const auto& c : bad) {
        CTranspCheckMark read(nullptr, 0);
        LoadArchive in(c.bytes);
        // A damaged record ends in an archive exception, which is how MFC code reports a bad file
        // to whoever is loading the document.
        EXPECT_THROW(read.Serialize(in.ar()), CArchiveException) << c.what;
        EXPECT_EQ(1e-5, CTranspBaseClass::GetUnitScale()) << c.what;
    }
}

TEST_F(CheckMarkTest, RecordCellHoldsTheState)
{
    CTranspCheckMark mark(nullptr, kBox, 0, 0, 0);
    CVariant cell;
    mark.SaveFieldValue(cell, TRUE);
    EXPECT_EQ(1, cell.GetIntRef());
    mark.SetCheck(0);
    mark.SaveFieldValue(cell, TRUE);
    EXPECT_EQ(0, cell.GetIntRef());

    // Sets the mark to checked before the NULL cell is loaded, so the 0 expected below cannot be
    // left over from earlier.
    CVariant one(1);
    mark.LoadFieldValue(one);
    EXPECT_EQ(1, mark.IsChecked());
    CVariant null;
    null.SetNull();
    mark.LoadFieldValue(null);
    EXPECT_EQ(0, mark.IsChecked()) << "a NULL cell reads as unchecked";
}

TEST_F(CheckMarkTest, DocumentRecordsKeepEachRecordsState)
{
    auto doc = NewDocument();
    auto* mark = new CTranspCheckMark(nullptr, kBox, 0, 0, 0);
    mark->SetObjectName(doc->GetUniqueObjectName(mark, TRUE));
    ASSERT_TRUE(doc->AddObjectToList(mark));
    doc->AddDBField(mark, 0);
    // Indexed by the state stored in the record, so that the second loop can look up which record
    // should give which state.
    int records[2];
    for (int state : {0, 1}) {
        records[state] = doc->AddRecord();
        // The record has to be current before the exchange, because DoFieldsExchange(TRUE) writes
        // the objects' values into the current record and FALSE reads them back.
        doc->SetCurRecord(records[state]);
        mark->SetCheck(state);
        doc->DoFieldsExchange(TRUE);
    }
    ASSERT_NE(records[0], records[1]);
    // The mark still holds 1 from the last record written, and the order 0, 1, 0 changes the
    // expected state at every step. A load that did nothing would fail at once.
    for (int state : {0, 1, 0}) {
        doc->SetCurRecord(records[state]);
        doc->DoFieldsExchange(FALSE);
        EXPECT_EQ(state, mark->IsChecked()) << state;
    }
    EXPECT_EQ("CheckMark0", std::string(mark->GetObjectName()));
}

}  // namespace

namespace {

// The main frame's PDF option decides between a check-box field and the printed tick. With a
// driver that answers nothing the field cannot be made, so the page stays blank when the
// option is on and shows the tick when it is off.
class CheckMarkOptionTest : public MainFrameFixture {
protected:
    CheckMarkOptionTest() : MainFrameFixture("CheckMarkOptionTest") {}
};

TEST_F(CheckMarkOptionTest, PdfOptionChoosesTheFieldOrTheTick)
{
    for (int option : {0, 1}) {
        // Written straight into the frame's options, which the mark consults while drawing
        // although it has no view.
        m_frame->GetPDFOptions()->checkBoxFields = option;
        CTranspCheckMark mark(nullptr, CRect(10000, 10000, 40000, 40000), RGB(255, 0, 0), 0, 0);
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 60, 60);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        ::PatBlt(mem, 0, 0, 60, 60, WHITENESS);
        mark.DrawOnPDFPage(CDC::FromHandle(mem), nullptr, CSize(300, 300));
        int red = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                red += ::GetPixel(mem, x, y) == RGB(255, 0, 0);
        // Tests both directions: red must appear with the option off and be absent with it on.
        EXPECT_EQ(option == 0, red > 0) << "option " << option;
        ::SelectObject(mem, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(mem);
    }
}

}  // namespace
