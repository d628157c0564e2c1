// The five shapes in a real view: the white 300 x 200 page of ShapeViewTest at 100 dots per
// inch (one page pixel is 1000 TEXTUNIT) in a 400 x 300 client area, and pixel reads of the
// shown view.
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include "TranspBaseTestShape.h"
#include "TranspCircle.h"
#include "TranspEllipse.h"
#include "TranspFreehand.h"
#include "TranspLine.h"
#include "TranspRectangle.h"

class ShapeKindTest : public ShapeViewTest {
protected:
    // Puts `shape` on the page; the page's list owns it.
    template <class T>
    T* Put(T* shape)
    {
        m_doc->GetObjectsList(0)->AddTail(shape);
        return shape;
    }
    // Paints the whole shown view now, as a WM_PAINT does.
    void Paint()
    {
        HWND view = m_view->GetSafeHwnd();
        if (!::IsWindowVisible(m_frame->GetSafeHwnd()))
            m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        ::InvalidateRect(view, nullptr, FALSE);
        ::UpdateWindow(view);
    }
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        HDC dc = ::GetDC(m_view->GetSafeHwnd());
        COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(m_view->GetSafeHwnd(), dc);
        return c;
    }
    // The rectangle a change invalidated in the shown view.
    template <class F>
    CRect Invalidated(F change)
    {
        HWND view = m_view->GetSafeHwnd();
        if (!::IsWindowVisible(m_frame->GetSafeHwnd())) {
            m_frame->ShowWindow(SW_SHOWNOACTIVATE);
            m_frame->UpdateWindow();
        }
        ::ValidateRect(view, nullptr);
        change();
        CRect invalid;
        ::GetUpdateRect(view, &invalid, FALSE);
        return invalid;
    }
};

// Shapes at the same frame, (10, 10)-(40, 30) page pixels, for the tables.
enum ShapeKindId { KIND_RECTANGLE, KIND_ELLIPSE, KIND_CIRCLE, KIND_LINE, KIND_FREEHAND };

inline CTranspGraphClass* MakeShape(CWnd* view, ShapeKindId kind, COLORREF color = 0, int width = 0)
{
    static const POINT stroke[] = {{10000, 10000}, {40000, 10000}, {40000, 30000}};
    switch (kind) {
    case KIND_RECTANGLE:
        return new CTranspRectangle(view, CRect(10000, 10000, 40000, 30000), color, width, 0);
    case KIND_ELLIPSE:
        return new CTranspEllipse(view, CRect(10000, 10000, 40000, 30000), color, width, 0);
    case KIND_CIRCLE:
        // Frame (15, 10)-(35, 30).
        return new CTranspCircle(view, 25000, 20000, 10000, color, width, 0);
    case KIND_LINE:
        return new CTranspLine(view, 10000, 10000, 40000, 30000, color, width, 0);
    case KIND_FREEHAND:
        // Frame (10000, 10000)-(40001, 30001): (10, 10)-(40, 30) page pixels.
        return new CTranspFreehand(view, stroke, 3, color, width, 0);
    }
    return nullptr;
}

inline std::string PixelHex(COLORREF c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06lX", (unsigned long)c);
    return text;
}

// A shape's own geometry as numbers: the frame of a rectangle or ellipse, centre and radius
// of a circle, the two ends of a line, the points of a stroke.
inline std::vector<int> Geometry(CTranspGraphClass* shape)
{
    if (auto* circle = dynamic_cast<CTranspCircle*>(shape))
        return {circle->GetCentre().x, circle->GetCentre().y, circle->GetRadius()};
    if (auto* line = dynamic_cast<CTranspLine*>(shape))
        return {line->GetFirst().x, line->GetFirst().y, line->GetSecond().x, line->GetSecond().y};
    if (auto* stroke = dynamic_cast<CTranspFreehand*>(shape)) {
        std::vector<int> all;
        for (const CPoint& p : stroke->GetPoints()) {
            all.push_back(p.x);
            all.push_back(p.y);
        }
        return all;
    }
    CRect frame;
    shape->GetAlignRect(&frame);
    return {frame.left, frame.top, frame.right, frame.bottom};
}

// The geometry moved by (dx, dy): every pair of numbers is a point, except a circle's radius.
inline std::vector<int> Moved(std::vector<int> geometry, int dx, int dy, bool circle)
{
    const size_t points = circle ? 2 : geometry.size();
    for (size_t i = 0; i + 1 < points; i += 2) {
        geometry[i] += dx;
        geometry[i + 1] += dy;
    }
    return geometry;
}
