// Bounds, repaint rectangles and capture codes of each shape kind, and moving and resizing
// them with the mouse through those codes.
#include "ShapeFixture.h"

namespace {

TEST_F(ShapeKindTest, BoundsAndRepaintRectanglesPerKind)
{
    const struct {
        const char* what;
        ShapeKindId kind;
        int zoom, width;
        CRect bounds, repaint;
    } cases[] = {
        {"rectangle", KIND_RECTANGLE, 1, 0, CRect(7, 7, 43, 33), CRect(7, 7, 43, 33)},
        // A 10-pixel pen: half of it beyond the 3 pixels of the handles.
        {"wide rectangle", KIND_RECTANGLE, 1, 10000, CRect(7, 7, 43, 33), CRect(5, 5, 45, 35)},
        {"ellipse at 2:1", KIND_ELLIPSE, 2, 0, CRect(17, 17, 83, 63), CRect(17, 17, 83, 63)},
        {"circle", KIND_CIRCLE, 1, 0, CRect(12, 7, 38, 33), CRect(12, 7, 38, 33)},
        {"line: one pixel more", KIND_LINE, 1, 0, CRect(7, 7, 43, 33), CRect(6, 6, 44, 34)},
        {"wide line", KIND_LINE, 1, 10000, CRect(7, 7, 43, 33), CRect(4, 4, 46, 36)},
        {"stroke: one pixel more", KIND_FREEHAND, 1, 0, CRect(7, 7, 43, 33), CRect(6, 6, 44, 34)},
        {"stroke at 2:1", KIND_FREEHAND, 2, 0, CRect(17, 17, 83, 63), CRect(16, 16, 84, 64)},
    };
    for (const auto& c : cases) {
        OpenPage(c.zoom);
        CTranspGraphClass* shape = Put(MakeShape(m_view, c.kind, 0, c.width));
        CRect bounds, repaint;
        shape->GetBoundsRect(&bounds);
        shape->GetRepaintRect(&repaint);
        EXPECT_EQ(c.bounds, bounds) << c.what;
        EXPECT_EQ(c.repaint, repaint) << c.what;
        TearDown();
    }
}

TEST_F(ShapeKindTest, CaptureCodesPerKind)
{
    const struct {
        ShapeKindId kind;
        int x, y, code;
        const char* what;
    } cases[] = {
        {KIND_RECTANGLE, 7, 7, 6, "rectangle corner"},
        {KIND_RECTANGLE, 41, 20, 4, "rectangle right edge"},
        {KIND_RECTANGLE, 25, 20, 1, "rectangle inside"},
        {KIND_ELLIPSE, 42, 32, 8, "ellipse frame corner"},
        {KIND_ELLIPSE, 25, 8, 3, "ellipse top"},
        // Circle bounds (12, 7)-(38, 33): corners move it.
        {KIND_CIRCLE, 12, 7, 1, "circle top-left corner"},
        {KIND_CIRCLE, 37, 7, 1, "circle top-right corner"},
        {KIND_CIRCLE, 37, 32, 1, "circle bottom-right corner"},
        {KIND_CIRCLE, 12, 32, 1, "circle bottom-left corner"},
        {KIND_CIRCLE, 12, 20, 2, "circle left"},
        {KIND_CIRCLE, 25, 7, 3, "circle top"},
        {KIND_CIRCLE, 37, 20, 4, "circle right"},
        {KIND_CIRCLE, 25, 32, 5, "circle bottom"},
        {KIND_CIRCLE, 25, 20, 1, "circle inside"},
        {KIND_CIRCLE, 38, 20, 0, "right of the circle"},
        // Line (10, 10)-(40, 30): 6 x 6 squares from 3 pixels before each end.
        {KIND_LINE, 10, 10, 6, "first end"},
        {KIND_LINE, 7, 7, 6, "3 left of and above the first end"},
        {KIND_LINE, 12, 12, 6, "2 right of and below the first end"},
        {KIND_LINE, 13, 10, 1, "3 right of the first end"},
        {KIND_LINE, 10, 13, 1, "3 below the first end"},
        {KIND_LINE, 40, 30, 8, "second end"},
        {KIND_LINE, 37, 27, 8, "3 left of and above the second end"},
        {KIND_LINE, 42, 32, 8, "2 right of and below the second end"},
        {KIND_LINE, 30, 12, 1, "inside the frame, away from the line"},
        {KIND_LINE, 43, 30, 0, "right of the bounds"},
        {KIND_FREEHAND, 8, 8, 1, "stroke corner"},
        {KIND_FREEHAND, 25, 20, 1, "stroke inside"},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        CTranspGraphClass* shape = Put(MakeShape(m_view, c.kind));
        EXPECT_EQ(c.code, shape->GetCapture(CPoint(c.x, c.y))) << c.what;
        TearDown();
    }
}

TEST_F(ShapeKindTest, HoverOverACirclesCornerShowsTheMoveCursor)
{
    OpenPage(1);
    CTranspGraphClass* circle = Put(MakeShape(m_view, KIND_CIRCLE));
    HCURSOR move = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(192));
    ASSERT_NE(nullptr, move);
    HWND view = m_view->GetSafeHwnd();
    ULONG_PTR classCursor = ::GetClassLongPtrA(view, GCLP_HCURSOR);
    ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_CROSS));
    EXPECT_TRUE(circle->OnMouseMove(0, CPoint(12, 7)));
    EXPECT_EQ(move, ::GetCursor());
    EXPECT_TRUE(circle->OnMouseMove(0, CPoint(12, 20)));
    EXPECT_EQ(::LoadCursorA(nullptr, (LPCSTR)IDC_SIZEWE), ::GetCursor());
    ::SetClassLongPtrA(view, GCLP_HCURSOR, (LONG_PTR)classCursor);
}

