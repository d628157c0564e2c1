// CLeafmarkView: the active object, the selection, select mode and the grid.
//
// One object at most is active: it has the focus and takes keys and style changes. Selection
// is each object's own flag; more than one selected object is a group.
#include "LeafmarkView.h"
#include <vector>
#include "LeafmarkDoc.h"
#include "TranspGraphClass.h"
#include "TranspText.h"
#include "UtilFn.h"

int CLeafmarkView::s_bApplyTextStyle = 1;

void CLeafmarkView::ActivateObject(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkView::ActivateObject")
        if (!pObject)
            return;
        m_pActiveObject = pObject;
        pObject->SetFocused(TRUE);
        SetToolbarsState(pObject);
    DEF_CATCH_VOID
}

CTranspBaseClass* CLeafmarkView::DeactivateObject(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkView::DeactivateObject")
        if (!pObject)
            return nullptr;
        pObject->SetFocused(FALSE);
        CLeafmarkDoc* doc = GetDocument();
        // A new text box left empty goes again, with its record column, unless it is bound
        // as a field or its column already holds values.
        if (!doc || !m_pObjectsList || pObject->GetObjectKind() != OBJKIND_TEXT || !doc->IsTextBeingEdited(pObject) ||
            !pObject->IsEmpty())
            return nullptr;
        if (pObject->IsField())
            return pObject;
        if (!doc->AllValuesOfDBFieldIsNull(pObject))
            return nullptr;
        POSITION pos = m_pObjectsList->Find(pObject);
        if (!pos)
            return nullptr;
        CRect repaint(0, 0, 0, 0);
        pObject->GetRepaintRect(&repaint);
        doc->DeleteDBField(pos, m_nActivePage);
        m_pObjectsList->RemoveAt(pos);
        if (m_pMouseObject == pObject)
            m_pMouseObject = nullptr;
        if (m_pActiveObject == pObject)
            m_pActiveObject = nullptr;
        delete pObject;
        doc->SetTextBeingEdited(nullptr);
        if (GetSafeHwnd())
            InvalidateRect(&repaint, FALSE);
        return nullptr;
    DEF_CATCH(nullptr)
}

void CLeafmarkView::DeactivateActiveObject()
{
    DEF_TRY("CLeafmarkView::DeactivateActiveObject")
        CTranspBaseClass* active = m_pActiveObject;
        m_pActiveObject = nullptr;
        DeactivateObject(active);
    DEF_CATCH_VOID
}

void CLeafmarkView::ProgramModeChanged()
{
    DEF_TRY("CLeafmarkView::ProgramModeChanged")
        // A polygon left half drawn would keep the mouse and go on in the next mode.
        AbandonPolygon();
        switch (GetProgramMode()) {
        case MODE_ZOOM_IN:
        case MODE_ZOOM_OUT:
        case MODE_CROP:
        case MODE_REF_POINTS:
        case MODE_BASE_POINT:
        case MODE_RIGHT_BASE_POINT:
        case MODE_COLOR_CORRECTION_A:
        case MODE_COLOR_CORRECTION_B:
            DeactivateActiveObject();
            DeselectObjects();
            break;
        case MODE_SELECT:
            DeactivateActiveObject();
            break;
        default:
            DeselectObjects();
            break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::AbandonPolygon()
{
    DEF_TRY("CLeafmarkView::AbandonPolygon")
        if (!m_DrawPolygon.IsActive())
            return;
        m_DrawPolygon.Stop();
        m_DrawPolygon.RemovePoints();
        // Its fixed sides were drawn straight into the window.
        if (GetSafeHwnd())
            Invalidate(FALSE);
    DEF_CATCH_VOID
}

CTranspBaseClass* CLeafmarkView::PtInObject(CPoint point)
{
    DEF_TRY("CLeafmarkView::PtInObject")
        if (!m_pObjectsList)
            return nullptr;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->PtInBox(point))
                return object;
        }
        return nullptr;
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::PtInObjectAlign(CPoint point)
{
    DEF_TRY("CLeafmarkView::PtInObjectAlign")
        if (!m_pObjectsList)
            return nullptr;
        CPoint unit = ClientToUnit(point);
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (!object)
                continue;
            CRect align(0, 0, 0, 0);
            object->GetAlignRect(&align);
            if (align.PtInRect(unit))
                return object;
        }
        return nullptr;
    DEF_CATCH(nullptr)
}

