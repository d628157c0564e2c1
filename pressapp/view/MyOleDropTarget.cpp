#include "MyOleDropTarget.h"
#include "CollectionBar.h"
#include "UtilFn.h"

namespace {

CCollectionBar* AsShelf(CWnd* pWnd)
{
    return dynamic_cast<CCollectionBar*>(pWnd);
}

}  // namespace

CMyOleDropTarget::~CMyOleDropTarget()
{
    Revoke();
}

BOOL CMyOleDropTarget::Register(CWnd* pWnd)
{
    DEF_TRY("CMyOleDropTarget::Register")
        if (!pWnd || !pWnd->m_hWnd)
            return FALSE;
        Revoke();
        HRESULT hr = ::RegisterDragDrop(pWnd->m_hWnd, this);
        if (FAILED(hr)) {
            CString text;
            text.Format("CMyOleDropTarget::Register: RegisterDragDrop failed, 0x%08lx", (unsigned long)hr);
            WriteErrorLog(text);
            return FALSE;
        }
        m_pWnd = pWnd;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CMyOleDropTarget::Revoke()
{
    ReleaseData();
    if (m_pWnd && m_pWnd->m_hWnd)
        ::RevokeDragDrop(m_pWnd->m_hWnd);
    m_pWnd = nullptr;
}

void CMyOleDropTarget::ReleaseData()
{
    if (m_pData)
        m_pData->Release();
    m_pData = nullptr;
}

CPoint CMyOleDropTarget::ToClient(POINTL pt) const
{
    POINT p = {pt.x, pt.y};
    if (m_pWnd && m_pWnd->m_hWnd)
        ::ScreenToClient(m_pWnd->m_hWnd, &p);
    return CPoint(p.x, p.y);
}

STDMETHODIMP CMyOleDropTarget::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMyOleDropTarget::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CMyOleDropTarget::Release()
{
    return (ULONG)InterlockedDecrement(&m_nRefs);
}

STDMETHODIMP CMyOleDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    try {
        ReleaseData();
        m_pData = pDataObj;
        if (m_pData)
            m_pData->AddRef();
        DROPEFFECT effect = DROPEFFECT_NONE;
        if (CCollectionBar* bar = AsShelf(m_pWnd)) {
            COleDataObject data;
            data.Attach(m_pData, FALSE);
            effect = bar->OnDragEnter(&data, grfKeyState, ToClient(pt));
        }
        m_lastEffect = effect;
        *pdwEffect = effect;
    } catch (...) {
        LogException(__FILE__, __LINE__, "CMyOleDropTarget::DragEnter");
        *pdwEffect = DROPEFFECT_NONE;
    }
    return S_OK;
}

STDMETHODIMP CMyOleDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    try {
        DROPEFFECT effect = DROPEFFECT_NONE;
        if (CCollectionBar* bar = AsShelf(m_pWnd)) {
            COleDataObject data;
            data.Attach(m_pData, FALSE);
            effect = bar->OnDragOver(&data, grfKeyState, ToClient(pt));
        }
        m_lastEffect = effect;
        *pdwEffect = effect;
    } catch (...) {
        LogException(__FILE__, __LINE__, "CMyOleDropTarget::DragOver");
        *pdwEffect = DROPEFFECT_NONE;
    }
    return S_OK;
}

STDMETHODIMP CMyOleDropTarget::DragLeave()
{
    try {
        if (CCollectionBar* bar = AsShelf(m_pWnd))
            bar->OnDragLeave();
    } catch (...) {
        LogException(__FILE__, __LINE__, "CMyOleDropTarget::DragLeave");
    }
    ReleaseData();
    return S_OK;
}

STDMETHODIMP CMyOleDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    try {
        DROPEFFECT result = DROPEFFECT_NONE;
        if (CCollectionBar* bar = AsShelf(m_pWnd)) {
            COleDataObject data;
            data.Attach(pDataObj ? pDataObj : m_pData, FALSE);
            CPoint point = ToClient(pt);
            // The effect of the last drag over, computed again for the keys at the drop.
            DROPEFFECT effect = bar->OnDragOver(&data, grfKeyState, point);
            if (bar->OnDropEx(&data, effect, *pdwEffect, point) == (DROPEFFECT)-1 && bar->OnDrop(&data, effect, point))
                result = effect;
        }
        *pdwEffect = result;
    } catch (...) {
        LogException(__FILE__, __LINE__, "CMyOleDropTarget::Drop");
        *pdwEffect = DROPEFFECT_NONE;
    }
    ReleaseData();
    return S_OK;
}
