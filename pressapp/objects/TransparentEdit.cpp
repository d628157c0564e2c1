// CTransparentEdit: the older format's text object; see TransparentEdit.h.
#include "TransparentEdit.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "MyProcs.h"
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
      m_pView(nullptr)
{
    std::memset(m_Style, 0, sizeof m_Style);
    m_Lines.push_back(kMarker);
}

CTransparentEdit::~CTransparentEdit() = default;

void CTransparentEdit::Create(int x, int y, CWnd* pView, double dUnitScale, BOOL bCheckMark)
{
    DEF_TRY("CTransparentEdit::Create")
        m_Position.SetPoint(x, y);
        m_pView = pView;
        m_dUnitScale = dUnitScale;
        m_bCheckMark = bCheckMark;
        m_Lines.assign(1, bCheckMark ? CString(kMarker) + kMarker : CString(kMarker));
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
                if (read.empty())
                    read.push_back(kMarker);
                lines.swap(read);
            }
        }
        int32_t x, y, checkMark;
        std::memcpy(&x, block + 4, 4);
        std::memcpy(&y, block + 8, 4);
        std::memcpy(&checkMark, block + 92, 4);
        m_Position.SetPoint(x, y);
        std::memcpy(m_Style, block + 16, STYLE_SIZE);
        m_bCheckMark = checkMark != 0;
        m_Lines.swap(lines);
        AddUndoText();
    DEF_CATCH_RETHROW
}

CString CTransparentEdit::GetText() const
{
    DEF_TRY("CTransparentEdit::GetText")
        if (m_Lines.size() == 1 && m_Lines[0] == kMarker)
            return CString();
        CString text;
        for (size_t i = 0; i < m_Lines.size(); ++i) {
            if (i)
                text += "\r\n";
            text += m_Lines[i] == kMarker ? CString() : m_Lines[i];
        }
        return text;
    DEF_CATCH(CString())
}

void CTransparentEdit::SetText(const char* text)
{
    DEF_TRY("CTransparentEdit::SetText")
        std::vector<CString> lines;
        std::string all(text ? text : "");
        size_t start = 0;
        for (;;) {
            const size_t end = all.find("\r\n", start);
            std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
            lines.push_back(line.empty() ? CString(kMarker) : CString(line.c_str()));
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
        m_Lines.swap(lines);
        m_Caret = m_SelStart = m_SelEnd = CPoint(0, 0);
    DEF_CATCH_VOID
}

BOOL CTransparentEdit::IsEmpty() const
{
    return GetText().IsEmpty();
}

void CTransparentEdit::SetTextStyle(const TEXTSTYLE& style)
{
    DEF_TRY("CTransparentEdit::SetTextStyle")
        TEXTSTYLE s = style;
        s.logFont.lfHeight = -10 * s.pointSize;
        s.logFont.lfWidth = 0;
        std::memcpy(m_Style, &s, STYLE_SIZE);
    DEF_CATCH_VOID
}

COLORREF CTransparentEdit::GetColor() const
{
    TEXTSTYLE s = {};
    std::memcpy(&s, m_Style, STYLE_SIZE);
    return s.color;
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

BOOL CTransparentEdit::Undo()
{
    DEF_TRY("CTransparentEdit::Undo")
        if (m_bPendingChange)
            AddUndoText();
        if (m_Undo.size() < 2 || (size_t)m_nUndoCursor + 1 >= m_Undo.size())
            return FALSE;
        const UndoRecord& record = m_Undo[(size_t)++m_nUndoCursor];
        SetText(record.text);
        m_Caret.SetPoint(record.caretColumn, record.caretLine);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTransparentEdit::Redo()
{
    DEF_TRY("CTransparentEdit::Redo")
        if (m_nUndoCursor <= 0)
            return FALSE;
        const UndoRecord& record = m_Undo[(size_t)--m_nUndoCursor];
        SetText(record.text);
        m_Caret.SetPoint(record.caretColumn, record.caretLine);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTransparentEdit::DrawCheckMark1(CDC* pDC, const RECT& rect, COLORREF color)
{
    DEF_TRY("CTransparentEdit::DrawCheckMark1")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        const int s = std::min(width, height), h = s / 2;
        const int x0 = rect.left + (width - h) / 2, y0 = rect.bottom - (height - h) / 2;
        const int t = std::max(s / 6, 1), a = h / 3, b = h * 2 / 3;
        HPEN pen = ::CreatePen(PS_SOLID, 1, color);
        HBRUSH brush = ::CreateSolidBrush(color);
        HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, brush);
        const POINT left[4] = {{x0 + a, y0}, {x0 + a, y0 - t}, {x0, y0 - t - a}, {x0, y0 - a}};
        const POINT right[4] = {{x0 + a, y0}, {x0 + a, y0 - t}, {x0 + a + b, y0 - t - b}, {x0 + a + b, y0 - b}};
        ::Polygon(dc, left, 4);
        ::Polygon(dc, right, 4);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    DEF_CATCH_VOID
}
