// Typing into the page view: the text tools make their objects, and key, character and
// input-method messages sent to the view window reach the active text. The mouse places the
// caret, double clicks select words and drags select spans, all through the view's messages.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "MyProcs.h"
#include "TranspRectangle.h"
#include "TranspText.h"
#include "TranspTextField.h"
#include "ViewFixture.h"

namespace {

std::string S(const POINT& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

// One message to the view: 'c' WM_CHAR, 'k' WM_KEYDOWN, 'd' press, 'm' move with the button
// down, 'u' release, '2' double click.
struct Msg {
    char kind;
    int a, b = 0;
};

class ViewTextTest : public ViewTest {
protected:
    // A white page of 300 x 200 pixels at 96 dpi in a 400 x 300 client area, at 1:1.
    void Show()
    {
        Open(300, 200, 96, CSize(300, 200), 0, CSize(400, 300), RGB(255, 255, 255));
        ASSERT_FALSE(HasFatalFailure());
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
    }
    void Mode(int mode)
    {
        TestView::s_mode = mode;
        m_view->ProgramModeChanged();
    }
    void Send(const std::vector<Msg>& msgs)
    {
        for (const Msg& m : msgs) {
            switch (m.kind) {
            case 'c': m_view->SendMessage(WM_CHAR, m.a, 1); break;
            case 'k': m_view->SendMessage(WM_KEYDOWN, m.a, 1); break;
            case 'd': m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m.a, m.b)); break;
            case 'm': m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(m.a, m.b)); break;
            case 'u': m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(m.a, m.b)); break;
            case '2': m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(m.a, m.b)); break;
            default: ADD_FAILURE() << "no such message " << m.kind;
            }
        }
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            Send({{'c', (unsigned char)*p}});
    }
    CTranspObjectList& Objects() { return *m_doc->GetObjectsList(0); }
    CTranspText* ActiveText()
    {
        CTranspBaseClass* active = m_view->GetActiveObject();
        return active ? active->AsText() : nullptr;
    }
    // A text box made with the text tool at (40, 80), holding `text`, left active.
    CTranspText* Box(const char* text)
    {
        Mode(1);
        Send({{'d', 40, 80}, {'u', 40, 80}});
        CTranspText* box = ActiveText();
        if (!box) {
            ADD_FAILURE() << "the text tool made no active text";
            return nullptr;
        }
        Type(text);
        Settle();
        return box;
    }
    // The client x of the caret boundary before `column` of the box's first line.
    int ColumnX(CTranspText* box, int column)
    {
        CRect r(0, 0, 0, 0);
        box->GetTextRect(&r);
        return r.left + box->GetStringSize(ExtractLeftChar(box->GetLine(0), column)).cx;
    }
    int LineY(CTranspText* box)
    {
        CRect r(0, 0, 0, 0);
        box->GetTextRect(&r);
        return r.top + r.Height() / 2;
    }
};

TEST_F(ViewTextTest, KeysAndCharactersReachTheActiveText)
{
    const struct {
        const char* name;
        std::vector<Msg> msgs;
        const char* text;
        POINT caret;
    } cases[] = {
        {"characters are typed", {{'c', 'a'}, {'c', 'b'}, {'c', 'c'}}, "abc", {3, 0}},
        {"arrows, home and end move the caret",
         {{'c', 'a'}, {'c', 'b'}, {'k', VK_HOME}, {'c', 'X'}, {'k', VK_END}, {'k', VK_LEFT}, {'c', 'Y'}},
         "XaYb", {3, 0}},
        {"delete removes the character after the caret", {{'c', 'a'}, {'c', 'b'}, {'k', VK_LEFT}, {'k', VK_DELETE}},
         "a", {1, 0}},
        {"backspace and enter", {{'c', 'a'}, {'c', 'b'}, {'c', 8}, {'c', 13}, {'c', 'c'}}, "a\r\nc", {1, 1}},
        {"up and down between lines, the column held to the shorter line",
         {{'c', 'a'}, {'c', 13}, {'c', 'b'}, {'k', VK_UP}, {'c', 'X'}, {'k', VK_DOWN}}, "aX\r\nb", {1, 1}},
        {"tab stays with the view", {{'c', 'a'}, {'c', '\t'}, {'c', 'b'}}, "ab", {2, 0}},
        {"other keys are not characters", {{'c', 'a'}, {'k', VK_F5}, {'k', 'B'}}, "a", {1, 0}},
    };
    ASSERT_NO_FATAL_FAILURE(Show());
    for (const auto& c : cases) {
        Mode(1);
        Send({{'d', 40, 80}, {'u', 40, 80}});
        CTranspText* box = ActiveText();
        ASSERT_NE(nullptr, box) << c.name;
        Send(c.msgs);
        EXPECT_STREQ(c.text, box->GetText()) << c.name;
        EXPECT_TRUE(Same(c.caret, box->GetCaret())) << c.name << " caret " << S(box->GetCaret());
        // Clear the page for the next case.
        Mode(5);
        while (!Objects().IsEmpty())
            delete Objects().RemoveHead();
        m_doc->SetTextBeingEdited(nullptr);
    }
}

