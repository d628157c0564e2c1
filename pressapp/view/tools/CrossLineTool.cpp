/*
 * The lines are inverted, so drawing them again through the same point removes them. MoveTo and
 * Kill therefore draw once at m_LastPoint before they change it.
 */
#include "CrossLineTool.h"
#include "UtilFn.h"

CCrossLineTool::CCrossLineTool() : m_pView(nullptr), m_LastPoint(-1, -1)
{
}

void CCrossLineTool::Draw(CPoint point)
{
    DEF_TRY("CCrossLineTool::Draw")
        if (!m_pView || !m_pView->GetSafeHwnd())
            return;
        CClientDC dc(m_pView);
        if (!dc.GetSafeHdc())
            return;
        CRect client;
        m_pView->GetClientRect(&client);
        int saved = dc.SaveDC();
        dc.SetROP2(R2_NOT);
        dc.SelectStockObject(HOLLOW_BRUSH);
        // LineTo leaves out its end pixel, and client.right is one past the last column, so the
        // whole width is covered.
        dc.MoveTo(client.left, point.y);
        dc.LineTo(client.right, point.y);
        // The crossing pixel is inverted twice and keeps its colour.
        dc.MoveTo(point.x, client.top);
        dc.LineTo(point.x, client.bottom);
        dc.RestoreDC(saved);
    DEF_CATCH_VOID
}

void CCrossLineTool::MoveTo(CPoint point)
{
    DEF_TRY("CCrossLineTool::MoveTo")
        if (!IsHidden())
            Draw(m_LastPoint);
        Draw(point);
        m_LastPoint = point;
    DEF_CATCH_VOID
}

void CCrossLineTool::Kill()
{
    DEF_TRY("CCrossLineTool::Kill")
        if (!IsHidden())
            Draw(m_LastPoint);
        m_LastPoint.SetPoint(-1, -1);
    DEF_CATCH_VOID
}
