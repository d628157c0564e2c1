/*
 * Adds to the frame-based base class what is particular to an ellipse: the GDI call that draws it
 * and the kind number of its transfer block. The frame is the whole geometry, so the record, the
 * block and the drawing all go through base class helpers, and no derived value has to be kept in
 * step.
 */
#include "TranspEllipse.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspEllipse, CTranspGraphClass)

CTranspEllipse::CTranspEllipse(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage)
{
}

CTranspEllipse::CTranspEllipse(CWnd* pView, const RECT& rect, COLORREF color, int lineWidth, int nPage)
    : CTranspGraphClass(pView, nPage)
{
    m_Rect = rect;
    m_Color = color;
    m_nLineWidth = lineWidth;
}

CTranspEllipse::CTranspEllipse(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) : CTranspGraphClass(pView, nPage)
{
    DEF_TRY("CTranspEllipse::CTranspEllipse")
        if (SetObData(hData))
            PlaceAt(x, y);
    DEF_CATCH_VOID
}

void CTranspEllipse::Serialize(CArchive& ar)
{
    SerializeFrameRecord(ar);
}

void CTranspEllipse::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspEllipse::Draw")
        DrawFrameShape(pDC, bPrint, pResolution, ::Ellipse);
    DEF_CATCH_VOID
}

HGLOBAL CTranspEllipse::GetObData()
{
    return MakeFrameObData(OBJKIND_ELLIPSE);
}

int CTranspEllipse::GetObjectKind() const
{
    return OBJKIND_ELLIPSE;
}

CTranspBaseClass* CTranspEllipse::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspEllipse::CreateFromObData")
        return CreatePlacedShape<CTranspEllipse>(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

BOOL CTranspEllipse::SetObData(HGLOBAL hData)
{
    return ReadFrameObData(hData, OBJKIND_ELLIPSE);
}

void CTranspEllipse::PlaceAt(int x, int y)
{
    // Both offsets are measured from the present corner: a frame (10, 20, 60, 50) placed at (100,
    // 100) moves by (90, 80) to (100, 100, 150, 130).
    m_Rect.OffsetRect(x - m_Rect.left, y - m_Rect.top);
}
