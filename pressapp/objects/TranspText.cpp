#include "TranspText.h"
#include "RecordInts.h"
#include <algorithm>
#include <cstring>
#include "DBImport/Variant.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "ViewHandle.h"

IMPLEMENT_DYNCREATE(CTranspText, CTranspBaseClass)

namespace {

const char kMarker[2] = {(char)CTranspText::EMPTY_LINE_MARKER, 0};

// Record offsets of the file's text-box record.
enum {
    REC_ANCHOR_X = 16,
    REC_ANCHOR_Y = 20,
    REC_LOGFONT = 24,
    REC_POINT_SIZE = 84,
    REC_COLOR = 88,
    REC_STEPPED = 92,
    REC_CHAR_STEP = 96,
    REC_PAGE = 100,
    REC_ALIGNMENT = 104,
    REC_IS_FIELD = 108
};
static_assert(REC_LOGFONT + sizeof(LOGFONTA) == REC_POINT_SIZE, "LOGFONT fills 24..83");


}  // namespace

CTranspText::CTranspText()
    : CTranspBaseClass(nullptr, 0),
      m_ptAnchor{0, 0},
      m_TextStyle{},
      m_bOwnDrag(0),
      m_bIsField(0),
      m_bFrameSuppressed(0)
{
}

CTranspText::CTranspText(CWnd* pView, int x, int y, const TEXTSTYLE& style, const char* text, int nPage,
                         BOOL bPointSize)
    : CTranspText()
{
    m_pView = pView;
    m_nPage = nPage;
    m_ptAnchor = {x, y};
    m_TextStyle = style;
    if (bPointSize) {
        m_TextStyle.logFont.lfHeight = -10 * m_TextStyle.pointSize;
        m_TextStyle.logFont.lfWidth = 0;
    }
    if (text)
        SetText(text, FALSE);
    else
        SetMarker();
}

CTranspText::CTranspText(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) : CTranspText()
{
    m_pView = pView;
    m_nPage = nPage;
    OBJECTDATAFIELDS f;
    if (ReadObData(hData, OBJKIND_TEXT, f)) {
        std::memcpy(&m_TextStyle, f.textStyle, sizeof m_TextStyle);
        TerminateFaceName(m_TextStyle.logFont);
        SetText(f.text.c_str(), FALSE);
    } else {
        SetMarker();
    }
    m_ptAnchor = {x, y};
}

CTranspText::~CTranspText() = default;

// --- Text and style --------------------------------------------------------------------------

void CTranspText::SetText(const char* text, BOOL bUndoable)
{
    DEF_TRY("CTranspText::SetText")
        CRect old(0, 0, 0, 0);
        if (bUndoable)
            GetRepaintRect(&old);
        SplitText(text);
        if (bUndoable) {
            Repaint(&old);
            AddUndo();
            SetModified();
        }
    DEF_CATCH_VOID
}

CString CTranspText::GetText()
{
    DEF_TRY("CTranspText::GetText")
        return JoinLines();
    DEF_CATCH(CString())
}

BOOL CTranspText::IsEmpty()
{
    DEF_TRY("CTranspText::IsEmpty")
        return HoldsNoText();
    DEF_CATCH(FALSE)
}

void CTranspText::SetTextStyle(const TEXTSTYLE& style, BOOL bUndoable)
{
    DEF_TRY("CTranspText::SetTextStyle")
        CRect old(0, 0, 0, 0);
        if (bUndoable)
            GetRepaintRect(&old);
        m_TextStyle = style;
        LOGFONTA& lf = m_TextStyle.logFont;
        lf.lfHeight = -10 * m_TextStyle.pointSize;
        lf.lfWidth = 0;
        int turn = m_TextStyle.orientation == 1 ? 900 : m_TextStyle.orientation == 2 ? -900 : 0;
        lf.lfEscapement = lf.lfOrientation = turn;
        if (bUndoable) {
            Repaint(&old);
            AddUndo();
        }
        SetModified();
    DEF_CATCH_VOID
}

