// CDocumentsBar: the bar of the open documents (dialog 253), docked at the top.
#pragma once
#include "fw.h"

class CDocumentsBar : public CDialogBar {
public:
    BOOL Create(CWnd* pParent);
    void DocumentAdded(CDocument* pDoc);
    void DocumentRemoved(CDocument* pDoc);
    void DocumentActivated(CDocument* pDoc);
    void DocumentTitleChanged(CDocument* pDoc);
    int GetCount() const { return (int)m_Documents.GetCount(); }
    CDocument* GetActive() const { return m_pActive; }

private:
    CPtrList m_Documents;
    CDocument* m_pActive = nullptr;
};
