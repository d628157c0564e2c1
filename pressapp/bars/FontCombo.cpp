#include "FontCombo.h"
#include <mbstring.h>
#include <vector>
#include "UtilFn.h"
#include "resource.h"

namespace {

int CompareMultibyte(const CString& a, const CString& b) {
    return _mbscmp(reinterpret_cast<const unsigned char*>((const char*)a),
                   reinterpret_cast<const unsigned char*>((const char*)b));
}

// Called by the system for every face of the enumeration: keeps printer and TrueType fonts,
// skips raster fonts, and always goes on.
int CALLBACK EnumFamPrinterCallBackEx(const LOGFONTA* lplf, const TEXTMETRICA*, DWORD fontType, LPARAM lParam) {
    DEF_TRY("EnumFamPrinterCallBackEx")
        auto* combo = reinterpret_cast<CFontCombo*>(lParam);
        if (!combo || !lplf || !(fontType & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE))) return 1;
        // The enumeration hands over a whole ENUMLOGFONTEX behind the LOGFONT pointer.
        combo->AddFont(reinterpret_cast<const ENUMLOGFONTEXA*>(lplf),
                       (fontType & TRUETYPE_FONTTYPE) ? FONT_KIND_TRUETYPE : FONT_KIND_PRINTER);
        return 1;
    DEF_CATCH(1)
}

}  // namespace

IMPLEMENT_DYNAMIC(CFontCombo, CComboBox)

BEGIN_MESSAGE_MAP(CFontCombo, CComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_CONTROL_REFLECT(CBN_SETFOCUS, OnSetfocus)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillfocus)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

CFontCombo::CFontCombo() {
    DEF_TRY("CFontCombo::CFontCombo")
        // Without the picture strip the faces are drawn without their pictures.
        m_ImageList.Create(IDB_FONT_TYPES, 15, 1, RGB(255, 0, 255));
    DEF_CATCH_VOID
}

CFontCombo::~CFontCombo() { ClearFonts(); }

int CFontCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CComboBox::OnCreate(lpCreateStruct); }

void CFontCombo::OnDestroy() {
    ClearFonts();
    CComboBox::OnDestroy();
}

void CFontCombo::ClearFonts() {
    DEF_TRY("CFontCombo::ClearFonts")
        if (m_hWnd) ResetContent();
        POSITION pos = m_Fonts.GetStartPosition();
        while (pos) {
            CString name;
            CFontObj* font = nullptr;
            m_Fonts.GetNextAssoc(pos, name, font);
            delete font;
        }
        m_Fonts.RemoveAll();
    DEF_CATCH_VOID
}

BOOL CFontCombo::EnumerateFonts(CDC* pDC, BYTE charSet) {
    DEF_TRY("CFontCombo::EnumerateFonts")
        if (!pDC || !pDC->m_hDC) return FALSE;
        LOGFONTA lf = {};
        lf.lfCharSet = charSet;
        return ::EnumFontFamiliesExA(pDC->m_hDC, &lf, EnumFamPrinterCallBackEx, (LPARAM)this, 0);
    DEF_CATCH(FALSE)
}

void CFontCombo::AddFont(const ENUMLOGFONTEXA* pFont, int kind) {
    DEF_TRY("CFontCombo::AddFont")
        if (!pFont) return;
        CString name = CFontCombo::FaceName(pFont->elfLogFont);
        CFontObj* old = nullptr;
        if (m_Fonts.Lookup((const char*)name, old)) {
            m_Fonts.RemoveKey(name);
            delete old;
        }
        auto* font = new CFontObj;
        font->m_nKind = kind;
        font->m_Font = *pFont;
        m_Fonts.SetAt((const char*)name, font);
    DEF_CATCH_VOID
}

CString CFontCombo::FaceName(const LOGFONTA& lf) {
    return CString(lf.lfFaceName, (int)strnlen(lf.lfFaceName, LF_FACESIZE));
}

CFontObj* CFontCombo::FindFont(const char* faceName) const {
    CFontObj* font = nullptr;
    if (!faceName || !m_Fonts.Lookup(faceName, font)) return nullptr;
    return font;
}

void CFontCombo::Initialize(CDC* pDC, BYTE charSet) {
    DEF_TRY("CFontCombo::Initialize")
        ClearFonts();
        EnumerateFonts(pDC, charSet);
        if (!m_hWnd) return;
        std::vector<CString> printerFaces;
        POSITION pos = m_Fonts.GetStartPosition();
        while (pos) {
            CString name;
            CFontObj* font = nullptr;
            m_Fonts.GetNextAssoc(pos, name, font);
            if (font->m_nKind == FONT_KIND_TRUETYPE) {
                AddString(name);
                continue;
            }
            auto at = printerFaces.begin();
            while (at != printerFaces.end() && CompareMultibyte(*at, name) <= 0) ++at;
            printerFaces.insert(at, name);
        }
        for (auto it = printerFaces.rbegin(); it != printerFaces.rend(); ++it) InsertString(0, *it);
    DEF_CATCH_VOID
}

