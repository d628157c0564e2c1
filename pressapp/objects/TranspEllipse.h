// CTranspEllipse: a hollow ellipse in its frame, drawn in its line colour and width over the page image.
// Its frame is the shape itself; the mouse resizes it by the nine zones of CTranspGraphClass.
// Transfer block: kind 2, the frame, line width and colour.
#pragma once
#include "TranspGraphClass.h"

class CTranspEllipse : public CTranspGraphClass {
    DECLARE_DYNAMIC(CTranspEllipse)
public:
    // For the native file reader, which reads the geometry with Serialize.
    CTranspEllipse(CWnd* pView, int nPage);
    // From a drawing tool: the frame (TEXTUNIT) as given, normalised by the caller.
    CTranspEllipse(CWnd* pView, const RECT& rect, COLORREF color, int lineWidth, int nPage);
    // From a transfer block, the frame moved so that its top-left corner lies at (x, y); a
    // block that cannot be read leaves the base values.
    CTranspEllipse(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);

    // The native record: int32 56, then the 56-byte record (frame, colour, line width, page).
    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    HGLOBAL GetObData() override;
    int GetObjectKind() const override;
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;
    // Takes frame, line width and colour from a block of this kind; FALSE, nothing changed,
    // for a damaged block or another kind.
    BOOL SetObData(HGLOBAL hData);
    // Moves the frame so that its top-left corner lies at (x, y), its size kept.
    void PlaceAt(int x, int y);
};
