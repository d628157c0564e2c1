#include "TextWidthCache.h"
#include <cstring>

CTextWidthCache::~CTextWidthCache()
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
}

void CTextWidthCache::UseFont(const LOGFONTA& lf)
{
    if (m_bFont && std::memcmp(&m_Font, &lf, sizeof lf) == 0)
        return;
    if (m_hFont) {
        ::DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    m_Font = lf;
    m_bFont = true;
    m_bHeight = false;
    m_Lines.clear();
}

HFONT CTextWidthCache::GetPointFont()
{
    if (!m_hFont && m_bFont) {
        CFont font;
        if (font.CreatePointFontIndirect(&m_Font, nullptr))
            m_hFont = (HFONT)font.Detach();
    }
    return m_hFont;
}

BOOL CTextWidthCache::Find(size_t i, const CString& text, int& width) const
{
    if (i >= m_Lines.size() || !m_Lines[i].valid || m_Lines[i].text != text)
        return FALSE;
    width = m_Lines[i].width;
    return TRUE;
}

void CTextWidthCache::Store(size_t i, const CString& text, int width)
{
    if (i >= m_Lines.size())
        m_Lines.resize(i + 1);
    m_Lines[i].text = text;
    m_Lines[i].width = width;
    m_Lines[i].valid = true;
}

BOOL CTextWidthCache::FindHeight(int& height) const
{
    if (!m_bHeight)
        return FALSE;
    height = m_nHeight;
    return TRUE;
}

void CTextWidthCache::StoreHeight(int height)
{
    m_nHeight = height;
    m_bHeight = true;
}
