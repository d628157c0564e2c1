/*
 * Gives a shape described by a frame, a colour and a line width its mouse handling, undo data,
 * drawing helpers and storage. A press keeps the zone found by GetCapture in m_nCapture, mouse
 * moves become TEXTUNIT steps for Resize, and the release normalises the frame, calls AddUndo and
 * clears the zone. Changes that can alter the painted area take GetRepaintRect first and hand it
 * to Repaint, so that the old area is repainted too. Drawing converts through ToDrawSpace, and the
 * record functions share one binary layout.
 */
#include "TranspGraphClass.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspGraphClass, CTranspBaseClass)

int FlipCaptureCode(int code, BOOL fx, BOOL fy)
{
    DEF_TRY("FlipCaptureCode")
        // Corners as (right, bottom) bits: 6 top-left, 7 top-right, 8 bottom-right, 9 bottom-left.
        static const int corners[2][2] = {{6, 9}, {7, 8}};
        switch (code) {
        // Left and right add up to 6, so 6 - code swaps 2 and 4; top and bottom add up to 8, so 8
        // - code swaps 3 and 5.
        case 2:
        case 4:
            return fx ? 6 - code : code;
        case 3:
        case 5:
            return fy ? 8 - code : code;
        case 6:
        case 7:
        case 8:
        case 9: {
            int right = (code == 7 || code == 8) ? 1 : 0;
            int bottom = (code == 8 || code == 9) ? 1 : 0;
            if (fx)
                right ^= 1;
            if (fy)
                bottom ^= 1;
            // Code 6 with fx alone starts as right 0, bottom 0, becomes right 1 and gives
            // corners[1][0], which is 7. With both flags it gives corners[1][1], which is 8.
            return corners[right][bottom];
        }
        default:
            return code;
        }
    DEF_CATCH(code)
}

CTranspGraphClass::CTranspGraphClass(CWnd* pView, int nPage)
    : CTranspBaseClass(pView, nPage), m_Color(0), m_nLineWidth(0), m_Rect(0, 0, 0, 0), m_nCapture(0)
{
}

void CTranspGraphClass::GetAlignRect(RECT* pRect)
{
    if (pRect)
        *pRect = m_Rect;
}

void CTranspGraphClass::GetBoundsRect(RECT* pRect)
{
    DEF_TRY("CTranspGraphClass::GetBoundsRect")
        if (!pRect)
            return;
        CRect r(m_Rect);
        // The frame may be inverted during a drag. InflateRect lowers left and raises right, so an
        // inverted rectangle would come out smaller instead of larger.
        r.NormalizeRect();
        UnitToPage(&r);
        PageToClient(&r);
        r.InflateRect(GetGripSize() / 2, GetGripSize() / 2);
        *pRect = r;
    DEF_CATCH_VOID
}

void CTranspGraphClass::GetRepaintRect(RECT* pRect)
{
    DEF_TRY("CTranspGraphClass::GetRepaintRect")
        if (!pRect)
            return;
        CRect r(0, 0, 0, 0);
        GetBoundsRect(&r);
        int half = GetPixelLineWidth() / 2;
        int grip = GetGripSize() / 2;
        // The bounds already reach grip / 2 beyond the frame, so only the excess is added. With a
        // grip of 7, a pen of 20 pixels has half 10 against 3 and adds 7 pixels; a pen of 7 adds
        // none.
        if (half > grip)
            r.InflateRect(half - grip, half - grip);
        *pRect = r;
    DEF_CATCH_VOID
}

int CTranspGraphClass::GetPixelLineWidth()
{
    DEF_TRY("CTranspGraphClass::GetPixelLineWidth")
        CPoint w(m_nLineWidth, m_nLineWidth);
        UnitToPage(&w);
        PageToView(&w);
        return w.x;
    DEF_CATCH(0)
}

