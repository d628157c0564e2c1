#include "TemplatesBar.h"
#include "Leafmark.h"
#include "LeafmarkDoc.h"
#include "MainFrm.h"
#include "MyProcs.h"
#include "NewDocTemplateDlg.h"
#include "ShellFiles.h"
#include "TabStrip.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CTemplatesBar, CDialogBar)
    ON_WM_SIZE()
    ON_NOTIFY(NM_CLICK, IDC_BAR_TABS, OnClickTemplatesTab)
    ON_NOTIFY(NM_RCLICK, IDC_BAR_TABS, OnRclickTemplatesTab)
    ON_COMMAND(ID_TEMPLATEMENU_OPEN, OnTemplatemenuOpen)
    ON_COMMAND(ID_TEMPLATEBAR_DELETE, OnTemplatebarDelete)
END_MESSAGE_MAP()

namespace {

// The full form of a folder, lower-cased for comparing; empty when it cannot be formed.
CString FullFolder(const CString& folder) {
    char full[MAX_PATH] = "";
    DWORD n = ::GetFullPathNameA(folder, MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return CString();
    CString result(full);
    if (!result.IsEmpty() && result[result.GetLength() - 1] != '\\') result += '\\';
    result.MakeLower();
    return result;
}

// A plain file name: no folder part and not a reference to a folder itself.
bool IsPlainName(const CString& name) {
    return !name.IsEmpty() && name.FindOneOf("\\/:") < 0 && name != "." && name != "..";
}

}  // namespace

CTemplatesBar::~CTemplatesBar() {
    while (!m_Templates.IsEmpty()) delete m_Templates.RemoveHead();
}

BOOL CTemplatesBar::Create(CWnd* pParent) {
    DEF_TRY("CTemplatesBar::Create")
        if (!CDialogBar::Create(pParent, IDD_TEMPLATESBAR, WS_VISIBLE | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC,
                                IDD_TEMPLATESBAR))
            return FALSE;
        CString dir = GetTemplateDir();
        if (!dir.IsEmpty()) ::CreateDirectoryA(dir, nullptr);
        LoadTemplates();
        for (POSITION pos = m_Templates.GetHeadPosition(); pos;) AppendTab(m_Templates.GetNext(pos)->strName);
        SelectNoTab();
        return TRUE;
    DEF_CATCH(FALSE)
}

CString CTemplatesBar::GetTemplateDir() {
    DEF_TRY("CTemplatesBar::GetTemplateDir")
        CLeafmarkApp* app = GetLeafmarkApp();
        return app ? app->GetTemplateDir() : CString();
    DEF_CATCH(CString())
}

BOOL CTemplatesBar::LoadTemplates() {
    DEF_TRY("CTemplatesBar::LoadTemplates")
        CString ext;
        ext.LoadString(IDS_TEMPLATE_EXTENSION);
        CString dir = GetTemplateDir();
        if (dir.IsEmpty() || ext.IsEmpty()) return TRUE;
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA(dir + "\\*." + ext, &found);
        if (find == INVALID_HANDLE_VALUE) return TRUE;
        do {
            // The pattern also meets longer extensions through their short names, and folders.
            CString name(found.cFileName);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            if (LowerExtension(name).CompareNoCase(ext) != 0) continue;
            _TEMPLATE* entry = new _TEMPLATE;
            entry->strName = name;
            m_Templates.AddTail(entry);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CTemplatesBar::IsInTemplateDir(const CString& path) {
    DEF_TRY("CTemplatesBar::IsInTemplateDir")
        CString dir = GetTemplateDir();
        CString folder = ExtractFilePath(path);
        if (dir.IsEmpty() || folder.IsEmpty()) return FALSE;
        CString a = FullFolder(dir), b = FullFolder(folder);
        return !a.IsEmpty() && a == b;
    DEF_CATCH(FALSE)
}

void CTemplatesBar::AddTemplate(const char* path) {
    DEF_TRY("CTemplatesBar::AddTemplate")
        if (!path) return;
        CString name = ExtractFileName(path);
        // A tab stands for a file of its name in the templates folder; a file saved elsewhere
        // would make the tab open, merge or delete a different file.
        if (!IsPlainName(name) || !IsInTemplateDir(path) || IsExists(path)) return;
        _TEMPLATE* entry = new _TEMPLATE;
        entry->strName = name;
        m_Templates.AddTail(entry);
        AppendTab(name);
        if (GetTabCount() == 1) {
            if (HWND tab = GetTab()) ::InvalidateRect(tab, nullptr, TRUE);
        }
        SelectNoTab();
    DEF_CATCH_VOID
}

BOOL CTemplatesBar::IsExists(const char* path) {
    DEF_TRY("CTemplatesBar::IsExists")
        if (!path) return FALSE;
        CString name = ExtractFileName(path);
        for (POSITION pos = m_Templates.GetHeadPosition(); pos;)
            if (IsSameFileName(m_Templates.GetNext(pos)->strName, name)) return TRUE;
        return FALSE;
    DEF_CATCH(FALSE)
}

CTemplatesBar::_TEMPLATE* CTemplatesBar::GetEntry(int nIndex) const {
    if (nIndex < 0) return nullptr;
    POSITION pos = m_Templates.FindIndex(nIndex);
    return pos ? m_Templates.GetAt(pos) : nullptr;
}

CString CTemplatesBar::GetTemplatePath(int nIndex) {
    DEF_TRY("CTemplatesBar::GetTemplatePath")
        _TEMPLATE* entry = GetEntry(nIndex);
        if (!entry) return CString();
        return GetTemplateDir() + "\\" + entry->strName;
    DEF_CATCH(CString())
}

void CTemplatesBar::CreateDocument(int nIndex) {
    DEF_TRY("CTemplatesBar::CreateDocument")
        CString path = GetTemplatePath(nIndex);
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!path.IsEmpty() && app) app->CreateDocFromTemplate(path);
    DEF_CATCH_VOID
}

void CTemplatesBar::OpenTemplate(int nIndex) {
    DEF_TRY("CTemplatesBar::OpenTemplate")
        CString path = GetTemplatePath(nIndex);
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!path.IsEmpty() && app) app->OpenDocumentFile(path);
    DEF_CATCH_VOID
}

void CTemplatesBar::DeleteTemplate(int nIndex) {
    DEF_TRY("CTemplatesBar::DeleteTemplate")
        _TEMPLATE* entry = GetEntry(nIndex);
        if (!entry) return;
        CString path = GetTemplatePath(nIndex);
        // Only a file of the templates folder is ever deleted, and only when the user agrees.
        if (!IsPlainName(entry->strName) || !IsInTemplateDir(path)) return;
        // The question holds one %s for the template's name.
        CString format, question;
        format.LoadString(IDP_DELETE_TEMPLATE);
        question.Format(format, (const char*)entry->strName);
        if (QuestionBoxYesNo(question) != IDYES) return;
        DWORD attributes = ::GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) return;
            // A file that stays (locked, read-only) keeps its tab: it is still a template.
            if (!::DeleteFileA(path)) return;
        }
        m_Templates.RemoveAt(m_Templates.FindIndex(nIndex));
        delete entry;
        if (HWND tab = GetTab()) ::SendMessageA(tab, TCM_DELETEITEM, (WPARAM)nIndex, 0);
        if (m_nRClickIndex == nIndex) m_nRClickIndex = -1;
    DEF_CATCH_VOID
}

