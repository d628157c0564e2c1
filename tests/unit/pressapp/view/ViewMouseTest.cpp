// The page view driven by mouse messages in a shown window, by program mode: what appears on
// the screen and what the active page's object list, erase list and image position become.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "EraseList.h"
#include "TranspCheckMark.h"
#include "TranspCircle.h"
#include "TranspEllipse.h"
#include "TranspFreehand.h"
#include "TranspImage.h"
#include "TranspLine.h"
#include "TranspRectangle.h"
#include "TranspText.h"
#include "ViewFixture.h"

namespace {

std::string S(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string S(const POINT& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

// A packed DIB of w x h black 24-bit pixels in movable global memory.
HGLOBAL BlackDib(int w, int h)
{
    int stride = (w * 3 + 3) & ~3;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + stride * h);
    auto* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(block));
    header->biSize = sizeof *header;
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biXPelsPerMeter = header->biYPelsPerMeter = 3780;   // 96 dpi
    ::GlobalUnlock(block);
    return block;
}

// One mouse message: 'd' press, 'm' move with the button down, 'h' move without it (hover),
// 'u' release, '2' double click.
struct Step {
    char kind;
    int x, y;
};

class ViewMouseTest : public ViewTest {
protected:
    // A page of 300 x 200 blue pixels at 96 dpi in a 400 x 300 client area, shown at 1:1.
    void Show(int margin = 0)
    {
        Open(300, 200, 96, CSize(300, 200), margin);
        ASSERT_FALSE(HasFatalFailure());
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
        m_base = Take();
        ASSERT_GT(m_base.cx, 0);
    }
    void Send(const Step& s)
    {
        LPARAM at = MAKELPARAM(s.x, s.y);
        switch (s.kind) {
        case 'd': m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at); break;
        case 'm': m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at); break;
        case 'h': m_view->SendMessage(WM_MOUSEMOVE, 0, at); break;
        case 'u': m_view->SendMessage(WM_LBUTTONUP, 0, at); break;
        case '2': m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at); break;
        case 'r': m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at); break;
        default: ADD_FAILURE() << "no such step " << s.kind;
        }
    }
    void Run(const std::vector<Step>& steps)
    {
        for (const auto& s : steps)
            Send(s);
    }
    void Mode(int mode)
    {
        TestView::s_mode = mode;
        m_view->ProgramModeChanged();
    }
    CTranspObjectList& Objects() { return *m_doc->GetObjectsList(0); }
    // The object's alignment rectangle in page pixels.
    CRect PageFrame(CTranspBaseClass* object)
    {
        CRect r(0, 0, 0, 0);
        object->GetAlignRect(&r);
        m_view->UnitToPage(&r);
        return r;
    }
    CPoint ImagePos()
    {
        CPoint p = m_view->GetPageBitmapPos();
        m_view->UnitToPage(&p);
        return p;
    }
    void SetImagePos(CPoint page)
    {
        m_view->PageToUnit(&page);
        m_view->SetPageBitmapPos(page);
        m_view->Invalidate();
        Settle();
    }

    Shot m_base;
};

// --- Drawing modes -------------------------------------------------------------------------

