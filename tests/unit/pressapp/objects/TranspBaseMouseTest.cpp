// Moving and resizing a shape with the mouse through its capture codes, Control-click and
// drags out of the window, alignment, and the document's modified flag.
#include "TranspBaseTestShape.h"

namespace {

// Frame (10, 10)-(40, 30) page pixels; at zoom 1 its bounds are (7, 7)-(43, 33) client.
const CRect kFrame(10000, 10000, 40000, 30000);

TEST_F(ShapeViewTest, DragByEachZone)
{
    const struct {
        int zoom;
        int x, y;      // press, client
        int dx, dy;    // mouse move, client pixels
        CRect after;   // frame after the release
        const char* what;
    } cases[] = {
        {1, 25, 20, 5, 3, CRect(15000, 13000, 45000, 33000), "inside moves"},
        {1, 8, 20, -4, 9, CRect(6000, 10000, 40000, 30000), "left edge"},
        {1, 25, 8, 9, -2, CRect(10000, 8000, 40000, 30000), "top edge"},
        {1, 41, 20, 6, 9, CRect(10000, 10000, 46000, 30000), "right edge"},
        {1, 25, 31, 9, 4, CRect(10000, 10000, 40000, 34000), "bottom edge"},
        {1, 8, 8, -2, -3, CRect(8000, 7000, 40000, 30000), "top-left corner"},
        {1, 41, 8, 2, -3, CRect(10000, 7000, 42000, 30000), "top-right corner"},
        {1, 41, 31, 2, 3, CRect(10000, 10000, 42000, 33000), "bottom-right corner"},
        {1, 8, 31, -2, 3, CRect(8000, 10000, 40000, 33000), "bottom-left corner"},
        {1, 100, 100, 5, 5, kFrame, "outside changes nothing"},
        {1, 25, 20, 0, 0, kFrame, "a move to the same point"},
        // At 2:1 each point is converted to page pixels on its own: 51 -> 25, 56 -> 28.
        {2, 51, 40, 5, 0, CRect(13000, 10000, 43000, 30000), "inside at 2:1"},
        {-2, 12, 10, 3, -1, CRect(16000, 8000, 46000, 28000), "inside at 1:2"},
    };
    for (const auto& c : cases) {
        OpenPage(c.zoom);
        TestShape* shape = AddShape(kFrame);
        EXPECT_TRUE(shape->OnLButtonDown(MK_LBUTTON, CPoint(c.x, c.y))) << c.what;
        EXPECT_TRUE(shape->OnMouseMove(MK_LBUTTON, CPoint(c.x + c.dx, c.y + c.dy))) << c.what;
        shape->OnLButtonUp(0, CPoint(c.x + c.dx, c.y + c.dy));
        EXPECT_EQ(c.after, shape->Rect()) << c.what;
        // Any move by a distance marks the document, even one outside every zone.
        EXPECT_EQ(c.dx != 0 || c.dy != 0, m_doc->IsModified()) << c.what;
        EXPECT_EQ(1, shape->GetUndoCount()) << "the release records a step: " << c.what;
        EXPECT_EQ(0, shape->GetCaptureCode()) << c.what;
        EXPECT_FALSE(shape->Tracking()) << c.what;
        TearDown();
    }
}

TEST_F(ShapeViewTest, DraggingAnEdgeAcrossTheOtherInvertsUntilTheRelease)
{
    OpenPage(1);
    TestShape* shape = AddShape(kFrame);
    ASSERT_TRUE(shape->OnLButtonDown(MK_LBUTTON, CPoint(8, 20)));
    shape->OnMouseMove(MK_LBUTTON, CPoint(30, 20));
    shape->OnMouseMove(MK_LBUTTON, CPoint(58, 20));
    EXPECT_EQ(CRect(60000, 10000, 40000, 30000), shape->Rect()) << "no clamping while dragging";
    EXPECT_EQ(2, shape->GetCaptureCode()) << "the press keeps its zone";
    shape->OnLButtonUp(0, CPoint(58, 20));
    EXPECT_EQ(CRect(40000, 10000, 60000, 30000), shape->Rect());
}

TEST_F(ShapeViewTest, ControlClickStartsADragAndLetsTheMouseGo)
{
    OpenPage(1);
    TestShape* shape = AddShape(kFrame);
    EXPECT_FALSE(shape->OnLButtonDown(MK_LBUTTON | MK_CONTROL, CPoint(25, 20)));
    EXPECT_EQ(1, shape->m_nDrags);
    EXPECT_FALSE(shape->Tracking());
    shape->OnMouseMove(MK_LBUTTON, CPoint(30, 25));
    shape->OnLButtonUp(0, CPoint(30, 25));
    EXPECT_EQ(kFrame, shape->Rect());
    EXPECT_EQ(0, shape->GetUndoCount()) << "no press was held";
}

TEST_F(ShapeViewTest, MovingPastTheWindowsEdgeGoesBackAndDrags)
{
    OpenPage(1);
    TestShape* shape = AddShape(kFrame);
    ASSERT_TRUE(shape->OnLButtonDown(MK_LBUTTON, CPoint(25, 20)));
    EXPECT_TRUE(shape->OnMouseMove(MK_LBUTTON, CPoint(15, 14)));
    EXPECT_EQ(CRect(0, 4000, 30000, 24000), shape->Rect());
    EXPECT_FALSE(shape->OnMouseMove(MK_LBUTTON, CPoint(-5, 14))) << "the object lets the mouse go";
    EXPECT_EQ(kFrame, shape->Rect()) << "back where the press began";
    EXPECT_EQ(1, shape->m_nDrags);
    EXPECT_FALSE(shape->Tracking());
    shape->OnLButtonUp(0, CPoint(-5, 14));
    EXPECT_EQ(0, shape->GetUndoCount());
}

TEST_F(ShapeViewTest, ResizingPastTheWindowsEdgeKeepsResizing)
{
    OpenPage(1);
    CSize client = Client();
    TestShape* shape = AddShape(kFrame);
    ASSERT_TRUE(shape->OnLButtonDown(MK_LBUTTON, CPoint(41, 20)));
    EXPECT_TRUE(shape->OnMouseMove(MK_LBUTTON, CPoint(client.cx + 20, 20)));
    EXPECT_EQ(0, shape->m_nDrags);
    EXPECT_EQ((client.cx + 20 - 41 + 40) * 1000, shape->Rect().right);
    shape->OnLButtonUp(0, CPoint(client.cx + 20, 20));
    EXPECT_EQ(1, shape->GetUndoCount());
}

TEST_F(ShapeViewTest, RealDragOfferingTheBlockEndsWithTheButtonUp)
{
    OpenPage(1);
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    CTranspBaseClass::SetClipboardFormat(::RegisterClipboardFormatA("Steorra Applications Transparent Objects"));
    TestShape* shape = AddShape(kFrame);
    shape->m_bRealDrag = true;
    EXPECT_FALSE(shape->OnLButtonDown(MK_LBUTTON | MK_CONTROL, CPoint(25, 20)));
    EXPECT_EQ(kFrame, shape->Rect()) << "the dragged object stays as it is";
    ::OleUninitialize();
}

TEST_F(ShapeViewTest, AlignmentMovesTheNamedEdge)
{
    OpenPage(1);
    const struct {
        void (CTranspBaseClass::*align)(int);
        int to;
        CRect after;
    } cases[] = {
        {&CTranspBaseClass::AlignLeftTo, 2000, CRect(2000, 10000, 32000, 30000)},
        {&CTranspBaseClass::AlignRightTo, 50000, CRect(20000, 10000, 50000, 30000)},
        {&CTranspBaseClass::AlignTopTo, 1000, CRect(10000, 1000, 40000, 21000)},
        {&CTranspBaseClass::AlignBottomTo, 30000, kFrame},
    };
    for (const auto& c : cases) {
        TestShape* shape = AddShape(kFrame);
        (shape->*c.align)(c.to);
        EXPECT_EQ(c.after, shape->Rect());
    }
}

TEST_F(ShapeViewTest, ColourAndWidthMarkModifiedOnlyWhenTheyChange)
{
    OpenPage(1);
    TestShape* shape = AddShape(kFrame, RGB(0, 0, 255), 1000);
    shape->SetColor(RGB(0, 0, 255));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(1, shape->GetUndoCount()) << "a step even for the same colour";
    shape->SetLineWidth(1000);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(2, shape->GetUndoCount());
    shape->SetColor(RGB(255, 0, 0));
    EXPECT_TRUE(m_doc->IsModified());
    m_doc->SetModifiedFlag(FALSE);
    shape->SetLineWidth(3000);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(3000, shape->GetLineWidth());
}

TEST_F(ShapeViewTest, ChangesInvalidateTheOldAndTheNewPlace)
{
    OpenPage(1);
    TestShape* shape = AddShape(kFrame);
    // Only a shown window keeps an update region.
    m_frame->ShowWindow(SW_SHOWNOACTIVATE);
    m_frame->UpdateWindow();
    HWND view = m_view->GetSafeHwnd();
    const struct {
        const char* what;
        void (*change)(TestShape*);
        CRect invalid;
    } cases[] = {
        {"select", [](TestShape* s) { s->SetSelected(TRUE); }, CRect(7, 7, 43, 33)},
        {"select again", [](TestShape* s) { s->SetSelected(TRUE); }, CRect(0, 0, 0, 0)},
        {"focus", [](TestShape* s) { s->SetFocused(TRUE); }, CRect(7, 7, 43, 33)},
        {"move", [](TestShape* s) { s->MoveBy(50000, 20000); }, CRect(7, 7, 93, 53)},
    };
    for (const auto& c : cases) {
        ::ValidateRect(view, nullptr);
        c.change(shape);
        CRect invalid;
        ::GetUpdateRect(view, &invalid, FALSE);
        EXPECT_EQ(c.invalid, invalid) << c.what;
    }
}

}  // namespace
