/*
 * The press and the mouse are opposite corners of the bounding rectangle. DrawTo first repeats the
 * ellipse at m_CurPoint, which inverts it away.
 */
#include "DrawEllipse.h"
#include "UtilFn.h"

void CDrawEllipse::DrawBegin(CPoint)
{
}

void CDrawEllipse::DrawTo(CPoint point)
{
    DEF_TRY("CDrawEllipse::DrawTo")
        m_pDC->Ellipse(m_StartPoint.x, m_StartPoint.y, m_CurPoint.x, m_CurPoint.y);
        m_pDC->Ellipse(m_StartPoint.x, m_StartPoint.y, point.x, point.y);
    DEF_CATCH_VOID
}

void CDrawEllipse::DrawEnd()
{
    DEF_TRY("CDrawEllipse::DrawEnd")
        m_pDC->Ellipse(m_StartPoint.x, m_StartPoint.y, m_CurPoint.x, m_CurPoint.y);
    DEF_CATCH_VOID
}