TEST_F(ViewMouseTest, EachDrawingModeShowsItsBandAndCreatesItsObject)
{
    const struct {
        const char* name;
        int mode;
        std::vector<Step> steps;
        size_t bandAfter;       // steps after which the band is on the screen (0: not checked)
        CRect band;             // the inverted pixels then
        const CRuntimeClass* kind;
        CRect frame;            // the new object's alignment rectangle, page pixels
        CRect red;              // the pixels of the line colour after the repaint
    } cases[] = {
        {"rectangle", 8, {{'d', 20, 20}, {'m', 40, 30}, {'m', 60, 50}, {'u', 60, 50}}, 3, {20, 20, 60, 50},
         RUNTIME_CLASS(CTranspRectangle), {20, 20, 60, 50}, {20, 20, 60, 50}},
        {"rectangle drawn up and left", 8, {{'d', 60, 50}, {'m', 20, 20}, {'u', 20, 20}}, 2, {20, 20, 60, 50},
         RUNTIME_CLASS(CTranspRectangle), {20, 20, 60, 50}, {20, 20, 60, 50}},
        {"ellipse", 10, {{'d', 100, 20}, {'m', 160, 60}, {'u', 160, 60}}, 2, {100, 20, 160, 60},
         RUNTIME_CLASS(CTranspEllipse), {100, 20, 160, 60}, {100, 20, 160, 60}},
        {"circle", 9, {{'d', 200, 100}, {'m', 210, 110}, {'m', 230, 100}, {'u', 230, 100}}, 3, {170, 70, 230, 130},
         RUNTIME_CLASS(CTranspCircle), {170, 70, 230, 130}, {170, 70, 230, 130}},
        {"line", 12, {{'d', 20, 100}, {'m', 80, 140}, {'u', 80, 140}}, 2, {20, 100, 80, 140},
         // the grips on the ends cover the line's first and last pixels
         RUNTIME_CLASS(CTranspLine), {20, 100, 80, 140}, {24, 103, 76, 138}},
        {"freehand", 13, {{'d', 100, 150}, {'m', 120, 160}, {'m', 140, 150}, {'u', 140, 150}}, 3, {100, 150, 140, 161},
         RUNTIME_CLASS(CTranspFreehand), {100, 150, 140, 160}, {104, 152, 137, 159}},
        // a double click is a press, a release, the double click and a release
        {"polygon", 11,
         {{'d', 200, 150}, {'u', 200, 150}, {'d', 260, 150}, {'u', 260, 150}, {'m', 260, 170}, {'d', 260, 190},
          {'u', 260, 190}, {'d', 200, 190}, {'u', 200, 190}, {'2', 200, 190}, {'u', 200, 190}},
         0, {}, RUNTIME_CLASS(CTranspFreehand), {200, 150, 260, 190}, {200, 150, 261, 191}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        Mode(c.mode);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Send(c.steps[i]);
            if (i + 1 == c.bandAfter) {
                EXPECT_EQ(S(c.band), S(Take().Changed(m_base))) << "the rubber band while dragging";
            }
        }
        EXPECT_EQ(nullptr, ::GetCapture()) << "the capture is released";
        ASSERT_EQ(1, Objects().GetCount());
        CTranspBaseClass* object = Objects().GetHead();
        EXPECT_EQ(c.kind, object->GetRuntimeClass());
        EXPECT_EQ(S(c.frame), S(PageFrame(object)));
        EXPECT_EQ(object, m_view->GetActiveObject());
        EXPECT_TRUE(object->IsFocused());
        EXPECT_TRUE(m_doc->IsModified());
        EXPECT_FALSE(object->GetObjectName().IsEmpty());
        Settle();
        EXPECT_EQ(S(c.red), S(Take().Bounds(kRed))) << "the object on the screen";
        TearDown();
    }
}

TEST_F(ViewMouseTest, APressWithoutADragCreatesNothing)
{
    for (int mode : {8, 9, 10, 12, 13}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ASSERT_NO_FATAL_FAILURE(Show());
        Mode(mode);
        Run({{'d', 50, 50}, {'u', 50, 50}});
        EXPECT_EQ(0, Objects().GetCount());
        Settle();
        EXPECT_TRUE(Take() == m_base) << "no band is left on the screen";
        TearDown();
    }
}

TEST_F(ViewMouseTest, APressBesideThePageDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // The page is 300 pixels wide in a 400 pixel wide window.
    Run({{'d', 350, 50}});
    EXPECT_EQ(nullptr, ::GetCapture());
    Run({{'m', 380, 80}, {'u', 380, 80}});
    EXPECT_EQ(0, Objects().GetCount());
}

