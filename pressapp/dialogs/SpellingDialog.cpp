#include "SpellingDialog.h"
#include <richedit.h>
#include "SpellChecker.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSpellingDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_SPELL_SUGGESTIONS, OnSelchangeSuggestions)
    ON_EN_CHANGE(IDC_SPELL_REPLACEMENT, OnChangeReplacement)
    ON_BN_CLICKED(IDC_SPELL_CHANGE, OnChange)
    ON_BN_CLICKED(IDIGNORE, OnIgnore)
END_MESSAGE_MAP()

CSpellingDialog::CSpellingDialog(CWnd* pParent) : CDialog(IDD_SPELLING, pParent) {}

CSpellingDialog::~CSpellingDialog() = default;

void CSpellingDialog::SetText(const char* text, int nWordStart, int nWordEnd, const char* faceName, int nLCID)
{
    DEF_TRY("CSpellingDialog::SetText")
        m_strText = text ? text : "";
        m_nWordStart = nWordStart;
        m_nWordEnd = nWordEnd;
        m_strFaceName = faceName ? faceName : "";
        m_nLCID = nLCID;
    DEF_CATCH_VOID
}

void CSpellingDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPELL_CONTEXT, m_RichEdit);
    DDX_Control(pDX, IDC_SPELL_CHANGE, m_ChangeButton);
    DDX_Control(pDX, IDC_SPELL_SUGGESTIONS, m_SuggestionList);
    DDX_Control(pDX, IDC_SPELL_REPLACEMENT, m_ReplacementEdit);
}

BOOL CSpellingDialog::OnInitDialog()
{
    DEF_TRY("CSpellingDialog::OnInitDialog")
        CDialog::OnInitDialog();
        CString title;
        GetWindowText(title);
        SetWindowText(title + ": " + CSpellChecker::GetSpellLanguageName(m_nLCID));
        if (m_Suggestions.IsEmpty()) {
            CString none;
            none.LoadString(IDS_SPELL_NO_SUGGESTIONS);
            m_SuggestionList.AddString(none);
            m_SuggestionList.EnableWindow(FALSE);
            m_ChangeButton.EnableWindow(FALSE);
        } else {
            for (POSITION pos = m_Suggestions.GetHeadPosition(); pos;)
                m_SuggestionList.AddString(m_Suggestions.GetNext(pos));
            m_SuggestionList.SetCurSel(0);
            m_ReplacementEdit.SetWindowText(m_Suggestions.GetHead());
        }
        {
            m_RichEdit.SetWindowText(m_strText);
            CHARRANGE range = {m_nWordStart, m_nWordEnd};
            m_RichEdit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
            CHARFORMAT2A format = {};
            format.cbSize = sizeof format;
            format.dwMask = CFM_BOLD | CFM_COLOR | CFM_FACE;
            format.dwEffects = CFE_BOLD;
            format.crTextColor = 0x0000FF;
            lstrcpynA(format.szFaceName, m_strFaceName, LF_FACESIZE);
            m_RichEdit.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
            m_RichEdit.SendMessage(EM_HIDESELECTION, TRUE, 0);
        }
        return TRUE;
    DEF_CATCH(TRUE)
}

void CSpellingDialog::OnSelchangeSuggestions()
{
    DEF_TRY("CSpellingDialog::OnSelchangeSuggestions")
        int index = m_SuggestionList.GetCurSel();
        if (index < 0)
            return;
        CString suggestion;
        m_SuggestionList.GetText(index, suggestion);
        m_ReplacementEdit.SetWindowText(suggestion);
    DEF_CATCH_VOID
}

void CSpellingDialog::OnChangeReplacement()
{
    DEF_TRY("CSpellingDialog::OnChangeReplacement")
        m_ChangeButton.EnableWindow(m_ReplacementEdit.GetWindowTextLength() > 0);
    DEF_CATCH_VOID
}

void CSpellingDialog::OnChange()
{
    DEF_TRY("CSpellingDialog::OnChange")
        int index = m_Suggestions.IsEmpty() ? -1 : m_SuggestionList.GetCurSel();
        if (index >= 0)
            m_SuggestionList.GetText(index, m_strReplacement);
        else
            m_ReplacementEdit.GetWindowText(m_strReplacement);
        EndDialog(IDC_SPELL_CHANGE);
    DEF_CATCH_VOID
}

void CSpellingDialog::OnIgnore()
{
    DEF_TRY("CSpellingDialog::OnIgnore")
        EndDialog(IDIGNORE);
    DEF_CATCH_VOID
}