int CTranspGraphClass::GetCapture(CPoint point)
{
    DEF_TRY("CTranspGraphClass::GetCapture")
        CRect b(0, 0, 0, 0);
        GetBoundsRect(&b);
        b.NormalizeRect();
        if (b.IsRectEmpty())
            return CAPTURE_OUTSIDE;
        const int g = GetGripSize();
        const CRect left(b.left, b.top, b.left + g, b.bottom);
        const CRect top(b.left, b.top, b.right, b.top + g);
        const CRect right(b.right - g, b.top, b.right, b.bottom);
        const CRect bottom(b.left, b.bottom - g, b.right, b.bottom);
        const CRect centre(b.left + g, b.top + g, b.right - g, b.bottom - g);
        const bool inL = left.PtInRect(point), inT = top.PtInRect(point);
        const bool inR = right.PtInRect(point), inD = bottom.PtInRect(point);
        // The strips overlap at the corners, so the corners must be tested before the single
        // edges. On a small frame opposite strips overlap as well and the first match wins: a
        // frame of no size with a grip of 7 has bounds 6 pixels square, all four strips cover
        // them, and every point inside gives the top-left corner.
        if (inL && inT)
            return CAPTURE_TOPLEFT;
        if (inT && inR)
            return CAPTURE_TOPRIGHT;
        if (inR && inD)
            return CAPTURE_BOTTOMRIGHT;
        if (inD && inL)
            return CAPTURE_BOTTOMLEFT;
        if (inL)
            return CAPTURE_LEFT;
        if (inT)
            return CAPTURE_TOP;
        if (inR)
            return CAPTURE_RIGHT;
        if (inD)
            return CAPTURE_BOTTOM;
        if (centre.PtInRect(point))
            return CAPTURE_MOVE;
        return CAPTURE_OUTSIDE;
    DEF_CATCH(0)
}

BOOL CTranspGraphClass::OnLButtonDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspGraphClass::OnLButtonDown")
        CTranspBaseClass::OnLButtonDown(nFlags, point);
        // This branch leaves m_bTracking and m_nCapture alone, so the press itself starts no move
        // or resize that a later mouse move would continue.
        if (nFlags & MK_CONTROL) {
            BeginDrag();
            return FALSE;
        }
        m_bTracking = 1;
        m_nCapture = GetCapture(point);
        m_ptLastMouse = point;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTranspGraphClass::OnMouseMove(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspGraphClass::OnMouseMove")
        if (m_nCapture == CAPTURE_MOVE && !CTranspBaseClass::OnMouseMove(nFlags, point))
            return FALSE;
        if (m_bTracking) {
            // Each point is converted on its own, so rounding does not add up over a drag.
            CPoint p(point), q(m_ptLastMouse);
            ClientToPage(&p);
            PageToUnit(&p);
            ClientToPage(&q);
            PageToUnit(&q);
            // Kept in client pixels. The next step starts from exactly this point, so the steps of
            // a drag cancel in between and sum to the converted last point minus the converted
            // first one, as long as the view does not scroll meanwhile.
            m_ptLastMouse = point;
            Resize(p.x - q.x, p.y - q.y);
        } else {
            // Windows puts the class cursor back on mouse moves while the window class has one,
            // which would undo the SetCursor calls below or make the cursor flicker.
            HWND view = GetViewHwnd();
            if (view)
                ::SetClassLongPtrA(view, GCLP_HCURSOR, 0);
            LPCSTR standard = nullptr;
            switch (GetCapture(point)) {
            case CAPTURE_MOVE: {
                HCURSOR move = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_MOVE_CURSOR));
                if (move)
                    ::SetCursor(move);
                break;
            }
            case CAPTURE_LEFT:
            case CAPTURE_RIGHT:
                standard = IDC_SIZEWE;
                break;
            case CAPTURE_TOP:
            case CAPTURE_BOTTOM:
                standard = IDC_SIZENS;
                break;
            case CAPTURE_TOPLEFT:
            case CAPTURE_BOTTOMRIGHT:
                standard = IDC_SIZENWSE;
                break;
            case CAPTURE_TOPRIGHT:
            case CAPTURE_BOTTOMLEFT:
                standard = IDC_SIZENESW;
                break;
            default:
                break;
            }
            if (standard)
                ::SetCursor(::LoadCursorA(nullptr, standard));
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspGraphClass::OnLButtonUp(UINT, CPoint)
{
    DEF_TRY("CTranspGraphClass::OnLButtonUp")
        m_Rect.NormalizeRect();
        // The frame is already normalised here, so the undo step never holds an inverted one.
        // AddUndo is called for every held press, even one without movement.
        if (m_bTracking)
            AddUndo();
        m_bTracking = 0;
        m_nCapture = CAPTURE_OUTSIDE;
    DEF_CATCH_VOID
}

