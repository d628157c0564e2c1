// CDBImportPageEnd: the wizard's last page; Finish opens the result record set.
#pragma once
#include "fw.h"

class CDBImport;

class CDBImportPageEnd : public CPropertyPage {
public:
    CDBImportPageEnd();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    CDBImport* m_pSheet = nullptr;
    CFont m_fontHeading;
};
