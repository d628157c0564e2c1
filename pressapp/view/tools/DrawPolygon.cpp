/*
 * The first press finds no points and calls Start; each later one turns the rubber side into a
 * fixed side and begins a new one at the pressed point. Between presses MouseMove inverts the
 * rubber side away and in again. A double click frees the drawing state but keeps m_Points, so
 * RemovePoints must run before another polygon can start.
 */
#include "DrawPolygon.h"
#include "UtilFn.h"

CDrawPolygon::CDrawPolygon()
    : m_nLineWidth(1), m_LineColor(0), m_pView(nullptr), m_SegStart(0, 0), m_SegEnd(0, 0), m_bActive(0),
      m_nSavedDC(0)
{
    m_Points.SetSize(0, 10);
}

CDrawPolygon::~CDrawPolygon()
{
    // Members are destroyed in reverse order, the pen before the context, so the pen has to be
    // selected out here.
    if (m_pDC && m_nSavedDC)
        m_pDC->RestoreDC(m_nSavedDC);
}

void CDrawPolygon::SetLine(int nWidth, COLORREF color)
{
    m_nLineWidth = nWidth;
    m_LineColor = color;
}

void CDrawPolygon::Stop()
{
    DEF_TRY("CDrawPolygon::Stop")
        if (m_bActive)
            ::ReleaseCapture();
        // The rubber pen is selected out before it is deleted.
        if (m_pDC && m_nSavedDC)
            m_pDC->RestoreDC(m_nSavedDC);
        // Cleared so that a second Stop or the destructor does not restore again.
        m_nSavedDC = 0;
        m_pDC.reset();
        m_pPen.reset();
        m_bActive = 0;
    DEF_CATCH_VOID
}

void CDrawPolygon::Start(CWnd* pView, CPoint point)
{
    DEF_TRY("CDrawPolygon::Start")
        m_pView = pView;
        m_SegStart = m_SegEnd = point;
        Stop();
        if (!pView || !pView->GetSafeHwnd())
            return;
        m_pDC.reset(new CClientDC(pView));
        if (!m_pDC->GetSafeHdc()) {
            m_pDC.reset();
            return;
        }
        m_nSavedDC = m_pDC->SaveDC();
        m_pPen.reset(new CPen(PS_SOLID, 1, RGB(0, 0, 0)));
        m_pDC->SelectObject(m_pPen.get());
        m_pDC->SetROP2(R2_NOT);
        pView->SetCapture();
        m_bActive = 1;
    DEF_CATCH_VOID
}

void CDrawPolygon::AddPoint(CPoint point)
{
    DEF_TRY("CDrawPolygon::AddPoint")
        m_Points.Add(point);
    DEF_CATCH_VOID
}

void CDrawPolygon::RemovePoints()
{
    DEF_TRY("CDrawPolygon::RemovePoints")
        m_Points.RemoveAll();
    DEF_CATCH_VOID
}

void CDrawPolygon::DrawRubberSide()
{
    m_pDC->MoveTo(m_SegStart);
    m_pDC->LineTo(m_SegEnd);
}

void CDrawPolygon::MouseDown(CWnd* pView, CPoint point)
{
    DEF_TRY("CDrawPolygon::MouseDown")
        if (m_Points.GetSize() > 0) {
            if (m_pDC) {
                // Inverts the rubber side away before the same segment is drawn in the line's own
                // colour.
                DrawRubberSide();
                CPen side(PS_SOLID, m_nLineWidth, m_LineColor);
                CPen* pOld = m_pDC->SelectObject(&side);
                m_pDC->SetROP2(R2_COPYPEN);
                DrawRubberSide();
                // MouseMove needs the inverting mode back, and the local pen must leave the
                // context before it goes out of scope.
                m_pDC->SetROP2(R2_NOT);
                m_pDC->SelectObject(pOld);
            }
        }
        else {
            Start(pView, point);
        }
        // With both ends on the new corner the rubber side has no length, so the next move's erase
        // changes nothing.
        m_SegStart = m_SegEnd = point;
        AddPoint(point);
    DEF_CATCH_VOID
}

void CDrawPolygon::MouseMove(CPoint point)
{
    DEF_TRY("CDrawPolygon::MouseMove")
        if (!m_bActive)
            return;
        DrawRubberSide();
        m_SegEnd = point;
        DrawRubberSide();
    DEF_CATCH_VOID
}

void CDrawPolygon::MouseDblClick()
{
    DEF_TRY("CDrawPolygon::MouseDblClick")
        if (!m_bActive)
            return;
        Stop();
        // Corners A, B, C become A, B, C, A.
        if (m_Points.GetSize() > 0)
            AddPoint(m_Points[0]);
    DEF_CATCH_VOID
}
