/*
 * DrawTo repeats the circle through m_CurPoint to invert it away, then draws the one through the
 * new point; CDrawTool advances m_CurPoint afterwards.
 */
#include "DrawCircle.h"
#include <cmath>
#include "MyProcs.h"
#include "UtilFn.h"

int CDrawCircle::CalcRadius(CPoint a, CPoint b)
{
    DEF_TRY("CDrawCircle::CalcRadius")
        double dy = (double)a.y - b.y;
        // The subtraction is done in double, so large distances cannot overflow; offsets of 3 and
        // 4 give 5, and CalcRect then makes a square of side 10.
        double dx = (double)a.x - b.x;
        return Round(std::sqrt(dy * dy + dx * dx));
    DEF_CATCH(0)
}

CRect CDrawCircle::CalcRect(CPoint center, CPoint point)
{
    DEF_TRY("CDrawCircle::CalcRect")
        int r = CalcRadius(center, point);
        return CRect(center.x - r, center.y - r, center.x + r, center.y + r);
    DEF_CATCH(CRect(0, 0, 0, 0))
}

void CDrawCircle::DrawBegin(CPoint)
{
}

void CDrawCircle::DrawTo(CPoint point)
{
    DEF_TRY("CDrawCircle::DrawTo")
        m_pDC->Ellipse(CalcRect(m_StartPoint, m_CurPoint));
        m_pDC->Ellipse(CalcRect(m_StartPoint, point));
    DEF_CATCH_VOID
}

void CDrawCircle::DrawEnd()
{
    DEF_TRY("CDrawCircle::DrawEnd")
        m_pDC->Ellipse(CalcRect(m_StartPoint, m_CurPoint));
    DEF_CATCH_VOID
}
