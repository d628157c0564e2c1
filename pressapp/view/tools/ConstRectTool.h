// The eraser box: a rectangle of fixed size centred on the mouse, drawn as an inverting
// outline one pixel outside the area it stands for. A centre of (-1, -1) means that no box
// is on the screen.
#pragma once
#include "fw.h"

class CConstRectTool {
public:
    CConstRectTool();

    void SetWnd(CWnd* pView) { m_pView = pView; }
    // Resizes the box, redrawing it when it is visible.
    void SetSize(int nWidth, int nHeight);
    void SetSize(CSize size) { SetSize(size.cx, size.cy); }
    CSize GetSize() const { return m_Size; }
    // The area of a box centred on `point` (client pixels).
    void GetRect(CPoint point, CRect* pRect) const;
    // The area of the box at its centre.
    void GetCurRect(CRect* pRect) const { GetRect(m_Center, pRect); }
    CPoint GetCenter() const { return m_Center; }
    // Inverts the outline of the box centred on `point`, only while visible.
    void Draw(CPoint point);
    void MoveTo(CPoint point);
    // Hides the box and forgets its centre.
    void Kill();
    BOOL IsVisible() const { return m_bVisible; }
    void Show();
    void Hide();

private:
    CWnd* m_pView;
    CPoint m_Center;
    CSize m_Size;
    int m_bVisible;
};
