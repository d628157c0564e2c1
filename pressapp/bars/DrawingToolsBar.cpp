#include "DrawingToolsBar.h"
#include "Leafmark.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

namespace {
const UINT kTools[] = {ID_DRAWINGTOOLS_RECTANGLE, ID_DRAWINGTOOLS_CIRCLE, ID_DRAWINGTOOLS_ELLIPSE,
                       ID_DRAWINGTOOLS_POLYGON,   ID_DRAWINGTOOLS_LINE,   ID_DRAWINGTOOLS_FREEHAND,
                       ID_DRAWINGTOOLS_ERASER,    ID_DRAWINGTOOLS_UNERASER};
const int kEraseSizes[ERASESIZE_COUNT] = {1, 2, 3, 4, 8, 16, 32};
const DRAWINGTOOLSBARSETTINGS kDefaults = {0, 0, 6};
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
}  // namespace

BOOL MakeControlPlace(CToolBar& bar, UINT id, int width, UINT style, CRect& rect) {
    int index = bar.CommandToIndex(id);
    if (index < 0) return FALSE;
    bar.SetButtonInfo(index, id, TBBS_SEPARATOR | style, width);
    bar.GetItemRect(index, &rect);
    return TRUE;
}

int GetEraseSizeValue(int index) { return index >= 0 && index < ERASESIZE_COUNT ? kEraseSizes[index] : 0; }

BEGIN_MESSAGE_MAP(CDrawingToolsBar, CToolBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDrawingToolsBar::CDrawingToolsBar() {
    DEF_TRY("CDrawingToolsBar::CDrawingToolsBar")
        m_Settings = kDefaults;
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!app || !app->GetProfileData("Settings", "DRAWINGTOOLSBARSETTINGS", &m_Settings, sizeof m_Settings,
                                         HKEY_CURRENT_USER))
            m_Settings = kDefaults;
    DEF_CATCH_VOID
}

CDrawingToolsBar::~CDrawingToolsBar() {}

BOOL CDrawingToolsBar::Create(CWnd* pParent, CFont* pFont) {
    DEF_TRY("CDrawingToolsBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_DRAWINGTOOLSBAR)) return FALSE;
        // The separators between them end the two check groups.
        for (UINT id : kTools) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_CHECKGROUP);
        }
        if (!CreateLineColorBox() || !CreateLineWidthBox() || !CreateComboEraseSize()) return FALSE;
        if (pFont) {
            m_ComboLineColor.SetFont(pFont);
            m_ComboLineWidth.SetFont(pFont);
            m_ComboEraseSize.SetFont(pFont);
        }
        CRect r;
        m_ComboLineColor.GetWindowRect(&r);
        SetHeight(r.Height() + 6);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CDrawingToolsBar::CreateLineColorBox() {
    DEF_TRY("CDrawingToolsBar::CreateLineColorBox")
        return CreatePictureList(m_ComboLineColor, ID_COMBO_LINE_COLOR, m_Settings.colorIndex);
    DEF_CATCH(FALSE)
}

BOOL CDrawingToolsBar::CreateLineWidthBox() {
    DEF_TRY("CDrawingToolsBar::CreateLineWidthBox")
        return CreatePictureList(m_ComboLineWidth, ID_COMBO_LINE_WIDTH, m_Settings.lineWidthIndex);
    DEF_CATCH(FALSE)
}

BOOL CDrawingToolsBar::CreatePictureList(CComboBoxEx& combo, UINT id, int selection) {
    CRect r;
    if (!MakeControlPlace(*this, id, 80, TBBS_GROUP, r)) return FALSE;
    r.top = 1;
    r.bottom = 201;
    r.right -= 2;
    if (!combo.Create(kListStyle, r, this, id)) return FALSE;
    combo.SetCurSel(selection);
    return TRUE;
}

BOOL CDrawingToolsBar::CreateComboEraseSize() {
    DEF_TRY("CDrawingToolsBar::CreateComboEraseSize")
        CRect r;
        if (!MakeControlPlace(*this, ID_COMBO_ERASE_SIZE, 52, 0, r)) return FALSE;
        r.top = 1;
        r.bottom = 201;
        if (!m_ComboEraseSize.Create(kListStyle, r, this, ID_COMBO_ERASE_SIZE)) return FALSE;
        for (int size : kEraseSizes) {
            CString text;
            text.Format("%dx%d", size, size);
            m_ComboEraseSize.AddString(text);
        }
        m_ComboEraseSize.SetCurSel(m_Settings.eraseSizeIndex);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDrawingToolsBar::OnDestroy() {
    DEF_TRY("CDrawingToolsBar::OnDestroy")
        m_Settings.colorIndex = m_ComboLineColor.m_hWnd ? m_ComboLineColor.GetCurSel() : -1;
        m_Settings.lineWidthIndex = m_ComboLineWidth.m_hWnd ? m_ComboLineWidth.GetCurSel() : -1;
        m_Settings.eraseSizeIndex = m_ComboEraseSize.m_hWnd ? m_ComboEraseSize.GetCurSel() : -1;
        if (CLeafmarkApp* app = GetLeafmarkApp())
            app->WriteProfileData("Settings", "DRAWINGTOOLSBARSETTINGS", &m_Settings, sizeof m_Settings,
                                  HKEY_CURRENT_USER);
    DEF_CATCH_VOID
    CToolBar::OnDestroy();
}

BOOL CDrawingToolsBar::GetLineColor(COLORREF& color) {
    DEF_TRY("CDrawingToolsBar::GetLineColor")
        return GetSelectedColor(m_ComboLineColor, color);
    DEF_CATCH(FALSE)
}

void CDrawingToolsBar::SetLineColor(COLORREF color) {
    DEF_TRY("CDrawingToolsBar::SetLineColor")
        SelectColor(m_ComboLineColor, color);
    DEF_CATCH_VOID
}

BOOL CDrawingToolsBar::GetLineWidth(int& width) { return m_ComboLineWidth.GetLineWidth(width); }

void CDrawingToolsBar::SetLineWidth(int width) { m_ComboLineWidth.SetLineWidth(width); }

BOOL CDrawingToolsBar::GetEraseSize(int& size) {
    DEF_TRY("CDrawingToolsBar::GetEraseSize")
        int sel = m_ComboEraseSize.m_hWnd ? m_ComboEraseSize.GetCurSel() : CB_ERR;
        if (sel < 0 || sel >= ERASESIZE_COUNT) return FALSE;
        size = kEraseSizes[sel];
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDrawingToolsBar::ResetButtons() {
    DEF_TRY("CDrawingToolsBar::ResetButtons")
        for (UINT id : kTools) GetToolBarCtrl().CheckButton((int)id, FALSE);
    DEF_CATCH_VOID
}
