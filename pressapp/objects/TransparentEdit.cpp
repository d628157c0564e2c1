// CTransparentEdit: the older format's text object; see TransparentEdit.h. Its record, text,
// style, check-mark rectangle and undo list.
#include "TransparentEdit.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include "MyProcs.h"
#include "TranspBaseClass.h"
#include "UtilFn.h"

IMPLEMENT_DYNCREATE(CTransparentEdit, CCmdTarget)

namespace {

const char kMarker[2] = {(char)CTransparentEdit::EMPTY_LINE_MARKER, 0};

}  // namespace

CTransparentEdit::CTransparentEdit()
    : m_dUnitScale(1e-5),
      m_nUndoCursor(0),
      m_bPendingChange(FALSE),
      m_bFocused(FALSE),
      m_bCheckMark(FALSE),
      m_bOwnDrag(FALSE),
      m_pView(nullptr),
      m_bTracking(FALSE),
      m_bMoving(FALSE)
{
    std::memset(m_Style, 0, sizeof m_Style);
    SetMarker();
}

CTransparentEdit::~CTransparentEdit() = default;

void CTransparentEdit::Create(int x, int y, CWnd* pView, double dUnitScale, BOOL bCheckMark)
{
    DEF_TRY("CTransparentEdit::Create")
        m_Position.SetPoint(x, y);
        m_pView = pView;
        m_dUnitScale = dUnitScale;
        m_bCheckMark = bCheckMark;
        if (bCheckMark) {
            m_Lines.assign(1, CString(kMarker) + kMarker);
            m_bMarker = 0;
        } else {
            SetMarker();
        }
        m_Caret = m_SelStart = m_SelEnd = POINT{0, 0};
        m_Undo.clear();
        m_nUndoCursor = 0;
        AddUndoText();
    DEF_CATCH_VOID
}

void CTransparentEdit::Serialize(CArchive& ar)
{
    DEF_TRY("CTransparentEdit::Serialize")
        if (ar.IsStoring()) {
            BYTE block[BLOCK_SIZE] = {};
            const int32_t head[4] = {BLOCK_SIZE, m_Position.x, m_Position.y, 0};
            std::memcpy(block, head, sizeof head);
            std::memcpy(block + 16, m_Style, STYLE_SIZE);
            const int32_t checkMark = m_bCheckMark ? 1 : 0;
            std::memcpy(block + 92, &checkMark, 4);
            ar << (int32_t)1 << (int32_t)BLOCK_SIZE;
            ar.Write(block, BLOCK_SIZE);
            ar << (int32_t)2 << (int32_t)m_Lines.size();
            for (const CString& line : m_Lines)
                ar << line;
            ar << (int32_t)0;
            return;
        }
        BYTE block[BLOCK_SIZE] = {};
        std::vector<CString> lines = m_Lines;
        for (;;) {
            int32_t tag = 0;
            ar >> tag;
            if (tag == 0)
                break;
            if (tag == 1) {
                const int32_t length = ReadArchiveLength(ar);
                const UINT kept = (UINT)std::min<int32_t>(length, BLOCK_SIZE);
                std::memset(block, 0, sizeof block);
                ar.ReadExact(block, kept);
                // A longer block than this version knows: its rest is passed over.
                std::vector<BYTE> rest((size_t)(length - (int32_t)kept));
                if (!rest.empty())
                    ar.ReadExact(rest.data(), (UINT)rest.size());
            } else if (tag == 2) {
                // Every line takes at least its length byte.
                const int32_t count = ReadArchiveLength(ar);
                std::vector<CString> read((size_t)count);
                for (CString& line : read)
                    ar >> line;
                lines.swap(read);
            }
        }
        int32_t x, y, checkMark;
        std::memcpy(&x, block + 4, 4);
        std::memcpy(&y, block + 8, 4);
        std::memcpy(&checkMark, block + 92, 4);
        m_Position.SetPoint(x, y);
        std::memcpy(m_Style, block + 16, STYLE_SIZE);
        // The face name ends within its field whatever the file holds.
        m_Style[offsetof(LOGFONTA, lfFaceName) + LF_FACESIZE - 1] = 0;
        m_bCheckMark = checkMark != 0;
        // The stored form of an empty text is its one marker line (or no line at all); any
        // other 0xB6 is a character of the text.
        m_Lines.swap(lines);
        if (m_Lines.empty() || (!m_bCheckMark && m_Lines.size() == 1 && m_Lines.front() == kMarker))
            SetMarker();
        else
            m_bMarker = 0;
        AddUndoText();
    DEF_CATCH_RETHROW
}

// --- Text and style --------------------------------------------------------------------------

CString CTransparentEdit::GetText() const
{
    DEF_TRY("CTransparentEdit::GetText")
        return JoinLines();
    DEF_CATCH(CString())
}

