#include "TranspTextField.h"
#include "RecordInts.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "MyProcs.h"
#include "UtilFn.h"
#include "ViewHandle.h"

// The run-time class record names the text box as the base: texts and text fields alike
// answer to CTranspText. The factory goes through the text part, the way the reader keeps it.
CObject* CTranspTextField::CreateObject()
{
    return static_cast<CTranspText*>(new CTranspTextField);
}
IMPLEMENT_RUNTIMECLASS_(CTranspTextField, CTranspText, CTranspTextField::CreateObject)

namespace {

// Record offsets of the file's text-field record.
enum {
    REC_FRAME = 16,
    REC_LOGFONT = 32,
    REC_POINT_SIZE = 92,
    REC_COLOR = 96,
    REC_STEPPED = 100,
    REC_CHAR_STEP = 104,
    REC_PAGE = 108,
    REC_ALIGNMENT = 112,
    REC_IS_FIELD = 116
};
static_assert(REC_LOGFONT + sizeof(LOGFONTA) == REC_POINT_SIZE, "LOGFONT fills 32..91");


long ToDevice(long units, double scale, int dpi)
{
    return (long)std::floor(units * scale * dpi + 0.5);
}

}  // namespace

CTranspTextField::CTranspTextField() : CTranspText(), CTranspGraphClass(nullptr, 0), m_ptScroll{0, 0} {}

CTranspTextField::CTranspTextField(CWnd* pView, int x, int y, const TEXTSTYLE& style, int nPage)
    : CTranspText(pView, x, y, style, nullptr, nPage, TRUE), CTranspGraphClass(pView, nPage), m_ptScroll{0, 0}
{
    const int h = LineHeightUnits();
    m_Rect = CRect(x, y, x + 3 * h, y + h);
}

CTranspTextField::CTranspTextField(CWnd* pView, HGLOBAL hData, int x, int y, int nPage)
    : CTranspText(), CTranspGraphClass(pView, nPage), m_ptScroll{0, 0}
{
    CTranspText::m_pView = pView;
    CTranspText::m_nPage = nPage;
    if (!SetObData(hData))
        SetMarker();
    m_Rect.OffsetRect(x - m_Rect.left, y - m_Rect.top);
}

CTranspTextField::~CTranspTextField() = default;

BOOL CTranspTextField::SetObData(HGLOBAL hData)
{
    OBJECTDATAFIELDS f;
    if (!CTranspBaseClass::ReadObData(hData, OBJKIND_TEXTFIELD, f))
        return FALSE;
    std::memcpy(&m_TextStyle, f.textStyle, sizeof m_TextStyle);
    TerminateFaceName(m_TextStyle.logFont);
    m_Rect = CRect(f.rect.left, f.rect.top, f.rect.right, f.rect.bottom);
    CTranspText::SetText(f.text.c_str(), FALSE);
    return TRUE;
}

CTranspBaseClass* CTranspTextField::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspTextField::CreateFromObData")
        OBJECTDATAFIELDS f;
        if (!CTranspBaseClass::ReadObData(hData, OBJKIND_TEXTFIELD, f))
            return nullptr;
        // Lists hold a field by its frame part.
        return static_cast<CTranspGraphClass*>(new CTranspTextField(pView, hData, x, y, nPage));
    DEF_CATCH(nullptr)
}

HGLOBAL CTranspTextField::GetObData()
{
    DEF_TRY("CTranspTextField::GetObData")
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_TEXTFIELD;
        std::memcpy(f.textStyle, &m_TextStyle, sizeof m_TextStyle);
        f.rect = {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom};
        f.text = (const char*)GetText();
        return CTranspBaseClass::MakeObData(f);
    DEF_CATCH(nullptr)
}

// --- Both parts ------------------------------------------------------------------------------

void CTranspTextField::SetFocused(BOOL bFocused)
{
    DEF_TRY("CTranspTextField::SetFocused")
        CTranspGraphClass::m_bFocused = bFocused ? 1 : 0;
        CTranspText::SetFocused(bFocused);
    DEF_CATCH_VOID
}

void CTranspTextField::SetSelected(BOOL bSelected)
{
    DEF_TRY("CTranspTextField::SetSelected")
        CTranspGraphClass::m_bSelected = bSelected ? 1 : 0;
        CTranspText::SetSelected(bSelected);
    DEF_CATCH_VOID
}

