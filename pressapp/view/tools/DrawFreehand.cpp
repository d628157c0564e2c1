/*
 * The stroke only grows during a drag: DrawBegin empties the list and sets the context's position,
 * and each DrawTo keeps the point and extends the line. DrawEnd replays the list to invert the
 * stroke away, so the list must match what was drawn.
 */
#include "DrawFreehand.h"
#include "UtilFn.h"

CDrawFreehand::CDrawFreehand()
{
    m_Points.SetSize(0, 10);
}

void CDrawFreehand::AddPoint(CPoint point)
{
    DEF_TRY("CDrawFreehand::AddPoint")
        m_Points.Add(point);
    DEF_CATCH_VOID
}

void CDrawFreehand::RemovePoints()
{
    DEF_TRY("CDrawFreehand::RemovePoints")
        m_Points.RemoveAll();
    DEF_CATCH_VOID
}

void CDrawFreehand::DrawBegin(CPoint point)
{
    DEF_TRY("CDrawFreehand::DrawBegin")
        RemovePoints();
        AddPoint(point);
        m_pDC->MoveTo(point);
    DEF_CATCH_VOID
}

void CDrawFreehand::DrawTo(CPoint point)
{
    DEF_TRY("CDrawFreehand::DrawTo")
        AddPoint(point);
        // LineTo also moves the context's position, so the next segment starts here.
        m_pDC->LineTo(point);
    DEF_CATCH_VOID
}

void CDrawFreehand::DrawEnd()
{
    DEF_TRY("CDrawFreehand::DrawEnd")
        // Each segment leaves out its end pixel, so drawing the same list again inverts
        // exactly the pixels the stroke inverted.
        if (m_Points.GetSize() == 0)
            return;
        m_pDC->MoveTo(m_Points[0]);
        for (int i = 1; i < m_Points.GetSize(); ++i)
            m_pDC->LineTo(m_Points[i]);
    DEF_CATCH_VOID
}