void CTranspText::TerminateFaceName(LOGFONTA& lf)
{
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

int CTranspText::OrientationFromLogFont(int lfOrientation)
{
    return lfOrientation == 900 ? 1 : lfOrientation == -900 ? 2 : 0;
}

int CTranspText::Orientation() const
{
    int o = m_TextStyle.orientation;
    return o == 1 || o == 2 ? o : 0;
}

// --- Geometry --------------------------------------------------------------------------------

// The font of the line widths on the view: made once, not for every measuring.
void CTranspText::UseViewFont()
{
    LOGFONTA lf = m_TextStyle.logFont;
    lf.lfHeight = (LONG)(lf.lfHeight * GetFontScaleFactor(m_pView));
    m_ViewWidths.UseFont(lf);
}

CSize CTranspText::GetStringSize(const char* text)
{
    DEF_TRY("CTranspText::GetStringSize")
        UseViewFont();
        return StringSizeInFont(m_pView, m_ViewWidths.GetPointFont(), IsStepped(), m_TextStyle.charStep, text);
    DEF_CATCH(CSize(0, 0))
}

BOOL CTranspText::MeasureViewLines(int& widest, int& lh)
{
    widest = lh = 0;
    DEF_TRY("CTranspText::MeasureViewLines")
        UseViewFont();
        const BOOL stepped = IsStepped();
        int step = 0;
        if (stepped) {
            POINT s = {m_TextStyle.charStep, m_TextStyle.charStep};
            UnitToPage(&s);
            PageToView(&s);
            step = s.x;
        }
        // The screen context is had only when something has to be measured.
        HWND view = GetViewHwnd();
        HDC dc = nullptr;
        HGDIOBJ oldFont = nullptr;
        BOOL failed = FALSE;
        auto extent = [&](const char* text) {
            SIZE size = {0, 0};
            if (!dc && !failed) {
                HFONT font = m_ViewWidths.GetPointFont();
                if (font && (dc = ::GetDC(view)) != nullptr)
                    oldFont = ::SelectObject(dc, font);
                else
                    failed = TRUE;
            }
            if (dc)
                ::GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &size);
            return size;
        };
        if (!m_ViewWidths.FindHeight(lh)) {
            lh = extent(kMarker).cy;
            if (!failed)
                m_ViewWidths.StoreHeight(lh);
        }
        for (size_t i = 0; i < m_Lines.size() && !failed; ++i) {
            const CString& text = m_Lines[i];
            int w = 0;
            if (text.IsEmpty())
                w = 0;
            else if (stepped)
                w = step * GetCharCount(text);
            else if (!m_ViewWidths.Find(i, text, w)) {
                w = extent(text).cx;
                if (!failed)
                    m_ViewWidths.Store(i, text, w);
            }
            widest = std::max(widest, w);
        }
        if (dc) {
            ::SelectObject(dc, oldFont);
            ::ReleaseDC(view, dc);
        }
        if (failed)
            widest = lh = 0;
        return !failed;
    DEF_CATCH(FALSE)
}

void CTranspText::GetTextRect(RECT* pRect)
{
    DEF_TRY("CTranspText::GetTextRect")
        if (!pRect)
            return;
        *pRect = {0, 0, 0, 0};
        const int n = (int)m_Lines.size();
        if (n == 0)
            return;
        int w = 0, lh = 0;
        MeasureViewLines(w, lh);
        POINT p = m_ptAnchor;
        UnitToPage(&p);
        PageToClient(&p);
        switch (Orientation()) {
        case 1:
            *pRect = {p.x - lh, p.y - w, p.x - lh + lh * n, p.y};
            break;
        case 2:
            *pRect = {p.x - (n - 1) * lh, p.y, p.x - (n - 1) * lh + lh * n, p.y + w};
            break;
        default:
            *pRect = {p.x, p.y - lh, p.x + w, p.y - lh + lh * n};
            break;
        }
    DEF_CATCH_VOID
}