TEST_F(ViewMouseTest, APressOnAnObjectMovesItInsteadOfDrawing)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Run({{'d', 20, 20}, {'m', 60, 50}, {'u', 60, 50}});
    ASSERT_EQ(1, Objects().GetCount());
    Run({{'d', 40, 35}, {'m', 45, 40}, {'m', 50, 45}, {'u', 50, 45}});
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_EQ(S(CRect(30, 30, 70, 60)), S(PageFrame(Objects().GetHead())));
    Settle();
    EXPECT_EQ(S(CRect(30, 30, 70, 60)), S(Take().Bounds(kRed)));
}

TEST_F(ViewMouseTest, AReleaseOutsideThePrintableAreaIsReported)
{
    const struct {
        BOOL check;
        CPoint down, up;
        int shown;
    } cases[] = {
        {TRUE, {40, 40}, {60, 60}, 0},
        {TRUE, {40, 40}, {5, 30}, 1},
        {FALSE, {40, 40}, {5, 30}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(S(c.up));
        ASSERT_NO_FATAL_FAILURE(Show(10));
        TestView::s_checkPrintable = c.check;
        TestView::s_outsideShown = 0;
        Run({{'d', c.down.x, c.down.y}, {'m', c.up.x, c.up.y}, {'u', c.up.x, c.up.y}});
        EXPECT_EQ(1, Objects().GetCount()) << "the object stays";
        EXPECT_EQ(c.shown, TestView::s_outsideShown);
        TearDown();
    }
}

TEST_F(ViewMouseTest, BlockFormsPlaceACopyAndRefuseABlockOfAnotherKind)
{
    typedef CTranspBaseClass* (CLeafmarkView::*FromBlock)(HGLOBAL, CPoint, BOOL);
    const struct {
        const char* name;
        int mode;
        std::vector<Step> steps;
        FromBlock create, other;
        CRect frame;    // the copy placed at the client point (100, 100)
    } cases[] = {
        {"rectangle", 8, {{'d', 20, 20}, {'m', 60, 50}, {'u', 60, 50}}, &CLeafmarkView::CreateRectangle2,
         &CLeafmarkView::CreateEllipse2, {100, 100, 140, 130}},
        {"ellipse", 10, {{'d', 20, 20}, {'m', 60, 50}, {'u', 60, 50}}, &CLeafmarkView::CreateEllipse2,
         &CLeafmarkView::CreateLine2, {100, 100, 140, 130}},
        {"circle, placed by its centre", 9, {{'d', 50, 50}, {'m', 80, 50}, {'u', 80, 50}},
         &CLeafmarkView::CreateCircle2, &CLeafmarkView::CreateRectangle2, {70, 70, 130, 130}},
        {"line", 12, {{'d', 20, 50}, {'m', 60, 20}, {'u', 60, 20}}, &CLeafmarkView::CreateLine2,
         &CLeafmarkView::CreateFreehand2, {100, 100, 140, 130}},
        {"freehand", 13, {{'d', 20, 20}, {'m', 40, 40}, {'m', 60, 20}, {'u', 60, 20}},
         &CLeafmarkView::CreateFreehand2, &CLeafmarkView::CreateCircle2, {100, 100, 140, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        Mode(c.mode);
        Run(c.steps);
        ASSERT_EQ(1, Objects().GetCount());
        HGLOBAL block = Objects().GetHead()->GetObData();
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(nullptr, (m_view->*c.other)(block, CPoint(100, 100), TRUE)) << "a block of another kind";
        EXPECT_EQ(1, Objects().GetCount());
        CTranspBaseClass* copy = (m_view->*c.create)(block, CPoint(100, 100), TRUE);
        ::GlobalFree(block);
        ASSERT_NE(nullptr, copy);
        ASSERT_EQ(2, Objects().GetCount());
        EXPECT_EQ(copy, Objects().GetTail());
        EXPECT_EQ(Objects().GetHead()->GetRuntimeClass(), copy->GetRuntimeClass());
        EXPECT_EQ(S(c.frame), S(PageFrame(copy)));
        EXPECT_EQ(copy, m_view->GetActiveObject());
        EXPECT_FALSE(Objects().GetHead()->IsFocused()) << "one focus at a time";
        EXPECT_NE(Objects().GetHead()->GetObjectName(), copy->GetObjectName());
        TearDown();
    }
}

TEST_F(ViewMouseTest, CheckMarkToolPlacesABoxThatAClickToggles)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(2);
    Run({{'d', 50, 60}, {'u', 50, 60}});
    ASSERT_EQ(1, Objects().GetCount());
    auto* mark = DYNAMIC_DOWNCAST(CTranspCheckMark, Objects().GetHead());
    ASSERT_NE(nullptr, mark);
    CRect frame = PageFrame(mark);
    EXPECT_EQ(S(CPoint(50, 60)), S(frame.TopLeft()));
    EXPECT_GE(frame.Width(), (int)CTranspCheckMark::MIN_TOOL_SIZE);
    EXPECT_EQ(mark, m_view->GetActiveObject());
    EXPECT_EQ(1, m_doc->GetPageInfo(0)->m_DBTable.GetFieldsCount()) << "a record column for the check mark";
    Settle();
    Shot placed = Take();
    CRect changed = placed.Changed(m_base);
    EXPECT_FALSE(changed.IsRectEmpty());
    EXPECT_TRUE(changed.PtInRect(frame.CenterPoint())) << S(changed) << " drawn around " << S(frame);

    int before = mark->IsChecked();
    Run({{'d', frame.CenterPoint().x, frame.CenterPoint().y}, {'u', frame.CenterPoint().x, frame.CenterPoint().y}});
    EXPECT_EQ(1, Objects().GetCount()) << "a click on the box makes no new one";
    EXPECT_NE(before, mark->IsChecked()) << "the click toggles it";
    Settle();
    EXPECT_FALSE(Take() == placed) << "the tick changed on the screen";
}

TEST_F(ViewMouseTest, PicturesFromFileBlockAndBitmapSizeThemselvesAtThePoint)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // A 10 x 8 black bitmap as a file, as a packed DIB and as a picture's block.
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "view-mouse-picture.bmp";
    HGLOBAL dib = BlackDib(10, 8);
    {
        SIZE_T size = ::GlobalSize(dib);
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof(BITMAPINFOHEADER);
        file.bfSize = (DWORD)(sizeof file + size);
        FILE* out = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, out);
        fwrite(&file, sizeof file, 1, out);
        fwrite(::GlobalLock(dib), size, 1, out);
        ::GlobalUnlock(dib);
        fclose(out);
    }
    CTranspBaseClass* fromDib = m_view->CreateDibObject(dib, CPoint(100, 100), TRUE);
    ASSERT_NE(nullptr, fromDib);
    HGLOBAL block = fromDib->GetObData();
    const struct {
        const char* name;
        std::function<CTranspBaseClass*()> make;
        CRect frame;
    } cases[] = {
        {"file", [&] { return m_view->CreateImageObject(path.c_str(), CPoint(20, 30), TRUE); }, {20, 30, 30, 38}},
        {"block", [&] { return m_view->CreateImageObject2(block, CPoint(150, 40), TRUE); }, {150, 40, 160, 48}},
        {"missing file", [&] { return m_view->CreateImageObject("Z:\\no\\such.bmp", CPoint(5, 5), TRUE); }, {}},
        {"no block", [&] { return m_view->CreateImageObject2(nullptr, CPoint(5, 5), TRUE); }, {}},
        {"no bitmap", [&] { return m_view->CreateDibObject(nullptr, CPoint(5, 5), TRUE); }, {}},
    };
    EXPECT_EQ(S(CRect(100, 100, 110, 108)), S(PageFrame(fromDib))) << "bitmap";
    for (const auto& c : cases) {
        INT_PTR count = Objects().GetCount();
        CTranspBaseClass* picture = c.make();
        if (c.frame.IsRectEmpty()) {
            EXPECT_EQ(nullptr, picture) << c.name;
            EXPECT_EQ(count, Objects().GetCount()) << c.name << ": nothing added";
            continue;
        }
        ASSERT_NE(nullptr, picture) << c.name;
        EXPECT_EQ(picture, Objects().GetTail()) << c.name;
        EXPECT_EQ(S(c.frame), S(PageFrame(picture))) << c.name;
        EXPECT_EQ(picture, m_view->GetActiveObject()) << c.name;
        EXPECT_NE(fromDib->GetObjectName(), picture->GetObjectName()) << c.name;
    }
    ::GlobalFree(block);
    ::GlobalFree(dib);
    ::DeleteFileA(path.c_str());
    Settle();
    Shot now = Take();
    EXPECT_EQ(RGB(0, 0, 0), now.At(105, 104)) << "the bitmap's picture on the page";
    EXPECT_EQ(RGB(0, 0, 0), now.At(25, 34)) << "the file's picture on the page";
}

