// The rubber-band tools in a real, shown view window: each figure inverts the pixels it
// covers and drawing it again (erasing) gives the window back pixel for pixel.
#include <string>
#include <vector>
#include "ConstRectTool.h"
#include "CropTool.h"
#include "CrossLineTool.h"
#include "DrawCircle.h"
#include "DrawEllipse.h"
#include "DrawFreehand.h"
#include "DrawLine.h"
#include "DrawPolygon.h"
#include "DrawRect.h"
#include "RefPointTool.h"
#include "ViewFixture.h"

namespace {

// Rectangles and points compared as text, so that a failure shows both values.
std::string S(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string S(const POINT& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

COLORREF Inverted(COLORREF c)
{
    return ~c & 0xFFFFFF;
}

// A pixel of a figure: whether drawing the figure inverts it.
struct Pixel {
    int x, y;
    bool inverted;
};

class RubberBandTest : public ViewTest {
protected:
    // A page of 300 x 200 blue pixels at 96 dpi on a 400 x 300 client area, shown, zoom 1.
    void Show(int zoom = 1)
    {
        Open(300, 200, 96, CSize(300, 200));
        ASSERT_FALSE(HasFatalFailure());
        m_view->SetViewScale(zoom);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
        m_base = Take();
        ASSERT_GT(m_base.cx, 0);
    }
    // Each pixel of the table is inverted against the base picture or equal to it.
    void ExpectFigure(const std::vector<Pixel>& pixels, CPoint offset, const char* label)
    {
        Shot now = Take();
        for (const auto& p : pixels) {
            int x = p.x + offset.x, y = p.y + offset.y;
            COLORREF want = p.inverted ? Inverted(m_base.At(x, y)) : m_base.At(x, y);
            EXPECT_EQ(want, now.At(x, y)) << label << ": pixel (" << x << ", " << y << ")"
                                          << (p.inverted ? " inverted" : " untouched");
        }
    }
    void ExpectBase(const char* label) { EXPECT_TRUE(Take() == m_base) << label << ": the window is not as before"; }

    Shot m_base;
};

// --- Bands --------------------------------------------------------------------------------

TEST_F(RubberBandTest, BandsInvertTheirFigureAndGiveThePixelsBack)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CDrawRect rect, rectWide;
    CDrawEllipse ellipse;
    CDrawLine line;
    rectWide.SetPenWidth(-2);
    EXPECT_EQ(2, rectWide.GetPenWidth());
    const struct {
        const char* name;
        CDrawTool* tool;
        CPoint down, via, to;
        CRect changed;                 // the bounds of the inverted pixels at `to`
        std::vector<Pixel> pixels;
    } cases[] = {
        {"rectangle", &rect, {50, 50}, {70, 60}, {10, 80}, {10, 50, 50, 80},
         {{30, 50, true}, {10, 65, true}, {49, 65, true}, {30, 79, true}, {30, 65, false}, {50, 65, false}}},
        {"rectangle, pen 2", &rectWide, {20, 20}, {30, 30}, {60, 60}, {19, 19, 60, 60},
         {{40, 19, true}, {40, 20, true}, {40, 21, false}, {59, 40, true}, {40, 40, false}}},
        {"ellipse", &ellipse, {100, 100}, {120, 110}, {160, 140}, {100, 100, 160, 140},
         {{100, 100, false}, {159, 139, false}, {130, 120, false}}},
        {"line", &line, {20, 150}, {30, 160}, {80, 150}, {20, 150, 80, 151},
         {{20, 150, true}, {79, 150, true}, {80, 150, false}, {50, 151, false}}},
    };
    for (const auto& c : cases) {
        c.tool->MouseDown(m_view, c.down);
        EXPECT_TRUE(c.tool->IsActive()) << c.name;
        EXPECT_EQ(m_view->m_hWnd, ::GetCapture()) << c.name;
        c.tool->MouseMove(c.via);
        c.tool->MouseMove(c.to);
        EXPECT_EQ(S(c.changed), S(Take().Changed(m_base))) << c.name;
        ExpectFigure(c.pixels, CPoint(0, 0), c.name);
        CRect result;
        c.tool->MouseUp(&result);
        EXPECT_EQ(S(CRect(c.down.x, c.down.y, c.to.x, c.to.y)), S(result)) << c.name << ": not normalised";
        EXPECT_FALSE(c.tool->IsActive()) << c.name;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.name;
        ExpectBase(c.name);
    }
}

TEST_F(RubberBandTest, BandMovesOnlyWhileActive)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CDrawRect rect;
    rect.MouseMove(CPoint(40, 40));
    ExpectBase("move before any press");
    rect.MouseDown(m_view, CPoint(10, 10));
    rect.MouseMove(CPoint(40, 40));
    CRect result;
    rect.MouseUp(&result);
    rect.MouseMove(CPoint(90, 90));
    ExpectBase("move after the release");
    rect.MouseUp(&result);
    EXPECT_EQ(S(CRect(10, 10, 40, 40)), S(result));
}

TEST_F(RubberBandTest, PressAndReleaseWithoutMove)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CDrawRect rect;
    CDrawLine line;
    CDrawCircle circle;
    CDrawFreehand freehand;
    CDrawTool* tools[] = {&rect, &line, &circle, &freehand};
    for (CDrawTool* tool : tools) {
        CRect result;
        tool->MouseDown(m_view, CPoint(33, 44));
        tool->MouseUp(&result);
        EXPECT_EQ(S(CRect(33, 44, 33, 44)), S(result));
    }
    EXPECT_EQ(0, circle.GetRadius());
    EXPECT_EQ(S(CPoint(33, 44)), S(circle.GetCenter()));
    ASSERT_EQ(1, freehand.GetPoints().GetSize());
    EXPECT_TRUE(freehand.IsTooShort());
    ExpectBase("no move");
}

