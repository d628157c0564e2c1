// The text box on a real view: line layout measured through GDI, the rectangles it reports,
// and what it paints on the screen and on a printing context, checked at pixels.
#include <cstring>
#include <functional>
#include <memory>
#include "MyProcs.h"
#include "TranspBaseTestShape.h"
#include "TranspText.h"
#include "TranspTextField.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);

TEXTSTYLE Style(int points, int orientation = 0, int alignment = 0)
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfWeight = FW_BOLD;
    s.logFont.lfQuality = NONANTIALIASED_QUALITY;
    s.pointSize = points;
    s.color = kRed;
    s.orientation = orientation;
    s.alignment = alignment;
    return s;
}

// A 32-bit copy of a device context's pixels, read in rectangles.
class Pixels {
public:
    Pixels(HDC from, int width, int height) : m_width(width), m_height(height), m_bits((size_t)width * height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC mem = ::CreateCompatibleDC(from);
        HBITMAP bmp = ::CreateCompatibleBitmap(from, width, height);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, width, height, from, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::GetDIBits(mem, bmp, 0, height, m_bits.data(), &bi, DIB_RGB_COLORS);
        ::DeleteObject(bmp);
        ::DeleteDC(mem);
    }
    // Ink: a pixel that differs from the same pixel of `m_base` (from white without one).
    bool Ink(int x, int y) const
    {
        const size_t i = (size_t)y * m_width + x;
        const uint32_t base = m_base ? m_base->m_bits[i] : 0xFFFFFF;
        return (m_bits[i] & 0xFFFFFF) != (base & 0xFFFFFF);
    }
    void SetBase(const Pixels* base) { m_base = base; }
    bool Red(int x, int y) const
    {
        uint32_t p = m_bits[(size_t)y * m_width + x];
        return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80;
    }
    // Ink pixels inside `r`, and outside it anywhere.
    int InkIn(const CRect& r) const { return Count(r, true); }
    int InkOutside(const CRect& r) const { return Count(r, false); }
    bool AnyRedIn(const CRect& r) const
    {
        for (int y = std::max(0, (int)r.top); y < std::min(m_height, (int)r.bottom); ++y)
            for (int x = std::max(0, (int)r.left); x < std::min(m_width, (int)r.right); ++x)
                if (Red(x, y))
                    return true;
        return false;
    }

private:
    int Count(const CRect& r, bool inside) const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Ink(x, y) && (r.PtInRect(CPoint(x, y)) != FALSE) == inside)
                    ++n;
        return n;
    }
    int m_width, m_height;
    std::vector<uint32_t> m_bits;
    const Pixels* m_base = nullptr;
};

// What GDI says about a font of the style at the view's 1:1 zoom, on the view's context.
struct Measures {
    int lh = 0, ave = 0;
    std::vector<int> widths;
};

class TextBoxView : public ShapeViewTest {
protected:
    CTranspText* AddText(const TEXTSTYLE& style, const char* text, POINT anchorPx)
    {
        auto* t = new CTranspText(m_view, anchorPx.x * 1000, anchorPx.y * 1000, style, text, 0, TRUE);
        t->SetTextStyle(style, FALSE);
        m_doc->GetObjectsList(0)->AddTail(t);
        return t;
    }
    Measures Measure(CTranspText* t)
    {
        Measures m;
        CClientDC dc(m_view);
        CFont font;
        LOGFONTA lf = t->GetTextStyle().logFont;
        EXPECT_TRUE(font.CreatePointFontIndirect(&lf, &dc));
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), (HFONT)font);
        TEXTMETRICA tm;
        ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
        m.lh = tm.tmHeight;
        m.ave = tm.tmAveCharWidth;
        for (int i = 0; i < t->GetLineCount(); ++i) {
            CString line = t->GetLine(i);
            SIZE size;
            ::GetTextExtentPoint32A(dc.GetSafeHdc(), line, line.GetLength(), &size);
            m.widths.push_back(size.cx);
        }
        ::SelectObject(dc.GetSafeHdc(), old);
        return m;
    }
    // The layout the view's drawing makes, on a context of the view.
    TEXTLAYOUT Layout(CTranspText* t)
    {
        CClientDC dc(m_view);
        CFont font;
        LOGFONTA lf = t->GetTextStyle().logFont;
        font.CreatePointFontIndirect(&lf, &dc);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), (HFONT)font);
        TEXTLAYOUT layout;
        t->LayoutOnView(&dc, layout);
        ::SelectObject(dc.GetSafeHdc(), old);
        return layout;
    }
    void Paint()
    {
        if (!::IsWindowVisible(m_frame->GetSafeHwnd()))
            m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        ::InvalidateRect(m_view->GetSafeHwnd(), nullptr, TRUE);
        ::UpdateWindow(m_view->GetSafeHwnd());
        ::GdiFlush();
    }
    // The view's pixels; ink is what differs from the view painted without objects.
    Pixels Grab()
    {
        CSize c = Client();
        HDC dc = ::GetDC(m_view->GetSafeHwnd());
        Pixels p(dc, c.cx, c.cy);
        ::ReleaseDC(m_view->GetSafeHwnd(), dc);
        p.SetBase(m_empty.get());
        return p;
    }
    // Paints the view before any object is added, as the base of Grab.
    void PaintEmpty()
    {
        Paint();
        m_empty.reset();
        m_empty = std::make_unique<Pixels>(Grab());
    }
    std::unique_ptr<Pixels> m_empty;
};

