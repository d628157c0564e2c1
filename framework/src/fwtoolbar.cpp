// CToolBar over the common toolbar control, with its command-state updates.
#include "fwbar.h"
#include "fwapp.h"
#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
// State of one toolbar button for an update handler.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        UINT style = m_pBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
        if (!bOn) style |= TBBS_DISABLED;
        m_pBar->SetButtonStyle((int)m_nIndex, style);
    }
    void SetCheck(int nCheck) override {
        UINT style = m_pBar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        else if (nCheck == 2) style |= TBBS_INDETERMINATE;
        m_pBar->SetButtonStyle((int)m_nIndex, style);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(const char*) override {}
};

// Reads an RT_TOOLBAR resource: version 1, width, height, count, then count ids. Empty on a
// missing or malformed resource.
bool ReadToolBarResource(const char* name, WORD& width, WORD& height, std::vector<UINT>& ids) {
    HINSTANCE inst = AfxFindResourceHandle(name, MAKEINTRESOURCEA(241));
    HRSRC res = ::FindResourceA(inst, name, MAKEINTRESOURCEA(241));
    if (!res) return false;
    DWORD size = ::SizeofResource(inst, res);
    HGLOBAL global = ::LoadResource(inst, res);
    const WORD* data = global ? static_cast<const WORD*>(::LockResource(global)) : nullptr;
    if (!data || size < 4 * sizeof(WORD)) return false;
    if (data[0] != 1) return false;
    width = data[1];
    height = data[2];
    WORD count = data[3];
    if ((DWORD)(4 + count) * sizeof(WORD) > size || width == 0 || height == 0) return false;
    ids.assign(data + 4, data + 4 + count);
    return true;
}
}

BOOL CToolBar::CreateControl(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    AfxInitCommonControls(ICC_BAR_CLASSES);
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD wndStyle = (dwStyle & 0xFFFF0000u & ~CBRS_GRIPPER) | (dwCtrlStyle & 0xFFFF) | CCS_NORESIZE |
                     CCS_NOPARENTALIGN | CCS_NODIVIDER | WS_CLIPSIBLINGS;
    if (dwStyle & CBRS_TOOLTIPS) wndStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    m_ctrl.m_hWnd = m_hWnd;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
    AttachToFrame(pParentWnd);
    m_bHorz = !(m_dwStyle & CBRS_ORIENT_VERT) || (m_dwStyle & CBRS_ORIENT_HORZ);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    return CreateControl(pParentWnd, dwCtrlStyle, dwStyle, nID);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateControl(pParentWnd, 0, dwStyle, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCEA(nIDResource)); }

BOOL CToolBar::LoadToolBar(const char* lpszResourceName) {
    if (!m_hWnd) return FALSE;
    WORD width = 0, height = 0;
    std::vector<UINT> ids;
    if (!ReadToolBarResource(lpszResourceName, width, height, ids)) return FALSE;
    HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_BITMAP);
    if (!::FindResourceA(inst, lpszResourceName, (LPCSTR)RT_BITMAP)) return FALSE;
    SetSizes(CSize(width + 7, height + 7), CSize(width, height));
    int pictures = 0;
    for (UINT id : ids)
        if (id) ++pictures;
    // The bitmap is loaded with the button-face colour mapped, as the control expects.
    HBITMAP bitmap = (HBITMAP)::LoadImageA(inst, lpszResourceName, IMAGE_BITMAP, 0, 0,
                                           LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
    if (!bitmap) return FALSE;
    TBADDBITMAP add = {nullptr, (UINT_PTR)bitmap};
    if (SendMessage(TB_ADDBITMAP, (WPARAM)pictures, (LPARAM)&add) < 0) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    return SetButtons(ids.data(), (int)ids.size());
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (!m_hWnd || nIDCount < 0) return FALSE;
    while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
    // All in one message: the control lays itself out and invalidates once, not once a button.
    std::vector<TBBUTTON> buttons((size_t)nIDCount);
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[(size_t)i];
        UINT id = lpIDArray ? lpIDArray[i] : 0;
        b.idCommand = (int)id;
        b.fsState = TBSTATE_ENABLED;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = 6;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.iBitmap = image++;
        }
    }
    if (nIDCount > 0 && !SendMessage(TB_ADDBUTTONS, (WPARAM)nIDCount, (LPARAM)buttons.data())) return FALSE;
    if (!m_bHorz) OnOrientationChanged(FALSE);
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (!m_hWnd) return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

int CToolBar::GetCount() const { return m_hWnd ? (int)SendMessage(TB_BUTTONCOUNT) : 0; }

