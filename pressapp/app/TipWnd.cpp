#include "TipWnd.h"
#include <cstring>
#include "UtilFn.h"

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const int kFontHeight = -18;
const int kMargin = 8;

}  // namespace

BOOL CTipWnd::Create()
{
    DEF_TRY("CTipWnd::Create")
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr);
    DEF_CATCH(FALSE)
}

void CTipWnd::ShowTips(int x, int y, const char* text)
{
    DEF_TRY("CTipWnd::ShowTips")
        const char* shown = text ? text : "";
        if (m_strText == shown || !m_hWnd)
            return;
        m_strText = shown;
        // The text names the font; a face name longer than LOGFONT holds is cut to fit.
        LOGFONTA font = {};
        font.lfHeight = kFontHeight;
        strncpy(font.lfFaceName, shown, LF_FACESIZE - 1);
        m_Font.DeleteObject();
        m_Font.CreateFontIndirect(&font);
        CSize size(0, 0);
        {
            CClientDC dc(this);
            CFont* old = dc.SelectObject(&m_Font);
            size = dc.GetTextExtent(m_strText);
            dc.SelectObject(old);
        }
        SetWindowPos(nullptr, x, y, size.cx + kMargin, size.cy + kMargin,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    DEF_CATCH_VOID
}

BOOL CTipWnd::OnEraseBkgnd(CDC* pDC)
{
    DEF_TRY("CTipWnd::OnEraseBkgnd")
        CRect clip;
        pDC->GetClipBox(&clip);
        pDC->FillSolidRect(&clip, ::GetSysColor(COLOR_INFOBK));
        return TRUE;
    DEF_CATCH(TRUE)
}

void CTipWnd::OnPaint()
{
    DEF_TRY("CTipWnd::OnPaint")
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CFont* old = dc.SelectObject(&m_Font);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(m_strText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(old);
    DEF_CATCH_VOID
}
