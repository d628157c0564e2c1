// CTextWidthCache: the widths of a text's lines in one font, kept from one measuring to the
// next. Typing changes one line at a time, and a text of many lines would otherwise be measured
// whole for every character, several times over (its rectangle, its repaint area, its layout).
// A line is measured again when its text or the font changed; the texts are compared, so no
// edit has to announce itself. The font itself is made once as well, for whoever measures in it.
#pragma once
#include <vector>
#include "fw.h"

class CTextWidthCache {
public:
    CTextWidthCache() = default;
    // The font handle is owned: no copies.
    CTextWidthCache(const CTextWidthCache&) = delete;
    CTextWidthCache& operator=(const CTextWidthCache&) = delete;

    // Forgets every width (and the font made) unless they were measured in `lf`.
    void UseFont(const LOGFONTA& lf);
    // The font of the last UseFont made as a point font for the screen, kept until the font
    // changes; null when it cannot be made.
    HFONT GetPointFont();
    // The width stored for line `i` holding `text`; FALSE when it was not measured in this font
    // or the line held another text then.
    BOOL Find(size_t i, const CString& text, int& width) const;
    void Store(size_t i, const CString& text, int width);
    // The font's line height, FALSE until stored.
    BOOL FindHeight(int& height) const;
    void StoreHeight(int height);

private:
    struct Entry {
        CString text;
        int width = 0;
        bool valid = false;
    };
    LOGFONTA m_Font = {};
    CFont m_PointFont;
    bool m_bFont = false;
    int m_nHeight = 0;
    bool m_bHeight = false;
    std::vector<Entry> m_Lines;
};
