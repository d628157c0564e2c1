// CDocumentsBar: the bar of the open documents (dialog 253), docked at the top. Its tab
// strip holds one tab per open document, in the application's document order; a tab's item
// data is its document. Choosing a tab activates that document's window.
#pragma once
#include "fw.h"

class CDocumentsBar : public CDialogBar {
public:
    ~CDocumentsBar() override;

    BOOL Create(CWnd* pParent);
    // A tab for a document whose window has just opened, at the document's position.
    void DocumentAdded(CDocument* pDoc);
    // Removes every tab of the document.
    void DocumentRemoved(CDocument* pDoc);
    // Selects the tab at the document's position.
    void DocumentActivated(CDocument* pDoc);
    // Retitles every tab of the document with its current title.
    void DocumentTitleChanged(CDocument* pDoc);
    // Activates the window of the selected tab's document.
    void ActivateSelDocument();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    int GetTabCount() const;
    int GetCount() const { return GetTabCount(); }
    int GetSelectedTab() const;
    CString GetTabText(int nIndex) const;
    CDocument* GetTabDocument(int nIndex) const;

protected:
    void OnSize(UINT nType, int cx, int cy);
    // Choosing a tab activates its document's window.
    void OnSelchangeDocumentsTab(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HWND GetTab() const;
    // How many documents come before pDoc in the application's templates and their lists.
    static int GetDocumentPosition(CDocument* pDoc);
    static BOOL IsOpenDocument(CDocument* pDoc);
};
