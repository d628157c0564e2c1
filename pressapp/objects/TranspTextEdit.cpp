// CTranspText: editing. The caret and the selection over multibyte text, the keys the view
// hands on, mouse placement and selection, dragging the box by its header or its selection,
// dropping text on it, the clipboard, focus and the direct redraw.
#include <algorithm>
#include <cstring>
#include "MyProcs.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "ViewHandle.h"

namespace {

bool SamePos(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// --- Positions -------------------------------------------------------------------------------

POINT CTranspText::GetCaretPosFromPoint(CPoint point)
{
    DEF_TRY("CTranspText::GetCaretPosFromPoint")
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        return PositionInRect(r, point, Orientation(), m_TextStyle.alignment,
                              [this](const char* text) { return (int)GetStringSize(text).cx; });
    DEF_CATCH(POINT{0, 0})
}

int CTranspText::ColumnAt(int line, int along, int w)
{
    return CTextLines::ColumnAt(line, along, w, [this](const char* left) { return (int)GetStringSize(left).cx; });
}

// --- Selection -------------------------------------------------------------------------------

BOOL CTranspText::CanCopy()
{
    return HasSelection();
}

void CTranspText::FindAndSelect(const char*, int start, int end)
{
    DEF_TRY("CTranspText::FindAndSelect")
        if (HasSelection())
            ReleaseSelection();
        StartSelection(GetCaretPosFromCharIndex(start, TRUE));
        MoveSelectionTo(GetCaretPosFromCharIndex(end, TRUE));
    DEF_CATCH_VOID
}

HGLOBAL CTranspText::GetSelectedTextGlobal()
{
    DEF_TRY("CTranspText::GetSelectedTextGlobal")
        if (!HasSelection())
            return nullptr;
        return GetGlobalText(GetSelectedText());
    DEF_CATCH(nullptr)
}

void CTranspText::SelectAll()
{
    DEF_TRY("CTranspText::SelectAll")
        if (m_Lines.empty())
            return;
        const int last = (int)m_Lines.size() - 1;
        m_SelStart = POINT{0, 0};
        m_SelEnd = POINT{CharCount(last), last};
        Repaint();
    DEF_CATCH_VOID
}

BOOL CTranspText::PtInSelection(CPoint point)
{
    DEF_TRY("CTranspText::PtInSelection")
        if (!HasSelection())
            return FALSE;
        return PosInSelection(GetCaretPosFromPoint(point));
    DEF_CATCH(FALSE)
}

// --- Editing ---------------------------------------------------------------------------------

void CTranspText::Paste(const char* text, BOOL bReplaceSelection)
{
    DEF_TRY("CTranspText::Paste")
        if (!text)
            return;
        if (bReplaceSelection)
            ReplaceSelection(0);
        InsertAtCaret(text);
        SetModified();
    DEF_CATCH_VOID
}

void CTranspText::ReplaceUndo()
{
    DEF_TRY("CTranspText::ReplaceUndo")
        if (m_Undo.size() < 2 || m_nUndoCursor != 0) {
            AddUndo();
            return;
        }
        m_Undo.front().reset(GetUndoState());
    DEF_CATCH_VOID
}

// --- Keys ------------------------------------------------------------------------------------

void CTranspText::OnChar(UINT nChar, UINT, UINT nFlags)
{
    DEF_TRY("CTranspText::OnChar")
        if (m_Lines.empty())
            SetMarker();
        CRect old(0, 0, 0, 0), oldText(0, 0, 0, 0);
        GetRepaintRect(&old);
        GetTextRect(&oldText);
        const BOOL virt = nFlags == 1;
        const BOOL markerBefore = BeginKey(virt && nChar != VK_DELETE);
        // Only the virtual keys heed Shift and Ctrl: a typed character asks for neither.
        const BOOL shift = virt && ::GetKeyState(VK_SHIFT) < 0;
        const BOOL ctrl = virt && ::GetKeyState(VK_CONTROL) < 0;
        if (shift)
            StartSelection(m_Caret);
        const POINT caretBefore = m_Caret;
        const int linesBefore = (int)m_Lines.size();
        const BOOL selectionBefore = HasSelection();
        // Shift+Delete cuts.
        if (virt && nChar == VK_DELETE && shift && selectionBefore)
            CopyToClipboard();
        const KeyEffect effect = ApplyKey(nChar, virt, shift, ctrl);
        if (effect == KEY_EDITED || effect == KEY_SPACE) {
            AddUndo();
            SetModified();
        } else if (effect == KEY_TYPED) {
            ReplaceUndo();
            SetModified();
        }
        EndKey();
        if (effect == KEY_CARET_ONLY)
            RefreshView();
        else
            RepaintAfterKey(old, oldText, linesBefore, caretBefore, selectionBefore || markerBefore);
    DEF_CATCH_VOID
}

void CTranspText::RepaintAfterKey(const CRect& old, const CRect& oldText, int nLinesBefore, POINT caretBefore,
                                  BOOL bWide)
{
    DEF_TRY("CTranspText::RepaintAfterKey")
        CRect now(0, 0, 0, 0), text(0, 0, 0, 0);
        GetRepaintRect(&now);
        GetTextRect(&text);
        const int n = (int)m_Lines.size();
        const int line = caretBefore.y;
        HWND view = GetViewHwnd();
        // A key that changed one line in place. A text field scrolls its text as a whole and
        // repaints whole.
        const BOOL oneLine = !bWide && !HasSelection() && view && n == nLinesBefore && m_Caret.y == line &&
                             line >= 0 && line < n && GetObjectKind() == OBJKIND_TEXT;
        const int lh = n > 0 ? (Orientation() == 0 ? text.Height() : text.Width()) / n : 0;
        if (oneLine && lh > 0 && now == old) {
            // The text kept its rectangle (its widest line and its line count): only that
            // line's band across the box can look different. Two pixels more on each side for
            // glyphs touching the cell's edges.
            CRect band(now);
            switch (Orientation()) {
            case 1:
                band.left = text.left + line * lh - 2;
                band.right = text.left + (line + 1) * lh + 2;
                break;
            case 2:
                band.left = text.right - (line + 1) * lh - 2;
                band.right = text.right - line * lh + 2;
                break;
            default:
                band.top = text.top + line * lh - 2;
                band.bottom = text.top + (line + 1) * lh + 2;
                break;
            }
            band.IntersectRect(&band, &now);
            if (!DrawNowWithCaret(&band, 1))
                ::InvalidateRect(view, &band, FALSE);
            return;
        }
        if (oneLine && lh > 0 && Orientation() == 0 && m_TextStyle.alignment == 0 && text.left == oldText.left &&
            text.top == oldText.top && text.bottom == oldText.bottom) {
            // The widest line grew or shrank in a left-aligned text: the other lines stay where
            // they are. What lies before the edited column stays as well (a line height back,
            // for a glyph reaching over to the left); the frame's right edge moves.
            const int column = std::min(caretBefore.x, m_Caret.x);
            const int before = GetStringSize(ExtractLeftChar(m_Lines[line], std::max(column, 0))).cx;
            const int right = std::max(old.right, now.right);
            CRect band(std::max((int)text.left + before - lh, (int)now.left), text.top + line * lh - 2, right,
                       text.top + (line + 1) * lh + 2);
            CRect edge(std::min(text.right, oldText.right) - 2, std::min(old.top, now.top), right,
                       std::max(old.bottom, now.bottom));
            const RECT areas[2] = {band, edge};
            if (!DrawNowWithCaret(areas, 2)) {
                ::InvalidateRect(view, &band, FALSE);
                ::InvalidateRect(view, &edge, FALSE);
            }
            return;
        }
        CRect both;
        both.UnionRect(&old, &now);
        Repaint(&both);
    DEF_CATCH_VOID
}

BOOL CTranspText::DrawNowWithCaret(const RECT* areas, int count)
{
    DEF_TRY("CTranspText::DrawNowWithCaret")
        HWND view = GetViewHwnd();
        if (!view || !m_bFocused || m_bSelected || HasSelection())
            return FALSE;
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &info) || info.hwndFocus != view || info.hwndCaret != view)
            return FALSE;
        ::HideCaret(view);
        m_bCaretHeld = TRUE;
        m_bHeldCaretSet = FALSE;
        DrawViewAreasNow(m_pView, areas, count);
        m_bCaretHeld = FALSE;
        if (m_bHeldCaretSet) {
            const RECT& c = m_HeldCaret;
            const RECT& was = info.rcCaret;
            if (c.right - c.left != was.right - was.left || c.bottom - c.top != was.bottom - was.top) {
                // A caret of another size is made anew, hidden; the one hidden above goes.
                ::CreateCaret(view, nullptr, c.right - c.left, c.bottom - c.top);
            }
            ::SetCaretPos(c.left, c.top);
        }
        ::ShowCaret(view);
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- Clipboard -------------------------------------------------------------------------------

void CTranspText::CopyToClipboard()
{
    DEF_TRY("CTranspText::CopyToClipboard")
        CopySelectionToClipboard(GetViewHwnd());
    DEF_CATCH_VOID
}

void CTranspText::CutToClipboard()
{
    DEF_TRY("CTranspText::CutToClipboard")
        if (!HasSelection())
            return;
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        CopyToClipboard();
        DeleteSelection();
        Repaint(&old);
        SetModified();
        AddUndo();
    DEF_CATCH_VOID
}

void CTranspText::PasteFromClipboard()
{
    DEF_TRY("CTranspText::PasteFromClipboard")
        CString text;
        if (!ReadClipboardText(GetViewHwnd(), text))
            return;
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        Paste(text, TRUE);
        Repaint(&old);
        AddUndo();
    DEF_CATCH_VOID
}

// --- Mouse and drag and drop -----------------------------------------------------------------

BOOL CTranspText::OnLButtonDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspText::OnLButtonDown")
        m_bTracking = 1;
        CRect header(0, 0, 0, 0);
        GetHeaderRect(&header);
        if (header.PtInRect(point)) {
            if (nFlags & MK_CONTROL) {
                BeginDrag();
                m_bTracking = 0;
                return FALSE;
            }
            CTranspBaseClass::OnLButtonDown(nFlags, point);
            m_ptLastMouse = point;
            m_bMoving = 1;
            return TRUE;
        }
        if (PtInSelection(point)) {
            const POINT s = m_SelStart, e = m_SelEnd;
            m_bOwnDrag = 1;
            const DROPEFFECT effect = DragSelectedText();
            if (effect == DROPEFFECT_NONE) {
                m_Caret = GetCaretPosFromPoint(point);
                ReleaseSelection();
                Repaint();
            } else if (effect == DROPEFFECT_MOVE && m_bOwnDrag) {
                // Dropped somewhere else: the text leaves this box.
                CRect old(0, 0, 0, 0);
                GetRepaintRect(&old);
                m_SelStart = s;
                m_SelEnd = e;
                DeleteSelection();
                Repaint(&old);
                AddUndo();
            }
            m_bOwnDrag = 0;
            m_bTracking = 0;
            return FALSE;
        }
        m_Caret = GetCaretPosFromPoint(point);
        const BOOL hadSelection = HasSelection();
        if (hadSelection)
            ReleaseSelection();
        if (!m_bFocused || hadSelection)
            SetFocused(TRUE);
        else
            RefreshView();
        StartSelection(m_Caret);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTranspText::OnMouseMove(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspText::OnMouseMove")
        if (!CTranspBaseClass::OnMouseMove(nFlags, point))
            return FALSE;
        if (m_bOwnDrag)
            return FALSE;
        if (!m_bTracking) {
            HWND view = GetViewHwnd();
            if (view)
                ::SetClassLongPtrA(view, GCLP_HCURSOR, 0);
            CRect header(0, 0, 0, 0), text(0, 0, 0, 0);
            GetHeaderRect(&header);
            GetTextRect(&text);
            if (header.PtInRect(point)) {
                HCURSOR move = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_MOVE_CURSOR));
                if (move)
                    ::SetCursor(move);
            } else if (PtInSelection(point)) {
                ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
            } else if (text.PtInRect(point)) {
                ::SetCursor(::LoadCursorA(nullptr, IDC_IBEAM));
            }
            return TRUE;
        }
        if (m_bMoving) {
            POINT p = point, q = m_ptLastMouse;
            ClientToPage(&p);
            PageToUnit(&p);
            ClientToPage(&q);
            PageToUnit(&q);
            m_ptLastMouse = point;
            MoveBy(p.x - q.x, p.y - q.y);
            return TRUE;
        }
        const POINT pos = GetCaretPosFromPoint(point);
        if (!SamePos(pos, m_Caret)) {
            m_Caret = pos;
            MoveSelectionTo(m_Caret);
            Repaint();
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspText::OnLButtonUp(UINT, CPoint)
{
    DEF_TRY("CTranspText::OnLButtonUp")
        if (m_bMoving)
            AddUndo();
        m_bMoving = 0;
        m_bTracking = 0;
        NormalizeCaretPositions(m_SelStart, m_SelEnd);
    DEF_CATCH_VOID
}

void CTranspText::OnLButtonDblClk(UINT, CPoint point)
{
    DEF_TRY("CTranspText::OnLButtonDblClk")
        if (SelectWordAt(GetCaretPosFromPoint(point)))
            Repaint();
    DEF_CATCH_VOID
}

void CTranspText::BeginDrag()
{
    DEF_TRY("CTranspText::BeginDrag")
        COleDataSource source;
        if (HGLOBAL block = GetObData())
            source.CacheGlobalData((CLIPFORMAT)GetClipboardFormat(), block);
        if (HGLOBAL text = GetGlobalText(GetText()))
            source.CacheGlobalData(CF_TEXT, text);
        source.DoDragDrop(DROPEFFECT_COPY);
    DEF_CATCH_VOID
}

DROPEFFECT CTranspText::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    DEF_TRY("CTranspText::OnDragOver")
        if (!PtInBox(point) || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT))
            return DROPEFFECT_NONE;
        const DROPEFFECT effect = DropEffectFor(dwKeyState);
        if (effect != DROPEFFECT_NONE) {
            m_Caret = GetCaretPosFromPoint(point);
            SetFocused(TRUE);
        }
        return effect;
    DEF_CATCH(DROPEFFECT_NONE)
}

