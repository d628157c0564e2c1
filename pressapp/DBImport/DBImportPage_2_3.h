// CDBImportPage_2_3: a text page of the wizard: the text before the pairing page.
#pragma once
#include "fw.h"

class CDBImport;

class CDBImportPage_2_3 : public CPropertyPage {
public:
    CDBImportPage_2_3();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    CDBImport* m_pSheet = nullptr;
};