void CLeafmarkView::DeselectObjects()
{
    DEF_TRY("CLeafmarkView::DeselectObjects")
        if (!m_pObjectsList)
            return;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->IsSelected())
                object->SetSelected(FALSE);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::SelectObjects(const CRect& rect)
{
    DEF_TRY("CLeafmarkView::SelectObjects")
        if (!m_pObjectsList)
            return;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (!object)
                continue;
            CRect align(0, 0, 0, 0), meet;
            object->GetAlignRect(&align);
            UnitToPage(&align);
            PageToClient(&align);
            if (meet.IntersectRect(&align, &rect))
                object->SetSelected(TRUE);
        }
    DEF_CATCH_VOID
}

int CLeafmarkView::GetSelObjectsCount()
{
    DEF_TRY("CLeafmarkView::GetSelObjectsCount")
        if (!m_pObjectsList)
            return 0;
        int count = 0;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->IsSelected())
                ++count;
        }
        return count;
    DEF_CATCH(0)
}

BOOL CLeafmarkView::IsGroup()
{
    return GetSelObjectsCount() > 1;
}

void CLeafmarkView::MoveGroupBy(CPoint delta)
{
    DEF_TRY("CLeafmarkView::MoveGroupBy")
        if (!m_pObjectsList)
            return;
        ViewToPage(&delta);
        PageToUnit(&delta);
        if (delta == CPoint(0, 0))
            return;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->IsSelected())
                object->MoveBy(delta);
        }
    DEF_CATCH_VOID
}

CPoint CLeafmarkView::GridPoint(CPoint unit, CSize grid)
{
    // A step below one unit (a damaged setting) would divide by zero: that axis stays.
    if (grid.cx >= 1)
        unit.x = (unit.x / grid.cx) * grid.cx;
    if (grid.cy >= 1)
        unit.y = (unit.y / grid.cy + 1) * grid.cy;
    return unit;
}

CPoint CLeafmarkView::GridLeftBottom(CPoint leftBottom, CSize grid)
{
    if (grid.cx >= 1 && leftBottom.x % grid.cx != 0)
        leftBottom.x = (leftBottom.x / grid.cx) * grid.cx;
    if (grid.cy >= 1 && leftBottom.y % grid.cy != 0)
        leftBottom.y = (leftBottom.y / grid.cy + 1) * grid.cy;
    return leftBottom;
}

void CLeafmarkView::SnapToGrid(CPoint* pPoint)
{
    DEF_TRY("CLeafmarkView::SnapToGrid")
        if (!pPoint || !MainFrameGetSnapToGrid())
            return;
        CSize grid(0, 0);
        if (!MainFrameGetGrid(grid))
            return;
        CPoint unit = GridPoint(ClientToUnit(*pPoint), grid);
        UnitToPage(&unit);
        PageToClient(&unit);
        *pPoint = unit;
    DEF_CATCH_VOID
}

void CLeafmarkView::SnapObjectToGrid(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkView::SnapObjectToGrid")
        if (!pObject)
            return;
        CSize grid(0, 0);
        if (!MainFrameGetGrid(grid))
            return;
        CRect align(0, 0, 0, 0);
        pObject->GetAlignRect(&align);
        CPoint to = GridLeftBottom(CPoint(align.left, align.bottom), grid);
        pObject->AlignLeftTo(to.x);
        pObject->AlignBottomTo(to.y);
    DEF_CATCH_VOID
}

