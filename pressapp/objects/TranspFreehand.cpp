/*
 * Holds a stroke as a list of points and keeps m_Rect as the frame around them. The points are the
 * geometry: moving, placing and undo shift them through OffsetPoints, and RefreshRC then rebuilds
 * the frame. A stroke can be moved but not resized, so GetCapture answers with the move zone
 * wherever the point lies and Resize hands the movement to MoveBy. The archive and the transfer
 * block carry the points themselves, while undo works out a shift from the frame in the step.
 */
#include "TranspFreehand.h"
#include <algorithm>
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspFreehand, CTranspGraphClass)

CTranspFreehand::CTranspFreehand(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage)
{
}

CTranspFreehand::CTranspFreehand(CWnd* pView, const POINT* points, int count, COLORREF color, int lineWidth,
                                 int nPage)
    : CTranspGraphClass(pView, nPage)
{
    // A null pointer or a count of zero or less gives a stroke without points, whose frame
    // RefreshRC leaves alone.
    if (points && count > 0)
        m_Points.assign(points, points + count);
    m_Color = color;
    m_nLineWidth = lineWidth;
    RefreshRC();
}

CTranspFreehand::CTranspFreehand(CWnd* pView, HGLOBAL hData, int x, int y, int nPage)
    : CTranspGraphClass(pView, nPage)
{
    DEF_TRY("CTranspFreehand::CTranspFreehand")
        if (SetObData(hData))
            PlaceAt(x, y);
    DEF_CATCH_VOID
}

void CTranspFreehand::Serialize(CArchive& ar)
{
    enum { SIZE = 48, COUNT = (SIZE - 16) / 4 };
    int32_t f[COUNT] = {};
    if (ar.IsStoring()) {
        f[0] = (int32_t)m_Color;
        f[1] = m_nLineWidth;
        f[2] = (int32_t)m_Points.size();
        f[3] = m_nPage;
        WriteShapeRecord(ar, SIZE, 1, f, COUNT);
        for (const CPoint& p : m_Points)
            ar << (int)p.x << (int)p.y;
        return;
    }
    ReadShapeRecord(ar, SIZE, f, COUNT);
    const int32_t count = f[2];
    // The count is checked before memory is taken for it. A point is two 4-byte integers, so 1000
    // points need 8000 remaining bytes; the cast to ULONGLONG keeps the product from overflowing.
    if (count < 0 || (ULONGLONG)count * 8 > ar.Remaining())
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<CPoint> points((size_t)count);
    for (CPoint& p : points) {
        int x = 0, y = 0;
        ar >> x >> y;
        p.SetPoint(x, y);
    }
    // Reading into a local list means that an exception in the loop leaves the object's own points
    // and fields as they were.
    m_Points.swap(points);
    m_Color = (COLORREF)f[0];
    m_nLineWidth = f[1];
    m_nPage = f[3];
    RefreshRC();
}

void CTranspFreehand::GetRepaintRect(RECT* pRect)
{
    DEF_TRY("CTranspFreehand::GetRepaintRect")
        if (!pRect)
            return;
        CTranspGraphClass::GetRepaintRect(pRect);
        ::InflateRect(pRect, 1, 1);
    DEF_CATCH_VOID
}

void CTranspFreehand::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspFreehand::Draw")
        // The points, then the two corners of the frame, for the marks.
        std::vector<POINT> pts(m_Points.begin(), m_Points.end());
        pts.push_back(m_Rect.TopLeft());
        pts.push_back(m_Rect.BottomRight());
        int width = ToDrawSpace(pts.data(), (int)pts.size(), pDC, bPrint, pResolution);
        const int count = (int)m_Points.size();
        {
            // Polyline needs at least two points, so a stroke of one point shows no line.
            CShapePen pen(pDC, width, m_Color, FALSE);
            if (pen.Dc() && count > 1)
                ::Polyline(pen.Dc(), pts.data(), count);
        }
        if (!bPrint) {
            // With 5 points the frame corners lie at indices 5 and 6, converted together with the
            // points.
            CRect frame(pts[count], pts[count + 1]);
            frame.NormalizeRect();
            DrawMarks(pDC, frame, TRUE);
        }
    DEF_CATCH_VOID
}