// Press at (x, y), move by (dx, dy) client pixels, release.
void Drag(CTranspGraphClass* shape, int x, int y, int dx, int dy)
{
    shape->OnLButtonDown(MK_LBUTTON, CPoint(x, y));
    shape->OnMouseMove(MK_LBUTTON, CPoint(x + dx, y + dy));
    shape->OnLButtonUp(0, CPoint(x + dx, y + dy));
}

TEST_F(ShapeKindTest, CircleDragsKeepItRound)
{
    // Centre (25, 20), radius 10 page pixels; bounds (12, 7)-(38, 33).
    const struct {
        int x, y, dx, dy;
        CPoint centre;
        int radius;
        const char* what;
    } cases[] = {
        {25, 20, 5, 3, CPoint(30000, 23000), 10000, "inside moves"},
        {12, 7, 5, 3, CPoint(30000, 23000), 10000, "a corner moves"},
        {37, 32, -5, 2, CPoint(20000, 22000), 10000, "another corner moves"},
        {12, 20, -4, 9, CPoint(25000, 20000), 14000, "left edge: only dx"},
        {25, 7, 9, -4, CPoint(25000, 20000), 14000, "top edge: only dy"},
        {37, 20, 4, 9, CPoint(25000, 20000), 14000, "right edge"},
        {25, 32, 9, 4, CPoint(25000, 20000), 14000, "bottom edge"},
        {37, 20, -3, 0, CPoint(25000, 20000), 7000, "right edge inward"},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        auto* circle = static_cast<CTranspCircle*>(Put(MakeShape(m_view, KIND_CIRCLE)));
        Drag(circle, c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(c.centre, circle->GetCentre()) << c.what;
        EXPECT_EQ(c.radius, circle->GetRadius()) << c.what;
        CRect frame;
        circle->GetAlignRect(&frame);
        EXPECT_EQ(CRect(c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius),
                  frame)
            << c.what;
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
        EXPECT_EQ(1, circle->GetUndoCount()) << "the release records a step: " << c.what;
        TearDown();
    }
}

// A circle whose press took a chosen zone, for drags finer than a pixel.
class CircleHeldBy : public CTranspCircle {
public:
    using CTranspCircle::CTranspCircle;
    void Hold(int code) { m_nCapture = code; }
};

TEST_F(ShapeKindTest, CircleEdgeDraggedAcrossTheCentreBecomesTheOtherEdge)
{
    OpenPage(1);
    // Centre (50, 50), radius 10 page pixels: left edge at client 40, bounds from 37.
    auto* circle = Put(new CTranspCircle(m_view, 50000, 50000, 10000, 0, 0, 0));
    ASSERT_TRUE(circle->OnLButtonDown(MK_LBUTTON, CPoint(38, 50)));
    ASSERT_EQ(2, circle->GetCaptureCode());
    circle->OnMouseMove(MK_LBUTTON, CPoint(53, 50));
    EXPECT_EQ(5000, circle->GetRadius());
    EXPECT_EQ(4, circle->GetCaptureCode());
    circle->OnMouseMove(MK_LBUTTON, CPoint(58, 50));
    EXPECT_EQ(10000, circle->GetRadius()) << "the drag to the right grows it again";
    EXPECT_EQ(CPoint(50000, 50000), circle->GetCentre());
    circle->OnLButtonUp(0, CPoint(58, 50));

    // The same through Resize: radius 100 units, the left edge by +150.
    auto* small = Put(new CircleHeldBy(m_view, 150000, 100000, 100, 0, 0, 0));
    small->Hold(CTranspGraphClass::CAPTURE_LEFT);
    small->Resize(150, 0);
    EXPECT_EQ(50, small->GetRadius());
    EXPECT_EQ(4, small->GetCaptureCode());
    small->Resize(30, 0);
    EXPECT_EQ(80, small->GetRadius());
    small->Resize(0, 0);
    EXPECT_EQ(80, small->GetRadius());
}

TEST_F(ShapeKindTest, LineDragsMoveOneEndOrBoth)
{
    // Line (10, 10)-(40, 30).
    const struct {
        int x, y, dx, dy;
        CPoint first, second;
        const char* what;
    } cases[] = {
        {10, 10, 5, 3, CPoint(15000, 13000), CPoint(40000, 30000), "first end"},
        {7, 7, -2, 4, CPoint(8000, 14000), CPoint(40000, 30000), "3 pixels before the first end"},
        {12, 12, 1, 1, CPoint(11000, 11000), CPoint(40000, 30000), "2 pixels after the first end"},
        {40, 30, -5, 2, CPoint(10000, 10000), CPoint(35000, 32000), "second end"},
        {30, 12, 5, 5, CPoint(15000, 15000), CPoint(45000, 35000), "away from the line moves it"},
        // The first end dragged past the second: the ends keep their order, the frame turns.
        {10, 10, 40, 30, CPoint(50000, 40000), CPoint(40000, 30000), "first end past the second"},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        auto* line = static_cast<CTranspLine*>(Put(MakeShape(m_view, KIND_LINE)));
        Drag(line, c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(c.first, line->GetFirst()) << c.what;
        EXPECT_EQ(c.second, line->GetSecond()) << c.what;
        CRect frame;
        line->GetAlignRect(&frame);
        CRect spanned(c.first, c.second);
        spanned.NormalizeRect();
        EXPECT_EQ(spanned, frame) << c.what;
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
        TearDown();
    }
}

TEST_F(ShapeKindTest, StrokeIsOnlyMoved)
{
    const struct {
        int x, y;
        const char* what;
    } presses[] = {{25, 20, "inside"}, {7, 7, "top-left corner"}, {42, 20, "right edge"}};
    for (const auto& p : presses) {
        OpenPage(1);
        auto* stroke = static_cast<CTranspFreehand*>(Put(MakeShape(m_view, KIND_FREEHAND)));
        Drag(stroke, p.x, p.y, 5, -2);
        const std::vector<CPoint> expected = {CPoint(15000, 8000), CPoint(45000, 8000), CPoint(45000, 28000)};
        EXPECT_EQ(expected, stroke->GetPoints()) << p.what;
        CRect frame;
        stroke->GetAlignRect(&frame);
        EXPECT_EQ(CRect(15000, 8000, 45001, 28001), frame) << p.what;
        EXPECT_TRUE(m_doc->IsModified()) << p.what;
        TearDown();
    }
}

TEST_F(ShapeKindTest, MovesMarkTheDocumentAndRepaintBothPlaces)
{
    const struct {
        ShapeKindId kind;
        CRect invalid;   // old and new repaint rectangles joined, after MoveBy(50000, 20000)
    } cases[] = {
        {KIND_RECTANGLE, CRect(7, 7, 93, 53)},
        {KIND_ELLIPSE, CRect(7, 7, 93, 53)},
        {KIND_CIRCLE, CRect(12, 7, 88, 53)},
        {KIND_LINE, CRect(6, 6, 94, 54)},
        {KIND_FREEHAND, CRect(6, 6, 94, 54)},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        CTranspGraphClass* shape = Put(MakeShape(m_view, c.kind));
        CRect before, after;
        shape->GetAlignRect(&before);
        EXPECT_EQ(c.invalid, Invalidated([&] { shape->MoveBy(50000, 20000); })) << c.kind;
        EXPECT_TRUE(m_doc->IsModified()) << c.kind;
        shape->GetAlignRect(&after);
        before.OffsetRect(50000, 20000);
        EXPECT_EQ(before, after) << c.kind;
        m_doc->SetModifiedFlag(FALSE);
        shape->MoveBy(0, 0);
        EXPECT_FALSE(m_doc->IsModified()) << "no distance, no change: " << c.kind;
        TearDown();
    }
}

}  // namespace