TEST(DrawCircle, RadiusRoundsHalfUpAndSquareSurroundsTheCentre)
{
    const struct {
        CPoint a, b;
        int radius;
    } cases[] = {{{0, 0}, {3, 4}, 5}, {{0, 0}, {1, 1}, 1}, {{5, 5}, {5, 5}, 0}, {{10, 10}, {7, 6}, 5},
                 {{0, 0}, {1, 2}, 2}, {{0, 0}, {2, 2}, 3}, {{-4, 0}, {4, 0}, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.radius, CDrawCircle::CalcRadius(c.a, c.b)) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        EXPECT_EQ(S(CRect(c.a.x - c.radius, c.a.y - c.radius, c.a.x + c.radius, c.a.y + c.radius)), S(CDrawCircle::CalcRect(c.a, c.b)));
    }
}

TEST_F(RubberBandTest, CircleFollowsTheRadiusAndErasesItself)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CDrawCircle circle;
    circle.MouseDown(m_view, CPoint(100, 100));
    circle.MouseMove(CPoint(103, 104));
    EXPECT_EQ(5, circle.GetRadius());
    circle.MouseMove(CPoint(100, 130));
    EXPECT_EQ(30, circle.GetRadius());
    EXPECT_EQ(S(CPoint(100, 100)), S(circle.GetCenter()));
    EXPECT_EQ(S(CRect(70, 70, 130, 130)), S(Take().Changed(m_base)));
    ExpectFigure({{100, 100, false}, {70, 70, false}, {129, 129, false}}, CPoint(0, 0), "circle r 30");
    CRect result;
    circle.MouseUp(&result);
    EXPECT_EQ(30, circle.GetRadius());
    ExpectBase("circle released");
}

