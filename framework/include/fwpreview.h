// Print preview: the view's printed pages shown on the screen as the printer would print them,
// one page at a time, in a window over the main frame with a bar of buttons (print, next and
// previous page, zoom in and out, close). The view prints each page through its usual hooks
// (OnPrepareDC, OnPrint) into a CPreviewDC; only the page shown is kept.
#pragma once
#include "fwview.h"

// One printed page recorded for the screen: an enhanced metafile whose reference device is the
// printer, so that the view draws in the printer's pixels and reads the printer's resolution,
// paper size and offsets from the context. Device (0, 0) is the corner of the printable area,
// as on the printer; the metafile's frame is the whole paper.
class CPreviewDC : public CDC {
public:
    CPreviewDC() { m_bPrinting = TRUE; }
    ~CPreviewDC() override;
    // Starts recording a page for the printer; FALSE when no context can be made.
    BOOL StartPreviewPage(HDC hPrinterDC);
    // Ends the recording; the metafile is the caller's to delete. Null when nothing was started.
    HENHMETAFILE EndPreviewPage();
};

class CPreviewView : public CWnd {
public:
    // Opens the preview of pView's pages over the main frame, which stays disabled while it is
    // open. pInfo (prepared with a printer context) becomes the preview's; the view's
    // OnBeginPrinting runs now and OnEndPrinting when the preview closes. Null on failure, with
    // pInfo deleted.
    static CPreviewView* Open(CView* pView, CPrintInfo* pInfo);

    enum { zoomWhole = 0, zoomMax = 2 };
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    // Shows the page (clamped to the page range) and renders it.
    void SetCurrentPage(UINT nPage);
    int GetZoom() const { return m_nZoom; }
    void SetZoom(int nZoom);
    // Where the paper lies in the client area at the current zoom and scroll position.
    CRect GetPaperRect() const;
    // The page shown, as recorded; null when the view drew nothing.
    HENHMETAFILE GetPageMetafile() const { return m_hPage; }
    CView* GetPrintView() const { return m_pPrintView; }
    // Ends the preview: OnEndPrinting, the main frame enabled again, the window destroyed.
    void ClosePreview();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    CPreviewView() = default;
    ~CPreviewView() override;
    void PostNcDestroy() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    void RenderPage();
    // The view's OnEndPrinting, once.
    void EndPrinting();
    void LayOut();
    void UpdateBar();
    void Scroll(int bar, UINT code, UINT pos);
    // The paper at the current zoom, in screen pixels.
    CSize PaperOnScreen() const;
    CRect PageArea() const;

    CView* m_pPrintView = nullptr;
    CPrintInfo* m_pInfo = nullptr;
    HDC m_hPrinterDC = nullptr;
    CWnd* m_pMainWnd = nullptr;
    HENHMETAFILE m_hPage = nullptr;
    UINT m_nCurrentPage = 1;
    int m_nZoom = zoomWhole;
    CPoint m_scroll;
    CSize m_paperPrinter;      // the paper in printer pixels
    CSize m_printerDpi;
    HWND m_buttons[6] = {};
    HWND m_pageText = nullptr;
    BOOL m_bClosing = FALSE;

    DECLARE_MESSAGE_MAP()
};
