// The crop frame: marks a rectangle of the page with an inverting outline that can be drawn
// anew, moved by its inside or resized by its edges and corners.
//
// The result, the crop rectangle, is in page pixels; the band that follows the mouse is in
// client pixels. The view draws the frame in its screen rendering (Draw with the crop
// rectangle converted page to view), so the frame stays on the screen between drags.
#pragma once
#include <memory>
#include "fw.h"

class CLeafmarkView;

class CCropTool {
public:
    CCropTool();
    ~CCropTool();
    CCropTool(const CCropTool&) = delete;
    CCropTool& operator=(const CCropTool&) = delete;

    void SetView(CLeafmarkView* pView) { m_pView = pView; }
    // Inverts the outline of `rect` (normalised first) in `pDC`; an empty one draws nothing.
    static void Draw(CDC* pDC, CRect rect);
    // Erases the frame from the window and empties the crop rectangle.
    void Kill();
    // What the client point grips: 0 nothing, 1 the inside (move), 2 left, 3 top, 4 right,
    // 5 bottom, 6 top-left, 7 top-right, 8 bottom-right, 9 bottom-left. Each edge's grip
    // reaches 3 pixels to either side of it.
    int GetCapture(CPoint point);
    // A press on the frame grips it; anywhere else removes the frame and starts a new one.
    void MouseDown(CPoint point);
    // Follows the mouse by the grip; nothing while not tracking.
    void MouseMove(CPoint point);
    // Ends the drag and stores the frame as the crop rectangle; a frame under 2 page pixels
    // in both directions is removed. Nothing while not tracking.
    void MouseUp();
    BOOL IsEmpty() const { return m_CropRect.IsRectEmpty(); }
    BOOL IsTracking() const { return m_bTracking; }
    // The crop rectangle, page pixels.
    CRect GetCropRect() const { return m_CropRect; }

private:
    CRect CropRectToClient();

    CRect m_CropRect;

    CRect m_BandRect;
    CLeafmarkView* m_pView;
    int m_nCapture;
    int m_bTracking;
    std::unique_ptr<CClientDC> m_pDC;
    CPoint m_LastPoint;
};
