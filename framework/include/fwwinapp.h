// CWinApp: the one application object of a program, its settings in the registry, the
// recent-file list, the command line, document templates and the printer selection.
//
// The program defines one global object of a CWinApp subclass; the framework's WinMain
// (fwwinmain.cpp) initialises it, calls InitInstance and runs the message loop.
//
// The name members (m_pszAppName, m_pszProfileName, m_pszRegistryKey, m_pszHelpFilePath,
// m_pszExeName) are malloc'd strings the application owns and frees; a program that replaces
// one frees the old value and assigns a _strdup'ed one.
#pragma once
#include "fwthread.h"
#include "fwcoll.h"
#include "fwapp.h"

class CDocTemplate;
class CDocument;
class CPrintDialog;

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    // One argument of the command line: bFlag when it began with '/' or '-' (removed),
    // bLast for the last one.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

#define AFX_ABBREV_FILENAME_LEN 30

// The most recently used files, kept in the profile section `section` as values named by
// `entryFormat` ("File%d", numbered from 1).
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    // The capacity; unused entries are empty.
    int GetSize() const { return m_arrNames.GetSize(); }
    CString& operator[](int nIndex) { return m_arrNames[nIndex]; }
    // Moves the file (by its full path, compared without letter case) to the top.
    virtual void Add(const char* lpszPathName);
    virtual void Remove(int nIndex);
    // The name as a menu shows it: without lpszCurDir when the file lies there, shortened to
    // the display length ("C:\...\dir\file.ext"). FALSE for an empty entry.
    BOOL GetDisplayName(CString& strName, int nIndex, const char* lpszCurDir, int nCurDir,
                        BOOL bAtLeastName = TRUE) const;
    // Replaces the menu item of pCmdUI (ID_FILE_MRU_FILE1) with one item per file; with no
    // file the original item stays, disabled.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    CStringArray m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;   // the text of the menu item the list replaces
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    HINSTANCE m_hPrevInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    const char* m_pszAppName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;
    const char* m_pszHelpFilePath = nullptr;   // the program file's path with ".HLP"
    const char* m_pszExeName = nullptr;        // the program file's name without extension
    CRecentFileList* m_pRecentFileList = nullptr;
    HGLOBAL m_hDevMode = nullptr;    // the selected printer (null: the system's default)
    HGLOBAL m_hDevNames = nullptr;
    CCommandLineInfo* m_pCmdInfo = nullptr;   // set while a print command of the command line runs
    ATOM m_atomApp = 0;              // DDE service and topic, set by EnableShellOpen
    ATOM m_atomSystemTopic = 0;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    virtual int DoMessageBox(const char* lpszPrompt, UINT nType, UINT nIDPrompt);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // Runs one command a shell sent by DDE ("[open(\"file\")]" and the like); TRUE when known.
    virtual BOOL OnDDECommand(char* lpszCommand);

    // Settings: HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, integers as
    // REG_DWORD, strings as REG_SZ, binary values as REG_BINARY. Without a registry key the
    // INI file m_pszProfileName is used.
    void SetRegistryKey(const char* lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // Open keys the caller closes; null without a registry key or on failure.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(const char* lpszSection);
    UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    CString GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault = nullptr);
    // A null entry deletes the whole section, a null value deletes the entry.
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
    // *ppData is new[]'ed (the caller delete[]s it); FALSE, null and 0 when missing.
    BOOL GetProfileBinary(const char* lpszSection, const char* lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(const char* lpszSection, const char* lpszEntry, LPBYTE pData, UINT nBytes);
    // Creates the recent-file list of nMaxMRU entries (at most 16) and reads it.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(const char* lpszPathName);

    // Shell: command line, DDE and file-type registration.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void EnableShellOpen();
    // Registers each template's document type under HKEY_CLASSES_ROOT: its name, the open
    // command (by DDE after EnableShellOpen), and with bCompat the print commands and icon.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);   // the application deletes it at the end
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // Opens the file with the template that suits it best, or activates the document that
    // has it open already; null on failure (reported).
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();
    // The file dialog for the templates' file types; TRUE and the chosen name on OK.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // Printer selection.
    // The selected printer (the system's default when none is selected) into pPrintDlg's
    // hDevMode and hDevNames, which stay the application's; FALSE without any printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
    // Makes the two handles the application's printer; null handles select the default.
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    BOOL CreatePrinterDC(CDC& dc);
    INT_PTR DoPrintDialog(CPrintDialog* pPD);

    // Commands (named in map entries as CWinApp::OnFileNew and so on).
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnHelp();
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

protected:
    // Every use of the printer selection passes here first (the system's default printer is
    // chosen when none is selected, or always with bForceDefaults): an application that
    // prepares its printer late finishes that here.
    virtual void UpdatePrinterSelection(BOOL bForceDefaults);
    // Fills the names from the program file (called by AfxWinInit).
    void SetCurrentHandles();
    friend BOOL AfxWinInit(HINSTANCE, HINSTANCE, LPSTR, int);
    friend class CFrameWnd;

    CPtrList m_templateList;
    int m_nCmdShowAfterDde = -1;   // the show command kept while a /dde start waits for its command

    DECLARE_MESSAGE_MAP()
};

// Parses argv[1..argc-1] into rCmdInfo: arguments beginning with '/' or '-' are flags. This
// is what CWinApp::ParseCommandLine does with the program's own arguments.
void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, int argc, const char* const* argv);

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Runs the application object: AfxWinInit, InitApplication, InitInstance and Run (or
// ExitInstance when InitInstance fails); the program's exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

BOOL AfxOleInit();
void AfxEnableControlContainer();
// Loads the rich-edit control libraries (riched20 and riched32).
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
