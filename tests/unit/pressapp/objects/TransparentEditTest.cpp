// The older format's edit object: keys, caret and selection, undo, the clipboard, mouse
// placement, hit tests, screen drawing at two zooms (pixel for pixel as the text box draws the
// same text), print drawing, its record and its conversion into current objects.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include "ArchiveBytes.h"
#include "KeyPress.h"
#include "MyProcs.h"
#include "TranspBaseTestShape.h"
#include "TranspText.h"
#include "TransparentEdit.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);

TEXTSTYLE Style(int points = 16)
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfWeight = FW_BOLD;
    s.logFont.lfQuality = NONANTIALIASED_QUALITY;
    s.pointSize = points;
    s.color = kRed;
    return s;
}

// A text object without a view at (0, 0).
std::unique_ptr<CTransparentEdit> Edit(const char* text, BOOL checkMark = FALSE)
{
    auto e = std::make_unique<CTransparentEdit>();
    e->Create(0, 0, nullptr, 1e-5, checkMark);
    e->SetTextStyle(Style());
    if (text)
        e->SetText(text);
    return e;
}

std::vector<std::string> Lines(const CTransparentEdit& e)
{
    std::vector<std::string> out;
    for (int i = 0; i < e.GetLineCount(); ++i)
        out.push_back((const char*)e.GetLine(i));
    return out;
}

bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

