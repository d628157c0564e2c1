// CNewDocMultipageDlg: picks pages of the open documents for a new document (dialog 305).
// The caller sets the caption and the documents to offer before DoModal; after OK the
// chosen pages stand in m_ChosenPages in list order: document by document, each in page
// order, whatever order the user clicked them in.
#pragma once
#include "fw.h"

class CNewDocMultipageDlg : public CDialog {
public:
    explicit CNewDocMultipageDlg(CWnd* pParent = nullptr);

    // PAGEINFO pointers of the chosen pages (borrowed from their documents).
    CPtrList m_ChosenPages;
    // The dialog's title.
    CString m_strCaption;
    // CLeafmarkDoc pointers of the documents to offer, in the order they are listed.
    CPtrList* m_pDocuments = nullptr;
    CStatic m_SelectedCount;
    CListCtrl m_ListPages;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Refills the list: one item per page of every offered document.
    void FillPagesList();
    // Shows the number of selected items.
    void UpdateSelectedDocCnt();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemchangedListPages(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
