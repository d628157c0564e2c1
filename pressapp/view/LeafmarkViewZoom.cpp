// CLeafmarkView: the zoom steps and the commands that change them.
#include "LeafmarkView.h"
#include "MyProcs.h"
#include "UtilFn.h"

int CLeafmarkView::ScaleToIndex(int nScale)
{
    if (nScale > 0)
        return 8 - nScale;
    if (nScale != 0 && nScale != -1)
        return 6 - nScale;
    return 7;
}

int CLeafmarkView::IndexToScale(int nIndex)
{
    return nIndex > 7 ? 6 - nIndex : 8 - nIndex;
}

void CLeafmarkView::SetViewScale(int nScale)
{
    DEF_TRY("CLeafmarkView::SetViewScale")
        if (nScale == -1 || nScale == 0)
            nScale = 1;
        if (nScale > 8)
            nScale = 8;
        if (nScale < -8)
            nScale = -8;
        m_nViewScale = nScale;

        m_ViewExtent = CRect(0, 0, m_PageExtent.cx, m_PageExtent.cy);
        PageToView(&m_ViewExtent);
        MainFrameSetViewScaleSelIndex(ScaleToIndex(nScale));

        int line = nScale > 0 ? 5 * nScale : 5;
        int page = (100 / line) * line;
        SetScrollSizes(MM_TEXT, m_ViewExtent.Size(), CSize(page, page), CSize(line, line));
        if (GetSafeHwnd())
            Invalidate(TRUE);
    DEF_CATCH_VOID
}

void CLeafmarkView::IncViewScale(const POINT* pt)
{
    DEF_TRY("CLeafmarkView::IncViewScale")
        SetViewScale(m_nViewScale == -1 ? 2 : m_nViewScale + 1);
        if (pt)
            SetPageCenterTo(pt->x, pt->y);
    DEF_CATCH_VOID
}

void CLeafmarkView::DecViewScale(const POINT* pt)
{
    DEF_TRY("CLeafmarkView::DecViewScale")
        SetViewScale(m_nViewScale == 1 ? -2 : m_nViewScale - 1);
        if (pt)
            SetPageCenterTo(pt->x, pt->y);
    DEF_CATCH_VOID
}

void CLeafmarkView::SetPageCenterTo(int x, int y)
{
    DEF_TRY("CLeafmarkView::SetPageCenterTo")
        CPoint pos(x, y);
        PageToView(&pos);
        CSize client = GetClientSize();
        pos.x -= client.cx / 2;
        pos.y -= client.cy / 2;
        if (pos.x < 0)
            pos.x = 0;
        if (pos.y < 0)
            pos.y = 0;
        if (m_nViewScale > 0) {
            pos.x -= pos.x % m_nViewScale;
            pos.y -= pos.y % m_nViewScale;
        }
        if (GetSafeHwnd()) {
            SetScrollPos(SB_HORZ, pos.x, TRUE);
            SetScrollPos(SB_VERT, pos.y, TRUE);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::ZoomPageRect(const RECT& rect)
{
    DEF_TRY("CLeafmarkView::ZoomPageRect")
        CRect r(rect);
        r.NormalizeRect();
        // An empty rectangle (no width or no height) gives no factor: nothing changes.
        if (r.Width() == 0 || r.Height() == 0)
            return;
        int n = m_nViewScale;
        CSize client = GetClientSize();
        if (n <= 0) {
            client.cx *= -n;
            client.cy *= -n;
        } else {
            client.cx /= n;
            client.cy /= n;
        }
        int fx = client.cx / r.Width();
        int fy = client.cy / r.Height();
        int f = fx < fy ? fx : fy;
        if (f == 1)
            f = 2;
        int scale;
        if (n > 0) {
            scale = f * n;
        } else {
            // A rectangle larger than the window gives factor 0: the zoom stays.
            if (f == 0)
                return;
            scale = f < -n ? n / f : f / -n;
        }
        SetViewScale(scale);
        CPoint centre = r.CenterPoint();
        SetPageCenterTo(centre.x, centre.y);
    DEF_CATCH_VOID
}

void CLeafmarkView::FitImageToWindow()
{
    DEF_TRY("CLeafmarkView::FitImageToWindow")
        CSize client = GetClientSize();
        int w = m_PageExtent.cx;
        int z = -1;
        while (w > client.cx && z > -8) {
            --z;
            w = m_PageExtent.cx / -z;
        }
        SetViewScale(z == -1 ? 1 : z + 1);
    DEF_CATCH_VOID
}

void CLeafmarkView::FitPageToWindow()
{
    DEF_TRY("CLeafmarkView::FitPageToWindow")
        CSize client = GetClientSize();
        int w = m_PageExtent.cx, h = m_PageExtent.cy;
        int z = -1;
        while (w > client.cx && h > client.cy && z > -8) {
            --z;
            w = m_PageExtent.cx / -z;
            h = m_PageExtent.cy / -z;
        }
        SetViewScale(z == -1 ? 1 : z);
    DEF_CATCH_VOID
}

void CLeafmarkView::GetScaleList(int values[SCALE_STEPS])
{
    DEF_TRY("CLeafmarkView::GetScaleList")
        // Without a screen resolution the percentages are those of page pixels as screen pixels.
        double k = 1.0;
        if (m_ScreenResolution.cx > 0)
            k = GetCurrentResolution().x / (double)m_ScreenResolution.cx;
        int i = 0;
        for (int a = 8; a >= 1; --a)
            values[i++] = Round(a * k * 100);
        for (int a = 2; a <= 8; ++a)
            values[i++] = Round(k / a * 100);
    DEF_CATCH_VOID
}

void CLeafmarkView::UpdateScaleList()
{
    DEF_TRY("CLeafmarkView::UpdateScaleList")
        int values[SCALE_STEPS];
        GetScaleList(values);
        MainFrameSetViewScaleList(values, SCALE_STEPS, ScaleToIndex(m_nViewScale));
    DEF_CATCH_VOID
}

void CLeafmarkView::OnSelchangeComboScale()
{
    DEF_TRY("CLeafmarkView::OnSelchangeComboScale")
        CSize client = GetClientSize();
        CPoint centre(client.cx / 2, client.cy / 2);
        ClientToPage(&centre);
        SetViewScale(IndexToScale(MainFrameGetViewScaleSelIndex()));
        SetPageCenterTo(centre.x, centre.y);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnToolbarFitToWindow()
{
    DEF_TRY("CLeafmarkView::OnToolbarFitToWindow")
        FitPageToWindow();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnToolbarFormview()
{
    DEF_TRY("CLeafmarkView::OnToolbarFormview")
        int old[SCALE_STEPS], now[SCALE_STEPS];
        GetScaleList(old);
        int cur = old[ScaleToIndex(m_nViewScale)];
        m_bFormView = !m_bFormView;
        GetScaleList(now);

        int choice = ScaleToIndex(m_nViewScale);
        for (int i = 0; i < SCALE_STEPS - 1; ++i) {
            if (now[i] >= cur && now[i + 1] < cur) {
                choice = now[i] - cur < cur - now[i + 1] ? i : i + 1;
                break;
            }
        }
        if (now[SCALE_STEPS - 1] >= cur)
            choice = SCALE_STEPS - 1;
        if (cur >= now[0])
            choice = 0;
        m_nViewScale = IndexToScale(choice);
        UpdatePrinterSettings();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateToolbarFormview(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateToolbarFormview")
        if (pCmdUI)
            pCmdUI->SetCheck(m_bFormView ? 1 : 0);
    DEF_CATCH_VOID
}