std::string Str(const RECT& r)
{
    char text[64];
    snprintf(text, sizeof text, "(%ld,%ld,%ld,%ld)", (long)r.left, (long)r.top, (long)r.right, (long)r.bottom);
    return text;
}

// Orientation, alignment and stepping of two lines hung from the view point (150, 150). The
// expected origins and rectangles are written from the GDI measures: lh the line height, w0 and
// w1 the line widths, W the widest.
TEST_F(TextBoxView, LinesLaidOutByOrientationAndAlignment)
{
    struct M {
        int lh, w0, w1, W;
    };
    using Expect = std::function<std::vector<RECT>(const M&)>;   // line 0 origin, line 1 origin,
                                                               // text rect, header rect, frame
    const int x = 150, y = 150;
    const struct {
        const char* what;
        int orientation, alignment;
        Expect expect;
    } cases[] = {
        {"0 left", 0, 0,
         [&](const M& m) {
             return std::vector<RECT>{{x, y - m.lh, 0, 0},
                                      {x, y, 0, 0},
                                      {x, y - m.lh, x + m.W, y + m.lh},
                                      {x - m.lh, y - m.lh, x - 2, y + m.lh},
                                      {x, y - m.lh, x + m.W, y + m.lh}};
         }},
        {"0 centre", 0, 1,
         [&](const M& m) {
             return std::vector<RECT>{{x + (m.W - m.w0) / 2, y - m.lh, 0, 0},
                                      {x + (m.W - m.w1) / 2, y, 0, 0},
                                      {x, y - m.lh, x + m.W, y + m.lh},
                                      {x - m.lh, y - m.lh, x - 2, y + m.lh},
                                      {x, y - m.lh, x + m.W, y + m.lh}};
         }},
        {"0 right", 0, 2,
         [&](const M& m) {
             return std::vector<RECT>{{x + m.W - m.w0, y - m.lh, 0, 0},
                                      {x + m.W - m.w1, y, 0, 0},
                                      {x, y - m.lh, x + m.W, y + m.lh},
                                      {x - m.lh, y - m.lh, x - 2, y + m.lh},
                                      {x, y - m.lh, x + m.W, y + m.lh}};
         }},
        {"1 right", 1, 2,
         [&](const M& m) {
             return std::vector<RECT>{{x - m.lh, y - (m.W - m.w0), 0, 0},
                                      {x, y - (m.W - m.w1), 0, 0},
                                      {x - m.lh, y - m.W, x + m.lh, y},
                                      {x - 2 * m.lh, y - m.W, x - m.lh - 2, y},
                                      {x - m.lh, y - m.W, x + m.lh, y}};
         }},
        {"2 centre", 2, 1,
         [&](const M& m) {
             return std::vector<RECT>{{x + m.lh, y + (m.W - m.w0) / 2, 0, 0},
                                      {x, y + (m.W - m.w1) / 2, 0, 0},
                                      {x - m.lh, y, x + m.lh, y + m.W},
                                      {x - 2 * m.lh, y, x - m.lh - 2, y + m.W},
                                      {x - m.lh, y, x + m.lh, y + m.W}};
         }},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        CTranspText* t = AddText(Style(16, c.orientation, c.alignment), "Wide line here\r\nab c", {x, y});
        Measures g = Measure(t);
        ASSERT_GT(g.widths[0] - g.widths[1], 20) << "the lines differ in width";
        M m = {g.lh, g.widths[0], g.widths[1], std::max(g.widths[0], g.widths[1])};
        std::vector<RECT> want = c.expect(m);
        TEXTLAYOUT l = Layout(t);
        ASSERT_EQ(2u, l.lines.size());
        EXPECT_EQ(g.lh, l.lh) << c.what;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(want[i].left, l.lines[i].x) << c.what << " line " << i;
            EXPECT_EQ(want[i].top, l.lines[i].y) << c.what << " line " << i;
            EXPECT_EQ(g.widths[i], l.lines[i].width) << c.what << " line " << i;
            EXPECT_EQ(g.lh, l.lines[i].height);
        }
        CRect text, header;
        t->GetTextRect(&text);
        t->GetHeaderRect(&header);
        EXPECT_EQ(Str(want[2]), Str(text)) << c.what;
        EXPECT_EQ(Str(want[3]), Str(header)) << c.what;
        EXPECT_EQ(Str(want[4]), Str(l.frame)) << c.what;
        CRect bounds, repaint;
        t->GetBoundsRect(&bounds);
        t->GetRepaintRect(&repaint);
        EXPECT_EQ(Str(CRect(header.left, text.top, text.right, text.bottom)), Str(bounds)) << c.what;
        EXPECT_EQ(Str(CRect(bounds.left - 6, bounds.top - 5, bounds.right + 6, bounds.bottom + 5)), Str(repaint));
        TearDown();
    }
}