void CTranspTextField::SetParentView(CWnd* pView)
{
    CTranspText::SetParentView(pView);
    CTranspGraphClass::SetParentView(pView);
}

void CTranspTextField::SetObjectName(const char* name)
{
    CTranspText::SetObjectName(name);
    CTranspGraphClass::SetObjectName(name);
}

CString CTranspTextField::GetObjectName()
{
    return CTranspText::GetObjectName();
}

void CTranspTextField::Undo()
{
    CTranspText::Undo();
}

void CTranspTextField::Redo()
{
    CTranspText::Redo();
}

BOOL CTranspTextField::IsUndo()
{
    return CTranspText::IsUndo();
}

BOOL CTranspTextField::IsRedo()
{
    return CTranspText::IsRedo();
}

void CTranspTextField::AddUndo()
{
    CTranspText::AddUndo();
}

CTranspUndoStep* CTranspTextField::GetUndoState()
{
    DEF_TRY("CTranspTextField::GetUndoState")
        auto* step = new CTranspTextFieldUndo;
        step->text = GetText();
        step->caret = m_Caret;
        step->frame = m_Rect;
        step->style = m_TextStyle;
        return step;
    DEF_CATCH(nullptr)
}

void CTranspTextField::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspTextField::SetUndoState")
        auto* step = dynamic_cast<CTranspTextFieldUndo*>(pStep);
        if (!step)
            return;
        CTranspText::SetText(step->text, FALSE);
        m_Caret = step->caret;
        m_Rect = step->frame;
        m_TextStyle = step->style;
    DEF_CATCH_VOID
}

void CTranspTextField::SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull)
{
    CTranspText::SaveFieldValue(cell, bEmptyIsNull);
}

void CTranspTextField::LoadFieldValue(CVariant& cell)
{
    CTranspText::LoadFieldValue(cell);
}

// --- Passed on to the text -------------------------------------------------------------------

void CTranspTextField::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CTranspText::OnLButtonDblClk(nFlags, point);
}

void CTranspTextField::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CTranspText::OnChar(nChar, nRepCnt, nFlags);
}

DROPEFFECT CTranspTextField::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return CTranspText::OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CTranspTextField::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return CTranspText::OnDrop(pDataObject, dropEffect, point);
}

void CTranspTextField::BeginDrag()
{
    CTranspText::BeginDrag();
}

void CTranspTextField::CopyToClipboard()
{
    CTranspText::CopyToClipboard();
}

void CTranspTextField::PasteFromClipboard()
{
    CTranspText::PasteFromClipboard();
}

void CTranspTextField::SetTextStyle(const TEXTSTYLE& style, BOOL bUndoable)
{
    CTranspText::SetTextStyle(style, bUndoable);
}

void CTranspTextField::SetText(const char* text, BOOL bUndoable)
{
    CTranspText::SetText(text, bUndoable);
}

void CTranspTextField::RefreshView()
{
    CTranspText::Repaint();
}

// --- Geometry --------------------------------------------------------------------------------

int CTranspTextField::LineHeightUnits()
{
    DEF_TRY("CTranspTextField::LineHeightUnits")
        const int height = GetStringSize("").cy;
        // Two points, so that the scroll position cancels and only zoom and resolution remain.
        POINT top = {0, 0}, bottom = {0, height};
        for (POINT* p : {&top, &bottom}) {
            CTranspText::ViewToClient(p);
            CTranspText::ClientToPage(p);
            CTranspText::PageToUnit(p);
        }
        return bottom.y - top.y;
    DEF_CATCH(0)
}

void CTranspTextField::HangTextFromFrame()
{
    m_ptAnchor = {m_Rect.left, m_Rect.top + LineHeightUnits()};
}

void CTranspTextField::GetAlignRect(RECT* pRect)
{
    if (pRect)
        *pRect = m_Rect;
}

void CTranspTextField::GetPasteRefPoints(POINT* pRef, POINT* pPlacement)
{
    const POINT corner = {m_Rect.left, m_Rect.top};
    if (pRef)
        *pRef = corner;
    if (pPlacement)
        *pPlacement = corner;
}

void CTranspTextField::GetTextRect(RECT* pRect)
{
    DEF_TRY("CTranspTextField::GetTextRect")
        if (!pRect)
            return;
        CRect r(m_Rect);
        r.NormalizeRect();
        CTranspText::UnitToPage(&r);
        CTranspText::PageToClient(&r);
        *pRect = r;
    DEF_CATCH_VOID
}

