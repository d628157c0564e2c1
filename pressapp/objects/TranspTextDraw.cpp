// CTranspText: line layout and drawing on the view, on a printer and on a PDF page.
#include <algorithm>
#include <cstring>
#include "MyProcs.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "ViewHandle.h"

namespace {

// A point font made from `lf` for `pDC` and selected into it while the guard lives.
class SelectedFont {
public:
    SelectedFont(CDC* pDC, const LOGFONTA& lf) : m_dc(pDC->GetSafeHdc())
    {
        if (m_font.CreatePointFontIndirect(&lf, pDC))
            m_old = ::SelectObject(m_dc, (HFONT)m_font);
    }
    ~SelectedFont()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    CFont m_font;
    HGDIOBJ m_old = nullptr;
};

int ExtentOf(HDC dc, const char* text)
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &size);
    return size.cx;
}

void LineOut(CDC* pDC, int x, int y, const char* text, BOOL stepped, POINT step)
{
    if (stepped)
        CTranspText::SteppedTextOut(pDC, x, y, step, text);
    else
        ::TextOutA(pDC->GetSafeHdc(), x, y, text, (int)std::strlen(text));
}

}  // namespace

// --- Layout ----------------------------------------------------------------------------------

int CTranspText::GetViewLineExtent()
{
    CRect r(0, 0, 0, 0);
    GetTextRect(&r);
    return Orientation() == 0 ? r.Width() : r.Height();
}

int CTranspText::ViewStep()
{
    POINT step = {m_TextStyle.charStep, m_TextStyle.charStep};
    UnitToPage(&step);
    PageToView(&step);
    return Orientation() == 0 ? step.x : step.y;
}

POINT CTranspText::StepVector(int s) const
{
    switch (Orientation()) {
    case 1:
        return {0, -s};
    case 2:
        return {0, s};
    default:
        return {s, 0};
    }
}

void CTranspText::PlaceLines(TEXTLAYOUT& layout, int extent) const
{
    layout.extent = extent;
    const int lh = layout.lh;
    const POINT start = layout.start;
    const int orientation = Orientation();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        LINEINFO& line = layout.lines[i];
        int o = 0;
        if (m_TextStyle.alignment == 1)
            o = (extent - line.width) / 2;
        else if (m_TextStyle.alignment == 2)
            o = extent - line.width;
        const int along = (int)i * lh;
        switch (orientation) {
        case 1:
            line.x = start.x + along;
            line.y = start.y - o;
            break;
        case 2:
            line.x = start.x - along;
            line.y = start.y + o;
            break;
        default:
            line.x = start.x + o;
            line.y = start.y + along;
            break;
        }
    }
    const int across = (int)layout.lines.size() * lh;
    switch (orientation) {
    case 1:
        layout.frame = {start.x, start.y - extent, start.x + across, start.y};
        break;
    case 2:
        layout.frame = {start.x - across, start.y, start.x, start.y + extent};
        break;
    default:
        layout.frame = {start.x, start.y, start.x + extent, start.y + across};
        break;
    }
}

namespace {

// The first line's origin for an anchor at `a`.
POINT FirstLineStart(int orientation, POINT a, int lh)
{
    switch (orientation) {
    case 1:
        return {a.x - lh, a.y};
    case 2:
        return {a.x + lh, a.y};
    default:
        return {a.x, a.y - lh};
    }
}

}  // namespace