BOOL CTranspText::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    DEF_TRY("CTranspText::OnDrop")
        if ((dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE) || !pDataObject)
            return FALSE;
        CString text;
        if (!ReadDroppedText(pDataObject, text))
            return FALSE;
        m_Caret = GetCaretPosFromPoint(point);
        if (m_bOwnDrag && dropEffect == DROPEFFECT_MOVE) {
            // The box's own selection dropped on itself: take it out first and keep the drop
            // point on the same character.
            RemoveSelectionBeforeOwnDrop();
            m_bOwnDrag = 0;
        }
        ReleaseSelection();
        Paste(text, FALSE);
        AddUndo();
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- Focus and direct redraw -----------------------------------------------------------------

void CTranspText::SetFocused(BOOL bFocused)
{
    DEF_TRY("CTranspText::SetFocused")
        const BOOL was = m_bFocused != 0;
        m_bFocused = bFocused ? 1 : 0;
        if (bFocused) {
            Repaint();
            return;
        }
        HWND view = GetViewHwnd();
        if (view)
            ::HideCaret(view);
        if (HasSelection() || was) {
            ReleaseSelection();
            Repaint();
        }
    DEF_CATCH_VOID
}

void CTranspText::RefreshView()
{
    DEF_TRY("CTranspText::RefreshView")
        HWND view = GetViewHwnd();
        if (!view)
            return;
        HDC dc = ::GetDC(view);
        if (!dc)
            return;
        // View pixels: the origin sits at minus the scroll position.
        POINT origin = {0, 0};
        ViewToClient(&origin);
        POINT old = {0, 0};
        ::SetViewportOrgEx(dc, origin.x, origin.y, &old);
        {
            CDC cdc;
            cdc.Attach(dc);
            m_bFrameSuppressed = 1;
            DrawOnView(&cdc, TRUE, DRAW_LINES | DRAW_CARET, nullptr);
            m_bFrameSuppressed = 0;
            cdc.Detach();
        }
        ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
        ::ReleaseDC(view, dc);
    DEF_CATCH_VOID
}
