// CTranspText: editing. The caret and the selection over multibyte text, the keys the view
// hands on, mouse placement and selection, dragging the box by its header or its selection,
// dropping text on it, the clipboard, focus and the direct redraw.
#include <algorithm>
#include <cstring>
#include "MyProcs.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "ViewHandle.h"

unsigned char CTranspText::s_cLeadByte = 0;

namespace {

bool SamePos(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// --- Positions -------------------------------------------------------------------------------

int CTranspText::GetCharIndexFromCaretPos(POINT pos, BOOL bBreaks)
{
    DEF_TRY("CTranspText::GetCharIndexFromCaretPos")
        int index = pos.x;
        const int before = std::min<int>(pos.y, (int)m_Lines.size());
        for (int i = 0; i < before; ++i)
            index += CharCount(i) + (bBreaks ? 2 : 0);
        return index;
    DEF_CATCH(0)
}

POINT CTranspText::GetCaretPosFromCharIndex(int index, BOOL bBreaks)
{
    DEF_TRY("CTranspText::GetCaretPosFromCharIndex")
        const int b = bBreaks ? 2 : 0;
        for (int i = 0; i < (int)m_Lines.size(); ++i) {
            const int count = CharCount(i);
            // An index at the very start of a line belongs to that line, not to the end of
            // the line before it.
            if (index <= count)
                return POINT{std::max(index, 0), i};
            index -= count + b;
        }
        return POINT{0, 0};
    DEF_CATCH(POINT{0, 0})
}

POINT CTranspText::GetCaretPosFromPoint(CPoint point)
{
    DEF_TRY("CTranspText::GetCaretPosFromPoint")
        const int n = (int)m_Lines.size();
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        if (n == 0 || r.IsRectEmpty())
            return POINT{0, 0};
        int x = std::min(std::max((int)(point.x - r.left), 0), r.Width() - 1);
        int y = std::min(std::max((int)(point.y - r.top), 0), r.Height() - 1);
        int lh, length, along, line;
        switch (Orientation()) {
        case 1:
            lh = r.Width() / n, length = r.Height(), along = r.Height() - y;
            line = lh > 0 ? x / lh : 0;
            break;
        case 2:
            lh = r.Width() / n, length = r.Height(), along = y;
            line = lh > 0 ? n - 1 - x / lh : 0;
            break;
        default:
            lh = r.Height() / n, length = r.Width(), along = x;
            line = lh > 0 ? y / lh : 0;
            break;
        }
        line = std::min(std::max(line, 0), n - 1);
        if (m_bMarker)
            return POINT{0, line};
        const CString& text = m_Lines[line];
        const int w = GetStringSize(text).cx;
        if (m_TextStyle.alignment == 1)
            along -= (length - w) / 2;
        else if (m_TextStyle.alignment == 2)
            along += w - length;
        return POINT{ColumnAt(line, along, w), line};
    DEF_CATCH(POINT{0, 0})
}

int CTranspText::ColumnAt(int line, int along, int w)
{
    const CString text = GetLine(line);
    const int count = GetCharCount(text);
    if (along >= w)
        return count;
    if (along < 0)
        return 0;
    int wi = 0;
    for (int i = 0; i < count; ++i) {
        const int wNext = GetStringSize(ExtractLeftChar(text, i + 1)).cx;
        if (wi <= along && along < wNext)
            return (wi + wNext) / 2 < along ? i + 1 : i;
        wi = wNext;
    }
    return count;
}

// --- Selection -------------------------------------------------------------------------------

void CTranspText::StartSelection(POINT pos)
{
    if (!HasSelection())
        m_SelStart = m_SelEnd = pos;
}

void CTranspText::MoveSelectionTo(POINT pos)
{
    if (!SamePos(m_SelEnd, pos))
        m_SelEnd = pos;
}

void CTranspText::ReleaseSelection()
{
    m_SelStart = m_SelEnd = POINT{0, 0};
}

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

CString CTranspText::GetSelectedText()
{
    DEF_TRY("CTranspText::GetSelectedText")
        if (!HasSelection() || m_bMarker || m_Lines.empty())
            return CString();
        POINT s = m_SelStart, e = m_SelEnd;
        NormalizeCaretPositions(s, e);
        const int last = (int)m_Lines.size() - 1;
        s.y = std::min(std::max((int)s.y, 0), last);
        e.y = std::min(std::max((int)e.y, 0), last);
        if (s.y == e.y)
            return ExtractMidChar(m_Lines[s.y], s.x, std::max(0, (int)(e.x - s.x)));
        CString out = ExtractMidChar(m_Lines[s.y], s.x, std::max(0, CharCount(s.y) - (int)s.x));
        out += "\r\n";
        for (int i = s.y + 1; i < e.y; ++i) {
            out += m_Lines[i];
            out += "\r\n";
        }
        out += ExtractLeftChar(m_Lines[e.y], e.x);
        return out;
    DEF_CATCH(CString())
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
        const int i = GetCharIndexFromCaretPos(GetCaretPosFromPoint(point), FALSE);
        const int s = GetCharIndexFromCaretPos(m_SelStart, FALSE);
        const int e = GetCharIndexFromCaretPos(m_SelEnd, FALSE);
        return s <= i && i < e;
    DEF_CATCH(FALSE)
}

// --- Editing ---------------------------------------------------------------------------------

POINT CTranspText::DeleteText(POINT a, POINT b)
{
    DEF_TRY("CTranspText::DeleteText")
        if (SamePos(a, b) || m_Lines.empty())
            return a;
        NormalizeCaretPositions(a, b);
        const int last = (int)m_Lines.size() - 1;
        a.y = std::min(std::max((int)a.y, 0), last);
        b.y = std::min(std::max((int)b.y, 0), last);
        a.x = std::min(std::max((int)a.x, 0), CharCount(a.y));
        b.x = std::min(std::max((int)b.x, 0), CharCount(b.y));
        if (a.y == b.y) {
            if (b.x > a.x)
                DeleteChar(m_Lines[a.y], a.x, b.x - a.x);
            return a;
        }
        CString joined = ExtractLeftChar(m_Lines[a.y], a.x);
        joined += ExtractRightChar(m_Lines[b.y], CharCount(b.y) - b.x);
        m_Lines[a.y] = joined;
        m_Lines.erase(m_Lines.begin() + a.y + 1, m_Lines.begin() + b.y + 1);
        return a;
    DEF_CATCH(a)
}

void CTranspText::ReplaceSelection(unsigned char ch)
{
    DEF_TRY("CTranspText::ReplaceSelection")
        if (!HasSelection())
            return;
        m_Caret = DeleteText(m_SelStart, m_SelEnd);
        if (ch && m_Caret.y >= 0 && m_Caret.y < (int)m_Lines.size()) {
            InsertChar(m_Lines[m_Caret.y], m_Caret.x, (char)ch, (char)s_cLeadByte);
            m_bMarker = 0;
            ++m_Caret.x;
        }
        ReleaseSelection();
    DEF_CATCH_VOID
}

void CTranspText::Paste(const char* text, BOOL bReplaceSelection)
{
    DEF_TRY("CTranspText::Paste")
        if (!text)
            return;
        if (bReplaceSelection)
            ReplaceSelection(0);
        const int i = GetCharIndexFromCaretPos(m_Caret, TRUE);
        CString all = GetText();
        InsertChar(all, i, text);
        SetText(all, FALSE);
        m_Caret = GetCaretPosFromCharIndex(i + GetCharCount(text), TRUE);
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
        const BOOL markerBefore = m_bMarker != 0;
        // The first typed character replaces the marker.
        if (m_bMarker) {
            m_Lines.front().Empty();
            m_bMarker = 0;
        }
        const int last = (int)m_Lines.size() - 1;
        m_Caret.y = std::min(std::max((int)m_Caret.y, 0), last);
        // Movement keys keep a column beyond a shorter line (Up, Down); an edit happens where
        // the caret is drawn, at the line's end.
        const BOOL movement = nFlags == 1 && nChar != VK_DELETE;
        if (!movement)
            m_Caret.x = std::min(std::max((int)m_Caret.x, 0), CharCount(m_Caret.y));
        const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
        const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
        if (shift)
            StartSelection(m_Caret);
        const POINT caretBefore = m_Caret;
        const int linesBefore = (int)m_Lines.size();
        const BOOL selectionBefore = HasSelection();
        const BOOL caretOnly = HandleKey(nChar, nFlags == 1, shift, ctrl);
        if (m_Lines.size() == 1 && m_Lines.front().IsEmpty()) {
            SetMarker();
            m_Caret = POINT{0, 0};
        }
        if (caretOnly)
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
            ::InvalidateRect(view, &band, FALSE);
            ::InvalidateRect(view, &edge, FALSE);
            return;
        }
        CRect both;
        both.UnionRect(&old, &now);
        Repaint(&both);
    DEF_CATCH_VOID
}

BOOL CTranspText::HandleKey(UINT nChar, BOOL bVirtual, BOOL bShift, BOOL bCtrl)
{
    const BOOL selectionBefore = bShift ? FALSE : HasSelection();
    POINT& c = m_Caret;
    const int lastLine = (int)m_Lines.size() - 1;
    if (bVirtual) {
        const CString& line = m_Lines[c.y];
        const int count = CharCount(c.y);
        switch (nChar) {
        case VK_END:
            c.x = count;
            break;
        case VK_HOME:
            c.x = 0;
            break;
        case VK_LEFT:
            if (c.x > 0)
                c.x = bCtrl ? FindNextWord(line, c.x, TRUE) : c.x - 1;
            else if (c.y > 0) {
                --c.y;
                c.x = CharCount(c.y);
            }
            break;
        case VK_UP:
            if (c.y > 0)
                --c.y;
            break;
        case VK_RIGHT:
            if (c.x < count)
                c.x = bCtrl ? FindNextWord(line, c.x, FALSE) : c.x + 1;
            else if (c.y < lastLine) {
                ++c.y;
                c.x = 0;
            }
            break;
        case VK_DOWN:
            if (c.y < lastLine)
                ++c.y;
            break;
        case VK_DELETE:
            DeleteKey(bShift);
            return FALSE;
        default:
            return FALSE;
        }
        if (bShift)
            MoveSelectionTo(c);
        else
            ReleaseSelection();
        return !bShift && !selectionBefore;
    }
    switch (nChar) {
    case 8:
        BackspaceKey();
        break;
    case 13:
        EnterKey();
        break;
    default:
        TypeChar((unsigned char)nChar);
        break;
    }
    return FALSE;
}

void CTranspText::DeleteKey(BOOL bShift)
{
    if (HasSelection()) {
        // Shift+Delete cuts.
        if (bShift)
            CopyToClipboard();
        ReplaceSelection(0);
    } else {
        const int count = CharCount(m_Caret.y);
        if (m_Caret.x < count) {
            DeleteChar(m_Lines[m_Caret.y], m_Caret.x, 1);
        } else if (m_Caret.y < (int)m_Lines.size() - 1) {
            m_Lines[m_Caret.y] += m_Lines[m_Caret.y + 1];
            m_Lines.erase(m_Lines.begin() + m_Caret.y + 1);
        }
    }
    AddUndo();
    SetModified();
}

void CTranspText::BackspaceKey()
{
    if (HasSelection()) {
        ReplaceSelection(0);
    } else if (m_Caret.x > 0) {
        --m_Caret.x;
        DeleteChar(m_Lines[m_Caret.y], m_Caret.x, 1);
    } else if (m_Caret.y > 0) {
        const int prev = m_Caret.y - 1;
        m_Caret = POINT{CharCount(prev), prev};
        m_Lines[prev] += m_Lines[prev + 1];
        m_Lines.erase(m_Lines.begin() + prev + 1);
    }
    ReleaseSelection();
    AddUndo();
    SetModified();
}

void CTranspText::EnterKey()
{
    if (HasSelection())
        ReplaceSelection(0);
    const CString& line = m_Lines[m_Caret.y];
    const int count = GetCharCount(line);
    CString right = ExtractRightChar(line, count - m_Caret.x);
    m_Lines[m_Caret.y] = ExtractLeftChar(line, m_Caret.x);
    m_Lines.insert(m_Lines.begin() + m_Caret.y + 1, right);
    m_Caret = POINT{0, m_Caret.y + 1};
    AddUndo();
    SetModified();
}

void CTranspText::TypeChar(unsigned char ch)
{
    // A byte that follows a held lead byte is its trail byte, whatever value it has: trail
    // bytes of code page 932 share values with lead bytes, and the two must stay together.
    if (!s_cLeadByte && ::IsDBCSLeadByte(ch)) {
        s_cLeadByte = ch;
        return;
    }
    if (HasSelection()) {
        ReplaceSelection(ch);
    } else {
        InsertChar(m_Lines[m_Caret.y], m_Caret.x, (char)ch, (char)s_cLeadByte);
        ++m_Caret.x;
    }
    s_cLeadByte = 0;
    if (ch == ' ')
        AddUndo();
    else
        ReplaceUndo();
    SetModified();
}

// --- Clipboard -------------------------------------------------------------------------------

void CTranspText::CopyToClipboard()
{
    DEF_TRY("CTranspText::CopyToClipboard")
        if (!HasSelection())
            return;
        HGLOBAL text = GetSelectedTextGlobal();
        if (!text)
            return;
        if (!::OpenClipboard(GetViewHwnd())) {
            ::GlobalFree(text);
            return;
        }
        ::EmptyClipboard();
        if (!::SetClipboardData(CF_TEXT, text))
            ::GlobalFree(text);
        ::CloseClipboard();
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
        ReplaceSelection(0);
        if (m_Lines.size() == 1 && m_Lines.front().IsEmpty())
            SetMarker();
        Repaint(&old);
        SetModified();
        AddUndo();
    DEF_CATCH_VOID
}

void CTranspText::PasteFromClipboard()
{
    DEF_TRY("CTranspText::PasteFromClipboard")
        if (!::OpenClipboard(GetViewHwnd()))
            return;
        HANDLE data = ::GetClipboardData(CF_TEXT);
        const char* locked = data ? (const char*)::GlobalLock(data) : nullptr;
        if (!locked) {
            ::CloseClipboard();
            return;
        }
        // The clipboard's memory may lack its NUL: keep no more than it holds.
        const size_t size = ::GlobalSize(data);
        CString text(locked, (int)strnlen(locked, size));
        ::GlobalUnlock(data);
        ::CloseClipboard();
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
            HGLOBAL text = GetSelectedTextGlobal();
            const POINT s = m_SelStart, e = m_SelEnd;
            m_bOwnDrag = 1;
            DROPEFFECT effect = DROPEFFECT_NONE;
            if (text) {
                COleDataSource source;
                source.CacheGlobalData(CF_TEXT, text);
                effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
            }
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
                ReplaceSelection(0);
                if (m_Lines.size() == 1 && m_Lines.front().IsEmpty())
                    SetMarker();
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
        m_Caret = GetCaretPosFromPoint(point);
        if (m_Caret.y < 0 || m_Caret.y >= (int)m_Lines.size() || m_bMarker)
            return;
        const CString& line = m_Lines[m_Caret.y];
        const int e = FindNextWord(line, m_Caret.x, FALSE);
        const int s = FindNextWord(line, e, TRUE);
        m_SelStart = POINT{s, m_Caret.y};
        m_SelEnd = POINT{e, m_Caret.y};
        m_Caret = m_SelEnd;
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
        const BOOL ctrl = (dwKeyState & MK_CONTROL) != 0;
        const BOOL shift = (dwKeyState & MK_SHIFT) != 0;
        DROPEFFECT effect = ctrl && shift ? DROPEFFECT_NONE : ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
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
        HGLOBAL data = pDataObject->GetGlobalData(CF_TEXT);
        const char* locked = data ? (const char*)::GlobalLock(data) : nullptr;
        if (!locked) {
            if (data)
                ::GlobalFree(data);
            return FALSE;
        }
        CString text(locked, (int)strnlen(locked, ::GlobalSize(data)));
        ::GlobalUnlock(data);
        ::GlobalFree(data);
        m_Caret = GetCaretPosFromPoint(point);
        if (m_bOwnDrag && dropEffect == DROPEFFECT_MOVE) {
            // The box's own selection dropped on itself: take it out first and keep the drop
            // point on the same character.
            const int s = GetCharIndexFromCaretPos(m_SelStart, TRUE);
            const int e = GetCharIndexFromCaretPos(m_SelEnd, TRUE);
            int c = GetCharIndexFromCaretPos(m_Caret, TRUE);
            DeleteText(m_SelStart, m_SelEnd);
            if (s < c && c <= e)
                c = s;
            else if (e < c)
                c -= std::abs(e - s);
            m_Caret = GetCaretPosFromCharIndex(c, TRUE);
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
