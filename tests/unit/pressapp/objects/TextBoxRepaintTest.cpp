// Typing into a text box on a real view repaints only what a key changed: a key that changed one
// line in place invalidates that line's band (or, while the view has the focus and the caret,
// draws it at once), anything else the whole text. What the window shows afterwards, caret
// included, must be what a repaint of the whole window shows. The line widths the box keeps
// between measurings follow every edit, style and zoom.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include "TranspText.h"
#include "ViewFixture.h"

namespace {

std::string S(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

TEXTSTYLE Style(int points, int alignment = 0)
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.pointSize = points;
    s.alignment = alignment;
    return s;
}

class TextBoxRepaintTest : public ViewTest {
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
    // A focused text box anchored at the client point (40, 60), alone on the page.
    CTranspText* Add(const char* text, const TEXTSTYLE& style)
    {
        CTranspObjectList& list = *m_doc->GetObjectsList(0);
        while (!list.IsEmpty())
            delete list.RemoveHead();
        CPoint at(40, 60);
        m_view->ClientToPage(&at);
        m_view->PageToUnit(&at);
        auto* box = new CTranspText(m_view, at.x, at.y, style, text, 0, TRUE);
        box->SetTextStyle(style, FALSE);
        list.AddTail(box);
        box->SetFocused(TRUE);
        m_view->Invalidate(FALSE);
        Settle();
        return box;
    }
    CRect Pending()
    {
        CRect r(0, 0, 0, 0);
        if (!::GetUpdateRect(m_view->GetSafeHwnd(), &r, FALSE))
            r.SetRectEmpty();
        return r;
    }
};

const char* kText = "abc\r\nthe middle line\r\nthe widest line of all";

// What a key repaints: the band of its line, the box right of the edited column (the widest line
// changed in left-aligned text), or the whole box.
enum Area { LINE, RIGHT, WHOLE };
const struct KeyCase {
    const char* name;
    int alignment;
    POINT caret;
    POINT selectTo;   // a selection from the caret to here when it differs
    UINT key;
    bool virt;
    Area area;
} kKeyCases[] = {
    {"a letter in a middle line", 0, {3, 1}, {3, 1}, 'x', false, LINE},
    {"backspace in a middle line", 0, {3, 1}, {3, 1}, 8, false, LINE},
    {"delete in a middle line", 0, {3, 1}, {3, 1}, VK_DELETE, true, LINE},
    {"a letter in centred text", 1, {3, 1}, {3, 1}, 'x', false, LINE},
    {"a letter in right-aligned text", 2, {3, 1}, {3, 1}, 'x', false, LINE},
    {"a letter in the first line", 0, {1, 0}, {1, 0}, 'W', false, LINE},
    {"a letter that widens the widest line", 0, {22, 2}, {22, 2}, 'W', false, RIGHT},
    {"a letter inside the widest line", 0, {12, 2}, {12, 2}, 'W', false, RIGHT},
    {"backspace that narrows the widest line", 0, {22, 2}, {22, 2}, 8, false, RIGHT},
    {"delete that narrows the widest line", 0, {12, 2}, {12, 2}, VK_DELETE, true, RIGHT},
    {"a letter that widens centred text", 1, {22, 2}, {22, 2}, 'W', false, WHOLE},
    {"enter splits a line", 0, {3, 1}, {3, 1}, 13, false, WHOLE},
    {"backspace joins two lines", 0, {0, 1}, {0, 1}, 8, false, WHOLE},
    {"a letter over a selection", 0, {1, 1}, {5, 1}, 'x', false, WHOLE},
};

TEST_F(TextBoxRepaintTest, AKeyRepaintsItsLineOrTheWholeText)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    for (const auto& c : kKeyCases) {
        CTranspText* box = Add(kText, Style(12, c.alignment));
        box->SetCaret(c.caret);
        if (c.selectTo.x != c.caret.x || c.selectTo.y != c.caret.y)
            box->SetSelection(c.caret, c.selectTo);
        ASSERT_TRUE(Pending().IsRectEmpty()) << c.name;
        CRect before(0, 0, 0, 0);
        box->GetTextRect(&before);
        box->OnChar(c.key, 1, c.virt ? 1 : 0);
        const CRect pending = Pending();
        CRect after(0, 0, 0, 0);
        box->GetTextRect(&after);
        const int lh = after.Height() / box->GetLineCount();
        if (c.area == LINE) {
            const int top = after.top + c.caret.y * lh;
            EXPECT_LE(pending.top, top) << c.name << " " << S(pending);
            EXPECT_GE(pending.bottom, top + lh) << c.name << " " << S(pending);
            EXPECT_LE(pending.Height(), lh + 4) << c.name << ": only the line's band " << S(pending);
            EXPECT_LE(pending.left, after.left) << c.name;
            EXPECT_GE(pending.right, std::min(after.right, Client().cx)) << c.name;
        } else {
            EXPECT_LE(pending.top, std::min(before.top, after.top)) << c.name << " " << S(pending);
            EXPECT_GE(pending.bottom, std::max(before.bottom, after.bottom)) << c.name << " " << S(pending);
            EXPECT_GE(pending.right, std::max(before.right, after.right)) << c.name << " " << S(pending);
            if (c.area == RIGHT)
                EXPECT_GT(pending.left, after.left + 20) << c.name << ": the start of the line stays " << S(pending);
            else
                EXPECT_LE(pending.left, after.left) << c.name << " " << S(pending);
        }
        // What the partial repaint left on the screen is what a whole repaint shows.
        Settle();
        Shot partial = Take();
        m_view->Invalidate(FALSE);
        Settle();
        EXPECT_TRUE(partial == Take()) << c.name << ": differs from a whole repaint in "
                                       << S(partial.Changed(Take()));
    }
}

