// CLeafmarkView: the Tab cycle, moving the active object by keys, deleting objects and the
// undo and redo commands. Undo is each object's own: the commands act on the active object.
//
// Exactly one object has the focus at any time: whoever makes an object active takes the
// focus from the one before.
#include "LeafmarkView.h"
#include <vector>
#include "LeafmarkDoc.h"
#include "TranspText.h"
#include "UtilFn.h"

// --- Tab cycle and key moves -----------------------------------------------------------------

BOOL CLeafmarkView::ProcessTabKey()
{
    DEF_TRY("CLeafmarkView::ProcessTabKey")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || !m_pObjectsList)
            return FALSE;
        // Fields to fill in take the Tab cycle to themselves when the page has any.
        CTranspObjectList* list = doc->GetFieldObjectsList(m_nActivePage);
        if (!list || list->IsEmpty())
            list = m_pObjectsList;
        if (list->GetCount() == 1) {
            CTranspBaseClass* only = list->GetHead();
            // Activating it beside another active object would leave two focused.
            if (m_pActiveObject != only)
                DeactivateActiveObject();
            ActivateObject(only);
            return FALSE;
        }
        POSITION at = m_pActiveObject ? list->Find(m_pActiveObject) : nullptr;
        if (m_pActiveObject && !at)
            DeactivateActiveObject();
        if (list->GetCount() < 2)
            return FALSE;
        BOOL moved = TRUE;
        if (!m_pActiveObject) {
            ActivateObject(list->GetHead());
        } else {
            list->GetNext(at);
            CTranspBaseClass* next = at ? list->GetAt(at) : list->GetHead();
            moved = at != nullptr;
            // An empty text bound as a field stays the active object while it loses the focus;
            // the next one replaces it.
            m_pActiveObject = DeactivateObject(m_pActiveObject);
            ActivateObject(next);
        }
        if (!m_pActiveObject || !GetSafeHwnd())
            return moved;
        CRect bounds(0, 0, 0, 0), client;
        m_pActiveObject->GetBoundsRect(&bounds);
        GetClientRect(&client);
        if (!client.PtInRect(bounds.TopLeft()) || !client.PtInRect(bounds.BottomRight())) {
            CPoint centre = bounds.CenterPoint();
            ClientToPage(&centre);
            SetPageCenterTo(centre.x, centre.y);
            Invalidate(FALSE);
        }
        return moved;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::MoveActiveObjectByKey(UINT nChar)
{
    DEF_TRY("CLeafmarkView::MoveActiveObjectByKey")
        if (!m_pActiveObject)
            return FALSE;
        BOOL ctrlOrShift = (::GetKeyState(VK_CONTROL) & 0x8000) || (::GetKeyState(VK_SHIFT) & 0x8000);
        if (!ctrlOrShift || !(::GetKeyState(VK_MENU) & 0x8000))
            return FALSE;
        CPoint delta(0, 0);
        switch (nChar) {
        case VK_LEFT: delta.x = -1; break;
        case VK_UP: delta.y = -1; break;
        case VK_RIGHT: delta.x = 1; break;
        case VK_DOWN: delta.y = 1; break;
        default: break;
        }
        PageToUnit(&delta);
        m_pActiveObject->MoveBy(delta);
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- Deletion ----------------------------------------------------------------------------------

CRect CLeafmarkView::DeleteObject1(POSITION pos)
{
    DEF_TRY("CLeafmarkView::DeleteObject1")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || !m_pObjectsList || !pos)
            return CRect(0, 0, 0, 0);
        CTranspBaseClass* object = m_pObjectsList->GetAt(pos);
        CRect repaint(0, 0, 0, 0);
        if (object)
            object->GetRepaintRect(&repaint);
        if (CLeafmarkDoc::IsFillable(object))
            doc->DeleteDBField(pos, m_nActivePage);
        m_pObjectsList->RemoveAt(pos);
        // No list or pointer of the view or the document may keep the object past its end.
        if (CTranspObjectList* fields = doc->GetFieldObjectsList(m_nActivePage))
            if (POSITION field = fields->Find(object))
                fields->RemoveAt(field);
        if (doc->IsTextBeingEdited(object))
            doc->SetTextBeingEdited(nullptr);
        if (m_pMouseObject == object)
            m_pMouseObject = nullptr;
        if (m_pActiveObject == object)
            m_pActiveObject = nullptr;
        delete object;
        doc->SetModifiedFlag();
        return repaint;
    DEF_CATCH(CRect(0, 0, 0, 0))
}

