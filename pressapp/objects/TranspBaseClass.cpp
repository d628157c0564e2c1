#include "TranspBaseClass.h"
#include <cmath>
#include <cstring>
#include "MyProcs.h"
#include "UtilFn.h"
#include "ViewHandle.h"
#include "fwhandles.h"

IMPLEMENT_DYNAMIC(CTranspBaseClass, CCmdTarget)

UINT CTranspBaseClass::s_nClipboardFormat = 0;
UINT CTranspBaseClass::s_nClipboardFormat2 = 0;
double CTranspBaseClass::s_dUnitScale = 1e-5;

CTranspBaseClass::CTranspBaseClass(CWnd* pView, int nPage)
    : m_pView(pView),
      m_nPage(nPage),
      m_bFocused(0),
      m_bSelected(0),
      m_bTracking(0),
      m_ptLastMouse(0, 0),
      m_bMoving(0),
      m_bPositionSaved(0),
      m_rcSaved(0, 0, 0, 0),
      m_nUndoCursor(0),
      m_strName("Untitled"),
      m_bFirstDraw(1)
{
}

CTranspBaseClass::~CTranspBaseClass() = default;

// --- Virtual operations --------------------------------------------------------------------

void CTranspBaseClass::DrawOnPDFPage(CDC* pDC, IDispatch*, CSize)
{
    DEF_TRY("CTranspBaseClass::DrawOnPDFPage")
        Draw(pDC, TRUE, nullptr);
    DEF_CATCH_VOID
}

void CTranspBaseClass::GetPasteRefPoints(POINT* pRef, POINT* pPlacement)
{
    DEF_TRY("CTranspBaseClass::GetPasteRefPoints")
        CRect a(0, 0, 0, 0);
        GetAlignRect(&a);
        if (pRef)
            *pRef = a.TopLeft();
        if (pPlacement)
            *pPlacement = a.TopLeft();
    DEF_CATCH_VOID
}

void CTranspBaseClass::GetRepaintRect(RECT* pRect)
{
    DEF_TRY("CTranspBaseClass::GetRepaintRect")
        GetBoundsRect(pRect);
    DEF_CATCH_VOID
}

void CTranspBaseClass::Draw(CDC*, BOOL, const CSize*) {}

BOOL CTranspBaseClass::IsUndo()
{
    int count = (int)m_Undo.size();
    return m_nUndoCursor < count - 1 && count > 1;
}

BOOL CTranspBaseClass::IsRedo()
{
    return m_nUndoCursor > 0 && m_nUndoCursor < (int)m_Undo.size();
}

void CTranspBaseClass::Undo()
{
    DEF_TRY("CTranspBaseClass::Undo")
        if (!IsUndo())
            return;
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        ++m_nUndoCursor;
        SetUndoState(m_Undo[m_nUndoCursor].get());
        Repaint(&old);
        // The document now differs from what was saved: closing must ask.
        SetModified();
    DEF_CATCH_VOID
}

void CTranspBaseClass::Redo()
{
    DEF_TRY("CTranspBaseClass::Redo")
        if (!IsRedo())
            return;
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        --m_nUndoCursor;
        SetUndoState(m_Undo[m_nUndoCursor].get());
        Repaint(&old);
        SetModified();
    DEF_CATCH_VOID
}

BOOL CTranspBaseClass::IsEmpty()
{
    return FALSE;
}

BOOL CTranspBaseClass::OnLButtonDown(UINT, CPoint)
{
    DEF_TRY("CTranspBaseClass::OnLButtonDown")
        SavePosition();
        return TRUE;
    DEF_CATCH(FALSE)
}