BOOL CFontCombo::GetCurrentLogFont(LOGFONTA* pLogFont) {
    DEF_TRY("CFontCombo::GetCurrentLogFont")
        if (!pLogFont || !m_hWnd) return FALSE;
        int sel = GetCurSel();
        if (sel == CB_ERR) return FALSE;
        CString name;
        GetLBText(sel, name);
        if (name.IsEmpty()) return FALSE;
        CFontObj* font = FindFont(name);
        if (!font) return FALSE;
        *pLogFont = font->m_Font.elfLogFont;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CFontCombo::SetCurrentLogFont(const LOGFONTA& lf) {
    DEF_TRY("CFontCombo::SetCurrentLogFont")
        CString name = CFontCombo::FaceName(lf);
        CFontObj* font = FindFont(name);
        if (!font || font->m_Font.elfLogFont.lfCharSet != lf.lfCharSet || !m_hWnd) return;
        int index = FindStringExact(-1, name);
        if (index != CB_ERR) SetCurSel(index);
        else SetWindowText(m_strRemembered);
    DEF_CATCH_VOID
}

void CFontCombo::SetLastFontName(const char* faceName) {
    DEF_TRY("CFontCombo::SetLastFontName")
        if (!m_hWnd) return;
        int index = faceName ? FindStringExact(-1, faceName) : CB_ERR;
        SetCurSel(index == CB_ERR ? 0 : index);
    DEF_CATCH_VOID
}

void CFontCombo::SetFontInUse(const char* faceName) {
    DEF_TRY("CFontCombo::SetFontInUse")
        CFontObj* font = FindFont(faceName);
        if (!font || !m_hWnd) return;
        if (font->m_bInUse) {
            // The recently used copy comes first in the list.
            int index = FindStringExact(-1, faceName);
            if (index == CB_ERR) return;
            DeleteString((UINT)index);
            InsertString(0, faceName);
            SetItemData(0, 1);
            SetCurSel(0);
            return;
        }
        font->m_bInUse = 1;
        InsertString(0, faceName);
        SetItemData(0, 1);
        if (GetCount() <= m_nMaxInUse || GetItemData(m_nMaxInUse) == 0) return;
        CString dropped;
        GetLBText(m_nMaxInUse, dropped);
        if (dropped.IsEmpty()) return;
        if (CFontObj* old = FindFont(dropped)) {
            old->m_bInUse = 0;
            DeleteString((UINT)m_nMaxInUse);
        }
    DEF_CATCH_VOID
}

void CFontCombo::SetCurrentFont() {
    DEF_TRY("CFontCombo::SetCurrentFont")
        if (!m_hWnd || GetCurSel() != CB_ERR) return;
        CString text;
        GetWindowText(text);
        if (FindStringExact(-1, text) == CB_ERR) SetWindowText(m_strRemembered);
    DEF_CATCH_VOID
}

void CFontCombo::OnSetfocus() {
    DEF_TRY("CFontCombo::OnSetfocus")
        GetWindowText(m_strRemembered);
    DEF_CATCH_VOID
}

void CFontCombo::OnKillfocus() { SetCurrentFont(); }

void CFontCombo::OnCloseUp() {
    DEF_TRY("CFontCombo::OnCloseUp")
        SetCurrentFont();
        CString name;
        int sel = GetCurSel();
        if (sel != CB_ERR) GetLBText(sel, name);
        SetFontInUse(name);
    DEF_CATCH_VOID
}

void CFontCombo::DrawItem(LPDRAWITEMSTRUCT d) {
    DEF_TRY("CFontCombo::DrawItem")
        if (!d || (int)d->itemID < 0 || (int)d->itemID >= GetCount()) return;
        CDC* dc = CDC::FromHandle(d->hDC);
        int saved = dc->SaveDC();
        CRect r = d->rcItem;
        if (d->itemState & ODS_SELECTED) {
            dc->FillSolidRect(&r, ::GetSysColor(COLOR_HIGHLIGHT));
            dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            dc->FillSolidRect(&r, dc->GetBkColor());
        }
        dc->SetBkMode(TRANSPARENT);
        CString text;
        GetLBText((int)d->itemID, text);
        if (CFontObj* font = FindFont(text)) {
            if (m_ImageList.GetSafeHandle())
                m_ImageList.Draw(dc, font->m_nKind == FONT_KIND_TRUETYPE ? 1 : 0, r.TopLeft(), ILD_TRANSPARENT);
        }
        dc->TextOut(r.left + 17, r.top, text);
        int next = (int)d->itemID + 1;
        if (GetItemData((int)d->itemID) != 0 && next < GetCount() && GetItemData(next) == 0) {
            // The double line that closes the recently used part.
            int height = dc->GetTextExtent(text.IsEmpty() ? CString(" ") : text).cy;
            dc->MoveTo(r.left, r.top + height);
            dc->LineTo(r.right, r.top + height);
            dc->MoveTo(r.left, r.top + height + 2);
            dc->LineTo(r.right, r.top + height + 2);
        }
        dc->RestoreDC(saved);
    DEF_CATCH_VOID
}

void CFontCombo::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CFontCombo::DeleteItem(LPDELETEITEMSTRUCT) {}
