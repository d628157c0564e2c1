#include "TranspCheckMark.h"
#include "MyProcs.h"
#include "PdfDispatch.h"
#include "UtilFn.h"
#include "Variant.h"

IMPLEMENT_DYNAMIC(CTranspCheckMark, CTranspGraphClass)

double CTranspCheckMark::s_dDefaultWidth = 0.1;
double CTranspCheckMark::s_dDefaultHeight = 0.1;
BOOL CTranspCheckMark::s_bClick = FALSE;

namespace {

// The native record: size and version, then from offset 16 the frame, colour, line width,
// page, twelve zero bytes, the checked state and a zero.
enum { RECORD_SIZE = 64, RECORD_VERSION = 2, RECORD_FIELDS = (RECORD_SIZE - 16) / 4, RECORD_CHECKED = 10 };

} // namespace

CTranspCheckMark::CTranspCheckMark(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage), m_bChecked(1)
{
}

CTranspCheckMark::CTranspCheckMark(CWnd* pView, int x, int y, COLORREF color, int lineWidth, int nPage)
    : CTranspGraphClass(pView, nPage), m_bChecked(1)
{
    DEF_TRY("CTranspCheckMark::CTranspCheckMark")
        m_Color = color;
        m_nLineWidth = lineWidth;
        CPoint size(InchToUnit(s_dDefaultWidth), InchToUnit(s_dDefaultHeight));
        UnitToPage(&size);
        int side = InchToUnit(s_dDefaultWidth);
        if (size.x < MIN_TOOL_SIZE) {
            CPoint least(MIN_TOOL_SIZE, MIN_TOOL_SIZE);
            PageToUnit(&least);
            side = least.x;
        }
        m_Rect.SetRect(x, y, x + side, y + side);
    DEF_CATCH_VOID
}

CTranspCheckMark::CTranspCheckMark(CWnd* pView, HGLOBAL hData, int x, int y, int nPage)
    : CTranspGraphClass(pView, nPage), m_bChecked(1)
{
    DEF_TRY("CTranspCheckMark::CTranspCheckMark")
        if (SetObData(hData))
            PlaceAt(x, y);
    DEF_CATCH_VOID
}

CTranspCheckMark::CTranspCheckMark(CWnd* pView, const RECT& rect, COLORREF color, int lineWidth, int nPage)
    : CTranspGraphClass(pView, nPage), m_bChecked(1)
{
    m_Rect = rect;
    m_Color = color;
    m_nLineWidth = lineWidth;
}

void CTranspCheckMark::SetDefaultSize(double width, double height)
{
    s_dDefaultWidth = width;
    s_dDefaultHeight = height;
}

void CTranspCheckMark::Serialize(CArchive& ar)
{
    int32_t f[RECORD_FIELDS] = {};
    if (ar.IsStoring()) {
        f[0] = m_Rect.left;
        f[1] = m_Rect.top;
        f[2] = m_Rect.right;
        f[3] = m_Rect.bottom;
        f[4] = (int32_t)m_Color;
        f[5] = m_nLineWidth;
        f[6] = m_nPage;
        f[RECORD_CHECKED] = m_bChecked;
        WriteShapeRecord(ar, RECORD_SIZE, RECORD_VERSION, f, RECORD_FIELDS);
        return;
    }
    int version = ReadShapeRecord(ar, RECORD_SIZE, f, RECORD_FIELDS);
    m_Rect.SetRect(f[0], f[1], f[2], f[3]);
    m_Color = (COLORREF)f[4];
    m_nLineWidth = f[5];
    m_nPage = f[6];
    // Older records hold no state: the box stays checked.
    if (version >= RECORD_VERSION)
        m_bChecked = f[RECORD_CHECKED];
}

void CTranspCheckMark::DrawOnPDFPage(CDC* pDC, IDispatch* pPDFDriver, CSize)
{
    DEF_TRY("CTranspCheckMark::DrawOnPDFPage")
        if (!WantPDFCheckBoxes()) {
            Draw(pDC, TRUE, nullptr);
            return;
        }
        CreatePDFCheckBox(pDC, pPDFDriver);
    DEF_CATCH_VOID
}

