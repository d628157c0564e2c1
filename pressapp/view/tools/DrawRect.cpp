/*
 * The press and the mouse are opposite corners. DrawTo repeats the rectangle at m_CurPoint to
 * invert it away, then draws the new one.
 */
#include "DrawRect.h"
#include "UtilFn.h"

void CDrawRect::DrawBegin(CPoint)
{
}

void CDrawRect::DrawTo(CPoint point)
{
    DEF_TRY("CDrawRect::DrawTo")
        m_pDC->Rectangle(m_StartPoint.x, m_StartPoint.y, m_CurPoint.x, m_CurPoint.y);
        m_pDC->Rectangle(m_StartPoint.x, m_StartPoint.y, point.x, point.y);
    DEF_CATCH_VOID
}

void CDrawRect::DrawEnd()
{
    DEF_TRY("CDrawRect::DrawEnd")
        m_pDC->Rectangle(m_StartPoint.x, m_StartPoint.y, m_CurPoint.x, m_CurPoint.y);
    DEF_CATCH_VOID
}
