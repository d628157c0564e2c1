// CSelectedFont: a point font made from a LOGFONT for a context and selected into it while the
// guard lives (the text objects' drawing).
#pragma once
#include "fw.h"

class CSelectedFont {
public:
    CSelectedFont(CDC* pDC, const LOGFONTA& lf) : m_dc(pDC->GetSafeHdc())
    {
        if (m_font.CreatePointFontIndirect(&lf, pDC))
            m_old = ::SelectObject(m_dc, (HFONT)m_font);
    }
    ~CSelectedFont()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    CSelectedFont(const CSelectedFont&) = delete;
    CSelectedFont& operator=(const CSelectedFont&) = delete;

private:
    HDC m_dc;
    CFont m_font;
    HGDIOBJ m_old = nullptr;
};