int CToolBar::CommandToIndex(UINT nIDFind) const {
    if (!m_hWnd) return -1;
    // The control's own lookup skips separators; ids of separators that hold a control count too.
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        if (SendMessage(TB_GETBUTTON, (WPARAM)i, (LPARAM)&b) && (UINT)b.idCommand == nIDFind) return i;
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    TBBUTTON b = {};
    if (!m_hWnd || !SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&b)) return 0;
    return (UINT)b.idCommand;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect) return;
    *lpRect = RECT{0, 0, 0, 0};
    if (m_hWnd) SendMessage(TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    TBBUTTON b = {};
    if (!m_hWnd || !SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&b)) return 0;
    return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    TBBUTTON b = {};
    nID = 0;
    nStyle = 0;
    iImage = 0;
    if (!m_hWnd || !SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&b)) return;
    nID = (UINT)b.idCommand;
    nStyle = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (!m_hWnd || nIndex < 0 || nIndex >= GetCount()) return;
    TBBUTTON b = {};
    b.idCommand = (int)nID;
    b.fsStyle = (BYTE)LOWORD(nStyle);
    b.fsState = (BYTE)(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    b.iBitmap = iImage;
    // Replacing the button is the one change of command, style and width every version supports.
    SendMessage(TB_DELETEBUTTON, (WPARAM)nIndex);
    SendMessage(TB_INSERTBUTTONA, (WPARAM)nIndex, (LPARAM)&b);
    if (m_pDockSite) m_pDockSite->RecalcLayout();
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    TBBUTTON b = {};
    if (!m_hWnd || !SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&b)) return;
    BYTE style = (BYTE)LOWORD(nStyle);
    BYTE state = (BYTE)(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    // The wrap bit belongs to the layout, not to the caller.
    state = (BYTE)((state & ~TBSTATE_WRAP) | (b.fsState & TBSTATE_WRAP));
    if (b.fsStyle == style && b.fsState == state) return;
    // By index: separators all have command 0, so the command would name the first of them.
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = style;
    info.fsState = state;
    SendMessage(TB_SETBUTTONINFOA, (WPARAM)nIndex, (LPARAM)&info);
}

void CToolBar::SetHeight(int cyHeight) {
    m_cyFixed = cyHeight < 0 ? 0 : cyHeight;
    if (m_pDockSite) m_pDockSite->RecalcLayout();
}

void CToolBar::OnOrientationChanged(BOOL bHorz) {
    m_bHorz = bHorz;
    if (!m_hWnd) return;
    // Along a vertical side every button ends its own row.
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        if (!SendMessage(TB_GETBUTTON, (WPARAM)i, (LPARAM)&b)) continue;
        BYTE state = bHorz ? (BYTE)(b.fsState & ~TBSTATE_WRAP) : (BYTE)(b.fsState | TBSTATE_WRAP);
        if (state == b.fsState) continue;
        // By index: separators share the id 0.
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_STATE | TBIF_BYINDEX;
        info.fsState = state;
        SendMessage(TB_SETBUTTONINFOA, (WPARAM)i, (LPARAM)&info);
    }
    SendMessage(TB_AUTOSIZE);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize content(0, 0);
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        SendMessage(TB_GETBUTTON, (WPARAM)i, (LPARAM)&b);
        if (b.fsState & TBSTATE_HIDDEN) continue;
        CRect r;
        GetItemRect(i, &r);
        content.cx = std::max(content.cx, r.right);
        content.cy = std::max(content.cy, r.bottom);
    }
    if (count == 0) content = m_sizeButton;
    if (bHorz && m_cyFixed > 0) content.cy = m_cyFixed;
    CSize frame = CControlBar::CalcFixedLayout(FALSE, bHorz);
    CSize size(content.cx + frame.cx, content.cy + frame.cy);
    if (bStretch) {
        if (bHorz) size.cx = 32767;
        else size.cy = 32767;
    }
    return size;
}

UINT CToolBar::HitTestCommand(CPoint point) const {
    if (!m_hWnd) return 0;
    int index = (int)SendMessage(TB_HITTEST, 0, (LPARAM)&point);
    if (index < 0) return 0;
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&b) || (b.fsStyle & TBSTYLE_SEP)) return 0;
    return (UINT)b.idCommand;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        TBBUTTON b = {};
        if (!SendMessage(TB_GETBUTTON, state.m_nIndex, (LPARAM)&b)) continue;
        // Separators (and the controls placed over them) keep their own state.
        if (b.fsStyle & TBSTYLE_SEP) continue;
        state.m_nID = (UINT)b.idCommand;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
