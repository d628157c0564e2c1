// Property sheets and pages over the Win32 property sheet. A page is a dialog whose object is
// bound when its window is first shown; the sheet's notifications become the page's
// overridables (OnSetActive, OnKillActive, OnApply, the wizard buttons).
#pragma once
#include "fwdlg.h"
#include "fwctrl.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(const char* lpszTemplateName, UINT nIDCaption = 0);

    PROPSHEETPAGEA m_psp;

    void CancelToClose();
    void SetModified(BOOL bChanged = TRUE);
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    // TRUE accepts the activation (the first one shows the members, later ones refresh them).
    virtual BOOL OnSetActive();
    // TRUE lets the page go (the controls are read and validated).
    virtual BOOL OnKillActive();
    // The sheet's OK or Apply: OnOK, TRUE.
    virtual BOOL OnApply();
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnQueryCancel();
    // 0 goes to the neighbouring page, -1 stays, a dialog template id goes to that page.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // TRUE lets the wizard finish.
    virtual BOOL OnWizardFinish();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void CommonConstruct(const char* lpszTemplateName, UINT nIDCaption);
    // Prepares m_psp (template in memory from the resource module) before the sheet is shown.
    BOOL PreparePage();
    CPropertySheet* GetSheet() const;

    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;

    friend class CPropertySheet;
    friend INT_PTR CALLBACK AfxPropPageDlgProc(HWND, UINT, WPARAM, LPARAM);
};

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(const char* pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADERA m_psh;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    // A wizard titles itself after the page it shows once that page is active, so a title set
    // while a page becomes active is set again when the change is done.
    void SetTitle(const char* lpszText, UINT nStyle = 0);
    void SetWizardMode();
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(const char* lpszText);
    CTabCtrl* GetTabControl() const;
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);

    // IDOK (ID_WIZFINISH for a wizard) when the sheet was closed by OK or Finish, IDCANCEL
    // when cancelled, -1 when it could not be shown.
    virtual INT_PTR DoModal();
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);

protected:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    // Fills m_psh with the pages; FALSE when a page cannot be prepared.
    BOOL BuildPages(std::vector<HPROPSHEETPAGE>& pages);

    LRESULT OnTitleAgain(WPARAM wParam, LPARAM lParam);

    CPtrArray m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModeless = FALSE;
    DECLARE_MESSAGE_MAP()
};

#ifndef ID_WIZFINISH
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif
