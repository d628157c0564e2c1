/*
 * Keeps a circle as centre and radius and derives the frame m_Rect from them, so that the base
 * class can draw and hit-test it by its frame. Code that changes the geometry, whether from an
 * archive, a transfer block, an undo step or the mouse, sets centre or radius first and then calls
 * RefreshRC. In a drag, Resize applies the movement to the centre or the radius according to
 * m_nCapture.
 */
#include "TranspCircle.h"
#include <cstdlib>
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspCircle, CTranspGraphClass)

CTranspCircle::CTranspCircle(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage), m_ptCentre(0, 0), m_nRadius(0)
{
}

CTranspCircle::CTranspCircle(CWnd* pView, int cx, int cy, int radius, COLORREF color, int lineWidth, int nPage)
    : CTranspGraphClass(pView, nPage), m_ptCentre(cx, cy), m_nRadius(radius)
{
    m_Color = color;
    m_nLineWidth = lineWidth;
    RefreshRC();
}

CTranspCircle::CTranspCircle(CWnd* pView, HGLOBAL hData, int x, int y, int nPage)
    : CTranspGraphClass(pView, nPage), m_ptCentre(0, 0), m_nRadius(0)
{
    DEF_TRY("CTranspCircle::CTranspCircle")
        if (SetObData(hData))
            PlaceAt(x, y);
    DEF_CATCH_VOID
}

void CTranspCircle::Serialize(CArchive& ar)
{
    // Of the 56 bytes 16 lie outside this array, which leaves (56 - 16) / 4 = 10 fields. Six are
    // used and the other four are written as zero. The indices are the file layout, so the storing
    // and reading halves must change together.
    enum { SIZE = 56, COUNT = (SIZE - 16) / 4 };
    int32_t f[COUNT] = {};
    if (ar.IsStoring()) {
        f[0] = m_ptCentre.x;
        f[1] = m_ptCentre.y;
        f[2] = m_nRadius;
        f[3] = (int32_t)m_Color;
        f[4] = m_nLineWidth;
        f[5] = m_nPage;
        WriteShapeRecord(ar, SIZE, 1, f, COUNT);
        return;
    }
    ReadShapeRecord(ar, SIZE, f, COUNT);
    m_ptCentre.SetPoint(f[0], f[1]);
    m_nRadius = f[2];
    m_Color = (COLORREF)f[3];
    m_nLineWidth = f[4];
    m_nPage = f[5];
    RefreshRC();
}

void CTranspCircle::GetPasteRefPoints(POINT* pRef, POINT* pPlacement)
{
    if (pRef)
        *pRef = m_ptCentre;
    if (pPlacement)
        *pPlacement = m_ptCentre;
}

void CTranspCircle::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspCircle::Draw")
        DrawFrameShape(pDC, bPrint, pResolution, ::Ellipse);
    DEF_CATCH_VOID
}

void CTranspCircle::MoveBy(int dx, int dy)
{
    DEF_TRY("CTranspCircle::MoveBy")
        CRect old(0, 0, 0, 0);
        // The old area has to be read before the centre moves; Repaint gets it once the frame is
        // the new one.
        GetRepaintRect(&old);
        m_ptCentre.Offset(dx, dy);
        RefreshRC();
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

HGLOBAL CTranspCircle::GetObData()
{
    DEF_TRY("CTranspCircle::GetObData")
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_CIRCLE;
        f.radius = m_nRadius;
        f.lineWidth = m_nLineWidth;
        f.color = (int32_t)m_Color;
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

void CTranspCircle::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspCircle::SetUndoState")
        const CCircleUndoStep* step = dynamic_cast<const CCircleUndoStep*>(pStep);
        // The cast gives null for a null step and for a step of another type; the circle then
        // stays as it is.
        if (!step)
            return;
        m_Color = step->color;
        m_nLineWidth = step->lineWidth;
        m_ptCentre.SetPoint(step->centreX, step->centreY);
        m_nRadius = step->radius;
        RefreshRC();
    DEF_CATCH_VOID
}

CTranspUndoStep* CTranspCircle::GetUndoState()
{
    DEF_TRY("CTranspCircle::GetUndoState")
        CCircleUndoStep* step = new CCircleUndoStep;
        step->color = m_Color;
        step->lineWidth = m_nLineWidth;
        step->centreX = m_ptCentre.x;
        step->centreY = m_ptCentre.y;
        step->radius = m_nRadius;
        return step;
    DEF_CATCH(nullptr)
}

void CTranspCircle::Resize(int dx, int dy)
{
    DEF_TRY("CTranspCircle::Resize")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        switch (m_nCapture) {
        case CAPTURE_MOVE:
            m_ptCentre.Offset(dx, dy);
            break;
        case CAPTURE_LEFT:
            // Dragging the left edge outwards gives a negative dx, hence the subtraction. With
            // radius 100 and dx 130 the radius becomes -30: the centre was crossed, the capture
            // turns to the right edge and the radius ends as 30, so further movement to the right
            // enlarges the circle.
            m_nRadius -= dx;
            if (m_nRadius < 0)
                m_nCapture = CAPTURE_RIGHT;
            break;
        case CAPTURE_TOP:
            m_nRadius -= dy;
            if (m_nRadius < 0)
                m_nCapture = CAPTURE_BOTTOM;
            break;
        case CAPTURE_RIGHT:
            m_nRadius += dx;
            if (m_nRadius < 0)
                m_nCapture = CAPTURE_LEFT;
            break;
        case CAPTURE_BOTTOM:
            m_nRadius += dy;
            if (m_nRadius < 0)
                m_nCapture = CAPTURE_TOP;
            break;
        default:
            break;
        }
        // Must follow the switch, which needs the sign to see that the centre was crossed.
        m_nRadius = std::abs(m_nRadius);
        RefreshRC();
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

int CTranspCircle::GetCapture(CPoint point)
{
    DEF_TRY("CTranspCircle::GetCapture")
        int code = CTranspGraphClass::GetCapture(point);
        // Relies on the corner codes being numbered from CAPTURE_TOPLEFT upwards, above the edges.
        // Resize has no case for a corner.
        return code >= CAPTURE_TOPLEFT ? (int)CAPTURE_MOVE : code;
    DEF_CATCH(0)
}

int CTranspCircle::GetObjectKind() const
{
    return OBJKIND_CIRCLE;
}

CTranspBaseClass* CTranspCircle::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspCircle::CreateFromObData")
        return CreatePlacedShape<CTranspCircle>(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

BOOL CTranspCircle::SetObData(HGLOBAL hData)
{
    DEF_TRY("CTranspCircle::SetObData")
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, OBJKIND_CIRCLE, f))
            return FALSE;
        // A radius is a length; a block with a negative one still describes the same circle.
        m_nRadius = std::abs(f.radius);
        m_nLineWidth = f.lineWidth;
        m_Color = (COLORREF)f.color;
        // The block has no centre, so the frame is built round the present one until PlaceAt sets
        // another.
        RefreshRC();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspCircle::PlaceAt(int x, int y)
{
    m_ptCentre.SetPoint(x, y);
    RefreshRC();
}

void CTranspCircle::RefreshRC()
{
    // Centre (500, 300) and radius 100 give the frame (400, 200, 600, 400).
    m_Rect.SetRect(m_ptCentre.x - m_nRadius, m_ptCentre.y - m_nRadius, m_ptCentre.x + m_nRadius,
                   m_ptCentre.y + m_nRadius);
}
