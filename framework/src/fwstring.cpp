/*
 * Implements the byte-string class and the substring and placeholder helpers built on it. The text
 * lives in one std::string, and indexes and lengths count bytes, while the Find and Replace
 * methods step over double-byte characters whole. Positions out of range are clamped when cutting
 * or editing and answered with -1 when searching. Direct writing goes through GetBuffer, followed
 * by ReleaseBuffer to set the final length.
 */
#include "fwstring.h"
#include "fwapp.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Makes any index usable with substr, which throws beyond the end: with length 5, -3 becomes 0 and
// 9 becomes 5.
int clampIndex(int i, int len) { return i < 0 ? 0 : (i > len ? len : i); }
}

CString CString::Left(int n) const { return CString(m_s.substr(0, clampIndex(n, GetLength()))); }

CString CString::Right(int n) const {
    n = clampIndex(n, GetLength());
    return CString(m_s.substr(m_s.size() - n));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const {
    first = clampIndex(first, GetLength());
    if (n < 0) n = 0;
    // Compares with what is left instead of adding first and n, which could overflow; "abcde" with
    // first 3 and n 10 gives "de".
    if (n > GetLength() - first) n = GetLength() - first;
    return CString(m_s.substr(first, n));
}

// Searches step by character so that a trail byte of a double-byte character never matches.
int CString::Find(char ch, int start) const {
    const char* base = m_s.c_str();
    if (start < 0 || start > GetLength()) return -1;
    for (const char* p = base + start; *p; p = CharNextA(p))
        if (*p == ch) return (int)(p - base);
    return -1;
}

int CString::Find(const char* sub, int start) const {
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t len = strlen(sub);
    const char* base = m_s.c_str();
    // The comparison comes before the end test, so an empty sub matches at start, even at the very
    // end of the text.
    for (const char* p = base + start;; p = CharNextA(p)) {
        if (strncmp(p, sub, len) == 0) return (int)(p - base);
        if (!*p) break;
    }
    return -1;
}

// Scans from the front and keeps the last hit, since walking backwards cannot reliably tell a
// trail byte from a single-byte character.
int CString::ReverseFind(char ch) const {
    int found = -1;
    const char* base = m_s.c_str();
    for (const char* p = base; *p; p = CharNextA(p))
        if (*p == ch) found = (int)(p - base);
    return found;
}

int CString::FindOneOf(const char* set) const {
    const char* base = m_s.c_str();
    for (const char* p = base; *p; p = CharNextA(p))
        if (strchr(set, *p)) return (int)(p - base);
    return -1;
}

int CString::Insert(int index, const char* s) {
    m_s.insert(clampIndex(index, GetLength()), s ? s : "");
    return GetLength();
}

int CString::Insert(int index, char ch) {
    m_s.insert(m_s.begin() + clampIndex(index, GetLength()), ch);
    return GetLength();
}

int CString::Delete(int index, int count) {
    index = clampIndex(index, GetLength());
    if (count > 0) m_s.erase(index, std::min<size_t>(count, m_s.size() - index));
    return GetLength();
}

// Replaced text goes to a separate string and is not searched again, so "a" to "aa" turns "aba"
// into "aabaa" and returns 2.
int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    std::string repl = to ? to : "";
    size_t flen = strlen(from);
    int n = 0;
    std::string out;
    size_t i = 0;
    while (i < m_s.size()) {
        if (m_s.compare(i, flen, from) == 0) { out += repl; i += flen; ++n; }
        else {
            size_t step = IsDBCSLeadByte((BYTE)m_s[i]) && i + 1 < m_s.size() ? 2 : 1;
            out.append(m_s, i, step);
            i += step;
        }
    }
    m_s.swap(out);
    return n;
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (size_t i = 0; i < m_s.size(); ++i) {
        if (IsDBCSLeadByte((BYTE)m_s[i]) && i + 1 < m_s.size()) { ++i; continue; }
        if (m_s[i] == from) { m_s[i] = to; ++n; }
    }
    return n;
}