TEST_F(ViewTextTest, KeysWithoutATextChangeNoText)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // No active object: keys go nowhere.
    Send({{'c', 'a'}, {'k', VK_LEFT}, {'k', VK_DELETE}});
    EXPECT_EQ(0, Objects().GetCount());

    // A text that is not active takes no keys; a click on it makes it active again.
    CTranspText* box = Box("ab");
    ASSERT_NE(nullptr, box);
    Mode(8);
    Send({{'d', 200, 150}, {'m', 250, 180}, {'u', 250, 180}});
    ASSERT_EQ(2, Objects().GetCount());
    EXPECT_NE(box, ActiveText());
    Send({{'c', 'z'}});
    EXPECT_STREQ("ab", box->GetText());
    CTranspBaseClass* rectangle = m_view->GetActiveObject();
    // Tab cycles through the objects; Delete takes a shape away and the text becomes active.
    Send({{'c', '\t'}});
    EXPECT_EQ(box, ActiveText());
    EXPECT_STREQ("ab", box->GetText()) << "Tab is no character of the text";
    Send({{'c', '\t'}});
    EXPECT_EQ(rectangle, m_view->GetActiveObject());
    Send({{'k', VK_DELETE}});
    ASSERT_EQ(1, Objects().GetCount());
    EXPECT_EQ(box, ActiveText());
    Mode(1);
    const int y = LineY(box);
    Send({{'d', ColumnX(box, 1), y}, {'u', ColumnX(box, 1), y}, {'c', 'X'}});
    EXPECT_EQ(box, ActiveText());
    EXPECT_STREQ("aXb", box->GetText());
}

TEST_F(ViewTextTest, TextFieldToolMakesAFieldThatTakesTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Mode(18);
    Send({{'d', 50, 60}, {'u', 50, 60}});
    ASSERT_EQ(1, Objects().GetCount());
    CTranspBaseClass* listed = Objects().GetHead();
    CTranspTextField* field = CTranspTextField::FromObject(listed);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(static_cast<CTranspBaseClass*>(field->GetFrameObject()), listed) << "listed by its frame part";
    EXPECT_EQ(listed, m_view->GetActiveObject());
    EXPECT_TRUE(m_doc->IsTextBeingEdited(listed));
    EXPECT_EQ(1, m_doc->GetPageInfo(0)->m_DBTable.GetFieldsCount()) << "a record column for the field";
    // The frame's top-left corner is the press point; one line high, three line heights wide.
    CRect frame = field->GetFrame();
    CPoint corner(50, 60);
    m_view->ClientToPage(&corner);
    m_view->PageToUnit(&corner);
    EXPECT_EQ(corner, frame.TopLeft());
    EXPECT_GT(frame.Height(), 0);
    EXPECT_EQ(3 * frame.Height(), frame.Width());
    // The field is in the main frame's style.
    EXPECT_EQ(12, field->GetTextStyle().pointSize);
    EXPECT_STREQ("Arial", field->GetTextStyle().logFont.lfFaceName);

    Type("abc");
    Send({{'k', VK_LEFT}, {'k', VK_DELETE}, {'c', 'X'}});
    EXPECT_STREQ("abX", field->GetText());

    // A press beside it makes a second field and leaves the first, empty or not.
    Send({{'d', 50, 150}, {'u', 50, 150}});
    ASSERT_EQ(2, Objects().GetCount());
    EXPECT_EQ(Objects().GetTail(), m_view->GetActiveObject());
    Send({{'d', 200, 150}, {'u', 200, 150}});
    EXPECT_EQ(3, Objects().GetCount()) << "an empty field stays";
    EXPECT_EQ(3, m_doc->GetPageInfo(0)->m_DBTable.GetFieldsCount());
}

