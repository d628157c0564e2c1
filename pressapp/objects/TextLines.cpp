// CTextLines: the text, positions, selection and keys; see TextLines.h.
#include "TextLines.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "MyProcs.h"
#include "UtilFn.h"
#include "fwole.h"

unsigned char CTextLines::s_cLeadByte = 0;

namespace {

const char kMarker[2] = {(char)CTextLines::EMPTY_LINE_MARKER, 0};

bool SamePos(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

CTextLines::CTextLines() : m_Caret{0, 0}, m_SelStart{0, 0}, m_SelEnd{0, 0}, m_bMarker(0) {}

// --- The text --------------------------------------------------------------------------------

void CTextLines::SplitText(const char* text)
{
    m_Lines.clear();
    const char* p = text ? text : "";
    for (;;) {
        const char* brk = std::strstr(p, "\r\n");
        if (!brk) {
            // A text that ends with CR LF gets no empty last line.
            if (*p || m_Lines.empty())
                m_Lines.emplace_back(p);
            break;
        }
        m_Lines.emplace_back(CString(p, (int)(brk - p)));
        p = brk + 2;
    }
    if (m_Lines.size() == 1 && m_Lines.front().IsEmpty())
        SetMarker();
    else
        m_bMarker = 0;
}

CString CTextLines::JoinLines() const
{
    if (m_bMarker)
        return CString();
    CString all;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        if (i)
            all += "\r\n";
        all += m_Lines[i];
    }
    return all;
}

BOOL CTextLines::HoldsNoText() const
{
    if (m_Lines.empty())
        return TRUE;
    if (m_Lines.size() != 1)
        return FALSE;
    return m_Lines.front().IsEmpty() || m_bMarker;
}

void CTextLines::SetMarker()
{
    m_Lines.assign(1, CString(kMarker));
    m_bMarker = 1;
}

int CTextLines::CharCount(int line) const
{
    return line >= 0 && line < (int)m_Lines.size() ? GetCharCount(m_Lines[line]) : 0;
}

// --- Positions -------------------------------------------------------------------------------

int CTextLines::GetCharIndexFromCaretPos(POINT pos, BOOL bBreaks) const
{
    DEF_TRY("CTextLines::GetCharIndexFromCaretPos")
        int index = pos.x;
        const int before = std::min<int>(pos.y, (int)m_Lines.size());
        for (int i = 0; i < before; ++i)
            index += CharCount(i) + (bBreaks ? 2 : 0);
        return index;
    DEF_CATCH(0)
}

POINT CTextLines::GetCaretPosFromCharIndex(int index, BOOL bBreaks) const
{
    DEF_TRY("CTextLines::GetCaretPosFromCharIndex")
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

void CTextLines::NormalizeCaretPositions(POINT& start, POINT& end)
{
    if (start.y > end.y || (start.y == end.y && start.x > end.x))
        std::swap(start, end);
}

void CTextLines::ClampPositions()
{
    if (m_Lines.empty())
        return;
    const int last = (int)m_Lines.size() - 1;
    auto clamp = [&](POINT& p) {
        if (p.y > last)
            p.y = last;
        if (p.y < 0)
            p.y = 0;
        int count = GetCharCount(m_Lines[p.y]);
        if (p.x > count)
            p.x = count;
        if (p.x < 0)
            p.x = 0;
    };
    clamp(m_Caret);
    clamp(m_SelEnd);
}

POINT CTextLines::PositionInRect(const RECT& rc, POINT point, int orientation, int alignment,
                                 const std::function<int(const char*)>& width) const
{
    const int n = (int)m_Lines.size();
    const CRect r(rc);
    if (n == 0 || r.IsRectEmpty())
        return POINT{0, 0};
    int x = std::min(std::max((int)(point.x - r.left), 0), r.Width() - 1);
    int y = std::min(std::max((int)(point.y - r.top), 0), r.Height() - 1);
    int lh, length, along, line;
    switch (orientation) {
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
    const int w = width(m_Lines[line]);
    if (alignment == 1)
        along -= (length - w) / 2;
    else if (alignment == 2)
        along += w - length;
    return POINT{ColumnAt(line, along, w, width), line};
}

int CTextLines::ColumnAt(int line, int along, int w, const std::function<int(const char*)>& width) const
{
    const CString text = GetLine(line);
    const int count = GetCharCount(text);
    if (along >= w)
        return count;
    if (along < 0)
        return 0;
    int wi = 0;
    for (int i = 0; i < count; ++i) {
        const int wNext = width(ExtractLeftChar(text, i + 1));
        if (wi <= along && along < wNext)
            return (wi + wNext) / 2 < along ? i + 1 : i;
        wi = wNext;
    }
    return count;
}

// --- Selection -------------------------------------------------------------------------------

void CTextLines::StartSelection(POINT pos)
{
    if (!HasSelection())
        m_SelStart = m_SelEnd = pos;
}

void CTextLines::MoveSelectionTo(POINT pos)
{
    if (!SamePos(m_SelEnd, pos))
        m_SelEnd = pos;
}

void CTextLines::ReleaseSelection()
{
    m_SelStart = m_SelEnd = POINT{0, 0};
}

CString CTextLines::GetSelectedText() const
{
    DEF_TRY("CTextLines::GetSelectedText")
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

BOOL CTextLines::PosInSelection(POINT pos) const
{
    if (!HasSelection())
        return FALSE;
    const int i = GetCharIndexFromCaretPos(pos, FALSE);
    const int s = GetCharIndexFromCaretPos(m_SelStart, FALSE);
    const int e = GetCharIndexFromCaretPos(m_SelEnd, FALSE);
    return s <= i && i < e;
}

BOOL CTextLines::SelectWordAt(POINT pos)
{
    m_Caret = pos;
    if (m_Caret.y < 0 || m_Caret.y >= (int)m_Lines.size() || m_bMarker)
        return FALSE;
    const CString& line = m_Lines[m_Caret.y];
    const int e = FindNextWord(line, m_Caret.x, FALSE);
    const int s = FindNextWord(line, e, TRUE);
    m_SelStart = POINT{s, m_Caret.y};
    m_SelEnd = POINT{e, m_Caret.y};
    m_Caret = m_SelEnd;
    return TRUE;
}

// --- Editing ---------------------------------------------------------------------------------

POINT CTextLines::DeleteText(POINT a, POINT b)
{
    DEF_TRY("CTextLines::DeleteText")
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

void CTextLines::ReplaceSelection(unsigned char ch)
{
    DEF_TRY("CTextLines::ReplaceSelection")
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

void CTextLines::InsertAtCaret(const char* text)
{
    DEF_TRY("CTextLines::InsertAtCaret")
        if (!text)
            return;
        const int i = GetCharIndexFromCaretPos(m_Caret, TRUE);
        CString all = JoinLines();
        InsertChar(all, i, text);
        SplitText(all);
        m_Caret = GetCaretPosFromCharIndex(i + GetCharCount(text), TRUE);
    DEF_CATCH_VOID
}

void CTextLines::RemoveSelectionBeforeOwnDrop()
{
    // The drop point stays on the same character: before the selection it keeps its index,
    // inside it goes to the selection's start, after it moves back by the selection's length.
    const int s = GetCharIndexFromCaretPos(m_SelStart, TRUE);
    const int e = GetCharIndexFromCaretPos(m_SelEnd, TRUE);
    int c = GetCharIndexFromCaretPos(m_Caret, TRUE);
    DeleteText(m_SelStart, m_SelEnd);
    if (s < c && c <= e)
        c = s;
    else if (e < c)
        c -= std::abs(e - s);
    m_Caret = GetCaretPosFromCharIndex(c, TRUE);
}

// --- Clipboard and drag and drop ------------------------------------------------------------

void CTextLines::CopySelectionToClipboard(HWND hOwner) const
{
    DEF_TRY("CTextLines::CopySelectionToClipboard")
        if (!HasSelection())
            return;
        HGLOBAL text = GetGlobalText(GetSelectedText());
        if (!text)
            return;
        if (!::OpenClipboard(hOwner)) {
            ::GlobalFree(text);
            return;
        }
        ::EmptyClipboard();
        if (!::SetClipboardData(CF_TEXT, text))
            ::GlobalFree(text);
        ::CloseClipboard();
    DEF_CATCH_VOID
}

BOOL CTextLines::ReadClipboardText(HWND hOwner, CString& text)
{
    DEF_TRY("CTextLines::ReadClipboardText")
        if (!::OpenClipboard(hOwner))
            return FALSE;
        HANDLE data = ::GetClipboardData(CF_TEXT);
        const char* locked = data ? (const char*)::GlobalLock(data) : nullptr;
        if (!locked) {
            ::CloseClipboard();
            return FALSE;
        }
        // The clipboard's memory may lack its NUL: keep no more than it holds.
        const size_t size = ::GlobalSize(data);
        text = CString(locked, (int)strnlen(locked, size));
        ::GlobalUnlock(data);
        ::CloseClipboard();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTextLines::ReadDroppedText(COleDataObject* pDataObject, CString& text)
{
    DEF_TRY("CTextLines::ReadDroppedText")
        if (!pDataObject)
            return FALSE;
        HGLOBAL data = pDataObject->GetGlobalData(CF_TEXT);
        const char* locked = data ? (const char*)::GlobalLock(data) : nullptr;
        if (!locked) {
            if (data)
                ::GlobalFree(data);
            return FALSE;
        }
        text = CString(locked, (int)strnlen(locked, ::GlobalSize(data)));
        ::GlobalUnlock(data);
        ::GlobalFree(data);
        return TRUE;
    DEF_CATCH(FALSE)
}

DROPEFFECT CTextLines::DropEffectFor(DWORD dwKeyState)
{
    const BOOL ctrl = (dwKeyState & MK_CONTROL) != 0;
    const BOOL shift = (dwKeyState & MK_SHIFT) != 0;
    return ctrl && shift ? DROPEFFECT_NONE : ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CTextLines::DragSelectedText() const
{
    DEF_TRY("CTextLines::DragSelectedText")
        HGLOBAL text = HasSelection() ? GetGlobalText(GetSelectedText()) : nullptr;
        if (!text)
            return DROPEFFECT_NONE;
        COleDataSource source;
        source.CacheGlobalData(CF_TEXT, text);
        return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    DEF_CATCH(DROPEFFECT_NONE)
}

// --- Keys ------------------------------------------------------------------------------------

BOOL CTextLines::BeginKey(BOOL bMovement)
{
    if (m_Lines.empty())
        SetMarker();
    const BOOL marker = m_bMarker != 0;
    // The first typed character replaces the marker.
    if (m_bMarker) {
        m_Lines.front().Empty();
        m_bMarker = 0;
    }
    const int last = (int)m_Lines.size() - 1;
    m_Caret.y = std::min(std::max((int)m_Caret.y, 0), last);
    // Movement keys keep a column beyond a shorter line (Up, Down); an edit happens where the
    // caret is drawn, at the line's end.
    if (!bMovement)
        m_Caret.x = std::min(std::max((int)m_Caret.x, 0), CharCount(m_Caret.y));
    return marker;
}

void CTextLines::DeleteSelection()
{
    ReplaceSelection(0);
    if (m_Lines.size() == 1 && m_Lines.front().IsEmpty())
        SetMarker();
}

void CTextLines::EndKey()
{
    if (m_Lines.size() == 1 && m_Lines.front().IsEmpty()) {
        SetMarker();
        m_Caret = POINT{0, 0};
    }
}

CTextLines::KeyEffect CTextLines::ApplyKey(UINT nChar, BOOL bVirtual, BOOL bShift, BOOL bCtrl)
{
    if (bVirtual) {
        if (nChar == VK_DELETE) {
            DeleteKey();
            return KEY_EDITED;
        }
        return MoveKey(nChar, bShift, bCtrl);
    }
    switch (nChar) {
    case 8:
        BackspaceKey();
        return KEY_EDITED;
    case 13:
        EnterKey();
        return KEY_EDITED;
    default:
        return TypeChar((unsigned char)nChar);
    }
}

CTextLines::KeyEffect CTextLines::MoveKey(UINT nChar, BOOL bShift, BOOL bCtrl)
{
    const BOOL selectionBefore = bShift ? FALSE : HasSelection();
    POINT& c = m_Caret;
    const int lastLine = (int)m_Lines.size() - 1;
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
    default:
        return KEY_IGNORED;
    }
    if (bShift)
        MoveSelectionTo(c);
    else
        ReleaseSelection();
    return !bShift && !selectionBefore ? KEY_CARET_ONLY : KEY_MOVED;
}

void CTextLines::DeleteKey()
{
    if (HasSelection()) {
        ReplaceSelection(0);
        return;
    }
    const int count = CharCount(m_Caret.y);
    if (m_Caret.x < count) {
        DeleteChar(m_Lines[m_Caret.y], m_Caret.x, 1);
    } else if (m_Caret.y < (int)m_Lines.size() - 1) {
        m_Lines[m_Caret.y] += m_Lines[m_Caret.y + 1];
        m_Lines.erase(m_Lines.begin() + m_Caret.y + 1);
    }
}

void CTextLines::BackspaceKey()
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
}

void CTextLines::EnterKey()
{
    if (HasSelection())
        ReplaceSelection(0);
    const CString& line = m_Lines[m_Caret.y];
    const int count = GetCharCount(line);
    CString right = ExtractRightChar(line, count - m_Caret.x);
    m_Lines[m_Caret.y] = ExtractLeftChar(line, m_Caret.x);
    m_Lines.insert(m_Lines.begin() + m_Caret.y + 1, right);
    m_Caret = POINT{0, m_Caret.y + 1};
}

CTextLines::KeyEffect CTextLines::TypeChar(unsigned char ch)
{
    // A byte that follows a held lead byte is its trail byte, whatever value it has: trail
    // bytes of code page 932 share values with lead bytes, and the two must stay together.
    if (!s_cLeadByte && ::IsDBCSLeadByte(ch)) {
        s_cLeadByte = ch;
        return KEY_LEAD_HELD;
    }
    if (HasSelection()) {
        ReplaceSelection(ch);
    } else {
        InsertChar(m_Lines[m_Caret.y], m_Caret.x, (char)ch, (char)s_cLeadByte);
        ++m_Caret.x;
    }
    s_cLeadByte = 0;
    return ch == ' ' ? KEY_SPACE : KEY_TYPED;
}
