#include "SelectLanguageDialog.h"
#include "SpellChecker.h"
#include "UtilFn.h"
#include "resource.h"

CSelectLanguageDialog::CSelectLanguageDialog(CWnd* pParent) : CDialog(IDD_SELECT_LANGUAGE, pParent) {}

CSelectLanguageDialog::~CSelectLanguageDialog() = default;

void CSelectLanguageDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPELL_LANGUAGES, m_LanguageList);
}

BOOL CSelectLanguageDialog::OnInitDialog()
{
    DEF_TRY("CSelectLanguageDialog::OnInitDialog")
        CDialog::OnInitDialog();
        for (int index = 0;; ++index) {
            int lcid = CSpellChecker::EnumSpellLocales(index);
            if (lcid == -1)
                break;
            if (lcid == -2)
                continue;
            int item = m_LanguageList.AddString(CSpellChecker::GetSpellLanguageName(lcid));
            if (item >= 0)
                m_LanguageList.SetItemData(item, (DWORD_PTR)lcid);
        }
        SelectLID(m_nCurLID);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CSelectLanguageDialog::SelectLID(int nLCID)
{
    DEF_TRY("CSelectLanguageDialog::SelectLID")
        if (!m_LanguageList.GetSafeHwnd())
            return;
        int count = m_LanguageList.GetCount();
        int select = count > 0 ? 0 : -1;
        for (int i = 0; nLCID != -1 && i < count; ++i)
            if ((int)m_LanguageList.GetItemData(i) == nLCID) {
                select = i;
                break;
            }
        m_LanguageList.SetCurSel(select);
    DEF_CATCH_VOID
}

void CSelectLanguageDialog::SetCurLID(int nLCID)
{
    DEF_TRY("CSelectLanguageDialog::SetCurLID")
        m_nCurLID = nLCID;
        SelectLID(nLCID);
    DEF_CATCH_VOID
}

void CSelectLanguageDialog::OnOK()
{
    DEF_TRY("CSelectLanguageDialog::OnOK")
        int item = m_LanguageList.GetCurSel();
        m_nCurLID = item >= 0 ? (int)m_LanguageList.GetItemData(item) : -1;
        CDialog::OnOK();
    DEF_CATCH_VOID
}