void CTranspText::LayoutOnView(CDC* pDC, TEXTLAYOUT& layout)
{
    HDC dc = pDC->GetSafeHdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    layout.lh = tm.tmHeight;
    layout.ave = tm.tmAveCharWidth;
    POINT a = m_ptAnchor;
    UnitToPage(&a);
    PageToView(&a);
    layout.step = ViewStep();
    layout.start = FirstLineStart(Orientation(), a, layout.lh);
    layout.lines.clear();
    // The widths are kept per font: the context's font names it.
    LOGFONTA font = {};
    HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_FONT);
    const BOOL cached = selected && ::GetObjectA(selected, sizeof font, &font) == (int)sizeof font;
    if (cached)
        m_LayoutWidths.UseFont(font);
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const CString& text = m_Lines[i];
        LINEINFO line = {};
        line.count = GetCharCount(text);
        line.height = layout.lh;
        if (IsStepped()) {
            line.width = layout.step * line.count;
        } else {
            int width = 0;
            if (!cached || !m_LayoutWidths.Find(i, text, width)) {
                width = ExtentOf(dc, text);
                if (cached)
                    m_LayoutWidths.Store(i, text, width);
            }
            line.width = width;
        }
        layout.lines.push_back(line);
    }
    PlaceLines(layout, GetViewLineExtent());
}

void CTranspText::LayoutForPrint(CDC* pDC, CSize dpi, TEXTLAYOUT& layout)
{
    HDC dc = pDC->GetSafeHdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    layout.lh = tm.tmHeight;
    layout.ave = tm.tmAveCharWidth;
    const double f = GetUnitScale();
    POINT a = {Round(m_ptAnchor.x * f * dpi.cx), Round(m_ptAnchor.y * f * dpi.cy)};
    layout.step = Round(m_TextStyle.charStep * f * (Orientation() == 0 ? dpi.cx : dpi.cy));
    layout.start = FirstLineStart(Orientation(), a, layout.lh);
    layout.lines.clear();
    int widest = 0;
    for (const CString& text : m_Lines) {
        LINEINFO line = {};
        line.count = GetCharCount(text);
        line.height = layout.lh;
        line.width = IsStepped() ? layout.step * line.count : ExtentOf(dc, text);
        widest = std::max(widest, (int)line.width);
        layout.lines.push_back(line);
    }
    PlaceLines(layout, widest);
}

// --- Drawing ---------------------------------------------------------------------------------

void CTranspText::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspText::Draw")
        if (bPrint)
            DrawText(pDC, pResolution);
        else
            DrawOnView(pDC, TRUE, DRAW_LINES | DRAW_CARET, nullptr);
    DEF_CATCH_VOID
}

void CTranspText::DrawOnPDFPage(CDC* pDC, IDispatch*, CSize)
{
    DEF_TRY("CTranspText::DrawOnPDFPage")
        Draw(pDC, TRUE, nullptr);
    DEF_CATCH_VOID
}

void CTranspText::DrawOnView(CDC* pDC, BOOL bDrawFrame, UINT options, int* pCaret)
{
    DEF_TRY("CTranspText::DrawOnView")
        if (!pDC || !pDC->GetSafeHdc() || pDC->IsPrinting() || m_Lines.empty())
            return;
        HDC dc = pDC->GetSafeHdc();
        if ((options & DRAW_CARET) && m_bFocused)
            HideViewCaret();
        const int saved = ::SaveDC(dc);
        LOGFONTA lf = m_TextStyle.logFont;
        lf.lfHeight = Round(lf.lfHeight * GetFontScaleFactor(m_pView));
        TEXTLAYOUT layout;
        {
            SelectedFont font(pDC, lf);
            LayoutOnView(pDC, layout);
            if (options & DRAW_LINES)
                DrawLinesAndSelection(pDC, layout);
            DrawCaret(layout, options, pCaret, pDC);
        }
        if (bDrawFrame)
            DrawFrame(pDC, layout);
        ::RestoreDC(dc, saved);
    DEF_CATCH_VOID
}