TEST_F(TextBoxRepaintTest, AKeyInTheFocusedViewDrawsItsLineAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    HWND view = m_view->GetSafeHwnd();
    m_view->SetFocus();
    ASSERT_EQ(view, ::GetFocus());
    // The window's pixels without the caret (which blinks), and the caret's place.
    auto shot = [&] {
        ::HideCaret(view);
        Shot s = Take();
        ::ShowCaret(view);
        return s;
    };
    auto caret = [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
        EXPECT_EQ(view, info.hwndCaret);
        return CRect(info.rcCaret);
    };
    for (const auto& c : kKeyCases) {
        CTranspText* box = Add(kText, Style(12, c.alignment));
        box->SetCaret(c.caret);
        if (c.selectTo.x != c.caret.x || c.selectTo.y != c.caret.y)
            box->SetSelection(c.caret, c.selectTo);
        m_view->Invalidate(FALSE);
        Settle();
        const CRect caretBefore = caret();
        const Shot before = shot();
        box->OnChar(c.key, 1, c.virt ? 1 : 0);
        if (c.area != WHOLE) {
            // Drawn at once: nothing left to paint, and the caret already moved.
            EXPECT_TRUE(Pending().IsRectEmpty()) << c.name << " " << S(Pending());
            const Shot direct = shot();
            EXPECT_FALSE(direct == before) << c.name << ": the key shows at once";
        }
        Settle();
        const Shot partial = shot();
        const CRect caretAfter = caret();
        EXPECT_EQ(caretBefore.Size(), caretAfter.Size()) << c.name;
        m_view->Invalidate(FALSE);
        Settle();
        const Shot whole = shot();
        EXPECT_TRUE(partial == whole) << c.name << ": differs from a whole repaint in " << S(partial.Changed(whole));
        EXPECT_EQ(caret(), caretAfter) << c.name << ": the caret stands where a whole repaint puts it";
    }
}

TEST_F(TextBoxRepaintTest, MeasuresFollowEditsStyleAndZoom)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CTranspText* box = Add("ab\r\nabcdef", Style(12));
    // The text rectangle from every line measured afresh.
    auto expected = [&]() {
        int w = 0;
        for (int i = 0; i < box->GetLineCount(); ++i)
            w = std::max(w, (int)box->GetStringSize(box->GetLine(i)).cx);
        return CSize(w, box->GetLineCount() * box->GetStringSize("").cy);
    };
    auto check = [&](const char* step) {
        CRect r(0, 0, 0, 0);
        box->GetTextRect(&r);
        EXPECT_EQ(expected(), r.Size()) << step;
    };
    check("as made");
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"a letter typed at the end of the widest line", [&] {
             box->SetCaret({6, 1});
             box->OnChar('W', 1, 0);
         }},
        {"backspace", [&] { box->OnChar(8, 1, 0); }},
        {"the first line made the widest", [&] {
             box->SetCaret({2, 0});
             for (char ch : std::string("WWWWWW"))
                 box->OnChar((unsigned char)ch, 1, 0);
         }},
        {"enter", [&] { box->OnChar(13, 1, 0); }},
        {"a new text of as many lines", [&] { box->SetText("x\r\ny\r\nzz", FALSE); }},
        {"a larger font", [&] { box->SetTextStyle(Style(24), FALSE); }},
        {"a zoom of 2:1", [&] { m_view->SetViewScale(2); }},
        {"a zoom of 1:2", [&] { m_view->SetViewScale(-2); }},
    };
    for (const auto& s : steps) {
        s.change();
        check(s.name);
    }
}

}  // namespace