TEST_F(RubberBandTest, FreehandKeepsItsPointsAfterTheRelease)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CDrawFreehand freehand;
    const CPoint path[] = {{10, 10}, {30, 10}, {30, 40}, {60, 40}};
    freehand.MouseDown(m_view, path[0]);
    for (int i = 1; i < 4; ++i)
        freehand.MouseMove(path[i]);
    ExpectFigure({{20, 10, true}, {10, 10, true}, {30, 25, true}, {45, 40, true}, {60, 40, false}, {20, 11, false}},
                 CPoint(0, 0), "stroke");
    CRect result;
    freehand.MouseUp(&result);
    ExpectBase("stroke released");
    ASSERT_EQ(4, freehand.GetPoints().GetSize());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(S(path[i]), S(freehand.GetPoints()[i])) << "point " << i;
    EXPECT_FALSE(freehand.IsTooShort());

    freehand.MouseDown(m_view, CPoint(5, 5));
    EXPECT_EQ(1, freehand.GetPoints().GetSize()) << "a new press starts a new list";
    freehand.MouseUp(&result);
    freehand.RemovePoints();
    EXPECT_EQ(0, freehand.GetPoints().GetSize());
    EXPECT_TRUE(freehand.IsTooShort());
}

// --- Polygon ------------------------------------------------------------------------------

TEST_F(RubberBandTest, PolygonFixesSidesAndClosesOnDoubleClick)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const COLORREF red = RGB(255, 0, 0);
    CDrawPolygon polygon;
    polygon.SetLine(3, red);
    const CPoint a(20, 20), b(80, 20), c(80, 70), d(20, 70);

    polygon.MouseMove(CPoint(50, 50));
    ExpectBase("move before the first corner");
    polygon.MouseDown(m_view, a);
    EXPECT_TRUE(polygon.IsActive());
    EXPECT_EQ(m_view->m_hWnd, ::GetCapture());
    polygon.MouseMove(b);
    ExpectFigure({{50, 20, true}, {50, 22, false}}, CPoint(0, 0), "rubber side");
    polygon.MouseDown(m_view, b);
    Shot fixed = Take();
    EXPECT_EQ(red, fixed.At(50, 20)) << "fixed side";
    EXPECT_EQ(red, fixed.At(50, 21)) << "fixed side, 3 pixels wide";
    polygon.MouseMove(CPoint(80, 50));
    polygon.MouseMove(c);
    Shot rubber = Take();
    EXPECT_EQ(Inverted(fixed.At(80, 45)), rubber.At(80, 45)) << "rubber side to c";
    polygon.MouseDown(m_view, c);
    polygon.MouseMove(d);
    polygon.MouseDown(m_view, d);
    polygon.MouseDblClick();
    EXPECT_FALSE(polygon.IsActive());
    EXPECT_EQ(nullptr, ::GetCapture());

    const CPoint expected[] = {a, b, c, d, a};
    ASSERT_EQ(5, polygon.GetPoints().GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(S(expected[i]), S(polygon.GetPoints()[i])) << "corner " << i;
    Shot done = Take();
    EXPECT_EQ(red, done.At(80, 45)) << "side b-c stays";
    EXPECT_EQ(red, done.At(50, 70)) << "side c-d stays";

    polygon.MouseDblClick();
    EXPECT_EQ(5, polygon.GetPoints().GetSize()) << "a double click while inactive adds nothing";
    polygon.RemovePoints();
    EXPECT_EQ(0, polygon.GetPoints().GetSize());
}

// --- Crop ---------------------------------------------------------------------------------

class CropTest : public RubberBandTest {
protected:
    // A crop frame of client (and, at zoom 1, page) rectangle (100, 100, 200, 200).
    void Frame()
    {
        m_crop.SetView(m_view);
        m_crop.MouseDown(CPoint(100, 100));
        m_crop.MouseMove(CPoint(150, 120));
        m_crop.MouseMove(CPoint(199, 199));
        m_crop.MouseUp();
        ASSERT_EQ(CRect(100, 100, 200, 200), m_crop.GetCropRect());
    }
    CCropTool m_crop;
};

