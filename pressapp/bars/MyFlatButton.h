// CMyFlatButton: an owner-drawn flat push button showing a bitmap resource or its text. It has
// no border until the mouse is over it, a raised one while the mouse is over it and a sunken
// one while it is pressed; it draws over its parent's background.
#pragma once
#include <cstdint>
#include "fw.h"

class CMyFlatButton : public CButton {
    DECLARE_DYNAMIC(CMyFlatButton)
public:
    CMyFlatButton() = default;
    // Shows the bitmap resource nID from now on; repaints when bRedraw is set.
    void SetIDBitmap(UINT nID, BOOL bRedraw);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    virtual void DrawText(CDC* pDC, CRect rect, const CString& text, UINT state);
    virtual void DrawBitmap(CDC* pDC, CRect rect, UINT state);
    // Draws the border of the state and leaves in `rect` the room inside it.
    virtual void DrawBorders(CDC* pDC, CRect& rect, UINT state);
    virtual void Draw(CDC* pDC, CRect rect, UINT state);

    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    uint8_t m_bHover = 0;
    uint8_t m_bPass = 1;
    uint8_t m_bHasBitmap = 0;
    int32_t m_nBitmapID = 0;
};
