// The page view's work on several objects: the spacing and grid arithmetic, the group bar's
// alignment and spacing commands, align to grid, deletion, the Tab cycle, key moves, undo and
// redo, and the bars' attributes reaching the objects.
#include <string>
#include <utility>
#include <vector>
#include "TranspGraphClass.h"
#include "TranspRectangle.h"
#include "TranspText.h"
#include "ViewFixture.h"
#include "resource.h"

namespace {

std::string S(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Records the state an update handler gives a command.
struct StateProbe : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
};

CRect Align(CTranspBaseClass* object)
{
    CRect r(0, 0, 0, 0);
    object->GetAlignRect(&r);
    return r;
}

TEST(ViewSpacingArithmetic, StartsOfTheMiddleObjects)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> spans;
        int extent;
        std::vector<int> starts;
    } cases[] = {
        // Widths 10, 20 and 30 in a frame 100 wide: gap (100 - 60) / 2 = 20.
        {"three in room", {{0, 10}, {15, 35}, {70, 100}}, 100, {0, 30, 70}},
        {"four in room", {{0, 10}, {11, 21}, {22, 32}, {90, 100}}, 100, {0, 30, 60, 90}},
        // Wider together than the frame: the gap is negative, neighbours overlap.
        {"overlapping", {{0, 40}, {10, 50}, {20, 60}}, 60, {0, 10, 20}},
        // (61 - 60) / 2 and (59 - 60) / 2 are truncated toward zero.
        {"odd remainder", {{0, 20}, {25, 45}, {41, 61}}, 61, {0, 20, 41}},
        {"odd negative", {{0, 20}, {25, 45}, {39, 59}}, 59, {0, 20, 39}},
        // A reversed span counts by its length.
        {"reversed span", {{0, 10}, {40, 20}, {70, 100}}, 100, {0, 30, 70}},
        {"two stay", {{0, 10}, {50, 60}}, 60, {0, 50}},
        {"none", {}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.starts, CLeafmarkView::SpacedStarts(c.spans, c.extent)) << c.name;
}

TEST(ViewGridArithmetic, PointsAndObjectEdges)
{
    struct Case {
        const char* name;
        CSize grid;
        CPoint in, point, leftBottom;
    } cases[] = {
        {"on a row moves to the next", {400, 400}, {800, 800}, {800, 1200}, {800, 800}},
        {"just above a row", {400, 400}, {799, 1199}, {400, 1200}, {400, 1200}},
        {"just below a row", {400, 400}, {801, 801}, {800, 1200}, {800, 1200}},
        {"origin", {400, 400}, {0, 0}, {0, 400}, {0, 0}},
        {"axes apart", {100, 300}, {250, 250}, {200, 300}, {200, 300}},
        // A damaged step leaves its axis alone instead of dividing by zero.
        {"zero steps", {0, 0}, {799, 801}, {799, 801}, {799, 801}},
        {"negative steps", {-400, -1}, {799, 801}, {799, 801}, {799, 801}},
        {"zero x only", {0, 400}, {799, 801}, {799, 1200}, {799, 1200}},
        {"zero y only", {400, 0}, {799, 801}, {400, 801}, {400, 801}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.point, CLeafmarkView::GridPoint(c.in, c.grid)) << c.name;
        EXPECT_EQ(c.leftBottom, CLeafmarkView::GridLeftBottom(c.in, c.grid)) << c.name;
    }
}

class ViewGroupTest : public ViewTest {
protected:
    // A page of 300 x 200 pixels at 96 dpi in a 400 x 300 client area, shown at 1:1, in
    // select mode.
    void Show(int width = 300, int height = 200)
    {
        Open(width, height, 96, CSize(width, height));
        ASSERT_FALSE(HasFatalFailure());
        TestView::s_mode = MODE_SELECT;
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
    }
    CTranspBaseClass* Rect(int l, int t, int r, int b) { return m_view->CreateRectangle(CRect(l, t, r, b), FALSE); }
    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }
    int Enabled(UINT id)
    {
        StateProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(m_view, FALSE);
        return probe.enabled;
    }
    CTranspObjectList& Objects() { return *m_doc->GetObjectsList(0); }
    int Focused()
    {
        int n = 0;
        POSITION pos = Objects().GetHeadPosition();
        while (pos)
            n += Objects().GetNext(pos)->IsFocused() ? 1 : 0;
        return n;
    }
};