TEST_F(CropTest, GripCodesAroundTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CCropTool none;
    none.SetView(m_view);
    EXPECT_EQ(0, none.GetCapture(CPoint(150, 150))) << "no frame";
    Frame();
    ExpectFigure({{150, 100, true}, {100, 150, true}, {199, 150, true}, {150, 199, true}, {150, 150, false},
                  {200, 150, false}},
                 CPoint(0, 0), "frame on the screen");
    const struct {
        int x, y, code;
    } cases[] = {{97, 150, 2},  {97, 97, 6},   {150, 150, 1}, {94, 150, 0},  {150, 97, 3},  {202, 150, 4},
                 {150, 202, 5}, {202, 97, 7},  {202, 202, 8}, {97, 202, 9},  {102, 150, 2}, {103, 150, 1},
                 {203, 150, 0}, {150, 203, 0}, {196, 196, 1}, {197, 197, 8}, {96, 150, 0},  {150, 96, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.code, m_crop.GetCapture(CPoint(c.x, c.y))) << "(" << c.x << ", " << c.y << ")";
    m_crop.Kill();
    EXPECT_TRUE(m_crop.IsEmpty());
    ExpectBase("killed");
}

TEST_F(CropTest, GripsMoveAndResizeTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const struct {
        int code;
        CPoint press;
        CRect result;
    } cases[] = {
        {1, {150, 150}, {110, 105, 210, 205}}, {2, {100, 150}, {110, 100, 200, 200}},
        {3, {150, 100}, {100, 105, 200, 200}}, {4, {200, 150}, {100, 100, 210, 200}},
        {5, {150, 200}, {100, 100, 200, 205}}, {6, {100, 100}, {110, 105, 200, 200}},
        {7, {200, 100}, {100, 105, 210, 200}}, {8, {200, 200}, {100, 100, 210, 205}},
        {9, {100, 200}, {110, 100, 200, 205}},
    };
    for (const auto& c : cases) {
        Frame();
        ASSERT_EQ(c.code, m_crop.GetCapture(c.press)) << "code " << c.code;
        m_crop.MouseDown(c.press);
        m_crop.MouseMove(c.press + CSize(4, 2));
        m_crop.MouseMove(c.press + CSize(10, 5));
        m_crop.MouseUp();
        EXPECT_EQ(S(c.result), S(m_crop.GetCropRect())) << "code " << c.code;
        EXPECT_EQ(S(c.result), S(Take().Changed(m_base))) << "code " << c.code << ": the frame on the screen";
        m_crop.Kill();
        ExpectBase("killed after a grip");
    }
}

TEST_F(CropTest, PressOutsideStartsANewFrameOnePixelBeyondThePointer)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Frame();
    m_crop.MouseDown(CPoint(250, 50));
    EXPECT_TRUE(m_crop.IsEmpty()) << "the old frame is removed";
    ExpectBase("old frame erased");
    m_crop.MouseMove(CPoint(270, 80));
    ExpectFigure({{270, 80, true}, {250, 50, true}, {271, 80, false}, {260, 65, false}}, CPoint(0, 0), "new band");
    m_crop.MouseMove(CPoint(230, 30));
    EXPECT_EQ(S(CRect(231, 31, 250, 50)), S(Take().Changed(m_base))) << "dragged up and left, normalised";
    m_crop.MouseUp();
    EXPECT_EQ(S(CRect(231, 31, 250, 50)), S(m_crop.GetCropRect()));
    m_crop.Kill();
    ExpectBase("killed");
}

TEST_F(CropTest, SmallFramesAndClicks)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    m_crop.SetView(m_view);
    const struct {
        const char* name;
        CPoint press, to;
        bool move;
        CRect kept;   // empty: the frame is removed
    } cases[] = {
        {"1 x 5 is kept", {50, 50}, {50, 54}, true, {50, 50, 51, 55}},
        {"5 x 1 is kept", {50, 50}, {54, 50}, true, {50, 50, 55, 51}},
        {"2 x 2 is kept", {50, 50}, {51, 51}, true, {50, 50, 52, 52}},
        {"1 x 1 is removed", {50, 50}, {50, 50}, true, {0, 0, 0, 0}},
        {"a click is removed", {50, 50}, {50, 50}, false, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        m_crop.MouseDown(c.press);
        if (c.move)
            m_crop.MouseMove(c.to);
        m_crop.MouseUp();
        EXPECT_EQ(!!c.kept.IsRectEmpty(), !!m_crop.IsEmpty()) << c.name;
        if (!c.kept.IsRectEmpty()) {
            EXPECT_EQ(S(c.kept), S(m_crop.GetCropRect())) << c.name;
        }
        m_crop.Kill();
        ExpectBase(c.name);
    }
    m_crop.MouseMove(CPoint(80, 80));
    m_crop.MouseUp();
    ExpectBase("move and release without a press");
    EXPECT_TRUE(m_crop.IsEmpty());
}

