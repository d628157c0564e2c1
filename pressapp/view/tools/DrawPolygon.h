// The polygon tool: corners fixed by presses, a rubber side from the last corner to the
// mouse, closed by a double click. The fixed sides are drawn for good (line width and colour)
// straight into the window and stay until the view repaints; the rubber side is inverting.
// The corners stay in the tool after the double click, for the view to make a stroke of.
#pragma once
#include <memory>
#include "fw.h"

class CDrawPolygon {
public:
    CDrawPolygon();
    ~CDrawPolygon();
    CDrawPolygon(const CDrawPolygon&) = delete;
    CDrawPolygon& operator=(const CDrawPolygon&) = delete;

    // Width (view pixels) and colour of the fixed sides, set before the first corner.
    void SetLine(int nWidth, COLORREF color);
    // Begins drawing in `pView` at `point`: makes the context and the rubber pen and
    // captures the mouse. A view without a window stays inactive.
    void Start(CWnd* pView, CPoint point);
    // Releases the capture, the context and the pen.
    void Stop();
    void AddPoint(CPoint point);
    void RemovePoints();
    // A press: the first one starts the polygon, each further one fixes the side to it.
    void MouseDown(CWnd* pView, CPoint point);
    // Moves the rubber side's end; nothing while inactive.
    void MouseMove(CPoint point);
    // Ends the polygon and closes its outline by adding the first corner again; nothing while
    // inactive.
    void MouseDblClick();
    BOOL IsActive() const { return m_bActive; }
    // The corners in order, client pixels.
    const CArray<CPoint, CPoint>& GetPoints() const { return m_Points; }

private:
    void DrawRubberSide();

    std::unique_ptr<CClientDC> m_pDC;
    int m_nLineWidth;
    COLORREF m_LineColor;
    CWnd* m_pView;
    std::unique_ptr<CPen> m_pPen;
    CPoint m_SegStart;
    CPoint m_SegEnd;
    int m_bActive;
    CArray<CPoint, CPoint> m_Points;
    int m_nSavedDC;
};