TEST_F(ViewGroupTest, AlignCommandsLineTheSelectionUpOnTheGroupFrame)
{
    Show();
    struct Case {
        UINT id;
        const char* name;
        LONG RECT::*edge;
    } cases[] = {
        {ID_GROUPBAR_ALIGN_LEFT, "left", &RECT::left},
        {ID_GROUPBAR_ALIGN_RIGHT, "right", &RECT::right},
        {ID_GROUPBAR_ALIGN_TOP, "top", &RECT::top},
        {ID_GROUPBAR_ALIGN_BOTTOM, "bottom", &RECT::bottom},
    };
    for (const Case& c : cases) {
        Objects().RemoveAll();
        CTranspBaseClass* a = Rect(20, 30, 60, 50);
        CTranspBaseClass* b = Rect(100, 10, 120, 90);
        CTranspBaseClass* c3 = Rect(70, 120, 150, 130);
        CTranspBaseClass* other = Rect(200, 150, 210, 160);
        ASSERT_TRUE(a && b && c3 && other);
        CRect otherBefore = Align(other);
        CSize sizes[] = {Align(a).Size(), Align(b).Size(), Align(c3).Size()};
        a->SetSelected(TRUE);
        b->SetSelected(TRUE);
        c3->SetSelected(TRUE);
        CRect frame = m_view->GetGroupFrameRect();
        CRect expected;
        expected.UnionRect(Align(a), Align(b));
        expected.UnionRect(expected, Align(c3));
        EXPECT_EQ(S(expected), S(frame)) << c.name;
        Command(c.id);
        int i = 0;
        for (CTranspBaseClass* o : {a, b, c3}) {
            CRect r = Align(o);
            EXPECT_EQ(frame.*(c.edge), r.*(c.edge)) << c.name << " " << S(r);
            EXPECT_EQ(sizes[i++], r.Size()) << c.name;
        }
        // The unselected object does not move.
        EXPECT_EQ(S(otherBefore), S(Align(other))) << c.name;
        for (POSITION pos = Objects().GetHeadPosition(); pos;)
            delete Objects().GetNext(pos);
    }
    Objects().RemoveAll();
}

TEST_F(ViewGroupTest, SpacingKeepsTheOuterObjectsAndEvensTheGaps)
{
    Show();
    struct Case {
        UINT id;
        bool horz;
    } cases[] = {{ID_GROUPBAR_SPACE_HORZ, true}, {ID_GROUPBAR_SPACE_VERT, false}};
    for (const Case& c : cases) {
        for (POSITION pos = Objects().GetHeadPosition(); pos;)
            delete Objects().GetNext(pos);
        Objects().RemoveAll();
        // In list order the rightmost (lowest) comes first: the command sorts by position.
        auto make = [&](int at, int length) {
            return c.horz ? Rect(at, 20, at + length, 40) : Rect(20, at, 40, at + length);
        };
        CTranspBaseClass* last = make(170, 30);
        CTranspBaseClass* middle = make(25, 20);
        CTranspBaseClass* first = make(10, 10);
        ASSERT_TRUE(first && middle && last);
        for (CTranspBaseClass* o : {first, middle, last})
            o->SetSelected(TRUE);
        CRect f0 = Align(first), m0 = Align(middle), l0 = Align(last);
        Command(c.id);
        CRect f1 = Align(first), m1 = Align(middle), l1 = Align(last);
        EXPECT_EQ(S(f0), S(f1));
        EXPECT_EQ(S(l0), S(l1));
        if (c.horz) {
            int gap = (l0.right - f0.left - f0.Width() - m0.Width() - l0.Width()) / 2;
            EXPECT_GT(gap, 0);
            EXPECT_EQ(f0.right + gap, m1.left);
            EXPECT_EQ(m0.top, m1.top);
            EXPECT_EQ(m0.Width(), m1.Width());
        } else {
            int gap = (l0.bottom - f0.top - f0.Height() - m0.Height() - l0.Height()) / 2;
            EXPECT_GT(gap, 0);
            EXPECT_EQ(f0.bottom + gap, m1.top);
            EXPECT_EQ(m0.left, m1.left);
        }
    }
}