TEST_F(CropTest, CropRectangleIsInPagePixels)
{
    ASSERT_NO_FATAL_FAILURE(Show(2));
    m_crop.SetView(m_view);
    m_crop.MouseDown(CPoint(100, 60));
    m_crop.MouseMove(CPoint(199, 159));
    m_crop.MouseUp();
    EXPECT_EQ(S(CRect(50, 30, 100, 80)), S(m_crop.GetCropRect()));
    EXPECT_EQ(4, m_crop.GetCapture(CPoint(200, 100)));
    m_crop.Kill();
    ExpectBase("killed at zoom 2");
}

// --- Reference point ----------------------------------------------------------------------

const std::vector<Pixel> kRefPointFigure = {
    {3, 0, true},  {-5, 0, true}, {5, 0, true},  {6, 0, false}, {-6, 0, false}, {0, 0, false},
    {0, -5, true}, {0, 5, true},  {0, 6, false}, {-7, 0, true}, {7, 0, true},   {0, -7, true},
    {0, 7, true},  {8, 0, false}, {-8, 0, false}, {7, 7, true}, {-7, -7, true}, {3, 3, false},
};

TEST(RefPointTool, BoundRectIsFifteenPixelsAroundThePoint)
{
    EXPECT_EQ(S(CRect(33, 23, 48, 38)), S(CRefPointTool::GetBoundRect(CPoint(40, 30))));
    EXPECT_EQ(S(CRect(-7, -7, 8, 8)), S(CRefPointTool::GetBoundRect(CPoint(0, 0))));
}

TEST_F(RubberBandTest, ReferencePointFigure)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CClientDC dc(m_view);
    CRefPointTool::Draw(&dc, CPoint(60, 50));
    ExpectFigure(kRefPointFigure, CPoint(60, 50), "reference point");
    EXPECT_EQ(S(CRect(53, 43, 68, 58)), S(Take().Changed(m_base)));
    CRefPointTool::Draw(&dc, CPoint(60, 50));
    ExpectBase("drawn twice");
}

TEST_F(RubberBandTest, ReferencePointDragByZoom)
{
    const struct {
        int zoom;
        CPoint client;   // where the figure stands when the drag starts
        CSize move;
        CPoint result;   // page pixels
    } cases[] = {
        {1, {40, 30}, {5, 3}, {45, 33}},
        {4, {162, 122}, {8, 4}, {42, 31}},
        {-2, {20, 15}, {6, 4}, {52, 38}},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Show(c.zoom));
        m_view->ScrollToPosition(CPoint(0, 0));
        Settle();
        m_base = Take();
        CRefPointTool point(m_view, CPoint(40, 30));
        {
            // The figure as the view's rendering leaves it on the screen.
            CClientDC dc(m_view);
            CRefPointTool::Draw(&dc, c.client);
        }
        const CPoint mouse(c.client.x + 1, c.client.y + 1);
        point.StartMove(mouse);
        EXPECT_EQ(m_view->m_hWnd, ::GetCapture()) << "zoom " << c.zoom;
        point.MoveTo(mouse + c.move);
        ExpectFigure(kRefPointFigure, c.client + c.move, "moved");
        EXPECT_EQ(S(CRefPointTool::GetBoundRect(c.client + c.move)), S(Take().Changed(m_base)))
            << "zoom " << c.zoom << ": only the moved figure is on the screen";
        point.StopMove();
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(S(c.result), S(point.GetPosition())) << "zoom " << c.zoom;
        ExpectBase("dropped");
        TearDown();
    }
}

// --- Cross-hair ---------------------------------------------------------------------------