// The drag-out test: an object held by the mouse that is dragged past the edge of the view's
// client area goes back to where the press began and leaves as an OLE drag.
BOOL CTranspBaseClass::OnMouseMove(UINT, CPoint point)
{
    DEF_TRY("CTranspBaseClass::OnMouseMove")
        HWND view = GetViewHwnd();
        if (m_bTracking && view) {
            CRect client;
            ::GetClientRect(view, &client);
            if (!client.PtInRect(point)) {
                RestorePosition();
                BeginDrag();
                m_bTracking = 0;
                return FALSE;
            }
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspBaseClass::OnLButtonUp(UINT, CPoint) {}

void CTranspBaseClass::OnLButtonDblClk(UINT, CPoint) {}

void CTranspBaseClass::OnChar(UINT, UINT, UINT) {}

DROPEFFECT CTranspBaseClass::OnDragOver(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL CTranspBaseClass::OnDrop(COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

void CTranspBaseClass::SetFocused(BOOL bFocused)
{
    DEF_TRY("CTranspBaseClass::SetFocused")
        BOOL changed = (m_bFocused != 0) != (bFocused != 0);
        m_bFocused = bFocused ? 1 : 0;
        if (changed)
            Repaint();
    DEF_CATCH_VOID
}

void CTranspBaseClass::SetSelected(BOOL bSelected)
{
    DEF_TRY("CTranspBaseClass::SetSelected")
        BOOL changed = (m_bSelected != 0) != (bSelected != 0);
        m_bSelected = bSelected ? 1 : 0;
        if (changed)
            Repaint();
    DEF_CATCH_VOID
}

void CTranspBaseClass::SetParentView(CWnd* pView)
{
    m_pView = pView;
}

BOOL CTranspBaseClass::PtInBox(CPoint point)
{
    DEF_TRY("CTranspBaseClass::PtInBox")
        CRect bounds(0, 0, 0, 0);
        GetBoundsRect(&bounds);
        return bounds.PtInRect(point);
    DEF_CATCH(FALSE)
}

BOOL CTranspBaseClass::CanCopy()
{
    return TRUE;
}

void CTranspBaseClass::BeginDrag()
{
    DEF_TRY("CTranspBaseClass::BeginDrag")
        HGLOBAL block = GetObData();
        if (!block)
            return;
        COleDataSource source;
        source.CacheGlobalData((CLIPFORMAT)GetClipboardFormat(), block);
        source.DoDragDrop(DROPEFFECT_COPY);
    DEF_CATCH_VOID
}

void CTranspBaseClass::CopyToClipboard()
{
    DEF_TRY("CTranspBaseClass::CopyToClipboard")
        if (!CanCopy() || !GetClipboardFormat())
            return;
        HGLOBAL block = GetObData();
        if (!block)
            return;
        if (!::OpenClipboard(GetViewHwnd())) {
            ::GlobalFree(block);
            return;
        }
        ::EmptyClipboard();
        if (!::SetClipboardData(GetClipboardFormat(), block))
            ::GlobalFree(block);
        ::CloseClipboard();
    DEF_CATCH_VOID
}

void CTranspBaseClass::AddUndo()
{
    DEF_TRY("CTranspBaseClass::AddUndo")
        while (m_nUndoCursor > 0 && !m_Undo.empty()) {
            m_Undo.pop_front();
            --m_nUndoCursor;
        }
        m_nUndoCursor = 0;
        std::unique_ptr<CTranspUndoStep> step(GetUndoState());
        m_Undo.push_front(std::move(step));
        while ((int)m_Undo.size() > UNDO_LIMIT + 1)
            m_Undo.pop_back();
    DEF_CATCH_VOID
}

void CTranspBaseClass::SetUndoState(CTranspUndoStep*) {}

CTranspUndoStep* CTranspBaseClass::GetUndoState()
{
    return nullptr;
}

void CTranspBaseClass::SavePosition()
{
    DEF_TRY("CTranspBaseClass::SavePosition")
        m_bPositionSaved = 1;
        m_rcSaved = GetBoundsInUnits();
    DEF_CATCH_VOID
}

void CTranspBaseClass::RestorePosition()
{
    DEF_TRY("CTranspBaseClass::RestorePosition")
        if (!m_bPositionSaved)
            return;
        m_bPositionSaved = 0;
        CRect now = GetBoundsInUnits();
        MoveBy(m_rcSaved.left - now.left, m_rcSaved.top - now.top);
    DEF_CATCH_VOID
}

CString CTranspBaseClass::GetObjectName()
{
    DEF_TRY("CTranspBaseClass::GetObjectName")
        return m_strName;
    DEF_CATCH(CString())
}

void CTranspBaseClass::SetObjectName(const char* name)
{
    DEF_TRY("CTranspBaseClass::SetObjectName")
        m_strName = name ? name : "";
    DEF_CATCH_VOID
}

CPoint CTranspBaseClass::GetPlacementPoint() const
{
    DEF_TRY("CTranspBaseClass::GetPlacementPoint")
        POINT ref = {0, 0}, placement = {0, 0};
        // The reference points are read-only queries; the virtuals behind them are not const.
        const_cast<CTranspBaseClass*>(this)->GetPasteRefPoints(&ref, &placement);
        return CPoint(placement);
    DEF_CATCH(CPoint(0, 0))
}

CTranspText* CTranspBaseClass::AsText()
{
    return nullptr;
}

BOOL CTranspBaseClass::IsField() const
{
    return FALSE;
}

void CTranspBaseClass::SaveFieldValue(CVariant&, BOOL) {}

void CTranspBaseClass::LoadFieldValue(CVariant&) {}

// --- Plain operations ----------------------------------------------------------------------

void CTranspBaseClass::Repaint(const RECT* pExtra)
{
    DEF_TRY("CTranspBaseClass::Repaint")
        CRect r(0, 0, 0, 0);
        GetRepaintRect(&r);
        if (pExtra)
            r.UnionRect(&r, pExtra);
        HWND view = GetViewHwnd();
        if (view)
            ::InvalidateRect(view, &r, FALSE);
    DEF_CATCH_VOID
}

void CTranspBaseClass::DrawScreen(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspBaseClass::DrawScreen")
        if (m_bFirstDraw) {
            m_bFirstDraw = 0;
            AddUndo();
        }
        Draw(pDC, bPrint, pResolution);
    DEF_CATCH_VOID
}

void CTranspBaseClass::SetModified()
{
    DEF_TRY("CTranspBaseClass::SetModified")
        SetViewModified(m_pView);
    DEF_CATCH_VOID
}

void CTranspBaseClass::SetViewModified(CWnd* pView)
{
    DEF_TRY("CTranspBaseClass::SetViewModified")
        CView* view = pView ? DYNAMIC_DOWNCAST(CView, pView) : nullptr;
        CDocument* doc = view ? view->GetDocument() : nullptr;
        if (doc)
            doc->SetModifiedFlag(TRUE);
    DEF_CATCH_VOID
}

void CTranspBaseClass::AlignLeftTo(int x)
{
    DEF_TRY("CTranspBaseClass::AlignLeftTo")
        CRect a = AlignRect();
        MoveBy(x - a.left, 0);
    DEF_CATCH_VOID
}

void CTranspBaseClass::AlignRightTo(int x)
{
    DEF_TRY("CTranspBaseClass::AlignRightTo")
        CRect a = AlignRect();
        MoveBy(x - a.right, 0);
    DEF_CATCH_VOID
}

void CTranspBaseClass::AlignTopTo(int y)
{
    DEF_TRY("CTranspBaseClass::AlignTopTo")
        CRect a = AlignRect();
        MoveBy(0, y - a.top);
    DEF_CATCH_VOID
}

void CTranspBaseClass::AlignBottomTo(int y)
{
    DEF_TRY("CTranspBaseClass::AlignBottomTo")
        CRect a = AlignRect();
        MoveBy(0, y - a.bottom);
    DEF_CATCH_VOID
}

void CTranspBaseClass::DrawSelectSquare(CDC* pDC, int x, int y)
{
    DEF_TRY("CTranspBaseClass::DrawSelectSquare")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        HBRUSH brush = ::CreateSolidBrush(RGB(128, 128, 128));
        HGDIOBJ old = ::SelectObject(dc, brush);
        int g = GetGripSize();
        ::PatBlt(dc, x - g / 2, y - g / 2, g, g, PATINVERT);
        ::SelectObject(dc, old);
        ::DeleteObject(brush);
    DEF_CATCH_VOID
}

int CTranspBaseClass::GetFrameHandles(const RECT& rect, BOOL bMiddles, POINT handles[8])
{
    CRect r(rect);
    r.NormalizeRect();
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const POINT all[8] = {{r.left, r.top},         {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                          {r.left, r.bottom - 1},  {midX, r.top},        {r.right - 1, midY},
                          {midX, r.bottom - 1},    {r.left, midY}};
    const int count = bMiddles ? 8 : 4;
    for (int i = 0; i < count; ++i)
        handles[i] = all[i];
    return count;
}

void CTranspBaseClass::DrawSelectFrame(CDC* pDC, const RECT& rect, BOOL bMiddles)
{
    DEF_TRY("CTranspBaseClass::DrawSelectFrame")
        POINT handles[8];
        int count = GetFrameHandles(rect, bMiddles, handles);
        for (int i = 0; i < count; ++i)
            DrawSelectSquare(pDC, handles[i]);
    DEF_CATCH_VOID
}

void CTranspBaseClass::HideViewCaret()
{
    HWND view = GetViewHwnd();
    if (view && ::GetFocus() == view)
        ::HideCaret(view);
}

HWND CTranspBaseClass::GetViewHwnd() const
{
    return ViewWindowOf(m_pView);
}

HWND CTranspBaseClass::ViewWindowOf(CWnd* pView)
{
    HWND h = pView ? pView->GetSafeHwnd() : nullptr;
    return h && ::IsWindow(h) ? h : nullptr;
}

CRect CTranspBaseClass::AlignRect()
{
    CRect a(0, 0, 0, 0);
    GetAlignRect(&a);
    return a;
}

CRect CTranspBaseClass::GetBoundsInUnits()
{
    CRect r(0, 0, 0, 0);
    GetBoundsRect(&r);
    ClientToPage(&r);
    PageToUnit(&r);
    return r;
}

// --- Program-wide values -------------------------------------------------------------------

void CTranspBaseClass::SetClipboardFormat(UINT id)
{
    s_nClipboardFormat = id;
}

void CTranspBaseClass::SetClipboardFormat2(UINT id)
{
    s_nClipboardFormat2 = id;
}

UINT CTranspBaseClass::GetClipboardFormat()
{
    return s_nClipboardFormat;
}

UINT CTranspBaseClass::GetClipboardFormat2()
{
    return s_nClipboardFormat2;
}

void CTranspBaseClass::SetUnitScale(double scale)
{
    // Conversions divide by the scale: a value that is not a positive number is refused.
    if (std::isfinite(scale) && scale > 0.0)
        s_dUnitScale = scale;
}

double CTranspBaseClass::GetUnitScale()
{
    return s_dUnitScale;
}

// --- Conversions ---------------------------------------------------------------------------

void CTranspBaseClass::UnitToPage(POINT* pt) { UnitToPagePt(m_pView, pt); }
void CTranspBaseClass::UnitToPage(RECT* rc) { UnitToPageRc(m_pView, rc); }
void CTranspBaseClass::PageToUnit(POINT* pt) { PageToUnitPt(m_pView, pt); }
void CTranspBaseClass::PageToUnit(RECT* rc) { PageToUnitRc(m_pView, rc); }
void CTranspBaseClass::PageToView(POINT* pt) { PageToViewPt(m_pView, pt); }
void CTranspBaseClass::PageToView(RECT* rc) { PageToViewRc(m_pView, rc); }
void CTranspBaseClass::PageToClient(POINT* pt) { PageToClientPt(m_pView, pt); }
void CTranspBaseClass::PageToClient(RECT* rc) { PageToClientRc(m_pView, rc); }
void CTranspBaseClass::ClientToPage(POINT* pt) { ClientToPagePt(m_pView, pt); }
void CTranspBaseClass::ClientToPage(RECT* rc) { ClientToPageRc(m_pView, rc); }
void CTranspBaseClass::ViewToClient(POINT* pt) { ViewToClientPt(m_pView, pt); }
void CTranspBaseClass::ViewToClient(RECT* rc) { ViewToClientRc(m_pView, rc); }

double CTranspBaseClass::UnitToInch(int v)
{
    return v * s_dUnitScale;
}

int CTranspBaseClass::InchToUnit(double d)
{
    return Round(d / s_dUnitScale);
}

void CTranspBaseClass::UnitToDevice(POINT* pt, CDC* pDC, const CSize* pResolution)
{
    DEF_TRY("CTranspBaseClass::UnitToDevice")
        if (!pt)
            return;
        CSize r(0, 0);
        if (pResolution)
            r = *pResolution;
        else if (pDC)
            r = CSize(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
        pt->x = Round(UnitToInch(pt->x) * r.cx);
        pt->y = Round(UnitToInch(pt->y) * r.cy);
    DEF_CATCH_VOID
}

void CTranspBaseClass::UnitToDevice(RECT* rc, CDC* pDC, const CSize* pResolution)
{
    DEF_TRY("CTranspBaseClass::UnitToDevice")
        if (!rc)
            return;
        POINT a = {rc->left, rc->top}, b = {rc->right, rc->bottom};
        UnitToDevice(&a, pDC, pResolution);
        UnitToDevice(&b, pDC, pResolution);
        *rc = {a.x, a.y, b.x, b.y};
    DEF_CATCH_VOID
}

// --- Transfer blocks -----------------------------------------------------------------------

HGLOBAL CTranspBaseClass::MakeObData(OBJECTDATAFIELDS& fields)
{
    DEF_TRY("CTranspBaseClass::MakeObData")
        fields.unitScale = s_dUnitScale;
        std::vector<uint8_t> bytes = EncodeObjectData(fields);
        if (bytes.empty())
            return nullptr;
        return GlobalFromBytes(bytes.data(), bytes.size());
    DEF_CATCH(nullptr)
}

BOOL CTranspBaseClass::ReadObData(HGLOBAL hData, int32_t kind, OBJECTDATAFIELDS& fields)
{
    DEF_TRY("CTranspBaseClass::ReadObData")
        if (!hData)
            return FALSE;
        ScopedGlobalLock<const uint8_t> lock(hData);
        if (!lock)
            return FALSE;
        OBJECTDATAFIELDS read;
        bool ok = DecodeObjectData(lock.Data(), lock.Size(), read);
        lock.Unlock();
        if (!ok || read.kind != kind)
            return FALSE;
        s_dUnitScale = read.unitScale;
        fields = std::move(read);
        return TRUE;
    DEF_CATCH(FALSE)
}
