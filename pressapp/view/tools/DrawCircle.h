// The circle band: the circle around the press point through the mouse.
#pragma once
#include "DrawTool.h"

class CDrawCircle : public CDrawTool {
public:
    // The distance from a to b, rounded half up; 0 when it cannot be formed.
    static int CalcRadius(CPoint a, CPoint b);
    // The square around `center` whose half side is CalcRadius(center, point).
    static CRect CalcRect(CPoint center, CPoint point);
    CPoint GetCenter() const { return m_StartPoint; }
    int GetRadius() const { return CalcRadius(m_StartPoint, m_CurPoint); }

protected:
    void DrawBegin(CPoint point) override;
    void DrawTo(CPoint point) override;
    void DrawEnd() override;
};
