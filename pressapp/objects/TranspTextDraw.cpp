// CTranspText: line layout and drawing on the view, on a printer and on a PDF page.
#include <algorithm>
#include <cstring>
#include "MyProcs.h"
#include "SelectedFont.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "ViewHandle.h"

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

void CTranspText::LayoutOnView(CDC* pDC, TEXTLAYOUT& layout)
{
    HDC dc = pDC->GetSafeHdc();
    POINT a = m_ptAnchor;
    UnitToPage(&a);
    PageToView(&a);
    BeginLayout(dc, a, ViewStep(), Orientation(), layout);
    // The widths are kept per font: the context's font names it.
    LOGFONTA font = {};
    HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_FONT);
    const BOOL cached = selected && ::GetObjectA(selected, sizeof font, &font) == (int)sizeof font;
    if (cached)
        m_LayoutWidths.UseFont(font);
    MeasureLines(dc, layout, IsStepped(), cached ? &m_LayoutWidths : nullptr);
    PlaceLines(layout, GetViewLineExtent(), Orientation(), m_TextStyle.alignment);
}

void CTranspText::LayoutForPrint(CDC* pDC, CSize dpi, TEXTLAYOUT& layout)
{
    HDC dc = pDC->GetSafeHdc();
    const double f = GetUnitScale();
    POINT a = {Round(m_ptAnchor.x * f * dpi.cx), Round(m_ptAnchor.y * f * dpi.cy)};
    LayoutToWidest(dc, a, Round(m_TextStyle.charStep * f * (Orientation() == 0 ? dpi.cx : dpi.cy)), Orientation(),
                   m_TextStyle.alignment, IsStepped(), layout);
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
        if ((options & DRAW_CARET) && m_bFocused && !m_bCaretHeld)
            HideViewCaret();
        const int saved = ::SaveDC(dc);
        LOGFONTA lf = m_TextStyle.logFont;
        lf.lfHeight = Round(lf.lfHeight * GetFontScaleFactor(m_pView));
        TEXTLAYOUT layout;
        {
            CSelectedFont font(pDC, lf);
            LayoutOnView(pDC, layout);
            if (options & DRAW_LINES)
                DrawLinesAndSelection(pDC, layout, Orientation(), m_TextStyle.color, IsStepped(),
                                      m_bIsField && !IsStepped());
            // The frame before the caret: the caret shows inverted over what lies under it, and
            // a frame drawn over a shown caret would be inverted where they meet once it blinks.
            if (bDrawFrame)
                DrawFrame(pDC, layout);
            DrawCaret(layout, options, pCaret, pDC);
        }
        ::RestoreDC(dc, saved);
    DEF_CATCH_VOID
}

void CTranspText::DrawCaret(const TEXTLAYOUT& layout, UINT options, int* pCaret, CDC* pDC)
{
    ClampPositions();
    if (m_bCaretHeld) {
        if (!m_bSelected && m_bFocused) {
            int w, h;
            POINT at;
            CaretRect(pDC->GetSafeHdc(), layout, Orientation(), IsStepped(), w, h, at);
            ViewToClient(&at);
            m_HeldCaret = {at.x, at.y, at.x + w, at.y + h};
            m_bHeldCaretSet = TRUE;
        }
        return;
    }
    HWND view = GetViewHwnd();
    const BOOL viewHasFocus = view && ::GetFocus() == view;
    if (m_bSelected) {
        if (viewHasFocus)
            ::HideCaret(view);
        return;
    }
    if (!m_bFocused || !viewHasFocus)
        return;
    int w, h;
    POINT at;
    CaretRect(pDC->GetSafeHdc(), layout, Orientation(), IsStepped(), w, h, at);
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
            CSelectedFont font(pDC, lf);
            TEXTLAYOUT layout;
            LayoutForPrint(pDC, dpi, layout);
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, m_TextStyle.color);
            const POINT step = StepVector(Orientation(), layout.step);
            for (size_t i = 0; i < m_Lines.size(); ++i)
                LineOut(pDC, layout.lines[i].x, layout.lines[i].y, m_Lines[i], IsStepped(), step);
        }
        ::RestoreDC(dc, saved);
    DEF_CATCH_VOID
}

int CTranspText::DrawSteppedText(CDC* pDC, int x, int y, const char* text, int step)
{
    DEF_TRY("CTranspText::DrawSteppedText")
        return SteppedLineOut(pDC, x, y, text, step);
    DEF_CATCH(0)
}