BOOL CTranspCheckMark::CreatePDFCheckBox(CDC* pDC, IDispatch* pPDFDriver)
{
    DEF_TRY("CTranspCheckMark::CreatePDFCheckBox")
        long resolution = 0;
        if (FAILED(PdfGetI4(pPDFDriver, PDFID_RESOLUTION, resolution)))
            return FALSE;
        POINT corners[2] = {{Round(resolution * UnitToInch(m_Rect.left)), Round(resolution * UnitToInch(m_Rect.top))},
                            {Round(resolution * UnitToInch(m_Rect.right)),
                             Round(resolution * UnitToInch(m_Rect.bottom))}};
        // The page drawing moves the context's origin by the printer's and the document's
        // offsets; the field must lie where the frame is printed, so it moves alike.
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (dc)
            ::LPtoDP(dc, corners, 2);
        CString name = GetObjectName();
        VARIANT args[5] = {PdfString(name), PdfI4(corners[0].x), PdfI4(corners[0].y), PdfI4(corners[1].x),
                           PdfI4(corners[1].y)};
        HRESULT hr = PdfCall(pPDFDriver, PDFID_CHECKBOX, args, 5);
        ::VariantClear(&args[0]);
        if (FAILED(hr))
            return FALSE;
        return SUCCEEDED(PdfPutBool(pPDFDriver, PDFID_CHECKBOX_STATE, m_bChecked != 0));
    DEF_CATCH(FALSE)
}

void CTranspCheckMark::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspCheckMark::Draw")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        POINT corners[2] = {{m_Rect.left, m_Rect.top}, {m_Rect.right, m_Rect.bottom}};
        int width = ToDrawSpace(corners, 2, pDC, bPrint, pResolution);
        CRect r(corners[0], corners[1]);
        r.NormalizeRect();
        const int h = GetGripSize() / 2;
        if (m_bChecked && r.Height() > h && r.Width() > h) {
            CRect tick(r);
            tick.DeflateRect(h, h);
            DrawCheckMark(pDC, tick, width, m_Color);
        }
        if (bPrint)
            return;
        HPEN dotted = ::CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(dc, dotted);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(dotted);
        DrawMarks(pDC, r, FALSE);
        // The next new check mark takes the size of the one the user works on.
        if (m_bFocused && !m_bSelected)
            SetDefaultSize(UnitToInch(m_Rect.Width()), UnitToInch(m_Rect.Height()));
    DEF_CATCH_VOID
}

void CTranspCheckMark::DrawCheckMark(CDC* pDC, const RECT& rect, int width, COLORREF color)
{
    DEF_TRY("CTranspCheckMark::DrawCheckMark")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        const CRect r(rect);
        const int s = r.Width() < r.Height() ? r.Width() : r.Height();
        const int x0 = r.left + (r.Width() - s) / 2;
        const int yb = r.bottom - (r.Height() - s) / 2;
        const int a = s / 3, b = s * 2 / 3, d = a * 3 / 5;
        HPEN pen = ::CreatePen(PS_SOLID, width < 0 ? 0 : width, color);
        HBRUSH brush = ::CreateSolidBrush(color);
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        const POINT shortStroke[4] = {{x0 + a, yb}, {x0 + a, yb - 1}, {x0 + a - d, yb - a - 1}, {x0 + a - d, yb - a}};
        const POINT longStroke[4] = {{x0 + a, yb}, {x0 + a, yb - 1}, {x0 + a + b, yb - 1 - b}, {x0 + a + b, yb - b}};
        ::Polygon(dc, shortStroke, 4);
        ::Polygon(dc, longStroke, 4);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(brush);
        ::DeleteObject(pen);
    DEF_CATCH_VOID
}

BOOL CTranspCheckMark::OnLButtonDown(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspCheckMark::OnLButtonDown")
        s_bClick = TRUE;
        return CTranspGraphClass::OnLButtonDown(nFlags, point);
    DEF_CATCH(FALSE)
}