// --- Text boxes, activation and the grid ------------------------------------------------------

TEST_F(ViewMouseTest, TextToolMakesOneTextBoxAndDropsItWhenLeftEmpty)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(1);
    Run({{'d', 50, 60}, {'u', 50, 60}});
    ASSERT_EQ(1, Objects().GetCount());
    CTranspBaseClass* first = Objects().GetHead();
    ASSERT_NE(nullptr, first->AsText());
    CRect firstFrame = PageFrame(first);
    EXPECT_TRUE(m_doc->IsTextBeingEdited(first));
    EXPECT_EQ(first, m_view->GetActiveObject());
    EXPECT_EQ(1, m_doc->GetPageInfo(0)->m_DBTable.GetFieldsCount()) << "a record column for the text";

    // A press on empty page elsewhere: the empty text goes, with its column, and a new one comes.
    Run({{'d', 200, 150}, {'u', 200, 150}});
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_NE(S(firstFrame), S(PageFrame(Objects().GetHead()))) << "the text at the second press";
    EXPECT_EQ(Objects().GetHead(), m_view->GetActiveObject());
    EXPECT_EQ(1, m_doc->GetPageInfo(0)->m_DBTable.GetFieldsCount());

    // Another mode takes the active object away; the empty text goes with it.
    Mode(5);
    EXPECT_EQ(nullptr, m_view->GetActiveObject());
    EXPECT_EQ(0, Objects().GetCount());
}

