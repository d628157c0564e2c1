#include "SendMailDialog.h"
#include "MailFormat.h"
#include "UtilFn.h"
#include "resource.h"

CSendMailDialog::CSendMailDialog(CWnd* pParent) : CDialog(IDD_SEND_MAIL, pParent) {}

void CSendMailDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAIL_FORMAT, m_comboFormat);
}

BOOL CSendMailDialog::OnInitDialog()
{
    DEF_TRY("CSendMailDialog::OnInitDialog")
        CDialog::OnInitDialog();
        const MAILFORMAT* formats = GetMailFormats();
        for (int i = 0; i < MAILFORMAT_COUNT; ++i) {
            if (m_bMultiPageOnly && !formats[i].bMultiPage)
                continue;
            const int item = m_comboFormat.AddString(formats[i].pszName);
            if (item >= 0)
                m_comboFormat.SetItemData(item, (DWORD_PTR)formats[i].nId);
        }
        m_comboFormat.SetCurSel(0);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CSendMailDialog::OnOK()
{
    DEF_TRY("CSendMailDialog::OnOK")
        const int item = m_comboFormat.GetCurSel();
        m_nFormat = item == CB_ERR ? -1 : (int)m_comboFormat.GetItemData(item);
        CDialog::OnOK();
    DEF_CATCH_VOID
}
