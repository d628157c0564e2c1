// The undo chain each object keeps: steps recorded, undone and redone, the limit of eleven
// steps, and the steps dropped by a new one.
#include <gtest/gtest.h>
#include "TranspBaseTestShape.h"

namespace {

// A shape without a view whose colour is the number of the step that recorded it.
class Chain : public ::testing::Test {
protected:
    void Record(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            m_shape.SetColor((COLORREF)i);
    }
    int Shown() const { return (int)m_shape.GetColor(); }

    TestShape m_shape{nullptr, CRect(0, 0, 1000, 1000)};
};

TEST_F(Chain, EmptyAndSingleStepChainsHaveNothingToUndo)
{
    EXPECT_FALSE(m_shape.IsUndo());
    EXPECT_FALSE(m_shape.IsRedo());
    m_shape.Undo();
    m_shape.Redo();
    EXPECT_EQ(0, m_shape.GetUndoCount());
    Record(1, 1);
    EXPECT_FALSE(m_shape.IsUndo());
    EXPECT_FALSE(m_shape.IsRedo());
}

TEST_F(Chain, TwelveStepsKeepEleven)
{
    Record(1, 12);
    EXPECT_EQ(11, m_shape.GetUndoCount());
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(m_shape.IsUndo()) << "undo " << i;
        m_shape.Undo();
        EXPECT_EQ(12 - i, Shown()) << "after undo " << i;
        EXPECT_EQ(i, m_shape.GetUndoCursor());
    }
    EXPECT_EQ(2, Shown()) << "the oldest kept step";
    EXPECT_FALSE(m_shape.IsUndo());
    m_shape.Undo();
    EXPECT_EQ(2, Shown()) << "the eleventh undo does nothing";
    EXPECT_EQ(10, m_shape.GetUndoCursor());
}

TEST_F(Chain, RedoWalksBackToTheNewest)
{
    Record(1, 4);
    m_shape.Undo();
    m_shape.Undo();
    EXPECT_EQ(2, Shown());
    EXPECT_TRUE(m_shape.IsRedo());
    m_shape.Redo();
    EXPECT_EQ(3, Shown());
    m_shape.Redo();
    EXPECT_EQ(4, Shown());
    EXPECT_FALSE(m_shape.IsRedo());
    m_shape.Redo();
    EXPECT_EQ(4, Shown());
}

TEST_F(Chain, NewStepAfterTwoUndosDropsTheTwoNewer)
{
    Record(1, 5);
    m_shape.Undo();
    m_shape.Undo();
    Record(9, 9);
    EXPECT_EQ(4, m_shape.GetUndoCount()) << "1, 2, 3 and the new 9";
    EXPECT_EQ(0, m_shape.GetUndoCursor());
    EXPECT_FALSE(m_shape.IsRedo());
    m_shape.Undo();
    EXPECT_EQ(3, Shown());
}

TEST_F(Chain, StepsRestoreFrameColourAndWidth)
{
    m_shape.AddUndo();
    m_shape.MoveBy(500, 700);
    m_shape.SetLineWidth(300);
    m_shape.SetColor(RGB(9, 8, 7));
    m_shape.Undo();
    EXPECT_EQ(RGB(0, 0, 0), m_shape.GetColor());
    EXPECT_EQ(300, m_shape.GetLineWidth());
    m_shape.Undo();
    EXPECT_EQ(0, m_shape.GetLineWidth());
    EXPECT_EQ(CRect(0, 0, 1000, 1000), m_shape.Rect()) << "the move recorded no step of its own";
    m_shape.Redo();
    m_shape.Redo();
    EXPECT_EQ(CRect(500, 700, 1500, 1700), m_shape.Rect());
    EXPECT_EQ(RGB(9, 8, 7), m_shape.GetColor());
}

TEST_F(Chain, NullStepDoesNothing)
{
    m_shape.SetColor(RGB(1, 1, 1));
    m_shape.SetUndoState(nullptr);
    EXPECT_EQ(RGB(1, 1, 1), m_shape.GetColor());
}

TEST_F(ShapeViewTest, UndoAndRedoMarkTheDocumentAndRepaintBothPlaces)
{
    OpenPage(1);
    TestShape* shape = AddShape(CRect(10000, 10000, 40000, 30000));
    m_frame->ShowWindow(SW_SHOWNOACTIVATE);
    m_frame->UpdateWindow();
    shape->AddUndo();
    shape->MoveBy(50000, 0);
    shape->AddUndo();
    m_doc->SetModifiedFlag(FALSE);
    ::ValidateRect(m_view->GetSafeHwnd(), nullptr);
    shape->Undo();
    EXPECT_EQ(CRect(10000, 10000, 40000, 30000), shape->Rect());
    EXPECT_TRUE(m_doc->IsModified()) << "an undo after a save must not be lost on close";
    CRect invalid;
    ::GetUpdateRect(m_view->GetSafeHwnd(), &invalid, FALSE);
    EXPECT_EQ(CRect(7, 7, 93, 33), invalid);

    m_doc->SetModifiedFlag(FALSE);
    shape->Redo();
    EXPECT_EQ(CRect(60000, 10000, 90000, 30000), shape->Rect());
    EXPECT_TRUE(m_doc->IsModified());
    // Nothing to redo: nothing changes and the document stays as it was.
    m_doc->SetModifiedFlag(FALSE);
    shape->Redo();
    EXPECT_FALSE(m_doc->IsModified());
}

}  // namespace
