#include "MainFrm.h"
#include "OptionsPropPageGeneral.h"
#include "OptionsPropPagePDF.h"
#include "UtilFn.h"
#include "resource.h"

void CMainFrame::OnOptions() {
    DEF_TRY("CMainFrame::OnOptions")
        CPropertySheet sheet(IDS_OPTIONS_TITLE, this, 0);
        COptionsPropPageGeneral general;
        COptionsPropPagePDF pdf;
        sheet.AddPage(&general);
        sheet.AddPage(&pdf);
        sheet.DoModal();
        // Also after Cancel: Apply may already have stored new units or a new snap setting.
        SetCharPitch();
        m_wndGroupBar.SetSnapToGrid(m_Options.snapToGrid);
    DEF_CATCH_VOID
}