TEST_F(TextBoxView, EmptyLineMarkerAndEmptyLines)
{
    OpenPage(1);
    CTranspText* t = AddText(Style(12), "a\r\n\r\nb", {100, 100});
    TEXTLAYOUT l = Layout(t);
    ASSERT_EQ(3u, l.lines.size());
    EXPECT_EQ(0, l.lines[1].width) << "an empty line inside the text";
    EXPECT_EQ(0, l.lines[1].count);
    EXPECT_EQ(0, t->GetStringSize("").cx);
    EXPECT_EQ(t->GetStringSize("\xB6").cy, t->GetStringSize("").cy) << "the marker's height";
    t->SetText("", FALSE);
    l = Layout(t);
    ASSERT_EQ(1u, l.lines.size());
    EXPECT_EQ(1, l.lines[0].count);
    EXPECT_EQ(t->GetStringSize("\xB6").cx, l.lines[0].width) << "the marker is measured";
}

TEST_F(TextBoxView, SteppedCharactersIgnoreGlyphWidths)
{
    // 0.25 inch at 100 dots per inch: 25 view pixels a character at 1:1, 50 at 2:1.
    const struct {
        int zoom, orientation, step;
    } cases[] = {{1, 0, 25}, {2, 0, 50}, {1, 1, 25}, {1, 2, 25}};
    for (const auto& c : cases) {
        OpenPage(c.zoom);
        TEXTSTYLE s = Style(12, c.orientation);
        s.stepped = 1;
        s.charStep = 25000;
        CTranspText* t = AddText(s, "iWi", {100, 100});
        EXPECT_EQ(3 * c.step, t->GetStringSize("iWi").cx) << c.zoom;
        CRect text;
        t->GetTextRect(&text);
        EXPECT_EQ(3 * c.step, c.orientation == 0 ? text.Width() : text.Height()) << c.orientation;
        TearDown();
    }
}

TEST_F(TextBoxView, DrawsInsideItsRectangleOnly)
{
    for (int orientation = 0; orientation < 3; ++orientation) {
        OpenPage(1);
        PaintEmpty();
        CTranspText* t = AddText(Style(20, orientation), "HH\r\nHHHH", {150, 100});
        Paint();
        CRect text;
        t->GetTextRect(&text);
        Pixels p = Grab();
        EXPECT_GT(p.InkIn(text), 20) << orientation;
        EXPECT_TRUE(p.AnyRedIn(text)) << orientation;
        EXPECT_EQ(0, p.InkOutside(text)) << orientation << " " << Str(text);
        TearDown();
    }
}

