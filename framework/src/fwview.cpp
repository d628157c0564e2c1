#include "fwview.h"
#include "fwpreview.h"
#include "fwdoc.h"
#include "fwframe.h"
#include "fwwinapp.h"
#include "fwcommdlg.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::PostNcDestroy() { delete this; }

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
    // Views have a class of their own: a program that changes its view's class cursor or
    // background must not change every other plain window's.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    // A sunken edge instead of the plain border.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    CCreateContext* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    // A click makes this the active view of its frame.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() != this) frame->SetActiveView(this);
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // Without a known page count one page is printed.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (!bActivate || pActivateView != this || !m_hWnd) return;
    // The view takes the focus when its top-level window is the active one.
    CWnd* top = GetTopLevelParent();
    if (top && ::GetActiveWindow() == top->m_hWnd) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::IsSelected(const CObject*) const { return FALSE; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() { delete m_pPD; }

void CPrintInfo::SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
void CPrintInfo::SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
UINT CPrintInfo::GetFromPage() const { return m_pPD->m_pd.nFromPage; }
UINT CPrintInfo::GetToPage() const { return m_pPD->m_pd.nToPage; }

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    CPrintDialog* pd = pInfo->m_pPD;
    CCommandLineInfo* cmd = app->m_pCmdInfo;
    if ((pInfo->m_bDirect || pInfo->m_bPreview) && pd->m_pd.hDevNames) {
        // The printer the caller named in the device names.
        if (!pd->m_pd.hDC) pd->CreatePrinterDC();
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else if (cmd && cmd->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        // The printer the command named.
        pd->m_pd.hDC = ::CreateDCA(cmd->m_strDriverName, cmd->m_strPrinterName, cmd->m_strPortName, nullptr);
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else if (pInfo->m_bDirect || pInfo->m_bPreview) {
        // The selected printer without a dialog.
        if (!app->GetPrinterDeviceDefaults(&pd->m_pd)) return FALSE;
        if (!pd->m_pd.hDC) pd->CreatePrinterDC();
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else {
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (app->DoPrintDialog(pd) != IDOK) return FALSE;
    }
    return pd->m_pd.hDC != nullptr;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    const MSG* msg = GetCurrentMessage();
    CWinApp* app = AfxGetApp();
    if ((msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT) || (app && app->m_pCmdInfo))
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info)) return;

    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    info.m_pPD->m_pd.hDC = nullptr;   // the context is this function's now
    dc.m_bPrinting = TRUE;

    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    OnBeginPrinting(&dc, &info);
    bool ok = dc.StartDoc(&di) > 0;
    if (ok) {
        UINT from = info.GetFromPage(), to = info.GetToPage();
        if (info.m_pPD->PrintAll()) {
            from = info.GetMinPage();
            to = info.GetMaxPage();
        }
        for (info.m_nCurPage = from; ok && info.m_nCurPage <= to; info.m_nCurPage++) {
            OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting) break;
            ok = dc.StartPage() > 0;
            if (!ok) break;
            info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            dc.DPtoLP(&info.m_rectDraw);
            OnPrint(&dc, &info);
            ok = dc.EndPage() > 0;
        }
    }
    OnEndPrinting(&dc, &info);
    if (ok) dc.EndDoc();
    else {
        dc.AbortDoc();
        AfxMessageBox("The document could not be printed.", MB_ICONEXCLAMATION);
    }
    dc.DeleteDC();
}

void CView::OnFilePrintPreview() {
    CPrintInfo* info = new CPrintInfo;
    info->m_bPreview = TRUE;
    if (!OnPreparePrinting(info)) {
        delete info;
        return;
    }
    if (!CPreviewView::Open(this, info)) AfxMessageBox("The print preview could not be shown.", MB_ICONEXCLAMATION);
}
