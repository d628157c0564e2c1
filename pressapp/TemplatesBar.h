// CTemplatesBar: the templates bar (dialog 252), docked at the bottom.
#pragma once
#include "fw.h"

class CTemplatesBar : public CDialogBar {
public:
    BOOL Create(CWnd* pParent);
    void AddTemplate(const char* path);
    // Empty: the bar makes no template file names yet.
    CString GetNewTemplateFileName() { return CString(); }
    int GetCount() const { return (int)m_Templates.GetSize(); }

private:
    CStringArray m_Templates;
};
