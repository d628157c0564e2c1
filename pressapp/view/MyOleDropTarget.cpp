/*
 * OLE enters through DragEnter, DragOver and Drop, each of which stores the effects the source
 * offers in m_offered before handing the call to the framework's drop target. OnDragEnter and
 * OnDragOver are not given those effects themselves, so they fit the base class's answer to the
 * stored value with FitEffect.
 */
#include "MyOleDropTarget.h"
#include "UtilFn.h"

// A null window or one without a handle gives FALSE with no log entry; only a refusal by the base
// class is logged.
BOOL CMyOleDropTarget::Register(CWnd* pWnd)
{
    DEF_TRY("CMyOleDropTarget::Register")
        if (!pWnd || !pWnd->m_hWnd)
            return FALSE;
        if (COleDropTarget::Register(pWnd))
            return TRUE;
        CString text;
        text.Format("CMyOleDropTarget::Register: RegisterDragDrop failed, 0x%08lx", (unsigned long)GetRegisterResult());
        WriteErrorLog(text);
        return FALSE;
    DEF_CATCH(FALSE)
}

DROPEFFECT CMyOleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return (DROPEFFECT)-1;
}

DROPEFFECT CMyOleDropTarget::FitEffect(DROPEFFECT answer, DROPEFFECT offered)
{
    // With a source offering only copy (1), a move (2) fails the bit test, 1 & 2 being 0, and goes
    // on to the next line; an offer of 3 keeps the move.
    if (answer != DROPEFFECT_MOVE || (offered & DROPEFFECT_MOVE))
        return answer;
    return (offered & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CMyOleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    DEF_TRY("CMyOleDropTarget::OnDragEnter")
        return FitEffect(COleDropTarget::OnDragEnter(pWnd, pDataObject, dwKeyState, point), m_offered);
    DEF_CATCH(DROPEFFECT_NONE)
}

DROPEFFECT CMyOleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    DEF_TRY("CMyOleDropTarget::OnDragOver")
        return FitEffect(COleDropTarget::OnDragOver(pWnd, pDataObject, dwKeyState, point), m_offered);
    DEF_CATCH(DROPEFFECT_NONE)
}

STDMETHODIMP CMyOleDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    // The pointer carries the offer in and the answer out, so the offer is read before the base
    // call can overwrite it. A null pointer leaves the earlier offer standing.
    if (pdwEffect)
        m_offered = *pdwEffect;
    return COleDropTarget::DragEnter(pDataObj, grfKeyState, pt, pdwEffect);
}

STDMETHODIMP CMyOleDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (pdwEffect)
        m_offered = *pdwEffect;
    return COleDropTarget::DragOver(grfKeyState, pt, pdwEffect);
}

STDMETHODIMP CMyOleDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (pdwEffect)
        m_offered = *pdwEffect;
    return COleDropTarget::Drop(pDataObj, grfKeyState, pt, pdwEffect);
}
