// CWinApp settings: the registry key of the program (or its INI file) and the recent-file list.
#include "fwwinapp.h"
#include "fwhandles.h"
#include <string>
#include <vector>

namespace {

HKEY CreateKey(HKEY parent, const char* name) {
    HKEY key = nullptr;
    DWORD disp = 0;
    if (::RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                          &disp) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

}  // namespace

void CWinApp::SetRegistryKey(const char* lpszRegistryKey) {
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = lpszRegistryKey ? _strdup(lpszRegistryKey) : nullptr;
    // Under a registry key the settings belong to the application's name.
    free((void*)m_pszProfileName);
    m_pszProfileName = _strdup(m_pszAppName ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

// The key path under HKEY_CURRENT_USER, made in one call: a settings read is then one open, the
// read and one close (opening each level on its own cost four opens and four closes).
HKEY CWinApp::GetSectionKey(const char* lpszSection) {
    if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
    std::string path = "Software";
    for (const char* part : {(const char*)m_pszRegistryKey, (const char*)m_pszProfileName, lpszSection})
        if (part && *part) path.append("\\").append(part);
    return CreateKey(HKEY_CURRENT_USER, path.c_str());
}

// An empty section is the application's key itself.
HKEY CWinApp::GetAppRegistryKey() { return GetSectionKey(nullptr); }

UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault) {
    if (!m_pszRegistryKey)
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    ScopedRegKey section(GetSectionKey(lpszSection));
    DWORD value = (DWORD)nDefault;
    QueryRegDword(section.Get(), lpszEntry, value);
    return value;
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue) {
    if (!m_pszRegistryKey) {
        char text[16];
        wsprintfA(text, "%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    ScopedRegKey section(GetSectionKey(lpszSection));
    if (!section) return FALSE;
    DWORD value = (DWORD)nValue;
    return ::RegSetValueExA(section.Get(), lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof value) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault) {
    CString def(lpszDefault);
    if (!m_pszRegistryKey) {
        std::vector<char> buf(4096);
        DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, def, buf.data(), (DWORD)buf.size(),
                                             m_pszProfileName);
        return CString(buf.data(), (int)n);
    }
    ScopedRegKey section(GetSectionKey(lpszSection));
    if (!section) return def;
    // Most values fit the first buffer: one read; a longer one is read again at its size.
    DWORD type = 0;
    std::vector<char> buf(260, '\0');
    DWORD size = (DWORD)buf.size() - 1;
    LONG r = ::RegQueryValueExA(section.Get(), lpszEntry, nullptr, &type, (LPBYTE)buf.data(), &size);
    if (r == ERROR_MORE_DATA) {
        buf.assign(size + 1, '\0');
        r = ::RegQueryValueExA(section.Get(), lpszEntry, nullptr, &type, (LPBYTE)buf.data(), &size);
    }
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return def;
    return CString(buf.data());
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue) {
    if (!m_pszRegistryKey)
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (!lpszEntry) {
        if (!lpszSection || !*lpszSection) return FALSE;   // never the application's whole key
        ScopedRegKey app(GetAppRegistryKey());
        if (!app) return FALSE;
        // The section with all its subkeys (advapi32: the start loads no shell library for it).
        LONG r = ::RegDeleteTreeA(app.Get(), lpszSection);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    ScopedRegKey section(GetSectionKey(lpszSection));
    if (!section) return FALSE;
    if (!lpszValue) {
        LONG r = ::RegDeleteValueA(section.Get(), lpszEntry);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    return ::RegSetValueExA(section.Get(), lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                            (DWORD)strlen(lpszValue) + 1) == ERROR_SUCCESS;
}

// In an INI file a binary value is kept as text, two letters per byte.
BOOL CWinApp::GetProfileBinary(const char* lpszSection, const char* lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    *ppData = nullptr;
    *pBytes = 0;
    if (!m_pszRegistryKey) {
        CString text = GetProfileString(lpszSection, lpszEntry);
        int n = text.GetLength() / 2;
        if (n == 0) return FALSE;
        LPBYTE data = new BYTE[n];
        for (int i = 0; i < n; ++i) {
            int hi = text[2 * i] - 'A', lo = text[2 * i + 1] - 'A';
            if (hi < 0 || hi > 15 || lo < 0 || lo > 15) {
                delete[] data;
                return FALSE;
            }
            data[i] = (BYTE)((hi << 4) | lo);
        }
        *ppData = data;
        *pBytes = (UINT)n;
        return TRUE;
    }
    ScopedRegKey section(GetSectionKey(lpszSection));
    if (!section) return FALSE;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(section.Get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
        return FALSE;
    LPBYTE data = new BYTE[size ? size : 1];
    if (::RegQueryValueExA(section.Get(), lpszEntry, nullptr, &type, data, &size) != ERROR_SUCCESS) {
        delete[] data;
        return FALSE;
    }
    *ppData = data;
    *pBytes = size;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const char* lpszSection, const char* lpszEntry, LPBYTE pData, UINT nBytes) {
    if (!m_pszRegistryKey) {
        std::string text;
        for (UINT i = 0; i < nBytes; ++i) {
            text += (char)('A' + (pData[i] >> 4));
            text += (char)('A' + (pData[i] & 15));
        }
        return WriteProfileString(lpszSection, lpszEntry, text.c_str());
    }
    ScopedRegKey section(GetSectionKey(lpszSection));
    if (!section) return FALSE;
    return ::RegSetValueExA(section.Get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0) return;
    if (nMaxMRU > 16) nMaxMRU = 16;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", (int)nMaxMRU);
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(const char* lpszPathName) {
    if (m_pRecentFileList && lpszPathName) m_pRecentFileList->Add(lpszPathName);
}

CRecentFileList::CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {
    m_arrNames.SetSize(nSize > 0 ? nSize : 0);
}

void CRecentFileList::Add(const char* lpszPathName) {
    if (!lpszPathName || !*lpszPathName || GetSize() == 0) return;
    char full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameA(lpszPathName, sizeof full, full, nullptr);
    CString path = (n > 0 && n < sizeof full) ? CString(full) : CString(lpszPathName);
    int found = GetSize() - 1;
    for (int i = 0; i < GetSize(); ++i)
        if (m_arrNames[i].CompareNoCase(path) == 0) {
            found = i;
            break;
        }
    for (int i = found; i > 0; --i) m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    for (int i = nIndex; i < GetSize() - 1; ++i) m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[GetSize() - 1].Empty();
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    int k = 0;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1 + (int)m_nStart);
        m_arrNames[i].Empty();
        CString name = app->GetProfileString(m_strSectionName, entry);
        if (!name.IsEmpty()) m_arrNames[k++] = name;
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // Entries that were removed must not come back at the next start.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < GetSize(); ++i) {
        if (m_arrNames[i].IsEmpty()) continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1 + (int)m_nStart);
        app->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, const char* lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    strName.Empty();
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames.GetAt(nIndex).IsEmpty()) return FALSE;
    CString path = m_arrNames.GetAt(nIndex);
    // A file in the current folder is shown by its name.
    if (lpszCurDir && nCurDir > 0 && path.GetLength() > nCurDir &&
        CString(path.Left(nCurDir)).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        CString rest = path.Mid(nCurDir);
        if (rest[0] == '\\') rest = rest.Mid(1);
        if (rest.Find('\\') < 0) path = rest;
    }
    int maxLen = m_nMaxDisplayLength;
    if (maxLen <= 0 || path.GetLength() <= maxLen) {
        strName = path;
        return TRUE;
    }
    // Keep the root and as many of the last parts as fit: "C:\...\dir\file.ext".
    int slash = path.ReverseFind('\\');
    CString fileName = slash >= 0 ? path.Mid(slash + 1) : path;
    int rootEnd = path.Find('\\');
    CString root = rootEnd >= 0 ? path.Left(rootEnd + 1) : CString();
    CString tail = fileName;
    CString rest = slash >= 0 ? path.Left(slash) : CString();
    for (;;) {
        int prev = rest.ReverseFind('\\');
        if (prev <= rootEnd) break;
        CString part = rest.Mid(prev + 1);
        if (root.GetLength() + 4 + part.GetLength() + 1 + tail.GetLength() > maxLen) break;
        tail = part + "\\" + tail;
        rest = rest.Left(prev);
    }
    CString shortName = root + "...\\" + tail;
    if (shortName.GetLength() > maxLen && bAtLeastName) shortName = fileName;
    strName = shortName;
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) {
        pCmdUI->Enable(!m_arrNames[0].IsEmpty());
        return;
    }
    if (m_strOriginal.IsEmpty()) menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    for (int i = 0; i < GetSize(); ++i) menu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);

    if (GetSize() == 0 || m_arrNames[0].IsEmpty()) {
        menu->InsertMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID, m_strOriginal);
        pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
        pCmdUI->Enable(FALSE);
        return;
    }
    char cur[MAX_PATH];
    DWORD n = ::GetCurrentDirectoryA(sizeof cur, cur);
    if (n == 0 || n >= sizeof cur) cur[0] = '\0';
    UINT index = pCmdUI->m_nIndex;
    UINT id = pCmdUI->m_nID;
    for (int i = 0; i < GetSize() && !m_arrNames[i].IsEmpty(); ++i) {
        CString name;
        GetDisplayName(name, i, cur, (int)strlen(cur));
        name.Replace("&", "&&");
        CString text;
        if (i < 9) text.Format("&%d %s", i + 1, (const char*)name);
        else text.Format("%d %s", i + 1, (const char*)name);
        menu->InsertMenu(index++, MF_BYPOSITION | MF_STRING, id++, text);
    }
    // The menu update goes on after the last item added.
    pCmdUI->m_nIndex = index - 1;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}
