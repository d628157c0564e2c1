#include "PrintOptions.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CPrintOptions, CDialog)
    ON_BN_CLICKED(IDC_PRINT_TEXT_ONLY, OnChoice)
    ON_BN_CLICKED(IDC_PRINT_TEXT_AND_IMAGE, OnChoice)
    ON_BN_CLICKED(IDC_PRINT_IMAGE_ONLY, OnChoice)
    ON_EN_CHANGE(IDC_PRINT_POS_X, OnChangePosX)
    ON_EN_CHANGE(IDC_PRINT_POS_Y, OnChangePosY)
    ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

namespace {

const char kSection[] = "Settings";
const char kEntry[] = "PrintOptionIndex";
const int kPositionTextLimit = 10;

}  // namespace

CPrintOptions::CPrintOptions(CWnd* pParent) : CDialog(IDD_PRINT_OPTIONS, pParent)
{
    DEF_TRY("CPrintOptions::CPrintOptions")
        if (CWinApp* app = AfxGetApp())
            m_nPrintOption = (int)app->GetProfileInt(kSection, kEntry, 0);
    DEF_CATCH_VOID
}

int CPrintOptions::GetPrintOption() const
{
    return m_nPrintOption == 1 || m_nPrintOption == 2 ? m_nPrintOption : 0;
}

void CPrintOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PRINT_TEXT_ONLY, m_nPrintOption);
    DDX_Text(pDX, IDC_PRINT_POS_X, m_strPosX);
    DDV_MaxChars(pDX, m_strPosX, kPositionTextLimit);
    DDX_Text(pDX, IDC_PRINT_POS_Y, m_strPosY);
    DDV_MaxChars(pDX, m_strPosY, kPositionTextLimit);
}

BOOL CPrintOptions::OnInitDialog()
{
    DEF_TRY("CPrintOptions::OnInitDialog")
        m_strPrevPosX = m_strPosX;
        m_strPrevPosY = m_strPosY;
        CDialog::OnInitDialog();
        EnablePositions();
        m_bInitialized = TRUE;
        return TRUE;
    DEF_CATCH(TRUE)
}

void CPrintOptions::EnablePositions()
{
    const BOOL textOnly = ::IsDlgButtonChecked(m_hWnd, IDC_PRINT_TEXT_ONLY) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_POS_X), textOnly);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_POS_Y), textOnly);
}

void CPrintOptions::OnChoice()
{
    DEF_TRY("CPrintOptions::OnChoice")
        EnablePositions();
    DEF_CATCH_VOID
}

void CPrintOptions::OnChangePosX() { PositionChanged(IDC_PRINT_POS_X, m_strPrevPosX); }

void CPrintOptions::OnChangePosY() { PositionChanged(IDC_PRINT_POS_Y, m_strPrevPosY); }

void CPrintOptions::PositionChanged(int editId, CString& previous)
{
    DEF_TRY("CPrintOptions::PositionChanged")
        if (!m_bInitialized)
            return;
        CString text;
        GetDlgItemText(editId, text);
        double value = 0;
        if (StrToDouble(text, value)) {
            previous = text;
            return;
        }
        RestoreEditText(this, editId, previous);
    DEF_CATCH_VOID
}

void CPrintOptions::OnOK()
{
    DEF_TRY("CPrintOptions::OnOK")
        if (!UpdateData(TRUE))
            return;
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(kSection, kEntry, m_nPrintOption);
        EndDialog(IDOK);
    DEF_CATCH_VOID
}

void CPrintOptions::OnHelp()
{
    DEF_TRY("CPrintOptions::OnHelp")
        AfxGetApp()->WinHelp(4, HELP_CONTEXT);
    DEF_CATCH_VOID
}
