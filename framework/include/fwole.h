// OLE uniform data transfer: a data source that offers memory blocks for a drag (or any
// other consumer of IDataObject), a wrapper over a data object received from one, and the
// drop target of a window.
// The thread must have called OleInitialize (AfxOleInit) before DoDragDrop or Register.
#pragma once
#include <ole2.h>
#include "fwobject.h"
#include "fwwnd.h"

class COleDataSource : public CObject {
public:
    COleDataSource();
    // Releases this source's hold on its data object: the cached blocks are freed when the
    // last consumer has released the data object too.
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers `hGlobal` under `cfFormat`; the source takes ownership of the block (a block
    // cached before under the same format is freed). Consumers receive copies.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    // Runs a modal OLE drag of the cached data until the left button is released (drop) or
    // Escape is pressed (cancel). The effect of the drop, DROPEFFECT_NONE when cancelled or
    // refused.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    // The data object that offers the cached blocks, owned by this source (no reference is
    // added for the caller).
    IDataObject* GetDataObject() const;

private:
    class Impl;
    Impl* m_pImpl;
};

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Wraps `pDataObject`; with bAutoRelease the wrapper releases it when detached or
    // destroyed.
    void Attach(IDataObject* pDataObject, BOOL bAutoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    IDataObject* GetIDataObject() const { return m_pDataObject; }

    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A new movable block holding the data under `cfFormat`, owned by the caller; null when
    // the format is not offered as global memory.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

private:
    IDataObject* m_pDataObject = nullptr;
    BOOL m_bAutoRelease = FALSE;
};

// The OLE drop target of one window. Each drag notification reaches the target's overridable
// of the same name with the window, the data and the point in the window's client
// coordinates; by default these pass it on to the window's own OnDragEnter, OnDragOver,
// OnDragLeave, OnDrop and OnDropEx. A drop asks OnDragOver for the effect at the drop, then
// OnDropEx; when that answers -1 (not handled), OnDrop decides. The effect the drag source
// sees is the one the drop took, DROPEFFECT_NONE when it was refused.
//
// The object is the IDropTarget itself and lives as long as its owner: COM references do not
// delete it. Revoke (or the destructor) must run before the window is destroyed.
class COleDropTarget : public CCmdTarget, public IDropTarget {
public:
    COleDropTarget() = default;
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Registers the target for `pWnd` (in place of an earlier registration). FALSE when
    // RegisterDragDrop refused; GetRegisterResult then gives its HRESULT.
    BOOL Register(CWnd* pWnd);
    void Revoke();
    HRESULT GetRegisterResult() const { return m_hrRegister; }

    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);

    // IDropTarget: no exception leaves these; a failing notification answers DROPEFFECT_NONE.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(DragEnter)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    STDMETHOD(DragOver)(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    STDMETHOD(DragLeave)() override;
    STDMETHOD(Drop)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

private:
    CPoint ToClient(POINTL pt) const;
    void ReleaseData();

    CWnd* m_pWnd = nullptr;
    IDataObject* m_pData = nullptr;   // the data of the drag in progress
    LONG m_nRefs = 0;
    HRESULT m_hrRegister = S_OK;
};
