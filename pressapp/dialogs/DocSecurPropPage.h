// CDocSecurPropPage: the security page of the document properties (dialog 369): whether the
// PDF is protected, the two passwords with their confirmations, the four permissions and the
// encryption choice, kept in the document's DOCOPTIONS block.
//
// The block keeps the passwords in a scrambled field of 32 bytes: byte 0 the text's length n,
// bytes 1 to n the text, each byte exclusive-or'ed with the byte of a 20-byte key at (index mod
// 20), byte n + 1 the length again, the rest zero. The key is made at random the first time it
// is needed and kept in the program's registry key: passwords of a document from another
// installation read as empty here.
#pragma once
#include "fw.h"
#include "LeafmarkDoc.h"

class CDocSecurPropPage : public CPropertyPage {
public:
    enum { KEY_LENGTH = 20, PASSWORD_CHARS = 20 };

    CDocSecurPropPage();

    void SetOptions(const DOCOPTIONS& options);
    // Every password scrambled into its field, then the flags and the encryption choice.
    void GetOptions(DOCOPTIONS& options);
    // Apply and OK write the page into `pOptions` and mark `pDoc` modified.
    void SetApplyTarget(DOCOPTIONS* pOptions, CDocument* pDoc);
    // FALSE keeps the sheet open: a password switched on but empty (unless the user agrees to
    // switch it off), a confirmation that differs, a password longer than its field holds.
    BOOL DataIsCorrect();

    // Scrambles `text` into `field` of `size` bytes with `key`; FALSE (the field unchanged) when
    // the text does not fit (size below its length + 2). Bytes after the text are cleared.
    static BOOL WriteEncodingBuffer(const CString& key, BYTE* field, int size, const CString& text);
    // The text of a scrambled field; empty for a damaged one.
    static CString GetDecodeString(const CString& key, const BYTE* field, int size);
    // This installation's key; made and stored on first use.
    static CString GetPasswordKey();
    // The longest password a field of `size` bytes holds.
    static int MaxPasswordBytes(int size) { return size - 2; }

    BOOL m_bSecurity = FALSE;
    BOOL m_bPassword1 = FALSE;
    BOOL m_bPassword2 = FALSE;
    CString m_strPassword1, m_strPassword1Confirm, m_strPassword2, m_strPassword2Confirm;
    BOOL m_bPermissions[4] = {FALSE, FALSE, FALSE, FALSE};
    int m_nPDFOption = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnSwitchChanged();
    void OnValueChanged();
    // Enables the controls by the three switches.
    void UpdateEnabledState();
    // The questions and messages of DataIsCorrect (a seam for tests).
    virtual int AskUser(UINT nMessage, UINT nCaption, UINT nType);
    // The key's storage, in the program's registry key.
    static BOOL ReadStoredKey(BYTE* key, int size);
    static BOOL WriteStoredKey(const BYTE* key, int size);
    DECLARE_MESSAGE_MAP()

    DOCOPTIONS* m_pApplyTo = nullptr;
    CDocument* m_pDoc = nullptr;
};