std::string Str(POINT p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

void Press(CTransparentEdit& e, const Key& k)
{
    Modifiers m(k.shift, k.ctrl);
    e.AddChar(k.code, 1, k.virt ? 1 : 0);
}

TEST(TransparentEdit, KeysEditAndMoveTheCaret)
{
    const struct {
        const char* name;
        const char* text;   // null: a new object holding the marker
        POINT caret;
        std::vector<Key> keys;
        std::vector<std::string> lines;
        POINT caretAfter;
        bool recorded;   // the keys made an undo record (or a pending one)
    } cases[] = {
        {"typing replaces the marker", nullptr, {0, 0}, {C('a')}, {"a"}, {1, 0}, true},
        {"backspace gives the marker back", nullptr, {0, 0}, {C('a'), C(8)}, {"\xB6"}, {0, 0}, true},
        {"enter splits the line", "abcd", {2, 0}, {C(13)}, {"ab", "cd"}, {0, 1}, true},
        {"ctrl+right to the next word", "one  two", {0, 0}, {V(VK_RIGHT, false, true)}, {"one  two"}, {5, 0}, false},
        {"ctrl+left back to the word", "one  two", {5, 0}, {V(VK_LEFT, false, true)}, {"one  two"}, {0, 0}, false},
        {"end", "abc", {1, 0}, {V(VK_END)}, {"abc"}, {3, 0}, false},
        {"home", "abc", {2, 0}, {V(VK_HOME)}, {"abc"}, {0, 0}, false},
        {"left at a line start goes up", "ab\r\ncd", {0, 1}, {V(VK_LEFT)}, {"ab", "cd"}, {2, 0}, false},
        {"right at a line end goes down", "ab\r\ncd", {2, 0}, {V(VK_RIGHT)}, {"ab", "cd"}, {0, 1}, false},
        {"up and down keep the column", "abcd\r\nx\r\nabcd", {3, 0}, {V(VK_DOWN), V(VK_DOWN)}, {"abcd", "x", "abcd"},
         {3, 2}, false},
        {"delete joins at a line end", "ab\r\ncd", {2, 0}, {V(VK_DELETE)}, {"abcd"}, {2, 0}, true},
        {"delete removes the next character", "abc", {1, 0}, {V(VK_DELETE)}, {"ac"}, {1, 0}, true},
        {"backspace joins at a line start", "ab\r\ncd", {0, 1}, {C(8)}, {"abcd"}, {2, 0}, true},
        {"typed character replaces a shift selection", "hello", {5, 0}, {V(VK_LEFT, true), V(VK_LEFT, true), C('X')},
         {"helX"}, {4, 0}, true},
        {"enter replaces a selection", "abcd", {1, 0}, {V(VK_RIGHT, true), V(VK_RIGHT, true), C(13)}, {"a", "d"},
         {0, 1}, true},
        {"an edit at a column beyond the line happens at its end", "ab\r\nabcd", {4, 1}, {V(VK_UP), C('x')},
         {"abx", "abcd"}, {3, 0}, true},
        {"a user's pilcrow is typed as text", nullptr, {0, 0}, {C(0xB6)}, {"\xB6"}, {1, 0}, true},
        {"the marker line moves nowhere", nullptr, {0, 0}, {V(VK_END)}, {"\xB6"}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        auto e = Edit(c.text);
        e->SetCaret(c.caret);
        for (const Key& k : c.keys)
            Press(*e, k);
        EXPECT_EQ(c.lines, Lines(*e)) << c.name;
        EXPECT_TRUE(Same(c.caretAfter, e->GetCaret())) << c.name << " caret " << Str(e->GetCaret());
        EXPECT_EQ(c.recorded, e->IsUndo()) << c.name << ": an edit can be undone, a move cannot";
    }
    // The pilcrow typed into a new object is a character: the text is not empty, and it leaves
    // with Backspace.
    auto e = Edit(nullptr);
    Press(*e, C(0xB6));
    EXPECT_FALSE(e->IsEmpty());
    EXPECT_STREQ("\xB6", e->GetText());
    Press(*e, C(8));
    EXPECT_TRUE(e->IsEmpty());
    EXPECT_STREQ("", e->GetText());
    // A check mark takes no keys.
    auto check = Edit(nullptr, TRUE);
    Press(*check, C('a'));
    EXPECT_EQ((std::vector<std::string>{"\xB6\xB6"}), Lines(*check));
}

TEST(TransparentEdit, CaretSelectionAndIndices)
{
    auto e = Edit("hello world");
    e->SetCaret({5, 0});
    for (int i = 0; i < 3; ++i)
        Press(*e, V(VK_LEFT, true));
    EXPECT_TRUE(e->IsSelection());
    EXPECT_TRUE(Same(POINT{5, 0}, e->GetSelStart())) << "the anchor stays";
    EXPECT_TRUE(Same(POINT{2, 0}, e->GetSelEnd()));
    EXPECT_STREQ("llo", e->GetSelectedText());
    Press(*e, V(VK_RIGHT));
    EXPECT_FALSE(e->IsSelection()) << "a movement without Shift drops the selection";

    auto m = Edit("abc\r\ndef\r\nghi");
    m->SetSelection({2, 2}, {1, 0});
    EXPECT_STREQ("bc\r\ndef\r\ngh", m->GetSelectedText()) << "in text order whatever the direction";
    POINT s = m->GetSelStart(), t = m->GetSelEnd();
    CTransparentEdit::NormalizeSelectionIndexes(s, t);
    EXPECT_TRUE(Same(POINT{1, 0}, s) && Same(POINT{2, 2}, t)) << Str(s) << Str(t);
    m->ReplaceSelection('X');
    EXPECT_EQ((std::vector<std::string>{"aXi"}), Lines(*m));
    EXPECT_TRUE(Same(POINT{2, 0}, m->GetCaret()));

    auto p = Edit("ab\r\ncd");
    const struct {
        int index;
        BOOL breaks;
        POINT pos;
    } cases[] = {
        {0, TRUE, {0, 0}}, {2, TRUE, {2, 0}},
        // The start of a line maps to that line, not past the end of the line before.
        {4, TRUE, {0, 1}}, {6, TRUE, {2, 1}}, {7, TRUE, {0, 0}}, {3, FALSE, {1, 1}}, {-3, TRUE, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Same(c.pos, p->GetPositionFromCharIndex(c.index, c.breaks)))
            << c.index << " breaks " << c.breaks << " gave " << Str(p->GetPositionFromCharIndex(c.index, c.breaks));
    EXPECT_EQ(6, p->GetCharIndexFromPosition({2, 1}, TRUE));
    EXPECT_EQ(4, p->GetCharIndexFromPosition({2, 1}, FALSE));

    POINT at = p->DeleteText({1, 1}, {1, 0});
    EXPECT_TRUE(Same(POINT{1, 0}, at));
    EXPECT_EQ((std::vector<std::string>{"ad"}), Lines(*p));
    p->SetCaret({1, 0});
    p->Paste("X\r\n", FALSE);
    EXPECT_EQ((std::vector<std::string>{"aX", "d"}), Lines(*p));
    EXPECT_TRUE(Same(POINT{0, 1}, p->GetCaret())) << "typing goes on at the start of the next line";
}

TEST(TransparentEdit, UndoRecordsAtSpacesAndEdits)
{
    auto e = Edit(nullptr);
    EXPECT_EQ(1, e->GetUndoCount()) << "the state made is the first record";
    EXPECT_FALSE(e->IsUndo());
    for (char ch : std::string("ab cd"))
        Press(*e, C((unsigned char)ch));
    EXPECT_EQ(2, e->GetUndoCount()) << "the space recorded, the letters after it wait";
    EXPECT_TRUE(e->IsUndo());
    const struct {
        bool undo;
        const char* text;
        POINT caret;
    } steps[] = {
        {true, "ab ", {3, 0}},   // Undo first records the waiting letters
        {true, "", {0, 0}},
        {false, "ab ", {3, 0}},
        {false, "ab cd", {5, 0}},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(s.undo ? e->Undo() : e->Redo());
        EXPECT_STREQ(s.text, e->GetText()) << (s.undo ? "undo" : "redo");
        EXPECT_TRUE(Same(s.caret, e->GetCaret())) << s.text << " " << Str(e->GetCaret());
    }
    EXPECT_FALSE(e->IsRedo());
    EXPECT_FALSE(e->Redo());
    // Movement keys record nothing; Enter and Backspace one record each.
    const int count = e->GetUndoCount();
    Press(*e, V(VK_HOME));
    EXPECT_EQ(count, e->GetUndoCount());
    Press(*e, C(13));
    Press(*e, C(8));
    EXPECT_EQ(count + 2, e->GetUndoCount());
}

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

TEST(TransparentEdit, ClipboardOutAndIn)
{
    auto e = Edit("one\r\ntwo");
    e->AddUndoText();   // the text as read is the state to go back to
    e->SetSelection({1, 0}, {2, 1});
    WaitForClipboard();
    e->CopyToClipboard();
    EXPECT_EQ("ne\r\ntw", ClipboardText());
    EXPECT_STREQ("one\r\ntwo", e->GetText()) << "copy leaves the text";

    WaitForClipboard();
    e->CutToClipboard();
    EXPECT_EQ("ne\r\ntw", ClipboardText());
    EXPECT_STREQ("oo", e->GetText());
    EXPECT_TRUE(e->Undo()) << "the cut is an undo record";
    EXPECT_STREQ("one\r\ntwo", e->GetText());
    EXPECT_TRUE(e->Redo());

    WaitForClipboard();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, GetGlobalText("A\r\nB"));
    ::CloseClipboard();
    e->SetCaret({1, 0});
    WaitForClipboard();
    e->PasteFromClipboard();
    EXPECT_STREQ("oA\r\nBo", e->GetText());
    EXPECT_TRUE(Same(POINT{1, 1}, e->GetCaret()));

    // Shift+Delete cuts the selection.
    e->SetSelection({0, 0}, {2, 0});
    WaitForClipboard();
    Press(*e, V(VK_DELETE, true));
    EXPECT_EQ("oA", ClipboardText());
    EXPECT_STREQ("\r\nBo", e->GetText());

    // A clipboard without text leaves the text as it is.
    WaitForClipboard();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    const int count = e->GetUndoCount();
    e->PasteFromClipboard();
    EXPECT_STREQ("\r\nBo", e->GetText());
    EXPECT_EQ(count, e->GetUndoCount());
}

// The record: written, read and written again to the same bytes; what the older reader's
// conversion takes (position, style, colour, text, kind) comes back unchanged.
TEST(TransparentEdit, RecordRoundTripKeepsWhatTheConversionTakes)
{
    const struct {
        const char* what;
        const char* text;
        BOOL checkMark;
        const char* read;   // the text read back
        bool empty;
    } cases[] = {
        {"text", "one\r\n\r\ntwo", FALSE, "one\r\n\r\ntwo", false},
        {"empty text", nullptr, FALSE, "", true},
        {"a pilcrow inside a text stays text", "\xB6\r\nx\xB6", FALSE, "\xB6\r\nx\xB6", false},
        {"check mark", nullptr, TRUE, "\xB6\xB6", false},
    };
    for (const auto& c : cases) {
        CTransparentEdit e;
        e.Create(1234, 5678, nullptr, 1e-5, c.checkMark);
        e.SetTextStyle(Style(11));
        if (c.text)
            e.SetText(c.text);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { e.Serialize(ar); });
        CTransparentEdit read;
        LoadArchive in(bytes);
        read.Serialize(in.ar());
        EXPECT_EQ(0u, in.Remaining()) << c.what;
        EXPECT_EQ(CPoint(1234, 5678), read.GetPosition()) << c.what;
        EXPECT_EQ(0, std::memcmp(e.GetStyleBytes(), read.GetStyleBytes(), CTransparentEdit::STYLE_SIZE)) << c.what;
        EXPECT_EQ(kRed, read.GetColor());
        EXPECT_EQ(c.checkMark, read.IsCheckMark()) << c.what;
        EXPECT_STREQ(c.read, read.GetText()) << c.what;
        EXPECT_EQ(c.empty, read.IsEmpty() != FALSE) << c.what;
        EXPECT_EQ(bytes, StoreBytes([&](CArchive& ar) { read.Serialize(ar); })) << c.what;
        const TEXTSTYLE s = read.GetTextStyle();
        EXPECT_EQ(0, s.alignment);
        EXPECT_EQ(0, s.orientation);
        EXPECT_EQ(-110, s.logFont.lfHeight);
    }
    // A face name that fills its field ends within it once read.
    CTransparentEdit e;
    e.Create(0, 0, nullptr, 1e-5, FALSE);
    TEXTSTYLE s = Style();
    std::memset(s.logFont.lfFaceName, 'A', LF_FACESIZE);
    e.SetTextStyle(s);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { e.Serialize(ar); });
    CTransparentEdit read;
    LoadArchive in(bytes);
    read.Serialize(in.ar());
    EXPECT_EQ(size_t(LF_FACESIZE - 1), strnlen(read.GetTextStyle().logFont.lfFaceName, LF_FACESIZE));
}