TEST_F(ViewGroupTest, CommandsAreEnabledByWhatIsSelectedAndActive)
{
    Show();
    CTranspBaseClass* a = Rect(20, 20, 40, 40);
    CTranspBaseClass* b = Rect(60, 20, 80, 40);
    CTranspBaseClass* c = Rect(100, 20, 120, 40);
    ASSERT_TRUE(a && b && c);
    struct Case {
        int selected;
        bool active;
        int align, space, grid, del;
    } cases[] = {
        {0, false, 0, 0, 0, 0}, {1, false, 0, 0, 1, 1}, {2, false, 1, 0, 1, 1},
        {3, false, 1, 1, 1, 1}, {0, true, 0, 0, 1, 1},
    };
    for (const Case& k : cases) {
        m_view->DeselectObjects();
        m_view->DeactivateActiveObject();
        CTranspBaseClass* all[] = {a, b, c};
        for (int i = 0; i < k.selected; ++i)
            all[i]->SetSelected(TRUE);
        if (k.active)
            m_view->ActivateObject(a);
        std::string row = std::to_string(k.selected) + (k.active ? " active" : "");
        for (UINT id : {ID_GROUPBAR_ALIGN_LEFT, ID_GROUPBAR_ALIGN_RIGHT, ID_GROUPBAR_ALIGN_TOP, ID_GROUPBAR_ALIGN_BOTTOM})
            EXPECT_EQ(k.align, Enabled(id)) << row << " align " << id;
        EXPECT_EQ(k.space, Enabled(ID_GROUPBAR_SPACE_HORZ)) << row;
        EXPECT_EQ(k.space, Enabled(ID_GROUPBAR_SPACE_VERT)) << row;
        EXPECT_EQ(k.grid, Enabled(ID_EDIT_ALIGN_TO_GRID)) << row;
        EXPECT_EQ(k.del, Enabled(ID_EDIT_DELETE)) << row;
    }
}

TEST_F(ViewGroupTest, AlignToGridMovesLeftAndBottomEdgesOntoTheGrid)
{
    Show();
    CTranspBaseClass* a = Rect(21, 33, 61, 57);
    CTranspBaseClass* b = Rect(90, 70, 130, 91);
    ASSERT_TRUE(a && b);
    const int step = 10000;
    TestView::s_grid = CSize(step, step);
    // A damaged grid changes nothing and divides by nothing.
    for (CSize bad : {CSize(0, 0), CSize(-5, -5)}) {
        TestView::s_grid = bad;
        m_view->ActivateObject(a);
        CRect before = Align(a);
        Command(ID_EDIT_ALIGN_TO_GRID);
        EXPECT_EQ(S(before), S(Align(a))) << bad.cx;
        TestView::s_snap = TRUE;
        CPoint p(33, 44), q(p);
        m_view->SnapToGrid(&q);
        EXPECT_EQ(p, q) << bad.cx;
        TestView::s_snap = FALSE;
    }
    TestView::s_grid = CSize(step, step);
    // With nothing selected the active object snaps; with a selection only the selection.
    CRect a0 = Align(a), b0 = Align(b);
    b->SetSelected(TRUE);
    Command(ID_EDIT_ALIGN_TO_GRID);
    EXPECT_EQ(S(a0), S(Align(a)));
    CRect b1 = Align(b);
    EXPECT_EQ(0, b1.left % step) << S(b1);
    EXPECT_EQ(0, b1.bottom % step) << S(b1);
    EXPECT_EQ(b0.left / step * step, b1.left);
    EXPECT_EQ((b0.bottom / step + 1) * step, b1.bottom);
    EXPECT_EQ(b0.Size(), b1.Size());
    // Already on the grid: stays.
    Command(ID_EDIT_ALIGN_TO_GRID);
    EXPECT_EQ(S(b1), S(Align(b)));
    m_view->DeselectObjects();
    Command(ID_EDIT_ALIGN_TO_GRID);
    CRect a1 = Align(a);
    EXPECT_EQ(0, a1.left % step);
    EXPECT_EQ(0, a1.bottom % step);
}

