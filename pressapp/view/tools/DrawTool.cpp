/*
 * Runs a drag for the derived bands, which supply only the shape. MouseDown sets up an inverting
 * context and captures the mouse, MouseMove has DrawTo replace the band, and MouseUp has DrawEnd
 * remove it before the context is freed. The start and last points stay readable afterwards.
 */
#include "DrawTool.h"
#include "UtilFn.h"

CDrawTool::CDrawTool()
    : m_nPenWidth(1), m_StartPoint(0, 0), m_CurPoint(0, 0), m_bActive(0), m_nSavedDC(0)
{
}

CDrawTool::~CDrawTool()
{
    ReleaseDrawing();
}

void CDrawTool::ReleaseDrawing()
{
    // The pen is selected out (the context restored) before either is deleted: a pen still
    // selected into a context cannot be deleted.
    if (m_pDC && m_nSavedDC)
        m_pDC->RestoreDC(m_nSavedDC);
    m_nSavedDC = 0;
    m_pDC.reset();
    m_pPen.reset();
}

void CDrawTool::MouseDown(CWnd* pView, CPoint point)
{
    DEF_TRY("CDrawTool::MouseDown")
        ReleaseDrawing();
        m_bActive = 0;
        if (!pView || !pView->GetSafeHwnd())
            return;
        m_pDC.reset(new CClientDC(pView));
        if (!m_pDC->GetSafeHdc()) {
            m_pDC.reset();
            return;
        }
        m_nSavedDC = m_pDC->SaveDC();
        m_pPen.reset(new CPen(PS_SOLID, m_nPenWidth, RGB(0, 0, 0)));
        m_pDC->SelectObject(m_pPen.get());
        m_pDC->SetROP2(R2_NOT);
        m_pDC->SelectStockObject(HOLLOW_BRUSH);
        pView->SetCapture();
        m_StartPoint = m_CurPoint = point;
        DrawBegin(point);
        m_bActive = 1;
    DEF_CATCH_VOID
}

void CDrawTool::MouseMove(CPoint point)
{
    DEF_TRY("CDrawTool::MouseMove")
        if (!m_bActive)
            return;
        DrawTo(point);
        // Advanced only after DrawTo, which needs the old point to erase the band.
        m_CurPoint = point;
    DEF_CATCH_VOID
}

void CDrawTool::MouseUp(CRect* pRect)
{
    DEF_TRY("CDrawTool::MouseUp")
        if (m_bActive) {
            DrawEnd();
            ::ReleaseCapture();
        }
        ReleaseDrawing();
        m_bActive = 0;
        // The corners are not put in order: a press at (50, 40) released at (10, 20) gives left 50
        // and right 10.
        if (pRect)
            pRect->SetRect(m_StartPoint.x, m_StartPoint.y, m_CurPoint.x, m_CurPoint.y);
    DEF_CATCH_VOID
}

void CDrawTool::SetPenWidth(int nWidth)
{
    // MouseDown makes the pen, so a new width counts from the next press.
    m_nPenWidth = nWidth < 0 ? -nWidth : nWidth;
}
