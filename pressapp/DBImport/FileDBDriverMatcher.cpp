#include "FileDBDriverMatcher.h"
#include <algorithm>
#include <cstdlib>
#include "UtilFn.h"

namespace {
const CFileDBDriverMatcher::FILEDBKIND kKinds[CFileDBDriverMatcher::KIND_COUNT] = {
    {"Access", "Microsoft Access Driver", {"*.mdb"}},
    {"Excel", "Microsoft Excel Driver", {"*.xls"}},
    {"FoxPro", "Microsoft Visual FoxPro Driver", {"*.dbf", "*.dbc", "*.cdx", "*.idx", "*.fpt"}},
    {"dBase", "Microsoft dBase Driver", {"*.dbf", "*.ndx", "*.mdx"}},
    {"Paradox", "Microsoft Paradox Driver", {"*.db"}},
    {"Text", "Microsoft Text Driver", {"*.*", "*.asc", "*.csv", "*.tab", "*.txt"}},
};

bool HasPattern(int kind, const CString& extension)
{
    for (const char* pattern : kKinds[kind].patterns)
        if (extension == pattern)
            return true;
    return false;
}

CString Join(const std::vector<CString>& items)
{
    CString text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            text += ";";
        text += items[i];
    }
    return text;
}
}

const CFileDBDriverMatcher::FILEDBKIND& CFileDBDriverMatcher::GetKind(int kind)
{
    return kKinds[kind >= 0 && kind < KIND_COUNT ? kind : 0];
}

std::vector<CString> CFileDBDriverMatcher::ParseExtensions(const CString& value)
{
    std::vector<CString> extensions;
    DEF_TRY("CFileDBDriverMatcher::ParseExtensions")
        int start = 0;
        while (start <= value.GetLength()) {
            int comma = value.Find(',', start);
            CString item = comma < 0 ? value.Mid(start) : value.Mid(start, comma - start);
            int dot = item.Find('.');
            if (dot <= 0)
                break;
            CString extension = item.Mid(dot - 1);
            if (dot == item.GetLength() - 1)
                extension += "*";
            if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                extensions.push_back(extension);
            if (comma < 0)
                break;
            start = comma + 1;
        }
    DEF_CATCH(extensions)
}

void CFileDBDriverMatcher::OfferDriver(const CString& description, const std::vector<CString>& attributes)
{
    DEF_TRY("CFileDBDriverMatcher::OfferDriver")
        bool hasUsage = false, hasExtensions = false;
        int usage = 0;
        std::vector<CString> extensions;
        for (const CString& pair : attributes) {
            int equals = pair.Find('=');
            if (equals <= 0 || equals == pair.GetLength() - 1)
                continue;
            CString key = pair.Left(equals);
            CString value = pair.Mid(equals + 1);
            if (key == "FileUsage") {
                usage = atoi(value);
                hasUsage = true;
            } else if (key == "FileExtns") {
                extensions = ParseExtensions(value);
                hasExtensions = true;
            }
        }
        if (!hasUsage || !hasExtensions || usage <= 0 || extensions.empty())
            return;
        CString joined = Join(extensions);
        CString lower(description);
        lower.MakeLower();
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            FILEDBMATCH& match = m_matches[kind];
            if (match.bExact)
                continue;
            CString driver(kKinds[kind].driver);
            driver.MakeLower();
            if (lower.Find(driver) >= 0) {
                match.bFound = match.bExact = TRUE;
                match.strDescription = description;
                match.strExtensions = joined;
                ++m_nExact;
                return;
            }
            std::vector<CString> leftover = extensions;
            std::vector<CString> matched;
            for (const char* pattern : kKinds[kind].patterns) {
                auto it = std::find(leftover.begin(), leftover.end(), CString(pattern));
                if (it != leftover.end()) {
                    matched.push_back(*it);
                    leftover.erase(it);
                }
            }
            if (matched.empty())
                continue;
            bool ambiguous = false;
            for (int other = 0; other < KIND_COUNT && !ambiguous; ++other) {
                if (other == kind)
                    continue;
                bool coversAll = true;
                for (const CString& m : matched)
                    coversAll = coversAll && HasPattern(other, m);
                bool claimsLeftover = false;
                for (const CString& l : leftover)
                    claimsLeftover = claimsLeftover || HasPattern(other, l);
                ambiguous = coversAll || claimsLeftover;
            }
            if (ambiguous)
                continue;
            int score = (int)matched.size() - (int)leftover.size();
            if (!match.bFound || match.nScore < score) {
                match.bFound = TRUE;
                match.bExact = FALSE;
                match.nScore = score;
                match.strDescription = description;
                match.strExtensions = joined;
            }
            return;
        }
    DEF_CATCH_VOID
}

BOOL CFileDBDriverMatcher::AnyFound() const
{
    for (const FILEDBMATCH& match : m_matches)
        if (match.bFound)
            return TRUE;
    return FALSE;
}

CString CFileDBDriverMatcher::BuildFilter(std::vector<int>& kinds) const
{
    CString filter;
    DEF_TRY("CFileDBDriverMatcher::BuildFilter")
        kinds.clear();
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            const FILEDBMATCH& match = m_matches[kind];
            if (!match.bFound)
                continue;
            CString entry;
            entry.Format("%s files (%s)|%s|", kKinds[kind].name, (const char*)match.strExtensions,
                         (const char*)match.strExtensions);
            filter += entry;
            kinds.push_back(kind);
        }
        filter += "|";
    DEF_CATCH(filter)
}

CString CFileDBDriverMatcher::BuildConnect(int kind, const CString& path) const
{
    DEF_TRY("CFileDBDriverMatcher::BuildConnect")
        if (kind < 0 || kind >= KIND_COUNT)
            return CString();
        const FILEDBMATCH& match = m_matches[kind];
        CString connect, tail;
        connect.Format("ODBC;Driver={%s};", (const char*)match.strDescription);
        CString lower(match.strDescription);
        lower.MakeLower();
        int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
        CString folder = slash >= 0 ? path.Left(slash) : CString();
        if (lower.Find("sqlite") >= 0) {
            tail.Format("Database=%s", (const char*)path);
        } else if (kind == KIND_ACCESS || kind == KIND_EXCEL) {
            tail.Format("DBQ=%s", (const char*)path);
        } else if (kind == KIND_FOXPRO) {
            int dot = path.ReverseFind('.');
            CString extension = dot > slash ? path.Mid(dot + 1) : CString();
            tail.Format("SourceType=%s;SourceDb=%s", (const char*)extension, (const char*)path);
        } else {
            tail.Format("DefaultDir=%s;DBQ=%s", (const char*)folder, (const char*)folder);
        }
        return connect + tail;
    DEF_CATCH(CString())
}
