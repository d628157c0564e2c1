// CDocGenPropPage: the general page of the document properties (dialog 366): the four
// document-information texts of the document's DOCOPTIONS block (title, subject, author,
// keywords), which the PDF save writes into the file's information.
#pragma once
#include "fw.h"
#include "LeafmarkDoc.h"

class CDocGenPropPage : public CPropertyPage {
public:
    CDocGenPropPage();

    // The texts of the block into the page.
    void SetOptions(const DOCOPTIONS& options);
    // The page's texts into the block, each cut to what its field holds with its end mark.
    void GetOptions(DOCOPTIONS& options);
    // Apply and OK write the page into `pOptions` and mark `pDoc` modified.
    void SetApplyTarget(DOCOPTIONS* pOptions, CDocument* pDoc);

    // A text into a field of `size` bytes: at most size - 1 bytes, never half a double-byte
    // character, then the end mark.
    static void CopyToField(char* field, int size, const CString& text);

    CString m_strInfo[4];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnTextChanged();
    DECLARE_MESSAGE_MAP()

    DOCOPTIONS* m_pApplyTo = nullptr;
    CDocument* m_pDoc = nullptr;
};
