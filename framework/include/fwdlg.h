// CDialog and dialog data exchange.
//
// A dialog comes from a dialog template (a resource of the resource module, else the program
// file, or a template in memory). The object is bound to the dialog window when the window
// receives WM_INITDIALOG; OnInitDialog then moves the members into the controls
// (UpdateData(FALSE)) and OnOK reads and validates them back (UpdateData(TRUE)) before the
// dialog ends. DoModal runs its own message loop, so PreTranslateMessage sees the dialog's
// messages.
//
// A top-level dialog that does not place itself opens centred on its owner (on the screen's
// work area when the owner is hidden or minimised): its template asks for no position of its
// own (x and y 0, neither DS_CENTER nor DS_CENTERMOUSE nor DS_ABSALIGN), and OnInitDialog
// neither moved nor showed it.
#pragma once
#include "fwwnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(const char* lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless dialogs; the caller destroys them with DestroyWindow.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(const char* lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Makes the next DoModal use a template in memory (which must stay valid until then).
    BOOL InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Shows the dialog modally; the value given to EndDialog, or -1 when it could not be shown.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Creates the dialog window from a template and binds it; FALSE on failure.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    // The template named by m_lpszTemplateName (or the one in memory) and its module.
    LPCDLGTEMPLATEA LoadDlgTemplate(HINSTANCE* phInst) const;
    HWND PreModal();
    LRESULT HandleInitDialog(WPARAM, LPARAM);

    const char* m_lpszTemplateName = nullptr;   // a name, or MAKEINTRESOURCE of the id
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATEA m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModal = FALSE;

private:
    // The template of the window being created, while CreateDlgIndirect runs.
    LPCDLGTEMPLATEA m_lpCreatingTemplate = nullptr;

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of framework dialogs: binds the object at WM_INITDIALOG (lParam is
// the CDialog) and leaves every other message to the default dialog processing.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// One data exchange between a window's members and its controls. A failed validation shows
// its message, puts the focus on the control and throws CUserException (UpdateData returns
// FALSE then).
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;     // TRUE: controls to members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control nIDC of the dialog (remembered for a following DDV check). A missing
    // control is a program error: CNotSupportedException.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (the buttons up to the next WS_GROUP control);
// value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Loading selects the first item that begins with value (or puts value into the edit part).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
// Binds rControl to the dialog's control nIDC (subclassing it) the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks of the value just exchanged (call right after its DDX_Text); they check only
// when reading the controls.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// Limits the edit control to nChars when loading; refuses a longer text when reading.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
