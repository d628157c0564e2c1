#include "TextStyleBar.h"
#include <cmath>
#include "Leafmark.h"
#include "MainBar.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

const struct {
    const char* text;
    BYTE value;
} kCharSets[CHARSET_COUNT] = {
    {"ANSI", 0},       {"BALTIC", 186},  {"CHINESEBIG5", 136}, {"DEFAULT", 1},  {"EASTEUROPE", 238},
    {"GB2312", 134},   {"GREEK", 161},   {"HANGUL", 129},      {"MAC", 77},     {"OEM", 255},
    {"RUSSIAN", 204},  {"SHIFTJIS", 128}, {"SYMBOL", 2},       {"TURKISH", 162}, {"JOHAB", 130},
    {"HEBREW", 177},   {"ARABIC", 178},  {"THAI", 222},
};
const int kFontSizes[FONTSIZE_COUNT] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const int kDefaultSizeIndex = 4;   // 12 points

const UINT kAlign[] = {ID_STYLEBAR_ALIGN_LEFT, ID_STYLEBAR_ALIGN_CENTER, ID_STYLEBAR_ALIGN_RIGHT};
const UINT kOrient[] = {ID_STYLEBAR_ORIENT_HORZ, ID_STYLEBAR_ORIENT_UP, ID_STYLEBAR_ORIENT_DOWN};
const UINT kTools[] = {ID_STYLEBAR_TEXTMODE, ID_STYLEBAR_TEXT_FIELDS_MODE, ID_DRAWINGTOOLS_CHECKMARK,
                       ID_GROUPBAR_SELECT};

const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
const DWORD kPictureListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

// Where each control sits over its separator, relative to the separator's rectangle.
enum Fit { FIT_LIST, FIT_PICTURE_LIST, FIT_EDIT, FIT_SPIN };
const struct {
    UINT id;
    Fit fit;
} kPlaces[] = {
    {ID_COMBO_FONT_CHARSET, FIT_LIST},   {ID_COMBO_FONT_NAME, FIT_LIST},
    {ID_COMBO_TEXT_COLOR, FIT_PICTURE_LIST}, {ID_COMBO_FONT_SIZE, FIT_LIST},
    {ID_COMBO_TS_LINE_WIDTH, FIT_PICTURE_LIST}, {ID_EDIT_PITCH, FIT_EDIT},
    {ID_SPIN_PITCH, FIT_SPIN},
};

CRect FitRect(CRect r, Fit fit) {
    r.top = 1;
    switch (fit) {
    case FIT_LIST: r.bottom = 201; break;
    case FIT_PICTURE_LIST:
        r.bottom = 201;
        r.right -= 2;
        break;
    case FIT_EDIT: r.right -= 2; break;
    case FIT_SPIN:
        r.left -= 2;
        r.right -= 2;
        break;
    }
    return r;
}

}  // namespace

const char* GetCharSetText(int index) { return index >= 0 && index < CHARSET_COUNT ? kCharSets[index].text : nullptr; }
BYTE GetCharSetValue(int index) { return index >= 0 && index < CHARSET_COUNT ? kCharSets[index].value : 0; }
int GetFontSizeValue(int index) { return index >= 0 && index < FONTSIZE_COUNT ? kFontSizes[index] : 0; }

BEGIN_MESSAGE_MAP(CTextStyleBar::CStepEdit, CEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

// TRUE stops the notification here: the text is the bar's own, not the user's.
BOOL CTextStyleBar::CStepEdit::OnChange() { return m_bSettingText; }

BEGIN_MESSAGE_MAP(CTextStyleBar, CToolBar)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(ID_COMBO_FONT_CHARSET, OnSelchangeComboFontCharSet)
END_MESSAGE_MAP()

CTextStyleBar::CTextStyleBar() {
    DEF_TRY("CTextStyleBar::CTextStyleBar")
        memset(&m_Settings, 0, sizeof m_Settings);
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!app || !app->GetProfileData("Settings", "TEXTSTYLEBARSETTINGS", &m_Settings, sizeof m_Settings,
                                         HKEY_CURRENT_USER)) {
            memset(&m_Settings, 0, sizeof m_Settings);
            m_Settings.sizeIndex = kDefaultSizeIndex;
        }
        if (m_Settings.alignment < 0 || m_Settings.alignment > 2) m_Settings.alignment = 0;
        if (m_Settings.orientation < 0 || m_Settings.orientation > 2) m_Settings.orientation = 0;
    DEF_CATCH_VOID
}