void CTranspText::DrawLinesAndSelection(CDC* pDC, const TEXTLAYOUT& layout)
{
    HDC dc = pDC->GetSafeHdc();
    ClampPositions();
    POINT s = m_SelStart, e = m_SelEnd;
    NormalizeCaretPositions(s, e);
    const BOOL selection = HasSelection();
    const BOOL stepped = IsStepped();
    const POINT step = StepVector(layout.step);
    const int orientation = Orientation();
    ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
    auto along = [&](const LINEINFO& line, int d) -> POINT {
        switch (orientation) {
        case 1:
            return {line.x, line.y - d};
        case 2:
            return {line.x, line.y + d};
        default:
            return {line.x + d, line.y};
        }
    };
    // Only the lines the clipping lets through are drawn: a repaint of one line of a long text
    // draws that line.
    RECT clip = {0, 0, 0, 0};
    const int clipKind = ::GetClipBox(dc, &clip);
    auto visible = [&](const LINEINFO& line) {
        if (clipKind == ERROR)
            return true;
        if (clipKind == NULLREGION)
            return false;
        const int lh = layout.lh;
        RECT cell;
        switch (orientation) {
        case 1:
            cell = {line.x, line.y - line.width, line.x + lh, line.y};
            break;
        case 2:
            cell = {line.x - lh, line.y, line.x, line.y + line.width};
            break;
        default:
            cell = {line.x, line.y, line.x + line.width, line.y + lh};
            break;
        }
        // Room for glyphs that reach beyond their cell (italics, overhangs).
        ::InflateRect(&cell, lh, lh);
        RECT meet;
        return ::IntersectRect(&meet, &cell, &clip) != FALSE;
    };
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const CString& text = m_Lines[i];
        const LINEINFO& line = layout.lines[i];
        if (!visible(line))
            continue;
        const int count = line.count;
        int from = 0, to = 0;
        if (selection) {
            const int li = (int)i;
            if (li == s.y) {
                from = s.x;
                to = count;
            }
            if (li == e.y)
                to = e.x;
            if (li > s.y && li < e.y)
                to = count;
        }
        // A selection start beyond its line selects nothing of it.
        from = std::min(std::max(from, 0), count);
        to = std::min(std::max(to, from), count);
        CString left = ExtractLeftChar(text, from);
        CString middle = ExtractMidChar(text, from, to - from);
        CString right = ExtractRightChar(text, count - to);
        const int leftWidth = stepped ? from * layout.step : ExtentOf(dc, left);
        if (from != 0) {
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, m_TextStyle.color);
            LineOut(pDC, line.x, line.y, left, stepped, step);
        }
        if (to != from) {
            ::SetBkMode(dc, OPAQUE);
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
            POINT at = along(line, leftWidth);
            LineOut(pDC, at.x, at.y, middle, stepped, step);
        }
        if (count != to) {
            // Only the marker itself hides, never a user's 0xB6 character.
            const BOOL hiddenMarker = m_bIsField && !stepped && m_bMarker;
            if (!hiddenMarker) {
                const int middleWidth = stepped ? (to - from) * layout.step : ExtentOf(dc, middle);
                ::SetBkMode(dc, TRANSPARENT);
                ::SetTextColor(dc, m_TextStyle.color);
                POINT at = along(line, leftWidth + middleWidth);
                LineOut(pDC, at.x, at.y, right, stepped, step);
            }
        }
    }
}

void CTranspText::DrawCaret(const TEXTLAYOUT& layout, UINT options, int* pCaret, CDC* pDC)
{
    ClampPositions();
    HWND view = GetViewHwnd();
    const BOOL viewHasFocus = view && ::GetFocus() == view;
    if (m_bSelected) {
        if (viewHasFocus)
            ::HideCaret(view);
        return;
    }
    if (!m_bFocused || !viewHasFocus)
        return;
    const LINEINFO& line = layout.lines[m_Caret.y];
    const int column = m_Caret.x;
    const int d = IsStepped() ? layout.step * column
                              : ExtentOf(pDC->GetSafeHdc(), ExtractLeftChar(m_Lines[m_Caret.y], column));
    const int lh = layout.lh, thin = layout.ave / 8;
    int w, h;
    POINT at;
    switch (Orientation()) {
    case 1:
        w = lh, h = thin, at = {line.x, line.y - d};
        break;
    case 2:
        w = lh, h = thin, at = {line.x - lh, line.y + d};
        break;
    default:
        w = thin, h = lh, at = {line.x + d, line.y};
        break;
    }
    ViewToClient(&at);
    if (pCaret) {
        pCaret[0] = w;
        pCaret[1] = h;
        pCaret[2] = at.x;
        pCaret[3] = at.y;
    }
    if (options & DRAW_CARET) {
        ::CreateCaret(view, nullptr, w, h);
        ::SetCaretPos(at.x, at.y);
        ::ShowCaret(view);
        if (HasSelection() && !m_bOwnDrag)
            ::HideCaret(view);
    }
}

