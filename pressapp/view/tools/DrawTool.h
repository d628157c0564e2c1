// Rubber bands: temporary figures that follow the mouse while a new shape is drawn.
//
// A band is drawn straight into the view window with the inverting raster mode R2_NOT (and
// the stock hollow brush for closed figures), so drawing the same figure a second time
// restores the pixels beneath; the document is never touched. Coordinates are client pixels.
//
// Protocol: MouseDown at the press (captures the mouse), MouseMove while the button is down,
// MouseUp at the release (releases the capture and gives the band's rectangle, start to
// current point, not normalised). The device context and the pen live from MouseDown to
// MouseUp.
#pragma once
#include <memory>
#include "fw.h"

class CDrawTool {
public:
    CDrawTool();
    virtual ~CDrawTool();
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    // Starts a band at `point` in `pView`; a view without a window draws nothing.
    void MouseDown(CWnd* pView, CPoint point);
    // Moves the band's end; nothing while no band is active.
    void MouseMove(CPoint point);
    // Erases the band, ends it and gives (start, current point). Without an active band the
    // rectangle is still given and nothing is drawn.
    void MouseUp(CRect* pRect);
    // Stores |nWidth| as the width of the next band's pen.
    void SetPenWidth(int nWidth);
    int GetPenWidth() const { return m_nPenWidth; }
    BOOL IsActive() const { return m_bActive; }

protected:
    virtual void DrawBegin(CPoint point) = 0;
    virtual void DrawTo(CPoint point) = 0;
    virtual void DrawEnd() = 0;

    std::unique_ptr<CClientDC> m_pDC;
    int m_nPenWidth;
    std::unique_ptr<CPen> m_pPen;
    CPoint m_StartPoint;
    CPoint m_CurPoint;
    int m_bActive;

private:
    void ReleaseDrawing();
    int m_nSavedDC;
};
