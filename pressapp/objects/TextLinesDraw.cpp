// CTextLines: line layout and the lines drawn with their selection; see TextLines.h.
#include <algorithm>
#include <cstring>
#include "MyProcs.h"
#include "TextLines.h"
#include "TextWidthCache.h"
#include "UtilFn.h"
#include "ViewHandle.h"

CSize CTextLines::StringSizeOnView(CWnd* pView, const LOGFONTA& lf, BOOL bStepped, int charStep, const char* text)
{
    DEF_TRY("CTextLines::StringSizeOnView")
        LOGFONTA scaled = lf;
        scaled.lfHeight = (LONG)(scaled.lfHeight * GetFontScaleFactor(pView));
        CFont font;
        if (!font.CreatePointFontIndirect(&scaled, nullptr))
            return CSize(0, 0);
        return StringSizeInFont(pView, (HFONT)font, bStepped, charStep, text);
    DEF_CATCH(CSize(0, 0))
}

CSize CTextLines::StringSizeInFont(CWnd* pView, HFONT hFont, BOOL bStepped, int charStep, const char* text)
{
    DEF_TRY("CTextLines::StringSizeInFont")
        static const char marker[2] = {(char)EMPTY_LINE_MARKER, 0};
        const char* measured = text && *text ? text : marker;
        int count = text ? GetCharCount(text) : 0;
        if (!hFont)
            return CSize(0, 0);
        HWND view = pView ? pView->GetSafeHwnd() : nullptr;
        if (view && !::IsWindow(view))
            view = nullptr;
        HDC dc = ::GetDC(view);
        if (!dc)
            return CSize(0, 0);
        HGDIOBJ oldFont = ::SelectObject(dc, hFont);
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc, measured, (int)std::strlen(measured), &extent);
        ::SelectObject(dc, oldFont);
        ::ReleaseDC(view, dc);
        CSize size(extent.cx, extent.cy);
        if (count == 0)
            size.cx = 0;
        else if (bStepped) {
            POINT step = {charStep, charStep};
            UnitToPagePt(pView, &step);
            PageToViewPt(pView, &step);
            size.cx = step.x * count;
        }
        return size;
    DEF_CATCH(CSize(0, 0))
}

int CTextLines::ExtentOf(HDC dc, const char* text)
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &size);
    return size.cx;
}

void CTextLines::LineOut(CDC* pDC, int x, int y, const char* text, BOOL bStepped, POINT step)
{
    if (bStepped)
        SteppedTextOut(pDC, x, y, step, text);
    else
        ::TextOutA(pDC->GetSafeHdc(), x, y, text, (int)std::strlen(text));
}

void CTextLines::SteppedTextOut(CDC* pDC, int x, int y, POINT step, const char* text)
{
    DEF_TRY("CTextLines::SteppedTextOut")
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

int CTextLines::SteppedLineOut(CDC* pDC, int x, int y, const char* text, int step)
{
    SteppedTextOut(pDC, x, y, POINT{step, 0}, text);
    return text ? GetCharCount(text) * step : 0;
}

POINT CTextLines::FirstLineStart(int orientation, POINT a, int lh)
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

POINT CTextLines::StepVector(int orientation, int s)
{
    switch (orientation) {
    case 1:
        return {0, -s};
    case 2:
        return {0, s};
    default:
        return {s, 0};
    }
}

void CTextLines::BeginLayout(HDC dc, POINT a, int step, int orientation, TEXTLAYOUT& layout)
{
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    layout.lh = tm.tmHeight;
    layout.ave = tm.tmAveCharWidth;
    layout.step = step;
    layout.start = FirstLineStart(orientation, a, layout.lh);
}

void CTextLines::MeasureLines(HDC dc, TEXTLAYOUT& layout, BOOL bStepped, CTextWidthCache* pCache) const
{
    layout.lines.clear();
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const CString& text = m_Lines[i];
        LINEINFO line = {};
        line.count = GetCharCount(text);
        line.height = layout.lh;
        if (bStepped) {
            line.width = layout.step * line.count;
        } else {
            int width = 0;
            if (!pCache || !pCache->Find(i, text, width)) {
                width = ExtentOf(dc, text);
                if (pCache)
                    pCache->Store(i, text, width);
            }
            line.width = width;
        }
        layout.lines.push_back(line);
    }
}

void CTextLines::LayoutToWidest(HDC dc, POINT a, int step, int orientation, int alignment, BOOL bStepped,
                                TEXTLAYOUT& layout) const
{
    BeginLayout(dc, a, step, orientation, layout);
    MeasureLines(dc, layout, bStepped, nullptr);
    int widest = 0;
    for (const LINEINFO& line : layout.lines)
        widest = std::max(widest, (int)line.width);
    PlaceLines(layout, widest, orientation, alignment);
}

void CTextLines::PlaceLines(TEXTLAYOUT& layout, int extent, int orientation, int alignment)
{
    layout.extent = extent;
    const int lh = layout.lh;
    const POINT start = layout.start;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        LINEINFO& line = layout.lines[i];
        int o = 0;
        if (alignment == 1)
            o = (extent - line.width) / 2;
        else if (alignment == 2)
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

void CTextLines::DrawLinesAndSelection(CDC* pDC, const TEXTLAYOUT& layout, int orientation, COLORREF color,
                                       BOOL bStepped, BOOL bHideMarker)
{
    HDC dc = pDC->GetSafeHdc();
    ClampPositions();
    POINT s = m_SelStart, e = m_SelEnd;
    NormalizeCaretPositions(s, e);
    const BOOL selection = HasSelection();
    const POINT step = StepVector(orientation, layout.step);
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
    for (size_t i = 0; i < m_Lines.size() && i < layout.lines.size(); ++i) {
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
        const int leftWidth = bStepped ? from * layout.step : ExtentOf(dc, left);
        if (from != 0) {
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, color);
            LineOut(pDC, line.x, line.y, left, bStepped, step);
        }
        if (to != from) {
            ::SetBkMode(dc, OPAQUE);
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
            POINT at = along(line, leftWidth);
            LineOut(pDC, at.x, at.y, middle, bStepped, step);
        }
        // Only the marker itself hides, never a user's 0xB6 character.
        if (count != to && !(bHideMarker && m_bMarker)) {
            const int middleWidth = bStepped ? (to - from) * layout.step : ExtentOf(dc, middle);
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, color);
            POINT at = along(line, leftWidth + middleWidth);
            LineOut(pDC, at.x, at.y, right, bStepped, step);
        }
    }
}

void CTextLines::CaretRect(HDC dc, const TEXTLAYOUT& layout, int orientation, BOOL bStepped, int& w, int& h,
                           POINT& at)
{
    ClampPositions();
    w = h = 0;
    at = {0, 0};
    if (m_Caret.y < 0 || m_Caret.y >= (int)layout.lines.size())
        return;
    const LINEINFO& line = layout.lines[m_Caret.y];
    const int column = m_Caret.x;
    const int d = bStepped ? layout.step * column : ExtentOf(dc, ExtractLeftChar(m_Lines[m_Caret.y], column));
    const int lh = layout.lh, thin = layout.ave / 8;
    switch (orientation) {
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
}
