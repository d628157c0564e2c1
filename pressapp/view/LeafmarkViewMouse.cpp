// CLeafmarkView: the mouse, by program mode.
//
// Object modes (text box, check mark, text field and the shapes) hand presses to the object
// under the mouse or draw the mode's rubber band and create the object at the release. The
// other modes drive a tool of the view: the zoom band, the crop frame, the reference points,
// the cross-hair of the base points, the eraser square. Select mode is in LeafmarkViewSelect.
//
// Program modes: 1 text box, 2 check mark, 3 zoom in, 4 zoom out, 5 crop, 6 reference points,
// 7 base point, 8 rectangle, 9 circle, 10 ellipse, 11 polygon, 12 line, 13 freehand,
// 14 select, 15 right base point, 16 eraser, 17 uneraser, 18 text field, 19 and 20 colour
// correction by area.
#include "LeafmarkView.h"
#include "EraseList.h"
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"

namespace {

BOOL IsObjectMode(int mode)
{
    return mode == MODE_TEXT_BOX || mode == MODE_CHECK_MARK || mode == MODE_RECTANGLE || mode == MODE_CIRCLE ||
           mode == MODE_ELLIPSE || mode == MODE_POLYGON || mode == MODE_LINE || mode == MODE_FREEHAND ||
           mode == MODE_TEXT_FIELD;
}

BOOL IsCropMode(int mode)
{
    return mode == MODE_CROP || mode == MODE_COLOR_CORRECTION_A || mode == MODE_COLOR_CORRECTION_B;
}

} // namespace

CPoint CLeafmarkView::SnapToPage(CPoint point)
{
    ClientToPage(&point);
    PageToClient(&point);
    return point;
}

