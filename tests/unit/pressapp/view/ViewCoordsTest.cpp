// The page view's coordinate spaces, zoom steps, zoom commands and page geometry.
#include "ViewFixture.h"
#include "ViewHandle.h"

namespace {

TEST(ViewScale, IndexAndScaleAreInverse)
{
    // Index 7 is 1:1. A positive scale n shows a page pixel as n view pixels, and a negative scale
    // -n shows n page pixels as one. The list jumps from 1 to -2 because 0 and -1 are not steps of
    // their own.
    const int scales[CLeafmarkView::SCALE_STEPS] = {8, 7, 6, 5, 4, 3, 2, 1, -2, -3, -4, -5, -6, -7, -8};
    for (int i = 0; i < CLeafmarkView::SCALE_STEPS; ++i) {
        EXPECT_EQ(scales[i], CLeafmarkView::IndexToScale(i)) << "index " << i;
        EXPECT_EQ(i, CLeafmarkView::ScaleToIndex(scales[i])) << "scale " << scales[i];
    }
    // The two values missing from the list fall back to index 7, the entry for scale 1, so a
    // lookup with them still gives a usable index.
    EXPECT_EQ(7, CLeafmarkView::ScaleToIndex(0));
    EXPECT_EQ(7, CLeafmarkView::ScaleToIndex(-1));
}

TEST_F(ViewTest, SetViewScaleTurnsZeroAndMinusOneIntoOneAndClamps)
{
    Open(100, 80, 100, CSize(100, 80));
    const struct {
        int set, stored;
    } cases[] = {{0, 1}, {-1, 1}, {9, 8}, {-9, -8}, {100, 8}, {-100, -8}, {3, 3}, {-5, -5}, {1, 1}};
    // Each pass checks three results of one call: the stored scale, the entry selected in the zoom
    // combo and the view extent. Values past 8 or -8 stop at the end of the range, so 100 is
    // stored as 8.
    for (const auto& c : cases) {
        m_view->SetViewScale(c.set);
        EXPECT_EQ(c.stored, m_view->GetViewScale()) << "set " << c.set;
        EXPECT_EQ(CLeafmarkView::ScaleToIndex(c.stored), TestView::s_selIndex) << "set " << c.set;
        CRect extent = m_view->GetViewExtent();
        // The page is 100 pixels wide, so scale 8 gives 800 view pixels, while -8 gives 100 / 8 =
        // 12 because the division drops the remainder.
        int expected = c.stored > 0 ? 100 * c.stored : 100 / -c.stored;
        EXPECT_EQ(expected, extent.Width()) << "set " << c.set;
    }
}

TEST_F(ViewTest, StepsInAndOut)
{
    Open(100, 80, 100, CSize(100, 80));
    const struct {
        int from, in, out;
    } cases[] = {{-2, 1, -3}, {1, 2, -2}, {2, 3, 1}, {8, 8, 7}, {-8, -7, -8}, {-5, -4, -6}};
    for (const auto& c : cases) {
        m_view->SetViewScale(c.from);
        m_view->IncViewScale(nullptr);
        EXPECT_EQ(c.in, m_view->GetViewScale()) << "in from " << c.from;
        // The starting scale is set again because the step in has already moved it.
        m_view->SetViewScale(c.from);
        m_view->DecViewScale(nullptr);
        EXPECT_EQ(c.out, m_view->GetViewScale()) << "out from " << c.from;
    }
}

TEST_F(ViewTest, PageViewAndClientConversions)
{
    Open(100, 80, 100, CSize(100, 80));
    const struct {
        int zoom, page, view, back;
    } cases[] = {{-2, 7, 3, 6}, {2, 7, 14, 7}, {1, 7, 7, 7}, {-3, 8, 2, 6}, {8, 3, 24, 3}, {-8, -17, -2, -16}};
    for (const auto& c : cases) {
        m_view->SetViewScale(c.zoom);
        CPoint pt(c.page, c.page);
        m_view->PageToView(&pt);
        EXPECT_EQ(CPoint(c.view, c.view), pt) << "zoom " << c.zoom;
        // The point already holds the view coordinate here, so the expected result is that of the
        // round trip and not the original page value.
        m_view->ViewToPage(&pt);
        EXPECT_EQ(CPoint(c.back, c.back), pt) << "zoom " << c.zoom;
        CRect rc(c.page, c.page, c.page, c.page);
        m_view->PageToClient(&rc);
        EXPECT_EQ(CRect(c.view, c.view, c.view, c.view), rc) << "no scroll, zoom " << c.zoom;
    }
}

TEST_F(ViewTest, ClientConversionsFollowTheScrollPosition)
{
    Open(2000, 2000, 100, CSize(2000, 2000));
    // At 2:1 the page is 4000 view pixels on a side, which leaves room to scroll the chosen centre
    // to the middle of the window.
    m_view->SetViewScale(2);
    m_view->SetPageCenterTo(500, 400);
    CSize client = Client();
    CPoint scroll = m_view->GetScrollPosition();
    // Page (500, 400) lies at view (1000, 800), and half the client size is subtracted to put that
    // point in the middle of the window.
    CPoint expected(1000 - client.cx / 2, 800 - client.cy / 2);
    // The scroll position is kept at a multiple of the zoom so that a whole page pixel starts at
    // the window's edge. With a client width of 602, 1000 - 301 = 699 becomes 698.
    expected.x -= expected.x % 2;
    expected.y -= expected.y % 2;
    EXPECT_EQ(expected, scroll);

    CPoint pt(500, 400);
    m_view->PageToClient(&pt);
    // Client coordinates are view coordinates less the scroll position. ClientToPage has to add
    // the scroll back before it divides by the zoom, or the round trip below would not return to
    // (500, 400).
    EXPECT_EQ(CPoint(1000 - scroll.x, 800 - scroll.y), pt);
    m_view->ClientToPage(&pt);
    EXPECT_EQ(CPoint(500, 400), pt);
    CPoint v(10, 20);
    m_view->ViewToClient(&v);
    EXPECT_EQ(CPoint(10 - scroll.x, 20 - scroll.y), v);

    // A centre near the corner scrolls to 0, never below.
    m_view->SetPageCenterTo(1, 1);
    EXPECT_EQ(CPoint(0, 0), m_view->GetScrollPosition());
}

TEST_F(ViewTest, DocumentUnitsRoundHalfUp)
{
    Open(100, 80, 300, CSize(100, 80));
    const struct {
        int unit, page;
    } cases[] = {{100000, 300}, {1666, 5}, {1000, 3}, {0, 0}, {-100000, -300}, {166, 0}, {167, 1}};
    for (const auto& c : cases) {
        CPoint pt(c.unit, c.unit);
        m_view->UnitToPage(&pt);
        EXPECT_EQ(CPoint(c.page, c.page), pt) << "unit " << c.unit;
    }
    // The bottom lies above the top on purpose: each edge is converted by itself, 3 * 100000 / 300
    // = 1000 and -3 to -1000, and the rectangle is not normalized.
    CRect rc(3, 6, 300, -3);
    m_view->PageToUnit(&rc);
    EXPECT_EQ(CRect(1000, 2000, 100000, -1000), rc);
}

TEST_F(ViewTest, ZoomListsByResolution)
{
    Open(100, 80, 300, CSize(100, 80));
    m_view->SetScreenResolution(CSize(96, 96));
    int list[CLeafmarkView::SCALE_STEPS];
    m_view->GetScaleList(list);
    // In form view the percentage compares the page's resolution with the screen's: 300 / 96 =
    // 312.5% at index 7, shown as 313. The other entries are scaled from the unrounded value, so
    // 1:2 gives 156.25, shown as 156, and 7:1 gives 2187.5, shown as 2188.
    const int formView[] = {2500, 2188, 1875, 1563, 1250, 938, 625, 313, 156, 104, 78, 63, 52, 45, 39};
    for (int i = 0; i < CLeafmarkView::SCALE_STEPS; ++i)
        EXPECT_EQ(formView[i], list[i]) << "form view, index " << i;

    m_view->OnToolbarFormview();
    ASSERT_FALSE(m_view->IsFormView());
    m_view->GetScaleList(list);
    // Outside form view the resolutions drop out and the list is the plain zoom in percent: 1:6 is
    // 16.7, shown as 17, and 1:8 is 12.5, shown as 13.
    const int screen[] = {800, 700, 600, 500, 400, 300, 200, 100, 50, 33, 25, 20, 17, 14, 13};
    for (int i = 0; i < CLeafmarkView::SCALE_STEPS; ++i)
        EXPECT_EQ(screen[i], list[i]) << "screen, index " << i;
    EXPECT_EQ(std::vector<int>(screen, screen + 15), TestView::s_list) << "the combo gets the new list";
}

TEST_F(ViewTest, FormViewToggleKeepsTheNearestPercentage)
{
    Open(100, 80, 300, CSize(100, 80));
    m_view->SetScreenResolution(CSize(96, 96));
    const struct {
        int from, to;
    } toOff[] = {{1, 3}, {-2, 2}, {-8, -3}, {8, 8}, {-4, 1}};
    for (const auto& c : toOff) {
        m_view->SetViewScale(c.from);
        m_view->OnToolbarFormview();
        ASSERT_FALSE(m_view->IsFormView());
        EXPECT_EQ(c.to, m_view->GetViewScale()) << "313% list, from " << c.from;
        // Toggling back puts the view in form view again, the state in which the next case must
        // start.
        m_view->OnToolbarFormview();
        ASSERT_TRUE(m_view->IsFormView());
    }
    // Back: 300% is nearest to 313%, 100% nearest to 104%; 13% is below the whole 300-dpi list.
    const struct {
        int from, to;
    } toOn[] = {{3, 1}, {1, -3}, {-8, -8}};
    for (const auto& c : toOn) {
        // The first toggle only leaves form view. The scale is set after it so that c.from is read
        // against the screen list when the second toggle converts it.
        m_view->OnToolbarFormview();
        m_view->SetViewScale(c.from);
        m_view->OnToolbarFormview();
        ASSERT_TRUE(m_view->IsFormView());
        EXPECT_EQ(c.to, m_view->GetViewScale()) << "screen list, from " << c.from;
    }
}

TEST_F(ViewTest, FitImageToWindowTakesOneStepLessThanTheFit)
{
    Open(0, 0, 100, CSize(10, 10));
    // The widths below are built from the real client width, so the expected steps hold whatever
    // size the test window has.
    int w = Client().cx;
    const struct {
        int width, zoom;
    } cases[] = {{w - 20, 1}, {w * 3 / 2, 1}, {w * 5 / 2, -2}, {w * 7 / 2, -3}, {w * 20, -7}};
    for (const auto& c : cases) {
        TestView::s_metrics.paperSize = CSize(c.width, 10);
        m_view->SetViewScale(1);
        // The view takes its page size from the printer metrics in this call, so it has to come
        // after the new paper size and before the fit.
        m_view->UpdatePrinterSettings();
        m_view->FitImageToWindow();
        EXPECT_EQ(c.zoom, m_view->GetViewScale()) << "page width " << c.width << ", window " << w;
    }
}

TEST_F(ViewTest, FitPageToWindowStopsAtTheFirstSideThatFits)
{
    Open(0, 0, 100, CSize(10, 10));
    CSize client = Client();
    const struct {
        CSize page;
        // One fitting side is enough. The first page is three windows wide, but its height fits at
        // 1:1, so the zoom stays 1. At 2.7 windows both ways, 1:2 leaves 1.35 and 1:3 leaves 0.9,
        // which gives -3. At 30 windows nothing fits and the last step, -8, is used.
        int zoom;
    } cases[] = {
        {CSize(client.cx * 3, client.cy - 40), 1},
        {CSize(client.cx * 27 / 10, client.cy * 27 / 10), -3},
        {CSize(client.cx * 30, client.cy * 30), -8},
    };
    for (const auto& c : cases) {
        TestView::s_metrics.paperSize = c.page;
        m_view->SetViewScale(1);
        m_view->UpdatePrinterSettings();
        m_view->OnToolbarFitToWindow();
        EXPECT_EQ(c.zoom, m_view->GetViewScale()) << "page " << c.page.cx << "x" << c.page.cy;
    }
}

TEST_F(ViewTest, ZoomPageRect)
{
    Open(0, 0, 100, CSize(100, 100));
    CSize client = Client();

    m_view->SetViewScale(1);
    m_view->ZoomPageRect(CRect(10, 10, 10, 50));
    EXPECT_EQ(1, m_view->GetViewScale()) << "empty rectangle";

    // The corners are swapped, so the result also depends on the rectangle being normalized. It
    // fills the window exactly, a factor of 1, and the zoom goes from 1 to 2.
    m_view->ZoomPageRect(CRect(client.cx, client.cy, 0, 0));
    EXPECT_EQ(2, m_view->GetViewScale()) << "exact fit at 1:1, given inverted";

    m_view->SetViewScale(-8);
    // Four windows of page pixels take half a window at 1:8, so the rectangle fits twice, and -8
    // divided by 2 is -4.
    m_view->ZoomPageRect(CRect(0, 0, client.cx * 4, client.cy * 4));
    EXPECT_EQ(-4, m_view->GetViewScale()) << "1:8 with factor 2";

    m_view->SetViewScale(2);
    // At 2:1 the rectangle is twice as large as the window, so the whole-number factor is 0. From
    // an enlargement this leads back to 1:1, while the reduction below stays where it is.
    m_view->ZoomPageRect(CRect(0, 0, client.cx, client.cy));
    EXPECT_EQ(1, m_view->GetViewScale()) << "factor 0 at 2:1";

    m_view->SetViewScale(-2);
    m_view->ZoomPageRect(CRect(0, 0, client.cx * 10, client.cy * 10));
    EXPECT_EQ(-2, m_view->GetViewScale()) << "factor 0 at 1:2 keeps the zoom";
}

TEST_F(ViewTest, PageGeometryFromThePrinter)
{
    Open(100, 80, 300, CSize(100, 80));
    TestView::s_metrics.resolution = CSize(600, 600);
    TestView::s_metrics.paperSize = CSize(4960, 7016);
    TestView::s_metrics.physicalOffset = CPoint(101, 99);
    TestView::s_metrics.paperSizeMM = CSize(203, 287);
    m_view->SetViewScale(-2);
    // The printer's 600 dpi pixels are converted to the image's 300 dpi: 4960 becomes 2480 and
    // 7016 becomes 3508.
    m_view->UpdatePrinterSettings();
    EXPECT_EQ(CSize(2480, 3508), m_view->GetPageExtent());
    // The origin comes from the physical offset, 101 / 2 = 50.5 and 99 / 2 = 49.5, both rounded
    // up. The size comes from the millimetres: 203 * 300 / 25.4 = 2397.6, so 2398, and 287 gives
    // 3390.
    EXPECT_EQ(CRect(51, 50, 51 + 2398, 50 + 3390), m_view->GetPrintableRect());
    EXPECT_EQ(-2, m_view->GetViewScale()) << "the zoom is kept";
    EXPECT_EQ(CRect(0, 0, 1240, 1754), m_view->GetViewExtent());

    // A printer without a resolution leaves the geometry alone instead of dividing by zero.
    TestView::s_metrics.resolution = CSize(0, 600);
    m_view->UpdatePrinterSettings();
    EXPECT_EQ(CSize(2480, 3508), m_view->GetPageExtent());
}

TEST_F(ViewTest, ZeroResolutionsNeverDivide)
{
    Open(100, 80, 0, CSize(100, 80));
    EXPECT_EQ(CPoint(0, 0), m_view->GetCurrentResolution());
    CPoint pt(5, 7);
    // With a resolution of 0 the conversion leaves the point as it was.
    m_view->PageToUnit(&pt);
    EXPECT_EQ(CPoint(5, 7), pt) << "no units to give without a resolution";
    int list[CLeafmarkView::SCALE_STEPS];
    m_view->GetScaleList(list);
    // Index 7 is the 1:1 entry, which shows that the form view percentage becomes 0 when the page
    // has no resolution.
    EXPECT_EQ(0, list[7]);
    m_view->SetScreenResolution(CSize(0, 0));
    EXPECT_EQ(0.0, m_view->GetFontScaleFactor());
    // The screen list is made from the zoom alone, so it keeps its normal values even with both
    // resolutions at 0.
    m_view->OnToolbarFormview();
    m_view->GetScaleList(list);
    EXPECT_EQ(800, list[0]) << "page pixels as screen pixels";
}

TEST_F(ViewTest, ViewHandleTableForwardsToTheView)
{
    Open(100, 80, 300, CSize(100, 80));
    m_view->SetScreenResolution(CSize(96, 96));
    m_view->SetViewScale(-2);
    // The table's functions take a plain window pointer and find the view behind it, so the test
    // passes the view as its base class.
    CWnd* handle = m_view;

    CPoint pt(7, 7);
    g_ViewHandleTable.PageToViewPt(handle, &pt);
    EXPECT_EQ(CPoint(3, 3), pt);
    CRect rc(1000, 2000, 100000, 0);
    g_ViewHandleTable.UnitToPageRc(handle, &rc);
    EXPECT_EQ(CRect(3, 6, 300, 0), rc);
    g_ViewHandleTable.PageToUnitRc(handle, &rc);
    EXPECT_EQ(CRect(1000, 2000, 100000, 0), rc);
    // The factor is page resolution over screen resolution times the zoom: 300 / 96 = 3.125,
    // halved at 1:2 and doubled to 6.25 at 2:1.
    EXPECT_DOUBLE_EQ(3.125 / 2, g_ViewHandleTable.GetFontScaleFactor(handle));
    m_view->SetViewScale(2);
    EXPECT_DOUBLE_EQ(6.25, GetFontScaleFactor(handle));

    // Neither a null handle nor the frame window is a page view. The conversions then leave the
    // point unchanged, and the font factor is 0.
    CPoint untouched(7, 7);
    g_ViewHandleTable.PageToClientPt(nullptr, &untouched);
    g_ViewHandleTable.ClientToPagePt(m_frame, &untouched);
    EXPECT_EQ(CPoint(7, 7), untouched) << "a handle that is not a page view";
    EXPECT_EQ(0.0, g_ViewHandleTable.GetFontScaleFactor(nullptr));
    EXPECT_EQ(m_view, LMView(handle));
}

TEST_F(ViewTest, ActivePageChoosesResolutionAndGeometry)
{
    Open(100, 80, 300, CSize(600, 300));
    LBitmapBase second;
    MakeImage(second, 50, 40, 150, RGB(0, 255, 0));
    ASSERT_TRUE(m_doc->AppendPageFromBitmap(&second));
    // Appending a page does not activate it, so the geometry is still that of page 0.
    EXPECT_EQ(CSize(600, 300), m_view->GetPageExtent());

    m_view->SetActivePage(1);
    EXPECT_EQ(1, m_view->GetActivePage());
    EXPECT_EQ(CPoint(150, 150), m_view->GetCurrentResolution());
    // The paper is the same but is now measured at 150 dpi instead of 300, which halves 600 x 300.
    EXPECT_EQ(CSize(300, 150), m_view->GetPageExtent());
    EXPECT_EQ(CPoint(50, 40), m_view->GetPageSize());
    EXPECT_EQ(m_doc->GetObjectsList(1), m_view->GetObjectsList());

    // With two pages the valid indexes are 0 and 1. A bad index is ignored, so page 1 stays
    // active.
    for (int bad : {2, -1, 100}) {
        m_view->SetActivePage(bad);
        EXPECT_EQ(1, m_view->GetActivePage()) << "page " << bad;
    }
}

TEST_F(ViewTest, InitialUpdateFitsThePageImageToTheWindow)
{
    Open(100, 80, 100, CSize(10, 10));
    int w = Client().cx;
    TestView::s_metrics.paperSize = CSize(w * 5 / 2, 10);
    // A scale far from the expected one shows that the result comes from the initial update. The
    // test does not call UpdatePrinterSettings, so OnInitialUpdate must also pick up the new paper
    // width itself.
    m_view->SetViewScale(4);
    m_view->OnInitialUpdate();
    EXPECT_EQ(-2, m_view->GetViewScale());
    EXPECT_EQ(CRect(0, 0, w * 5 / 4, 5), m_view->GetViewExtent());
    EXPECT_EQ(CLeafmarkView::ScaleToIndex(-2), TestView::s_selIndex);
}

}  // namespace