TEST_F(TextBoxView, TurnedTextStartsOnItsSideOfTheAnchor)
{
    // One short line: orientation 1 lies left of and above the anchor, 2 right of and below.
    const struct {
        int orientation;
        CRect side;   // relative to the anchor, in lines (lh) and widths (W)
    } cases[] = {{1, CRect(-1, -1, 0, 0)}, {2, CRect(0, 0, 1, 1)}, {0, CRect(0, -1, 1, 0)}};
    for (const auto& c : cases) {
        OpenPage(1);
        PaintEmpty();
        CTranspText* t = AddText(Style(20, c.orientation), "HHH", {200, 100});
        Measures g = Measure(t);
        Paint();
        const int lh = g.lh, W = g.widths[0];
        const int ax = 200, ay = 100;
        CRect expect;
        if (c.orientation == 0)
            expect = CRect(ax, ay - lh, ax + W, ay);
        else
            expect = CRect(ax + c.side.left * lh, ay + c.side.top * W, ax + c.side.right * lh, ay + c.side.bottom * W);
        Pixels p = Grab();
        EXPECT_GT(p.InkIn(expect), 20) << c.orientation;
        EXPECT_EQ(0, p.InkOutside(expect)) << c.orientation << " " << Str(expect);
        TearDown();
    }
}

TEST_F(TextBoxView, FieldFrameAndMarker)
{
    const struct {
        const char* what;
        const char* text;
        BOOL field, stepped;
        bool frame, ink;
    } cases[] = {
        {"empty plain box shows the marker", "", FALSE, FALSE, false, true},
        {"empty field: frame, no marker", "", TRUE, FALSE, true, false},
        {"empty stepped field shows the marker", "", TRUE, TRUE, true, true},
        {"filled field: no frame", "Hi", TRUE, FALSE, false, true},
    };
    for (const auto& c : cases) {
        OpenPage(1);
        PaintEmpty();
        TEXTSTYLE s = Style(20);
        s.stepped = c.stepped;
        s.charStep = 20000;
        CTranspText* t = AddText(s, c.text, {150, 150});
        t->SetField(c.field);
        Paint();
        TEXTLAYOUT l = Layout(t);
        const CRect e(l.frame);
        Pixels p = Grab();
        // The frame's left edge runs two pixels before the text.
        int edge = 0;
        for (int yy = e.top; yy < e.bottom; ++yy)
            edge += p.Ink(e.left - 2, yy);
        EXPECT_EQ(c.frame ? e.Height() : 0, edge) << c.what;
        CRect inner(e.left, e.top + 1, e.right - 1, e.bottom - 1);
        EXPECT_EQ(c.ink, p.AnyRedIn(inner)) << c.what;
        TearDown();
    }
}

TEST_F(TextBoxView, CaretIsClampedAndPlacedAtTheLineEnd)
{
    OpenPage(1);
    CTranspText* t = AddText(Style(16), "abc\r\nde", {100, 100});
    m_frame->ShowWindow(SW_SHOW);
    m_view->SetFocus();
    ASSERT_EQ(m_view->GetSafeHwnd(), ::GetFocus());
    t->SetFocused(TRUE);
    t->SetCaret({9, 4});
    Measures g = Measure(t);
    int caret[4] = {-1, -1, -1, -1};
    {
        CClientDC dc(m_view);
        t->DrawOnView(&dc, FALSE, CTranspText::DRAW_LINES, caret);
    }
    EXPECT_EQ(2, t->GetCaret().x) << "the column is stored clamped";
    EXPECT_EQ(1, t->GetCaret().y);
    EXPECT_EQ(g.ave / 8, caret[0]);
    EXPECT_EQ(g.lh, caret[1]);
    EXPECT_EQ(100 + g.widths[1], caret[2]);
    EXPECT_EQ(100, caret[3]) << "the second line's top is the anchor";

    t->SetSelected(TRUE);
    int none[4] = {-1, -1, -1, -1};
    {
        CClientDC dc(m_view);
        t->DrawOnView(&dc, FALSE, CTranspText::DRAW_LINES, none);
    }
    EXPECT_EQ(-1, none[0]) << "a selected text shows no caret";
}

