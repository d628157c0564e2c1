// The check mark's neighbour: the main frame's PDF options.
#include "TranspCheckMark.h"
#include "MainFrm.h"
#include "UtilFn.h"

namespace {

// Field of PDFOPTIONS: check marks become PDF check boxes.
const int PDFOPTION_CHECKBOXES = 13;

} // namespace

BOOL CTranspCheckMark::WantPDFCheckBoxes()
{
    DEF_TRY("CTranspCheckMark::WantPDFCheckBoxes")
        CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        PDFOPTIONS* options = frame ? frame->GetPDFOptions() : nullptr;
        return options && options->field[PDFOPTION_CHECKBOXES] != 0;
    DEF_CATCH(FALSE)
}
