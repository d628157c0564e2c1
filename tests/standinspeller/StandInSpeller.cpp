// The stand-in speller: the Common Speller API over plain word lists (one word a line).
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "CommonSpellerApi.h"

#define EXPORT extern "C" __declspec(dllexport)

namespace {

std::string g_calls;
std::string g_failOn;
std::set<std::string> g_words;
std::string g_userPath;
std::set<std::string> g_userWords;
std::vector<std::string> g_pending;   // suggestions not handed out yet
bool g_started = false;

// Logs the call; true when it is the one told to fail.
bool Call(const std::string& text, const char* name)
{
    g_calls += text + "\n";
    return g_failOn == name;
}

std::string Text(const char* path)
{
    return path ? std::string(path) : std::string("(null)");
}

bool ReadWords(const std::string& path, std::set<std::string>& words)
{
    std::ifstream in(path);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            words.insert(line);
    }
    return true;
}

bool OneEditAway(const std::string& a, const std::string& b)
{
    if (a == b)
        return false;
    if (a.size() == b.size()) {
        int diff = 0;
        for (size_t i = 0; i < a.size(); ++i)
            diff += a[i] != b[i];
        if (diff == 1)
            return true;
        // Two neighbours swapped.
        for (size_t i = 0; i + 1 < a.size(); ++i)
            if (a[i] != b[i])
                return a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
        return false;
    }
    const std::string& longer = a.size() > b.size() ? a : b;
    const std::string& shorter = a.size() > b.size() ? b : a;
    if (longer.size() != shorter.size() + 1)
        return false;
    for (size_t skip = 0; skip < longer.size(); ++skip)
        if (longer.substr(0, skip) + longer.substr(skip + 1) == shorter)
            return true;
    return false;
}

// Hands out at most two pending suggestions into the return buffer.
void HandOut(SRB* srb)
{
    srb->csz = 0;
    size_t used = 0;
    int given = 0;
    while (!g_pending.empty() && given < 2 && used + g_pending.front().size() + 1 < srb->cch) {
        memcpy(srb->lrgsz + used, g_pending.front().c_str(), g_pending.front().size() + 1);
        used += g_pending.front().size() + 1;
        g_pending.erase(g_pending.begin());
        ++given;
    }
    if (used < srb->cch)
        srb->lrgsz[used] = '\0';
    srb->csz = (unsigned short)given;
    srb->isc = g_pending.empty() && g_failOn != "RepeatSuggestions" ? spellRetNoMoreSuggestions : spellRetNoErrors;
    if (g_failOn == "RepeatSuggestions" && given == 0 && used + 5 < srb->cch) {
        memcpy(srb->lrgsz, "same\0", 6);
        srb->csz = 1;
    }
}

}  // namespace

EXPORT const char* StandInCalls()
{
    return g_calls.c_str();
}

// The entry point (by its name) that answers a failure next; "RepeatSuggestions" makes
// SuggestMore give the same word again and again without ever saying there are no more.
EXPORT void StandInFailOn(const char* name)
{
    g_failOn = name ? name : "";
    g_calls.clear();
}

EXPORT SEC SpellVer(WORD* pwVer, WORD* pwEngine, WORD* pwSpellType)
{
    if (Call("SpellVer", "SpellVer"))
        return 1;
    if (pwVer)
        *pwVer = 0x0100;
    if (pwEngine)
        *pwEngine = 1;
    if (pwSpellType)
        *pwSpellType = 1;
    return 0;
}

EXPORT SEC SpellVerifyMdr(char* pathMdr, LID lidExpected, LID* pLid)
{
    if (Call("SpellVerifyMdr " + Text(pathMdr), "SpellVerifyMdr"))
        return 1;
    if (pLid)
        *pLid = lidExpected;
    return 0;
}

EXPORT SEC SpellInit(SPLID* pSplid, WSC* pWsc)
{
    bool special = false;
    for (size_t i = 0; pWsc && i < sizeof(WSC); ++i)
        special = special || reinterpret_cast<BYTE*>(pWsc)[i] != 0;
    if (Call(std::string("SpellInit special=") + (special ? "set" : "none"), "SpellInit"))
        return 1;
    *pSplid = 42;
    g_started = true;
    return 0;
}