void CTranspText::DrawFrame(CDC* pDC, const TEXTLAYOUT& layout)
{
    if (!(m_bFocused || m_bSelected || m_bIsField) || m_bFrameSuppressed)
        return;
    HDC dc = pDC->GetSafeHdc();
    const RECT& e = layout.frame;
    const RECT header = {e.left - layout.lh, e.top, e.left - 2, e.bottom};
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    if (m_bSelected) {
        DrawSelectFrame(pDC, e, FALSE);
    } else {
        const BOOL focused = m_bFocused != 0;
        if (focused || IsEmpty()) {
            HPEN pen = ::CreatePen(focused ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
            HGDIOBJ oldPen = ::SelectObject(dc, pen);
            // Each side dotted from its left or top end, so that a side keeps its dots
            // where the box grows or shrinks at the right.
            const int l = e.left - 2, t = e.top, r = e.right - 1, b = e.bottom - 1;
            const POINT sides[4][2] = {{{l, t}, {r + 1, t}}, {{l, b}, {r + 1, b}}, {{l, t}, {l, b + 1}},
                                       {{r, t}, {r, b + 1}}};
            for (const auto& side : sides) {
                ::MoveToEx(dc, side[0].x, side[0].y, nullptr);
                ::LineTo(dc, side[1].x, side[1].y);
            }
            if (focused)
                ::Rectangle(dc, header.left, header.top, header.right, header.bottom);
            ::SelectObject(dc, oldPen);
            ::DeleteObject(pen);
        }
    }
    ::SelectObject(dc, oldBrush);
}

void CTranspText::DrawText(CDC* pDC, const CSize* pResolution)
{
    DEF_TRY("CTranspText::DrawText")
        if (!pDC || !pDC->GetSafeHdc() || IsEmpty())
            return;
        HDC dc = pDC->GetSafeHdc();
        const int saved = ::SaveDC(dc);
        CSize dpi(::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY));
        double factor = 1.0;
        if (pResolution && pResolution->cx > 0 && pResolution->cy > 0 && dpi.cy > 0) {
            factor = pResolution->cy / (double)dpi.cy;
            dpi = *pResolution;
        }
        LOGFONTA lf = m_TextStyle.logFont;
        lf.lfHeight = Round(lf.lfHeight * factor);
        {
            SelectedFont font(pDC, lf);
            TEXTLAYOUT layout;
            LayoutForPrint(pDC, dpi, layout);
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, m_TextStyle.color);
            const POINT step = StepVector(layout.step);
            for (size_t i = 0; i < m_Lines.size(); ++i)
                LineOut(pDC, layout.lines[i].x, layout.lines[i].y, m_Lines[i], IsStepped(), step);
        }
        ::RestoreDC(dc, saved);
    DEF_CATCH_VOID
}

void CTranspText::SteppedTextOut(CDC* pDC, int x, int y, POINT step, const char* text)
{
    DEF_TRY("CTranspText::SteppedTextOut")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc || !text)
            return;
        const int count = GetCharCount(text);
        for (int i = 0; i < count; ++i) {
            CString one = ExtractMidChar(text, i, 1);
            ::TextOutA(dc, x + i * step.x, y + i * step.y, one, one.GetLength());
        }
    DEF_CATCH_VOID
}

int CTranspText::DrawSteppedText(CDC* pDC, int x, int y, const char* text, int step)
{
    DEF_TRY("CTranspText::DrawSteppedText")
        SteppedTextOut(pDC, x, y, POINT{step, 0}, text);
        return GetCharCount(text) * step;
    DEF_CATCH(0)
}
