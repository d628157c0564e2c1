#include "MyFlatButton.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CMyFlatButton, CButton)

BEGIN_MESSAGE_MAP(CMyFlatButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CMyFlatButton::SetIDBitmap(UINT nID, BOOL bRedraw) {
    DEF_TRY("CMyFlatButton::SetIDBitmap")
        m_nBitmapID = (int32_t)nID;
        m_bHasBitmap = 1;
        if (bRedraw && m_hWnd) Invalidate();
    DEF_CATCH_VOID
}

void CMyFlatButton::PreSubclassWindow() {
    DEF_TRY("CMyFlatButton::PreSubclassWindow")
        CButton::PreSubclassWindow();
        ModifyStyle(0, BS_OWNERDRAW | BS_NOTIFY);
        Invalidate();
    DEF_CATCH_VOID
}

void CMyFlatButton::OnMouseMove(UINT nFlags, CPoint point) {
    DEF_TRY("CMyFlatButton::OnMouseMove")
        if (!m_bHover) {
            m_bHover = 1;
            Invalidate();
            TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
            ::TrackMouseEvent(&tme);
        }
        CButton::OnMouseMove(nFlags, point);
    DEF_CATCH_VOID
}

void CMyFlatButton::OnMouseLeave() {
    DEF_TRY("CMyFlatButton::OnMouseLeave")
        m_bHover = 0;
        Invalidate();
    DEF_CATCH_VOID
}

BOOL CMyFlatButton::OnEraseBkgnd(CDC*) { return TRUE; }

// Every other call only has the parent repaint the area under the button, which brings the
// next call; so the button draws over a fresh background.
void CMyFlatButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    DEF_TRY("CMyFlatButton::DrawItem")
        if (!lpDrawItemStruct) return;
        if (m_bPass) {
            m_bPass = 0;
            CWnd* parent = GetParent();
            if (parent) {
                CRect r;
                GetWindowRect(&r);
                parent->ScreenToClient(&r);
                parent->InvalidateRect(&r, TRUE);
            }
            return;
        }
        m_bPass = 1;
        CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
        Draw(dc, CRect(lpDrawItemStruct->rcItem), lpDrawItemStruct->itemState);
    DEF_CATCH_VOID
}

void CMyFlatButton::Draw(CDC* pDC, CRect rect, UINT state) {
    DEF_TRY("CMyFlatButton::Draw")
        DrawBorders(pDC, rect, state);
        if (m_bHasBitmap) {
            DrawBitmap(pDC, rect, state);
            return;
        }
        CString text;
        GetWindowText(text);
        if (!text.IsEmpty()) DrawText(pDC, rect, text, state);
    DEF_CATCH_VOID
}

void CMyFlatButton::DrawBorders(CDC* pDC, CRect& rect, UINT state) {
    DEF_TRY("CMyFlatButton::DrawBorders")
        const bool pressed = (state & ODS_SELECTED) != 0;
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        if (pressed) pDC->Draw3dRect(&rect, shadow, light);
        else if (m_bHover) pDC->Draw3dRect(&rect, light, shadow);
        rect.DeflateRect(2, 2);
        if (pressed) rect.OffsetRect(1, 1);
    DEF_CATCH_VOID
}

void CMyFlatButton::DrawBitmap(CDC* pDC, CRect rect, UINT) {
    DEF_TRY("CMyFlatButton::DrawBitmap")
        HBITMAP bitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nBitmapID));
        if (!bitmap) return;
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(pDC->m_hDC);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        COLORREF transparent = ::GetPixel(memory, 0, 0);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
        CImageList images;
        if (!images.Create((UINT)m_nBitmapID, info.bmWidth, 0, transparent)) return;
        CPoint at(rect.left + (rect.Width() - info.bmWidth) / 2, rect.top + (rect.Height() - info.bmHeight) / 2);
        images.Draw(pDC, 0, at, ILD_TRANSPARENT);
    DEF_CATCH_VOID
}

void CMyFlatButton::DrawText(CDC* pDC, CRect rect, const CString& text, UINT state) {
    DEF_TRY("CMyFlatButton::DrawText")
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        CSize extent = pDC->GetTextExtent(text);
        CPoint at(rect.left + (rect.Width() - extent.cx) / 2, rect.top + (rect.Height() - extent.cy) / 2);
        UINT flags = DST_PREFIXTEXT | ((state & ODS_DISABLED) ? DSS_DISABLED : DSS_NORMAL);
        ::DrawStateA(pDC->m_hDC, nullptr, nullptr, (LPARAM)(const char*)text, (WPARAM)text.GetLength(), at.x, at.y,
                     extent.cx, extent.cy, flags);
    DEF_CATCH_VOID
}