void CTranspTextField::GetHeaderRect(RECT* pRect)
{
    DEF_TRY("CTranspTextField::GetHeaderRect")
        if (!pRect)
            return;
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        const int right = r.left - CTranspBaseClass::GetGripSize() - 1;
        *pRect = {right - 24, r.top - 1, right, r.bottom + 1};
    DEF_CATCH_VOID
}

void CTranspTextField::GetBoundsRect(RECT* pRect)
{
    DEF_TRY("CTranspTextField::GetBoundsRect")
        if (!pRect)
            return;
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        const int g = CTranspBaseClass::GetGripSize();
        r.InflateRect(g, g);
        *pRect = r;
    DEF_CATCH_VOID
}

void CTranspTextField::GetRepaintRect(RECT* pRect)
{
    DEF_TRY("CTranspTextField::GetRepaintRect")
        if (!pRect)
            return;
        CRect bounds(0, 0, 0, 0), header(0, 0, 0, 0), r;
        GetBoundsRect(&bounds);
        GetHeaderRect(&header);
        r.UnionRect(&bounds, &header);
        const int grow = CTranspBaseClass::GetGripSize() / 2 + 1;
        r.InflateRect(grow, grow);
        *pRect = r;
    DEF_CATCH_VOID
}

BOOL CTranspTextField::PtInBox(CPoint point)
{
    DEF_TRY("CTranspTextField::PtInBox")
        CRect bounds(0, 0, 0, 0), header(0, 0, 0, 0), r;
        GetBoundsRect(&bounds);
        GetHeaderRect(&header);
        r.UnionRect(&bounds, &header);
        return r.PtInRect(point);
    DEF_CATCH(FALSE)
}

void CTranspTextField::MoveBy(int dx, int dy)
{
    CTranspGraphClass::MoveBy(dx, dy);
}

void CTranspTextField::Resize(int dx, int dy)
{
    DEF_TRY("CTranspTextField::Resize")
        CTranspGraphClass::Resize(dx, dy);
        const BOOL fx = m_Rect.Width() < 0, fy = m_Rect.Height() < 0;
        if (fx || fy) {
            m_nCapture = FlipCaptureCode(m_nCapture, fx, fy);
            m_Rect.NormalizeRect();
        }
    DEF_CATCH_VOID
}

POINT CTranspTextField::GetCaretPosFromPoint(CPoint point)
{
    DEF_TRY("CTranspTextField::GetCaretPosFromPoint")
        const int n = CTranspText::LineCount();
        if (n == 0)
            return POINT{0, 0};
        CRect r(0, 0, 0, 0);
        GetTextRect(&r);
        POINT shift = m_ptScroll;
        CTranspText::UnitToPage(&shift);
        CTranspText::PageToView(&shift);
        const int x = point.x - r.left + std::abs((int)shift.x);
        const int y = point.y - r.top + std::abs((int)shift.y);
        const int lh = GetStringSize("").cy;
        int line = lh > 0 ? y / lh : 0;
        line = std::min(std::max(line, 0), n - 1);
        if (HoldsMarker())
            return POINT{0, line};
        const int w = GetStringSize(GetLine(line)).cx;
        int along = x;
        if (m_TextStyle.alignment == 1)
            along -= (r.Width() - w) / 2;
        else if (m_TextStyle.alignment == 2)
            along += w - r.Width();
        return POINT{ColumnAt(line, along, w), line};
    DEF_CATCH(POINT{0, 0})
}

// --- Mouse -----------------------------------------------------------------------------------

BOOL CTranspTextField::OnLButtonDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspTextField::OnLButtonDown")
        const int c = CTranspGraphClass::GetCapture(point);
        if (c != CAPTURE_OUTSIDE && c != CAPTURE_MOVE)
            return CTranspGraphClass::OnLButtonDown(nFlags, point);
        return CTranspText::OnLButtonDown(nFlags, point);
    DEF_CATCH(FALSE)
}

BOOL CTranspTextField::OnMouseMove(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspTextField::OnMouseMove")
        const int c = m_nCapture ? m_nCapture : CTranspGraphClass::GetCapture(point);
        BOOL held;
        if (c != CAPTURE_OUTSIDE && c != CAPTURE_MOVE)
            held = CTranspGraphClass::OnMouseMove(nFlags, point);
        else
            held = CTranspText::OnMouseMove(nFlags, point);
        CRect header(0, 0, 0, 0);
        GetHeaderRect(&header);
        if (CTranspText::m_bTracking && !header.PtInRect(point))
            ::SetCursor(::LoadCursorA(nullptr, IDC_IBEAM));
        return held;
    DEF_CATCH(FALSE)
}

