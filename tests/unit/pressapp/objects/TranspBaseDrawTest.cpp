// Selection and focus marks as the shown view window paints them, checked at chosen pixels,
// and which objects a paint draws.
#include "TranspBaseTestShape.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGreyInverted = RGB(0x7F, 0x7F, 0x7F);   // white PATINVERT grey 0x808080
const COLORREF kGrey = RGB(0x80, 0x80, 0x80);           // black PATINVERT grey

class ShapePaint : public ShapeViewTest {
protected:
    // Paints `rect` (client) of the shown view now, the way a WM_PAINT does.
    void Paint(const CRect* rect = nullptr)
    {
        HWND view = m_view->GetSafeHwnd();
        if (!::IsWindowVisible(m_frame->GetSafeHwnd()))
            m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        // Showing the window invalidated all of it: only `rect` is to be painted.
        ::ValidateRect(view, nullptr);
        ::InvalidateRect(view, rect, FALSE);
        ::UpdateWindow(view);
    }
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        HDC dc = ::GetDC(m_view->GetSafeHwnd());
        COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(m_view->GetSafeHwnd(), dc);
        return c;
    }
};

std::string Hex(COLORREF c)
{
    char text[16];
    snprintf(text, sizeof text, "%06lX", (unsigned long)c);
    return text;
}

TEST_F(ShapePaint, MarksAtTheirPixels)
{
    const struct {
        const char* what;
        int zoom;
        BOOL selected, focused;
        struct {
            int x, y;
            COLORREF colour;
        } pixels[6];
    } cases[] = {
        // Frame (10, 10)-(40, 30) at 1:1: its outline runs on x = 10 and x = 39; the handle
        // squares are 7 x 7 around (10, 10), (39, 10), (25, 10), ...
        {"plain", 1, FALSE, FALSE,
         {{7, 7, kWhite}, {10, 10, kBlack}, {13, 13, kWhite}, {42, 7, kWhite}, {22, 7, kWhite}, {25, 30, kWhite}}},
        {"selected", 1, TRUE, FALSE,
         {{7, 7, kGreyInverted}, {10, 10, kGrey}, {13, 13, kGreyInverted}, {42, 7, kGreyInverted},
          {22, 7, kGreyInverted}, {25, 31, kGreyInverted}}},
        {"selected square ends", 1, TRUE, FALSE,
         {{6, 7, kWhite}, {7, 6, kWhite}, {14, 14, kWhite}, {43, 7, kWhite}, {21, 7, kWhite}, {25, 33, kWhite}}},
        {"focused", 1, FALSE, TRUE,
         {{7, 7, kBlack}, {10, 10, kWhite}, {13, 13, kBlack}, {42, 7, kBlack}, {22, 7, kBlack}, {6, 6, kWhite}}},
        {"selected wins over focused", 1, TRUE, TRUE,
         {{7, 7, kGreyInverted}, {10, 10, kGrey}, {42, 7, kGreyInverted}, {22, 7, kGreyInverted},
          {13, 13, kGreyInverted}, {6, 6, kWhite}}},
        // At 2:1 the frame is (20, 20)-(80, 60) in view pixels.
        {"selected at 2:1", 2, TRUE, FALSE,
         {{17, 17, kGreyInverted}, {20, 20, kGrey}, {16, 16, kWhite}, {82, 17, kGreyInverted}, {47, 17, kGreyInverted},
          {79, 62, kGreyInverted}}},
    };
    for (const auto& c : cases) {
        OpenPage(c.zoom);
        TestShape* shape = AddShape(CRect(10000, 10000, 40000, 30000));
        shape->SetSelected(c.selected);
        shape->SetFocused(c.focused);
        Paint();
        for (const auto& p : c.pixels)
            EXPECT_EQ(Hex(p.colour), Hex(At(p.x, p.y))) << c.what << " at " << p.x << "," << p.y;
        EXPECT_EQ(1, shape->GetUndoCount()) << "the first screen drawing records a step";
        TearDown();
    }
}

TEST_F(ShapePaint, OnlyObjectsMeetingTheUpdateAreDrawn)
{
    OpenPage(1);
    TestShape* nearShape = AddShape(CRect(10000, 10000, 40000, 30000));
    TestShape* farShape = AddShape(CRect(200000, 150000, 250000, 190000));
    CRect update(0, 0, 60, 60);
    Paint(&update);
    EXPECT_EQ(1, nearShape->GetUndoCount());
    EXPECT_EQ(0, farShape->GetUndoCount()) << "not drawn";
    Paint();
    EXPECT_EQ(1, farShape->GetUndoCount());
    EXPECT_EQ(1, nearShape->GetUndoCount()) << "only the first drawing records a step";
    EXPECT_EQ(Hex(kBlack), Hex(At(200, 150)));
}

}  // namespace
