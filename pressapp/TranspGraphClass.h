// CTranspGraphClass: the base of the graphic shapes (check mark, rectangle, ellipse, circle,
// line, freehand stroke, picture) and of a text field's frame.
//
// A shape has a frame rectangle in TEXTUNIT, a line colour and a line width. The mouse takes
// the frame by one of nine zones, the capture code:
//   0 outside, 1 inside (move), 2 left, 3 top, 4 right, 5 bottom edge,
//   6 top-left, 7 top-right, 8 bottom-right, 9 bottom-left corner.
// The zones are the outer GRIP_SIZE pixels of the bounds rectangle (the frame in client
// pixels inflated by GRIP_SIZE / 2): from 3 pixels outside the frame to 4 inside, where the
// handle squares are drawn. While the mouse drags an edge across the opposite one the frame
// is inverted; it is normalised at the release.
#pragma once
#include "TranspBaseClass.h"

// The code of the same handle after the frame was mirrored horizontally (fx) and/or
// vertically (fy); 0 and 1 are kept.
int FlipCaptureCode(int code, BOOL fx, BOOL fy);

// The step of a shape: rectangle, colour and line width.
class CGraphUndoStep : public CTranspUndoStep {
public:
    CRect rect;
    COLORREF color = 0;
    int32_t lineWidth = 0;
};

class CTranspGraphClass : public CTranspBaseClass {
    DECLARE_DYNAMIC(CTranspGraphClass)
public:
    enum {
        CAPTURE_OUTSIDE = 0,
        CAPTURE_MOVE = 1,
        CAPTURE_LEFT = 2,
        CAPTURE_TOP = 3,
        CAPTURE_RIGHT = 4,
        CAPTURE_BOTTOM = 5,
        CAPTURE_TOPLEFT = 6,
        CAPTURE_TOPRIGHT = 7,
        CAPTURE_BOTTOMRIGHT = 8,
        CAPTURE_BOTTOMLEFT = 9
    };

    CTranspGraphClass(CWnd* pView, int nPage);

    // The frame as stored.
    void GetAlignRect(RECT* pRect) override;
    // The frame normalised, in client pixels, inflated by GRIP_SIZE / 2; a null rectangle
    // does nothing.
    void GetBoundsRect(RECT* pRect) override;
    // The bounds, inflated further by half the pixel line width beyond 3 for a wide pen.
    void GetRepaintRect(RECT* pRect) override;
    // Press: SavePosition; with Control an OLE drag starts and the object does not hold the
    // mouse; otherwise it takes the zone under the point.
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override;
    // While held: moving the inside past the window's edge turns into an OLE drag; else the
    // zone follows the mouse (Resize). While hovering: the cursor of the zone.
    BOOL OnMouseMove(UINT nFlags, CPoint point) override;
    // Normalises the frame; a press that was held records an undo step.
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void MoveBy(int dx, int dy) override;
    using CTranspBaseClass::MoveBy;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;

    // Changes the zone taken by the current press by (dx, dy) TEXTUNIT.
    virtual void Resize(int dx, int dy);
    // The zone of the frame under a client point.
    virtual int GetCapture(CPoint point);

    void SetColor(COLORREF color);
    void SetLineWidth(int width);
    COLORREF GetColor() const { return m_Color; }
    int GetLineWidth() const { return m_nLineWidth; }
    int GetCaptureCode() const { return m_nCapture; }
    // The line width in view pixels, for the screen pen.
    int GetPixelLineWidth();
    // A focus handle: GRIP_SIZE square centred on (x, y) in DSTINVERT.
    void DrawFocusSquare(CDC* pDC, int x, int y);
    void DrawFocusSquare(CDC* pDC, POINT pt) { DrawFocusSquare(pDC, pt.x, pt.y); }
    void DrawFocusFrame(CDC* pDC, const RECT& rect, BOOL bMiddles);
    // The marks of a screen drawing around `viewFrame` (view coordinates): selection handles
    // when selected, else focus handles when focused; the view's caret is hidden first.
    void DrawMarks(CDC* pDC, const RECT& viewFrame, BOOL bMiddles);

protected:
    COLORREF m_Color;
    int32_t m_nLineWidth;
    CRect m_Rect;
    int32_t m_nCapture;
};
