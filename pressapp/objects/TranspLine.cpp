#include "TranspLine.h"
#include <cstdlib>
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspLine, CTranspGraphClass)

CTranspLine::CTranspLine(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage), m_ptFirst(0, 0), m_ptSecond(0, 0)
{
}

CTranspLine::CTranspLine(CWnd* pView, int x1, int y1, int x2, int y2, COLORREF color, int lineWidth, int nPage)
    : CTranspGraphClass(pView, nPage), m_ptFirst(x1, y1), m_ptSecond(x2, y2)
{
    m_Color = color;
    m_nLineWidth = lineWidth;
    RefreshRC();
}

CTranspLine::CTranspLine(CWnd* pView, HGLOBAL hData, int x, int y, int nPage)
    : CTranspGraphClass(pView, nPage), m_ptFirst(0, 0), m_ptSecond(0, 0)
{
    DEF_TRY("CTranspLine::CTranspLine")
        if (SetObData(hData))
            PlaceAt(x, y);
    DEF_CATCH_VOID
}

void CTranspLine::Serialize(CArchive& ar)
{
    int32_t v[4] = {m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y};
    SerializeFourValueRecord(ar, v[0], v[1], v[2], v[3]);
    if (ar.IsStoring())
        return;
    m_ptFirst.SetPoint(v[0], v[1]);
    m_ptSecond.SetPoint(v[2], v[3]);
    RefreshRC();
}

void CTranspLine::GetRepaintRect(RECT* pRect)
{
    DEF_TRY("CTranspLine::GetRepaintRect")
        if (!pRect)
            return;
        CTranspGraphClass::GetRepaintRect(pRect);
        ::InflateRect(pRect, 1, 1);
    DEF_CATCH_VOID
}

void CTranspLine::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspLine::Draw")
        POINT ends[2] = {m_ptFirst, m_ptSecond};
        int width = ToDrawSpace(ends, 2, pDC, bPrint, pResolution);
        {
            CShapePen pen(pDC, width, m_Color, FALSE);
            if (pen.Dc()) {
                ::MoveToEx(pen.Dc(), ends[0].x, ends[0].y, nullptr);
                ::LineTo(pen.Dc(), ends[1].x, ends[1].y);
            }
        }
        if (bPrint || (!m_bSelected && !m_bFocused))
            return;
        const int g = GetGripSize();
        if (std::abs(ends[0].x - ends[1].x) > g && std::abs(ends[0].y - ends[1].y) > g) {
            CRect frame(ends[0], ends[1]);
            frame.NormalizeRect();
            DrawMarks(pDC, frame, TRUE);
            return;
        }
        // Close to one axis the frame's handles would pile up: the two ends and the middle.
        HideViewCaret();
        const POINT handles[3] = {ends[0], ends[1], {(ends[0].x + ends[1].x) / 2, (ends[0].y + ends[1].y) / 2}};
        for (const POINT& h : handles) {
            if (m_bSelected)
                DrawSelectSquare(pDC, h);
            else
                DrawFocusSquare(pDC, h);
        }
    DEF_CATCH_VOID
}

void CTranspLine::MoveBy(int dx, int dy)
{
    DEF_TRY("CTranspLine::MoveBy")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        m_ptFirst.Offset(dx, dy);
        m_ptSecond.Offset(dx, dy);
        RefreshRC();
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

HGLOBAL CTranspLine::GetObData()
{
    DEF_TRY("CTranspLine::GetObData")
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_LINE;
        f.rect = {m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y};
        f.lineWidth = m_nLineWidth;
        f.color = (int32_t)m_Color;
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

void CTranspLine::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspLine::SetUndoState")
        const CLineUndoStep* step = dynamic_cast<const CLineUndoStep*>(pStep);
        if (!step)
            return;
        m_Color = step->color;
        m_nLineWidth = step->lineWidth;
        m_ptFirst = step->first;
        m_ptSecond = step->second;
        RefreshRC();
    DEF_CATCH_VOID
}

CTranspUndoStep* CTranspLine::GetUndoState()
{
    DEF_TRY("CTranspLine::GetUndoState")
        CLineUndoStep* step = new CLineUndoStep;
        step->color = m_Color;
        step->lineWidth = m_nLineWidth;
        step->first = m_ptFirst;
        step->second = m_ptSecond;
        return step;
    DEF_CATCH(nullptr)
}

void CTranspLine::Resize(int dx, int dy)
{
    DEF_TRY("CTranspLine::Resize")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        if (m_nCapture == CAPTURE_MOVE || m_nCapture == CAPTURE_TOPLEFT)
            m_ptFirst.Offset(dx, dy);
        if (m_nCapture == CAPTURE_MOVE || m_nCapture == CAPTURE_BOTTOMRIGHT)
            m_ptSecond.Offset(dx, dy);
        RefreshRC();
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

int CTranspLine::GetCapture(CPoint point)
{
    DEF_TRY("CTranspLine::GetCapture")
        const int half = GetGripSize() / 2;
        CPoint ends[2] = {m_ptFirst, m_ptSecond};
        const int codes[2] = {CAPTURE_TOPLEFT, CAPTURE_BOTTOMRIGHT};
        for (int i = 0; i < 2; ++i) {
            UnitToPage(&ends[i]);
            PageToClient(&ends[i]);
            CRect grip(ends[i].x - half, ends[i].y - half, ends[i].x + half, ends[i].y + half);
            if (grip.PtInRect(point))
                return codes[i];
        }
        return PtInBox(point) ? (int)CAPTURE_MOVE : (int)CAPTURE_OUTSIDE;
    DEF_CATCH(0)
}

int CTranspLine::GetObjectKind() const
{
    return OBJKIND_LINE;
}

CTranspBaseClass* CTranspLine::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspLine::CreateFromObData")
        return CreatePlacedShape<CTranspLine>(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

BOOL CTranspLine::SetObData(HGLOBAL hData)
{
    DEF_TRY("CTranspLine::SetObData")
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, OBJKIND_LINE, f))
            return FALSE;
        m_ptFirst.SetPoint(f.rect.left, f.rect.top);
        m_ptSecond.SetPoint(f.rect.right, f.rect.bottom);
        m_nLineWidth = f.lineWidth;
        m_Color = (COLORREF)f.color;
        RefreshRC();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspLine::PlaceAt(int x, int y)
{
    RefreshRC();
    const CSize offset(x - m_Rect.left, y - m_Rect.top);
    m_ptFirst += offset;
    m_ptSecond += offset;
    RefreshRC();
}

void CTranspLine::RefreshRC()
{
    m_Rect.SetRect(m_ptFirst, m_ptSecond);
    m_Rect.NormalizeRect();
}
