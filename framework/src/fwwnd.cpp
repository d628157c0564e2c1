// CWnd core: handle maps, binding at creation, the window procedure, creation and
// destruction.
#include "fwstate.h"
#include "fwapp.h"
#include "fwthread.h"
#include "fwwinapp.h"
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

FwThreadState& FwState() {
    static thread_local FwThreadState state;
    return state;
}

FwThreadState::~FwThreadState() { DeleteTempMaps(); }

void FwThreadState::DeleteTempMaps() {
    // The wrappers do not own their handles: unhook them before their destructors run.
    for (auto& e : tempWnd) e.second->m_hWnd = nullptr;
    for (auto& e : tempMenu) e.second->m_hMenu = nullptr;
    for (auto& e : tempDC) e.second->m_hDC = e.second->m_hAttribDC = nullptr;
    for (auto& e : tempGdi) e.second->m_hObject = nullptr;
    for (auto& e : tempImageList) e.second->m_hImageList = nullptr;
    tempWnd.clear();
    tempMenu.clear();
    tempDC.clear();
    tempGdi.clear();
    tempImageList.clear();
}

namespace {

bool IsImeClass(const char* cls) {
    return lstrcmpiA(cls, "IME") == 0 || lstrcmpiA(cls, "MSCTFIME UI") == 0;
}

// Binds the window being created to its object before the window sees its first message.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        FwThreadState& st = FwState();
        if (st.pWndInit && !st.initBound) {
            HWND hWnd = (HWND)wParam;
            char cls[256] = {};
            ::GetClassNameA(hWnd, cls, sizeof cls);
            if (!IsImeClass(cls) && (!st.initClass[0] || lstrcmpiA(cls, st.initClass) == 0)) {
                st.initBound = true;
                CWnd* pWnd = st.pWndInit;
                try {
                    pWnd->Attach(hWnd);
                    pWnd->PreSubclassWindow();
                } catch (...) {
                    // Creation goes on; the object is bound and will be told of WM_NCDESTROY.
                }
                WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
                if (old != AfxWndProc) FwSetSuperProc(pWnd, old);
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void FwSetSuperProc(CWnd* pWnd, WNDPROC proc) { pWnd->m_pfnSuper = proc; }

FwCreateHook::FwCreateHook(CWnd* pWnd, const char* expectedClass) {
    FwThreadState& st = FwState();
    m_prevWnd = st.pWndInit;
    lstrcpynA(m_prevClass, st.initClass, sizeof m_prevClass);
    m_prevBound = st.initBound;
    st.pWndInit = pWnd;
    lstrcpynA(st.initClass, expectedClass ? expectedClass : "", sizeof st.initClass);
    st.initBound = false;
    m_hook = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
}

FwCreateHook::~FwCreateHook() {
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    FwThreadState& st = FwState();
    st.pWndInit = m_prevWnd;
    lstrcpynA(st.initClass, m_prevClass, sizeof st.initClass);
    st.initBound = m_prevBound;
}

bool FwCreateHook::Bound() const { return FwState().initBound; }

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    FwThreadState& st = FwState();
    MSG saved = st.lastSentMsg;
    st.lastSentMsg.hwnd = hWnd;
    st.lastSentMsg.message = nMsg;
    st.lastSentMsg.wParam = wParam;
    st.lastSentMsg.lParam = lParam;
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException& e) {
        result = FwWndProcException(&e, &st.lastSentMsg);
    } catch (std::exception& e) {
        result = FwWndProcException(&e, &st.lastSentMsg);
    } catch (...) {
        result = FwWndProcException(nullptr, &st.lastSentMsg);
    }
    // After WM_NCDESTROY the window is gone: unbind the object and let it clean up (frames
    // and views delete themselves), unless a handler already took it off the map.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
        pWnd->Detach();
        pWnd->m_pfnSuper = nullptr;
        FwWindowGone(pWnd);
        try {
            pWnd->PostNcDestroy();
        } catch (...) {
            FwWndProcException(nullptr, &st.lastSentMsg);
        }
    }
    st.lastSentMsg = saved;
    return result;
}

CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        HWND h = m_hWnd;
        ::DestroyWindow(h);
        if (FromHandlePermanent(h) == this) Detach();
    }
}

// Callers use AfxGetMainWnd()->GetSafeHwnd() without checking for a main window; keep the
// null test that the optimizer would otherwise drop.
__attribute__((optimize("no-delete-null-pointer-checks")))
HWND CWnd::GetSafeHwnd() const {
    const volatile CWnd* self = this;
    return self == nullptr ? nullptr : m_hWnd;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto& map = FwState().permanentWnd;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

HWND CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop) {
    if (pWndTop) *pWndTop = nullptr;
    HWND owner = hParent;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : ::GetActiveWindow();
    }
    while (owner && (::GetWindowLongPtrA(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
    HWND top = owner;
    for (HWND parent = top ? ::GetParent(top) : nullptr; parent; parent = ::GetParent(parent)) top = parent;
    if (owner) owner = ::GetLastActivePopup(owner);
    if (pWndTop && top && top != owner && ::IsWindowEnabled(top)) {
        ::EnableWindow(top, FALSE);
        *pWndTop = top;
    }
    return owner;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    auto& slot = FwState().tempWnd[hWnd];
    if (!slot) {
        slot.reset(new CWnd);
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void CWnd::DeleteTempMap() { FwState().DeleteTempMaps(); }

BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd) return FALSE;
    auto& map = FwState().permanentWnd;
    if (map.count(hWndNew)) return FALSE;
    map[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto& map = FwState().permanentWnd;
        auto it = map.find(h);
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, nID);
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd) return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hWnd;
    bool bound;
    {
        FwCreateHook hook(this, IS_INTRESOURCE(cs.lpszClass) ? nullptr : cs.lpszClass);
        hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        bound = hook.Bound();
    }
    if (!hWnd) {
        // Bound windows were told of their end (WM_NCDESTROY) and have run PostNcDestroy.
        if (!bound) PostNcDestroy();
        return FALSE;
    }
    if (!bound) SubclassWindow(hWnd);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    HWND h = m_hWnd;
    if (!h) return FALSE;
    bool permanent = FromHandlePermanent(h) == this;
    BOOL ok = ::DestroyWindow(h);
    // A subclassed window was unbound at WM_NCDESTROY (and may be deleted now); one that was
    // only attached is still on the map.
    if (permanent && FromHandlePermanent(h) == this) Detach();
    return ok;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    return TRUE;
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& m = FwState().lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &FwState().lastSentMsg; }

const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    static std::set<std::string> names;
    char name[128];
    wsprintfA(name, "FwWnd:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    auto it = names.find(name);
    if (it != names.end()) return it->c_str();
    HINSTANCE inst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(inst, name, &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA;   // bound windows are subclassed at creation
        wc.hInstance = inst;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        if (!::RegisterClassA(&wc)) return nullptr;
    }
    return names.insert(name).first->c_str();
}

HINSTANCE AfxFindResourceHandle(const char* lpszName, const char* lpszType) {
    HINSTANCE res = AfxGetResourceHandle();
    if (::FindResourceA(res, lpszName, lpszType)) return res;
    return AfxGetInstanceHandle();
}
