// CDBImportPage_1_2: a text page of the wizard: the text before the table page.
#pragma once
#include "fw.h"

class CDBImport;

class CDBImportPage_1_2 : public CPropertyPage {
public:
    CDBImportPage_1_2();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    CDBImport* m_pSheet = nullptr;
};
