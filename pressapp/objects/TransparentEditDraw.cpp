// CTransparentEdit: geometry on the view, screen drawing and print drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "MyProcs.h"
#include "SelectedFont.h"
#include "TransparentEdit.h"
#include "UtilFn.h"
#include "ViewHandle.h"

namespace {

const char kMarker[2] = {(char)CTransparentEdit::EMPTY_LINE_MARKER, 0};

}  // namespace

// --- Geometry ----------------------------------------------------------------------------------

LOGFONTA CTransparentEdit::ViewFont(BOOL bRound) const
{
    LOGFONTA lf = GetTextStyle().logFont;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    const double scaled = lf.lfHeight * GetFontScaleFactor(m_pView);
    lf.lfHeight = bRound ? Round(scaled) : (LONG)scaled;
    return lf;
}

CSize CTransparentEdit::GetStringSize(const char* text)
{
    DEF_TRY("CTransparentEdit::GetStringSize")
        LOGFONTA lf = GetTextStyle().logFont;
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        return StringSizeOnView(m_pView, lf, IsStepped(), Step(), text);
    DEF_CATCH(CSize(0, 0))
}

void CTransparentEdit::GetTextRect(RECT* pRect)
{
    DEF_TRY("CTransparentEdit::GetTextRect")
        if (!pRect)
            return;
        *pRect = {0, 0, 0, 0};
        const int n = (int)m_Lines.size();
        if (n == 0)
            return;
        // One font for every line, made as GetStringSize makes it (a font that cannot be made
        // measures every line as 0).
        const LOGFONTA lf = ViewFont(FALSE);
        CFont font;
        font.CreatePointFontIndirect(&lf, nullptr);
        auto size = [&](const char* text) {
            return StringSizeInFont(m_pView, (HFONT)font, IsStepped(), Step(), text);
        };
        int w = 0;
        for (const CString& line : m_Lines)
            w = std::max(w, (int)size(line).cx);
        const int lh = size(m_Lines.back()).cy;
        POINT p = m_Position;
        UnitToPagePt(m_pView, &p);
        PageToClientPt(m_pView, &p);
        *pRect = {p.x, p.y - lh, p.x + w, p.y - lh + lh * n};
    DEF_CATCH_VOID
}

void CTransparentEdit::GetHeaderRect(RECT* pRect)
{
    DEF_TRY("CTransparentEdit::GetHeaderRect")
        if (!pRect)
            return;
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        *pRect = HeaderBeside(r);
    DEF_CATCH_VOID
}

RECT CTransparentEdit::HeaderBeside(const RECT& text)
{
    LOGFONTA lf = GetTextStyle().logFont;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    const int marker = StringSizeOnView(m_pView, lf, FALSE, 0, kMarker).cx;
    return {text.left - marker, text.top, text.left + 1, text.bottom};
}

void CTransparentEdit::GetEditRect(RECT* pRect)
{
    DEF_TRY("CTransparentEdit::GetEditRect")
        if (!pRect)
            return;
        // The lines are measured once for both rectangles.
        CRect text(0, 0, 0, 0);
        GetTextRect(&text);
        CRect header(HeaderBeside(text));
        CRect both;
        both.UnionRect(&text, &header);
        *pRect = both;
    DEF_CATCH_VOID
}

void CTransparentEdit::GetRepaintRect(const RECT* pGiven, RECT* pRect)
{
    DEF_TRY("CTransparentEdit::GetRepaintRect")
        if (!pRect)
            return;
        if (pGiven)
            *pRect = *pGiven;
        else
            GetEditRect(pRect);
        POINT grow = {4, 3};
        PageToViewPt(m_pView, &grow);
        pRect->left -= grow.x + 2;
        pRect->right += grow.x + 2;
        pRect->top -= grow.y + 2;
        pRect->bottom += grow.y + 2;
    DEF_CATCH_VOID
}

void CTransparentEdit::Repaint(const RECT* pOld)
{
    DEF_TRY("CTransparentEdit::Repaint")
        HWND view = ViewHwnd();
        if (!view)
            return;
        CRect r(0, 0, 0, 0);
        GetRepaintRect(nullptr, &r);
        if (pOld) {
            CRect old(0, 0, 0, 0);
            GetRepaintRect(pOld, &old);
            r.UnionRect(&r, &old);
        }
        ::InvalidateRect(view, &r, FALSE);
    DEF_CATCH_VOID
}

int CTransparentEdit::PtInEdit(CPoint point)
{
    DEF_TRY("CTransparentEdit::PtInEdit")
        CRect header(0, 0, 0, 0), text(0, 0, 0, 0);
        GetHeaderRect(&header);
        if (header.PtInRect(point))
            return HIT_HEADER;
        if (IsPointInSelection(point))
            return HIT_SELECTION;
        GetTextRect(&text);
        return text.PtInRect(point) ? HIT_TEXT : HIT_OUTSIDE;
    DEF_CATCH(HIT_OUTSIDE)
}

// --- Drawing -----------------------------------------------------------------------------------

void CTransparentEdit::OnDraw(CDC* pDC)
{
    DEF_TRY("CTransparentEdit::OnDraw")
        if (!pDC)
            return;
        if (pDC->IsPrinting())
            DrawText(pDC, nullptr);
        else
            DrawOnScreen(pDC);
    DEF_CATCH_VOID
}

