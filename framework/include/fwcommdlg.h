// Common dialogs: file open/save and printer.
#pragma once
#include "fwdlg.h"
#include "fwcoll.h"
#include <commdlg.h>
#include <string>
#include <vector>

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

protected:
    // The window that owns a common dialog: the parent's top-level window, or the main window.
    HWND OwnerWindow() const;
};

// GetOpenFileName / GetSaveFileName. The filter is in the '|'-separated form
// "Text (*.txt)|*.txt|All Files (*.*)|*.*||". The object is bound to the dialog's hook
// window (a child of the common dialog), so GetParent() reaches the dialog's own controls.
class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    OPENFILENAMEA m_ofn;

    // IDOK when a file was chosen, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // Walks the chosen files of a multiple selection.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

protected:
    BOOL OnInitDialog() override;
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();
    // Nonzero refuses the chosen name (the dialog stays open).
    virtual BOOL OnFileNameOK();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    BOOL m_bOpenFileDialog;
    std::string m_strFilter;       // the filter with NULs between its parts
    std::string m_strDefExt;
    std::vector<char> m_fileBuffer;
    char m_szFileTitle[MAX_PATH] = {};

    friend UINT_PTR CALLBACK FwFileDialogHook(HWND, UINT, WPARAM, LPARAM);
};

// PrintDlg. The device mode and names handles belong to whoever passed them in (the
// application's printer selection); the printer context of PD_RETURNDC belongs to the dialog
// object until taken (m_pd.hDC = null).
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLGA m_pd;

    INT_PTR DoModal() override;
    // The default printer's settings without a dialog; FALSE when there is no printer.
    BOOL GetDefaults();
    LPDEVMODEA GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A context for the printer of m_pd's handles (kept in m_pd.hDC).
    HDC CreatePrinterDC();
    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

private:
    CString DevNamesPart(int part) const;
};
