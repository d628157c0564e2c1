// The shell side of the application: command line, shell commands by DDE, file types.
#include "fwwinapp.h"
#include "fwhandles.h"
#include "fwdoctempl.h"
#include "fwview.h"
#include <cstdlib>

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    if (!pszParam) pszParam = "";
    if (bFlag) {
        if (lstrcmpiA(pszParam, "pt") == 0) m_nShellCommand = FilePrintTo;
        else if (lstrcmpiA(pszParam, "p") == 0) m_nShellCommand = FilePrint;
        else if (lstrcmpiA(pszParam, "dde") == 0) m_nShellCommand = FileDDE;
        else if (lstrcmpiA(pszParam, "Embedding") == 0) m_bRunEmbedded = TRUE;
        else if (lstrcmpiA(pszParam, "Automation") == 0) m_bRunAutomated = TRUE;
        else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0)
            m_nShellCommand = AppUnregister;
    } else {
        // The file, then for /pt the printer, its driver and its port.
        if (m_strFileName.IsEmpty()) m_strFileName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = pszParam;
    }
    if (bLast) {
        if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
        m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
    }
}

void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* param = argv[i] ? argv[i] : "";
        BOOL flag = (param[0] == '-' || param[0] == '/');
        rCmdInfo.ParseParam(flag ? param + 1 : param, flag, i == argc - 1);
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) { AfxParseCommandLine(rCmdInfo, __argc, __argv); }

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    BOOL result = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
        if (!m_pMainWnd) result = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) result = FALSE;
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Print without showing anything, then end.
        m_nCmdShow = SW_HIDE;
        CDocument* doc = OpenDocumentFile(rCmdInfo.m_strFileName);
        if (doc && m_pMainWnd) {
            m_pCmdInfo = &rCmdInfo;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_pCmdInfo = nullptr;
        }
        result = FALSE;
        break;
    }
    case CCommandLineInfo::FileDDE:
        // The shell sends the command by DDE; the window stays hidden until it comes.
        m_nCmdShowAfterDde = m_nCmdShow;
        m_nCmdShow = SW_HIDE;
        break;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        result = FALSE;
        break;
    case CCommandLineInfo::FileNothing:
    default:
        break;
    }
    return result;
}

void CWinApp::EnableShellOpen() {
    if (m_atomApp) return;
    m_atomApp = ::GlobalAddAtomA(m_pszExeName ? m_pszExeName : "");
    m_atomSystemTopic = ::GlobalAddAtomA("system");
}

namespace {

CString ModulePath() {
    char path[MAX_PATH * 2] = {};
    DWORD n = ::GetModuleFileNameA(AfxGetInstanceHandle(), path, sizeof path);
    return (n > 0 && n < sizeof path) ? CString(path) : CString();
}

BOOL SetRegValue(const char* keyPath, const char* value, const char* valueName = nullptr) {
    ScopedRegKey key;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                          key.Receive(), nullptr) != ERROR_SUCCESS)
        return FALSE;
    return ::RegSetValueExA(key.Get(), valueName, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1) ==
           ERROR_SUCCESS;
}

CString GetRegValue(const char* keyPath) {
    char buf[512] = {};
    LONG size = sizeof buf;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, keyPath, buf, &size) != ERROR_SUCCESS) return CString();
    return CString(buf);
}

}  // namespace

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    CString exe = ModulePath();
    if (exe.IsEmpty()) return;
    CString quoted = "\"" + exe + "\"";
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString typeId, typeName, ext;
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
        if (!t->GetDocString(typeName, CDocTemplate::regFileTypeName) || typeName.IsEmpty()) typeName = typeId;
        if (!SetRegValue(typeId, typeName)) continue;
        if (bCompat) {
            SetRegValue(typeId + "\\DefaultIcon", quoted + ",0");
            SetRegValue(typeId + "\\shell\\print\\command", quoted + " /p \"%1\"");
            SetRegValue(typeId + "\\shell\\printto\\command", quoted + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        if (m_atomApp) {
            SetRegValue(typeId + "\\shell\\open\\command", quoted + " /dde");
            SetRegValue(typeId + "\\shell\\open\\ddeexec", "[open(\"%1\")]");
            if (bCompat) {
                SetRegValue(typeId + "\\shell\\print\\ddeexec", "[print(\"%1\")]");
                SetRegValue(typeId + "\\shell\\printto\\ddeexec", "[printto(\"%1\",\"%2\",\"%3\",\"%4\")]");
            }
        } else {
            SetRegValue(typeId + "\\shell\\open\\command", quoted + " \"%1\"");
        }
        // The extension is given to the type only when no other program has it.
        if (t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() && ext[0] == '.') {
            CString current = GetRegValue(ext);
            if (current.IsEmpty()) SetRegValue(ext, typeId);
        }
    }
}

