#include "TestDocView.h"
#include "TestResources.h"

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND_EX(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_DOC, OnTestDoc)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHAIN, OnUpdateChain)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND_EX(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_VIEW, OnTestView)
    ON_UPDATE_COMMAND_UI(ID_TEST_VIEW, OnUpdateView)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHAIN, OnUpdateChain)
    ON_COMMAND_RANGE(ID_TEST_RANGE_FIRST, ID_TEST_RANGE_LAST, OnRange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEST_RANGE_FIRST, ID_TEST_RANGE_LAST, OnUpdateRange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
    ON_COMMAND_EX(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_CHILD, OnTestChild)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestMain, CMDIFrameWnd)
    ON_COMMAND_EX(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_MAIN, OnTestMain)
END_MESSAGE_MAP()

void CTestDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (DWORD)0x54535746;   // "FWST"
        if (failWrite) {
            ar << (int)1;
            AfxThrowArchiveException(CArchiveException::genericException);
        }
        ar << (int)content.size();
        ar.Write(content.data(), (UINT)content.size());
    } else {
        DWORD magic = 0;
        int n = 0;
        ar >> magic >> n;
        if (magic != 0x54535746 || n < 0 || (ULONGLONG)n > ar.Remaining())
            AfxThrowArchiveException(CArchiveException::badIndex);
        content.resize((size_t)n);
        ar.ReadExact(&content[0], (UINT)n);
    }
}

BOOL CTestDoc::OnTestAll(UINT) { Trace().push_back("doc"); return FALSE; }
void CTestDoc::OnTestDoc() { Trace().push_back("doc command"); }
void CTestDoc::OnUpdateDisabled(CCmdUI* p) { p->Enable(FALSE); }
void CTestDoc::OnUpdateChain(CCmdUI* p) { p->SetText("set by the document"); }

void CTestView::OnInitialUpdate() {
    Trace().push_back("initial update");
    CView::OnInitialUpdate();
}
void CTestView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    ++updates;
    CView::OnUpdate(pSender, lHint, pHint);
}
void CTestView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    (bActivate ? activations : deactivations)++;
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}
BOOL CTestView::OnTestAll(UINT) { Trace().push_back("view"); return FALSE; }
void CTestView::OnTestView() { Trace().push_back("view command"); }
void CTestView::OnUpdateView(CCmdUI* p) { p->SetCheck(1); }
void CTestView::OnUpdateChain(CCmdUI* p) {
    p->SetCheck(1);
    p->ContinueRouting();
}
void CTestView::OnRange(UINT nID) { Trace().push_back("range " + std::to_string(nID - ID_TEST_RANGE_FIRST)); }
void CTestView::OnUpdateRange(CCmdUI* p) { p->Enable(p->m_nID != ID_TEST_RANGE_LAST); }

BOOL CTestChild::OnTestAll(UINT) { Trace().push_back("child frame"); return FALSE; }
void CTestChild::OnTestChild() { Trace().push_back("child command"); }

BOOL CTestMain::OnTestAll(UINT) { Trace().push_back("main frame"); return FALSE; }
void CTestMain::OnTestMain() { Trace().push_back("main command"); }

CMultiDocTemplate* TestTemplate() {
    static CMultiDocTemplate* tmpl = [] {
        InitTestApp();
        auto* t = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                        RUNTIME_CLASS(CTestView));
        TestApp().AddDocTemplate(t);
        return t;
    }();
    return tmpl;
}

void MdiFixture::SetUp() {
    CMultiDocTemplate* tmpl = TestTemplate();
    tmpl->m_nUntitledCount = 0;
    Trace().clear();
    TestApp().messages.clear();
    TestApp().answers.clear();
    main = new CTestMain;
    ASSERT_TRUE(main->LoadFrame(IDR_TESTMAIN));
    TestApp().m_pMainWnd = main;
    doc = static_cast<CTestDoc*>(tmpl->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    PumpMessages();
}

void MdiFixture::CloseDocuments() {
    CMultiDocTemplate* tmpl = TestTemplate();
    for (POSITION pos = tmpl->GetFirstDocPosition(); pos;) tmpl->GetNextDoc(pos)->OnCloseDocument();
}

void MdiFixture::TearDown() {
    CloseDocuments();
    // No longer the main window: its end must not end the test program's message loop.
    TestApp().m_pMainWnd = nullptr;
    if (main && IsWindow(main->m_hWnd)) main->DestroyWindow();
    PumpMessages();
}

CTestView* MdiFixture::ActiveView() {
    CFrameWnd* frame = main->GetActiveFrame();
    return frame ? static_cast<CTestView*>(frame->GetActiveView()) : nullptr;
}
