#include "MultipageToolBar.h"
#include "MainBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CMultipageToolBar::Create(CWnd* pParent, CFont*) {
    DEF_TRY("CMultipageToolBar::Create")
        if (!CreateResourceToolBar(*this, pParent, IDR_MULTIPAGEBAR)) return FALSE;
        const UINT plain[] = {ID_MULTIPAGE_TOOLS_DEL, ID_MULTIPAGE_TOOLS_ADD, ID_MULTIPAGE_TOOLS_MOVELEFT,
                              ID_MULTIPAGE_TOOLS_MOVERIGHT, ID_MULTIPAGE_TOOLS_NEXT, ID_MULTIPAGE_TOOLS_PREVIOUS};
        for (UINT id : plain) {
            int index = CommandToIndex(id);
            if (index >= 0) SetButtonStyle(index, TBBS_BUTTON);
        }
        return TRUE;
    DEF_CATCH(FALSE)
}
