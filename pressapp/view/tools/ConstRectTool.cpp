/*
 * The outline is drawn by inverting pixels, so drawing the same box twice removes it. SetSize,
 * MoveTo and Hide rely on this: they draw once with the old state to erase, and only then change
 * m_Size, m_Center or m_bVisible.
 */
#include "ConstRectTool.h"
#include "UtilFn.h"

CConstRectTool::CConstRectTool() : m_pView(nullptr), m_Center(-1, -1), m_Size(0, 0), m_bVisible(1)
{
}

void CConstRectTool::GetRect(CPoint point, CRect* pRect) const
{
    if (!pRect)
        return;
    // The halves are whole numbers: a width of 5 at x = 10 gives 8 to 13, a width of 4 gives 8 to
    // 12.
    pRect->left = point.x - m_Size.cx / 2;
    pRect->top = point.y - m_Size.cy / 2;
    pRect->right = pRect->left + m_Size.cx;
    pRect->bottom = pRect->top + m_Size.cy;
}

void CConstRectTool::Draw(CPoint point)
{
    DEF_TRY("CConstRectTool::Draw")
        // No box stands at (-1, -1): the centre before the first move and after Kill. Drawing
        // one there would leave an outline in the window's corner that nothing erases.
        if (!m_bVisible || (point.x == -1 && point.y == -1))
            return;
        if (!m_pView || !m_pView->GetSafeHwnd())
            return;
        CClientDC dc(m_pView);
        if (!dc.GetSafeHdc())
            return;
        CRect box;
        GetRect(point, &box);
        // Rectangle leaves out the right and bottom edges, so an area from 8 to 13 becomes 7 to 14
        // and its outline falls on pixels 7 and 13.
        box.InflateRect(1, 1);
        int saved = dc.SaveDC();
        dc.SetROP2(R2_NOT);
        dc.SelectStockObject(HOLLOW_BRUSH);
        dc.Rectangle(&box);
        dc.RestoreDC(saved);
    DEF_CATCH_VOID
}

void CConstRectTool::SetSize(int nWidth, int nHeight)
{
    DEF_TRY("CConstRectTool::SetSize")
        if (m_bVisible)
            Draw(m_Center);
        m_Size = CSize(nWidth, nHeight);
        if (m_bVisible)
            Draw(m_Center);
    DEF_CATCH_VOID
}

void CConstRectTool::MoveTo(CPoint point)
{
    DEF_TRY("CConstRectTool::MoveTo")
        if (m_bVisible)
            Draw(m_Center);
        // While the box is hidden this draws nothing, and only the new centre is kept for a later
        // Show.
        Draw(point);
        m_Center = point;
    DEF_CATCH_VOID
}

void CConstRectTool::Show()
{
    DEF_TRY("CConstRectTool::Show")
        if (m_bVisible)
            return;
        m_bVisible = 1;
        Draw(m_Center);
    DEF_CATCH_VOID
}

void CConstRectTool::Hide()
{
    DEF_TRY("CConstRectTool::Hide")
        if (!m_bVisible)
            return;
        // The erase has to come before the flag is cleared, because Draw does nothing for a hidden
        // box.
        Draw(m_Center);
        m_bVisible = 0;
    DEF_CATCH_VOID
}

void CConstRectTool::Kill()
{
    DEF_TRY("CConstRectTool::Kill")
        Hide();
        // The box stays hidden as well, so a MoveTo after Kill shows nothing until Show is called.
        m_Center.SetPoint(-1, -1);
    DEF_CATCH_VOID
}