void CTranspText::GetHeaderRect(RECT* pRect)
{
    DEF_TRY("CTranspText::GetHeaderRect")
        if (!pRect)
            return;
        *pRect = {0, 0, 0, 0};
        const int n = (int)m_Lines.size();
        if (n == 0)
            return;
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        int h = Orientation() == 0 ? r.Height() / n : r.Width() / n;
        *pRect = {r.left - h, r.top, r.left - 2, r.bottom};
    DEF_CATCH_VOID
}

void CTranspText::GetBoundsRect(RECT* pRect)
{
    DEF_TRY("CTranspText::GetBoundsRect")
        if (!pRect)
            return;
        CRect text(0, 0, 0, 0), header(0, 0, 0, 0);
        GetTextRect(&text);
        GetHeaderRect(&header);
        CRect bounds;
        bounds.UnionRect(&text, &header);
        *pRect = bounds;
    DEF_CATCH_VOID
}

void CTranspText::GetRepaintRect(RECT* pRect)
{
    DEF_TRY("CTranspText::GetRepaintRect")
        if (!pRect)
            return;
        GetBoundsRect(pRect);
        POINT grow = {4, 3};
        PageToView(&grow);
        pRect->left -= grow.x + 2;
        pRect->right += grow.x + 2;
        pRect->top -= grow.y + 2;
        pRect->bottom += grow.y + 2;
    DEF_CATCH_VOID
}

void CTranspText::GetAlignRect(RECT* pRect)
{
    DEF_TRY("CTranspText::GetAlignRect")
        if (!pRect)
            return;
        GetTextRect(pRect);
        ClientToPage(pRect);
        PageToUnit(pRect);
        pRect->left = m_ptAnchor.x;
    DEF_CATCH_VOID
}

void CTranspText::GetPasteRefPoints(POINT* pRef, POINT* pPlacement)
{
    DEF_TRY("CTranspText::GetPasteRefPoints")
        CRect header(0, 0, 0, 0);
        GetHeaderRect(&header);
        if (pRef) {
            CRect r(header.left, header.top, header.left, header.top);
            ClientToPage(&r);
            PageToUnit(&r);
            *pRef = {r.left, r.top};
        }
        if (pPlacement)
            *pPlacement = m_ptAnchor;
    DEF_CATCH_VOID
}

void CTranspText::MoveBy(int dx, int dy)
{
    DEF_TRY("CTranspText::MoveBy")
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        m_ptAnchor.x += dx;
        m_ptAnchor.y += dy;
        Repaint(&old);
        if (dx || dy)
            SetModified();
    DEF_CATCH_VOID
}

void CTranspText::SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull)
{
    DEF_TRY("CTranspText::SaveFieldValue")
        CString text = GetText();
        if (bEmptyIsNull && text.IsEmpty())
            cell.SetNull();
        else
            cell = text;
    DEF_CATCH_VOID
}

void CTranspText::LoadFieldValue(CVariant& cell)
{
    DEF_TRY("CTranspText::LoadFieldValue")
        SetText(cell.GetString(), FALSE);
    DEF_CATCH_VOID
}

// --- Undo, transfer block and file record ---------------------------------------------------

CTranspUndoStep* CTranspText::GetUndoState()
{
    DEF_TRY("CTranspText::GetUndoState")
        auto* step = new CTranspTextUndo;
        step->text = GetText();
        step->caret = m_Caret;
        step->anchor = m_ptAnchor;
        step->style = m_TextStyle;
        return step;
    DEF_CATCH(nullptr)
}

void CTranspText::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspText::SetUndoState")
        auto* step = dynamic_cast<CTranspTextUndo*>(pStep);
        if (!step)
            return;
        SetText(step->text, FALSE);
        m_Caret = step->caret;
        m_ptAnchor = step->anchor;
        m_TextStyle = step->style;
    DEF_CATCH_VOID
}