TEST_F(ViewMouseTest, SnapToGridNeverDividesByAStepBelowOneUnit)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // At 96 dpi and 1e-5 inch per unit the client point (50, 60) is (52083, 62500) units.
    const struct {
        BOOL snap;
        CSize grid;
        CPoint want;
    } cases[] = {
        {TRUE, {10000, 10000}, {48, 67}},   // x down to 50000, y to the next row, 70000
        {FALSE, {10000, 10000}, {50, 60}},
        {TRUE, {0, 10000}, {50, 67}},
        {TRUE, {10000, 0}, {48, 60}},
        {TRUE, {-5, -1}, {50, 60}},
    };
    for (const auto& c : cases) {
        TestView::s_snap = c.snap;
        TestView::s_grid = c.grid;
        CPoint p(50, 60);
        m_view->SnapToGrid(&p);
        EXPECT_EQ(S(c.want), S(p)) << "grid " << c.grid.cx << " x " << c.grid.cy << (c.snap ? " on" : " off");
    }
    // The same steps reach the paint's grid and the object snapping without a fault.
    TestView::s_snap = TRUE;
    TestView::s_grid = CSize(0, 0);
    Run({{'d', 20, 20}, {'m', 60, 50}, {'u', 60, 50}});
    m_view->SnapObjectToGrid(m_view->GetActiveObject());
    m_view->Invalidate();
    Settle();
    ASSERT_EQ(1, Objects().GetCount());
}