// --- On a view -------------------------------------------------------------------------------

// The client area's size in 32-bit pixels, drawn by `draw` on a white memory context of the
// screen.
Shot Render(CSize size, const std::function<void(CDC&)>& draw, bool printing = false)
{
    Shot s;
    s.cx = size.cx;
    s.cy = size.cy;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = s.cx;
    info.bmiHeader.biHeight = -s.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    DWORD* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(mem, &info, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::PatBlt(mem, 0, 0, s.cx, s.cy, WHITENESS);
    {
        CDC dc;
        dc.Attach(mem);
        dc.m_hAttribDC = mem;
        dc.m_bPrinting = printing;
        draw(dc);
        dc.Detach();
    }
    ::GdiFlush();
    s.bits.assign(bits, bits + s.cx * s.cy);
    for (auto& v : s.bits)
        v &= 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return s;
}

class TransparentEditView : public ShapeViewTest {
protected:
    // An object at (x, y) page pixels (1000 TEXTUNIT each) on the test view.
    std::unique_ptr<CTransparentEdit> Make(const char* text, POINT px, BOOL checkMark = FALSE, int points = 16)
    {
        auto e = std::make_unique<CTransparentEdit>();
        e->Create(px.x * 1000, px.y * 1000, m_view, 1e-5, checkMark);
        e->SetTextStyle(Style(points));
        if (text)
            e->SetText(text);
        return e;
    }
    int LineHeight(int points, int zoom)
    {
        CClientDC dc(m_view);
        LOGFONTA lf = Style(points).logFont;
        lf.lfHeight = -10 * points * zoom;
        CFont font;
        font.CreatePointFontIndirect(&lf, &dc);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), (HFONT)font);
        TEXTMETRICA tm;
        ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
        ::SelectObject(dc.GetSafeHdc(), old);
        return tm.tmHeight;
    }
};

