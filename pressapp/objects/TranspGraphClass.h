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

// The drawing state of one shape: the context's state saved, a solid pen of the given width
// (0 draws one pixel wide) in the colour selected and, for a closed shape, the stock hollow
// brush, so that the page shows through; all undone when it goes out of scope.
class CShapePen {
public:
    CShapePen(CDC* pDC, int width, COLORREF color, BOOL bHollow);
    ~CShapePen();
    CShapePen(const CShapePen&) = delete;
    CShapePen& operator=(const CShapePen&) = delete;
    // The context to paint into, null when there is none.
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
    int m_saved;
    HPEN m_pen;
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
    // Converts `count` points (TEXTUNIT) in place to the space a Draw paints in: device
    // pixels when printing (UnitToDevice with `pResolution` or the context's own), view
    // coordinates on the screen. Gives the pen width in that space.
    int ToDrawSpace(POINT* pts, int count, CDC* pDC, BOOL bPrint, const CSize* pResolution);
    // Draws a closed shape that fills its frame with `figure` (::Rectangle, ::Ellipse): the
    // frame normalised in the drawing space, a hollow interior, and on the screen the marks
    // with middles around it.
    void DrawFrameShape(CDC* pDC, BOOL bPrint, const CSize* pResolution, BOOL(WINAPI* figure)(HDC, int, int, int, int));
    // The fixed record of a shape in the native file: int32 n, then n bytes beginning with n,
    // `version` and the program-wide unit scale, and the kind's int32 fields from offset 16.
    // The reader zero-fills the kind's `size` bytes before taking the bytes the file gives,
    // sets the program-wide unit scale from the record and gives its version; it throws an
    // archive exception for a length or a unit scale the file cannot really hold.
    static void WriteShapeRecord(CArchive& ar, int size, int version, const int32_t* fields, int count);
    static int ReadShapeRecord(CArchive& ar, int size, int32_t* fields, int count);
    // The shapes that are their frame (rectangle, ellipse): the block of `kind` with the
    // frame, line width and colour; reading one (FALSE, nothing changed, for a damaged block
    // or another kind); the native record of 56 bytes (frame, colour, line width, page).
    HGLOBAL MakeFrameObData(int kind);
    BOOL ReadFrameObData(HGLOBAL hData, int kind);
    void SerializeFrameRecord(CArchive& ar);
    // The 56-byte record of the two-point shapes: four coordinates, then colour, line width
    // and page, as the frame record holds them.
    void SerializeFourValueRecord(CArchive& ar, int32_t& a, int32_t& b, int32_t& c, int32_t& d);

    COLORREF m_Color;
    int32_t m_nLineWidth;
    CRect m_Rect;
    int32_t m_nCapture;
};

// A new shape of class T read from `hData` and placed with its placement point at (x, y), or
// null when the block cannot be read. T provides the (view, page) constructor, SetObData and
// PlaceAt.
template <class T>
T* CreatePlacedShape(CWnd* pView, HGLOBAL hData, int x, int y, int nPage)
{
    std::unique_ptr<T> copy(new T(pView, nPage));
    if (!copy->SetObData(hData))
        return nullptr;
    copy->PlaceAt(x, y);
    return copy.release();
}