EXPORT SEC SpellOptions(SPLID splid, long lSpellOptions)
{
    return Call("SpellOptions " + std::to_string(splid) + " " + std::to_string(lSpellOptions), "SpellOptions") ? 1 : 0;
}

EXPORT SEC SpellOpenMdr(SPLID splid, char* pathMain, char* pathExc, BOOL fCreateUdrExc, BOOL, LID lidExpected,
                        MDRS* pMdrs)
{
    if (Call("SpellOpenMdr " + std::to_string(splid) + " " + Text(pathMain) + " exc=" + Text(pathExc) +
                 " create=" + std::to_string(fCreateUdrExc) + " lid=" + std::to_string(lidExpected),
             "SpellOpenMdr"))
        return 1;
    g_words.clear();
    if (!pathMain || !ReadWords(pathMain, g_words))
        return 2;
    pMdrs->mdr = 5;
    pMdrs->lid = lidExpected;
    pMdrs->udrExc = 6;
    return 0;
}

EXPORT SEC SpellCloseMdr(SPLID, MDRS* pMdrs)
{
    return Call("SpellCloseMdr " + std::to_string(pMdrs ? pMdrs->mdr : 0), "SpellCloseMdr") ? 1 : 0;
}

EXPORT SEC SpellOpenUdr(SPLID, char* pathUdr, BOOL fCreateUdr, WORD udrpropType, UDR* pUdr, BOOL* pfReadOnly)
{
    if (Call("SpellOpenUdr " + Text(pathUdr) + " create=" + std::to_string(fCreateUdr) + " type=" +
                 std::to_string(udrpropType),
             "SpellOpenUdr"))
        return 1;
    if (!pathUdr)
        return 2;
    g_userWords.clear();
    if (!ReadWords(pathUdr, g_userWords)) {
        if (!fCreateUdr)
            return 3;
        std::ofstream create(pathUdr);
        if (!create)
            return 4;
    }
    g_userPath = pathUdr;
    *pUdr = 7;
    if (pfReadOnly)
        *pfReadOnly = FALSE;
    return 0;
}

EXPORT SEC SpellCloseUdr(SPLID, UDR udr, BOOL fForce)
{
    return Call("SpellCloseUdr " + std::to_string(udr) + " force=" + std::to_string(fForce), "SpellCloseUdr") ? 1 : 0;
}

#ifndef STANDIN_WITHOUT_ADD_CHANGE
EXPORT SEC SpellAddChangeUdr(SPLID, UDR, char* misspelt, char* change)
{
    if (Call("SpellAddChangeUdr " + Text(misspelt) + " " + Text(change), "SpellAddChangeUdr"))
        return 1;
    return 0;
}
#endif

EXPORT SEC SpellCheck(SPLID, SCCC iScc, SIB* pSib, SRB* pSrb)
{
    std::string word = pSib && pSib->lrgch ? std::string(pSib->lrgch, pSib->cch) : std::string();
    if (Call("SpellCheck " + std::to_string(iScc) + " " + word + " udrs=" + std::to_string(pSib ? pSib->cUdr : 0),
             "SpellCheck"))
        return 1;
    if (!pSrb || !pSrb->lrgsz || pSrb->cch == 0)
        return 2;
    switch (iScc) {
    case sccVerifyWord:
        pSrb->isc = g_words.count(word) || g_userWords.count(word) ? spellRetNoErrors : spellRetUnknownInputWord;
        pSrb->csz = 0;
        return 0;
    case sccSuggest:
        g_pending.clear();
        for (const std::string& known : g_words)
            if (OneEditAway(word, known))
                g_pending.push_back(known);
        HandOut(pSrb);
        return 0;
    case sccSuggestMore:
        HandOut(pSrb);
        return 0;
    default:
        return 3;
    }
}

EXPORT SEC SpellTerminate(SPLID splid, BOOL fForce)
{
    g_started = false;
    return Call("SpellTerminate " + std::to_string(splid) + " force=" + std::to_string(fForce), "SpellTerminate") ? 1
                                                                                                                : 0;
}
