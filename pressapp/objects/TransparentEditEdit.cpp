// CTransparentEdit: keys, caret and selection, the clipboard, the mouse, drag and drop and
// moves, by the text box's rules (CTextLines) for a horizontal text.
#include <algorithm>
#include <cstring>
#include "MyProcs.h"
#include "TransparentEdit.h"
#include "UtilFn.h"
#include "ViewHandle.h"
#include "fwole.h"

// --- Positions -------------------------------------------------------------------------------

POINT CTransparentEdit::GetPositionFromPoint(CPoint point)
{
    DEF_TRY("CTransparentEdit::GetPositionFromPoint")
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        return PositionInRect(r, point, 0, 0, [this](const char* text) { return (int)GetStringSize(text).cx; });
    DEF_CATCH(POINT{0, 0})
}

int CTransparentEdit::GetCharIndexFromPosition(POINT pos, BOOL bBreaks) const
{
    return GetCharIndexFromCaretPos(pos, bBreaks);
}

POINT CTransparentEdit::GetPositionFromCharIndex(int index, BOOL bBreaks) const
{
    return GetCaretPosFromCharIndex(index, bBreaks);
}

BOOL CTransparentEdit::IsPointInSelection(CPoint point)
{
    DEF_TRY("CTransparentEdit::IsPointInSelection")
        if (!HasSelection())
            return FALSE;
        return PosInSelection(GetPositionFromPoint(point));
    DEF_CATCH(FALSE)
}

// --- Keys ------------------------------------------------------------------------------------

void CTransparentEdit::AddChar(UINT nChar, UINT, UINT nFlags)
{
    DEF_TRY("CTransparentEdit::AddChar")
        if (m_bCheckMark)
            return;
        if (m_Lines.empty())
            SetMarker();
        CRect old(0, 0, 0, 0);
        GetEditRect(&old);
        const BOOL virt = nFlags == 1;
        BeginKey(virt && nChar != VK_DELETE);
        const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
        const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
        if (shift)
            StartSelection(m_Caret);
        // Shift+Delete cuts.
        if (virt && nChar == VK_DELETE && shift && HasSelection())
            CopyToClipboard();
        const KeyEffect effect = ApplyKey(nChar, virt, shift, ctrl);
        if (effect == KEY_EDITED || effect == KEY_SPACE) {
            AddUndoText();
            SetModified();
        } else if (effect == KEY_TYPED) {
            // Letters wait: the next space, edit or Undo records the word with them.
            m_bPendingChange = TRUE;
            SetModified();
        }
        EndKey();
        Repaint(&old);
    DEF_CATCH_VOID
}

// --- Clipboard -------------------------------------------------------------------------------

void CTransparentEdit::CopyToClipboard()
{
    DEF_TRY("CTransparentEdit::CopyToClipboard")
        CopySelectionToClipboard(ViewHwnd());
    DEF_CATCH_VOID
}

void CTransparentEdit::CutToClipboard()
{
    DEF_TRY("CTransparentEdit::CutToClipboard")
        if (!HasSelection())
            return;
        CRect old(0, 0, 0, 0);
        GetEditRect(&old);
        CopyToClipboard();
        DeleteSelection();
        Repaint(&old);
        SetModified();
        AddUndoText();
    DEF_CATCH_VOID
}

void CTransparentEdit::PasteFromClipboard()
{
    DEF_TRY("CTransparentEdit::PasteFromClipboard")
        CString text;
        if (!ReadClipboardText(ViewHwnd(), text))
            return;
        CRect old(0, 0, 0, 0);
        GetEditRect(&old);
        Paste(text, TRUE);
        Repaint(&old);
        AddUndoText();
    DEF_CATCH_VOID
}

void CTransparentEdit::Paste(const char* text, BOOL bReplaceSelection)
{
    DEF_TRY("CTransparentEdit::Paste")
        if (!text)
            return;
        if (bReplaceSelection)
            ReplaceSelection(0);
        InsertAtCaret(text);
        SetModified();
    DEF_CATCH_VOID
}

// --- Focus and moves -------------------------------------------------------------------------

void CTransparentEdit::SetFocused(BOOL bFocused)
{
    DEF_TRY("CTransparentEdit::SetFocused")
        const BOOL was = m_bFocused;
        m_bFocused = bFocused ? TRUE : FALSE;
        if (bFocused) {
            Repaint();
            return;
        }
        if (HWND view = ViewHwnd())
            ::HideCaret(view);
        if (HasSelection() || was) {
            ReleaseSelection();
            Repaint();
        }
    DEF_CATCH_VOID
}