TEST_F(ViewMouseTest, InitialUpdateGivesObjectsTheViewAndActivatesTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CRect frame(10000, 10000, 30000, 30000);
    auto* first = new CTranspRectangle(nullptr, frame, kRed, 0, 0);
    auto* second = new CTranspRectangle(nullptr, frame, kRed, 0, 0);
    Objects().AddTail(first);
    Objects().AddTail(second);
    m_view->OnInitialUpdate();
    EXPECT_EQ(m_view, first->GetParentView());
    EXPECT_EQ(m_view, second->GetParentView());
    EXPECT_EQ(first, m_view->GetActiveObject());
    EXPECT_TRUE(first->IsFocused());
    EXPECT_FALSE(second->IsFocused());
}

// The window and its view are made before a document file is read into the document, and the
// read replaces the pages the view was made with: once the read is done the view hits, hovers
// over and draws the pages read.
TEST_F(ViewMouseTest, ADocumentReadAfterItsViewWasMadeIsTheOneTheViewWorksOn)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Run({{'d', 20, 20}, {'m', 60, 50}, {'u', 60, 50}});
    ASSERT_EQ(1, Objects().GetCount());
    Settle();
    const CRect drawn = Take().Bounds(kRed);
    ASSERT_FALSE(drawn.IsRectEmpty());
    char folder[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, folder));
    const std::string path = std::string(folder) + "view-read-after.pdt";
    ASSERT_TRUE(m_doc->OnSaveDocument(path.c_str()));
    m_view->DeactivateActiveObject();
    ASSERT_TRUE(m_doc->OnOpenDocument(path.c_str()));
    ::DeleteFileA(path.c_str());
    m_view->OnInitialUpdate();
    m_view->SetViewScale(1);
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_EQ(Objects().GetHead(), m_view->PtInObject(CPoint(20, 20)));
    Run({{'h', 40, 35}, {'h', 21, 21}});
    m_view->Invalidate();
    Settle();
    EXPECT_EQ(S(drawn), S(Take().Bounds(kRed))) << "the rectangle read is drawn where it was";
}

TEST_F(ViewMouseTest, SelectModeSelectsByBandTogglesWithCtrlAndMovesTheGroup)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Run({{'d', 20, 20}, {'m', 60, 50}, {'u', 60, 50}, {'d', 100, 20}, {'m', 140, 50}, {'u', 140, 50}});
    ASSERT_EQ(2, Objects().GetCount());
    CTranspBaseClass* first = Objects().GetHead();
    CTranspBaseClass* second = Objects().GetTail();
    Mode(14);
    EXPECT_EQ(nullptr, m_view->GetActiveObject()) << "select mode takes the active object away";

    // A band touching both selects both.
    Run({{'d', 10, 30}, {'m', 110, 40}, {'u', 110, 40}});
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_TRUE(m_view->IsGroup());

    // A drag on a selected object moves the group.
    Run({{'d', 20, 35}, {'m', 25, 40}, {'m', 30, 45}, {'u', 30, 45}});
    EXPECT_EQ(S(CRect(30, 30, 70, 60)), S(PageFrame(first)));
    EXPECT_EQ(S(CRect(110, 30, 150, 60)), S(PageFrame(second)));
    Settle();
    EXPECT_EQ(S(CRect(30, 30, 150, 60)), S(Take().Bounds(kRed))) << "both drawn where they went";

    // Ctrl and a press toggles one; a press on an unselected one selects only it.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(120, 45));
    Run({{'u', 120, 45}});
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    Run({{'d', 120, 45}, {'u', 120, 45}});
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    // A press on empty page clears the selection.
    Run({{'d', 200, 150}, {'u', 200, 150}});
    EXPECT_EQ(0, m_view->GetSelObjectsCount());
}

// --- Page operations ---------------------------------------------------------------------------

