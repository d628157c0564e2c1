#include "fwwnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID) {
    for (; e->nSig != AfxSig_end; ++e)
        if (e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // nCode packs the message in its high word for notifications; commands leave it 0.
    UINT nMsg = WM_COMMAND;
    UINT code = (UINT)nCode;
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI) {
        if (HIWORD((UINT)nCode) != 0) nMsg = HIWORD((UINT)nCode);
        code = LOWORD((UINT)nCode);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map->lpEntries, nMsg, code, nID);
        if (!e) continue;
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pmf = e->pfn;
            return TRUE;
        }
        return DispatchCmdMsg(this, nID, nCode, e->pfn, pExtra, e->nSig);
    }
    return FALSE;
}

// Map entries hold every handler as one member-pointer type; the dispatch casts each back to
// the signature its entry names, so these casts between member-function types are intended.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
BOOL CCmdTarget::DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig) {
#define FW_PFN(type) (target->*reinterpret_cast<type>(pfn))
    switch (nSig) {
    case AfxSigCmd_v:
        FW_PFN(void (CCmdTarget::*)())();
        return TRUE;
    case AfxSigCmd_bv:
        return FW_PFN(BOOL (CCmdTarget::*)())();
    case AfxSigCmd_w:
        FW_PFN(void (CCmdTarget::*)(UINT))(nID);
        return TRUE;
    case AfxSigCmd_b:
        return FW_PFN(BOOL (CCmdTarget::*)(UINT))(nID);
    case AfxSigCmdUI: {
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (!pCmdUI) return FALSE;
        pCmdUI->m_bContinueRouting = FALSE;
        FW_PFN(void (CCmdTarget::*)(CCmdUI*))(pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    case AfxSigNotify_v: {
        AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
        if (!n) return FALSE;
        FW_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*))(n->pNMHDR, n->pResult);
        return TRUE;
    }
    case AfxSigNotify_b: {
        AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
        if (!n) return FALSE;
        return FW_PFN(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*))(n->pNMHDR, n->pResult);
    }
    case AfxSigNotify_w: {
        AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
        if (!n) return FALSE;
        FW_PFN(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*))(nID, n->pNMHDR, n->pResult);
        return TRUE;
    }
    case AfxSigNotify_bw: {
        AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
        if (!n) return FALSE;
        return FW_PFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*))(nID, n->pNMHDR, n->pResult);
    }
    default:
        (void)nCode;
        return FALSE;
    }
#undef FW_PFN
}
#pragma GCC diagnostic pop

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (m_pSubMenu) return;   // a popup keeps its state
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control that loses its enabled state should not keep the focus.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            if (parent) ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE;
        if (m_pMenu->GetMenuItemInfo(m_nIndex, &mii, TRUE)) {
            mii.fType |= MFT_RADIOCHECK;
            m_pMenu->SetMenuItemInfo(m_nIndex, &mii, TRUE);
        }
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const char* lpszText) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = const_cast<char*>(lpszText ? lpszText : "");
        m_pMenu->SetMenuItemInfo(m_nIndex, &mii, TRUE);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || !target) return TRUE;
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