void CTransparentEdit::MoveBy(int dx, int dy)
{
    DEF_TRY("CTransparentEdit::MoveBy")
        CRect old(0, 0, 0, 0);
        GetEditRect(&old);
        m_Position.Offset(dx, dy);
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

void CTransparentEdit::MoveTo(int x, int y)
{
    DEF_TRY("CTransparentEdit::MoveTo")
        MoveBy(x - m_Position.x, y - m_Position.y);
    DEF_CATCH_VOID
}

// --- Mouse -----------------------------------------------------------------------------------

BOOL CTransparentEdit::OnLButtonDown(UINT, CPoint point)
{
    DEF_TRY("CTransparentEdit::OnLButtonDown")
        m_bTracking = TRUE;
        const int hit = PtInEdit(point);
        if (hit == HIT_HEADER) {
            // The object has no transfer block, so the header only moves it.
            m_ptLastMouse = point;
            m_bMoving = TRUE;
            return TRUE;
        }
        if (hit == HIT_SELECTION) {
            const POINT s = m_SelStart, e = m_SelEnd;
            m_bOwnDrag = TRUE;
            const DROPEFFECT effect = DragSelectedText();
            if (effect == DROPEFFECT_NONE) {
                m_Caret = GetPositionFromPoint(point);
                ReleaseSelection();
                Repaint();
            } else if (effect == DROPEFFECT_MOVE && m_bOwnDrag) {
                // Dropped somewhere else: the text leaves this object.
                CRect old(0, 0, 0, 0);
                GetEditRect(&old);
                m_SelStart = s;
                m_SelEnd = e;
                DeleteSelection();
                Repaint(&old);
                AddUndoText();
            }
            m_bOwnDrag = FALSE;
            m_bTracking = FALSE;
            return FALSE;
        }
        m_Caret = GetPositionFromPoint(point);
        const BOOL hadSelection = HasSelection();
        if (hadSelection)
            ReleaseSelection();
        if (!m_bFocused || hadSelection)
            SetFocused(TRUE);
        else
            Repaint();
        StartSelection(m_Caret);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTransparentEdit::OnMouseMove(UINT, CPoint point)
{
    DEF_TRY("CTransparentEdit::OnMouseMove")
        if (m_bOwnDrag)
            return FALSE;
        if (!m_bTracking) {
            HWND view = ViewHwnd();
            if (view)
                ::SetClassLongPtrA(view, GCLP_HCURSOR, 0);
            switch (PtInEdit(point)) {
            case HIT_HEADER:
                if (HCURSOR move = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_MOVE_CURSOR)))
                    ::SetCursor(move);
                break;
            case HIT_SELECTION:
                ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
                break;
            case HIT_TEXT:
                ::SetCursor(::LoadCursorA(nullptr, IDC_IBEAM));
                break;
            default:
                break;
            }
            return TRUE;
        }
        if (m_bMoving) {
            POINT p = point, q = m_ptLastMouse;
            ClientToPagePt(m_pView, &p);
            PageToUnitPt(m_pView, &p);
            ClientToPagePt(m_pView, &q);
            PageToUnitPt(m_pView, &q);
            m_ptLastMouse = point;
            MoveBy(p.x - q.x, p.y - q.y);
            return TRUE;
        }
        const POINT pos = GetPositionFromPoint(point);
        if (pos.x != m_Caret.x || pos.y != m_Caret.y) {
            m_Caret = pos;
            MoveSelectionTo(m_Caret);
            Repaint();
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTransparentEdit::OnLButtonUp(UINT, CPoint)
{
    DEF_TRY("CTransparentEdit::OnLButtonUp")
        m_bMoving = FALSE;
        m_bTracking = FALSE;
        NormalizeCaretPositions(m_SelStart, m_SelEnd);
    DEF_CATCH_VOID
}

void CTransparentEdit::OnLButtonDblClk(UINT, CPoint point)
{
    DEF_TRY("CTransparentEdit::OnLButtonDblClk")
        if (SelectWordAt(GetPositionFromPoint(point)))
            Repaint();
    DEF_CATCH_VOID
}

// --- Drop target -----------------------------------------------------------------------------

DROPEFFECT CTransparentEdit::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    DEF_TRY("CTransparentEdit::OnDragOver")
        if (PtInEdit(point) == HIT_OUTSIDE || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT))
            return DROPEFFECT_NONE;
        const DROPEFFECT effect = DropEffectFor(dwKeyState);
        if (effect != DROPEFFECT_NONE) {
            m_Caret = GetPositionFromPoint(point);
            SetFocused(TRUE);
        }
        return effect;
    DEF_CATCH(DROPEFFECT_NONE)
}

BOOL CTransparentEdit::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    DEF_TRY("CTransparentEdit::OnDrop")
        if ((dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE) || !pDataObject)
            return FALSE;
        CString text;
        if (!ReadDroppedText(pDataObject, text))
            return FALSE;
        CRect old(0, 0, 0, 0);
        GetEditRect(&old);
        m_Caret = GetPositionFromPoint(point);
        if (m_bOwnDrag && dropEffect == DROPEFFECT_MOVE) {
            // The object's own selection dropped on itself.
            RemoveSelectionBeforeOwnDrop();
            m_bOwnDrag = FALSE;
        }
        ReleaseSelection();
        Paste(text, FALSE);
        Repaint(&old);
        AddUndoText();
        return TRUE;
    DEF_CATCH(FALSE)
}
