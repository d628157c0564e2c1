#include "TextWidthCache.h"
#include <cstring>

void CTextWidthCache::UseFont(const LOGFONTA& lf)
{
    if (m_bFont && std::memcmp(&m_Font, &lf, sizeof lf) == 0)
        return;
    m_PointFont.DeleteObject();
    m_Font = lf;
    m_bFont = true;
    m_bHeight = false;
    m_Lines.clear();
}

HFONT CTextWidthCache::GetPointFont()
{
    if (!m_PointFont.GetSafeHandle() && m_bFont)
        m_PointFont.CreatePointFontIndirect(&m_Font, nullptr);
    return (HFONT)m_PointFont.GetSafeHandle();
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
