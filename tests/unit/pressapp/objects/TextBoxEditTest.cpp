// Editing a text box: keys, selection, positions, undo steps, the clipboard and double-byte
// input. The keys run without a view; Shift and Ctrl come from the thread's keyboard state.
#include <cstring>
#include <gtest/gtest.h>
#include "KeyPress.h"
#include "MyProcs.h"
#include "TranspText.h"

namespace {

TEXTSTYLE Style()
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.pointSize = 12;
    return s;
}

std::vector<std::string> Lines(const CTranspText& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.GetLineCount(); ++i)
        out.push_back((const char*)t.GetLine(i));
    return out;
}

void Press(CTranspText& t, const Key& k)
{
    Modifiers m(k.shift, k.ctrl);
    t.OnChar(k.code, 1, k.virt ? 1 : 0);
}

bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

std::string Str(POINT p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

TEST(TextBoxEdit, KeysEditAndMoveTheCaret)
{
    const struct {
        const char* name;
        const char* text;   // null: a new box holding the marker
        POINT caret;
        std::vector<Key> keys;
        std::vector<std::string> lines;
        POINT caretAfter;
        bool modified;
    } cases[] = {
        {"typing replaces the marker", nullptr, {0, 0}, {C('a')}, {"a"}, {1, 0}, true},
        {"backspace gives the marker back", nullptr, {0, 0}, {C('a'), C(8)}, {"\xB6"}, {0, 0}, true},
        {"enter splits the line", "abcd", {2, 0}, {C(13)}, {"ab", "cd"}, {0, 1}, true},
        {"enter at the end", "ab", {2, 0}, {C(13), C('x')}, {"ab", "x"}, {1, 1}, true},
        {"ctrl+right to the next word", "one  two", {0, 0}, {V(VK_RIGHT, false, true)}, {"one  two"}, {5, 0}, false},
        {"ctrl+left back to the word", "one  two", {5, 0}, {V(VK_LEFT, false, true)}, {"one  two"}, {0, 0}, false},
        {"end and home", "abc", {1, 0}, {V(VK_END)}, {"abc"}, {3, 0}, false},
        {"home", "abc", {2, 0}, {V(VK_HOME)}, {"abc"}, {0, 0}, false},
        {"left at a line start goes up", "ab\r\ncd", {0, 1}, {V(VK_LEFT)}, {"ab", "cd"}, {2, 0}, false},
        {"right at a line end goes down", "ab\r\ncd", {2, 0}, {V(VK_RIGHT)}, {"ab", "cd"}, {0, 1}, false},
        {"right at the very end stays", "ab", {2, 0}, {V(VK_RIGHT)}, {"ab"}, {2, 0}, false},
        {"up and down keep the column", "abcd\r\nx\r\nabcd", {3, 0}, {V(VK_DOWN), V(VK_DOWN)}, {"abcd", "x", "abcd"}, {3, 2}, false},
        {"up from the first line stays", "ab", {1, 0}, {V(VK_UP)}, {"ab"}, {1, 0}, false},
        {"delete joins at a line end", "ab\r\ncd", {2, 0}, {V(VK_DELETE)}, {"abcd"}, {2, 0}, true},
        {"delete at the end changes nothing but marks", "ab", {2, 0}, {V(VK_DELETE)}, {"ab"}, {2, 0}, true},
        {"delete removes the next character", "abc", {1, 0}, {V(VK_DELETE)}, {"ac"}, {1, 0}, true},
        {"backspace joins at a line start", "ab\r\ncd", {0, 1}, {C(8)}, {"abcd"}, {2, 0}, true},
        {"backspace at the very start", "ab", {0, 0}, {C(8)}, {"ab"}, {0, 0}, true},
        {"typed character replaces a shift selection", "hello", {5, 0},
         {V(VK_LEFT, true), V(VK_LEFT, true), C('X')}, {"helX"}, {4, 0}, true},
        {"enter replaces a selection", "abcd", {1, 0}, {V(VK_RIGHT, true), V(VK_RIGHT, true), C(13)}, {"a", "d"}, {0, 1}, true},
        {"a user's pilcrow is typed as text", nullptr, {0, 0}, {C(0xB6)}, {"\xB6"}, {1, 0}, true},
        {"the marker line moves nowhere", nullptr, {0, 0}, {V(VK_END)}, {"\xB6"}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        CTranspText t(nullptr, 0, 0, Style(), c.text, 0, TRUE);
        t.SetCaret(c.caret);
        for (const Key& k : c.keys)
            Press(t, k);
        EXPECT_EQ(c.lines, Lines(t)) << c.name;
        EXPECT_TRUE(Same(c.caretAfter, t.GetCaret())) << c.name << " caret " << Str(t.GetCaret());
        EXPECT_EQ(c.modified, t.GetUndoCount() > 0) << c.name << ": an edit records an undo step, a move none";
    }
    // The pilcrow typed into a new box is a character: the text is not empty.
    CTranspText t(nullptr, 0, 0, Style(), nullptr, 0, TRUE);
    Press(t, C(0xB6));
    EXPECT_FALSE(t.IsEmpty());
    EXPECT_STREQ("\xB6", t.GetText());
    Press(t, C(8));
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_STREQ("", t.GetText());
}

TEST(TextBoxEdit, ShiftSelectsFromItsAnchor)
{
    CTranspText t(nullptr, 0, 0, Style(), "hello world", 0, TRUE);
    t.SetCaret({5, 0});
    for (int i = 0; i < 3; ++i)
        Press(t, V(VK_LEFT, true));
    EXPECT_TRUE(Same(POINT{5, 0}, t.GetSelStart()));
    EXPECT_TRUE(Same(POINT{2, 0}, t.GetSelEnd()));
    EXPECT_STREQ("llo", t.GetSelectedText());
    EXPECT_TRUE(t.CanCopy());
    // A movement without Shift drops the selection.
    Press(t, V(VK_RIGHT));
    EXPECT_FALSE(t.HasSelection());
    EXPECT_FALSE(t.CanCopy());

    // Across lines, in text order whatever the direction.
    CTranspText m(nullptr, 0, 0, Style(), "abc\r\ndef\r\nghi", 0, TRUE);
    m.SetSelection({2, 2}, {1, 0});
    EXPECT_STREQ("bc\r\ndef\r\ngh", m.GetSelectedText());
    m.FindAndSelect("ignored", 5, 12);
    EXPECT_STREQ("def\r\ngh", m.GetSelectedText()) << "an index at a line start selects from that line";
}

TEST(TextBoxEdit, CharacterIndicesAndPositions)
{
    CTranspText t(nullptr, 0, 0, Style(), "ab\r\ncd", 0, TRUE);
    const struct {
        int index;
        BOOL breaks;
        POINT pos;
    } cases[] = {
        {0, TRUE, {0, 0}},  {2, TRUE, {2, 0}},  {3, TRUE, {0, 1}},
        // The start of a line maps to that line, not past the end of the line before.
        {4, TRUE, {0, 1}},  {6, TRUE, {2, 1}},  {7, TRUE, {0, 0}},
        {2, FALSE, {2, 0}}, {3, FALSE, {1, 1}}, {-3, TRUE, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Same(c.pos, t.GetCaretPosFromCharIndex(c.index, c.breaks)))
            << c.index << " breaks " << c.breaks << " gave " << Str(t.GetCaretPosFromCharIndex(c.index, c.breaks));
    // With breaks every position has an index of its own; without, a line's start and the end
    // of the line before share one.
    for (POINT p : {POINT{0, 0}, POINT{2, 0}, POINT{0, 1}, POINT{2, 1}})
        EXPECT_TRUE(Same(p, t.GetCaretPosFromCharIndex(t.GetCharIndexFromCaretPos(p, TRUE), TRUE))) << Str(p);
    EXPECT_EQ(6, t.GetCharIndexFromCaretPos({2, 1}, TRUE));
    EXPECT_EQ(4, t.GetCharIndexFromCaretPos({2, 1}, FALSE));
}

TEST(TextBoxEdit, DeleteTextAndPaste)
{
    CTranspText t(nullptr, 0, 0, Style(), "abc\r\ndef\r\nghi", 0, TRUE);
    POINT at = t.DeleteText({2, 2}, {1, 0});
    EXPECT_TRUE(Same(POINT{1, 0}, at));
    EXPECT_EQ((std::vector<std::string>{"ai"}), Lines(t));

    t.SetCaret({1, 0});
    t.Paste("X\r\nY", FALSE);
    EXPECT_EQ((std::vector<std::string>{"aX", "Yi"}), Lines(t));
    EXPECT_TRUE(Same(POINT{1, 1}, t.GetCaret())) << Str(t.GetCaret());
    // Pasted over a selection.
    t.SetSelection({0, 0}, {2, 0});
    t.Paste("new", TRUE);
    EXPECT_EQ((std::vector<std::string>{"new", "Yi"}), Lines(t));
    EXPECT_TRUE(Same(POINT{3, 0}, t.GetCaret()));
    EXPECT_FALSE(t.HasSelection());
}

TEST(TextBoxEdit, UndoStepsOfTyping)
{
    CTranspText t(nullptr, 0, 0, Style(), nullptr, 0, TRUE);
    t.AddUndo();   // as the first drawing does
    for (char ch : std::string("ab cd"))
        Press(t, C((unsigned char)ch));
    EXPECT_STREQ("ab cd", t.GetText());
    const struct {
        bool undo;
        const char* text;
        POINT caret;
    } steps[] = {
        {true, "ab", {2, 0}},      // the space made the step, the letters after it joined it
        {true, "", {0, 0}},
        {false, "ab", {2, 0}},
        {false, "ab cd", {5, 0}},
    };
    for (const auto& s : steps) {
        s.undo ? t.Undo() : t.Redo();
        EXPECT_STREQ(s.text, t.GetText()) << (s.undo ? "undo" : "redo");
        EXPECT_TRUE(Same(s.caret, t.GetCaret())) << s.text << " " << Str(t.GetCaret());
    }
    EXPECT_FALSE(t.IsRedo());
    // Movement keys record nothing; Enter, Delete and Backspace record one step each.
    const int count = t.GetUndoCount();
    Press(t, V(VK_HOME));
    EXPECT_EQ(count, t.GetUndoCount());
    Press(t, C(13));
    Press(t, C(8));
    EXPECT_EQ(count + 2, t.GetUndoCount());
    t.Undo();
    EXPECT_STREQ("\r\nab cd", t.GetText());
}

// The clipboard of the prefix, read as text.
std::string ClipboardText()
{
    std::string out;
    if (!::OpenClipboard(nullptr))
        return "<no clipboard>";
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = (const char*)::GlobalLock(h)) {
            out = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return out;
}

// Wine's clipboard manager takes the clipboard for a moment after it changed hands: waits
// (polling, at most two seconds) until this thread could open it.
void WaitForClipboard()
{
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 2000;) {
        if (::OpenClipboard(nullptr)) {
            ::CloseClipboard();
            return;
        }
        ::Sleep(5);
    }
}

void SetClipboardText(const char* text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, GetGlobalText(text));
    ::CloseClipboard();
}

TEST(TextBoxEdit, ClipboardCopyCutAndPaste)
{
    CTranspText t(nullptr, 0, 0, Style(), "one\r\ntwo", 0, TRUE);
    t.SetSelection({1, 0}, {2, 1});
    WaitForClipboard();
    t.CopyToClipboard();
    EXPECT_EQ("ne\r\ntw", ClipboardText());
    EXPECT_STREQ("one\r\ntwo", t.GetText()) << "copy leaves the text";

    WaitForClipboard();
    t.CutToClipboard();
    EXPECT_EQ("ne\r\ntw", ClipboardText());
    EXPECT_STREQ("oo", t.GetText());
    EXPECT_EQ(1, t.GetUndoCount());

    SetClipboardText("A\r\nB");
    t.SetCaret({1, 0});
    WaitForClipboard();
    t.PasteFromClipboard();
    EXPECT_STREQ("oA\r\nBo", t.GetText());
    EXPECT_TRUE(Same(POINT{1, 1}, t.GetCaret()));
    EXPECT_EQ(2, t.GetUndoCount());

    // Shift+Delete cuts the selection; without a selection nothing reaches the clipboard.
    t.SetSelection({0, 0}, {2, 0});
    WaitForClipboard();
    Press(t, V(VK_DELETE, true));
    EXPECT_EQ("oA", ClipboardText());
    EXPECT_STREQ("\r\nBo", t.GetText());
    CTranspText none(nullptr, 0, 0, Style(), "x", 0, TRUE);
    none.CopyToClipboard();
    EXPECT_EQ("oA", ClipboardText());

    // A clipboard without text leaves the text as it is.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    none.PasteFromClipboard();
    EXPECT_STREQ("x", none.GetText());
    EXPECT_EQ(0, none.GetUndoCount());
}

TEST(TextBoxEdit, PastedLineBreakLeavesTheCaretAtTheNextLineStart)
{
    // A caret index that falls on the start of a line stands at that line's column 0, not
    // beyond the end of the line before: typing goes on where the pasted text ended.
    const struct {
        const char* text;
        POINT caret;
        const char* pasted;
        std::vector<std::string> lines;
        POINT caretAfter;
    } cases[] = {
        {"ab", {0, 0}, "X\r\n", {"X", "ab"}, {0, 1}},
        {"ab\r\ncd", {2, 0}, "\r\n", {"ab", "", "cd"}, {0, 1}},
        {"ab\r\ncd", {0, 1}, "Y\r\nZ\r\n", {"ab", "Y", "Z", "cd"}, {0, 3}},
    };
    for (const auto& c : cases) {
        CTranspText t(nullptr, 0, 0, Style(), c.text, 0, TRUE);
        t.SetCaret(c.caret);
        t.Paste(c.pasted, FALSE);
        EXPECT_EQ(c.lines, Lines(t)) << c.pasted;
        EXPECT_TRUE(Same(c.caretAfter, t.GetCaret())) << c.pasted << " caret " << Str(t.GetCaret());
        Press(t, C('q'));
        EXPECT_STREQ("q", t.GetLine(c.caretAfter.y).Left(1)) << c.pasted << ": typing goes on at the line start";
    }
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

TEST(TextBoxEdit, DbcsTypingKeepsCharactersWhole)
{
    if (!NeedCodePage932())
        GTEST_SKIP() << "needs code page 932";
    // "\x82\xA0" (hiragana a) and "\x88\x9F" (a kanji whose trail byte is also a lead-byte value).
    CTranspText t(nullptr, 0, 0, Style(), nullptr, 0, TRUE);
    for (int b : {0x82, 0xA0, 0x88, 0x9F, (int)'x'})
        Press(t, C(b));
    EXPECT_STREQ("\x82\xA0\x88\x9Fx", t.GetText());
    EXPECT_TRUE(Same(POINT{3, 0}, t.GetCaret())) << Str(t.GetCaret());
    // Arrow keys and Backspace move over and delete whole characters.
    Press(t, V(VK_LEFT));
    Press(t, C(8));
    EXPECT_STREQ("\x82\xA0x", t.GetText());
    EXPECT_TRUE(Same(POINT{1, 0}, t.GetCaret()));
    // A character typed over a selection replaces it whole, the lead byte held in between.
    t.SetSelection({0, 0}, {2, 0});
    Press(t, C(0x88));
    EXPECT_STREQ("\x82\xA0x", t.GetText()) << "the lead byte alone changes nothing";
    Press(t, C(0x9F));
    EXPECT_STREQ("\x88\x9F", t.GetText());
    EXPECT_TRUE(Same(POINT{1, 0}, t.GetCaret()));
    // A half-width katakana 0xB6 is text, not the empty-line marker.
    CTranspText k(nullptr, 0, 0, Style(), nullptr, 0, TRUE);
    Press(k, C(0xB6));
    EXPECT_STREQ("\xB6", k.GetText());
    EXPECT_FALSE(k.IsEmpty());
    // Selected text and character indices count characters, not bytes.
    CTranspText s(nullptr, 0, 0, Style(), "\x82\xA0\x82\xA2\r\n\x82\xA4", 0, TRUE);
    s.SetSelection({1, 0}, {1, 1});
    EXPECT_STREQ("\x82\xA2\r\n\x82\xA4", s.GetSelectedText());
    EXPECT_TRUE(Same(POINT{0, 1}, s.GetCaretPosFromCharIndex(4, TRUE)));
}

}  // namespace
