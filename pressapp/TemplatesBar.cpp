#include "TemplatesBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CTemplatesBar::Create(CWnd* pParent) {
    DEF_TRY("CTemplatesBar::Create")
        return CDialogBar::Create(pParent, IDD_TEMPLATESBAR, WS_VISIBLE | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                                  IDD_TEMPLATESBAR);
    DEF_CATCH(FALSE)
}

void CTemplatesBar::AddTemplate(const char* path) {
    if (path && *path) m_Templates.Add(path);
}
