// CWinApp: the application object, its start and message loop, message boxes and help.
#include "fwwinapp.h"
#include "fwdoctempl.h"
#include "fwview.h"
#include "fwstate.h"
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

extern const char* const* g_fwAppNameSlot;   // lets AfxGetAppName read m_pszAppName

// The program's WinMain lives in a file of its own (console test programs do not want it);
// referring to it from here makes every program with an application object link it.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
int (WINAPI* volatile g_fwEntryPoint)(HINSTANCE, HINSTANCE, LPSTR, int) = &WinMain;

namespace {
CWinApp* g_pApp = nullptr;
bool g_bOleInitialized = false;

char* Dup(const char* s) { return s ? _strdup(s) : nullptr; }
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() {
    CWinThread* t = AfxGetThread();
    return t ? t->GetMainWnd() : nullptr;
}

CWinApp::CWinApp(const char* lpszAppName) {
    g_pApp = this;
    g_fwAppNameSlot = &m_pszAppName;
    m_pszAppName = Dup(lpszAppName);
    m_nThreadID = ::GetCurrentThreadId();
    AfxSetAppThread(this);
}

CWinApp::~CWinApp() {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
    delete m_pRecentFileList;
    if (m_hDevMode) ::GlobalFree(m_hDevMode);
    if (m_hDevNames) ::GlobalFree(m_hDevNames);
    if (m_atomApp) ::GlobalDeleteAtom(m_atomApp);
    if (m_atomSystemTopic) ::GlobalDeleteAtom(m_atomSystemTopic);
    free((void*)m_pszAppName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszProfileName);
    free((void*)m_pszHelpFilePath);
    free((void*)m_pszExeName);
    if (g_fwAppNameSlot == &m_pszAppName) g_fwAppNameSlot = nullptr;
    if (g_pApp == this) g_pApp = nullptr;
    AfxSetAppThread(nullptr);
}

void CWinApp::SetCurrentHandles() {
    char path[MAX_PATH * 2] = {};
    DWORD n = ::GetModuleFileNameA(m_hInstance ? m_hInstance : AfxGetInstanceHandle(), path, sizeof path);
    if (n == 0 || n >= sizeof path) path[0] = '\0';
    CString full(path);
    int slash = full.ReverseFind('\\');
    CString fileName = slash >= 0 ? full.Mid(slash + 1) : full;
    int dot = fileName.ReverseFind('.');
    CString baseName = dot >= 0 ? fileName.Left(dot) : fileName;
    int pathDot = full.ReverseFind('.');
    CString help = (pathDot > slash ? full.Left(pathDot) : full) + ".HLP";

    if (!m_pszExeName) m_pszExeName = Dup(baseName);
    if (!m_pszHelpFilePath) m_pszHelpFilePath = Dup(help);
    if (!m_pszAppName) {
        CString title;
        if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) m_pszAppName = Dup(title);
        else m_pszAppName = Dup(baseName);
    }
    if (!m_pszProfileName) m_pszProfileName = Dup(baseName + ".INI");
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    AfxSetInstanceHandle(hInstance);
    CWinApp* app = AfxGetApp();
    if (app) {
        app->m_hInstance = hInstance;
        app->m_hPrevInstance = hPrevInstance;
        app->m_lpCmdLine = lpCmdLine;
        app->m_nCmdShow = nCmdShow;
        app->m_nThreadID = ::GetCurrentThreadId();
        app->SetCurrentHandles();
    }
    AfxInitCommonControls(ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    int result = -1;
    try {
        if (AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && app->InitApplication()) {
            if (!app->InitInstance()) {
                if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
                result = app->ExitInstance();
            } else {
                result = app->Run();
            }
        }
    } catch (...) {
        result = -1;
    }
    CWnd::DeleteTempMap();
    if (g_bOleInitialized) {
        ::OleUninitialize();
        g_bOleInitialized = false;
    }
    return result;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    if (!m_pCmdInfo || m_pCmdInfo->m_nShellCommand != CCommandLineInfo::AppUnregister) SaveStdProfileSettings();
    return (int)m_msgCur.wParam;
}

int CWinApp::Run() {
    // A program that started without a main window has nothing to wait for.
    if (!m_pMainWnd) ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int CWinApp::DoMessageBox(const char* lpszPrompt, UINT nType, UINT) {
    HWND owner = nullptr;
    if (m_pMainWnd && m_pMainWnd->m_hWnd) owner = ::GetLastActivePopup(m_pMainWnd->m_hWnd);
    if (!owner) owner = ::GetActiveWindow();
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK: case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO: case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    return ::MessageBoxA(owner, lpszPrompt, m_pszAppName ? m_pszAppName : "", nType);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    ::WinHelpA(AfxGetSafeHwnd(m_pMainWnd), m_pszHelpFilePath, nCmd, dwData);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (CWinApp* app = AfxGetApp()) ::WinHelpA(m_hWnd, app->m_pszHelpFilePath, nCmd, dwData);
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText ? lpszText : "", nType, nIDHelp);
    return ::MessageBoxA(::GetActiveWindow(), lpszText ? lpszText : "", AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelp() { WinHelp(0, HELP_CONTENTS); }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (!pTemplate) return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(const_cast<CPtrList&>(m_templateList).GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
    if (!lpszFileName || !*lpszFileName) return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
        }
        if (c == CDocTemplate::yesAlreadyOpen) {
            openDoc = match;
            break;
        }
    }
    if (openDoc) {
        POSITION pos = openDoc->GetFirstViewPosition();
        if (pos) {
            CView* view = openDoc->GetNextView(pos);
            if (CFrameWnd* frame = view->GetParentFrame()) frame->ActivateFrame();
        }
        return openDoc;
    }
    if (!best) {
        AfxMessageBox("Failed to open document.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    return best->OpenDocumentFile(lpszFileName);
}

BOOL CWinApp::SaveAllModified() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() {
    int n = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        for (POSITION d = t->GetFirstDocPosition(); d; t->GetNextDoc(d)) ++n;
    }
    return n;
}

void CWinApp::OnFileNew() {
    POSITION pos = GetFirstDocTemplatePosition();
    if (!pos) return;
    // With several document types the first one is made; the program has one.
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString name;
    if (!DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    int index = (int)nID - ID_FILE_MRU_FILE1;
    if (index < 0 || index >= m_pRecentFileList->GetSize()) return FALSE;
    CString name = (*m_pRecentFileList)[index];
    if (name.IsEmpty()) return TRUE;
    if (!OpenDocumentFile(name)) m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL AfxOleInit() {
    if (g_bOleInitialized) return TRUE;
    if (FAILED(::OleInitialize(nullptr))) return FALSE;
    g_bOleInitialized = true;
    return TRUE;
}

void AfxEnableControlContainer() {}

BOOL AfxInitRichEdit2() { return ::LoadLibraryA("riched20.dll") != nullptr; }

BOOL AfxInitRichEdit() {
    BOOL v2 = AfxInitRichEdit2();
    BOOL v1 = ::LoadLibraryA("riched32.dll") != nullptr;
    return v1 || v2;
}

// The wait cursor is one for the whole program, so any command target can switch it.
CWaitCursor::CWaitCursor() { CCmdTarget().BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { CCmdTarget().EndWaitCursor(); }
void CWaitCursor::Restore() { CCmdTarget().RestoreWaitCursor(); }