TEST_F(ViewGroupTest, DeleteTakesTheActiveObjectOrTheSelection)
{
    Show();
    CTranspBaseClass* a = Rect(20, 20, 40, 40);
    CTranspBaseClass* b = Rect(60, 20, 80, 40);
    CTranspBaseClass* c = Rect(100, 20, 120, 40);
    CTranspBaseClass* d = Rect(140, 20, 160, 40);
    ASSERT_TRUE(a && b && c && d);
    m_doc->SetModifiedFlag(FALSE);
    // The active object goes; the next one in the list becomes active and focused.
    m_view->ActivateObject(b);
    Command(ID_EDIT_DELETE);
    ASSERT_EQ(3, (int)Objects().GetCount());
    EXPECT_EQ(c, m_view->GetActiveObject());
    EXPECT_TRUE(c->IsFocused());
    EXPECT_TRUE(m_doc->IsModified());
    // The last one active: the first follows it.
    m_view->DeactivateActiveObject();
    m_view->ActivateObject(d);
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(a, m_view->GetActiveObject());
    EXPECT_EQ(1, Focused());
    // No active object: every selected one goes.
    m_view->DeactivateActiveObject();
    a->SetSelected(TRUE);
    c->SetSelected(TRUE);
    Command(ID_EDIT_DELETE);
    EXPECT_TRUE(Objects().IsEmpty());
    EXPECT_EQ(nullptr, m_view->GetActiveObject());
}

TEST_F(ViewGroupTest, DeletedFieldLeavesNoTraceInTheTabCycle)
{
    Show();
    CTranspBaseClass* other = m_view->CreateTextBox("city", CPoint(20, 80), FALSE);
    CTranspBaseClass* field = m_view->CreateTextBox("name", CPoint(20, 20), FALSE);
    ASSERT_TRUE(field && other && field->AsText() && other->AsText());
    ASSERT_EQ(field->AsText(), m_doc->GetTextBeingEdited());
    field->AsText()->SetField(TRUE);
    m_doc->GetFieldObjectsList(0)->AddTail(field);
    m_view->ActivateObject(field);
    Command(ID_EDIT_DELETE);
    EXPECT_TRUE(m_doc->GetFieldObjectsList(0)->IsEmpty());
    EXPECT_EQ(nullptr, m_doc->GetTextBeingEdited());
    // The cycle falls back to the page's objects instead of a deleted field.
    m_view->ProcessTabKey();
    EXPECT_EQ(other, m_view->GetActiveObject());
}

TEST_F(ViewGroupTest, TabCyclesFieldsFirstWithExactlyOneFocus)
{
    Show();
    CTranspBaseClass* r1 = Rect(20, 20, 40, 40);
    CTranspBaseClass* f1 = m_view->CreateTextBox("one", CPoint(60, 20), FALSE);
    CTranspBaseClass* r2 = Rect(100, 20, 120, 40);
    CTranspBaseClass* f2 = m_view->CreateTextBox("two", CPoint(140, 20), FALSE);
    ASSERT_TRUE(r1 && f1 && r2 && f2);
    struct Case {
        const char* name;
        std::vector<CTranspBaseClass*> fields;
        CTranspBaseClass* start;
        std::vector<CTranspBaseClass*> expected;
    } cases[] = {
        {"all objects", {}, nullptr, {r1, f1, r2, f2, r1}},
        {"all from the middle", {}, r2, {f2, r1, f1}},
        {"fields only", {f1, f2}, nullptr, {f1, f2, f1, f2}},
        // The active object is no field: it loses the focus to the first field.
        {"fields from a shape", {f1, f2}, r2, {f1, f2}},
        // One field beside an active shape: the field alone keeps the focus.
        {"one field", {f2}, r1, {f2, f2}},
    };
    for (const Case& c : cases) {
        m_view->DeactivateActiveObject();
        CTranspObjectList* fields = m_doc->GetFieldObjectsList(0);
        fields->RemoveAll();
        for (CTranspBaseClass* f : c.fields)
            fields->AddTail(f);
        if (c.start)
            m_view->ActivateObject(c.start);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            m_view->ProcessTabKey();
            EXPECT_EQ(c.expected[i], m_view->GetActiveObject()) << c.name << " step " << i;
            EXPECT_EQ(1, Focused()) << c.name << " step " << i;
        }
    }
    m_doc->GetFieldObjectsList(0)->RemoveAll();
}

