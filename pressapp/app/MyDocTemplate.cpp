#include "MyDocTemplate.h"
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"

void CMyDocTemplate::AddDocument(CDocument* pDoc) {
    DEF_TRY("CMyDocTemplate::AddDocument")
        CMultiDocTemplate::AddDocument(pDoc);
    DEF_CATCH_VOID
}

void CMyDocTemplate::RemoveDocument(CDocument* pDoc) {
    DEF_TRY("CMyDocTemplate::RemoveDocument")
        CMultiDocTemplate::RemoveDocument(pDoc);
        CMainFrame* frame = GetMainFrame();
        if (frame) frame->DocumentRemoved(pDoc);
    DEF_CATCH_VOID
}
