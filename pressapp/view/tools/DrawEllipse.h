// The ellipse band: the ellipse in the rectangle from the press to the mouse.
#pragma once
#include "DrawTool.h"

class CDrawEllipse : public CDrawTool {
protected:
    void DrawBegin(CPoint point) override;
    void DrawTo(CPoint point) override;
    void DrawEnd() override;
};