TEST_F(ViewGroupTest, TabScrollsAnObjectOutsideTheWindowIntoItsMiddle)
{
    Show(1200, 1000);
    CTranspBaseClass* closeBy = Rect(20, 20, 40, 40);
    CTranspBaseClass* farAway = Rect(900, 800, 940, 830);
    ASSERT_TRUE(closeBy && farAway);
    m_view->ActivateObject(closeBy);
    EXPECT_EQ(CPoint(0, 0), m_view->GetScrollPosition());
    m_view->ProcessTabKey();
    ASSERT_EQ(farAway, m_view->GetActiveObject());
    CRect bounds(0, 0, 0, 0);
    farAway->GetBoundsRect(&bounds);
    CSize client = Client();
    EXPECT_NE(CPoint(0, 0), m_view->GetScrollPosition());
    EXPECT_NEAR(client.cx / 2, bounds.CenterPoint().x, 2) << S(bounds);
    EXPECT_NEAR(client.cy / 2, bounds.CenterPoint().y, 2) << S(bounds);
}

TEST_F(ViewGroupTest, CtrlOrShiftWithAltAndAnArrowMoveTheActiveObjectOnePagePixel)
{
    Show();
    CTranspBaseClass* a = Rect(50, 50, 90, 80);
    ASSERT_TRUE(a);
    m_view->ActivateObject(a);
    CPoint px(1, 1);
    m_view->PageToUnit(&px);
    struct Case {
        const char* name;
        BYTE ctrl, shift, alt;
        UINT key;
        CPoint delta;   // in page pixels
        BOOL handled;
    } cases[] = {
        {"ctrl alt left", 0x80, 0, 0x80, VK_LEFT, {-1, 0}, TRUE},
        {"ctrl alt up", 0x80, 0, 0x80, VK_UP, {0, -1}, TRUE},
        {"shift alt right", 0, 0x80, 0x80, VK_RIGHT, {1, 0}, TRUE},
        {"ctrl alt down", 0x80, 0, 0x80, VK_DOWN, {0, 1}, TRUE},
        {"ctrl alt other key", 0x80, 0, 0x80, 'A', {0, 0}, TRUE},
        {"alt alone", 0, 0, 0x80, VK_LEFT, {0, 0}, FALSE},
        {"ctrl alone", 0x80, 0, 0, VK_LEFT, {0, 0}, FALSE},
        {"no keys", 0, 0, 0, VK_LEFT, {0, 0}, FALSE},
    };
    BYTE saved[256];
    ASSERT_TRUE(::GetKeyboardState(saved));
    for (const Case& c : cases) {
        BYTE state[256] = {};
        state[VK_CONTROL] = c.ctrl;
        state[VK_SHIFT] = c.shift;
        state[VK_MENU] = c.alt;
        ASSERT_TRUE(::SetKeyboardState(state));
        CRect before = Align(a);
        EXPECT_EQ(c.handled, m_view->MoveActiveObjectByKey(c.key)) << c.name;
        CRect after = Align(a);
        EXPECT_EQ(c.delta.x * px.x, after.left - before.left) << c.name;
        EXPECT_EQ(c.delta.y * px.y, after.top - before.top) << c.name;
    }
    ::SetKeyboardState(saved);
    // About 1042 document units a pixel at 96 dpi and 1e-5 inch a unit.
    EXPECT_NEAR(1042, px.x, 1);
}