CRect CLeafmarkView::DeleteObject2(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkView::DeleteObject2")
        POSITION pos = (m_pObjectsList && pObject) ? m_pObjectsList->Find(pObject) : nullptr;
        return pos ? DeleteObject1(pos) : CRect(0, 0, 0, 0);
    DEF_CATCH(CRect(0, 0, 0, 0))
}

void CLeafmarkView::DeleteObject(POSITION pos)
{
    DEF_TRY("CLeafmarkView::DeleteObject")
        CRect repaint = DeleteObject1(pos);
        if (GetSafeHwnd() && !repaint.IsRectEmpty())
            InvalidateRect(&repaint, FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkView::DeleteActiveObject()
{
    DEF_TRY("CLeafmarkView::DeleteActiveObject")
        if (!m_pActiveObject || !m_pObjectsList)
            return;
        POSITION pos = m_pObjectsList->Find(m_pActiveObject);
        if (!pos)
            return;
        POSITION after = pos;
        m_pObjectsList->GetNext(after);
        CTranspBaseClass* next = after ? m_pObjectsList->GetAt(after) : nullptr;
        DeleteObject(pos);
        if (!next && !m_pObjectsList->IsEmpty())
            next = m_pObjectsList->GetHead();
        m_pActiveObject = next;
        if (next)
            next->SetFocused(TRUE);
        else if (GetSafeHwnd())
            HideCaret();
    DEF_CATCH_VOID
}

void CLeafmarkView::DeleteSelectedObjects()
{
    DEF_TRY("CLeafmarkView::DeleteSelectedObjects")
        if (!m_pObjectsList)
            return;
        // Collected first: deleting while walking the list would lose the walk's place.
        std::vector<CTranspBaseClass*> selected;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (object && object->IsSelected())
                selected.push_back(object);
        }
        CRect repaint(0, 0, 0, 0);
        for (CTranspBaseClass* object : selected) {
            CRect one = DeleteObject2(object);
            repaint.UnionRect(&repaint, &one);
        }
        if (GetSafeHwnd() && !repaint.IsRectEmpty())
            InvalidateRect(&repaint, FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditDelete()
{
    DEF_TRY("CLeafmarkView::OnEditDelete")
        if (m_pActiveObject)
            DeleteActiveObject();
        else
            DeleteSelectedObjects();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditDelete")
        if (pCmdUI)
            pCmdUI->Enable(m_pActiveObject != nullptr || GetSelObjectsCount() > 0);
    DEF_CATCH_VOID
}

// --- Undo and redo -----------------------------------------------------------------------------

void CLeafmarkView::OnEditUndo()
{
    DEF_TRY("CLeafmarkView::OnEditUndo")
        if (!m_pActiveObject)
            return;
        m_pActiveObject->Undo();
        SetToolbarsState(m_pActiveObject);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditRedo()
{
    DEF_TRY("CLeafmarkView::OnEditRedo")
        if (!m_pActiveObject)
            return;
        m_pActiveObject->Redo();
        SetToolbarsState(m_pActiveObject);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditUndo")
        if (pCmdUI)
            pCmdUI->Enable(m_pActiveObject && m_pActiveObject->IsUndo());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditRedo")
        if (pCmdUI)
            pCmdUI->Enable(m_pActiveObject && m_pActiveObject->IsRedo());
    DEF_CATCH_VOID
}
