// CTranspFreehand: a stroke of connected points (TEXTUNIT), drawn as an open polyline; made
// by the freehand and polygon tools. Its frame is (min x, min y, max x + 1, max y + 1) over
// the points (RefreshRC). A stroke is only ever moved, never resized, so every press inside
// it takes capture 1, and its undo step restores place, colour and width, not the shape.
// Transfer block: kind 4, line width, colour and the points.
#pragma once
#include <vector>
#include "TranspGraphClass.h"

class CTranspFreehand : public CTranspGraphClass {
    DECLARE_DYNAMIC(CTranspFreehand)
public:
    // For the native file reader, which reads the points with Serialize; no points yet.
    CTranspFreehand(CWnd* pView, int nPage);
    // From the drawing tools: a copy of `count` points in TEXTUNIT.
    CTranspFreehand(CWnd* pView, const POINT* points, int count, COLORREF color, int lineWidth, int nPage);
    // From a transfer block, every point moved by one offset so that the top-left corner of
    // the frame lies at (x, y); a block that cannot be read leaves the stroke without points.
    CTranspFreehand(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);

    // The native record: int32 48, then the 48-byte record (colour, line width, point count,
    // page) and the points; the frame is recomputed after reading. A record without points
    // gives a stroke without points, which draws nothing.
    void Serialize(CArchive& ar) override;
    // The bounds and one pixel more on every side.
    void GetRepaintRect(RECT* pRect) override;
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    void MoveBy(int dx, int dy) override;
    using CTranspBaseClass::MoveBy;
    HGLOBAL GetObData() override;
    // Place, colour and width from the step; the points follow the frame's top-left corner.
    void SetUndoState(CTranspUndoStep* pStep) override;
    // Only capture 1 moves the stroke.
    void Resize(int dx, int dy) override;
    // Always 1: the view asks PtInBox first.
    int GetCapture(CPoint point) override;
    int GetObjectKind() const override;
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;

    // Takes line width, colour and the points of a kind-4 block; FALSE, nothing changed, for
    // a damaged block, another kind or a block without points.
    BOOL SetObData(HGLOBAL hData);
    // Moves every point so that the top-left corner of the frame lies at (x, y).
    void PlaceAt(int x, int y);
    // The frame from the points; left as it is while there are none.
    void RefreshRC();
    int GetPointCount() const { return (int)m_Points.size(); }
    const std::vector<CPoint>& GetPoints() const { return m_Points; }

private:
    void OffsetPoints(int dx, int dy);

    std::vector<CPoint> m_Points;
};