void CTranspGraphClass::Resize(int dx, int dy)
{
    DEF_TRY("CTranspGraphClass::Resize")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        // The frame may become inverted here and is not normalised, because the zone names a fixed
        // field: with left 10 and right 50, dragging the left edge by 60 gives left 70, and the
        // next step must still change left. Swapping the fields in the middle of a drag would make
        // the mouse pull the opposite edge. An edge zone ignores the step along the edge, so
        // CAPTURE_LEFT uses dx only.
        switch (m_nCapture) {
        case CAPTURE_MOVE:
            m_Rect.OffsetRect(dx, dy);
            break;
        case CAPTURE_LEFT:
            m_Rect.left += dx;
            break;
        case CAPTURE_TOP:
            m_Rect.top += dy;
            break;
        case CAPTURE_RIGHT:
            m_Rect.right += dx;
            break;
        case CAPTURE_BOTTOM:
            m_Rect.bottom += dy;
            break;
        case CAPTURE_TOPLEFT:
            m_Rect.top += dy;
            m_Rect.left += dx;
            break;
        case CAPTURE_TOPRIGHT:
            m_Rect.top += dy;
            m_Rect.right += dx;
            break;
        case CAPTURE_BOTTOMRIGHT:
            m_Rect.bottom += dy;
            m_Rect.right += dx;
            break;
        case CAPTURE_BOTTOMLEFT:
            m_Rect.bottom += dy;
            m_Rect.left += dx;
            break;
        default:
            break;
        }
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

void CTranspGraphClass::MoveBy(int dx, int dy)
{
    DEF_TRY("CTranspGraphClass::MoveBy")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        m_Rect.OffsetRect(dx, dy);
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

void CTranspGraphClass::SetColor(COLORREF color)
{
    DEF_TRY("CTranspGraphClass::SetColor")
        if (color != m_Color)
            SetModified();
        m_Color = color;
        // The colour does not change the painted area, so no old rectangle is needed. Repaint and
        // AddUndo run even when the colour is the same; only the modified mark depends on a
        // difference.
        Repaint();
        AddUndo();
    DEF_CATCH_VOID
}

void CTranspGraphClass::SetLineWidth(int width)
{
    DEF_TRY("CTranspGraphClass::SetLineWidth")
        if (width != m_nLineWidth)
            SetModified();
        CRect old(0, 0, 0, 0);
        // Must be taken before the new width is stored: a thinner pen gives a smaller rectangle,
        // and the outer pixels of the old line would stay on the screen.
        GetRepaintRect(&old);
        m_nLineWidth = width;
        Repaint(&old);
        AddUndo();
    DEF_CATCH_VOID
}

void CTranspGraphClass::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspGraphClass::SetUndoState")
        const CGraphUndoStep* step = dynamic_cast<const CGraphUndoStep*>(pStep);
        // A null step or one of another type changes nothing. This method restores the fields only
        // and does not repaint.
        if (!step)
            return;
        m_Rect = step->rect;
        m_Color = step->color;
        m_nLineWidth = step->lineWidth;
    DEF_CATCH_VOID
}

CTranspUndoStep* CTranspGraphClass::GetUndoState()
{
    DEF_TRY("CTranspGraphClass::GetUndoState")
        CGraphUndoStep* step = new CGraphUndoStep;
        step->rect = m_Rect;
        step->color = m_Color;
        step->lineWidth = m_nLineWidth;
        return step;
    DEF_CATCH(nullptr)
}

void CTranspGraphClass::DrawFocusSquare(CDC* pDC, int x, int y)
{
    DEF_TRY("CTranspGraphClass::DrawFocusSquare")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        // For an odd size the square is centred exactly: a grip of 7 runs from x - 3 to x + 3.
        // Since the pixels are inverted, drawing the same square a second time removes it.
        int g = GetGripSize();
        ::PatBlt(dc, x - g / 2, y - g / 2, g, g, DSTINVERT);
    DEF_CATCH_VOID
}

void CTranspGraphClass::DrawFocusFrame(CDC* pDC, const RECT& rect, BOOL bMiddles)
{
    DEF_TRY("CTranspGraphClass::DrawFocusFrame")
        POINT handles[8];
        int count = GetFrameHandles(rect, bMiddles, handles);
        for (int i = 0; i < count; ++i)
            DrawFocusSquare(pDC, handles[i]);
    DEF_CATCH_VOID
}

void CTranspGraphClass::DrawMarks(CDC* pDC, const RECT& viewFrame, BOOL bMiddles)
{
    DEF_TRY("CTranspGraphClass::DrawMarks")
        if (!m_bSelected && !m_bFocused)
            return;
        HideViewCaret();
        if (m_bSelected)
            DrawSelectFrame(pDC, viewFrame, bMiddles);
        else
            DrawFocusFrame(pDC, viewFrame, bMiddles);
    DEF_CATCH_VOID
}

CShapePen::CShapePen(CDC* pDC, int width, COLORREF color, BOOL bHollow)
    : m_dc(pDC ? pDC->GetSafeHdc() : nullptr), m_saved(0), m_pen(nullptr)
{
    if (!m_dc)
        return;
    m_saved = ::SaveDC(m_dc);
    m_pen = ::CreatePen(PS_SOLID, width < 0 ? 0 : width, color);
    if (m_pen)
        ::SelectObject(m_dc, m_pen);
    if (bHollow)
        ::SelectObject(m_dc, ::GetStockObject(HOLLOW_BRUSH));
}

CShapePen::~CShapePen()
{
    // The pen must leave the context before it is deleted, as GDI does not delete a pen that is
    // still selected; restoring the saved state selects the old one again.
    if (m_dc && m_saved)
        ::RestoreDC(m_dc, m_saved);
    if (m_pen)
        ::DeleteObject(m_pen);
}

int CTranspGraphClass::ToDrawSpace(POINT* pts, int count, CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    if (bPrint) {
        for (int i = 0; i < count; ++i)
            UnitToDevice(&pts[i], pDC, pResolution);
        // The width is converted like a point and its x taken, so a device with different
        // resolutions across and down gets the pen width of the horizontal one.
        CPoint w(m_nLineWidth, m_nLineWidth);
        UnitToDevice(&w, pDC, pResolution);
        return w.x;
    }
    for (int i = 0; i < count; ++i) {
        UnitToPage(&pts[i]);
        PageToView(&pts[i]);
    }
    return GetPixelLineWidth();
}

// The head fills 16 bytes: size, version and the 8-byte scale. `count` must therefore not exceed
// (size - 16) / 4, or the last copy runs past the buffer. The size is written twice, once before
// the record and once as its first field.
void CTranspGraphClass::WriteShapeRecord(CArchive& ar, int size, int version, const int32_t* fields, int count)
{
    std::vector<uint8_t> record((size_t)size, 0);
    const int32_t head[2] = {size, version};
    const double scale = GetUnitScale();
    std::memcpy(record.data(), head, sizeof head);
    std::memcpy(record.data() + 8, &scale, sizeof scale);
    std::memcpy(record.data() + 16, fields, sizeof(int32_t) * (size_t)count);
    ar << (int)size;
    ar.Write(record.data(), (UINT)record.size());
}

int CTranspGraphClass::ReadShapeRecord(CArchive& ar, int size, int32_t* fields, int count)
{
    int given = 0;
    ar >> given;
    // Checked before the buffer is allocated, so a damaged length cannot ask for more memory than
    // the archive has bytes left. There is no DEF_TRY here, so the exception reaches the caller.
    if (given < 0 || (ULONGLONG)given > ar.Remaining())
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The larger of both sizes: a longer record is read to its end, which leaves the archive at
    // the next item, and its extra bytes are dropped. In a shorter one the fields beyond its end
    // stay 0: a 40-byte record read with size 56 lacks the page, which lies at offset 40.
    std::vector<uint8_t> record((size_t)(given > size ? given : size), 0);
    ar.ReadExact(record.data(), (UINT)given);
    int32_t version = 0;
    double scale = 0;
    std::memcpy(&version, record.data() + 4, sizeof version);
    std::memcpy(&scale, record.data() + 8, sizeof scale);
    // Every later conversion divides by the scale: a record without a usable one is damaged.
    if (!std::isfinite(scale) || scale <= 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    SetUnitScale(scale);
    std::memcpy(fields, record.data() + 16, sizeof(int32_t) * (size_t)count);
    return version;
}

HGLOBAL CTranspGraphClass::MakeFrameObData(int kind)
{
    DEF_TRY("CTranspGraphClass::MakeFrameObData")
        OBJECTDATAFIELDS f;
        f.kind = kind;
        f.rect = {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom};
        f.lineWidth = m_nLineWidth;
        f.color = (int32_t)m_Color;
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

BOOL CTranspGraphClass::ReadFrameObData(HGLOBAL hData, int kind)
{
    DEF_TRY("CTranspGraphClass::ReadFrameObData")
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, kind, f))
            return FALSE;
        m_Rect.SetRect(f.rect.left, f.rect.top, f.rect.right, f.rect.bottom);
        m_nLineWidth = f.lineWidth;
        m_Color = (COLORREF)f.color;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspGraphClass::SerializeFrameRecord(CArchive& ar)
{
    int32_t v[4] = {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom};
    SerializeFourValueRecord(ar, v[0], v[1], v[2], v[3]);
    if (!ar.IsStoring())
        m_Rect.SetRect(v[0], v[1], v[2], v[3]);
}

void CTranspGraphClass::SerializeFourValueRecord(CArchive& ar, int32_t& a, int32_t& b, int32_t& c, int32_t& d)
{
    enum { SIZE = 56, COUNT = (SIZE - 16) / 4 };
    // COUNT is (56 - 16) / 4 = 10, of which seven are used; the last three are written as zeros.
    // Storing and reading below must keep the same order of fields.
    int32_t f[COUNT] = {};
    if (ar.IsStoring()) {
        f[0] = a;
        f[1] = b;
        f[2] = c;
        f[3] = d;
        f[4] = (int32_t)m_Color;
        f[5] = m_nLineWidth;
        f[6] = m_nPage;
        WriteShapeRecord(ar, SIZE, 1, f, COUNT);
        return;
    }
    ReadShapeRecord(ar, SIZE, f, COUNT);
    a = f[0];
    b = f[1];
    c = f[2];
    d = f[3];
    m_Color = (COLORREF)f[4];
    m_nLineWidth = f[5];
    m_nPage = f[6];
}

void CTranspGraphClass::DrawFrameShape(CDC* pDC, BOOL bPrint, const CSize* pResolution,
                                       BOOL(WINAPI* figure)(HDC, int, int, int, int))
{
    POINT corners[2] = {{m_Rect.left, m_Rect.top}, {m_Rect.right, m_Rect.bottom}};
    int width = ToDrawSpace(corners, 2, pDC, bPrint, pResolution);
    CRect r(corners[0], corners[1]);
    // An inverted frame is only straightened in this copy, so a drag in progress keeps its zone.
    // The pen's scope closes before DrawMarks, which then paints with the context's own pen and
    // brush.
    r.NormalizeRect();
    {
        CShapePen pen(pDC, width, m_Color, TRUE);
        if (pen.Dc())
            figure(pen.Dc(), r.left, r.top, r.right, r.bottom);
    }
    if (!bPrint)
        DrawMarks(pDC, r, TRUE);
}
