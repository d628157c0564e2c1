// CLeafmarkView: cut, copy and paste of overlay objects.
//
// An active object copies itself in the one-object format (and a text its selected text as
// CF_TEXT); a selection without an active object travels as one selection block. The
// clipboard is opened for one command only and closed before it returns; blocks read from it
// stay the clipboard's.
#include "LeafmarkView.h"
#include <algorithm>
#include <climits>
#include <vector>
#include "LeafmarkDoc.h"
#include "SelectionData.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "fwhandles.h"
#include "resource.h"

namespace {

// The clipboard opened for one command, closed on every path.
class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) : m_bOpen(::OpenClipboard(owner) != FALSE) {}
    ~ClipboardScope()
    {
        if (m_bOpen)
            ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

BOOL IsFormatOnClipboard(UINT format)
{
    return format && ::IsClipboardFormatAvailable(format);
}

}  // namespace

BOOL CLeafmarkView::IsCopyAvailable()
{
    DEF_TRY("CLeafmarkView::IsCopyAvailable")
        if (m_pActiveObject)
            return m_pActiveObject->CanCopy();
        return GetSelObjectsCount() > 0;
    DEF_CATCH(FALSE)
}

void CLeafmarkView::OnUpdateEditSel(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditSel")
        BOOL available = IsCopyAvailable();
        if (pCmdUI)
            pCmdUI->Enable(available);
        CMenu* popup = m_pContextMenu ? m_pContextMenu->GetSubMenu(0) : nullptr;
        if (popup) {
            UINT state = MF_BYCOMMAND | (available ? MF_ENABLED : MF_GRAYED);
            popup->EnableMenuItem(ID_EDIT_CUT, state);
            popup->EnableMenuItem(ID_EDIT_COPY, state);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditPaste")
        BOOL available = FALSE;
        if (::IsClipboardFormatAvailable(CF_TEXT) && m_pActiveObject && m_pActiveObject->AsText())
            available = TRUE;
        else if (IsFormatOnClipboard(CTranspBaseClass::GetClipboardFormat()) ||
                 IsFormatOnClipboard(CTranspBaseClass::GetClipboardFormat2()) ||
                 ::IsClipboardFormatAvailable(CF_DIB))
            available = TRUE;
        if (pCmdUI)
            pCmdUI->Enable(available);
        CMenu* popup = m_pContextMenu ? m_pContextMenu->GetSubMenu(0) : nullptr;
        if (popup)
            popup->EnableMenuItem(ID_EDIT_PASTE, MF_BYCOMMAND | (available ? MF_ENABLED : MF_GRAYED));
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditCopy()
{
    DEF_TRY("CLeafmarkView::OnEditCopy")
        if (m_pActiveObject) {
            if (m_pActiveObject->CanCopy())
                m_pActiveObject->CopyToClipboard();
            return;
        }
        UINT format = CTranspBaseClass::GetClipboardFormat2();
        if (!format || !m_pObjectsList || GetSelObjectsCount() < 1)
            return;
        // Each object's block whole, as its memory holds it, with its reference points.
        std::vector<SELECTIONITEM> items;
        POSITION pos = m_pObjectsList->GetHeadPosition();
        while (pos) {
            CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
            if (!object || !object->IsSelected())
                continue;
            ScopedGlobal block(object->GetObData());
            ScopedGlobalLock<const uint8_t> lock(block.Get());
            // One block that cannot be read spoils the selection: nothing reaches the clipboard.
            if (!lock)
                return;
            SELECTIONITEM item;
            item.block.assign(lock.Data(), lock.Data() + lock.Size());
            POINT ref = {0, 0}, placement = {0, 0};
            object->GetPasteRefPoints(&ref, &placement);
            item.ref = {ref.x, ref.y, placement.x, placement.y};
            items.push_back(std::move(item));
        }
        std::vector<uint8_t> bytes = EncodeSelectionData(items);
        if (bytes.empty())
            return;
        ScopedGlobal data(GlobalFromBytes(bytes.data(), bytes.size()));
        if (!data)
            return;
        ClipboardScope clipboard(m_hWnd);
        if (!clipboard.IsOpen())
            return;
        ::EmptyClipboard();
        if (::SetClipboardData(format, data.Get()))
            data.Release();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditCut()
{
    DEF_TRY("CLeafmarkView::OnEditCut")
        if (m_pActiveObject) {
            if (CTranspText* text = m_pActiveObject->AsText()) {
                text->CutToClipboard();
                return;
            }
            OnEditCopy();
            DeleteActiveObject();
            return;
        }
        if (GetSelObjectsCount() > 0) {
            OnEditCopy();
            DeleteSelectedObjects();
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditPaste()
{
    DEF_TRY("CLeafmarkView::OnEditPaste")
        // Text belongs to the active text; with another object active, or none, it stops here
        // even when other formats are offered too.
        if (::IsClipboardFormatAvailable(CF_TEXT)) {
            if (CTranspText* text = m_pActiveObject ? m_pActiveObject->AsText() : nullptr)
                text->PasteFromClipboard();
            return;
        }
        UINT object = CTranspBaseClass::GetClipboardFormat();
        UINT selection = CTranspBaseClass::GetClipboardFormat2();
        if (IsFormatOnClipboard(object)) {
            ClipboardScope clipboard(m_hWnd);
            if (clipboard.IsOpen())
                PasteObject(::GetClipboardData(object), CPoint(0, 0), FALSE);
        } else if (IsFormatOnClipboard(selection)) {
            ClipboardScope clipboard(m_hWnd);
            if (clipboard.IsOpen())
                PasteObjectList(::GetClipboardData(selection), CPoint(0, 0));
        } else if (::IsClipboardFormatAvailable(CF_DIB)) {
            ClipboardScope clipboard(m_hWnd);
            if (clipboard.IsOpen()) {
                if (HGLOBAL dib = ::GetClipboardData(CF_DIB))
                    CreateDibObject(dib, CPoint(0, 0), TRUE);
            }
        }
    DEF_CATCH_VOID
}

int CLeafmarkView::PasteObject(HGLOBAL hData, CPoint point, BOOL bFree, CTranspBaseClass** ppResult)
{
    DEF_TRY("CLeafmarkView::PasteObject")
        if (!hData)
            return 0;
        // A block handed over to be freed goes on every path, the refused ones included.
        ScopedGlobal owned(bFree ? hData : nullptr);
        int32_t kind = 0;
        {
            // The whole block is read before anything is made: its kind alone is not enough to
            // trust it, and the memory may be shorter than its size field claims.
            ScopedGlobalLock<const uint8_t> lock(hData);
            OBJECTDATAFIELDS fields;
            if (!lock || !DecodeObjectData(lock.Data(), lock.Size(), fields))
                return 0;
            kind = fields.kind;
        }
        CTranspBaseClass* object = nullptr;
        switch (kind) {
        case OBJKIND_RECTANGLE:
            object = CreateRectangle2(hData, point, TRUE);
            break;
        case OBJKIND_ELLIPSE:
            object = CreateEllipse2(hData, point, TRUE);
            break;
        case OBJKIND_LINE:
            object = CreateLine2(hData, point, TRUE);
            break;
        case OBJKIND_FREEHAND:
            object = CreateFreehand2(hData, point, TRUE);
            break;
        case OBJKIND_TEXT:
            object = CreateTextBox(hData, point, TRUE);
            break;
        case OBJKIND_CHECKMARK:
            object = CreateCheckMark(hData, point, TRUE);
            break;
        case OBJKIND_IMAGE:
            object = CreateImageObject2(hData, point, TRUE);
            break;
        case OBJKIND_CIRCLE:
            object = CreateCircle2(hData, point, TRUE);
            break;
        case OBJKIND_TEXTFIELD:
            object = CreateTextField1(hData, point, TRUE);
            break;
        default:
            return 0;
        }
        if (ppResult)
            *ppResult = object;
        return 1;
    DEF_CATCH(0)
}

void CLeafmarkView::PasteObjectList(HGLOBAL hData, CPoint point)
{
    DEF_TRY("CLeafmarkView::PasteObjectList")
        std::vector<SELECTIONITEM> items;
        {
            ScopedGlobalLock<const uint8_t> lock(hData);
            // A damaged block is refused whole: nothing of it reaches the page.
            if (!lock || !DecodeSelectionData(lock.Data(), lock.Size(), items))
                return;
        }
        // The group's corner: the smallest first reference values, each axis on its own.
        CPoint origin(INT_MAX, INT_MAX);
        for (const SELECTIONITEM& item : items) {
            origin.x = std::min<LONG>(origin.x, item.ref.left);
            origin.y = std::min<LONG>(origin.y, item.ref.top);
        }
        CPoint at = ClientToUnit(point);
        // Far-off values from another instance must not overflow the offsets.
        const long long dx = (long long)at.x - origin.x, dy = (long long)at.y - origin.y;
        std::vector<CTranspBaseClass*> created;
        for (const SELECTIONITEM& item : items) {
            const long long x = item.ref.right + dx, y = item.ref.bottom + dy;
            if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
                continue;
            CPoint place((int)x, (int)y);
            UnitToPage(&place);
            PageToClient(&place);
            ScopedGlobal copy(GlobalFromBytes(item.block.data(), item.block.size()));
            CTranspBaseClass* object = nullptr;
            if (copy && PasteObject(copy.Get(), place, FALSE, &object) && object)
                created.push_back(object);
        }
        if (!created.empty()) {
            DeselectObjects();
            MainFrameSetProgramMode(MODE_SELECT, TRUE);
            for (CTranspBaseClass* object : created)
                object->SetSelected(TRUE);
        }
        if (GetSafeHwnd())
            Invalidate(FALSE);
    DEF_CATCH_VOID
}
