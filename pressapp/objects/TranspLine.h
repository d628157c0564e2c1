// CTranspLine: a straight line between two end points (TEXTUNIT); its frame is the rectangle
// the two points span (RefreshRC). A press within 3 pixels of an end point takes that end
// (capture 6 for the first, 8 for the second); anywhere else in the bounds the whole line
// moves. Selected with ends close together on one axis it shows three handles, at both ends
// and the middle, else the eight handles of its frame.
// Transfer block: kind 3, the two end points, line width and colour.
#pragma once
#include "TranspGraphClass.h"

// The step of a line: colour, line width and both end points.
class CLineUndoStep : public CTranspUndoStep {
public:
    COLORREF color = 0;
    int32_t lineWidth = 0;
    CPoint first;
    CPoint second;
};

class CTranspLine : public CTranspGraphClass {
    DECLARE_DYNAMIC(CTranspLine)
public:
    // For the native file reader, which reads the geometry with Serialize.
    CTranspLine(CWnd* pView, int nPage);
    // From the drawing tool: the end points in TEXTUNIT.
    CTranspLine(CWnd* pView, int x1, int y1, int x2, int y2, COLORREF color, int lineWidth, int nPage);
    // From a transfer block, moved so that the top-left corner of its frame lies at (x, y); a
    // block that cannot be read leaves the base values.
    CTranspLine(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);

    // The native record: int32 56, then the 56-byte record (end points, colour, line width,
    // page); the frame is recomputed after reading.
    void Serialize(CArchive& ar) override;
    // The bounds and one pixel more on every side.
    void GetRepaintRect(RECT* pRect) override;
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    void MoveBy(int dx, int dy) override;
    using CTranspBaseClass::MoveBy;
    HGLOBAL GetObData() override;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;
    // 1 moves both ends, 6 the first, 8 the second.
    void Resize(int dx, int dy) override;
    // 6 on the first end, 8 on the second, 1 elsewhere in the bounds, else 0.
    int GetCapture(CPoint point) override;
    int GetObjectKind() const override;
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;

    // Takes the end points, line width and colour from a kind-3 block; FALSE, nothing
    // changed, for a damaged block or another kind.
    BOOL SetObData(HGLOBAL hData);
    // Moves both ends so that the top-left corner of the frame lies at (x, y).
    void PlaceAt(int x, int y);
    // The frame from the end points, normalised.
    void RefreshRC();
    CPoint GetFirst() const { return m_ptFirst; }
    CPoint GetSecond() const { return m_ptSecond; }

private:
    CPoint m_ptFirst;
    CPoint m_ptSecond;
};
