// CFontCombo: the owner-drawn list of font faces of one character set, printer fonts first
// (ascending), then the TrueType faces sorted by the list; up to six recently used faces
// (item data 1) stand above them, the latest first, closed off by a double line. Printer
// fonts and TrueType fonts carry a small picture; raster fonts are left out.
#pragma once
#include "fw.h"
#include "fwtypedmap.h"

// One enumerated face. Owned by the font table of its CFontCombo.
class CFontObj : public CObject {
public:
    int32_t m_bInUse = 0;   // 1 while the face stands in the recently used part
    int32_t m_nKind = 0;    // FONT_KIND_TRUETYPE or FONT_KIND_PRINTER
    ENUMLOGFONTEXA m_Font;  // as the enumeration delivered it
};
static_assert(sizeof(ENUMLOGFONTEXA) == 188, "the enumerated font record is 188 bytes");

enum { FONT_KIND_TRUETYPE = 1, FONT_KIND_PRINTER = 2 };

class CFontCombo : public CComboBox {
    DECLARE_DYNAMIC(CFontCombo)
public:
    CFontCombo();
    ~CFontCombo() override;

    // Refills the list with the faces of `charSet` that the context offers; the recently used
    // part starts empty again.
    void Initialize(CDC* pDC, BYTE charSet);
    // Empties the list and the font table, deleting every entry.
    void ClearFonts();
    // Enumerates the families of `charSet` into the table; the enumeration's result.
    BOOL EnumerateFonts(CDC* pDC, BYTE charSet);
    // Stores a new entry under the face name, replacing (and deleting) one stored before.
    void AddFont(const ENUMLOGFONTEXA* pFont, int kind);
    // The LOGFONT of the selected face; FALSE when nothing is selected or the face is unknown.
    BOOL GetCurrentLogFont(LOGFONTA* pLogFont);
    // Selects the face of lf when the table has it in lf's character set; else nothing changes.
    void SetCurrentLogFont(const LOGFONTA& lf);
    // Selects the face of that name (case-insensitive), else the first entry.
    void SetLastFontName(const char* faceName);
    // Moves the face to the top of the recently used part, or adds it there.
    void SetFontInUse(const char* faceName);
    // Puts the remembered text back when nothing is selected and the text names no entry.
    void SetCurrentFont();

    // The face name of lf (the field is not always terminated within its 32 bytes).
    static CString FaceName(const LOGFONTA& lf);
    // The entry of a face; null when the table lacks it.
    CFontObj* FindFont(const char* faceName) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

    // Faces of the recently used part at most.
    static constexpr int kMaxInUse = 6;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSetfocus();
    void OnKillfocus();
    void OnCloseUp();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strRemembered;
    CImageList m_ImageList;
    int m_nMaxInUse = kMaxInUse;
    CTypedPtrMap<CMapStringToPtr, CString, CFontObj*> m_Fonts;
};
