// CTranspCircle: a hollow circle given by its centre and radius (TEXTUNIT); its frame is
// recomputed from them (RefreshRC). The four edge handles change the radius, dragging one
// across the centre continues as the opposite edge; the corners and the inside move it.
// Transfer block: kind 9 holds the radius, line width and colour but no centre, so a copy is
// centred on its placement point, which is the centre.
#pragma once
#include "TranspGraphClass.h"

// The step of a circle: colour, line width, centre and radius.
class CCircleUndoStep : public CTranspUndoStep {
public:
    COLORREF color = 0;
    int32_t lineWidth = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t radius = 0;
};

class CTranspCircle : public CTranspGraphClass {
    DECLARE_DYNAMIC(CTranspCircle)
public:
    // For the native file reader, which reads the geometry with Serialize.
    CTranspCircle(CWnd* pView, int nPage);
    // From the drawing tool: centre and radius in TEXTUNIT.
    CTranspCircle(CWnd* pView, int cx, int cy, int radius, COLORREF color, int lineWidth, int nPage);
    // From a transfer block, centred on (x, y); a block that cannot be read leaves the base
    // values.
    CTranspCircle(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);

    // The native record: int32 56, then the 56-byte record (centre, radius, colour, line
    // width, page); the frame is recomputed after reading.
    void Serialize(CArchive& ar) override;
    // Both points are the centre.
    void GetPasteRefPoints(POINT* pRef, POINT* pPlacement) override;
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    void MoveBy(int dx, int dy) override;
    using CTranspBaseClass::MoveBy;
    HGLOBAL GetObData() override;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;
    // 1 moves the centre; an edge changes the radius, a negative radius turning the capture
    // to the opposite edge.
    void Resize(int dx, int dy) override;
    // The zones of the frame, a corner giving 1 (move).
    int GetCapture(CPoint point) override;
    int GetObjectKind() const override;
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;

    // Takes radius, line width and colour from a kind-9 block, the centre kept; FALSE,
    // nothing changed, for a damaged block or another kind.
    BOOL SetObData(HGLOBAL hData);
    // The centre becomes (x, y).
    void PlaceAt(int x, int y);
    // The frame from the centre and radius.
    void RefreshRC();
    CPoint GetCentre() const { return m_ptCentre; }
    int GetRadius() const { return m_nRadius; }

private:
    CPoint m_ptCentre;
    int32_t m_nRadius;
};