void CTransparentEdit::SetText(const char* text)
{
    DEF_TRY("CTransparentEdit::SetText")
        SplitText(text);
    DEF_CATCH_VOID
}

BOOL CTransparentEdit::IsEmpty() const
{
    DEF_TRY("CTransparentEdit::IsEmpty")
        return HoldsNoText();
    DEF_CATCH(FALSE)
}

void CTransparentEdit::SetTextStyle(const TEXTSTYLE& style)
{
    DEF_TRY("CTransparentEdit::SetTextStyle")
        CRect old(0, 0, 0, 0);
        GetEditRect(&old);
        TEXTSTYLE s = style;
        s.logFont.lfHeight = -10 * s.pointSize;
        s.logFont.lfWidth = 0;
        std::memcpy(m_Style, &s, STYLE_SIZE);
        Repaint(&old);
    DEF_CATCH_VOID
}

TEXTSTYLE CTransparentEdit::GetTextStyle() const
{
    TEXTSTYLE s = {};
    std::memcpy(&s, m_Style, STYLE_SIZE);
    return s;
}

COLORREF CTransparentEdit::GetColor() const
{
    return GetTextStyle().color;
}

BOOL CTransparentEdit::IsStepped() const
{
    return GetTextStyle().stepped != 0;
}

int CTransparentEdit::Step() const
{
    return GetTextStyle().charStep;
}

CRect CTransparentEdit::GetCheckMarkRect() const
{
    DEF_TRY("CTransparentEdit::GetCheckMarkRect")
        LOGFONTA font;
        std::memcpy(&font, m_Style, sizeof font);
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HFONT handle = ::CreateFontIndirectA(&font);
        HGDIOBJ old = handle ? ::SelectObject(dc, handle) : nullptr;
        const CString& first = m_Lines.empty() ? CString() : m_Lines[0];
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc, first, first.GetLength(), &extent);
        const int ppiX = ::GetDeviceCaps(screen, LOGPIXELSX), ppiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        if (old)
            ::SelectObject(dc, old);
        if (handle)
            ::DeleteObject(handle);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
        if (ppiX <= 0 || ppiY <= 0)
            return CRect(m_Position, m_Position);
        const int w = (int)std::floor(extent.cx / (double)ppiX / 0.00001 + 0.5);
        const int h = (int)std::floor(extent.cy / (double)ppiY / 0.00001 + 0.5);
        return CRect(m_Position.x, m_Position.y - h, m_Position.x + w, m_Position.y);
    DEF_CATCH(CRect())
}

// --- Undo ------------------------------------------------------------------------------------

void CTransparentEdit::AddUndoText()
{
    DEF_TRY("CTransparentEdit::AddUndoText")
        m_Undo.erase(m_Undo.begin(), m_Undo.begin() + std::min<size_t>((size_t)m_nUndoCursor, m_Undo.size()));
        m_Undo.insert(m_Undo.begin(), UndoRecord{GetText(), m_Caret.x, m_Caret.y});
        if (m_Undo.size() > MAX_UNDO + 1)
            m_Undo.pop_back();
        m_nUndoCursor = 0;
        m_bPendingChange = FALSE;
    DEF_CATCH_VOID
}

BOOL CTransparentEdit::IsUndo() const
{
    return m_bPendingChange || (m_Undo.size() >= 2 && (size_t)m_nUndoCursor + 1 < m_Undo.size());
}

BOOL CTransparentEdit::IsRedo() const
{
    return m_nUndoCursor > 0;
}

void CTransparentEdit::RestoreUndo(const UndoRecord& record)
{
    CRect old(0, 0, 0, 0);
    GetEditRect(&old);
    SplitText(record.text);
    m_Caret = POINT{record.caretColumn, record.caretLine};
    ReleaseSelection();
    Repaint(&old);
}

BOOL CTransparentEdit::Undo()
{
    DEF_TRY("CTransparentEdit::Undo")
        if (m_bPendingChange)
            AddUndoText();
        if (m_Undo.size() < 2 || (size_t)m_nUndoCursor + 1 >= m_Undo.size())
            return FALSE;
        RestoreUndo(m_Undo[(size_t)++m_nUndoCursor]);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTransparentEdit::Redo()
{
    DEF_TRY("CTransparentEdit::Redo")
        if (m_nUndoCursor <= 0)
            return FALSE;
        RestoreUndo(m_Undo[(size_t)--m_nUndoCursor]);
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- The view ----------------------------------------------------------------------------------

HWND CTransparentEdit::ViewHwnd() const
{
    return CTranspBaseClass::ViewWindowOf(m_pView);
}

void CTransparentEdit::SetModified()
{
    CTranspBaseClass::SetViewModified(m_pView);
}
