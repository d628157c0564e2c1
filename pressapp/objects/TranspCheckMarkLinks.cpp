// The check mark's neighbour: the main frame's PDF options.
#include "TranspCheckMark.h"
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"

BOOL CTranspCheckMark::WantPDFCheckBoxes()
{
    DEF_TRY("CTranspCheckMark::WantPDFCheckBoxes")
        CMainFrame* frame = GetMainFrame();
        PDFOPTIONS* options = frame ? frame->GetPDFOptions() : nullptr;
        return options && options->checkBoxFields != 0;
    DEF_CATCH(FALSE)
}