TEST_F(ViewGroupTest, UndoAndRedoCommandsActOnTheActiveObject)
{
    Show();
    TestView::s_lineColour = RGB(255, 0, 0);
    CTranspBaseClass* a = Rect(50, 50, 90, 80);
    ASSERT_TRUE(a);
    Settle();
    auto* shape = DYNAMIC_DOWNCAST(CTranspGraphClass, a);
    ASSERT_NE(nullptr, shape);
    // Without an active object nothing is undone.
    m_view->SetLineColor(RGB(0, 0, 255));
    EXPECT_EQ(RGB(255, 0, 0), shape->GetColor());
    EXPECT_EQ(0, Enabled(ID_EDIT_UNDO));
    m_view->ActivateObject(a);
    m_view->SetLineColor(RGB(0, 0, 255));
    m_view->SetLineWidth(2000);
    EXPECT_EQ(RGB(0, 0, 255), shape->GetColor());
    EXPECT_EQ(2000, shape->GetLineWidth());
    EXPECT_EQ(1, Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(0, Enabled(ID_EDIT_REDO));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(0, shape->GetLineWidth());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(RGB(255, 0, 0), shape->GetColor());
    EXPECT_EQ(1, Enabled(ID_EDIT_REDO));
    Command(ID_EDIT_REDO);
    EXPECT_EQ(RGB(0, 0, 255), shape->GetColor());
    EXPECT_EQ(0, shape->GetLineWidth());
}

TEST_F(ViewGroupTest, TextStyleReachesSelectedTextsAndTheActiveOneOnly)
{
    Show();
    CTranspBaseClass* selected = m_view->CreateTextBox("one", CPoint(20, 20), FALSE);
    CTranspBaseClass* active = m_view->CreateTextBox("two", CPoint(20, 80), FALSE);
    CTranspBaseClass* neither = m_view->CreateTextBox("three", CPoint(20, 140), FALSE);
    CTranspBaseClass* shape = Rect(150, 20, 200, 60);
    ASSERT_TRUE(selected && active && neither && shape);
    selected->SetSelected(TRUE);
    shape->SetSelected(TRUE);
    m_view->ActivateObject(active);
    TEXTSTYLE style = selected->AsText()->GetTextStyle();
    int before = style.pointSize;
    style.pointSize = before + 6;
    m_view->SetTextStyle(style);
    EXPECT_EQ(before + 6, selected->AsText()->GetTextStyle().pointSize);
    EXPECT_EQ(before + 6, active->AsText()->GetTextStyle().pointSize);
    EXPECT_EQ(before, neither->AsText()->GetTextStyle().pointSize);
}

TEST_F(ViewGroupTest, KeyMessagesReachTheTabCycleTheMoveAndDelete)
{
    Show();
    CTranspBaseClass* a = Rect(20, 20, 40, 40);
    CTranspBaseClass* b = Rect(60, 20, 80, 40);
    CTranspBaseClass* text = m_view->CreateTextBox("abc", CPoint(20, 80), FALSE);
    ASSERT_TRUE(a && b && text);
    m_view->SendMessage(WM_CHAR, '\t', 1);
    EXPECT_EQ(a, m_view->GetActiveObject());
    m_view->SendMessage(WM_CHAR, '\t', 1);
    EXPECT_EQ(b, m_view->GetActiveObject());
    EXPECT_EQ(1, Focused());
    BYTE saved[256];
    ASSERT_TRUE(::GetKeyboardState(saved));
    BYTE state[256] = {};
    state[VK_CONTROL] = state[VK_MENU] = 0x80;
    ASSERT_TRUE(::SetKeyboardState(state));
    CRect before = Align(b);
    m_view->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    ::SetKeyboardState(saved);
    CPoint px(1, 1);
    m_view->PageToUnit(&px);
    EXPECT_EQ(before.left - px.x, Align(b).left);
    EXPECT_EQ(before.top, Align(b).top);
    // Without the modifiers an arrow is the active object's own key: a shape ignores it.
    m_view->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(before.left - px.x, Align(b).left);
    // Delete takes a shape and activates the next object; a text keeps Delete for itself.
    m_view->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(2, (int)Objects().GetCount());
    EXPECT_EQ(text, m_view->GetActiveObject());
    m_view->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(2, (int)Objects().GetCount());
    EXPECT_EQ(text, m_view->GetActiveObject());
}

} // namespace
