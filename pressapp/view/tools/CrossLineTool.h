// The cross-hair: a horizontal and a vertical inverting line across the whole client area
// through the mouse, shown while the mouse is over the view without a press.
#pragma once
#include "fw.h"

class CCrossLineTool {
public:
    CCrossLineTool();

    void SetWnd(CWnd* pView) { m_pView = pView; }
    // Inverts the two lines through `point`; a view without a device context draws nothing.
    void Draw(CPoint point);
    // Erases the cross where it is shown and draws it through `point`.
    void MoveTo(CPoint point);
    // Erases the cross; nothing when none is shown.
    void Kill();
    BOOL IsHidden() const { return m_LastPoint.x == -1 && m_LastPoint.y == -1; }
    // Where the cross is shown, client pixels; (-1, -1) when hidden.
    CPoint GetLastPoint() const { return m_LastPoint; }

private:
    CWnd* m_pView;
    CPoint m_LastPoint;
};
