// OLE uniform data transfer: a data source that offers memory blocks for a drag (or any
// other consumer of IDataObject), and a wrapper over a data object received from one.
// The thread must have called OleInitialize (AfxOleInit) before DoDragDrop.
#pragma once
#include <ole2.h>
#include "fwobject.h"

typedef DWORD DROPEFFECT;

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