CTextStyleBar::~CTextStyleBar() {}

BOOL CTextStyleBar::Create(CWnd* pParent, CFont* pFont, BOOL fillFacesLater) {
    DEF_TRY("CTextStyleBar::Create")
        m_bFacesPending = fillFacesLater;
        m_bPendingLogFont = FALSE;
        if (!CreateResourceToolBar(*this, pParent, IDR_TEXTSTYLEBAR)) return FALSE;
        if (!CreateComboCharSet()) return FALSE;
        if (!CreateComboFontName()) return FALSE;
        if (!CreateTextColorBox()) return FALSE;
        if (!CreateComboFontSize()) return FALSE;
        if (!CreateLineWidthBox()) return FALSE;
        for (UINT id : kTools) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_CHECKGROUP);
        }
        for (UINT id : {ID_BUTTON_BOLD, ID_BUTTON_ITALIC, ID_BUTTON_UNDERLINE, ID_BUTTON_PITCH}) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_CHECKBOX);
        }
        for (const UINT* group : {kAlign, kOrient})
            for (int i = 0; i < 3; ++i) {
                int index = CommandToIndex(group[i]);
                if (index >= 0) SetButtonStyle(index, TBBS_CHECKGROUP);
            }
        int hidden = CommandToIndex(ID_BUTTON_STYLE_HIDDEN);
        if (hidden >= 0) SetButtonStyle(hidden, TBBS_BUTTON | TBBS_HIDDEN);
        if (!CreatePitchControl()) return FALSE;
        // A separator widened after a control further along was placed moves that control's
        // place: every control goes to its separator's final place.
        for (const auto& place : kPlaces) {
            int index = CommandToIndex(place.id);
            CWnd* control = GetDlgItem((int)place.id);
            if (index < 0 || !control) continue;
            CRect r;
            GetItemRect(index, &r);
            r = FitRect(r, place.fit);
            control->SetWindowPos(nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (pFont) {
            m_ComboCharSet.SetFont(pFont);
            m_ComboFontName.SetFont(pFont);
            m_ComboFontSize.SetFont(pFont);
            m_EditPitch.SetFont(pFont);
        }
        SetTextAlignment(m_Settings.alignment);
        SetTextOrientation(m_Settings.orientation);
        m_ComboFontName.SetItemHeight(-1, (UINT)m_ComboFontSize.GetItemHeight(-1));
        CRect face;
        m_ComboFontName.GetWindowRect(&face);
        SetHeight(face.Height() + 7);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::CreateComboCharSet() {
    DEF_TRY("CTextStyleBar::CreateComboCharSet")
        CRect r;
        if (!MakeControlPlace(*this, ID_COMBO_FONT_CHARSET, 86, 0, r)) return FALSE;
        if (!m_ComboCharSet.Create(kListStyle, FitRect(r, FIT_LIST), this, ID_COMBO_FONT_CHARSET)) return FALSE;
        for (int i = 0; i < CHARSET_COUNT; ++i) {
            int item = m_ComboCharSet.AddString(kCharSets[i].text);
            if (item >= 0) m_ComboCharSet.SetItemData(item, kCharSets[i].value);
        }
        m_ComboCharSet.SetDroppedWidth(120);
        m_ComboCharSet.SetCurSel(m_Settings.charSetIndex);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::CreateComboFontName() {
    DEF_TRY("CTextStyleBar::CreateComboFontName")
        CRect r;
        if (!MakeControlPlace(*this, ID_COMBO_FONT_NAME, 176, 0, r)) return FALSE;
        DWORD style = kListStyle | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT;
        if (!m_ComboFontName.Create(style, FitRect(r, FIT_LIST), this, ID_COMBO_FONT_NAME)) return FALSE;
        CString face = AfxGetApp()->GetProfileString("Settings", "LastFontName", "");
        UpdateComboFontName(face);
        m_ComboFontName.SetDroppedWidth(204);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::CreateTextColorBox() {
    DEF_TRY("CTextStyleBar::CreateTextColorBox")
        CRect r;
        if (!MakeControlPlace(*this, ID_COMBO_TEXT_COLOR, 80, 0, r)) return FALSE;
        return m_ComboTextColor.Create(kPictureListStyle, FitRect(r, FIT_PICTURE_LIST), this, ID_COMBO_TEXT_COLOR);
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::CreateComboFontSize() {
    DEF_TRY("CTextStyleBar::CreateComboFontSize")
        CRect r;
        if (!MakeControlPlace(*this, ID_COMBO_FONT_SIZE, 56, 0, r)) return FALSE;
        if (!m_ComboFontSize.Create(kListStyle, FitRect(r, FIT_LIST), this, ID_COMBO_FONT_SIZE)) return FALSE;
        for (int size : kFontSizes) {
            CString text;
            text.Format("%d", size);
            m_ComboFontSize.AddString(text);
        }
        m_ComboFontSize.SetCurSel(m_Settings.sizeIndex);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::CreateLineWidthBox() {
    DEF_TRY("CTextStyleBar::CreateLineWidthBox")
        CRect r;
        if (!MakeControlPlace(*this, ID_COMBO_TS_LINE_WIDTH, 80, 0, r)) return FALSE;
        return m_ComboLineWidth.Create(kPictureListStyle, FitRect(r, FIT_PICTURE_LIST), this, ID_COMBO_TS_LINE_WIDTH);
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::CreatePitchControl() {
    DEF_TRY("CTextStyleBar::CreatePitchControl")
        CRect edit, spin;
        if (!MakeControlPlace(*this, ID_EDIT_PITCH, 42, 0, edit) || !MakeControlPlace(*this, ID_SPIN_PITCH, 16, 0, spin))
            return FALSE;
        if (!m_EditPitch.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                  FitRect(edit, FIT_EDIT), this, ID_EDIT_PITCH))
            return FALSE;
        m_EditPitch.LimitText(10);
        if (!m_SpinPitch.Create(WS_CHILD | WS_VISIBLE, FitRect(spin, FIT_SPIN), this, ID_SPIN_PITCH)) return FALSE;
        m_SpinPitch.SetRange(0, 1);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTextStyleBar::FillFaceList() {
    DEF_TRY("CTextStyleBar::FillFaceList")
        if (!m_bFacesPending) return;
        m_bFacesPending = FALSE;
        // The character set and the buttons show the pushed LOGFONT already; only the faces wait.
        if (m_bPendingLogFont) {
            UpdateComboFontName(CFontCombo::FaceName(m_PendingLogFont));
            m_ComboFontName.SetCurrentLogFont(m_PendingLogFont);
        } else {
            UpdateComboFontName(m_strPendingFace);
        }
    DEF_CATCH_VOID
}

void CTextStyleBar::OnDestroy() {
    DEF_TRY("CTextStyleBar::OnDestroy")
        // The face stored is the one the filled list shows.
        FillFaceList();
        m_Settings.sizeIndex = m_ComboFontSize.m_hWnd ? m_ComboFontSize.GetCurSel() : -1;
        m_Settings.alignment = GetTextAlignment();
        m_Settings.orientation = GetTextOrientation();
        m_Settings.charSetIndex = m_ComboCharSet.m_hWnd ? m_ComboCharSet.GetCurSel() : -1;
        CLeafmarkApp* app = GetLeafmarkApp();
        if (app) {
            app->WriteProfileData("Settings", "TEXTSTYLEBARSETTINGS", &m_Settings, sizeof m_Settings, HKEY_CURRENT_USER);
            CString face;
            if (m_ComboFontName.m_hWnd) m_ComboFontName.GetWindowText(face);
            app->WriteProfileString("Settings", "LastFontName", face);
        }
    DEF_CATCH_VOID
    CToolBar::OnDestroy();
}

void CTextStyleBar::OnSelchangeComboFontCharSet() {
    DEF_TRY("CTextStyleBar::OnSelchangeComboFontCharSet")
        LOGFONTA lf;
        CString face;
        // A list still waiting is filled once, for the set the user chose.
        if (m_bFacesPending) {
            m_bFacesPending = FALSE;
            face = m_bPendingLogFont ? CFontCombo::FaceName(m_PendingLogFont) : m_strPendingFace;
        } else if (m_ComboFontName.GetCurrentLogFont(&lf)) {
            face = CFontCombo::FaceName(lf);
        }
        UpdateComboFontName(face);
        // The frame reacts to the new character set as well, once the faces are refilled.
        HWND main = AfxGetMainWnd()->GetSafeHwnd();
        if (main)
            ::PostMessageA(main, WM_COMMAND, MAKEWPARAM(ID_COMBO_FONT_CHARSET, CBN_SELCHANGE),
                           (LPARAM)m_ComboCharSet.m_hWnd);
    DEF_CATCH_VOID
}

void CTextStyleBar::UpdateComboFontName(const char* faceName) {
    DEF_TRY("CTextStyleBar::UpdateComboFontName")
        if (!m_ComboFontName.m_hWnd) return;
        if (m_bFacesPending) {
            m_strPendingFace = faceName ? faceName : "";
            m_bPendingLogFont = FALSE;
            ShowPendingFace();
            return;
        }
        CDC dc;
        if (!AfxGetApp()->CreatePrinterDC(dc) && !dc.CreateCompatibleDC(nullptr)) {
            m_ComboFontName.ClearFonts();
            m_nFilledCharSet = -1;
        } else {
            m_nFilledCharSet = GetCharSet();
            m_ComboFontName.Initialize(&dc, (BYTE)m_nFilledCharSet);
            if (!faceName || !*faceName) m_ComboFontName.SetCurSel(0);
            else m_ComboFontName.SetLastFontName(faceName);
            dc.DeleteDC();
        }
        m_ComboFontName.EnableWindow(m_ComboFontName.GetCount() > 0);
    DEF_CATCH_VOID
}

void CTextStyleBar::ShowPendingFace() {
    DEF_TRY("CTextStyleBar::ShowPendingFace")
        m_ComboFontName.ResetContent();
        if (m_strPendingFace.IsEmpty()) return;
        m_ComboFontName.AddString(m_strPendingFace);
        m_ComboFontName.SetCurSel(0);
    DEF_CATCH_VOID
}

BYTE CTextStyleBar::GetCharSet() {
    DEF_TRY("CTextStyleBar::GetCharSet")
        int sel = m_ComboCharSet.m_hWnd ? m_ComboCharSet.GetCurSel() : CB_ERR;
        return sel == CB_ERR ? (BYTE)ANSI_CHARSET : (BYTE)m_ComboCharSet.GetItemData(sel);
    DEF_CATCH(ANSI_CHARSET)
}

BOOL CTextStyleBar::GetLogFont(LOGFONTA& lf) {
    DEF_TRY("CTextStyleBar::GetLogFont")
        FillFaceList();
        LOGFONTA out;
        if (!m_ComboFontName.GetCurrentLogFont(&out)) return FALSE;
        int sel = m_ComboCharSet.m_hWnd ? m_ComboCharSet.GetCurSel() : CB_ERR;
        if (sel == CB_ERR) return FALSE;
        out.lfCharSet = (BYTE)m_ComboCharSet.GetItemData(sel);
        out.lfWeight = IsButtonChecked(ID_BUTTON_BOLD) ? FW_BOLD : FW_NORMAL;
        out.lfItalic = (BYTE)(IsButtonChecked(ID_BUTTON_ITALIC) ? 1 : 0);
        out.lfUnderline = (BYTE)(IsButtonChecked(ID_BUTTON_UNDERLINE) ? 1 : 0);
        lf = out;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTextStyleBar::SetLogFont(LOGFONTA lf, BOOL refillFaces) {
    DEF_TRY("CTextStyleBar::SetLogFont")
        int index = -1;
        for (int i = 0; i < CHARSET_COUNT && index < 0; ++i)
            if (kCharSets[i].value == lf.lfCharSet) index = i;
        if (index < 0 || !m_ComboCharSet.m_hWnd) return;
        m_ComboCharSet.SetCurSel(index);
        CString face = CFontCombo::FaceName(lf);
        if (m_bFacesPending) {
            m_strPendingFace = face;
            m_PendingLogFont = lf;
            m_bPendingLogFont = TRUE;
            ShowPendingFace();
        } else if (refillFaces || m_nFilledCharSet != (int)lf.lfCharSet || !m_ComboFontName.m_hWnd) {
            UpdateComboFontName(face);
        } else if (face.IsEmpty()) {
            m_ComboFontName.SetCurSel(0);
        } else {
            m_ComboFontName.SetLastFontName(face);
        }
        m_ComboFontName.SetCurrentLogFont(lf);
        CheckButton(ID_BUTTON_BOLD, lf.lfWeight != FW_NORMAL);
        CheckButton(ID_BUTTON_ITALIC, lf.lfItalic != 0);
        CheckButton(ID_BUTTON_UNDERLINE, lf.lfUnderline != 0);
    DEF_CATCH_VOID
}

BOOL CTextStyleBar::GetFontSize(int& size) {
    DEF_TRY("CTextStyleBar::GetFontSize")
        int sel = m_ComboFontSize.m_hWnd ? m_ComboFontSize.GetCurSel() : CB_ERR;
        if (sel < 0 || sel >= FONTSIZE_COUNT) return FALSE;
        size = kFontSizes[sel];
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTextStyleBar::SetFontSize(int size) {
    DEF_TRY("CTextStyleBar::SetFontSize")
        if (!m_ComboFontSize.m_hWnd) return;
        for (int i = 0; i < FONTSIZE_COUNT; ++i)
            if (kFontSizes[i] == size) {
                m_ComboFontSize.SetCurSel(i);
                return;
            }
        CString text;
        text.Format("%d", size);
        m_ComboFontSize.SetWindowText(text);
        m_ComboFontSize.SetCurSel(-1);
    DEF_CATCH_VOID
}

BOOL CTextStyleBar::GetCharPitch(BOOL& stepped, double& step) {
    DEF_TRY("CTextStyleBar::GetCharPitch")
        stepped = IsButtonChecked(ID_BUTTON_PITCH);
        CString text;
        if (m_EditPitch.m_hWnd) m_EditPitch.GetWindowText(text);
        double value = 0;
        BOOL number = StrToDouble(text, value);
        step = value;
        // "inf" and "nan" read as numbers but are no step.
        return number && std::isfinite(value) && value >= 0;
    DEF_CATCH(FALSE)
}

void CTextStyleBar::SetCharPitch(BOOL stepped, const char* text) {
    DEF_TRY("CTextStyleBar::SetCharPitch")
        CheckButton(ID_BUTTON_PITCH, stepped);
        if (!m_EditPitch.m_hWnd) return;
        m_EditPitch.m_bSettingText = TRUE;
        m_EditPitch.SetWindowText(text ? text : "");
        m_EditPitch.m_bSettingText = FALSE;
        m_EditPitch.EnableWindow(stepped);
        if (m_SpinPitch.m_hWnd) m_SpinPitch.EnableWindow(stepped);
    DEF_CATCH_VOID
}

int CTextStyleBar::CheckedOf(const UINT (&ids)[3]) const {
    for (int i = 0; i < 3; ++i)
        if (IsButtonChecked(ids[i])) return i;
    return -1;
}

void CTextStyleBar::CheckOnly(const UINT (&ids)[3], int which) {
    if (which < 0 || which > 2) return;
    for (int i = 0; i < 3; ++i) CheckButton(ids[i], i == which);
}

int CTextStyleBar::GetTextAlignment() {
    DEF_TRY("CTextStyleBar::GetTextAlignment")
        return CheckedOf(kAlign);
    DEF_CATCH(-1)
}

void CTextStyleBar::SetTextAlignment(int alignment) {
    DEF_TRY("CTextStyleBar::SetTextAlignment")
        CheckOnly(kAlign, alignment);
    DEF_CATCH_VOID
}

int CTextStyleBar::GetTextOrientation() {
    DEF_TRY("CTextStyleBar::GetTextOrientation")
        return CheckedOf(kOrient);
    DEF_CATCH(-1)
}

void CTextStyleBar::SetTextOrientation(int orientation) {
    DEF_TRY("CTextStyleBar::SetTextOrientation")
        CheckOnly(kOrient, orientation);
    DEF_CATCH_VOID
}

BOOL CTextStyleBar::GetLineColor(COLORREF& color) {
    DEF_TRY("CTextStyleBar::GetLineColor")
        return GetSelectedColor(m_ComboTextColor, color);
    DEF_CATCH(FALSE)
}

void CTextStyleBar::SetLineColor(COLORREF color) {
    DEF_TRY("CTextStyleBar::SetLineColor")
        SelectColor(m_ComboTextColor, color);
    DEF_CATCH_VOID
}

BOOL CTextStyleBar::GetLineWidth(int& width) { return m_ComboLineWidth.GetLineWidth(width); }

void CTextStyleBar::SetLineWidth(int width) { m_ComboLineWidth.SetLineWidth(width); }

BOOL CTextStyleBar::IsButtonChecked(UINT id) const {
    return m_hWnd && GetToolBarCtrl().IsButtonChecked((int)id);
}

void CTextStyleBar::CheckButton(UINT id, BOOL check) {
    if (m_hWnd) GetToolBarCtrl().CheckButton((int)id, check);
}

void CTextStyleBar::ResetButtons() {
    DEF_TRY("CTextStyleBar::ResetButtons")
        for (UINT id : kTools) CheckButton(id, FALSE);
    DEF_CATCH_VOID
}
