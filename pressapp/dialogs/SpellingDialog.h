// CSpellingDialog: the office speller's spelling dialog (dialog 270). Shows the text around a
// misspelt word with the word in bold red, the engine's suggestions and the replacement to
// take. Ends with IDC_SPELL_CHANGE (the replacement in GetReplacement), IDIGNORE or IDCANCEL.
#pragma once
#include "fw.h"

class CSpellingDialog : public CDialog {
public:
    explicit CSpellingDialog(CWnd* pParent = nullptr);
    ~CSpellingDialog() override;

    // The text shown, the word's first and end character in it, the face to show it in and
    // the spelling language whose name extends the title.
    void SetText(const char* text, int nWordStart, int nWordEnd, const char* faceName, int nLCID);
    CStringList& GetSuggestions() { return m_Suggestions; }
    CString GetReplacement() const { return m_strReplacement; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeSuggestions();
    void OnChangeReplacement();
    void OnChange();
    void OnIgnore();
    DECLARE_MESSAGE_MAP()

    CStringList m_Suggestions;
    CString m_strText;
    CString m_strFaceName;
    int m_nWordStart = 0;
    int m_nWordEnd = 0;
    int m_nLCID = 0;
    CString m_strReplacement;
    CWnd m_RichEdit;
    CButton m_ChangeButton;
    CListBox m_SuggestionList;
    CEdit m_ReplacementEdit;
};
