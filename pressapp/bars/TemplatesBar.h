// CTemplatesBar: the templates bar (dialog 252), docked at the bottom. One tab per template
// file of the templates folder, in list order; a click starts a new document from the
// template or merges it into the active document, and a context menu opens or deletes it.
#pragma once
#include "fw.h"

class CLeafmarkDoc;

class CTemplatesBar : public CDialogBar {
public:
    struct _TEMPLATE {
        CString strName;   // file name with extension, no folder
    };

    ~CTemplatesBar() override;

    BOOL Create(CWnd* pParent);
    // The application's templates folder, without a trailing backslash; empty on failure.
    CString GetTemplateDir();
    // Appends one entry per template file of the folder, in the order the system lists them.
    BOOL LoadTemplates();
    // A new last tab for a template file of the templates folder, unless its name is listed.
    void AddTemplate(const char* path);
    // Some entry's name equals the path's file name (byte by byte).
    BOOL IsExists(const char* path);
    void CreateDocument(int nIndex);
    void OpenTemplate(int nIndex);
    // Asks, then deletes the entry's file from the templates folder with its entry and tab.
    void DeleteTemplate(int nIndex);
    // The templates folder, a backslash and the entry's name; empty without such an entry.
    CString GetTemplatePath(int nIndex);
    CLeafmarkDoc* GetActiveDoc();
    // The templates folder and the first "templ%.3d.<extension>" that no entry has.
    CString GetNewTemplateFileName();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    int GetTabCount() const;
    int GetSelectedTab() const;
    CString GetTabText(int nIndex) const;
    int GetTemplateCount() const { return (int)m_Templates.GetCount(); }
    int GetRClickIndex() const { return m_nRClickIndex; }
    int GetLastChoice() const { return m_nLastChoice; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnClickTemplatesTab(NMHDR* pHeader, LRESULT* pResult);
    void OnRclickTemplatesTab(NMHDR* pHeader, LRESULT* pResult);
    void OnTemplatemenuOpen();
    void OnTemplatebarDelete();
    DECLARE_MESSAGE_MAP()

private:
    HWND GetTab() const;
    _TEMPLATE* GetEntry(int nIndex) const;
    void AppendTab(const CString& name);
    void SelectNoTab();
    // The folder part of `path` is the templates folder.
    BOOL IsInTemplateDir(const CString& path);

    CTypedPtrList<CPtrList, _TEMPLATE*> m_Templates;
    int m_nRClickIndex = -1;
    int m_nLastChoice = 0;
};
