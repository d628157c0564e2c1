#include "DBImportPage1.h"
#include <vector>
#include "DBImport.h"
#include "FileDBDriverMatcher.h"
#include "HostFilePath.h"
#include "MyFileDlg.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDBImportPage1, CPropertyPage)
    ON_BN_CLICKED(IDC_DBWIZ_OPEN_ODBC, OnButtonOpenDb)
    ON_BN_CLICKED(IDC_DBWIZ_OPEN_FILE, OnButtonOpenFileDb)
    ON_EN_SETFOCUS(IDC_DBWIZ_DB_NAME, OnSetfocusDbName)
END_MESSAGE_MAP()

void CreateWizardHeadingFont(CFont& font)
{
    DEF_TRY("CreateWizardHeadingFont")
        if (!font.GetSafeHandle())
            font.CreateFont(25, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
    DEF_CATCH_VOID
}

CDBImportPage1::CDBImportPage1() : CPropertyPage(IDD_DBIMPORT_PAGE1)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CDBImport* CDBImportPage1::Sheet()
{
    if (!m_pSheet)
        m_pSheet = DYNAMIC_DOWNCAST(CDBImport, GetSheet());
    return m_pSheet;
}

BOOL CDBImportPage1::OnInitDialog()
{
    DEF_TRY("CDBImportPage1::OnInitDialog")
        CPropertyPage::OnInitDialog();
        CDBImport* sheet = Sheet();
        CreateWizardHeadingFont(m_fontHeading);
        if (CWnd* heading = GetDlgItem(IDC_DBWIZ_HEADING))
            heading->SetFont(&m_fontHeading);
        SetDlgItemText(IDC_DBWIZ_HEADING, LoadText(IDS_DBWIZ_HEADING));
        SetDlgItemText(IDC_DBWIZ_OPEN_FILE, LoadText(IDS_DBWIZ_OPEN_FILE));
        SetDlgItemText(IDC_DBWIZ_OPEN_ODBC, LoadText(IDS_DBWIZ_OPEN_ODBC));
        SetDlgItemText(IDC_DBWIZ_DB_NAME_LABEL, LoadText(IDS_DBWIZ_DATABASE_LABEL));
        SetDlgItemText(IDC_DBWIZ_CHOOSE, LoadText(IDS_DBWIZ_CHOOSE_SOURCE));
        SetDlgItemText(IDC_DBWIZ_INTRO,
                       LoadText(sheet && !sheet->IsImportMode() ? IDS_DBWIZ_EXPORT_INTRO : IDS_DBWIZ_IMPORT_INTRO));
        if (CWnd* label = GetDlgItem(IDC_DBWIZ_DB_NAME_LABEL))
            label->ShowWindow(SW_HIDE);
        if (CWnd* name = GetDlgItem(IDC_DBWIZ_DB_NAME))
            name->ShowWindow(SW_HIDE);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDBImportPage1::OnSetActive()
{
    DEF_TRY("CDBImportPage1::OnSetActive")
        CPropertyPage::OnSetActive();
        if (CDBImport* sheet = Sheet())
            sheet->SetTitle(LoadText(sheet->IsImportMode() ? IDS_DBWIZ_IMPORT_SOURCE_CAPTION : IDS_DBWIZ_EXPORT_SOURCE_CAPTION));
        UpdateControls();
        return TRUE;
    DEF_CATCH(TRUE)
}

void CDBImportPage1::UpdateControls()
{
    DEF_TRY("CDBImportPage1::UpdateControls")
        CDBImport* sheet = Sheet();
        BOOL open = sheet && sheet->m_Database.IsOpen();
        PostWizardButtons(this, open ? PSWIZB_NEXT : 0);
        SetDlgItemText(IDC_DBWIZ_DB_NAME, open ? sheet->m_Database.GetDatabaseName() : CString());
        int show = open ? SW_SHOW : SW_HIDE;
        if (CWnd* label = GetDlgItem(IDC_DBWIZ_DB_NAME_LABEL))
            label->ShowWindow(show);
        if (CWnd* name = GetDlgItem(IDC_DBWIZ_DB_NAME))
            name->ShowWindow(show);
    DEF_CATCH_VOID
}

void CDBImportPage1::OnSetfocusDbName()
{
    DEF_TRY("CDBImportPage1::OnSetfocusDbName")
        SetFocus();
    DEF_CATCH_VOID
}

void CDBImportPage1::OpenDatabase(const char* connect)
{
    DEF_TRY("CDBImportPage1::OpenDatabase")
        CDBImport* sheet = Sheet();
        if (!sheet)
            return;
        if (sheet->m_Database.IsOpen())
            sheet->m_Database.Close();
        try {
            sheet->m_Database.Open(nullptr, FALSE, FALSE, connect, TRUE);
        } catch (CDBException& e) {
            // The page stays without a database; the driver's reason goes to the log.
            CString text = "CDBImportPage1: the database does not open: " + e.GetErrorMessage();
            WriteErrorLog(text);
        }
        sheet->m_bReloadTables = 1;
        UpdateControls();
    DEF_CATCH_VOID
}

void CDBImportPage1::OnButtonOpenDb()
{
    DEF_TRY("CDBImportPage1::OnButtonOpenDb()")
        OpenDatabase("ODBC;");
    DEF_CATCH_VOID
}

void CDBImportPage1::OnButtonOpenFileDb()
{
    DEF_TRY("CDBImportPage1::OnButtonOpenFileDb()")
        HENV henv = AfxGetHENV();
        if (!henv) {
            MessageBox(LoadText(IDP_NO_ODBC_ENVIRONMENT), LoadText(IDS_DATABASE_ERROR), MB_OK | MB_ICONERROR);
            return;
        }
        CFileDBDriverMatcher matcher;
        {
            CSingleLock lock(&AfxGetDBCriticalSection(), TRUE);
            SQLUSMALLINT direction = SQL_FETCH_FIRST;
            std::vector<char> description(2000), attributes(2000);
            while (!matcher.AllExact()) {
                SQLSMALLINT descriptionLength = 0, attributesLength = 0;
                std::fill(attributes.begin(), attributes.end(), 0);
                RETCODE rc = SQLDrivers(henv, direction, (SQLCHAR*)description.data(), (SQLSMALLINT)description.size(),
                                        &descriptionLength, (SQLCHAR*)attributes.data(),
                                        (SQLSMALLINT)attributes.size(), &attributesLength);
                if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
                    break;
                direction = SQL_FETCH_NEXT;
                // The attributes are "key=value" texts one after another, ended by an empty one.
                std::vector<CString> pairs;
                attributes.back() = 0;
                for (size_t at = 0; at < attributes.size() && attributes[at];) {
                    CString pair(&attributes[at]);
                    at += (size_t)pair.GetLength() + 1;
                    pairs.push_back(pair);
                }
                description.back() = 0;
                matcher.OfferDriver(CString(description.data()), pairs);
            }
        }
        std::vector<int> kinds;
        CString filter = matcher.BuildFilter(kinds);
        if (kinds.empty()) {
            MessageBox(LoadText(IDP_NO_FILE_DRIVER), LoadText(IDS_DATABASE_ERROR), MB_OK | MB_ICONERROR);
            return;
        }
        CMyFileDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
        if (dialog.DoModal() != IDOK)
            return;
        int entry = dialog.GetTypeIndex();
        if (entry < 0 || entry >= (int)kinds.size())
            entry = 0;
        OpenDatabase(matcher.BuildConnect(kinds[(size_t)entry], HostFilePath(dialog.GetPathName())));
    DEF_CATCH_VOID
}