void CTranspTextField::OnLButtonUp(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspTextField::OnLButtonUp")
        if (m_nCapture)
            CTranspGraphClass::OnLButtonUp(nFlags, point);
        else
            CTranspText::OnLButtonUp(nFlags, point);
    DEF_CATCH_VOID
}

// --- Drawing ---------------------------------------------------------------------------------

BOOL CTranspTextField::ViewHasFocus()
{
    HWND view = CTranspText::GetViewHwnd();
    return view && ::GetFocus() == view;
}

void CTranspTextField::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspTextField::Draw")
        if (!pDC || !pDC->GetSafeHdc())
            return;
        if (bPrint)
            PrintDraw(pDC, pResolution);
        else
            DrawOnScreen(pDC);
    DEF_CATCH_VOID
}

void CTranspTextField::DrawOnScreen(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    HWND view = CTranspText::GetViewHwnd();
    const BOOL viewFocus = ViewHasFocus();
    const BOOL frameFocused = CTranspGraphClass::m_bFocused != 0;
    const int saved = ::SaveDC(dc);
    if (CTranspText::m_bFocused && viewFocus)
        ::HideCaret(view);
    CRect f(0, 0, 0, 0);
    GetTextRect(&f);
    if (frameFocused) {
        HPEN pen = ::CreatePen(PS_DOT, 1, m_Color);
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        CRect header(0, 0, 0, 0), frame(f);
        GetHeaderRect(&header);
        frame.InflateRect(1, 1);
        for (CRect* r : {&header, &frame}) {
            CTranspText::ClientToPage(r);
            CTranspText::PageToView(r);
            ::Rectangle(dc, r->left, r->top, r->right, r->bottom);
        }
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    } else {
        m_ptScroll = {0, 0};
    }
    HRGN clip = ::CreateRectRgnIndirect(&f);
    ::ExtSelectClipRgn(dc, clip, RGN_AND);
    HangTextFromFrame();
    if (frameFocused && viewFocus) {
        int caret[4] = {0, 0, 0, 0};
        DrawOnView(pDC, FALSE, 0, caret);
        CRect c(caret[2], caret[3], caret[2] + caret[0], caret[3] + caret[1]);
        CTranspText::ClientToPage(&c);
        CTranspText::PageToUnit(&c);
        const CRect& F = m_Rect;
        POINT& s = m_ptScroll;
        if (s.x + c.right > F.right)
            s.x = F.right - c.right;
        else if (s.x + c.left < F.left)
            s.x = F.left - c.left;
        if (s.y + c.top < F.top)
            s.y = F.top - c.top;
        else if (s.y + c.bottom > F.bottom && s.y + c.top > F.top)
            s.y = F.bottom - c.bottom;
        m_ptAnchor.x += s.x;
        m_ptAnchor.y += s.y;
    }
    int caret[4] = {0, 0, 0, 0};
    DrawOnView(pDC, FALSE, DRAW_LINES | DRAW_CARET, caret);
    if (CTranspText::m_bFocused && !CTranspText::m_bSelected && viewFocus && (!HasSelection() || m_bOwnDrag)) {
        // A caret reaching out of the frame is cut to it.
        const CRect c(caret[2], caret[3], caret[2] + caret[0], caret[3] + caret[1]);
        CRect i;
        i.IntersectRect(&c, &f);
        if (!i.IsRectEmpty() && i != c) {
            ::HideCaret(view);
            ::CreateCaret(view, nullptr, i.Width(), i.Height());
            ::SetCaretPos(i.left, i.top);
            ::ShowCaret(view);
        }
    }
    ::RestoreDC(dc, saved);
    ::DeleteObject(clip);

    CRect deco(f);
    const int grow = CTranspBaseClass::GetGripSize() / 2 + 2;
    deco.InflateRect(grow, grow);
    CTranspText::ClientToPage(&deco);
    CTranspText::PageToView(&deco);
    if (CTranspText::m_bSelected) {
        CTranspText::HideViewCaret();
        CTranspText::DrawSelectFrame(pDC, deco, TRUE);
    } else if (frameFocused) {
        CTranspText::HideViewCaret();
        DrawFocusFrame(pDC, deco, TRUE);
    } else {
        // An idle field always shows where it is.
        const int again = ::SaveDC(dc);
        HPEN pen = ::CreatePen(PS_DOT, 1, m_Color);
        ::SelectObject(dc, pen);
        ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, deco.left, deco.top, deco.right, deco.bottom);
        ::RestoreDC(dc, again);
        ::DeleteObject(pen);
    }
}

