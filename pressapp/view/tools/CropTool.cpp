/*
 * A drag runs through MouseDown, MouseMove and MouseUp. The press takes over the stored crop
 * rectangle as a client-pixel band or starts an empty one, each move inverts the old band away and
 * the new one in, and the release converts the band to page pixels and stores it. The last outline
 * is left on the screen, and Kill removes it later by inverting it once more.
 */
#include "CropTool.h"
#include "LeafmarkView.h"
#include "UtilFn.h"

namespace {
const int kGrip = 3;   // a grip reaches this many pixels to either side of its edge
}

CCropTool::CCropTool()
    : m_CropRect(0, 0, 0, 0), m_BandRect(0, 0, 0, 0), m_pView(nullptr), m_nCapture(0), m_bTracking(0),
      m_LastPoint(0, 0)
{
}

CCropTool::~CCropTool() = default;

void CCropTool::Draw(CDC* pDC, CRect rect)
{
    // The rectangle is a copy, so normalising it leaves the caller's crossed edges as they are.
    DEF_TRY("CCropTool::Draw")
        rect.NormalizeRect();
        if (!pDC || rect.IsRectEmpty())
            return;
        int saved = pDC->SaveDC();
        pDC->SetROP2(R2_NOT);
        pDC->SelectStockObject(HOLLOW_BRUSH);
        pDC->Rectangle(&rect);
        pDC->RestoreDC(saved);
    DEF_CATCH_VOID
}

CRect CCropTool::CropRectToClient()
{
    CRect rc = m_CropRect;
    if (m_pView)
        m_pView->PageToClient(&rc);
    return rc;
}

void CCropTool::Kill()
{
    DEF_TRY("CCropTool::Kill")
        if (!m_CropRect.IsRectEmpty() && m_pView && m_pView->GetSafeHwnd()) {
            CClientDC dc(m_pView);
            Draw(&dc, CropRectToClient());
        }
        // Emptied only after the erase, which computes the outline's place from this rectangle.
        m_CropRect.SetRectEmpty();
    DEF_CATCH_VOID
}

int CCropTool::GetCapture(CPoint point)
{
    DEF_TRY("CCropTool::GetCapture")
        if (m_CropRect.IsRectEmpty() || !m_pView)
            return 0;
        CRect r = CropRectToClient();
        r.NormalizeRect();
        if (r.IsRectEmpty())
            return 0;
        // PtInRect leaves out the right and bottom edges, so a left edge at 100 is gripped from 97
        // to 102.
        CRect left(r.left - kGrip, r.top - kGrip, r.left + kGrip, r.bottom + kGrip);
        CRect top(r.left - kGrip, r.top - kGrip, r.right + kGrip, r.top + kGrip);
        CRect right(r.right - kGrip, r.top - kGrip, r.right + kGrip, r.bottom + kGrip);
        CRect bottom(r.left - kGrip, r.bottom - kGrip, r.right + kGrip, r.bottom + kGrip);
        CRect inside(r.left + kGrip, r.top + kGrip, r.right - kGrip, r.bottom - kGrip);
        BOOL l = left.PtInRect(point), t = top.PtInRect(point);
        BOOL rr = right.PtInRect(point), b = bottom.PtInRect(point);
        // The edge strips overlap at the corners, so pairs are tested before single edges. For a
        // frame of (100, 100, 200, 200) the point (101, 99) lies in left and top and gives 6,
        // while (101, 150) gives 2.
        if (l && t) return 6;
        if (t && rr) return 7;
        if (rr && b) return 8;
        if (b && l) return 9;
        if (l) return 2;
        if (t) return 3;
        if (rr) return 4;
        if (b) return 5;
        if (inside.PtInRect(point)) return 1;
        return 0;
    DEF_CATCH(0)
}

void CCropTool::MouseDown(CPoint point)
{
    DEF_TRY("CCropTool::MouseDown")
        if (!m_pView || !m_pView->GetSafeHwnd())
            return;
        m_nCapture = GetCapture(point);
        if (m_nCapture != 0) {
            // The frame already on the screen becomes the band, so the first move erases it.
            m_BandRect = CropRectToClient();
        }
        else {
            Kill();
            // An empty band is not drawn, so the first move has nothing to erase.
            m_BandRect.SetRect(point, point);
        }
        m_pDC.reset(new CClientDC(m_pView));
        m_pView->SetCapture();
        m_LastPoint = point;
        m_bTracking = 1;
    DEF_CATCH_VOID
}

void CCropTool::MouseMove(CPoint point)
{
    DEF_TRY("CCropTool::MouseMove")
        if (!m_bTracking)
            return;
        Draw(m_pDC.get(), m_BandRect);
        // The steps are counted from the previous move, so the grip keeps its distance from the
        // mouse. An edge may be pulled past its opposite; the band stays crossed until MouseUp
        // normalises it.
        int dx = point.x - m_LastPoint.x, dy = point.y - m_LastPoint.y;
        switch (m_nCapture) {
        case 0:
            // The right and bottom edges are exclusive, so one is added to take in the mouse's own
            // pixel: a press at 10 and a move to 20 give 10 to 21.
            m_BandRect.right = point.x + 1;
            m_BandRect.bottom = point.y + 1;
            break;
        case 1: m_BandRect.OffsetRect(dx, dy); break;
        case 2: m_BandRect.left += dx; break;
        case 3: m_BandRect.top += dy; break;
        case 4: m_BandRect.right += dx; break;
        case 5: m_BandRect.bottom += dy; break;
        case 6: m_BandRect.top += dy; m_BandRect.left += dx; break;
        case 7: m_BandRect.top += dy; m_BandRect.right += dx; break;
        case 8: m_BandRect.bottom += dy; m_BandRect.right += dx; break;
        case 9: m_BandRect.bottom += dy; m_BandRect.left += dx; break;
        default: break;
        }
        Draw(m_pDC.get(), m_BandRect);
        m_LastPoint = point;
    DEF_CATCH_VOID
}

void CCropTool::MouseUp()
{
    DEF_TRY("CCropTool::MouseUp")
        if (!m_bTracking)
            return;
        m_bTracking = 0;
        m_pDC.reset();
        CRect rc = m_BandRect;
        rc.NormalizeRect();
        if (m_pView)
            m_pView->ClientToPage(&rc);
        m_CropRect = rc;
        // Both sides must be small: a 50 by 1 frame stays, a 1 by 1 frame goes.
        if (m_CropRect.Width() < 2 && m_CropRect.Height() < 2)
            Kill();
    DEF_CATCH_VOID
}