// The same lines with the same selection look as the text box draws them, at 1:1 and 2:1.
TEST_F(TransparentEditView, DrawsItsLinesAsTheTextBoxDoes)
{
    for (int zoom : {1, 2}) {
        OpenPage(zoom);
        const char* text = "Wide line\r\nab";
        auto e = Make(text, {40, 50});
        CTranspText box(m_view, 40000, 50000, Style(), text, 0, TRUE);
        box.SetTextStyle(Style(), FALSE);
        for (bool selected : {false, true}) {
            if (selected) {
                e->SetSelection({2, 0}, {1, 1});
                box.SetSelection({2, 0}, {1, 1});
            }
            const Shot mine = Render(Client(), [&](CDC& dc) { e->OnDraw(&dc); });
            const Shot theirs = Render(Client(), [&](CDC& dc) { box.DrawOnView(&dc, TRUE, CTranspText::DRAW_LINES, nullptr); });
            EXPECT_TRUE(mine == theirs) << "zoom " << zoom << " selection " << selected << " differs in "
                                        << Str(mine.Changed(theirs));
            // Red ink hangs from the position: the first line above it, the second below.
            const int lh = LineHeight(16, zoom);
            const CRect red = mine.Bounds(kRed);
            CRect text;
            e->GetTextRect(&text);
            EXPECT_EQ(Str(CRect(40 * zoom, 50 * zoom - lh, text.right, 50 * zoom + lh)), Str(text)) << zoom;
            EXPECT_FALSE(red.IsRectEmpty()) << zoom;
            EXPECT_TRUE(text.PtInRect(red.TopLeft())) << Str(red) << Str(text);
            EXPECT_LE(red.right, text.right + 1);
            EXPECT_LE(red.bottom, text.bottom);
        }
        TearDown();
    }
}