// Print drawing into a memory context of the screen's resolution.
class TextBoxPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        HDC screen = ::GetDC(nullptr);
        m_mem = ::CreateCompatibleDC(screen);
        m_bmp = ::CreateCompatibleBitmap(screen, kSize, kSize);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_mem, m_bmp);
        ::PatBlt(m_mem, 0, 0, kSize, kSize, WHITENESS);
        m_dc.Attach(m_mem);
        m_dc.m_hAttribDC = m_mem;
        m_dc.m_bPrinting = TRUE;
        m_dpi = ::GetDeviceCaps(m_mem, LOGPIXELSY);
    }
    void TearDown() override
    {
        m_dc.Detach();
        ::SelectObject(m_mem, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_mem);
    }
    // The line height and text width of a point font of `lfHeight` tenths on the context.
    CSize Font(const TEXTSTYLE& s, int lfHeight, const char* text)
    {
        LOGFONTA lf = s.logFont;
        lf.lfHeight = lfHeight;
        CFont font;
        font.CreatePointFontIndirect(&lf, &m_dc);
        HGDIOBJ old = ::SelectObject(m_mem, (HFONT)font);
        TEXTMETRICA tm;
        ::GetTextMetricsA(m_mem, &tm);
        SIZE size;
        ::GetTextExtentPoint32A(m_mem, text, (int)std::strlen(text), &size);
        ::SelectObject(m_mem, old);
        return CSize(size.cx, tm.tmHeight);
    }
    static const int kSize = 300;
    HDC m_mem = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
    int m_dpi = 96;
};

TEST_F(TextBoxPrint, LaidOutAtTheGivenResolution)
{
    const struct {
        bool half;   // at half the context's resolution, else at its own
        BOOL selected;
    } cases[] = {{false, FALSE}, {false, TRUE}, {true, FALSE}, {true, TRUE}};
    for (const auto& c : cases) {
        const int resolution = c.half ? m_dpi / 2 : 0;
        ::PatBlt(m_mem, 0, 0, kSize, kSize, WHITENESS);
        TEXTSTYLE s = Style(20);
        CTranspText t(nullptr, 100000, 100000, s, "HHH", 0, TRUE);
        t.SetTextStyle(s, FALSE);
        t.SetSelected(c.selected);
        CSize res(resolution, resolution);
        t.Draw(&m_dc, TRUE, resolution ? &res : nullptr);
        const int dpi = resolution ? resolution : m_dpi;
        const int lfHeight = resolution ? Round(-200.0 * resolution / m_dpi) : -200;
        CSize f = Font(s, lfHeight, "HHH");
        const CRect expect(dpi, dpi - f.cy, dpi + f.cx, dpi);   // the anchor is one inch in
        Pixels p(m_mem, kSize, kSize);
        EXPECT_GT(p.InkIn(expect), 20) << dpi;
        EXPECT_TRUE(p.AnyRedIn(expect));
        EXPECT_EQ(0, p.InkOutside(expect)) << dpi << " selected " << c.selected << " " << Str(expect);
    }
}

TEST_F(TextBoxPrint, EmptyTextDrawsNothing)
{
    CTranspText t(nullptr, 50000, 50000, Style(20), nullptr, 0, TRUE);
    t.SetField(TRUE);
    t.Draw(&m_dc, TRUE, nullptr);
    Pixels p(m_mem, kSize, kSize);
    EXPECT_EQ(0, p.InkOutside(CRect(0, 0, 0, 0)));
}

TEST_F(TextBoxPrint, SteppedCharactersAtFixedDistances)
{
    // A step of 0.25 inch at 100 dots per inch puts the characters 25 pixels apart.
    TEXTSTYLE s = Style(12);
    s.stepped = 1;
    s.charStep = 25000;
    CTranspText t(nullptr, 100000, 100000, s, "lll", 0, TRUE);
    t.SetTextStyle(s, FALSE);
    CSize res(100, 100);
    t.Draw(&m_dc, TRUE, &res);
    Pixels p(m_mem, kSize, kSize);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(p.InkIn(CRect(100 + 25 * i, 60, 100 + 25 * i + 8, 100)), 0) << "character " << i;
        EXPECT_EQ(0, p.InkIn(CRect(100 + 25 * i + 9, 60, 100 + 25 * i + 25, 100))) << "gap after " << i;
    }
}

