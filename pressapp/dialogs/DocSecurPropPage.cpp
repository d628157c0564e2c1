#include "DocSecurPropPage.h"
#include <bcrypt.h>
#include <cstring>
#include "UtilFn.h"
#include "resource.h"

namespace {

const int kPasswordFieldSize = (int)sizeof(((DOCOPTIONS*)nullptr)->Password1);
const int kPermissionControls[4] = {IDC_SEC_ALLOW_PRINT, IDC_SEC_ALLOW_CHANGE, IDC_SEC_ALLOW_COPY,
                                    IDC_SEC_ALLOW_NOTES};

void EnableControl(CWnd* page, int id, BOOL enable)
{
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(enable);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDocSecurPropPage, CPropertyPage)
    ON_BN_CLICKED(IDC_SEC_ENABLED, OnSwitchChanged)
    ON_BN_CLICKED(IDC_SEC_OPEN_PASSWORD_ON, OnSwitchChanged)
    ON_BN_CLICKED(IDC_SEC_PERMS_PASSWORD_ON, OnSwitchChanged)
    ON_EN_CHANGE(IDC_SEC_OPEN_PASSWORD, OnValueChanged)
    ON_EN_CHANGE(IDC_SEC_OPEN_CONFIRM, OnValueChanged)
    ON_EN_CHANGE(IDC_SEC_PERMS_PASSWORD, OnValueChanged)
    ON_EN_CHANGE(IDC_SEC_PERMS_CONFIRM, OnValueChanged)
    ON_BN_CLICKED(IDC_SEC_ALLOW_PRINT, OnValueChanged)
    ON_BN_CLICKED(IDC_SEC_ALLOW_CHANGE, OnValueChanged)
    ON_BN_CLICKED(IDC_SEC_ALLOW_COPY, OnValueChanged)
    ON_BN_CLICKED(IDC_SEC_ALLOW_NOTES, OnValueChanged)
    ON_CBN_SELCHANGE(IDC_SEC_ENCRYPTION, OnValueChanged)
END_MESSAGE_MAP()

CDocSecurPropPage::CDocSecurPropPage() : CPropertyPage(IDD_DOC_SECURITY)
{
}

// --- The scrambled field ---------------------------------------------------------------------

BOOL CDocSecurPropPage::WriteEncodingBuffer(const CString& key, BYTE* field, int size, const CString& text)
{
    DEF_TRY("CDocSecurPropPage::WriteEncodingBuffer")
        const int n = text.GetLength();
        if (!field || size < n + 2 || n > 127)
            return FALSE;
        const int keyLength = key.GetLength();
        // Without the installation's key a password would be stored as it is typed: none is kept.
        if (n > 0 && keyLength == 0) {
            std::memset(field, 0, (size_t)size);
            return FALSE;
        }
        const char* bytes = text;
        const char* k = key;
        field[0] = (BYTE)n;
        for (int i = 0; i < n; ++i)
            field[1 + i] = (BYTE)(bytes[i] ^ (keyLength > 0 ? k[i % keyLength] : 0));
        field[n + 1] = (BYTE)n;
        // Nothing of a longer password written before may stay behind the new one.
        std::memset(field + n + 2, 0, (size_t)(size - n - 2));
        return TRUE;
    DEF_CATCH(FALSE)
}

CString CDocSecurPropPage::GetDecodeString(const CString& key, const BYTE* field, int size)
{
    DEF_TRY("CDocSecurPropPage::GetDecodeString")
        if (!field || size < 3)
            return CString();
        const int n = (signed char)field[0];
        if (n < 1 || n > size - 2 || field[n + 1] != (BYTE)n)
            return CString();
        const int keyLength = key.GetLength();
        const char* k = key;
        std::string text((size_t)n, '\0');
        for (int i = 0; i < n; ++i)
            text[(size_t)i] = (char)(field[1 + i] ^ (keyLength > 0 ? (BYTE)k[i % keyLength] : 0));
        // A text cannot hold its own end mark: such a field was written with another key.
        if (text.find('\0') != std::string::npos)
            return CString();
        return CString(text.c_str());
    DEF_CATCH(CString())
}

CString CDocSecurPropPage::GetPasswordKey()
{
    DEF_TRY("CDocSecurPropPage::GetPasswordKey")
        BYTE key[KEY_LENGTH + 1] = {};
        BOOL sound = ReadStoredKey(key, KEY_LENGTH);
        for (int i = 0; sound && i < KEY_LENGTH; ++i)
            sound = key[i] != 0;
        if (!sound) {
            // Random bytes from the system's generator; a zero byte would end the key early.
            for (int i = 0; i < KEY_LENGTH; ++i) {
                do {
                    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, &key[i], 1, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
                        return CString();
                } while (key[i] == 0);
            }
            if (!WriteStoredKey(key, KEY_LENGTH))
                return CString();
        }
        key[KEY_LENGTH] = 0;
        return CString((const char*)key);
    DEF_CATCH(CString())
}

// --- Filling and storing ---------------------------------------------------------------------

void CDocSecurPropPage::SetOptions(const DOCOPTIONS& options)
{
    DEF_TRY("CDocSecurPropPage::SetOptions")
        const CString key = GetPasswordKey();
        m_bSecurity = options.bSecurity != 0;
        m_strPassword1 = GetDecodeString(key, options.Password1, sizeof options.Password1);
        m_strPassword1Confirm = GetDecodeString(key, options.Password1Confirm, sizeof options.Password1Confirm);
        m_strPassword2 = GetDecodeString(key, options.Password2, sizeof options.Password2);
        m_strPassword2Confirm = GetDecodeString(key, options.Password2Confirm, sizeof options.Password2Confirm);
        if (m_strPassword1.IsEmpty()) {
            m_strPassword1Confirm.Empty();
            m_bPassword1 = FALSE;
        } else {
            m_bPassword1 = options.bPassword1 != 0;
        }
        if (m_strPassword2.IsEmpty()) {
            m_strPassword2Confirm.Empty();
            m_bPassword2 = FALSE;
        } else {
            m_bPassword2 = options.bPassword2 != 0;
        }
        for (int i = 0; i < 4; ++i)
            m_bPermissions[i] = options.Permissions[i] != 0;
        m_nPDFOption = options.nVersion > 0x01000001 ? options.nPDFOption : 0;
        if (m_hWnd) {
            UpdateData(FALSE);
            UpdateEnabledState();
        }
    DEF_CATCH_VOID
}

void CDocSecurPropPage::GetOptions(DOCOPTIONS& options)
{
    DEF_TRY("CDocSecurPropPage::GetOptions")
        if (m_hWnd)
            UpdateData(TRUE);
        const CString key = GetPasswordKey();
        WriteEncodingBuffer(key, options.Password1, sizeof options.Password1, m_strPassword1);
        WriteEncodingBuffer(key, options.Password1Confirm, sizeof options.Password1Confirm, m_strPassword1Confirm);
        WriteEncodingBuffer(key, options.Password2, sizeof options.Password2, m_strPassword2);
        WriteEncodingBuffer(key, options.Password2Confirm, sizeof options.Password2Confirm, m_strPassword2Confirm);
        options.bPassword1 = m_bPassword1 ? 1 : 0;
        options.bPassword2 = m_bPassword2 ? 1 : 0;
        options.bSecurity = m_bSecurity ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            options.Permissions[i] = m_bPermissions[i] ? 1 : 0;
        options.nPDFOption = m_nPDFOption;
    DEF_CATCH_VOID
}

void CDocSecurPropPage::SetApplyTarget(DOCOPTIONS* pOptions, CDocument* pDoc)
{
    m_pApplyTo = pOptions;
    m_pDoc = pDoc;
}

BOOL CDocSecurPropPage::DataIsCorrect()
{
    DEF_TRY("CDocSecurPropPage::DataIsCorrect")
        if (m_hWnd)
            UpdateData(TRUE);
        // The passwords are stored scrambled with the installation's key, whether protection is
        // on or not: without a key that can be kept they cannot be stored.
        const bool anyPassword = !m_strPassword1.IsEmpty() || !m_strPassword1Confirm.IsEmpty() ||
                                 !m_strPassword2.IsEmpty() || !m_strPassword2Confirm.IsEmpty();
        if (anyPassword && GetPasswordKey().IsEmpty()) {
            AskUser(IDP_PASSWORD_KEY_UNAVAILABLE, IDS_PASSWORD_CAPTION, MB_OK | MB_ICONERROR);
            return FALSE;
        }
        if (!m_bSecurity)
            return TRUE;
        struct Password {
            BOOL& on;
            CString& text;
            CString& confirm;
            UINT empty, mismatch;
        } passwords[2] = {{m_bPassword1, m_strPassword1, m_strPassword1Confirm, IDP_OPEN_PASSWORD_EMPTY,
                           IDP_OPEN_PASSWORD_MISMATCH},
                          {m_bPassword2, m_strPassword2, m_strPassword2Confirm, IDP_PERMS_PASSWORD_EMPTY,
                           IDP_PERMS_PASSWORD_MISMATCH}};
        for (Password& p : passwords) {
            if (p.on && p.text.IsEmpty()) {
                if (AskUser(p.empty, IDS_WARNING_CAPTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return FALSE;
                p.on = FALSE;
                if (m_hWnd) {
                    UpdateData(FALSE);
                    UpdateEnabledState();
                }
            }
            if (p.on && p.text != p.confirm) {
                AskUser(p.mismatch, IDS_PASSWORD_CAPTION, MB_OK | MB_ICONERROR);
                return FALSE;
            }
            // Twenty characters of a double-byte language may not fit the field: refused rather
            // than dropped in silence.
            if (p.on && p.text.GetLength() > MaxPasswordBytes(kPasswordFieldSize)) {
                AskUser(IDP_PASSWORD_TOO_LONG, IDS_PASSWORD_CAPTION, MB_OK | MB_ICONERROR);
                return FALSE;
            }
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

// --- The page --------------------------------------------------------------------------------

void CDocSecurPropPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEC_ENABLED, m_bSecurity);
    DDX_Check(pDX, IDC_SEC_OPEN_PASSWORD_ON, m_bPassword1);
    DDX_Check(pDX, IDC_SEC_PERMS_PASSWORD_ON, m_bPassword2);
    DDX_Text(pDX, IDC_SEC_OPEN_PASSWORD, m_strPassword1);
    DDX_Text(pDX, IDC_SEC_OPEN_CONFIRM, m_strPassword1Confirm);
    DDX_Text(pDX, IDC_SEC_PERMS_PASSWORD, m_strPassword2);
    DDX_Text(pDX, IDC_SEC_PERMS_CONFIRM, m_strPassword2Confirm);
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, kPermissionControls[i], m_bPermissions[i]);
    DDX_CBIndex(pDX, IDC_SEC_ENCRYPTION, m_nPDFOption);
}

BOOL CDocSecurPropPage::OnInitDialog()
{
    DEF_TRY("CDocSecurPropPage::OnInitDialog")
        CPropertyPage::OnInitDialog();
        for (int id : {IDC_SEC_OPEN_PASSWORD, IDC_SEC_OPEN_CONFIRM, IDC_SEC_PERMS_PASSWORD, IDC_SEC_PERMS_CONFIRM})
            if (CWnd* edit = GetDlgItem(id))
                edit->SendMessage(EM_LIMITTEXT, (WPARAM)PASSWORD_CHARS);
        UpdateEnabledState();
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDocSecurPropPage::OnApply()
{
    DEF_TRY("CDocSecurPropPage::OnApply")
        if (!DataIsCorrect())
            return FALSE;
        if (m_pApplyTo) {
            GetOptions(*m_pApplyTo);
            if (m_pDoc)
                m_pDoc->SetModifiedFlag(TRUE);
        }
        SetModified(FALSE);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDocSecurPropPage::OnSwitchChanged()
{
    DEF_TRY("CDocSecurPropPage::OnSwitchChanged")
        UpdateData(TRUE);
        UpdateEnabledState();
        SetModified(TRUE);
    DEF_CATCH_VOID
}

void CDocSecurPropPage::OnValueChanged()
{
    SetModified(TRUE);
}

void CDocSecurPropPage::UpdateEnabledState()
{
    DEF_TRY("CDocSecurPropPage::UpdateEnabledState")
        if (!m_hWnd)
            return;
        const BOOL on = IsDlgButtonChecked(IDC_SEC_ENABLED) == BST_CHECKED;
        const BOOL first = on && IsDlgButtonChecked(IDC_SEC_OPEN_PASSWORD_ON) == BST_CHECKED;
        const BOOL second = on && IsDlgButtonChecked(IDC_SEC_PERMS_PASSWORD_ON) == BST_CHECKED;
        EnableControl(this, IDC_SEC_OPEN_PASSWORD_ON, on);
        for (int id : {IDC_SEC_OPEN_PASSWORD, IDC_SEC_OPEN_CONFIRM, IDC_SEC_OPEN_LABEL})
            EnableControl(this, id, first);
        EnableControl(this, IDC_SEC_PERMS_PASSWORD_ON, on);
        for (int id : {IDC_SEC_PERMS_PASSWORD, IDC_SEC_PERMS_CONFIRM, IDC_SEC_PERMS_LABEL})
            EnableControl(this, id, second);
        for (int id : kPermissionControls)
            EnableControl(this, id, on);
        for (int id : {IDC_SEC_ALLOW_LABEL, IDC_SEC_ENCRYPTION_LABEL, IDC_SEC_ENCRYPTION_NOTE, IDC_SEC_ENCRYPTION})
            EnableControl(this, id, on);
    DEF_CATCH_VOID
}

int CDocSecurPropPage::AskUser(UINT nMessage, UINT nCaption, UINT nType)
{
    DEF_TRY("CDocSecurPropPage::AskUser")
        CString text, caption;
        text.LoadString(nMessage);
        if (nMessage == IDP_PASSWORD_TOO_LONG) {
            CString format = text;
            text.Format(format, MaxPasswordBytes(kPasswordFieldSize));
        }
        caption.LoadString(nCaption);
        return ::MessageBoxA(m_hWnd ? m_hWnd : ::GetActiveWindow(), text, caption, nType);
    DEF_CATCH(IDCANCEL)
}
