// A document type of the tests: document, view, child frame and main frame that record the
// commands they see, and a test fixture with a main frame and one open document window.
#pragma once
#include "TestApp.h"
#include <gtest/gtest.h>

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    std::string content;        // what the file holds after its magic
    bool failWrite = false;     // Serialize throws half-way through a store
    void Serialize(CArchive& ar) override;
    void DeleteContents() override { content.clear(); }

    BOOL OnTestAll(UINT);
    void OnTestDoc();
    void OnUpdateDisabled(CCmdUI* p);
    void OnUpdateChain(CCmdUI* p);
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    int activations = 0;
    int deactivations = 0;
    int updates = 0;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    BOOL OnTestAll(UINT);
    void OnTestView();
    void OnUpdateView(CCmdUI* p);
    void OnUpdateChain(CCmdUI* p);
    void OnRange(UINT nID);
    void OnUpdateRange(CCmdUI* p);
    DECLARE_MESSAGE_MAP()
};

class CTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChild)
public:
    BOOL OnTestAll(UINT);
    void OnTestChild();
    DECLARE_MESSAGE_MAP()
};

class CTestMain : public CMDIFrameWnd {
public:
    BOOL OnTestAll(UINT);
    void OnTestMain();
    DECLARE_MESSAGE_MAP()
};

// The test document type, registered with the application once.
CMultiDocTemplate* TestTemplate();

// A hidden main frame (the application's main window) with one new document open.
class MdiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The active child frame's view.
    CTestView* ActiveView();
    // Closes every document still open.
    static void CloseDocuments();

    CTestMain* main = nullptr;
    CTestDoc* doc = nullptr;
};