void CTranspTextField::PrintDraw(CDC* pDC, const CSize* pResolution)
{
    DEF_TRY("CTranspTextField::PrintDraw")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        const POINT anchor = m_ptAnchor;
        HangTextFromFrame();
        CSize dpi(::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY));
        if (pResolution && pResolution->cx > 0 && pResolution->cy > 0)
            dpi = *pResolution;
        const double scale = GetUnitScale();
        CRect r(ToDevice(m_Rect.left, scale, dpi.cx), ToDevice(m_Rect.top, scale, dpi.cy),
                ToDevice(m_Rect.right, scale, dpi.cx), ToDevice(m_Rect.bottom, scale, dpi.cy));
        POINT origin = {0, 0};
        ::GetViewportOrgEx(dc, &origin);
        r.OffsetRect(origin.x, origin.y);
        const int saved = ::SaveDC(dc);
        HRGN clip = ::CreateRectRgnIndirect(&r);
        ::ExtSelectClipRgn(dc, clip, RGN_AND);
        DrawText(pDC, pResolution);
        ::RestoreDC(dc, saved);
        ::DeleteObject(clip);
        m_ptAnchor = anchor;
    DEF_CATCH_VOID
}

void CTranspTextField::DrawOnPDFPage(CDC* pDC, IDispatch* pPDFDriver, CSize)
{
    CreateOnPDFPage(pPDFDriver, TRUE, pDC);
}

// --- File record -----------------------------------------------------------------------------

void CTranspTextField::Serialize(CArchive& ar)
{
    uint8_t rec[RECORD_SIZE] = {};
    if (ar.IsStoring()) {
        PutInt(rec, 0, RECORD_SIZE);
        PutInt(rec, 4, RECORD_VERSION);
        const double scale = GetUnitScale();
        std::memcpy(rec + 8, &scale, 8);
        PutInt(rec, REC_FRAME, m_Rect.left);
        PutInt(rec, REC_FRAME + 4, m_Rect.top);
        PutInt(rec, REC_FRAME + 8, m_Rect.right);
        PutInt(rec, REC_FRAME + 12, m_Rect.bottom);
        std::memcpy(rec + REC_LOGFONT, &m_TextStyle.logFont, sizeof(LOGFONTA));
        PutInt(rec, REC_POINT_SIZE, m_TextStyle.pointSize);
        PutInt(rec, REC_COLOR, (int32_t)m_TextStyle.color);
        PutInt(rec, REC_STEPPED, m_TextStyle.stepped);
        PutInt(rec, REC_CHAR_STEP, m_TextStyle.charStep);
        PutInt(rec, REC_PAGE, CTranspText::m_nPage);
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
    m_Rect = CRect(GetInt(rec, REC_FRAME), GetInt(rec, REC_FRAME + 4), GetInt(rec, REC_FRAME + 8),
                   GetInt(rec, REC_FRAME + 12));
    std::memcpy(&m_TextStyle.logFont, rec + REC_LOGFONT, sizeof(LOGFONTA));
    TerminateFaceName(m_TextStyle.logFont);
    m_TextStyle.pointSize = GetInt(rec, REC_POINT_SIZE);
    m_TextStyle.color = (COLORREF)GetInt(rec, REC_COLOR);
    m_TextStyle.stepped = GetInt(rec, REC_STEPPED);
    m_TextStyle.charStep = GetInt(rec, REC_CHAR_STEP);
    CTranspText::m_nPage = CTranspGraphClass::m_nPage = GetInt(rec, REC_PAGE);
    m_TextStyle.alignment = GetInt(rec, REC_ALIGNMENT);
    m_bIsField = GetInt(rec, REC_IS_FIELD);
    // A field is always read horizontal: the font's turn goes with the orientation, or the
    // text would be drawn turned in a frame laid out as horizontal.
    m_TextStyle.orientation = 0;
    m_TextStyle.logFont.lfEscapement = 0;
    m_TextStyle.logFont.lfOrientation = 0;
    ReadTrailingText(ar);
}
