/*
 * DrawTo repeats the line to m_CurPoint, which inverts it away, before drawing the new one from
 * the same start.
 */
#include "DrawLine.h"
#include "UtilFn.h"

void CDrawLine::DrawBegin(CPoint)
{
}

void CDrawLine::DrawTo(CPoint point)
{
    DEF_TRY("CDrawLine::DrawTo")
        m_pDC->MoveTo(m_StartPoint);
        m_pDC->LineTo(m_CurPoint);
        m_pDC->MoveTo(m_StartPoint);
        m_pDC->LineTo(point);
    DEF_CATCH_VOID
}

void CDrawLine::DrawEnd()
{
    DEF_TRY("CDrawLine::DrawEnd")
        m_pDC->MoveTo(m_StartPoint);
        m_pDC->LineTo(m_CurPoint);
    DEF_CATCH_VOID
}