BOOL CTranspCheckMark::OnMouseMove(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspCheckMark::OnMouseMove")
        // Windows also reports the mouse where it already was (after a change of capture, or
        // of the window under it): only a move to another point makes the press a drag.
        if (!m_bTracking || point != m_ptLastMouse)
            s_bClick = FALSE;
        return CTranspGraphClass::OnMouseMove(nFlags, point);
    DEF_CATCH(FALSE)
}

void CTranspCheckMark::OnLButtonUp(UINT nFlags, CPoint point)
{
    DEF_TRY("CTranspCheckMark::OnLButtonUp")
        if (s_bClick)
            InvertState();
        CTranspGraphClass::OnLButtonUp(nFlags, point);
    DEF_CATCH_VOID
}

void CTranspCheckMark::OnChar(UINT nChar, UINT, UINT)
{
    DEF_TRY("CTranspCheckMark::OnChar")
        if (nChar == ' ')
            InvertState();
    DEF_CATCH_VOID
}

void CTranspCheckMark::InvertState()
{
    DEF_TRY("CTranspCheckMark::InvertState")
        m_bChecked = m_bChecked ? 0 : 1;
        SetModified();
        Repaint();
    DEF_CATCH_VOID
}

HGLOBAL CTranspCheckMark::GetObData()
{
    DEF_TRY("CTranspCheckMark::GetObData")
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_CHECKMARK;
        f.rect = {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom};
        f.lineWidth = m_nLineWidth;
        f.color = (int32_t)m_Color;
        f.checked = m_bChecked;
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

BOOL CTranspCheckMark::SetObData(HGLOBAL hData)
{
    DEF_TRY("CTranspCheckMark::SetObData")
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, OBJKIND_CHECKMARK, f))
            return FALSE;
        m_Rect.SetRect(f.rect.left, f.rect.top, f.rect.right, f.rect.bottom);
        m_nLineWidth = f.lineWidth;
        m_Color = (COLORREF)f.color;
        // The reader leaves a block older than version 2 checked.
        m_bChecked = f.checked;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspCheckMark::PlaceAt(int x, int y)
{
    m_Rect.OffsetRect(x - m_Rect.left, y - m_Rect.top);
}

void CTranspCheckMark::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspCheckMark::SetUndoState")
        const CCheckMarkUndoStep* step = dynamic_cast<const CCheckMarkUndoStep*>(pStep);
        if (step)
            m_bChecked = step->checked;
    DEF_CATCH_VOID
}

CTranspUndoStep* CTranspCheckMark::GetUndoState()
{
    DEF_TRY("CTranspCheckMark::GetUndoState")
        CCheckMarkUndoStep* step = new CCheckMarkUndoStep;
        step->checked = m_bChecked;
        return step;
    DEF_CATCH(nullptr)
}

int CTranspCheckMark::GetCapture(CPoint point)
{
    DEF_TRY("CTranspCheckMark::GetCapture")
        int code = CTranspGraphClass::GetCapture(point);
        if (code >= CAPTURE_LEFT && code <= CAPTURE_BOTTOM)
            return CAPTURE_MOVE;
        return code;
    DEF_CATCH(0)
}

int CTranspCheckMark::GetObjectKind() const
{
    return OBJKIND_CHECKMARK;
}

CTranspBaseClass* CTranspCheckMark::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspCheckMark::CreateFromObData")
        return CreatePlacedShape<CTranspCheckMark>(pView, hData, x, y, nPage);
    DEF_CATCH(nullptr)
}

void CTranspCheckMark::SaveFieldValue(CVariant& cell, BOOL)
{
    DEF_TRY("CTranspCheckMark::SaveFieldValue")
        cell = (int)m_bChecked;
    DEF_CATCH_VOID
}

void CTranspCheckMark::LoadFieldValue(CVariant& cell)
{
    DEF_TRY("CTranspCheckMark::LoadFieldValue")
        SetCheck(cell.GetIntRef());
    DEF_CATCH_VOID
}