TEST_F(ViewTextTest, TextFieldFromATransferBlock)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    TEXTSTYLE style = {};
    std::strcpy(style.logFont.lfFaceName, "Arial");
    style.pointSize = 20;
    CTranspTextField source(m_view, 1000, 2000, style, 0);
    source.SetText("filled", FALSE);
    HGLOBAL block = source.GetObData();
    ASSERT_NE(nullptr, block);
    CTranspBaseClass* made = m_view->CreateTextField1(block, CPoint(30, 40), TRUE);
    ::GlobalFree(block);
    CTranspTextField* field = CTranspTextField::FromObject(made);
    ASSERT_NE(nullptr, field);
    EXPECT_STREQ("filled", field->GetText());
    EXPECT_EQ(20, field->GetTextStyle().pointSize);
    CPoint corner(30, 40);
    m_view->ClientToPage(&corner);
    m_view->PageToUnit(&corner);
    EXPECT_EQ(corner, field->GetFrame().TopLeft());
    EXPECT_EQ(source.GetFrame().Size(), field->GetFrame().Size());
    EXPECT_EQ(made, m_view->GetActiveObject());

    // A block of another kind makes nothing.
    CTranspRectangle rectangle(m_view, CRect(0, 0, 100, 100), RGB(0, 0, 0), 0, 0);
    HGLOBAL other = rectangle.GetObData();
    EXPECT_EQ(nullptr, m_view->CreateTextField1(other, CPoint(30, 40), TRUE));
    ::GlobalFree(other);
    EXPECT_EQ(1, Objects().GetCount());
}

TEST_F(ViewTextTest, TypedTextAppearsInTheView)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Shot before = Take();
    CTranspText* box = Box("Hello");
    ASSERT_NE(nullptr, box);
    // Unfocused, so that neither the frame nor the caret is in the picture.
    Mode(5);
    ASSERT_EQ(1, Objects().GetCount()) << "a text holding characters stays";
    Settle();
    Shot after = Take();
    CRect text(0, 0, 0, 0);
    box->GetTextRect(&text);
    CRect ink = after.Changed(before);
    ASSERT_FALSE(ink.IsRectEmpty()) << "nothing was drawn";
    CRect inside;
    inside.IntersectRect(&ink, &text);
    EXPECT_EQ(ink, inside) << "drawn outside the text";
    EXPECT_GT(ink.Width(), text.Width() / 2) << "the letters fill the text's width";
    EXPECT_FALSE(after.Bounds(RGB(0, 0, 0)).IsRectEmpty()) << "black letters";
}

