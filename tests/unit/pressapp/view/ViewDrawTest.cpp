// Painting the active page: the page drawn into a memory context the way a paint of the view
// window would, checked at chosen pixels.
#include "ViewFixture.h"

namespace {

const COLORREF kMarker = RGB(255, 0, 0);   // what the context held before the paint
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
// This is the band's colour over white, since white leaves the brush colour unchanged under
// R2_NOTXORPEN.
const COLORREF kBand = RGB(0xE8, 0xE8, 0xE8);

// R2_NOTXORPEN of the band brush over a colour.
COLORREF Banded(COLORREF c)
{
    // The mask clears the top byte, which the inversion sets and a COLORREF leaves at 0. Over blue
    // the result has 0xE8 in blue and 0x17 in red and green.
    return ~(c ^ kBand) & 0xFFFFFF;
}

// A 32-bit memory context the size of the view's client area, filled with the marker, whose
// viewport origin is minus the view's scroll position, as in a paint of the view.
class Canvas {
public:
    // The scroll position is read once, here, so a canvas must be created after the zoom or scroll
    // position under test has been set.
    explicit Canvas(CLeafmarkView* view)
    {
        CRect client;
        view->GetClientRect(&client);
        m_size = client.Size();
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_size.cx;
        // A negative height makes the bitmap top-down, so row y starts at y * width. At 32 bits a
        // pixel the rows have no padding, and At() relies on both.
        info.bmiHeader.biHeight = -m_size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
        // The previous bitmap is kept because it must be selected back before the new one can be
        // deleted.
        m_old = ::SelectObject(m_dc, m_bitmap);
        HBRUSH marker = ::CreateSolidBrush(kMarker);
        ::FillRect(m_dc, &client, marker);
        ::DeleteObject(marker);
        // The origin moves only after the marker fill, which is in client coordinates. With the
        // origin moved first, a scrolled view would leave part of the bitmap unfilled.
        CPoint scroll = view->GetScrollPosition();
        ::SetViewportOrgEx(m_dc, -scroll.x, -scroll.y, nullptr);
        m_cdc.Attach(m_dc);
    }
    ~Canvas()
    {
        // Detaching first keeps the CDC's destructor from deleting the context, which is released
        // by hand below.
        m_cdc.Detach();
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    CDC* DC() { return &m_cdc; }
    CRect Client() const { return CRect(0, 0, m_size.cx, m_size.cy); }
    // The colour at a client pixel.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        // GDI may still hold drawing calls in its batch, so At() flushes them before it reads the
        // memory directly.
        DWORD v = m_bits[y * m_size.cx + x];
        // The bitmap stores red in bits 16 to 23 and a COLORREF stores it in the low byte, so the
        // channels are taken apart and put together again.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    // Points into the bitmap's own memory, so it is valid only until m_bitmap is deleted.
    DWORD* m_bits = nullptr;
    CSize m_size;
    CDC m_cdc;
};

std::string Hex(COLORREF c)
{
    // The digits follow the COLORREF's order of blue, green, red: a failure message shows kBlue as
    // FF0000 and the marker as 0000FF.
    char text[16];
    snprintf(text, sizeof text, "%06lX", (unsigned long)c);
    return text;
}

// Page of 60 x 50 at 100 dpi: a blue image of 40 x 30, printable from (5, 5) on, an erased
// square (10, 10)-(20, 20), grid dots every 0.1 inch (10 page pixels).
class ViewDraw : public ViewTest {
protected:
    void OpenPage(BOOL grid)
    {
        Open(40, 30, 100, CSize(60, 50), 5);
        m_doc->GetErasedList(0)->AddErased(CRect(10, 10, 20, 20));
        TestView::s_snap = grid;
        // 10000 units are 0.1 inch. The dots are drawn only while s_snap is on, so the grid
        // argument decides whether this step matters.
        TestView::s_grid = CSize(10000, 10000);
    }
};

TEST_F(ViewDraw, FormViewAtSeveralZoomSteps)
{
    OpenPage(TRUE);
    CRect printable = m_view->GetPrintableRect();
    ASSERT_EQ(5, printable.left);
    ASSERT_GT(58, printable.right) << "the band must reach into the page";
    const struct {
        const char* what;
        int x, y;   // page pixels
        COLORREF colour;
    } points[] = {
        {"image", 25, 25, kBlue},
        {"erased area", 15, 15, kWhite},
        {"grid dot on the image", 30, 20, kBlack},
        {"page outside the image", 45, 25, kWhite},
        {"grid dot outside the image", 50, 40, kBlack},
        {"band over the image", 2, 25, Banded(kBlue)},
        {"band over white", 58, 47, kBand},
    };
    for (int zoom : {1, 2, 3, -2}) {
        m_view->SetViewScale(zoom);
        Canvas canvas(m_view);
        m_view->DrawScreen(canvas.DC(), canvas.Client());
        for (const auto& p : points) {
            CPoint at(p.x, p.y);
            // This turns the table's point into the pixel to read: (30, 20) is (90, 60) at 3:1 and
            // (15, 10) at 1:2.
            m_view->PageToClient(&at);
            EXPECT_EQ(Hex(p.colour), Hex(canvas.At(at.x, at.y))) << p.what << " at zoom " << zoom;
        }
        CRect page(0, 0, 60, 50);
        m_view->PageToClient(&page);
        // The marker must survive just past the page's corner, which shows that the paint does not
        // spill over the page.
        EXPECT_EQ(Hex(kMarker), Hex(canvas.At(page.right + 2, page.bottom + 2))) << "outside the page, zoom " << zoom;
    }
}

TEST_F(ViewDraw, NoGridWhenSnapIsOff)
{
    OpenPage(FALSE);
    Canvas canvas(m_view);
    m_view->DrawScreen(canvas.DC(), canvas.Client());
    // These are the two grid dot positions of the previous test, now showing the image and the
    // white page beneath.
    EXPECT_EQ(Hex(kBlue), Hex(canvas.At(30, 20)));
    EXPECT_EQ(Hex(kWhite), Hex(canvas.At(50, 40)));
}

TEST_F(ViewDraw, GridStepsOfZeroOrLessDrawNothing)
{
    OpenPage(TRUE);
    // One bad step is enough to suppress the grid in both directions, even when the other step is
    // valid.
    for (CSize grid : {CSize(0, 10000), CSize(10000, 0), CSize(-10000, 10000)}) {
        TestView::s_grid = grid;
        Canvas canvas(m_view);
        m_view->DrawScreen(canvas.DC(), canvas.Client());
        EXPECT_EQ(Hex(kBlue), Hex(canvas.At(30, 20))) << grid.cx << " x " << grid.cy;
    }
}

TEST_F(ViewDraw, OnlyTheUpdateRectangleIsPainted)
{
    OpenPage(FALSE);
    Canvas canvas(m_view);
    // Both marker points below lie on the page but outside this rectangle: x = 35 is past its
    // right edge, and (15, 15) is above and to the left of it.
    m_view->DrawScreen(canvas.DC(), CRect(20, 20, 30, 28));
    EXPECT_EQ(Hex(kBlue), Hex(canvas.At(25, 25)));
    EXPECT_EQ(Hex(kMarker), Hex(canvas.At(35, 25)));
    EXPECT_EQ(Hex(kMarker), Hex(canvas.At(15, 15)));
}

TEST_F(ViewDraw, UpdateRectangleWidensToWholeZoomedPixels)
{
    OpenPage(FALSE);
    m_view->SetViewScale(3);
    // At 3:1 a page pixel covers 3 view pixels, so 4 moves down to 3 and 10 moves up to 12. A
    // partly covered page pixel is then drawn whole. At 1:2 no widening is needed.
    EXPECT_EQ(CRect(3, 3, 12, 12), m_view->GetDrawArea(CRect(4, 4, 10, 10)));
    m_view->SetViewScale(-2);
    EXPECT_EQ(CRect(4, 4, 10, 10), m_view->GetDrawArea(CRect(4, 4, 10, 10)));
    // The page of 60 x 50 is 30 x 25 at 1:2.
    EXPECT_EQ(CRect(0, 0, 30, 25), m_view->GetDrawArea(CRect(0, 0, 400, 300))) << "limited to the page";
}

TEST_F(ViewDraw, UnerasePreviewShowsTheImageOnce)
{
    OpenPage(FALSE);
    // The preview lies inside the erased square, which leaves a ring, sampled at (11, 11), that
    // must stay white.
    m_view->SetUnerasePreview(CRect(12, 12, 18, 18));
    {
        Canvas canvas(m_view);
        m_view->DrawScreen(canvas.DC(), canvas.Client());
        EXPECT_EQ(Hex(kBlue), Hex(canvas.At(15, 15))) << "under the preview";
        EXPECT_EQ(Hex(kWhite), Hex(canvas.At(11, 11))) << "erased around it";
    }
    // A second canvas starts from the marker again, so the white pixel below must come from the
    // second paint.
    Canvas canvas(m_view);
    m_view->DrawScreen(canvas.DC(), canvas.Client());
    EXPECT_EQ(Hex(kWhite), Hex(canvas.At(15, 15))) << "the preview is used up";
}

TEST_F(ViewDraw, PageWithoutImageIsWhiteWithItsBand)
{
    Open(0, 0, 100, CSize(60, 50), 5);
    TestView::s_snap = TRUE;
    TestView::s_grid = CSize(10000, 10000);
    Canvas canvas(m_view);
    m_view->DrawScreen(canvas.DC(), canvas.Client());
    // Without an image the page has the screen's resolution: the dot of (0.2, 0.2) inch.
    CPoint inside(25, 25), corner(2, 2), dot(20000, 20000);
    // The dot starts in document units, so it has to become page pixels before the loop converts
    // all three points to client pixels. At 96 dpi, 20000 units are 19.2 pixels, so 19.
    m_view->UnitToPage(&dot);
    for (CPoint* p : {&inside, &corner, &dot})
        m_view->PageToClient(p);
    EXPECT_EQ(Hex(kWhite), Hex(canvas.At(inside.x, inside.y)));
    EXPECT_EQ(Hex(kBand), Hex(canvas.At(corner.x, corner.y)));
    EXPECT_EQ(Hex(kBlack), Hex(canvas.At(dot.x, dot.y)));
}

TEST_F(ViewDraw, ScreenViewPaintsTheImageAtTheScreensResolution)
{
    OpenPage(FALSE);
    m_view->SetScreenResolution(CSize(96, 96));
    m_view->OnToolbarFormview();
    ASSERT_FALSE(m_view->IsFormView());
    for (int zoom : {1, 2, -2}) {
        m_view->SetViewScale(zoom);
        Canvas canvas(m_view);
        m_view->DrawScreen(canvas.DC(), canvas.Client());
        // Screen view draws the 100 dpi image at the context's resolution, so positions given in
        // image pixels shrink or grow by this ratio. At 96 dpi, pixel 25 is found at 24.
        double s = canvas.DC()->GetDeviceCaps(LOGPIXELSX) / 100.0;
        auto page = [&](double x, double y) {
            CPoint p((int)(x * s), (int)(y * s));
            m_view->PageToClient(&p);
            return canvas.At(p.x, p.y);
        };
        EXPECT_EQ(Hex(kBlue), Hex(page(25, 25))) << "image, zoom " << zoom;
        EXPECT_EQ(Hex(kWhite), Hex(page(15, 15))) << "erased, zoom " << zoom;
        // The image ends at 40 image pixels, so 46 keeps a margin for the rounding of the
        // stretched edge.
        EXPECT_EQ(Hex(kWhite), Hex(page(46, 25))) << "outside the image, zoom " << zoom;
        EXPECT_EQ(Hex(Banded(kBlue)), Hex(page(1.5, 25))) << "band, zoom " << zoom;
    }
}

}  // namespace
