#include "MyOleDropTarget.h"
#include "UtilFn.h"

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