TEST_F(ViewTextTest, MousePlacesTheCaretAndSelects)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CTranspText* box = Box("hello world");
    ASSERT_NE(nullptr, box);
    const int y = LineY(box);
    // Around the "w" of column 6: its left boundary and its middle.
    const int w6 = ColumnX(box, 6), w7 = ColumnX(box, 7);
    const int middle = (w6 + w7) / 2;
    ASSERT_GT(w7 - w6, 2);
    const struct {
        const char* name;
        int x;
        POINT caret;
    } clicks[] = {
        {"on a boundary", w6, {6, 0}},
        {"on the middle of a character, before it", middle, {6, 0}},
        {"past the middle, after it", middle + 1, {7, 0}},
        {"at the start", ColumnX(box, 0), {0, 0}},
        {"in the last character's right half", ColumnX(box, 11) - 1, {11, 0}},
    };
    for (const auto& c : clicks) {
        Send({{'d', c.x, y}, {'u', c.x, y}});
        EXPECT_TRUE(Same(c.caret, box->GetCaret())) << c.name << " caret " << S(box->GetCaret());
        EXPECT_FALSE(box->HasSelection()) << c.name;
    }
    // Points beside the text are taken to its nearest edge.
    EXPECT_TRUE(Same(POINT{0, 0}, box->GetCaretPosFromPoint(CPoint(ColumnX(box, 0) - 300, y))));
    EXPECT_TRUE(Same(POINT{11, 0}, box->GetCaretPosFromPoint(CPoint(ColumnX(box, 11) + 300, y + 300))));

    // A double click selects the word under it and the space after it.
    const int inHello = ColumnX(box, 1) + 1;
    Send({{'d', inHello, y}, {'u', inHello, y}, {'2', inHello, y}, {'u', inHello, y}});
    EXPECT_STREQ("hello ", box->GetSelectedText());
    EXPECT_TRUE(Same(POINT{6, 0}, box->GetCaret())) << S(box->GetCaret());
    const int inWorld = ColumnX(box, 8) + 1;
    Send({{'d', inWorld, y}, {'u', inWorld, y}, {'2', inWorld, y}, {'u', inWorld, y}});
    EXPECT_STREQ("world", box->GetSelectedText());

    // A drag selects; backwards it is stored in text order at the release.
    const struct {
        int from, to;
        const char* selected;
    } drags[] = {{1, 4, "ell"}, {9, 3, "lo wor"}};
    for (const auto& d : drags) {
        const int a = ColumnX(box, d.from) + 1, b = ColumnX(box, d.to) + 1;
        Send({{'d', a, y}, {'m', (a + b) / 2, y}, {'m', b, y}, {'u', b, y}});
        EXPECT_STREQ(d.selected, box->GetSelectedText()) << d.from << " to " << d.to;
        POINT s = box->GetSelStart(), e = box->GetSelEnd();
        EXPECT_TRUE(Same(POINT{std::min(d.from, d.to), 0}, s)) << S(s);
        EXPECT_TRUE(Same(POINT{std::max(d.from, d.to), 0}, e)) << S(e);
    }
    // Typing replaces what the drag selected.
    Send({{'c', 'X'}});
    EXPECT_STREQ("helXld", box->GetText());
}

// Double-byte input needs code page 932; the run under it is tests named *Dbcs*.
bool NeedCodePage932()
{
    if (::GetACP() == 932)
        return true;
    if (std::getenv("PRESSLINE_REQUIRE_DBCS"))
        ADD_FAILURE() << "code page " << ::GetACP() << " where 932 was required";
    return false;
}

TEST_F(ViewTextTest, DbcsInputMethodCharactersArriveWhole)
{
    if (!NeedCodePage932())
        GTEST_SKIP() << "needs code page 932";
    ASSERT_NO_FATAL_FAILURE(Show());
    CTranspText* box = Box("a");
    ASSERT_NE(nullptr, box);
    // An input method's character: the window's default handling posts it as two bytes.
    // The second (0x9F) is a trail byte that is also a lead-byte value.
    for (WPARAM ch : {0x82A0, 0x889F})
        m_view->SendMessage(WM_IME_CHAR, ch, 1);
    Settle();
    Send({{'c', 'x'}});
    EXPECT_STREQ("a\x82\xA0\x88\x9Fx", box->GetText());
    EXPECT_TRUE(Same(POINT{4, 0}, box->GetCaret())) << S(box->GetCaret());
    // Two characters typed byte by byte, then the caret keys step over whole characters.
    Send({{'k', VK_LEFT}, {'k', VK_LEFT}, {'c', 8}});
    EXPECT_STREQ("a\x88\x9Fx", box->GetText());
}

}  // namespace
