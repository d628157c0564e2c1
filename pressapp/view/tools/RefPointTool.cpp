/*
 * Drags a reference point by inverting pixels: drawing the figure again at its old place removes
 * it before it appears at the new one. StartMove opens a device context whose presence marks a
 * drag in progress, so MoveTo and StopMove do nothing without it. StartMove itself draws nothing:
 * the figure must already stand in the view, because the first MoveTo begins by erasing it.
 * StopMove turns the final client point back into page pixels.
 */
#include "RefPointTool.h"
#include "LeafmarkView.h"
#include "UtilFn.h"

CRefPointTool::CRefPointTool(CLeafmarkView* pView, CPoint position)
    : m_CurPoint(0, 0), m_LastMouse(0, 0), m_pView(pView), m_Position(position)
{
}

CRefPointTool::~CRefPointTool() = default;

CRect CRefPointTool::GetBoundRect(CPoint point)
{
    // A CRect leaves out its right and bottom edges, so x = 20 gives 13 to 28 and covers the 15
    // pixels 13 to 27.
    DEF_TRY("CRefPointTool::GetBoundRect")
        return CRect(point.x - 7, point.y - 7, point.x + 8, point.y + 8);
    DEF_CATCH(CRect(0, 0, 0, 0))
}

void CRefPointTool::Draw(CDC* pDC, CPoint point)
{
    DEF_TRY("CRefPointTool::Draw")
        if (!pDC || !pDC->GetSafeHdc())
            return;
        int saved = pDC->SaveDC();
        pDC->SetROP2(R2_NOT);
        pDC->SelectStockObject(HOLLOW_BRUSH);
        // LineTo leaves out its end pixel, hence +6: x - 5 to x + 5 is painted.
        pDC->MoveTo(point.x - 5, point.y);
        pDC->LineTo(point.x + 6, point.y);
        pDC->MoveTo(point.x, point.y - 5);
        pDC->LineTo(point.x, point.y + 6);
        CRect box = GetBoundRect(point);
        pDC->Rectangle(&box);
        pDC->RestoreDC(saved);
    DEF_CATCH_VOID
}

void CRefPointTool::StartMove(CPoint mousePoint)
{
    DEF_TRY("CRefPointTool::StartMove")
        m_pDC.reset();
        if (!m_pView || !m_pView->GetSafeHwnd())
            return;
        m_pDC.reset(new CClientDC(m_pView));
        m_pView->SetCapture();
        m_CurPoint = m_Position;
        m_pView->PageToClient(&m_CurPoint);
        // Enlarged, a page pixel covers zoom x zoom client pixels: aim at its centre.
        int zoom = m_pView->GetViewScale();
        if (zoom > 1)
            m_CurPoint.Offset(zoom / 2, zoom / 2);
        m_LastMouse = mousePoint;
    DEF_CATCH_VOID
}

void CRefPointTool::MoveTo(CPoint mousePoint)
{
    DEF_TRY("CRefPointTool::MoveTo")
        if (!m_pDC)
            return;
        Draw(m_pDC.get(), m_CurPoint);
        // Adding the mouse's movement keeps the grab offset: a point caught 3 pixels off its
        // centre stays 3 pixels off.
        m_CurPoint.Offset(mousePoint.x - m_LastMouse.x, mousePoint.y - m_LastMouse.y);
        Draw(m_pDC.get(), m_CurPoint);
        m_LastMouse = mousePoint;
    DEF_CATCH_VOID
}

void CRefPointTool::StopMove()
{
    DEF_TRY("CRefPointTool::StopMove")
        if (!m_pDC)
            return;
        Draw(m_pDC.get(), m_CurPoint);
        ::ReleaseCapture();
        CPoint pt = m_CurPoint;
        m_pView->ClientToPage(&pt);
        m_Position = pt;
        m_pDC.reset();
    DEF_CATCH_VOID
}
