// CMyOleDropTarget: the OLE drop target of one window. It passes drag enter, drag over, drag
// leave and drop on to the window's operations of the same names when the window is a
// CCollectionBar (otherwise it answers the effect none and refuses the drop); the extended
// drop answers -1 (not handled), so a drop always arrives through OnDrop. Drag scrolling is
// not passed on.
//
// The object lives as long as its owner: COM references do not delete it, and Revoke must
// run before the window is destroyed.
#pragma once
#include "fw.h"
#include "fwole.h"

class CMyOleDropTarget : public IDropTarget {
public:
    CMyOleDropTarget() = default;
    virtual ~CMyOleDropTarget();
    CMyOleDropTarget(const CMyOleDropTarget&) = delete;
    CMyOleDropTarget& operator=(const CMyOleDropTarget&) = delete;

    // Registers the target for `pWnd` (the thread must have initialised OLE).
    BOOL Register(CWnd* pWnd);
    void Revoke();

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
    IDataObject* m_pData = nullptr;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
    LONG m_nRefs = 0;
};
