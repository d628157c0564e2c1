// CMyOleDropTarget: the OLE drop target of one window. Drag enter, drag over, drag leave and
// drop reach the window's operations of the same names (the framework's drop target passes
// them on); the extended drop answers -1 (not handled) without asking the window, so a drop
// always arrives through OnDrop.
//
// The windows answer move for a plain drag, but objects offer their data for copying only,
// and OLE drops nothing when the answer is not among the effects the source offers. A move
// the source does not offer therefore becomes a copy when the source offers copying, and
// none otherwise; the window's OnDrop sees the effect so fitted.
//
// The object lives as long as its owner: COM references do not delete it, and Revoke must
// run before the window is destroyed.
#pragma once
#include "fw.h"
#include "fwole.h"

class CMyOleDropTarget : public COleDropTarget {
public:
    // Registers the target for `pWnd` (the thread must have initialised OLE); a refusal is
    // written to the error log.
    BOOL Register(CWnd* pWnd);

    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

    // The effects the source offers arrive in *pdwEffect: kept for the answers.
    STDMETHOD(DragEnter)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    STDMETHOD(DragOver)(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    STDMETHOD(Drop)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

    // `answer` fitted to `offered`: a move not offered becomes a copy when that is offered,
    // else none; every other answer stays.
    static DROPEFFECT FitEffect(DROPEFFECT answer, DROPEFFECT offered);

private:
    DROPEFFECT m_offered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
};
