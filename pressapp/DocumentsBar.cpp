#include "DocumentsBar.h"
#include "UtilFn.h"
#include "resource.h"

BOOL CDocumentsBar::Create(CWnd* pParent) {
    DEF_TRY("CDocumentsBar::Create")
        return CDialogBar::Create(pParent, IDD_DOCUMENTSBAR, WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                                  IDD_DOCUMENTSBAR);
    DEF_CATCH(FALSE)
}

void CDocumentsBar::DocumentAdded(CDocument* pDoc) {
    if (pDoc && !m_Documents.Find(pDoc)) m_Documents.AddTail(pDoc);
}

void CDocumentsBar::DocumentRemoved(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::DocumentRemoved")
        POSITION pos = m_Documents.Find(pDoc);
        if (pos) m_Documents.RemoveAt(pos);
        if (m_pActive == pDoc) m_pActive = nullptr;
    DEF_CATCH_VOID
}

void CDocumentsBar::DocumentActivated(CDocument* pDoc) {
    if (pDoc && m_Documents.Find(pDoc)) m_pActive = pDoc;
}

void CDocumentsBar::DocumentTitleChanged(CDocument*) {}