TEST_F(TransparentEditView, RectanglesAndHitTests)
{
    OpenPage(1);
    auto e = Make("abc def\r\nxy", {100, 100});
    CRect text, header, edit, repaint;
    e->GetTextRect(&text);
    e->GetHeaderRect(&header);
    e->GetEditRect(&edit);
    e->GetRepaintRect(nullptr, &repaint);
    const CSize marker = e->GetStringSize("\xB6");
    ASSERT_GT(marker.cx, 0);
    EXPECT_EQ(Str(CRect(100 - marker.cx, text.top, 101, text.bottom)), Str(header));
    EXPECT_EQ(Str(CRect(header.left, text.top, text.right, text.bottom)), Str(edit));
    EXPECT_EQ(Str(CRect(edit.left - 6, edit.top - 5, edit.right + 6, edit.bottom + 5)), Str(repaint));
    EXPECT_EQ(e->GetStringSize("abc def").cx, text.Width());
    EXPECT_EQ(0, e->GetStringSize("").cx) << "no character has no width";

    e->SetSelection({0, 0}, {3, 0});
    const int lh = text.Height() / 2;
    const int abc = e->GetStringSize("abc").cx;
    const struct {
        CPoint at;
        int hit;
    } cases[] = {
        {CPoint(header.left + 1, text.top + 2), CTransparentEdit::HIT_HEADER},
        {CPoint(101 + abc / 3, text.top + 2), CTransparentEdit::HIT_SELECTION},
        {CPoint(text.right - 2, text.top + 2), CTransparentEdit::HIT_TEXT},
        {CPoint(101, text.top + lh + 2), CTransparentEdit::HIT_TEXT},
        {CPoint(text.right + 3, text.top + 2), CTransparentEdit::HIT_OUTSIDE},
        {CPoint(101, text.bottom + 1), CTransparentEdit::HIT_OUTSIDE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, e->PtInEdit(c.at)) << c.at.x << "," << c.at.y;

    // Points to positions: the nearer side of a character, the line by its height.
    const int a = e->GetStringSize("a").cx;
    EXPECT_TRUE(Same(POINT{0, 0}, e->GetPositionFromPoint(CPoint(100 + a / 2, text.top + 1))));
    EXPECT_TRUE(Same(POINT{1, 0}, e->GetPositionFromPoint(CPoint(100 + a / 2 + 1, text.top + 1))));
    EXPECT_TRUE(Same(POINT{2, 1}, e->GetPositionFromPoint(CPoint(text.right + 40, text.bottom - 1))));
    EXPECT_TRUE(Same(POINT{0, 1}, e->GetPositionFromPoint(CPoint(0, text.bottom + 40))));
}

TEST_F(TransparentEditView, MouseSelectsMovesAndPicksWords)
{
    OpenPage(1);
    auto e = Make("hello world", {100, 100});
    CRect text, header;
    e->GetTextRect(&text);
    e->GetHeaderRect(&header);
    const int y = text.top + 2;
    // A press places the caret and anchors a selection that the moves extend.
    EXPECT_TRUE(e->OnLButtonDown(0, CPoint(100 + e->GetStringSize("hel").cx, y)));
    EXPECT_TRUE(e->IsFocused());
    EXPECT_TRUE(Same(POINT{3, 0}, e->GetCaret()));
    EXPECT_TRUE(e->OnMouseMove(MK_LBUTTON, CPoint(100 + e->GetStringSize("h").cx, y)));
    e->OnLButtonUp(0, CPoint(0, 0));
    EXPECT_STREQ("el", e->GetSelectedText());
    EXPECT_TRUE(Same(POINT{1, 0}, e->GetSelStart())) << "stored in text order after the release";

    // A double click selects the word with the space after it.
    e->OnLButtonDblClk(0, CPoint(100 + e->GetStringSize("he").cx, y));
    EXPECT_STREQ("hello ", e->GetSelectedText());
    EXPECT_TRUE(Same(POINT{6, 0}, e->GetCaret()));

    // The header moves the object by what the mouse moved, in document units.
    e->ReleaseSelection();
    EXPECT_TRUE(e->OnLButtonDown(0, CPoint(header.left + 1, y)));
    EXPECT_TRUE(e->OnMouseMove(MK_LBUTTON, CPoint(header.left + 11, y + 5)));
    e->OnLButtonUp(0, CPoint(0, 0));
    EXPECT_EQ(CPoint(110000, 105000), e->GetPosition());
    e->MoveTo(1000, 2000);
    EXPECT_EQ(CPoint(1000, 2000), e->GetPosition());
}

TEST_F(TransparentEditView, FocusedDrawsCaretOutlineAndHeader)
{
    OpenPage(1);
    m_frame->ShowWindow(SW_SHOW);
    m_view->SetFocus();
    ASSERT_EQ(m_view->GetSafeHwnd(), ::GetFocus());
    auto e = Make("abc", {100, 100});
    const Shot idle = Render(Client(), [&](CDC& dc) { e->OnDraw(&dc); });
    e->SetFocused(TRUE);
    e->SetCaret({9, 0});
    const Shot focused = Render(Client(), [&](CDC& dc) { e->OnDraw(&dc); });
    EXPECT_EQ(3, e->GetCaret().x) << "the caret column is stored clamped";
    POINT caret = {0, 0};
    ::GetCaretPos(&caret);
    CRect text;
    e->GetTextRect(&text);
    EXPECT_EQ(100 + e->GetStringSize("abc").cx, caret.x);
    EXPECT_EQ(text.top, caret.y);
    // The outline (left - 2 .. right) and the header (one marker wide) in the context's black pen.
    const CRect black = focused.Bounds(RGB(0, 0, 0));
    const int marker = e->GetStringSize("\xB6").cx;
    EXPECT_EQ(Str(CRect(100 - marker, text.top, text.right, text.bottom)), Str(black));
    EXPECT_TRUE(idle.Bounds(RGB(0, 0, 0)).IsRectEmpty()) << "no outline unless focused";
    e->SetFocused(FALSE);
}

TEST_F(TransparentEditView, CheckMarkDrawsItsTick)
{
    for (int zoom : {1, 2}) {
        OpenPage(zoom);
        auto e = Make(nullptr, {60, 80}, TRUE);
        e->AddChar('x', 1, 0);
        const Shot shot = Render(Client(), [&](CDC& dc) { e->OnDraw(&dc); });
        CRect text;
        e->GetTextRect(&text);
        const CRect red = shot.Bounds(kRed);
        ASSERT_FALSE(red.IsRectEmpty()) << zoom;
        EXPECT_TRUE(text.PtInRect(red.TopLeft()) && red.right <= text.right && red.bottom <= text.bottom)
            << zoom << " tick " << Str(red) << " in " << Str(text);
        // The tick is as tall as half the smaller side of its box.
        const int s = std::min(text.Width(), text.Height());
        EXPECT_NEAR(s / 2, red.Height(), 2) << zoom;
        TearDown();
    }
}

// Print: the position at the given resolution with the object's unit scale, the font at its
// point size for the device.
TEST(TransparentEditPrint, PlacedAtTheGivenResolutionInTheDevicesFont)
{
    const CSize size(400, 400);
    int dpi = 96;
    {
        HDC screen = ::GetDC(nullptr);
        dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    CTransparentEdit e;
    e.Create(100000, 100000, nullptr, 1e-5, FALSE);   // one inch in
    e.SetTextStyle(Style(20));
    e.SetText("HHH");
    CRect ink[2];
    for (int i = 0; i < 2; ++i) {
        CSize res(dpi * (i + 1), dpi * (i + 1));
        const Shot shot = Render(size, [&](CDC& dc) { e.DrawText(&dc, i ? &res : nullptr); }, true);
        ink[i] = shot.Bounds(kRed);
        ASSERT_FALSE(ink[i].IsRectEmpty()) << i;
        EXPECT_GE(ink[i].left, res.cx) << "the text starts at the position";
        EXPECT_LE(ink[i].left, res.cx + 3);
        EXPECT_LE(ink[i].bottom, res.cy);
    }
    EXPECT_EQ(ink[0].Width(), ink[1].Width()) << "the font is not scaled for the resolution";
    EXPECT_EQ(ink[0].Height(), ink[1].Height());
    // An empty text prints nothing; a check mark prints its tick.
    CTransparentEdit empty;
    empty.Create(100000, 100000, nullptr, 1e-5, FALSE);
    empty.SetTextStyle(Style(20));
    EXPECT_TRUE(Render(size, [&](CDC& dc) { empty.OnDraw(&dc); }, true).Bounds(kRed).IsRectEmpty());
    CTransparentEdit check;
    check.Create(100000, 100000, nullptr, 1e-5, TRUE);
    check.SetTextStyle(Style(20));
    const CRect tick = Render(size, [&](CDC& dc) { check.OnDraw(&dc); }, true).Bounds(kRed);
    EXPECT_FALSE(tick.IsRectEmpty());
    EXPECT_GE(tick.left, dpi);
    EXPECT_LE(tick.bottom, dpi);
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

TEST(TransparentEdit, DbcsTypingKeepsCharactersWhole)
{
    if (!NeedCodePage932())
        GTEST_SKIP() << "needs code page 932";
    auto e = Edit(nullptr);
    // "\x82\xA0" (hiragana a) and "\x88\x9F" (a kanji whose trail byte is also a lead-byte value).
    for (int b : {0x82, 0xA0, 0x88, 0x9F, (int)'x'})
        Press(*e, C(b));
    EXPECT_STREQ("\x82\xA0\x88\x9Fx", e->GetText());
    EXPECT_TRUE(Same(POINT{3, 0}, e->GetCaret())) << Str(e->GetCaret());
    Press(*e, V(VK_LEFT));
    Press(*e, C(8));
    EXPECT_STREQ("\x82\xA0x", e->GetText());
    // Over a selection the character replaces it whole, the lead byte held in between.
    e->SetSelection({0, 0}, {2, 0});
    Press(*e, C(0x88));
    EXPECT_STREQ("\x82\xA0x", e->GetText()) << "the lead byte alone changes nothing";
    Press(*e, C(0x9F));
    EXPECT_STREQ("\x88\x9F", e->GetText());
    // A half-width katakana 0xB6 is text, not the marker.
    auto k = Edit(nullptr);
    Press(*k, C(0xB6));
    EXPECT_STREQ("\xB6", k->GetText());
    EXPECT_FALSE(k->IsEmpty());
}

}  // namespace
