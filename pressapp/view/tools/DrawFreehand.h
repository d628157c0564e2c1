// The freehand band: the stroke the mouse draws while the button is down. The points stay
// in the tool after the release, for the view to make a stroke of.
#pragma once
#include "DrawTool.h"

class CDrawFreehand : public CDrawTool {
public:
    CDrawFreehand();

    void AddPoint(CPoint point);
    void RemovePoints();
    // The stroke's points in drawing order, client pixels.
    const CArray<CPoint, CPoint>& GetPoints() const { return m_Points; }
    // Fewer than two points: no stroke can be made.
    BOOL IsTooShort() const { return m_Points.GetSize() < 2; }

protected:
    void DrawBegin(CPoint point) override;
    void DrawTo(CPoint point) override;
    void DrawEnd() override;

    CArray<CPoint, CPoint> m_Points;
};
