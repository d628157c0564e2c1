#include "fwole.h"
#include "fwhandles.h"
#include <shlobj.h>
#include <cstring>
#include <vector>

namespace {

// A new movable block with the bytes of `hSource`; null when it cannot be made.
HGLOBAL CopyGlobal(HGLOBAL hSource)
{
    ScopedGlobalLock<const void> from(hSource);
    return from ? GlobalFromBytes(from.Data(), from.Size()) : nullptr;
}

}  // namespace

// The COM object behind a data source: the data object and the drop source of a drag.
class COleDataSource::Impl final : public IDataObject, public IDropSource {
public:
    struct Entry {
        CLIPFORMAT format;
        HGLOBAL block;
    };

    ~Impl()
    {
        for (Entry& e : m_entries)
            ::GlobalFree(e.block);
    }

    void Cache(CLIPFORMAT format, HGLOBAL block)
    {
        for (Entry& e : m_entries) {
            if (e.format == format) {
                if (e.block != block)
                    ::GlobalFree(e.block);
                e.block = block;
                return;
            }
        }
        m_entries.push_back({format, block});
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
            *ppv = static_cast<IDataObject*>(this);
        else if (IsEqualIID(riid, IID_IDropSource))
            *ppv = static_cast<IDropSource*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)::InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = ::InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return (ULONG)left;
    }

    // IDataObject
    STDMETHODIMP GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (!pFormat || !pMedium)
            return E_INVALIDARG;
        const Entry* e = Find(pFormat);
        if (!e)
            return DV_E_FORMATETC;
        HGLOBAL copy = CopyGlobal(e->block);
        if (!copy)
            return E_OUTOFMEMORY;
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = copy;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* pFormat) override
    {
        if (!pFormat)
            return E_INVALIDARG;
        return Find(pFormat) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override
    {
        if (pOut)
            pOut->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = nullptr;
        if (dwDirection != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const Entry& e : m_entries)
            formats.push_back({e.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return ::SHCreateStdEnumFmtEtc((UINT)formats.size(), formats.data(), ppEnum);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IDropSource
    STDMETHODIMP QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override
    {
        if (fEscapePressed)
            return DRAGDROP_S_CANCEL;
        if (!(grfKeyState & MK_LBUTTON))
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    const Entry* Find(const FORMATETC* f) const
    {
        if (!(f->tymed & TYMED_HGLOBAL) || f->dwAspect != DVASPECT_CONTENT)
            return nullptr;
        for (const Entry& e : m_entries)
            if (e.format == f->cfFormat)
                return &e;
        return nullptr;
    }

    LONG m_refs = 1;
    std::vector<Entry> m_entries;
};

COleDataSource::COleDataSource() : m_pImpl(new Impl) {}

COleDataSource::~COleDataSource()
{
    m_pImpl->Release();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (hGlobal)
        m_pImpl->Cache(cfFormat, hGlobal);
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects)
{
    DWORD effect = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(static_cast<IDataObject*>(m_pImpl), static_cast<IDropSource*>(m_pImpl), dwEffects, &effect);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

IDataObject* COleDataSource::GetDataObject() const
{
    return static_cast<IDataObject*>(m_pImpl);
}

COleDataObject::~COleDataObject()
{
    Release();
}

void COleDataObject::Attach(IDataObject* pDataObject, BOOL bAutoRelease)
{
    Release();
    m_pDataObject = pDataObject;
    m_bAutoRelease = bAutoRelease;
}

IDataObject* COleDataObject::Detach()
{
    IDataObject* p = m_pDataObject;
    m_pDataObject = nullptr;
    m_bAutoRelease = FALSE;
    return p;
}

void COleDataObject::Release()
{
    if (m_pDataObject && m_bAutoRelease)
        m_pDataObject->Release();
    m_pDataObject = nullptr;
    m_bAutoRelease = FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return FALSE;
    FORMATETC f = {cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return m_pDataObject->QueryGetData(&f) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return nullptr;
    FORMATETC f = {cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(m_pDataObject->GetData(&f, &medium)))
        return nullptr;
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A medium with a releasing object belongs to that object: hand out a copy of it.
    HGLOBAL result = medium.pUnkForRelease ? CopyGlobal(medium.hGlobal) : medium.hGlobal;
    if (medium.pUnkForRelease)
        ::ReleaseStgMedium(&medium);
    return result;
}

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd) {
        m_hrRegister = E_INVALIDARG;
        return FALSE;
    }
    Revoke();
    m_hrRegister = ::RegisterDragDrop(pWnd->m_hWnd, static_cast<IDropTarget*>(this));
    if (FAILED(m_hrRegister))
        return FALSE;
    m_pWnd = pWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    ReleaseData();
    if (m_pWnd && m_pWnd->m_hWnd)
        ::RevokeDragDrop(m_pWnd->m_hWnd);
    m_pWnd = nullptr;
}

void COleDropTarget::ReleaseData()
{
    if (m_pData)
        m_pData->Release();
    m_pData = nullptr;
}

CPoint COleDropTarget::ToClient(POINTL pt) const
{
    POINT p = {pt.x, pt.y};
    if (m_pWnd && m_pWnd->m_hWnd)
        ::ScreenToClient(m_pWnd->m_hWnd, &p);
    return CPoint(p.x, p.y);
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return pWnd ? pWnd->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return pWnd ? pWnd->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (pWnd)
        pWnd->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return pWnd ? pWnd->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point)
{
    return pWnd ? pWnd->OnDropEx(pDataObject, dropDefault, dropList, point) : (DROPEFFECT)-1;
}

STDMETHODIMP COleDropTarget::QueryInterface(REFIID riid, void** ppv)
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

STDMETHODIMP_(ULONG) COleDropTarget::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) COleDropTarget::Release()
{
    return (ULONG)::InterlockedDecrement(&m_nRefs);
}

STDMETHODIMP COleDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    try {
        ReleaseData();
        m_pData = pDataObj;
        if (m_pData)
            m_pData->AddRef();
        COleDataObject data;
        data.Attach(m_pData, FALSE);
        *pdwEffect = OnDragEnter(m_pWnd, &data, grfKeyState, ToClient(pt));
    } catch (...) {
        *pdwEffect = DROPEFFECT_NONE;
    }
    return S_OK;
}

STDMETHODIMP COleDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    try {
        COleDataObject data;
        data.Attach(m_pData, FALSE);
        *pdwEffect = OnDragOver(m_pWnd, &data, grfKeyState, ToClient(pt));
    } catch (...) {
        *pdwEffect = DROPEFFECT_NONE;
    }
    return S_OK;
}

STDMETHODIMP COleDropTarget::DragLeave()
{
    try {
        OnDragLeave(m_pWnd);
    } catch (...) {
    }
    ReleaseData();
    return S_OK;
}

STDMETHODIMP COleDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    try {
        COleDataObject data;
        data.Attach(pDataObj ? pDataObj : m_pData, FALSE);
        CPoint point = ToClient(pt);
        // The effect of the last drag over, asked again for the keys held at the drop.
        DROPEFFECT effect = OnDragOver(m_pWnd, &data, grfKeyState, point);
        DROPEFFECT result = OnDropEx(m_pWnd, &data, effect, *pdwEffect, point);
        if (result == (DROPEFFECT)-1)
            result = OnDrop(m_pWnd, &data, effect, point) ? effect : DROPEFFECT_NONE;
        *pdwEffect = result;
    } catch (...) {
        *pdwEffect = DROPEFFECT_NONE;
    }
    ReleaseData();
    return S_OK;
}