void CWinApp::UnregisterShellFileTypes() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString typeId, ext;
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
        if (t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() && ext[0] == '.' &&
            GetRegValue(ext) == typeId)
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, ext);
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, typeId);
    }
}

namespace {

// Splits `[verb("a","b",...)]` into the verb and its quoted arguments.
bool ParseDdeCommand(const char*& p, CString& verb, CStringArray& args) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '[') return false;
    ++p;
    const char* start = p;
    while (*p && *p != '(' && *p != ']') ++p;
    verb = CString(start, (int)(p - start));
    verb.Trim();
    args.RemoveAll();
    if (*p == '(') {
        ++p;
        for (;;) {
            while (*p == ' ' || *p == ',') ++p;
            if (*p == ')') { ++p; break; }
            if (*p == '"') {
                const char* s = ++p;
                while (*p && *p != '"') ++p;
                args.Add(CString(s, (int)(p - s)));
                if (*p == '"') ++p;
            } else {
                const char* s = p;
                while (*p && *p != ',' && *p != ')') ++p;
                CString a(s, (int)(p - s));
                a.Trim();
                args.Add(a);
            }
            if (!*p) return false;
        }
    }
    while (*p == ' ') ++p;
    if (*p != ']') return false;
    ++p;
    return true;
}

// The open document of the file, if any.
CDocument* FindOpenDocument(CWinApp* app, const char* path) {
    char full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameA(path, sizeof full, full, nullptr);
    CString name = (n > 0 && n < sizeof full) ? CString(full) : CString(path);
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = app->GetNextDocTemplate(pos);
        for (POSITION d = t->GetFirstDocPosition(); d;) {
            CDocument* doc = t->GetNextDoc(d);
            if (doc->GetPathName().CompareNoCase(name) == 0) return doc;
        }
    }
    return nullptr;
}

}  // namespace

BOOL CWinApp::OnDDECommand(char* lpszCommand) {
    const char* p = lpszCommand;
    BOOL handled = FALSE;
    CString verb;
    CStringArray args;
    while (ParseDdeCommand(p, verb, args)) {
        if (verb.CompareNoCase("open") == 0 && args.GetSize() >= 1) {
            if (m_nCmdShowAfterDde != -1 && m_pMainWnd) {
                m_pMainWnd->ShowWindow(m_nCmdShowAfterDde);
                m_pMainWnd->UpdateWindow();
                m_nCmdShowAfterDde = -1;
            }
            OpenDocumentFile(args[0]);
            handled = TRUE;
        } else if ((verb.CompareNoCase("print") == 0 && args.GetSize() >= 1) ||
                   (verb.CompareNoCase("printto") == 0 && args.GetSize() >= 4)) {
            CCommandLineInfo info;
            info.m_strFileName = args[0];
            info.m_nShellCommand = CCommandLineInfo::FilePrint;
            if (verb.CompareNoCase("printto") == 0) {
                info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
                info.m_strPrinterName = args[1];
                info.m_strDriverName = args[2];
                info.m_strPortName = args[3];
            }
            // A document the print command opened is closed again afterwards.
            bool wasOpen = FindOpenDocument(this, info.m_strFileName) != nullptr;
            CDocument* doc = OpenDocumentFile(info.m_strFileName);
            if (doc && m_pMainWnd) {
                m_pCmdInfo = &info;
                m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
                m_pCmdInfo = nullptr;
                if (!wasOpen) doc->OnCloseDocument();
            }
            handled = TRUE;
        } else {
            return FALSE;
        }
    }
    return handled;
}
