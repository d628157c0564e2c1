#include "TranspRectangle.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspRectangle, CTranspGraphClass)

CTranspRectangle::CTranspRectangle(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage)
{
}

CTranspRectangle::CTranspRectangle(CWnd* pView, const RECT& rect, COLORREF color, int lineWidth, int nPage)
    : CTranspGraphClass(pView, nPage)
{
    m_Rect = rect;
    m_Color = color;
    m_nLineWidth = lineWidth;
}

CTranspRectangle::CTranspRectangle(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) : CTranspGraphClass(pView, nPage)
{
    DEF_TRY("CTranspRectangle::CTranspRectangle")
        if (SetObData(hData))
            PlaceAt(x, y);
    DEF_CATCH_VOID
}

void CTranspRectangle::Serialize(CArchive& ar)
{
    SerializeFrameRecord(ar);
}

void CTranspRectangle::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspRectangle::Draw")
        DrawFrameShape(pDC, bPrint, pResolution, ::Rectangle);
    DEF_CATCH_VOID
}

HGLOBAL CTranspRectangle::GetObData()
{
    return MakeFrameObData(OBJKIND_RECTANGLE);
}

int CTranspRectangle::GetObjectKind() const
{
    return OBJKIND_RECTANGLE;
}

CTranspBaseClass* CTranspRectangle::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspRectangle::CreateFromObData")
        return CreatePlacedShape<CTranspRectangle>(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

BOOL CTranspRectangle::SetObData(HGLOBAL hData)
{
    return ReadFrameObData(hData, OBJKIND_RECTANGLE);
}

void CTranspRectangle::PlaceAt(int x, int y)
{
    m_Rect.OffsetRect(x - m_Rect.left, y - m_Rect.top);
}
