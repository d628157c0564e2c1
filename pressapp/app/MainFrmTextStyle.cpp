// The text style and the drawing attributes (line colour and width) the tools use, kept in
// step between the text style bar, the drawing tools bar and the active view.
#include "MainFrm.h"
#include <climits>
#include "Units.h"
#include "UtilFn.h"

void CMainFrame::SetTextStyle(const TEXTSTYLE& style) {
    DEF_TRY("CMainFrame::SetTextStyle")
        m_TextStyle = style;
        m_wndTextStyleBar.SetLogFont(m_TextStyle.logFont, !m_bFaceListFresh);
        m_wndTextStyleBar.SetFontSize(m_TextStyle.pointSize);
        SetLineColor(m_TextStyle.color);
        SetCharPitch();
        m_wndTextStyleBar.SetTextAlignment(m_TextStyle.alignment);
        m_wndTextStyleBar.SetTextOrientation(m_TextStyle.orientation);
    DEF_CATCH_VOID
}

void CMainFrame::TextStyleChanged(BOOL setFocus) {
    DEF_TRY("CMainFrame::TextStyleChanged")
        CView* view = GetActiveDocView();
        if (!view) return;
        ViewSetTextStyle(view, m_TextStyle);
        if (setFocus) view->SetFocus();
    DEF_CATCH_VOID
}

BOOL CMainFrame::GetLineColor(COLORREF& color) { return m_wndDrawingToolsBar.GetLineColor(color); }

void CMainFrame::SetLineColor(COLORREF color) {
    DEF_TRY("CMainFrame::SetLineColor")
        m_wndTextStyleBar.SetLineColor(color);
        m_wndDrawingToolsBar.SetLineColor(color);
        m_TextStyle.color = color;
    DEF_CATCH_VOID
}

BOOL CMainFrame::GetLineWidth(int& width) { return m_wndDrawingToolsBar.GetLineWidth(width); }

void CMainFrame::SetLineWidth(int width) {
    DEF_TRY("CMainFrame::SetLineWidth")
        m_wndDrawingToolsBar.SetLineWidth(width);
        m_wndTextStyleBar.SetLineWidth(width);
    DEF_CATCH_VOID
}

int CMainFrame::GetEraseSize() {
    DEF_TRY("CMainFrame::GetEraseSize")
        int size = 0;
        return m_wndDrawingToolsBar.GetEraseSize(size) && size > 0 ? size : 1;
    DEF_CATCH(0)
}

BOOL CMainFrame::GetCharPitch() {
    DEF_TRY("CMainFrame::GetCharPitch")
        BOOL stepped = FALSE;
        double step = 0;
        BOOL read = m_wndTextStyleBar.GetCharPitch(stepped, step);
        m_TextStyle.stepped = stepped;
        if (!read) return FALSE;
        m_TextStyle.charStep = CurrentToTextunit(step);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CMainFrame::SetCharPitch() {
    DEF_TRY("CMainFrame::SetCharPitch")
        m_wndTextStyleBar.SetCharPitch(m_TextStyle.stepped,
                                       unitGetStrValue(TextunitToCurrent(m_TextStyle.charStep), m_Options.units));
    DEF_CATCH_VOID
}

int CMainFrame::CurrentToTextunit(double value) const { return unitConvertToTextunit(value, m_Options.units); }

double CMainFrame::TextunitToCurrent(int value) const { return unitConvertTextunitTo(value, m_Options.units); }

void CMainFrame::SetDefaultDrawingAttr() {
    DEF_TRY("CMainFrame::SetDefaultDrawingAttr")
        SetLineColor(0);
        SetLineWidth(0);
        SetTextStyle(GetDefaultTextStyle());
    DEF_CATCH_VOID
}

void CMainFrame::OnButtonFontStyle() {
    if (m_wndTextStyleBar.GetLogFont(m_TextStyle.logFont)) TextStyleChanged(TRUE);
}

void CMainFrame::OnSelchangeComboFontSize() {
    DEF_TRY("CMainFrame::OnSelchangeComboFontSize")
        int size = 0;
        if (m_wndTextStyleBar.GetFontSize(size)) {
            m_TextStyle.pointSize = size;
            TextStyleChanged(TRUE);
        }
    DEF_CATCH_VOID
}

void CMainFrame::OnButtonPitch() {
    DEF_TRY("CMainFrame::OnButtonPitch")
        GetCharPitch();
        SetCharPitch();
        TextStyleChanged(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnChangeEditPitch() {
    DEF_TRY("CMainFrame::OnChangeEditPitch")
        if (GetCharPitch()) TextStyleChanged(FALSE);
        else SetCharPitch();
    DEF_CATCH_VOID
}

void CMainFrame::OnDeltaposSpinPitch(NMHDR* pNMHDR, LRESULT* pResult) {
    DEF_TRY("CMainFrame::OnDeltaposSpinPitch")
        auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
        int step = unitGetDelta(m_Options.units);
        // Wide arithmetic: a typed step near the int limit must not wrap round on the next click.
        long long next = (long long)m_TextStyle.charStep + (ud->iDelta <= 0 ? -(long long)step : (long long)step);
        if (next < 0) next = 0;
        if (next > INT_MAX) next = INT_MAX;
        m_TextStyle.charStep = (int)next;
        *pResult = 0;
        SetCharPitch();
    DEF_CATCH_VOID
}

void CMainFrame::OnStylebarAlignment() {
    DEF_TRY("CMainFrame::OnStylebarAlignment")
        m_TextStyle.alignment = m_wndTextStyleBar.GetTextAlignment();
        TextStyleChanged(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnStylebarOrientation() {
    DEF_TRY("CMainFrame::OnStylebarOrientation")
        m_TextStyle.orientation = m_wndTextStyleBar.GetTextOrientation();
        TextStyleChanged(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeComboTextColor() {
    DEF_TRY("CMainFrame::OnSelchangeComboTextColor")
        COLORREF color;
        if (!m_wndTextStyleBar.GetLineColor(color)) return;
        m_wndDrawingToolsBar.SetLineColor(color);
        OnSelchangeComboLineColor();
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeComboLineColor() {
    DEF_TRY("CMainFrame::OnSelchangeComboLineColor")
        COLORREF color;
        if (!GetLineColor(color)) return;
        m_wndTextStyleBar.SetLineColor(color);
        CView* view = GetActiveDocView();
        if (!view) return;
        m_TextStyle.color = color;
        TextStyleChanged(TRUE);
        ViewSetLineColor(view, color);
        view->SetFocus();
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeTSComboLineWidth() {
    DEF_TRY("CMainFrame::OnSelchangeTSComboLineWidth")
        int width;
        if (!m_wndTextStyleBar.GetLineWidth(width)) return;
        m_wndDrawingToolsBar.SetLineWidth(width);
        OnSelchangeComboLineWidth();
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeComboLineWidth() {
    DEF_TRY("CMainFrame::OnSelchangeComboLineWidth")
        int width;
        if (!GetLineWidth(width)) return;
        m_wndTextStyleBar.SetLineWidth(width);
        CView* view = GetActiveDocView();
        if (!view) return;
        ViewSetLineWidth(view, width);
        view->SetFocus();
    DEF_CATCH_VOID
}
