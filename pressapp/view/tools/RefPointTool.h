// One reference point: a small inverting cross in a 15 x 15 box that the mouse can drag.
// Its position is in page pixels; while it is dragged it follows the mouse in client pixels.
#pragma once
#include <memory>
#include "fw.h"

class CLeafmarkView;

class CRefPointTool {
public:
    CRefPointTool(CLeafmarkView* pView, CPoint position);
    ~CRefPointTool();
    CRefPointTool(const CRefPointTool&) = delete;
    CRefPointTool& operator=(const CRefPointTool&) = delete;

    // The 15 x 15 box around `point`, the hit area and the outline of the figure.
    static CRect GetBoundRect(CPoint point);
    // Inverts the figure at `point`: two lines of 11 pixels crossing at it and the outline of
    // its box. The crossing pixel belongs to both lines, so it is inverted twice.
    static void Draw(CDC* pDC, CPoint point);
    // Grabs the point under the mouse at `mousePoint` (client): captures the mouse.
    void StartMove(CPoint mousePoint);
    // Moves the figure by the mouse's movement since the last call.
    void MoveTo(CPoint mousePoint);
    // Erases the figure, releases the capture and stores the new position.
    void StopMove();
    // The point, page pixels.
    CPoint GetPosition() const { return m_Position; }

private:
    std::unique_ptr<CClientDC> m_pDC;
    CPoint m_CurPoint;
    CPoint m_LastMouse;
    CLeafmarkView* m_pView;
    CPoint m_Position;
};