void CLeafmarkView::OnLButtonDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnLButtonDown")
        // Presses beside the page (to the right of a narrow page, below a short one) do nothing.
        if (!m_ViewExtent.PtInRect(point))
            return;
        SetCapture();
        int mode = GetProgramMode();
        if (IsCropMode(mode)) {
            CRect image = GetImageRect();
            ClientToScreen(&image);
            ::ClipCursor(&image);
        }
        m_bButtonDown = 1;
        if (IsObjectMode(mode)) {
            OnLButtonDownObject(nFlags, point);
            return;
        }
        switch (mode) {
        case MODE_SELECT:
            SelectModeDown(nFlags, point);
            break;
        case MODE_ZOOM_IN:
            m_DrawRect.SetPenWidth(2);
            m_DrawRect.MouseDown(this, SnapToPage(point));
            break;
        case MODE_ZOOM_OUT: {
            CPoint page(point);
            ClientToPage(&page);
            DecViewScale(&page);
            break;
        }
        case MODE_CROP:
        case MODE_COLOR_CORRECTION_A:
        case MODE_COLOR_CORRECTION_B:
            m_CropTool.MouseDown(SnapToPage(point));
            break;
        case MODE_REF_POINTS:
            PressRefPoint(point);
            break;
        case MODE_BASE_POINT:
            SetBasePoint(point);
            break;
        case MODE_RIGHT_BASE_POINT:
            SetRightBasePoint(point);
            break;
        case MODE_ERASER:
        case MODE_UNERASER:
            EraseSquare(mode == MODE_ERASER);
            break;
        default:
            break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnLButtonDownObject(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnLButtonDownObject")
        if (m_DrawPolygon.IsActive()) {
            CPoint corner = SnapToPage(point);
            SnapToGrid(&corner);
            m_DrawPolygon.MouseDown(this, corner);
            return;
        }
        if (CTranspBaseClass* hit = PtInObject(point)) {
            DeselectObjects();
            if (hit->OnLButtonDown(nFlags, point)) {
                m_pMouseObject = hit;
            } else {
                m_bButtonDown = 0;
                m_pMouseObject = nullptr;
            }
            if (m_pActiveObject != hit) {
                DeactivateObject(m_pActiveObject);
                m_pActiveObject = nullptr;
                ActivateObject(hit);
            }
            return;
        }
        if (IsGroup()) {
            DeselectObjects();
            return;
        }
        m_pActiveObject = DeactivateObject(m_pActiveObject);
        CPoint at = SnapToPage(point);
        SnapToGrid(&at);
        switch (GetProgramMode()) {
        case MODE_TEXT_BOX:
            CreateTextBoxDefault(nullptr, at, TRUE);
            break;
        case MODE_CHECK_MARK:
            CreateCheckMark(at, TRUE);
            break;
        case MODE_TEXT_FIELD:
            CreateTextFieldDefault(nullptr, at, TRUE);
            break;
        case MODE_RECTANGLE:
            m_DrawRect.SetPenWidth(1);
            m_DrawRect.MouseDown(this, at);
            break;
        case MODE_CIRCLE:
            m_DrawCircle.MouseDown(this, at);
            break;
        case MODE_ELLIPSE:
            m_DrawEllipse.MouseDown(this, at);
            break;
        case MODE_LINE:
            m_DrawLine.MouseDown(this, at);
            break;
        case MODE_FREEHAND:
            m_DrawFreehand.MouseDown(this, at);
            break;
        case MODE_POLYGON: {
            COLORREF colour = 0;
            int width = 0;
            ReadLineAttributes(colour, width);
            CPoint pen(width, 0);
            UnitToPage(&pen);
            PageToView(&pen);
            m_DrawPolygon.SetLine(pen.x, colour);
            m_DrawPolygon.MouseDown(this, at);
            break;
        }
        default:
            break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnMouseMove(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnMouseMove")
        int mode = GetProgramMode();
        CRect client;
        GetClientRect(&client);
        // The cross-hair and the eraser square follow the mouse without a press: the view holds
        // the capture while the mouse is over it, to see it leave.
        if (mode == MODE_BASE_POINT || mode == MODE_RIGHT_BASE_POINT) {
            if (GetCapture() == this) {
                if (!client.PtInRect(point)) {
                    if (!m_CrossLineTool.IsHidden())
                        m_CrossLineTool.Kill();
                    ::ReleaseCapture();
                    return;
                }
            } else {
                SetCapture();
            }
        } else if (mode == MODE_ERASER || mode == MODE_UNERASER) {
            if (GetCapture() == this) {
                if (!client.PtInRect(point)) {
                    m_ConstRectTool.Hide();
                    ::ReleaseCapture();
                    return;
                }
            } else {
                SetCapture();
                int n = m_nViewScale;
                int side = MainFrameGetEraseSize();
                side = n > 0 ? side * n : side / -n;
                if (side == 0)
                    side = 1;
                m_ConstRectTool.SetSize(side, side);
                m_ConstRectTool.Show();
            }
        } else {
            if (!m_CrossLineTool.IsHidden())
                m_CrossLineTool.Kill();
            m_ConstRectTool.Hide();
        }

        if (IsObjectMode(mode) && mode != MODE_POLYGON) {
            OnMouseMoveObject(nFlags, point);
            return;
        }
        switch (mode) {
        case MODE_SELECT:
            SelectModeMove(nFlags, point);
            break;
        case MODE_ZOOM_IN:
            if (m_bButtonDown)
                m_DrawRect.MouseMove(point + CPoint(1, 1));
            break;
        case MODE_CROP:
        case MODE_COLOR_CORRECTION_A:
        case MODE_COLOR_CORRECTION_B:
            if (m_bButtonDown) {
                m_CropTool.MouseMove(SnapToPage(point));
            } else {
                ::SetClassLongPtrA(m_hWnd, GCLP_HCURSOR, 0);
                LPCSTR cursor = nullptr;
                switch (m_CropTool.GetCapture(point)) {
                case 1: cursor = IDC_SIZEALL; break;
                case 2:
                case 4: cursor = IDC_SIZEWE; break;
                case 3:
                case 5: cursor = IDC_SIZENS; break;
                case 6:
                case 8: cursor = IDC_SIZENWSE; break;
                case 7:
                case 9: cursor = IDC_SIZENESW; break;
                default: break;
                }
                if (cursor) {
                    ::SetCursor(::LoadCursorA(nullptr, cursor));
                } else {
                    SetClassCursor(s_hClassCursor);
                    if (s_hClassCursor)
                        ::SetCursor(s_hClassCursor);
                }
            }
            break;
        case MODE_REF_POINTS:
            if (m_pGrabbedRefPoint) {
                m_pGrabbedRefPoint->MoveTo(SnapToPage(point));
            } else if (GetRefPointFromPoint(point.x, point.y)) {
                ::SetClassLongPtrA(m_hWnd, GCLP_HCURSOR, 0);
                ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
            } else {
                SetClassCursor(s_hClassCursor);
            }
            break;
        case MODE_BASE_POINT:
        case MODE_RIGHT_BASE_POINT:
            m_CrossLineTool.MoveTo(SnapToPage(point));
            break;
        case MODE_POLYGON:
            if (m_DrawPolygon.IsActive()) {
                CPoint corner(point);
                SnapToGrid(&corner);
                m_DrawPolygon.MouseMove(corner);
            } else {
                OnMouseMoveObject(nFlags, point);
            }
            break;
        case MODE_ERASER:
            m_ConstRectTool.MoveTo(SnapToPage(point));
            if (m_bButtonDown)
                EraseSquare(TRUE);
            break;
        case MODE_UNERASER:
            m_ConstRectTool.MoveTo(SnapToPage(point));
            if (m_bButtonDown)
                EraseSquare(FALSE);
            else
                PreviewUnerase();
            break;
        default:
            break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnMouseMoveObject(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnMouseMoveObject")
        if (!m_bButtonDown) {
            if (CTranspBaseClass* object = PtInObject(point))
                object->OnMouseMove(nFlags, point);
            else
                SetClassCursor(s_hClassCursor);
            return;
        }
        if (m_pMouseObject) {
            if (!m_pMouseObject->OnMouseMove(nFlags, point)) {
                m_bButtonDown = 0;
                m_pMouseObject = nullptr;
            }
            return;
        }
        switch (GetProgramMode()) {
        case MODE_RECTANGLE:
        case MODE_TEXT_FIELD:
            m_DrawRect.MouseMove(point);
            break;
        case MODE_CIRCLE:
            m_DrawCircle.MouseMove(point);
            break;
        case MODE_ELLIPSE:
            m_DrawEllipse.MouseMove(point);
            break;
        case MODE_LINE:
            m_DrawLine.MouseMove(point);
            break;
        case MODE_FREEHAND:
            m_DrawFreehand.MouseMove(point);
            break;
        default:
            break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnLButtonUp(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnLButtonUp")
        if (!m_DrawPolygon.IsActive())
            ::ClipCursor(nullptr);
        if (m_bButtonDown) {
            int mode = GetProgramMode();
            if (IsObjectMode(mode)) {
                OnLButtonUpObject(nFlags, point);
            } else {
                switch (mode) {
                case MODE_SELECT:
                    SelectModeUp(nFlags, point);
                    break;
                case MODE_ZOOM_IN: {
                    CRect band;
                    m_DrawRect.MouseUp(&band);
                    band.NormalizeRect();
                    int n = m_nViewScale;
                    int least = n <= 0 ? 2 : 2 * n;
                    if (band.Width() > least && band.Height() > least) {
                        ClientToPage(&band);
                        ZoomPageRect(band);
                    } else {
                        CPoint page(point);
                        ClientToPage(&page);
                        IncViewScale(&page);
                    }
                    break;
                }
                case MODE_CROP:
                case MODE_COLOR_CORRECTION_A:
                case MODE_COLOR_CORRECTION_B:
                    m_CropTool.MouseUp();
                    break;
                case MODE_REF_POINTS:
                    if (m_pGrabbedRefPoint) {
                        m_pGrabbedRefPoint->StopMove();
                        RepaintRefPoint(m_pGrabbedRefPoint);
                        m_pGrabbedRefPoint = nullptr;
                    }
                    break;
                default:
                    break;
                }
            }
        }
        m_bButtonDown = 0;
        if (GetCapture() == this)
            ::ReleaseCapture();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnLButtonUpObject(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnLButtonUpObject")
        if (m_pMouseObject) {
            m_pMouseObject->OnLButtonUp(nFlags, point);
            m_pMouseObject = nullptr;
        } else {
            CRect band;
            switch (GetProgramMode()) {
            case MODE_RECTANGLE:
                if (m_DrawRect.IsActive()) {
                    m_DrawRect.MouseUp(&band);
                    band.NormalizeRect();
                    if (!band.IsRectEmpty())
                        CreateRectangle(band, TRUE);
                }
                break;
            case MODE_CIRCLE:
                if (m_DrawCircle.IsActive()) {
                    m_DrawCircle.MouseUp(&band);
                    if (m_DrawCircle.GetRadius() != 0)
                        CreateCircle(m_DrawCircle.GetCenter(), m_DrawCircle.GetRadius(), TRUE);
                }
                break;
            case MODE_ELLIPSE:
                if (m_DrawEllipse.IsActive()) {
                    m_DrawEllipse.MouseUp(&band);
                    band.NormalizeRect();
                    if (!band.IsRectEmpty())
                        CreateEllipse(band, TRUE);
                }
                break;
            case MODE_POLYGON:
                // A polygon goes on until its double click; its sides are no object yet.
                if (m_DrawPolygon.IsActive())
                    return;
                break;
            case MODE_LINE:
                if (m_DrawLine.IsActive()) {
                    m_DrawLine.MouseUp(&band);
                    if (band.TopLeft() != band.BottomRight())
                        CreateLine(band.TopLeft(), band.BottomRight(), TRUE);
                }
                break;
            case MODE_FREEHAND:
                if (m_DrawFreehand.IsActive()) {
                    m_DrawFreehand.MouseUp(&band);
                    if (!m_DrawFreehand.IsTooShort())
                        CreateFreehand(TRUE);
                    m_DrawFreehand.RemovePoints();
                }
                break;
            default:
                break;
            }
        }
        if (MainFrameGetCheckPrintableArea() && !IsPrintableArea(point.x, point.y))
            ShowOutsidePrintableArea();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnLButtonDblClk")
        int mode = GetProgramMode();
        if (mode == MODE_POLYGON && m_DrawPolygon.IsActive()) {
            m_DrawPolygon.MouseDblClick();
            ::ClipCursor(nullptr);
            CreatePolygon(TRUE);
            m_DrawPolygon.RemovePoints();
        } else if (IsObjectMode(mode) && m_pActiveObject) {
            m_pActiveObject->OnLButtonDblClk(nFlags, point);
        }
        CScrollView::OnLButtonDblClk(nFlags, point);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnRButtonDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnRButtonDown")
        if (!m_ViewExtent.PtInRect(point))
            return;
        if (GetProgramMode() == MODE_ZOOM_IN) {
            CPoint page(point);
            ClientToPage(&page);
            DecViewScale(&page);
        }
        CScrollView::OnRButtonDown(nFlags, point);
    DEF_CATCH_VOID
}

BOOL CLeafmarkView::IsPrintableArea(int x, int y)
{
    DEF_TRY("CLeafmarkView::IsPrintableArea")
        CPoint scroll = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
        CPoint at(x + scroll.x, y + scroll.y);
        CRect page(0, 0, m_PageExtent.cx, m_PageExtent.cy);
        PageToView(&page);
        CRect printable = GetPrintableRect();
        PageToView(&printable);
        return !(page.PtInRect(at) && !printable.PtInRect(at));
    DEF_CATCH(TRUE)
}

// --- The page operations of the other modes --------------------------------------------------

// The pressed image point moves to the page's top-left corner. A press beside the image, also
// above or to the left of it, only beeps: the image would leave the page altogether.
void CLeafmarkView::SetBasePoint(CPoint point)
{
    DEF_TRY("CLeafmarkView::SetBasePoint")
        CPoint page(point);
        ClientToPage(&page);
        CPoint pos = GetPageBitmapPos();
        UnitToPage(&pos);
        CPoint image = page - pos;
        CPoint size = GetPageSize();
        if (image.x < 0 || image.y < 0 || image.x >= size.x || image.y >= size.y) {
            ::MessageBeep(MB_OK);
            return;
        }
        PageToUnit(&image);
        SetPageBitmapPos(-image.x, -image.y);
        if (GetDocument())
            GetDocument()->SetModifiedFlag();
        m_CrossLineTool.Kill();
        Invalidate();
    DEF_CATCH_VOID
}

// The pressed image point moves to the page's top-right corner.
void CLeafmarkView::SetRightBasePoint(CPoint point)
{
    DEF_TRY("CLeafmarkView::SetRightBasePoint")
        CPoint page(point);
        ClientToPage(&page);
        CPoint pos = GetPageBitmapPos();
        UnitToPage(&pos);
        pos.Offset(m_PageExtent.cx - page.x, -page.y);
        PageToUnit(&pos);
        SetPageBitmapPos(pos);
        if (GetDocument())
            GetDocument()->SetModifiedFlag();
        m_CrossLineTool.Kill();
        Invalidate();
    DEF_CATCH_VOID
}

// The eraser square's area is erased (or unerased) and repainted before the handler returns.
void CLeafmarkView::EraseSquare(BOOL bErase)
{
    DEF_TRY("CLeafmarkView::EraseSquare")
        CEraseList* list = GetDocument() ? GetDocument()->GetErasedList(m_nActivePage) : nullptr;
        if (!list)
            return;
        CRect square;
        m_ConstRectTool.GetCurRect(&square);
        ClientToPage(&square);
        if (!(bErase ? list->AddErased(square) : list->AddUnerased(square)))
            return;
        GetDocument()->SetModifiedFlag();
        m_ConstRectTool.Hide();
        CRect client(square);
        PageToClient(&client);
        InvalidateRect(&client, FALSE);
        ProcessMessages();
        m_ConstRectTool.Show();
    DEF_CATCH_VOID
}

// The image under the hovering uneraser is shown without its erasure until the next paint.
void CLeafmarkView::PreviewUnerase()
{
    DEF_TRY("CLeafmarkView::PreviewUnerase")
        CRect square;
        m_ConstRectTool.GetCurRect(&square);
        ClientToPage(&square);
        m_UnerasePreview = square;
        m_ConstRectTool.Hide();
        CRect previous(m_PrevUnerasePreview), now(square);
        PageToClient(&previous);
        PageToClient(&now);
        InvalidateRect(&previous, FALSE);
        InvalidateRect(&now, FALSE);
        ProcessMessages();
        m_ConstRectTool.Show();
    DEF_CATCH_VOID
}

// --- Reference points ------------------------------------------------------------------------

void CLeafmarkView::PressRefPoint(CPoint point)
{
    DEF_TRY("CLeafmarkView::PressRefPoint")
        if (CRefPointTool* hit = GetRefPointFromPoint(point.x, point.y)) {
            m_pGrabbedRefPoint = hit;
            hit->StartMove(SnapToPage(point));
            return;
        }
        if (m_RefPoints.size() < 2) {
            CPoint page(point);
            ClientToPage(&page);
            m_RefPoints.push_back(std::make_unique<CRefPointTool>(this, page));
            RepaintRefPoint(m_RefPoints.back().get());
        } else {
            DeleteRefPoints(TRUE);
        }
    DEF_CATCH_VOID
}

namespace {

// Where a reference point is drawn: its page pixel in client (or view) coordinates, at the
// centre of the pixel when the zoom enlarges it.
CPoint RefPointCentre(CPoint at, int n)
{
    if (n > 1)
        at.Offset(n / 2, n / 2);
    return at;
}

} // namespace

CRefPointTool* CLeafmarkView::GetRefPointFromPoint(int x, int y)
{
    DEF_TRY("CLeafmarkView::GetRefPointFromPoint")
        for (const auto& ref : m_RefPoints) {
            CPoint at = ref->GetPosition();
            PageToClient(&at);
            if (CRefPointTool::GetBoundRect(RefPointCentre(at, m_nViewScale)).PtInRect(CPoint(x, y)))
                return ref.get();
        }
        return nullptr;
    DEF_CATCH(nullptr)
}

void CLeafmarkView::RepaintRefPoint(CRefPointTool* pPoint)
{
    DEF_TRY("CLeafmarkView::RepaintRefPoint")
        if (!pPoint || !GetSafeHwnd())
            return;
        CPoint at = pPoint->GetPosition();
        PageToClient(&at);
        CRect box = CRefPointTool::GetBoundRect(RefPointCentre(at, m_nViewScale));
        InvalidateRect(&box, FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkView::DeleteRefPoints(BOOL bRepaint)
{
    DEF_TRY("CLeafmarkView::DeleteRefPoints")
        if (bRepaint)
            for (const auto& ref : m_RefPoints)
                RepaintRefPoint(ref.get());
        m_pGrabbedRefPoint = nullptr;
        m_RefPoints.clear();
    DEF_CATCH_VOID
}

void CLeafmarkView::DrawRefPoints(CDC* pDC, const CRect& image)
{
    for (const auto& ref : m_RefPoints) {
        CPoint at = ref->GetPosition();
        PageToView(&at);
        at = RefPointCentre(at, m_nViewScale);
        CRect meet;
        if (meet.IntersectRect(CRefPointTool::GetBoundRect(at), &image))
            CRefPointTool::Draw(pDC, at);
    }
}