void CTransparentEdit::LayoutOnView(CDC* pDC, TEXTLAYOUT& layout)
{
    POINT a = m_Position;
    UnitToPagePt(m_pView, &a);
    PageToViewPt(m_pView, &a);
    POINT step = {Step(), Step()};
    UnitToPagePt(m_pView, &step);
    PageToViewPt(m_pView, &step);
    HDC dc = pDC->GetSafeHdc();
    LayoutToWidest(dc, a, step.x, 0, 0, IsStepped(), layout);
}

void CTransparentEdit::DrawOnScreen(CDC* pDC)
{
    DEF_TRY("CTransparentEdit::DrawOnScreen")
        if (!pDC || !pDC->GetSafeHdc() || pDC->IsPrinting() || m_Lines.empty())
            return;
        HDC dc = pDC->GetSafeHdc();
        HWND view = ViewHwnd();
        const BOOL withCaret = m_bFocused && view && ::GetFocus() == view;
        if (withCaret)
            ::HideCaret(view);
        const int saved = ::SaveDC(dc);
        TEXTLAYOUT layout;
        int marker = 0;
        {
            CSelectedFont font(pDC, ViewFont(TRUE));
            LayoutOnView(pDC, layout);
            marker = ExtentOf(dc, kMarker);
            if (m_bCheckMark) {
                const RECT& e = layout.frame;
                const RECT tick = {e.left, e.top, e.left + layout.lines.front().width,
                                   e.top + layout.lh * (int)layout.lines.size()};
                DrawCheckMark1(pDC, tick, GetColor());
            } else {
                DrawLinesAndSelection(pDC, layout, 0, GetColor(), IsStepped(), FALSE);
            }
            if (withCaret && !m_bCheckMark && !(HasSelection() && !m_bOwnDrag)) {
                int w, h;
                POINT at;
                CaretRect(dc, layout, 0, IsStepped(), w, h, at);
                ViewToClientPt(m_pView, &at);
                ::CreateCaret(view, nullptr, w, h);
                ::SetCaretPos(at.x, at.y);
                ::ShowCaret(view);
            }
        }
        if (withCaret) {
            // The outline and the header in the context's own pen.
            const RECT& e = layout.frame;
            HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
            ::Rectangle(dc, e.left - 2, e.top, e.right, e.bottom);
            ::Rectangle(dc, e.left - marker, e.top, e.left - 1, e.bottom);
            ::SelectObject(dc, oldBrush);
        }
        ::RestoreDC(dc, saved);
    DEF_CATCH_VOID
}

void CTransparentEdit::DrawText(CDC* pDC, const CSize* pResolution)
{
    DEF_TRY("CTransparentEdit::DrawText")
        if (!pDC || !pDC->GetSafeHdc() || m_Lines.empty() || IsEmpty())
            return;
        // A scale that is not a positive number places nothing.
        if (!(m_dUnitScale > 0) || !std::isfinite(m_dUnitScale))
            return;
        HDC dc = pDC->GetSafeHdc();
        const int saved = ::SaveDC(dc);
        CSize dpi(::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY));
        // A given resolution places the text; the font keeps its size for the device.
        if (pResolution && pResolution->cx > 0 && pResolution->cy > 0)
            dpi = *pResolution;
        LOGFONTA lf = GetTextStyle().logFont;
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        {
            CSelectedFont font(pDC, lf);
            const double f = m_dUnitScale;
            const POINT a = {Round(m_Position.x * f * dpi.cx), Round(m_Position.y * f * dpi.cy)};
            TEXTLAYOUT layout;
            LayoutToWidest(dc, a, Round(Step() * f * dpi.cx), 0, 0, IsStepped(), layout);
            if (m_bCheckMark) {
                SIZE first = {0, 0};
                ::GetTextExtentPoint32A(dc, m_Lines.front(), m_Lines.front().GetLength(), &first);
                const RECT tick = {a.x, layout.start.y, a.x + first.cx, layout.start.y + first.cy};
                DrawCheckMark1(pDC, tick, GetColor());
            } else {
                ::SetBkMode(dc, TRANSPARENT);
                ::SetTextColor(dc, GetColor());
                const POINT step = StepVector(0, layout.step);
                for (size_t i = 0; i < m_Lines.size(); ++i)
                    LineOut(pDC, layout.lines[i].x, layout.lines[i].y, m_Lines[i], IsStepped(), step);
            }
        }
        ::RestoreDC(dc, saved);
    DEF_CATCH_VOID
}

int CTransparentEdit::SteppedTextOut(CDC* pDC, int x, int y, const char* text, int step)
{
    DEF_TRY("CTransparentEdit::SteppedTextOut")
        return SteppedLineOut(pDC, x, y, text, step);
    DEF_CATCH(0)
}

void CTransparentEdit::DrawCheckMark1(CDC* pDC, const RECT& rect, COLORREF color)
{
    DEF_TRY("CTransparentEdit::DrawCheckMark1")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        const int s = std::min(width, height), h = s / 2;
        const int x0 = rect.left + (width - h) / 2, y0 = rect.bottom - (height - h) / 2;
        const int t = std::max(s / 6, 1), a = h / 3, b = h * 2 / 3;
        HPEN pen = ::CreatePen(PS_SOLID, 1, color);
        HBRUSH brush = ::CreateSolidBrush(color);
        HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, brush);
        const POINT left[4] = {{x0 + a, y0}, {x0 + a, y0 - t}, {x0, y0 - t - a}, {x0, y0 - a}};
        const POINT right[4] = {{x0 + a, y0}, {x0 + a, y0 - t}, {x0 + a + b, y0 - t - b}, {x0 + a + b, y0 - b}};
        ::Polygon(dc, left, 4);
        ::Polygon(dc, right, 4);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    DEF_CATCH_VOID
}
