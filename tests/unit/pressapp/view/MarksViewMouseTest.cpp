// Check marks and pictures on a shown page view driven by mouse messages: a click toggles a
// check mark, a drag moves it or, by a corner, resizes it, and a picture follows the mouse and
// comes back with Undo; each checked on the view's pixels and the objects' frames.
#include <vector>
#include "TranspCheckMark.h"
#include "TranspImage.h"
#include "ViewFixture.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

struct Step {
    char kind;   // 'd' press, 'm' move with the button down, 'u' release
    int x, y;
};

class MarksViewMouseTest : public ViewTest {
protected:
    // A page of 300 x 200 blue pixels at 96 dpi in a 400 x 300 client area, shown at 1:1, in
    // program mode `mode`.
    void Show(int mode)
    {
        Open(300, 200, 96, CSize(300, 200));
        ASSERT_FALSE(HasFatalFailure());
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        TestView::s_mode = mode;
        m_view->ProgramModeChanged();
        Settle();
    }
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            LPARAM at = MAKELPARAM(s.x, s.y);
            if (s.kind == 'd')
                m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            else if (s.kind == 'm')
                m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at);
            else
                m_view->SendMessage(WM_LBUTTONUP, 0, at);
        }
        Settle();
    }
    CRect ToUnits(CRect page)
    {
        m_view->PageToUnit(&page);
        return page;
    }
    CRect PageFrame(CTranspBaseClass* object)
    {
        CRect r(0, 0, 0, 0);
        object->GetAlignRect(&r);
        m_view->UnitToPage(&r);
        return r;
    }
    template <class T>
    T* Put(T* object)
    {
        m_doc->GetObjectsList(0)->AddTail(object);
        m_view->Invalidate();
        Settle();
        return object;
    }
};

TEST_F(MarksViewMouseTest, CheckMarkTogglesMovesAndResizes)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
        int checked;
        CRect frame;   // page pixels
    } cases[] = {
        {"click", {{'d', 40, 40}, {'u', 40, 40}}, 0, CRect(20, 20, 60, 60)},
        {"drag by the inside", {{'d', 40, 40}, {'m', 50, 45}, {'u', 50, 45}}, 1, CRect(30, 25, 70, 65)},
        {"drag by an edge", {{'d', 21, 40}, {'m', 26, 40}, {'u', 26, 40}}, 1, CRect(25, 20, 65, 60)},
        {"drag by a corner", {{'d', 20, 20}, {'m', 14, 16}, {'u', 14, 16}}, 1, CRect(14, 16, 60, 60)},
    };
    for (const auto& c : cases) {
        Show(2);
        auto* mark = Put(new CTranspCheckMark(m_view, ToUnits(CRect(20, 20, 60, 60)), kRed, 0, 0));
        const CRect tickBefore = Take().Bounds(kRed);
        ASSERT_FALSE(tickBefore.IsRectEmpty()) << c.what;
        Run(c.steps);
        EXPECT_EQ(c.checked, mark->IsChecked()) << c.what;
        EXPECT_EQ(c.frame, PageFrame(mark)) << c.what;
        const CRect tick = Take().Bounds(kRed);
        if (c.checked) {
            // The tick keeps to the middle of the box wherever it went.
            EXPECT_TRUE(CRect(c.frame).PtInRect(tick.CenterPoint())) << c.what << " tick " << tick.left;
            EXPECT_TRUE(tick.right <= c.frame.right && tick.bottom <= c.frame.bottom) << c.what;
        } else {
            EXPECT_TRUE(tick.IsRectEmpty()) << c.what;
        }
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
        TearDown();
    }
}

TEST_F(MarksViewMouseTest, PictureFollowsTheMouseAndUndoBringsItBack)
{
    Show(8);
    LBitmapBase bitmap;
    ASSERT_EQ(SUCCESS, bitmap.Create(40, 20, 24));   // black
    HGLOBAL dib = bitmap.ConvertToDIB();
    auto* picture = new CTranspImage(m_view, 0);
    ASSERT_TRUE(picture->CreateDib(dib, ToUnits(CRect(50, 50, 50, 50)).left, ToUnits(CRect(50, 50, 50, 50)).top));
    ::GlobalFree(dib);
    Put(picture);
    EXPECT_EQ(CRect(50, 50, 90, 70), Take().Bounds(kBlack));

    Run({{'d', 70, 60}, {'m', 100, 80}, {'u', 100, 80}});
    EXPECT_EQ(CRect(80, 70, 120, 90), PageFrame(picture));
    Shot moved = Take();
    EXPECT_EQ(CRect(80, 70, 120, 90), moved.Bounds(kBlack));
    EXPECT_EQ(kBlue, moved.At(60, 55)) << "the old place shows the page again";

    picture->Undo();
    Settle();
    EXPECT_EQ(CRect(50, 50, 90, 70), PageFrame(picture));
    EXPECT_EQ(CRect(50, 50, 90, 70), Take().Bounds(kBlack));
}

}  // namespace