TEST_F(ViewMouseTest, BasePointsMoveTheImage)
{
    const struct {
        const char* name;
        int mode;
        CPoint start;    // image position, page pixels
        CPoint press;
        CPoint want;
        CPoint whitePixel, bluePixel;
    } cases[] = {
        {"pressed point to the top-left corner", 7, {0, 0}, {10, 20}, {-10, -20}, {295, 190}, {285, 175}},
        {"beyond the image's right edge", 7, {-50, 0}, {260, 10}, {-50, 0}, {260, 10}, {240, 10}},
        {"left of and above the image", 7, {20, 20}, {10, 10}, {20, 20}, {10, 10}, {30, 30}},
        {"pressed point to the top-right corner", 15, {0, 0}, {10, 20}, {290, -20}, {100, 100}, {295, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        SetImagePos(c.start);
        m_doc->SetModifiedFlag(FALSE);
        Mode(c.mode);
        Run({{'h', c.press.x, c.press.y}, {'d', c.press.x, c.press.y}, {'u', c.press.x, c.press.y}});
        EXPECT_EQ(S(c.want), S(ImagePos()));
        EXPECT_EQ(c.want != c.start, m_doc->IsModified() != FALSE);
        // Leaving the window takes the cross-hair away.
        Run({{'h', -5, -5}});
        Settle();
        Shot now = Take();
        EXPECT_EQ(kWhite, now.At(c.whitePixel.x, c.whitePixel.y));
        EXPECT_EQ(kBlue, now.At(c.bluePixel.x, c.bluePixel.y));
        TearDown();
    }
}

TEST_F(ViewMouseTest, ThePaintLeavesNoCrossHairBehind)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(7);
    Run({{'h', 50, 50}});
    EXPECT_EQ(~kBlue & 0xFFFFFF, Take().At(150, 50)) << "the cross-hair is shown";
    m_view->Invalidate();
    Settle();
    Run({{'h', 100, 120}});
    Shot now = Take();
    EXPECT_EQ(kBlue, now.At(150, 50)) << "the old horizontal line on the page";
    EXPECT_EQ(kBlue, now.At(50, 150)) << "the old vertical line on the page";
    EXPECT_EQ(m_base.At(350, 50), now.At(350, 50)) << "the old horizontal line beside the page";
    EXPECT_EQ(m_base.At(50, 250), now.At(50, 250)) << "the old vertical line below the page";
    EXPECT_EQ(~kBlue & 0xFFFFFF, now.At(150, 120)) << "the new horizontal line";
    Run({{'h', -5, -5}});
    EXPECT_EQ(S(CRect(0, 0, 0, 0)), S(Take().Changed(m_base))) << "leaving the window takes the cross-hair away";
}

TEST_F(ViewMouseTest, EraserAndUneraserChangeTheEraseListAndThePage)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CEraseList& erased = *m_doc->GetErasedList(0);
    Mode(16);
    Run({{'h', 50, 50}, {'d', 50, 50}, {'u', 50, 50}, {'h', 150, 150}});
    ASSERT_EQ(1, erased.GetCount());
    EXPECT_EQ(S(CRect(48, 48, 53, 53)), S(erased.GetHead()->rect)) << "a 5-pixel square around the press";
    EXPECT_FALSE(erased.GetHead()->bUnerased);
    Settle();
    EXPECT_EQ(kWhite, Take().At(50, 50));
    EXPECT_EQ(kBlue, Take().At(46, 50));

    // Hovering with the uneraser shows the image under it and changes nothing.
    Mode(17);
    Run({{'h', 150, 150}, {'h', 50, 50}});
    EXPECT_EQ(kBlue, Take().At(50, 50)) << "previewed";
    EXPECT_EQ(1, erased.GetCount());
    Run({{'h', 150, 150}});
    EXPECT_EQ(kWhite, Take().At(50, 50)) << "the preview has gone with the mouse";

    // The unerased square covers the erased one: both go.
    Run({{'h', 50, 50}, {'d', 50, 50}, {'u', 50, 50}, {'h', 150, 150}});
    EXPECT_EQ(0, erased.GetCount());
    Settle();
    EXPECT_EQ(kBlue, Take().At(50, 50)) << "unerased for good";
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(ViewMouseTest, ReferencePointsAreSetDraggedAndCleared)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(6);
    Run({{'d', 50, 50}, {'u', 50, 50}, {'d', 100, 80}, {'u', 100, 80}});
    ASSERT_EQ(2, m_view->GetRefPointCount());
    EXPECT_EQ(S(CPoint(50, 50)), S(m_view->GetRefPoint(0)->GetPosition()));
    EXPECT_EQ(S(CPoint(100, 80)), S(m_view->GetRefPoint(1)->GetPosition()));
    Settle();
    Shot shown = Take();
    EXPECT_EQ(S(CRect(43, 43, 108, 88)), S(shown.Changed(m_base))) << "both boxes painted";
    EXPECT_EQ(~kBlue & 0xFFFFFF, shown.At(53, 50));

    // The paint draws them again after anything covers them.
    m_view->Invalidate();
    Settle();
    EXPECT_TRUE(Take() == shown);

    Run({{'d', 100, 80}, {'m', 105, 85}, {'m', 110, 90}, {'u', 110, 90}});
    ASSERT_EQ(2, m_view->GetRefPointCount());
    EXPECT_EQ(S(CPoint(110, 90)), S(m_view->GetRefPoint(1)->GetPosition()));

    Run({{'d', 200, 150}, {'u', 200, 150}});
    EXPECT_EQ(0, m_view->GetRefPointCount()) << "a third press clears both and adds none";
    Settle();
    EXPECT_TRUE(Take() == m_base);
}

