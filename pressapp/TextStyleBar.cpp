#include "TextStyleBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

namespace {
const UINT kAlign[] = {ID_STYLEBAR_ALIGN_LEFT, ID_STYLEBAR_ALIGN_CENTER, ID_STYLEBAR_ALIGN_RIGHT};
const UINT kOrient[] = {ID_STYLEBAR_ORIENT_HORZ, ID_STYLEBAR_ORIENT_UP, ID_STYLEBAR_ORIENT_DOWN};
}

CTextStyleBar::CTextStyleBar() {
    memset(&m_LogFont, 0, sizeof m_LogFont);
    m_LogFont.lfHeight = 100;
    m_LogFont.lfWeight = FW_NORMAL;
    lstrcpynA(m_LogFont.lfFaceName, "Arial", LF_FACESIZE);
}

BOOL CTextStyleBar::Create(CWnd* pParent, CFont*) {
    DEF_TRY("CTextStyleBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_TEXTSTYLEBAR)) return FALSE;
        const UINT checks[] = {ID_BUTTON_BOLD, ID_BUTTON_ITALIC, ID_BUTTON_UNDERLINE, ID_BUTTON_PITCH};
        for (UINT id : checks) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_CHECKBOX);
        }
        const UINT groups[] = {ID_STYLEBAR_TEXTMODE, ID_STYLEBAR_TEXT_FIELDS_MODE, ID_DRAWINGTOOLS_CHECKMARK,
                               ID_GROUPBAR_SELECT, kAlign[0], kAlign[1], kAlign[2], kOrient[0], kOrient[1], kOrient[2]};
        for (UINT id : groups) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_CHECKGROUP);
        }
        SetTextAlignment(0);
        SetTextOrientation(0);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTextStyleBar::IsChecked(UINT id) { return m_hWnd && GetToolBarCtrl().IsButtonChecked((int)id); }

void CTextStyleBar::CheckButton(UINT id, BOOL check) {
    if (m_hWnd) GetToolBarCtrl().CheckButton((int)id, check);
}

BOOL CTextStyleBar::GetLogFont(LOGFONTA& lf) {
    DEF_TRY("CTextStyleBar::GetLogFont")
        if (!m_LogFont.lfFaceName[0]) return FALSE;
        LOGFONTA out = m_LogFont;
        out.lfHeight = -10 * m_nFontSize;
        out.lfWeight = IsChecked(ID_BUTTON_BOLD) ? FW_BOLD : FW_NORMAL;
        out.lfItalic = (BYTE)(IsChecked(ID_BUTTON_ITALIC) ? 1 : 0);
        out.lfUnderline = (BYTE)(IsChecked(ID_BUTTON_UNDERLINE) ? 1 : 0);
        lf = out;
        return TRUE;
    DEF_CATCH(0)
}

void CTextStyleBar::SetLogFont(const LOGFONTA& lf) {
    DEF_TRY("CTextStyleBar::SetLogFont")
        m_LogFont = lf;
        CheckButton(ID_BUTTON_BOLD, lf.lfWeight >= FW_BOLD);
        CheckButton(ID_BUTTON_ITALIC, lf.lfItalic != 0);
        CheckButton(ID_BUTTON_UNDERLINE, lf.lfUnderline != 0);
    DEF_CATCH_VOID
}

BOOL CTextStyleBar::GetFontSize(int& size) {
    if (m_nFontSize <= 0) return FALSE;
    size = m_nFontSize;
    return TRUE;
}

void CTextStyleBar::SetFontSize(int size) {
    if (size > 0) m_nFontSize = size;
}

BOOL CTextStyleBar::GetLineColor(COLORREF& color) {
    color = m_Color;
    return TRUE;
}

void CTextStyleBar::SetLineColor(COLORREF color) { m_Color = color; }

BOOL CTextStyleBar::GetLineWidth(int& width) {
    width = m_nLineWidth;
    return TRUE;
}

void CTextStyleBar::SetLineWidth(int width) { m_nLineWidth = width < 0 ? 0 : width; }

void CTextStyleBar::GetCharPitch(BOOL& stepped, CString& value) {
    DEF_TRY("CTextStyleBar::GetCharPitch")
        stepped = IsChecked(ID_BUTTON_PITCH);
        value = m_strPitch;
    DEF_CATCH_VOID
}

void CTextStyleBar::SetCharPitch(BOOL stepped, const char* value) {
    DEF_TRY("CTextStyleBar::SetCharPitch")
        CheckButton(ID_BUTTON_PITCH, stepped);
        m_strPitch = value ? value : "";
    DEF_CATCH_VOID
}

int CTextStyleBar::GetTextAlignment() {
    DEF_TRY("CTextStyleBar::GetTextAlignment")
        for (int i = 0; i < 3; ++i)
            if (IsChecked(kAlign[i])) return i;
        return 0;
    DEF_CATCH(0)
}

void CTextStyleBar::SetTextAlignment(int alignment) {
    for (int i = 0; i < 3; ++i) CheckButton(kAlign[i], i == alignment);
}

int CTextStyleBar::GetTextOrientation() {
    DEF_TRY("CTextStyleBar::GetTextOrientation")
        for (int i = 0; i < 3; ++i)
            if (IsChecked(kOrient[i])) return i;
        return 0;
    DEF_CATCH(0)
}

void CTextStyleBar::SetTextOrientation(int orientation) {
    for (int i = 0; i < 3; ++i) CheckButton(kOrient[i], i == orientation);
}

void CTextStyleBar::ResetButtons() {
    DEF_TRY("CTextStyleBar::ResetButtons")
        const UINT ids[] = {ID_STYLEBAR_TEXTMODE, ID_STYLEBAR_TEXT_FIELDS_MODE, ID_DRAWINGTOOLS_CHECKMARK, ID_GROUPBAR_SELECT};
        for (UINT id : ids) CheckButton(id, FALSE);
    DEF_CATCH_VOID
}
