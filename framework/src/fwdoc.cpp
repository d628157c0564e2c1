#include "fwdoctempl.h"
#include "fwview.h"
#include "fwwinapp.h"
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument() {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU) {
    char full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameA(lpszPathName ? lpszPathName : "", sizeof full, full, nullptr);
    m_strPathName = (n > 0 && n < sizeof full) ? CString(full) : CString(lpszPathName);
    int slash = m_strPathName.ReverseFind('\\');
    SetTitle(slash >= 0 ? m_strPathName.Mid(slash + 1) : m_strPathName);
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView) {
    if (!pView || m_viewList.Find(pView)) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return static_cast<CView*>(const_cast<CPtrList&>(m_viewList).GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    // The frames that show this document, each once.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (!frame || !(frame->GetStyle() & FWS_ADDTOTITLE)) continue;
        bool seen = false;
        for (CFrameWnd* f : frames) seen = seen || f == frame;
        if (!seen) frames.push_back(frame);
    }
    int n = 1;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = frames.size() > 1 ? n++ : -1;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);   // until the whole file is read
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException& e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, FALSE, 0);
        return FALSE;
    } catch (...) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, nullptr, FALSE, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
    // Written to a new file beside the target and renamed over it at the end, so a failed
    // save leaves the old file as it was.
    CString target = lpszPathName;
    int slash = target.ReverseFind('\\');
    CString folder = slash >= 0 ? target.Left(slash + 1) : CString(".\\");
    char temp[MAX_PATH * 2];
    if (!::GetTempFileNameA(folder, "fw", 0, temp)) {
        CFileException fe(CFileException::OsErrorToException((LONG)::GetLastError()), (LONG)::GetLastError(),
                          lpszPathName);
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    CFile file;
    CFileException fe;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        ::DeleteFileA(temp);
        fe.m_strFileName = lpszPathName;
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException& e) {
        file.Abort();
        ::DeleteFileA(temp);
        ReportSaveLoadException(lpszPathName, &e, TRUE, 0);
        return FALSE;
    } catch (...) {
        file.Abort();
        ::DeleteFileA(temp);
        ReportSaveLoadException(lpszPathName, nullptr, TRUE, 0);
        return FALSE;
    }
    if (!::MoveFileExA(temp, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        LONG err = (LONG)::GetLastError();
        ::DeleteFileA(temp);
        CFileException moveError(CFileException::OsErrorToException(err), err, lpszPathName);
        ReportSaveLoadException(lpszPathName, &moveError, TRUE, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    // The reader or writer has told the user already.
    if (dynamic_cast<CUserException*>(e)) return;
    // The message names the document's file, not a temporary one the save wrote.
    CString text;
    if (auto* fe = dynamic_cast<CFileException*>(e)) {
        CFileException named(*fe);
        if (lpszPathName && *lpszPathName) named.m_strFileName = lpszPathName;
        text = named.GetErrorMessage();
    } else if (auto* ae = dynamic_cast<CArchiveException*>(e)) {
        CArchiveException named(*ae);
        if (lpszPathName && *lpszPathName) named.m_strFileName = lpszPathName;
        text = named.GetErrorMessage();
    } else if (e) {
        text = e->GetErrorMessage();
    }
    if (text.IsEmpty() && nIDPDefault) text.LoadString(nIDPDefault);
    if (text.IsEmpty()) {
        text = bSaving ? "Failed to save document." : "Failed to open document.";
        if (lpszPathName && *lpszPathName) text = text + "\n" + lpszPathName;
    }
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view->GetParentFrame() != pFrame) return TRUE;   // the document stays shown elsewhere
    }
    return SaveModified();
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strTitle.IsEmpty() ? CString("Untitled") : m_strTitle;
    CString prompt;
    prompt.Format("Save changes to %s?", (const char*)name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

void CDocument::OnCloseDocument() {
    // While the frames go, the document must not delete itself under us.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else if (view->m_hWnd) {
            view->DestroyWindow();
        }
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

BOOL CDocument::DoSave(const char* lpszPathName, BOOL bReplace) {
    CString name = lpszPathName;
    if (name.IsEmpty()) {
        CDocTemplate* tmpl = GetDocTemplate();
        name = m_strPathName;
        if (bReplace && name.IsEmpty()) {
            // The title without the characters a file name cannot hold, with the type's extension.
            name = m_strTitle;
            int bad = name.FindOneOf(" #%;/\\");
            if (bad >= 0) name = name.Left(bad);
            CString ext;
            if (tmpl && tmpl->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) name += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, tmpl)) return FALSE;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(name)) return FALSE;
    if (bReplace) SetPathName(name);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