TEST_F(ViewMouseTest, CropFrameIsDrawnByThePaintAndRemovedByAClick)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(5);
    Run({{'d', 20, 20}, {'m', 50, 40}, {'m', 80, 60}, {'u', 80, 60}});
    EXPECT_EQ(S(CRect(20, 20, 81, 61)), S(m_view->GetCropTool().GetCropRect()));
    m_view->Invalidate();
    Settle();
    EXPECT_EQ(S(CRect(20, 20, 81, 61)), S(Take().Changed(m_base))) << "the frame after a repaint";
    Run({{'d', 200, 150}, {'u', 200, 150}});
    EXPECT_TRUE(m_view->GetCropTool().IsEmpty());
    m_view->Invalidate();
    Settle();
    EXPECT_TRUE(Take() == m_base);
}

TEST_F(ViewMouseTest, ZoomToolZoomsByClickBandAndRightButton)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        int want;
    } cases[] = {
        {"click", {{'d', 100, 100}, {'u', 100, 100}}, 2},
        {"small band", {{'d', 100, 100}, {'m', 101, 101}, {'u', 101, 101}}, 2},
        // 60 x 40 (the band ends a pixel beyond the mouse) in about 400 x 300: six times
        {"band", {{'d', 10, 10}, {'m', 69, 49}, {'u', 69, 49}}, 6},
        {"right button", {{'r', 100, 100}}, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        Mode(3);
        Run(c.steps);
        EXPECT_EQ(c.want, m_view->GetViewScale());
        TearDown();
    }
}

TEST_F(ViewMouseTest, AModeChangeEndsAPolygonInProgress)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(11);
    Run({{'d', 20, 20}, {'u', 20, 20}, {'d', 80, 20}, {'u', 80, 20}, {'m', 80, 60}});
    EXPECT_FALSE(Take() == m_base) << "a side and the rubber side are shown";
    Mode(8);
    Settle();
    EXPECT_TRUE(Take() == m_base) << "its sides are gone";
    Run({{'d', 100, 100}, {'m', 140, 140}, {'u', 140, 140}});
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_EQ(RUNTIME_CLASS(CTranspRectangle), Objects().GetHead()->GetRuntimeClass()) << "the new mode draws";
}

} // namespace