HGLOBAL CTranspText::GetObData()
{
    DEF_TRY("CTranspText::GetObData")
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_TEXT;
        std::memcpy(f.textStyle, &m_TextStyle, sizeof m_TextStyle);
        f.text = (const char*)GetText();
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CTranspText::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspText::CreateFromObData")
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, OBJKIND_TEXT, f))
            return nullptr;
        return new CTranspText(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

void CTranspText::Serialize(CArchive& ar)
{
    uint8_t rec[RECORD_SIZE] = {};
    if (ar.IsStoring()) {
        PutInt(rec, 0, RECORD_SIZE);
        PutInt(rec, 4, RECORD_VERSION);
        const double scale = GetUnitScale();
        std::memcpy(rec + 8, &scale, 8);
        PutInt(rec, REC_ANCHOR_X, m_ptAnchor.x);
        PutInt(rec, REC_ANCHOR_Y, m_ptAnchor.y);
        std::memcpy(rec + REC_LOGFONT, &m_TextStyle.logFont, sizeof(LOGFONTA));
        PutInt(rec, REC_POINT_SIZE, m_TextStyle.pointSize);
        PutInt(rec, REC_COLOR, (int32_t)m_TextStyle.color);
        PutInt(rec, REC_STEPPED, m_TextStyle.stepped);
        PutInt(rec, REC_CHAR_STEP, m_TextStyle.charStep);
        PutInt(rec, REC_PAGE, m_nPage);
        PutInt(rec, REC_ALIGNMENT, m_TextStyle.alignment);
        PutInt(rec, REC_IS_FIELD, m_bIsField);
        ar << (int32_t)RECORD_SIZE;
        ar.Write(rec, RECORD_SIZE);
        WriteTrailingText(ar);
        return;
    }
    ReadRecordBytes(ar, rec, RECORD_SIZE);
    double scale;
    std::memcpy(&scale, rec + 8, 8);
    SetUnitScale(scale);
    m_ptAnchor = {GetInt(rec, REC_ANCHOR_X), GetInt(rec, REC_ANCHOR_Y)};
    std::memcpy(&m_TextStyle.logFont, rec + REC_LOGFONT, sizeof(LOGFONTA));
    TerminateFaceName(m_TextStyle.logFont);
    m_TextStyle.pointSize = GetInt(rec, REC_POINT_SIZE);
    m_TextStyle.color = (COLORREF)GetInt(rec, REC_COLOR);
    m_TextStyle.stepped = GetInt(rec, REC_STEPPED);
    m_TextStyle.charStep = GetInt(rec, REC_CHAR_STEP);
    m_nPage = GetInt(rec, REC_PAGE);
    m_TextStyle.alignment = GetInt(rec, REC_ALIGNMENT);
    m_bIsField = GetInt(rec, REC_IS_FIELD);
    m_TextStyle.orientation = OrientationFromLogFont(m_TextStyle.logFont.lfOrientation);
    ReadTrailingText(ar);
}

void CTranspText::ReadRecordBytes(CArchive& ar, uint8_t* rec, int size)
{
    int32_t n = 0;
    ar >> n;
    if (n < 16 || (ULONGLONG)n > ar.Remaining())
        throw CArchiveException(CArchiveException::badIndex);
    const UINT kept = (UINT)std::min<int32_t>(n, size);
    if (ar.Read(rec, kept) != kept)
        throw CArchiveException(CArchiveException::endOfFile);
    for (int32_t skip = n - (int32_t)kept; skip > 0;) {
        uint8_t buf[256];
        UINT part = (UINT)std::min<int32_t>(skip, (int32_t)sizeof buf);
        if (ar.Read(buf, part) != part)
            throw CArchiveException(CArchiveException::endOfFile);
        skip -= (int32_t)part;
    }
}

void CTranspText::WriteTrailingText(CArchive& ar)
{
    CString text = m_bIsField ? CString() : GetText();
    ar << (int32_t)text.GetLength();
    ar.Write((const char*)text, (UINT)text.GetLength());
}

void CTranspText::ReadTrailingText(CArchive& ar)
{
    int32_t m = 0;
    ar >> m;
    if (m < 0 || (ULONGLONG)m > ar.Remaining())
        throw CArchiveException(CArchiveException::badIndex);
    std::vector<char> bytes((size_t)m + 1, 0);
    if (m && ar.Read(bytes.data(), (UINT)m) != (UINT)m)
        throw CArchiveException(CArchiveException::endOfFile);
    SetText(bytes.data(), FALSE);
}