// Leaves m_Rect as it was, so the caller has to call RefreshRC afterwards.
void CTranspFreehand::OffsetPoints(int dx, int dy)
{
    for (CPoint& p : m_Points)
        p.Offset(dx, dy);
}

void CTranspFreehand::MoveBy(int dx, int dy)
{
    DEF_TRY("CTranspFreehand::MoveBy")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        OffsetPoints(dx, dy);
        RefreshRC();
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

HGLOBAL CTranspFreehand::GetObData()
{
    DEF_TRY("CTranspFreehand::GetObData")
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_FREEHAND;
        f.lineWidth = m_nLineWidth;
        f.color = (int32_t)m_Color;
        f.points.reserve(m_Points.size());
        for (const CPoint& p : m_Points)
            f.points.push_back({p.x, p.y});
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

void CTranspFreehand::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspFreehand::SetUndoState")
        const CGraphUndoStep* step = dynamic_cast<const CGraphUndoStep*>(pStep);
        if (!step)
            return;
        // The corner is saved before the base class applies the step. The points then move by the
        // difference: from (100, 50) to a step at (80, 50) they shift by (-20, 0).
        const CPoint before = m_Rect.TopLeft();
        CTranspGraphClass::SetUndoState(pStep);
        OffsetPoints(step->rect.left - before.x, step->rect.top - before.y);
        RefreshRC();
    DEF_CATCH_VOID
}

void CTranspFreehand::Resize(int dx, int dy)
{
    DEF_TRY("CTranspFreehand::Resize")
        if (m_nCapture == CAPTURE_MOVE)
            MoveBy(dx, dy);
    DEF_CATCH_VOID
}

int CTranspFreehand::GetCapture(CPoint)
{
    return CAPTURE_MOVE;
}

int CTranspFreehand::GetObjectKind() const
{
    return OBJKIND_FREEHAND;
}

CTranspBaseClass* CTranspFreehand::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspFreehand::CreateFromObData")
        return CreatePlacedShape<CTranspFreehand>(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

BOOL CTranspFreehand::SetObData(HGLOBAL hData)
{
    DEF_TRY("CTranspFreehand::SetObData")
        OBJECTDATAFIELDS f;
        // A block without points is refused too, so RefreshRC below has a point to start from.
        if (!ReadObData(hData, OBJKIND_FREEHAND, f) || f.points.empty())
            return FALSE;
        std::vector<CPoint> points;
        points.reserve(f.points.size());
        for (const OBDATAPOINT& p : f.points)
            points.emplace_back(p.x, p.y);
        m_Points.swap(points);
        m_nLineWidth = f.lineWidth;
        m_Color = (COLORREF)f.color;
        RefreshRC();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspFreehand::PlaceAt(int x, int y)
{
    // The shift is measured from the frame, so that is brought up to date first. A stroke with its
    // corner at (30, 40) placed at (100, 100) moves by (70, 60).
    RefreshRC();
    OffsetPoints(x - m_Rect.left, y - m_Rect.top);
    RefreshRC();
}

void CTranspFreehand::RefreshRC()
{
    if (m_Points.empty())
        return;
    CRect r(m_Points[0].x, m_Points[0].y, m_Points[0].x, m_Points[0].y);
    for (const CPoint& p : m_Points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    // Right and bottom lie one past the outermost points, as RECT bounds are exclusive: x from 10
    // to 20 gives 10 to 21, and a single point gets a frame of 1 by 1 instead of an empty one.
    m_Rect.SetRect(r.left, r.top, r.right + 1, r.bottom + 1);
}