void CLeafmarkView::SnapGroupToGrid()
{
    DEF_TRY("CLeafmarkView::SnapGroupToGrid")
        if (!m_pObjectsList)
            return;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->IsSelected())
                SnapObjectToGrid(object);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::SetToolbarsState(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkView::SetToolbarsState")
        if (!pObject)
            return;
        if (CTranspText* text = pObject->AsText()) {
            TEXTSTYLE style = text->GetTextStyle();
            // The bars answer a new style by giving it to the view: not back to the objects.
            s_bApplyTextStyle = 0;
            MainFrameSetTextStyle(style);
            s_bApplyTextStyle = 1;
        } else if (CTranspGraphClass* shape = DYNAMIC_DOWNCAST(CTranspGraphClass, pObject)) {
            MainFrameSetLineColor(shape->GetColor());
            MainFrameSetLineWidth(shape->GetLineWidth());
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::SetTextStyle(const TEXTSTYLE& style)
{
    DEF_TRY("CLeafmarkView::SetTextStyle")
        // The bars echoing a style the view has just shown them: the objects have it already.
        if (!s_bApplyTextStyle || !m_pObjectsList)
            return;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->IsSelected())
                if (CTranspText* text = object->AsText())
                    text->SetTextStyle(style, TRUE);
        }
        if (m_pActiveObject)
            if (CTranspText* text = m_pActiveObject->AsText())
                text->SetTextStyle(style, TRUE);
    DEF_CATCH_VOID
}

void CLeafmarkView::SetLineColor(COLORREF color)
{
    DEF_TRY("CLeafmarkView::SetLineColor")
        if (CTranspGraphClass* shape = DYNAMIC_DOWNCAST(CTranspGraphClass, m_pActiveObject))
            shape->SetColor(color);
    DEF_CATCH_VOID
}

void CLeafmarkView::SetLineWidth(int width)
{
    DEF_TRY("CLeafmarkView::SetLineWidth")
        if (CTranspGraphClass* shape = DYNAMIC_DOWNCAST(CTranspGraphClass, m_pActiveObject))
            shape->SetLineWidth(width);
    DEF_CATCH_VOID
}

// --- Select mode ------------------------------------------------------------------------------

void CLeafmarkView::SelectModeDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::SelectModeDown")
        CTranspBaseClass* object = PtInObjectAlign(point);
        if (!object) {
            DeselectObjects();
            m_DrawRect.SetPenWidth(1);
            m_DrawRect.MouseDown(this, SnapToPage(point));
        } else if (nFlags & MK_CONTROL) {
            object->SetSelected(!object->IsSelected());
        } else if (object->IsSelected()) {
            m_bSelecting = 1;
            m_SelectStart = point + GetScrollPosition();
        } else {
            DeselectObjects();
            object->SetSelected(TRUE);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::SelectModeMove(UINT nFlags, CPoint point)
{
    DEF_TRY("CLeafmarkView::SelectModeMove")
        if (m_DrawRect.IsActive())
            m_DrawRect.MouseMove(point + CPoint(1, 1));
        if (m_bSelecting) {
            CPoint now = point + GetScrollPosition();
            MoveGroupBy(now - m_SelectStart);
            m_SelectStart = now;
        }
        if (nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))
            return;
        CTranspBaseClass* object = PtInObjectAlign(point);
        if (object && object->IsSelected()) {
            ::SetClassLongPtrA(m_hWnd, GCLP_HCURSOR, 0);
            HCURSOR move =
                ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(CTranspBaseClass::IDC_MOVE_CURSOR));
            if (move)
                ::SetCursor(move);
        } else {
            SetClassCursor(s_hClassCursor);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::SelectModeUp(UINT, CPoint)
{
    DEF_TRY("CLeafmarkView::SelectModeUp")
        if (m_DrawRect.IsActive()) {
            CRect band;
            m_DrawRect.MouseUp(&band);
            band.NormalizeRect();
            SelectObjects(band);
        }
        if (m_bSelecting) {
            m_bSelecting = 0;
            if (MainFrameGetSnapToGrid())
                SnapGroupToGrid();
        }
    DEF_CATCH_VOID
}
