// The line band: the line from the press to the mouse.
#pragma once
#include "DrawTool.h"

class CDrawLine : public CDrawTool {
protected:
    void DrawBegin(CPoint point) override;
    void DrawTo(CPoint point) override;
    void DrawEnd() override;
};