int CString::Remove(char ch) {
    char s[2] = {ch, 0};
    return Replace(s, "");
}

void CString::MakeUpper() { if (!m_s.empty()) CharUpperBuffA(&m_s[0], (DWORD)m_s.size()); }
void CString::MakeLower() { if (!m_s.empty()) CharLowerBuffA(&m_s[0], (DWORD)m_s.size()); }

void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && isspace((unsigned char)m_s[i])) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight() {
    while (!m_s.empty() && isspace((unsigned char)m_s.back())) m_s.pop_back();
}

void CString::TrimLeft(char ch) {
    size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight(char ch) {
    while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
}

CString CString::SpanIncluding(const char* set) const {
    size_t n = strspn(m_s.c_str(), set);
    return Left((int)n);
}

CString CString::SpanExcluding(const char* set) const {
    size_t n = strcspn(m_s.c_str(), set);
    return Left((int)n);
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    // The measuring call uses up its argument list, so it gets a copy and the second call the
    // original.
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) { m_s.clear(); return; }
    // The result is formatted aside, so arguments may point into this string's own text.
    std::vector<char> buf(n + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.assign(buf.data(), n);
}

BOOL CString::LoadString(UINT id) {
    // A string resource is at most 65535 characters; most are short.
    char small[512];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, small, sizeof small);
    if (n <= 0) { m_s.clear(); return FALSE; }
    // LoadStringA cuts silently and returns the count it copied, at most 511 here, so 511 may mean
    // a longer string and is loaded again.
    if (n < (int)sizeof small - 1) { m_s.assign(small, n); return TRUE; }
    std::vector<char> big(65536);
    n = ::LoadStringA(AfxGetResourceHandle(), id, big.data(), (int)big.size());
    m_s.assign(big.data(), n > 0 ? n : 0);
    return n > 0;
}

// Grows the text with zero bytes but never shortens it; until ReleaseBuffer the length includes
// that padding.
char* CString::GetBuffer(int minLen) {
    if (minLen > GetLength()) m_s.resize(minLen);
    return &m_s[0];
}

char* CString::GetBufferSetLength(int len) {
    m_s.resize(len > 0 ? len : 0);
    return &m_s[0];
}

void CString::ReleaseBuffer(int newLen) {
    // A negative newLen cuts the text at its first zero byte. A newLen beyond the current length
    // does not grow it.
    if (newLen < 0) newLen = (int)strlen(m_s.c_str());
    m_s.resize(std::min<size_t>(newLen, m_s.size()));
}

// rString is emptied first, so lpszFullString must not point into it. An empty part counts as
// found: with ',' as chSep, "a," gives an empty string and TRUE for index 1, but FALSE for index
// 2.
BOOL AfxExtractSubString(CString& rString, const char* lpszFullString, int iSubString, char chSep) {
    rString.Empty();
    if (!lpszFullString || iSubString < 0) return FALSE;
    const char* p = lpszFullString;
    while (iSubString-- > 0) {
        p = strchr(p, chSep);
        if (!p) return FALSE;
        ++p;
    }
    const char* end = strchr(p, chSep);
    rString = end ? CString(p, (int)(end - p)) : CString(p);
    return TRUE;
}

void AfxFormatStrings(CString& rString, const char* format, const char* const* rglpsz, int nString) {
    std::string out;
    for (const char* p = format ? format : ""; *p; ++p) {
        // Only one digit counts, so "%12" is the first argument followed by "2". A placeholder
        // without an argument vanishes, and any other '%' is copied as it is.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            if (i < nString && rglpsz[i]) out += rglpsz[i];
            ++p;
        } else {
            out += *p;
        }
    }
    rString = CString(out);
}

// If the resource cannot be loaded, the format and so the result are empty.
void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1) {
    CString format;
    format.LoadString(nIDS);
    AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, const char* lpsz1, const char* lpsz2) {
    CString format;
    format.LoadString(nIDS);
    const char* args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, args, 2);
}