// A text field on the view: its text clipped to the frame at two zooms, the idle dotted outline
// around it, and the text scrolled to keep the caret inside while it is edited.
TEST_F(TextBoxView, TextFieldClipsItsTextToTheFrame)
{
    for (int zoom : {1, 2}) {
        OpenPage(zoom);
        PaintEmpty();
        auto* field = new CTranspTextField(m_view, 40000, 40000, Style(20), 0);
        field->SetFrame(CRect(40000, 40000, 100000, 70000));
        field->SetText("WWWWWWWWWWWWWWWWWWWW\r\nWWWWWWWWWWWWWWWWWWWW\r\nW", FALSE);
        m_doc->GetObjectsList(0)->AddTail(field->GetFrameObject());
        Paint();
        Pixels p = Grab();
        const CRect f(40 * zoom, 40 * zoom, 100 * zoom, 70 * zoom);
        EXPECT_TRUE(p.AnyRedIn(f)) << zoom;
        for (const CRect& outside : {CRect(0, 0, 400, f.top), CRect(0, f.bottom, 400, 300), CRect(0, 0, f.left, 300),
                                     CRect(f.right, 0, 400, 300)})
            EXPECT_FALSE(p.AnyRedIn(outside)) << "zoom " << zoom << " red in " << Str(outside);
        // The idle outline: a dotted line 5 pixels outside the frame (one more at 2:1, where
        // the grown rectangle goes through page pixels).
        int dots = 0;
        for (int x = f.left - 6; x <= f.left - 5; ++x) {
            int column = 0;
            for (int y = f.top; y < f.bottom; ++y)
                column += p.Ink(x, y);
            dots = std::max(dots, column);
        }
        EXPECT_GT(dots, f.Height() / 4) << zoom;
        EXPECT_LT(dots, f.Height()) << "dotted, not solid: " << zoom;
        EXPECT_EQ(1, field->GetTextObject()->GetUndoCount()) << "the first drawing records a step in the one history";
        TearDown();
    }
}

TEST_F(TextBoxView, TextFieldScrollsToKeepTheCaretInside)
{
    OpenPage(1);
    auto* field = new CTranspTextField(m_view, 40000, 40000, Style(20), 0);
    field->SetFrame(CRect(40000, 40000, 100000, 80000));
    field->SetText("WWWWWWWWWWWWWWWWWWWW", FALSE);
    m_doc->GetObjectsList(0)->AddTail(field->GetFrameObject());
    m_frame->ShowWindow(SW_SHOW);
    m_view->SetFocus();
    ASSERT_EQ(m_view->GetSafeHwnd(), ::GetFocus());
    field->SetFocused(TRUE);
    field->SetCaret({20, 0});
    Paint();
    EXPECT_LT(field->GetScrollOffset().x, -60000) << "typed past the right edge, the text moves left";
    POINT caret;
    ::GetCaretPos(&caret);
    EXPECT_NEAR(100, caret.x, 2) << "the caret's right edge on the frame's right edge";
    field->OnChar(VK_HOME, 1, 1);
    Paint();
    EXPECT_EQ(0, field->GetScrollOffset().x) << "Home brings the text back";
    ::GetCaretPos(&caret);
    EXPECT_EQ(40, caret.x);
    // Unfocused, the next drawing forgets the offset.
    field->SetCaret({20, 0});
    Paint();
    ASSERT_LT(field->GetScrollOffset().x, 0);
    field->SetFocused(FALSE);
    Paint();
    EXPECT_EQ(0, field->GetScrollOffset().x);
}

// Printed at two resolutions the field's text stays inside the frame's place on paper.
TEST_F(TextBoxView, TextFieldPrintsClippedToItsFrame)
{
    OpenPage(1);
    const int kW = 450, kH = 220;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, kW, kH);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC dc;
    dc.Attach(mem);
    dc.m_hAttribDC = mem;
    dc.m_bPrinting = TRUE;
    CTranspTextField field(m_view, 100000, 50000, Style(20), 0);
    field.SetFrame(CRect(100000, 50000, 200000, 80000));   // 1 to 2 inch across, 0.5 to 0.8 down
    field.SetText("WWWWWWWWWWWWWWWWWWWW", FALSE);
    for (int res : {100, 200}) {
        ::PatBlt(mem, 0, 0, kW, kH, WHITENESS);
        CSize resolution(res, res);
        field.GetFrameObject()->Draw(&dc, TRUE, &resolution);
        Pixels p(mem, kW, kH);
        const CRect r(res, res / 2, 2 * res, res * 8 / 10);
        EXPECT_TRUE(p.AnyRedIn(r)) << res;
        EXPECT_GT(p.InkIn(r), 20) << res;
        EXPECT_EQ(0, p.InkOutside(r)) << res << " " << Str(r);
    }
    EXPECT_EQ(100000, field.GetAnchor().x) << "printing puts the anchor back";
    dc.Detach();
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
}

}  // namespace