TEST_F(RubberBandTest, CrossHairSpansTheClientArea)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CCrossLineTool cross;
    EXPECT_TRUE(cross.IsHidden());
    cross.Kill();
    ExpectBase("kill while hidden");
    cross.SetWnd(m_view);
    const int right = m_base.cx - 1, bottom = m_base.cy - 1;
    cross.MoveTo(CPoint(100, 80));
    EXPECT_FALSE(cross.IsHidden());
    ExpectFigure({{0, 80, true}, {right, 80, true}, {100, 0, true}, {100, bottom, true}, {100, 80, false},
                  {101, 81, false}},
                 CPoint(0, 0), "cross at (100, 80)");
    EXPECT_EQ(S(CRect(0, 0, m_base.cx, m_base.cy)), S(Take().Changed(m_base)));
    cross.MoveTo(CPoint(150, 90));
    ExpectFigure({{0, 80, false}, {100, 0, false}, {0, 90, true}, {150, bottom, true}, {150, 90, false}},
                 CPoint(0, 0), "cross moved to (150, 90)");
    cross.Kill();
    EXPECT_TRUE(cross.IsHidden());
    ExpectBase("killed");
    cross.Kill();
    ExpectBase("killed twice");
}

// --- Fixed-size rectangle -----------------------------------------------------------------

TEST(ConstRectTool, RectIsCentredByIntegerHalves)
{
    const struct {
        CSize size;
        CPoint p;
        CRect rect;
    } cases[] = {{{20, 10}, {100, 100}, {90, 95, 110, 105}},
                 {{7, 5}, {100, 100}, {97, 98, 104, 103}},
                 {{0, 0}, {50, 60}, {50, 60, 50, 60}},
                 {{1, 1}, {0, 0}, {0, 0, 1, 1}}};
    for (const auto& c : cases) {
        CConstRectTool box;
        box.SetSize(c.size);
        CRect rect;
        box.GetRect(c.p, &rect);
        EXPECT_EQ(S(c.rect), S(rect)) << c.size.cx << " x " << c.size.cy;
    }
    CConstRectTool box;
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(S(CPoint(-1, -1)), S(box.GetCenter()));
}

TEST_F(RubberBandTest, EraserBoxFollowsShowsAndHides)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CConstRectTool box;
    box.SetWnd(m_view);
    box.SetSize(20, 10);
    ExpectBase("sized before the first move: no box yet");
    box.MoveTo(CPoint(100, 100));
    const std::vector<Pixel> figure = {{-11, 0, true}, {10, 0, true}, {0, -6, true}, {0, 5, true},
                                       {0, 0, false},  {-10, 0, false}, {11, 0, false}, {0, 6, false}};
    ExpectFigure(figure, CPoint(100, 100), "box at (100, 100)");
    EXPECT_EQ(S(CRect(89, 94, 111, 106)), S(Take().Changed(m_base)));
    CRect cur;
    box.GetCurRect(&cur);
    EXPECT_EQ(S(CRect(90, 95, 110, 105)), S(cur));

    box.MoveTo(CPoint(200, 150));
    EXPECT_EQ(S(CRect(189, 144, 211, 156)), S(Take().Changed(m_base))) << "moved";
    box.SetSize(CSize(7, 5));
    EXPECT_EQ(S(CRect(196, 147, 205, 154)), S(Take().Changed(m_base))) << "resized while visible";

    box.Hide();
    EXPECT_FALSE(box.IsVisible());
    ExpectBase("hidden");
    box.SetSize(30, 30);
    box.MoveTo(CPoint(60, 60));
    ExpectBase("sized and moved while hidden");
    box.Show();
    EXPECT_EQ(S(CRect(44, 44, 76, 76)), S(Take().Changed(m_base))) << "shown at its last centre";
    box.Show();
    EXPECT_EQ(S(CRect(44, 44, 76, 76)), S(Take().Changed(m_base))) << "shown twice";

    box.Kill();
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(S(CPoint(-1, -1)), S(box.GetCenter()));
    ExpectBase("killed");
    box.Show();
    ExpectBase("shown after kill, before a move");
    box.MoveTo(CPoint(80, 80));
    EXPECT_EQ(S(CRect(64, 64, 96, 96)), S(Take().Changed(m_base))) << "moved after kill";
    box.Kill();
    ExpectBase("killed again");
}

}   // namespace
