// The nine-zone hit test of the graphic shapes: bounds, capture codes at several zooms, the
// cursor of each zone, and the mirroring of capture codes.
#include "TranspBaseTestShape.h"

namespace {

TEST_F(ShapeViewTest, TenPixelFrameAtTheClientOrigin)
{
    OpenPage(1);
    TestShape* shape = AddShape(CRect(0, 0, 10000, 10000));
    CRect bounds;
    shape->GetBoundsRect(&bounds);
    EXPECT_EQ(CRect(-3, -3, 13, 13), bounds);
    const struct {
        int x, y, code;
        BOOL inBox;
    } cases[] = {
        {-3, 0, 6, TRUE}, {5, 5, 1, TRUE}, {5, 12, 5, TRUE}, {13, 5, 0, FALSE}, {5, 13, 0, FALSE}, {-4, 5, 0, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, shape->GetCapture(CPoint(c.x, c.y))) << c.x << "," << c.y;
        EXPECT_EQ(c.inBox, shape->PtInBox(CPoint(c.x, c.y))) << c.x << "," << c.y;
    }
}

TEST_F(ShapeViewTest, NineZonesAtSeveralZooms)
{
    // Frame (10, 10)-(40, 30) page pixels.
    const struct {
        int zoom;
        CRect bounds;
    } zooms[] = {
        {1, CRect(7, 7, 43, 33)},
        {2, CRect(17, 17, 83, 63)},
        {3, CRect(27, 27, 123, 93)},
        {-2, CRect(2, 2, 23, 18)},
    };
    for (const auto& z : zooms) {
        OpenPage(z.zoom);
        TestShape* shape = AddShape(CRect(10000, 10000, 40000, 30000));
        CRect bounds;
        shape->GetBoundsRect(&bounds);
        ASSERT_EQ(z.bounds, bounds) << "zoom " << z.zoom;
        const CRect& b = z.bounds;
        const int mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
        const struct {
            int x, y, code;
            const char* what;
        } points[] = {
            {b.left, b.top, 6, "top-left corner"},
            {b.right - 1, b.top, 7, "top-right corner"},
            {b.right - 1, b.bottom - 1, 8, "bottom-right corner"},
            {b.left, b.bottom - 1, 9, "bottom-left corner"},
            {b.left + 6, b.top + 6, 6, "inner end of the top-left corner"},
            {b.left, my, 2, "left edge"},
            {b.left + 6, my, 2, "inner end of the left band"},
            {b.left + 7, my, 1, "just inside the left band"},
            {mx, b.top, 3, "top edge"},
            {b.right - 1, my, 4, "right edge"},
            {b.right - 7, my, 4, "inner end of the right band"},
            {mx, b.bottom - 1, 5, "bottom edge"},
            {mx, my, 1, "inside"},
            {b.right, my, 0, "right of the bounds"},
            {mx, b.bottom, 0, "below the bounds"},
            {b.left - 1, my, 0, "left of the bounds"},
            {mx, b.top - 1, 0, "above the bounds"},
        };
        for (const auto& p : points) {
            EXPECT_EQ(p.code, shape->GetCapture(CPoint(p.x, p.y))) << p.what << " at zoom " << z.zoom;
            EXPECT_EQ(p.code != 0, shape->PtInBox(CPoint(p.x, p.y))) << p.what << " at zoom " << z.zoom;
        }
        TearDown();
    }
}

TEST_F(ShapeViewTest, InvertedFrameHitsLikeItsNormalForm)
{
    OpenPage(1);
    TestShape* shape = AddShape(CRect(40000, 30000, 10000, 10000));
    CRect bounds;
    shape->GetBoundsRect(&bounds);
    EXPECT_EQ(CRect(7, 7, 43, 33), bounds);
    EXPECT_EQ(6, shape->GetCapture(CPoint(7, 7)));
    EXPECT_EQ(1, shape->GetCapture(CPoint(25, 20)));
}

TEST_F(ShapeViewTest, WidePenWidensTheRepaintRectangle)
{
    OpenPage(2);
    const struct {
        int width;   // TEXTUNIT; 1000 is one page pixel, two view pixels at zoom 2
        int grow;    // beyond the bounds
    } cases[] = {{0, 0}, {3000, 0}, {4000, 1}, {10000, 7}};
    for (const auto& c : cases) {
        TestShape* shape = AddShape(CRect(10000, 10000, 40000, 30000), 0, c.width);
        CRect bounds, repaint;
        shape->GetBoundsRect(&bounds);
        shape->GetRepaintRect(&repaint);
        bounds.InflateRect(c.grow, c.grow);
        EXPECT_EQ(bounds, repaint) << "width " << c.width;
    }
}

TEST_F(ShapeViewTest, HoverCursorFollowsTheZone)
{
    OpenPage(1);
    TestShape* shape = AddShape(CRect(10000, 10000, 40000, 30000));
    HCURSOR move = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(192));
    ASSERT_NE(nullptr, move) << "move cursor of the resource library";
    const struct {
        int x, y;
        HCURSOR cursor;
    } cases[] = {
        {25, 20, move},
        {7, 20, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZEWE)},
        {42, 20, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZEWE)},
        {25, 7, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZENS)},
        {25, 32, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZENS)},
        {7, 7, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZENWSE)},
        {42, 32, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZENWSE)},
        {42, 7, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZENESW)},
        {7, 32, ::LoadCursorA(nullptr, (LPCSTR)IDC_SIZENESW)},
    };
    HCURSOR sentinel = ::LoadCursorA(nullptr, (LPCSTR)IDC_CROSS);
    // The class cursor belongs to every view of the program: put it back for later tests.
    HWND view = m_view->GetSafeHwnd();
    ULONG_PTR classCursor = ::GetClassLongPtrA(view, GCLP_HCURSOR);
    for (const auto& c : cases) {
        ::SetCursor(sentinel);
        EXPECT_TRUE(shape->OnMouseMove(0, CPoint(c.x, c.y)));
        EXPECT_EQ(c.cursor, ::GetCursor()) << c.x << "," << c.y;
        EXPECT_EQ((ULONG_PTR)0, ::GetClassLongPtrA(view, GCLP_HCURSOR)) << "class cursor cleared";
    }
    ::SetCursor(sentinel);
    shape->OnMouseMove(0, CPoint(100, 100));
    EXPECT_EQ(sentinel, ::GetCursor()) << "outside sets no cursor";
    ::SetClassLongPtrA(view, GCLP_HCURSOR, (LONG_PTR)classCursor);
}

TEST(CaptureCode, Flip)
{
    const struct {
        int code;
        BOOL fx, fy;
        int flipped;
    } cases[] = {
        {0, TRUE, TRUE, 0}, {1, TRUE, TRUE, 1}, {2, TRUE, FALSE, 4}, {4, TRUE, FALSE, 2}, {2, FALSE, TRUE, 2},
        {3, FALSE, TRUE, 5}, {5, FALSE, TRUE, 3}, {3, TRUE, FALSE, 3}, {6, TRUE, FALSE, 7}, {6, FALSE, TRUE, 9},
        {6, TRUE, TRUE, 8}, {7, TRUE, FALSE, 6}, {7, FALSE, TRUE, 8}, {8, TRUE, TRUE, 6}, {9, TRUE, FALSE, 8},
        {9, FALSE, TRUE, 6}, {9, FALSE, FALSE, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.flipped, FlipCaptureCode(c.code, c.fx, c.fy)) << c.code << " fx " << c.fx << " fy " << c.fy;
}

}  // namespace
