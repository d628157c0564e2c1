// The Common Speller API of an office speller library, as CSpellChecker calls it: the handles,
// buffers and the eleven entry points, which the library exports by these names with the C
// calling convention. Every entry point answers a status, 0 on success.
#pragma once
#include <windows.h>

typedef unsigned long SEC;          // status of a call; 0 success
typedef unsigned long SPLID;        // a speller session
typedef unsigned long MDR;          // an open main dictionary
typedef unsigned long UDR;          // an open user dictionary
typedef unsigned short LID;         // a language identifier
typedef unsigned short SCCC;        // a SpellCheck command

enum {
    sccVerifyWord = 1,
    sccVerifyBuffer = 2,
    sccSuggest = 3,
    sccSuggestMore = 4,
};

// The status SpellCheck leaves in SRB::isc.
enum {
    spellRetNoErrors = 0,
    spellRetUnknownInputWord = 1,
    spellRetNoMoreSuggestions = 8,
};

// The user dictionary's kind: words always ignored.
enum { udrIgnoreAlways = 0x1E };

// Special characters of the text (all zero: none).
struct WSC {
    BYTE bIgnore;
    BYTE bHyphenHard;
    BYTE bHyphenSoft;
    BYTE bHyphenNonBreaking;
    BYTE bEmDash;
    BYTE bEnDash;
    BYTE bEllipsis;
    BYTE rgLineBreak[2];
    BYTE rgParaBreak[2];
};

// An open main dictionary: its handle, its language and its exclusion list.
struct MDRS {
    MDR mdr;
    LID lid;
    UDR udrExc;
};

// Input buffer: the text (cch bytes at lrgch) and the dictionaries to check against.
struct SIB {
    unsigned short cch;
    unsigned short cMdr;
    unsigned short cUdr;
    unsigned short wSpellState;
    char* lrgch;
    MDR* lrgMdr;
    UDR* lrgUdr;
};

// Return buffer: the status, the error's place in the input, and the suggestions as
// NUL-separated words in the area lrgsz of cch bytes (csz of them).
struct SRB {
    short isc;
    short ichError;
    short cchError;
    char* lrgsz;
    unsigned short cch;
    unsigned short csz;
    BYTE* lrgbRating;
    unsigned short cbRate;
};

typedef SEC(__cdecl* PFNSPELLVER)(WORD* pwVer, WORD* pwEngine, WORD* pwSpellType);
typedef SEC(__cdecl* PFNSPELLVERIFYMDR)(char* pathMdr, LID lidExpected, LID* pLid);
typedef SEC(__cdecl* PFNSPELLINIT)(SPLID* pSplid, WSC* pWsc);
typedef SEC(__cdecl* PFNSPELLOPENMDR)(SPLID splid, char* pathMain, char* pathExc, BOOL fCreateUdrExc, BOOL fCache,
                                      LID lidExpected, MDRS* pMdrs);
typedef SEC(__cdecl* PFNSPELLCLOSEMDR)(SPLID splid, MDRS* pMdrs);
typedef SEC(__cdecl* PFNSPELLOPENUDR)(SPLID splid, char* pathUdr, BOOL fCreateUdr, WORD udrpropType, UDR* pUdr,
                                      BOOL* pfReadOnly);
typedef SEC(__cdecl* PFNSPELLCLOSEUDR)(SPLID splid, UDR udr, BOOL fForce);
typedef SEC(__cdecl* PFNSPELLOPTIONS)(SPLID splid, long lSpellOptions);
typedef SEC(__cdecl* PFNSPELLCHECK)(SPLID splid, SCCC iScc, SIB* pSib, SRB* pSrb);
typedef SEC(__cdecl* PFNSPELLADDCHANGEUDR)(SPLID splid, UDR udr, char* misspelt, char* change);
typedef SEC(__cdecl* PFNSPELLTERMINATE)(SPLID splid, BOOL fForce);