CLeafmarkDoc* CTemplatesBar::GetActiveDoc() {
    DEF_TRY("CTemplatesBar::GetActiveDoc")
        CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
        return child ? dynamic_cast<CLeafmarkDoc*>(child->GetActiveDocument()) : nullptr;
    DEF_CATCH(nullptr)
}

CString CTemplatesBar::GetNewTemplateFileName() {
    DEF_TRY("CTemplatesBar::GetNewTemplateFileName")
        CString ext;
        ext.LoadString(IDS_TEMPLATE_EXTENSION);
        // One more candidate than there are entries always finds a free name.
        for (int i = 0; i <= GetTemplateCount(); ++i) {
            CString name;
            name.Format("templ%.3d.%s", i, (const char*)ext);
            if (!IsExists(name)) return GetTemplateDir() + "\\" + name;
        }
        return CString();
    DEF_CATCH(CString())
}

HWND CTemplatesBar::GetTab() const { return m_hWnd ? ::GetDlgItem(m_hWnd, IDC_BAR_TABS) : nullptr; }

void CTemplatesBar::AppendTab(const CString& name) {
    HWND tab = GetTab();
    if (!tab) return;
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>((const char*)name);
    ::SendMessageA(tab, TCM_INSERTITEMA, (WPARAM)GetTabCount(), (LPARAM)&item);
}

