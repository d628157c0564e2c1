/*
 * Ties a resource ID to three runtime classes and builds the document, frame and view that belong
 * together. CMultiDocTemplate::OpenDocumentFile drives the sequence: create the document, create
 * the frame whose view takes it, fill the document, then show the frame. The base class walks its
 * documents through GetFirstDocPosition and GetNextDoc, which CMultiDocTemplate implements over
 * m_docList. AddDocument and RemoveDocument keep that list and the document's m_pDocTemplate in
 * step.
 */
#include "fwdoctempl.h"
#include "fwview.h"
#include "fwwinapp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Loaded once; an empty string counts as not loaded yet, so an empty resource is looked up
    // again on the next call.
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// The resource string holds fields separated by newlines and index counts them from 0: with
// "A\nB\nC", index 1 gives "B". The string is loaded on first use, which is why a const method
// casts its constness away.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
    if (m_strDocStrings.IsEmpty()) const_cast<CDocTemplate*>(this)->LoadTemplate();
    return AfxExtractSubString(rString, m_strDocStrings, (int)index, '\n');
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

// Only breaks the link; the document itself is not deleted.
void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    // The downcast gives null both when creation failed and when the class is not a CDocument.
    // Deleting the object covers both cases, since deleting null does nothing.
    CDocument* doc = DYNAMIC_DOWNCAST(CDocument, object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    if (!m_pFrameClass) return nullptr;
    // The context reaches CFrameWnd::OnCreate through the creation parameter and tells it which
    // view class to build. It lives on this stack, so it must not be kept after LoadFrame returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails to load deletes itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses; documents handled before it stay saved.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // The position moves on before the document (and its place in the list) goes.
    for (POSITION pos = GetFirstDocPosition(); pos;) GetNextDoc(pos)->OnCloseDocument();
}

// Tries the strongest match first: a document already open under this path, then the template's
// own extension, then a weak match for everything else.
CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    char full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameA(lpszPathName, sizeof full, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small, so
    // in both cases the path is compared as given.
    CString path = (n > 0 && n < sizeof full) ? CString(full) : CString(lpszPathName);
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName().CompareNoCase(path) == 0) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        int dot = path.ReverseFind('.');
        int slash = path.ReverseFind('\\');
        // A dot before the last backslash belongs to a folder: in "C:\a.b\readme" the dot is at 4
        // and the slash at 6, so there is no extension. Mid(dot) keeps the dot, so the filter must
        // have the form ".txt".
        if (dot > slash && path.Mid(dot).CompareNoCase(ext) == 0) return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Documents still open at the end lose their template, not their memory owner.
    for (POSITION pos = m_docList.GetHeadPosition(); pos;)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
    // Frames put their own menu back in CFrameWnd::OnDestroy, so the shared one is left for the
    // template to destroy.
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
}

// Each handle is loaded only while it is null, so repeated calls don't load a second copy.
void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    const char* name = MAKEINTRESOURCEA(m_nIDResource);
    if (!m_hMenuShared) m_hMenuShared = ::LoadMenuA(AfxFindResourceHandle(name, (LPCSTR)RT_MENU), name);
    if (!m_hAccelTable) m_hAccelTable = ::LoadAcceleratorsA(AfxFindResourceHandle(name, (LPCSTR)RT_ACCELERATOR), name);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
    return static_cast<CDocument*>(const_cast<CPtrList&>(m_docList).GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // A document that is not in the list is tolerated.
    if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox("Failed to create an empty document.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The new frame's view takes the document; a failed frame leaves it to us.
    BOOL autoDelete = doc->m_bAutoDelete;
    // With auto-delete off, the document outlives a frame that fails halfway, so the delete below
    // is the only one.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox("Failed to create the document window.", MB_ICONEXCLAMATION);
        delete doc;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // Destroying the frame closes the view and with it the document.
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only after success, so a failed attempt does not use up a number.
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Set after loading, because MatchDocType treats a document with this path as already
        // open.
        doc->SetPathName(lpszPathName);
    }
    // Comes last so that the views get their first update with the document's data in place.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// The number is one above the count of untitled documents so far: with a count of 0 and no docName
// field the title is "Untitled1".
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    CString title;
    title.Format("%s%u", (const char*)name, m_nUntitledCount + 1);
    pDocument->SetTitle(title);
}