void CTemplatesBar::SelectNoTab() {
    if (HWND tab = GetTab()) ::SendMessageA(tab, TCM_SETCURSEL, (WPARAM)-1, 0);
}

int CTemplatesBar::GetTabCount() const { return TabStripCount(GetTab()); }

int CTemplatesBar::GetSelectedTab() const { return TabStripSelection(GetTab()); }

CString CTemplatesBar::GetTabText(int nIndex) const { return TabStripText(GetTab(), nIndex); }

void CTemplatesBar::OnClickTemplatesTab(NMHDR*, LRESULT* pResult) {
    DEF_TRY("CTemplatesBar::OnClickTemplatesTab")
        *pResult = 0;
        int index = GetSelectedTab();
        // A click beside the tabs chooses no template.
        if (!GetEntry(index)) {
            SelectNoTab();
            return;
        }
        CLeafmarkDoc* doc = GetActiveDoc();
        int choice = 0;
        if (doc) {
            CNewDocTemplateDlg dlg(AfxGetMainWnd());
            dlg.m_nRadio = m_nLastChoice;
            if (dlg.DoModal() != IDOK) {
                SelectNoTab();
                return;
            }
            m_nLastChoice = choice = dlg.GetResult();
        }
        if (choice == 1 && doc) {
            CString path = GetTemplatePath(index);
            if (!path.IsEmpty()) doc->MergeToDoc(path);
        } else {
            CreateDocument(index);
        }
        SelectNoTab();
    DEF_CATCH_VOID
}

// The answer 1 tells the strip that the right click was handled here.
void CTemplatesBar::OnRclickTemplatesTab(NMHDR*, LRESULT* pResult) {
    DEF_TRY("CTemplatesBar::OnRclickTemplatesTab")
        *pResult = 1;
        HWND tab = GetTab();
        if (!tab) return;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        TCHITTESTINFO hit = {};
        hit.pt = cursor;
        ::ScreenToClient(tab, &hit.pt);
        int index = (int)::SendMessageA(tab, TCM_HITTEST, 0, (LPARAM)&hit);
        if (index < 0) return;
        m_nRClickIndex = index;
        CMenu menu;
        if (!menu.LoadMenu(IDR_TEMPLATES_CONTEXT)) return;
        CMenu* popup = menu.GetSubMenu(0);
        if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
    DEF_CATCH_VOID
}

void CTemplatesBar::OnTemplatemenuOpen() {
    DEF_TRY("CTemplatesBar::OnTemplatemenuOpen")
        OpenTemplate(m_nRClickIndex);
    DEF_CATCH_VOID
}

void CTemplatesBar::OnTemplatebarDelete() {
    DEF_TRY("CTemplatesBar::OnTemplatebarDelete")
        DeleteTemplate(m_nRClickIndex);
    DEF_CATCH_VOID
}


void CTemplatesBar::OnSize(UINT nType, int cx, int cy) {
    DEF_TRY("CTemplatesBar::OnSize")
        CDialogBar::OnSize(nType, cx, cy);
        PlaceTabStrip(*this, GetTab(), 0, 10);
    DEF_CATCH_VOID
}

// As wide as the parent (the dock bar when docked), as high as the template with the bar's
// borders.
CSize CTemplatesBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    DEF_TRY("CTemplatesBar::CalcFixedLayout")
        CSize size = CDialogBar::CalcFixedLayout(bStretch, bHorz);
        size.cx = ParentClientWidth(*this, m_sizeDefault.cx);
        return size;
    DEF_CATCH(CSize(0, 0))
}
