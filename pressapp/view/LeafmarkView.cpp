#include "LeafmarkView.h"
#include <cstdlib>
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "ViewHandle.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CLeafmarkView, CScrollView)

// In the order the commands are looked up: the view's own print and preview handlers come
// before the framework's, so they take 57607 and 57609; the framework's print directly (57608,
// the fax route) prints without the dialog.
BEGIN_MESSAGE_MAP(CLeafmarkView, CScrollView)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CREATE()
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditSel)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditSel)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditDelete)
    ON_COMMAND(ID_EDIT_INSERT_IMAGE, OnEditInsertImage)
    ON_COMMAND(ID_EDIT_ADD_TO_COLLECTION, OnEditAddToCollection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ADD_TO_COLLECTION, OnUpdateEditAddToCollection)
    ON_COMMAND(ID_EDIT_ROTATE_IMAGE, OnEditRotateImage)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ROTATE_IMAGE, OnUpdateEditRotateImage)
    ON_COMMAND(ID_EDIT_ALIGN_TO_GRID, OnEditAlignToGrid)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ALIGN_TO_GRID, OnUpdateEditAlignToGrid)
    ON_COMMAND(ID_GROUPBAR_ALIGN_LEFT, OnGroupbarAlignLeft)
    ON_COMMAND(ID_GROUPBAR_ALIGN_RIGHT, OnGroupbarAlignRight)
    ON_COMMAND(ID_GROUPBAR_ALIGN_TOP, OnGroupbarAlignTop)
    ON_COMMAND(ID_GROUPBAR_ALIGN_BOTTOM, OnGroupbarAlignBottom)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_ALIGN_LEFT, OnUpdateGroupbarAlign)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_ALIGN_RIGHT, OnUpdateGroupbarAlign)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_ALIGN_TOP, OnUpdateGroupbarAlign)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_ALIGN_BOTTOM, OnUpdateGroupbarAlign)
    ON_COMMAND(ID_GROUPBAR_SPACE_HORZ, OnGroupbarSpaceHorz)
    ON_COMMAND(ID_GROUPBAR_SPACE_VERT, OnGroupbarSpaceVert)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_SPACE_VERT, OnUpdateGroupbarSpace)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_SPACE_HORZ, OnUpdateGroupbarSpace)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_TEXT, OnUpdateImageText)
    ON_COMMAND(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION, OnToolbarDoImageTransformation)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION, OnUpdateToolbarDoImageTransformation)
    ON_COMMAND(ID_IMAGE_RESOLUTION, OnImageResolution)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_RESOLUTION, OnUpdateImageResolution)
    ON_COMMAND(ID_IMAGE_UNDO, OnImageUndo)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_UNDO, OnUpdateImageUndo)
    ON_COMMAND(ID_IMAGE_FLIP, OnImageFlip)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP, OnUpdateImageFlip)
    ON_COMMAND(ID_IMAGE_REVERSE, OnImageReverse)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_REVERSE, OnUpdateImageReverse)
    ON_COMMAND(ID_IMAGE_ROTATE_90, OnImageRotate90)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE_90, OnUpdateImageRotate)
    ON_COMMAND(ID_IMAGE_ROTATE_180, OnImageRotate180)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE_180, OnUpdateImageRotate)
    ON_COMMAND(ID_IMAGE_ROTATE_270, OnImageRotate270)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE_270, OnUpdateImageRotate)
    ON_COMMAND(ID_IMAGE_ROTATE_ANY_ANGLE, OnImageRotateAnyAngle)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE_ANY_ANGLE, OnUpdateImageRotateAnyAngle)
    ON_COMMAND(ID_IMAGE_INVERT, OnImageInvert)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_INVERT, OnUpdateImageInvert)
    ON_COMMAND(ID_IMAGE_BRIGHTNESS, OnImageBrightness)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_BRIGHTNESS, OnUpdateImageBrightness)
    ON_COMMAND(ID_IMAGE_CONTRAST, OnImageContrast)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_CONTRAST, OnUpdateImageContrast)
    ON_COMMAND(ID_IMAGE_RESIZE, OnImageResize)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_RESIZE, OnUpdateImageResize)
    ON_COMMAND(ID_IMAGE_TRIM, OnImageTrim)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_TRIM, OnUpdateImageTrim)
    ON_COMMAND(ID_IMAGE_RESET_BASE_POINT, OnImageResetBasePoint)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_RESET_BASE_POINT, OnUpdateImageResetBasePoint)
    ON_COMMAND(ID_TOOLBAR_SPELLING, OnToolbarSpelling)
    ON_WM_LBUTTONDBLCLK()
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_DROPFILES()
    ON_COMMAND(ID_TOOLBAR_FIT_TO_WINDOW, OnToolbarFitToWindow)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_TOOLBAR_FORMVIEW, OnToolbarFormview)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_FORMVIEW, OnUpdateToolbarFormview)
    ON_COMMAND(ID_FILE_PRINT, CScrollView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CScrollView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CScrollView::OnFilePrintPreview)
    ON_CBN_SELCHANGE(IDC_COMBO_SCALE, OnSelchangeComboScale)
    // The drop target is revoked while the window still exists.
    ON_WM_DESTROY()
END_MESSAGE_MAP()

HCURSOR CLeafmarkView::s_hClassCursor = nullptr;

namespace {

// The unit scale used while the view has no document: the program's default.
const double kDefaultUnitScale = 1e-5;

// Page to view along one axis: times n for n > 0, divided by |n| (truncating) otherwise.
inline int PageToViewAxis(int p, int n)
{
    return n > 0 ? p * n : p / -n;
}

inline int ViewToPageAxis(int v, int n)
{
    return n > 0 ? v / n : v * -n;
}

} // namespace

CLeafmarkView::CLeafmarkView()
    : m_pProgramMode(nullptr),
      m_pObjectsList(nullptr),
      m_nViewScale(1),
      m_nActivePage(0),
      m_bButtonDown(0),
      m_pMouseObject(nullptr),
      m_pContextMenu(nullptr),
      m_pActiveObject(nullptr),
      m_ScreenResolution(96, 96),
      m_ViewExtent(0, 0, 0, 0),
      m_PrinterResolution(0, 0),
      m_PageExtent(0, 0),
      m_PrintableOrigin(0, 0),
      m_PrintableSize(0, 0),
      m_UnerasePreview(0, 0, 0, 0),
      m_PrevUnerasePreview(0, 0, 0, 0),
      m_bFormView(1)
{
    m_pProgramMode = MainFrameProgramModePtr();
}

CLeafmarkView::~CLeafmarkView()
{
    DEF_TRY("CLeafmarkView::~CLeafmarkView")
        delete m_pContextMenu;
        m_pContextMenu = nullptr;
        DeleteRefPoints(FALSE);
    DEF_CATCH_VOID
}

CLeafmarkDoc* CLeafmarkView::GetDocument() const
{
    return static_cast<CLeafmarkDoc*>(m_pDocument);
}

// --- Conversions ---------------------------------------------------------------------------

void CLeafmarkView::UnitToPage(POINT* pt)
{
    DEF_TRY("CLeafmarkView::UnitToPage")
        if (!pt)
            return;
        CPoint res = GetCurrentResolution();
        double scale = GetDocument() ? GetDocument()->GetUnitScale() : kDefaultUnitScale;
        pt->x = Round(res.x * (pt->x * scale));
        pt->y = Round(res.y * (pt->y * scale));
    DEF_CATCH_VOID
}

void CLeafmarkView::UnitToPage(RECT* rc)
{
    DEF_TRY("CLeafmarkView::UnitToPage")
        if (!rc)
            return;
        UnitToPage(reinterpret_cast<POINT*>(&rc->left));
        UnitToPage(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

void CLeafmarkView::PageToUnit(POINT* pt)
{
    DEF_TRY("CLeafmarkView::PageToUnit")
        if (!pt)
            return;
        CPoint res = GetCurrentResolution();
        double scale = GetDocument() ? GetDocument()->GetUnitScale() : kDefaultUnitScale;
        // Without a resolution or a scale there are no document units to give.
        if (res.x <= 0 || res.y <= 0 || !(scale > 0))
            return;
        pt->x = Round(pt->x / (double)res.x / scale);
        pt->y = Round(pt->y / (double)res.y / scale);
    DEF_CATCH_VOID
}

void CLeafmarkView::PageToUnit(RECT* rc)
{
    DEF_TRY("CLeafmarkView::PageToUnit")
        if (!rc)
            return;
        PageToUnit(reinterpret_cast<POINT*>(&rc->left));
        PageToUnit(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

void CLeafmarkView::PageToView(POINT* pt)
{
    DEF_TRY("CLeafmarkView::PageToView")
        if (!pt)
            return;
        pt->x = PageToViewAxis(pt->x, m_nViewScale);
        pt->y = PageToViewAxis(pt->y, m_nViewScale);
    DEF_CATCH_VOID
}

void CLeafmarkView::PageToView(RECT* rc)
{
    DEF_TRY("CLeafmarkView::PageToView")
        if (!rc)
            return;
        PageToView(reinterpret_cast<POINT*>(&rc->left));
        PageToView(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

void CLeafmarkView::ViewToPage(POINT* pt)
{
    DEF_TRY("CLeafmarkView::ViewToPage")
        if (!pt)
            return;
        pt->x = ViewToPageAxis(pt->x, m_nViewScale);
        pt->y = ViewToPageAxis(pt->y, m_nViewScale);
    DEF_CATCH_VOID
}

void CLeafmarkView::ViewToPage(RECT* rc)
{
    DEF_TRY("CLeafmarkView::ViewToPage")
        if (!rc)
            return;
        ViewToPage(reinterpret_cast<POINT*>(&rc->left));
        ViewToPage(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

void CLeafmarkView::PageToClient(POINT* pt)
{
    DEF_TRY("CLeafmarkView::PageToClient")
        if (!pt)
            return;
        CPoint scroll = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
        pt->x = PageToViewAxis(pt->x, m_nViewScale) - scroll.x;
        pt->y = PageToViewAxis(pt->y, m_nViewScale) - scroll.y;
    DEF_CATCH_VOID
}

void CLeafmarkView::PageToClient(RECT* rc)
{
    DEF_TRY("CLeafmarkView::PageToClient")
        if (!rc)
            return;
        PageToClient(reinterpret_cast<POINT*>(&rc->left));
        PageToClient(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

void CLeafmarkView::ClientToPage(POINT* pt)
{
    DEF_TRY("CLeafmarkView::ClientToPage")
        if (!pt)
            return;
        CPoint scroll = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
        pt->x = ViewToPageAxis(pt->x + scroll.x, m_nViewScale);
        pt->y = ViewToPageAxis(pt->y + scroll.y, m_nViewScale);
    DEF_CATCH_VOID
}

void CLeafmarkView::ClientToPage(RECT* rc)
{
    DEF_TRY("CLeafmarkView::ClientToPage")
        if (!rc)
            return;
        ClientToPage(reinterpret_cast<POINT*>(&rc->left));
        ClientToPage(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

void CLeafmarkView::ViewToClient(POINT* pt)
{
    DEF_TRY("CLeafmarkView::ViewToClient")
        if (!pt)
            return;
        CPoint scroll = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
        pt->x -= scroll.x;
        pt->y -= scroll.y;
    DEF_CATCH_VOID
}

void CLeafmarkView::ViewToClient(RECT* rc)
{
    DEF_TRY("CLeafmarkView::ViewToClient")
        if (!rc)
            return;
        ViewToClient(reinterpret_cast<POINT*>(&rc->left));
        ViewToClient(reinterpret_cast<POINT*>(&rc->right));
    DEF_CATCH_VOID
}

CPoint CLeafmarkView::GetCurrentResolution()
{
    DEF_TRY("CLeafmarkView::GetCurrentResolution")
        if (!m_bFormView)
            return CPoint(m_ScreenResolution.cx, m_ScreenResolution.cy);
        CPoint res(0, 0);
        if (!GetPageResolution(m_nActivePage, res))
            return CPoint(0, 0);
        return res;
    DEF_CATCH(CPoint(0, 0))
}

double CLeafmarkView::GetFontScaleFactor()
{
    DEF_TRY("CLeafmarkView::GetFontScaleFactor")
        if (m_ScreenResolution.cy <= 0)
            return 0.0;
        double f = GetCurrentResolution().y / (double)m_ScreenResolution.cy;
        return m_nViewScale > 0 ? f * m_nViewScale : f / -m_nViewScale;
    DEF_CATCH(0.0)
}

CRect CLeafmarkView::GetImageRect()
{
    DEF_TRY("CLeafmarkView::GetImageRect")
        CPoint size = GetPageSize();
        CRect rect(0, 0, size.x, size.y);
        PageToClient(&rect);
        return rect;
    DEF_CATCH(CRect(0, 0, 0, 0))
}

// --- Page access -----------------------------------------------------------------------------

LBitmapBase* CLeafmarkView::GetPageBitmap()
{
    DEF_TRY("CLeafmarkView::GetPageBitmap")
        PAGEINFO* page = GetDocument() ? GetDocument()->GetPageInfo(m_nActivePage) : nullptr;
        return page ? &page->GetImage() : nullptr;
    DEF_CATCH(nullptr)
}

CPoint CLeafmarkView::GetPageBitmapPos()
{
    DEF_TRY("CLeafmarkView::GetPageBitmapPos")
        PAGEINFO* page = GetDocument() ? GetDocument()->GetPageInfo(m_nActivePage) : nullptr;
        return page ? page->m_ImagePos : CPoint(0, 0);
    DEF_CATCH(CPoint(0, 0))
}

void CLeafmarkView::SetPageBitmapPos(CPoint pos)
{
    DEF_TRY("CLeafmarkView::SetPageBitmapPos")
        PAGEINFO* page = GetDocument() ? GetDocument()->GetPageInfo(m_nActivePage) : nullptr;
        if (page)
            page->m_ImagePos = pos;
    DEF_CATCH_VOID
}

void CLeafmarkView::SetPageBitmapPos(int x, int y)
{
    SetPageBitmapPos(CPoint(x, y));
}

BOOL CLeafmarkView::IsPageImageAvailable()
{
    DEF_TRY("CLeafmarkView::IsPageImageAvailable")
        LBitmapBase* image = GetPageBitmap();
        return image && image->IsAllocated();
    DEF_CATCH(FALSE)
}

CPoint CLeafmarkView::GetPageSize()
{
    DEF_TRY("CLeafmarkView::GetPageSize")
        LBitmapBase* image = GetPageBitmap();
        if (!image || !image->IsAllocated())
            return CPoint(0, 0);
        return CPoint(image->GetWidth(), image->GetHeight());
    DEF_CATCH(CPoint(0, 0))
}

int CLeafmarkView::GetPageCount()
{
    DEF_TRY("CLeafmarkView::GetPageCount")
        return GetDocument() ? GetDocument()->GetPageCount() : 0;
    DEF_CATCH(0)
}

BOOL CLeafmarkView::GetPageResolution(int nPage, CPoint& resolution)
{
    DEF_TRY("CLeafmarkView::GetPageResolution")
        PAGEINFO* page = GetDocument() ? GetDocument()->GetPageInfo(nPage) : nullptr;
        if (!page)
            return FALSE;
        if (page->HasImage())
            resolution = page->GetImageResolution();
        else
            resolution = CPoint(m_ScreenResolution.cx, m_ScreenResolution.cy);
        return TRUE;
    DEF_CATCH(FALSE)
}

CRect CLeafmarkView::GetPrintableRect() const
{
    return CRect(m_PrintableOrigin.x, m_PrintableOrigin.y, m_PrintableOrigin.x + m_PrintableSize.cx,
                 m_PrintableOrigin.y + m_PrintableSize.cy);
}

CSize CLeafmarkView::GetClientSize() const
{
    if (!GetSafeHwnd())
        return CSize(0, 0);
    CRect client;
    GetClientRect(&client);
    return client.Size();
}

// --- Page geometry and life ------------------------------------------------------------------

void CLeafmarkView::UpdatePrinterSettings()
{
    DEF_TRY("CLeafmarkView::UpdatePrinterSettings")
        PRINTERMETRICS metrics;
        // Without a printer that gives a resolution the geometry stays as it was: a zero
        // resolution would divide by zero.
        if (GetPrinterMetrics(metrics) && metrics.resolution.cx > 0 && metrics.resolution.cy > 0) {
            m_PrinterResolution = metrics.resolution;
            CPoint res = GetCurrentResolution();
            double fx = res.x / (double)m_PrinterResolution.cx;
            double fy = res.y / (double)m_PrinterResolution.cy;
            m_PageExtent = CSize(Round(metrics.paperSize.cx * fx), Round(metrics.paperSize.cy * fy));
            m_PrintableOrigin = CPoint(Round(metrics.physicalOffset.x * fx), Round(metrics.physicalOffset.y * fy));
            m_PrintableSize = CSize(Round((metrics.paperSizeMM.cx * res.x) / 25.4),
                                    Round((metrics.paperSizeMM.cy * res.y) / 25.4));
        }
        UpdateScaleList();
        SetViewScale(m_nViewScale);
    DEF_CATCH_VOID
}

int CLeafmarkView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    DEF_TRY("CLeafmarkView::OnCreate")
        if (CScrollView::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (GetDocument())
            m_pObjectsList = GetDocument()->GetObjectsList(m_nActivePage);
        ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, (LONG_PTR)::GetSysColorBrush(COLOR_BTNFACE));
        m_pContextMenu = new CMenu;
        if (!m_pContextMenu->LoadMenu(IDR_VIEW_CONTEXT)) {
            delete m_pContextMenu;
            m_pContextMenu = nullptr;
            return -1;
        }
        DragAcceptFiles(TRUE);
        m_DropTarget.Register(this);
        return 0;
    DEF_CATCH(-1)
}

void CLeafmarkView::OnInitialUpdate()
{
    DEF_TRY("CLeafmarkView::OnInitialUpdate")
        m_CropTool.SetView(this);
        m_CrossLineTool.SetWnd(this);
        m_ConstRectTool.SetWnd(this);
        CScrollView::OnInitialUpdate();
        // A document file is read after its window was made, and the read replaces the pages
        // the view was made with: take the page's list again.
        if (m_nActivePage >= GetPageCount())
            m_nActivePage = 0;
        m_pObjectsList = GetDocument() ? GetDocument()->GetObjectsList(m_nActivePage) : nullptr;
        SetTranspView(this);
        UpdatePrinterSettings();
        HDC screen = ::GetDC(nullptr);
        if (screen) {
            CSize res(::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY));
            ::ReleaseDC(nullptr, screen);
            if (res.cx > 0 && res.cy > 0)
                m_ScreenResolution = res;
        }
        ChildFrameUpdatePagesBar(GetPageCount());
        CTranspObjectList* fields = GetDocument() ? GetDocument()->GetFieldObjectsList(m_nActivePage) : nullptr;
        if (fields && !fields->IsEmpty())
            ActivateObject(fields->GetHead());
        else if (m_pObjectsList && !m_pObjectsList->IsEmpty())
            ActivateObject(m_pObjectsList->GetHead());
        MainFrameOnNewDocumentOpened();
        FitImageToWindow();
        SetClassCursor(s_hClassCursor);
    DEF_CATCH_VOID
}

void CLeafmarkView::SetActivePage(int nPage)
{
    DEF_TRY("CLeafmarkView::SetActivePage")
        if (nPage < 0 || nPage >= GetPageCount())
            return;
        DeactivateActiveObject();
        m_nActivePage = nPage;
        m_pObjectsList = GetDocument()->GetObjectsList(nPage);
        UpdatePrinterSettings();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    DEF_TRY("CLeafmarkView::OnActivateView")
        if (bActivate) {
            UpdateScaleList();
            MainFrameDocumentActivated();
        }
        MainFrameUpdateTools();
        CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdate(CView*, LPARAM, CObject*)
{
    DEF_TRY("CLeafmarkView::OnUpdate")
        UpdatePrinterSettings();
    DEF_CATCH_VOID
}

void CLeafmarkView::SetClassCursor(HCURSOR hCursor)
{
    DEF_TRY("CLeafmarkView::SetClassCursor")
        s_hClassCursor = hCursor;
        // A class without a cursor would leave the pointer undefined over the view.
        if (GetSafeHwnd() && hCursor)
            ::SetClassLongPtrA(m_hWnd, GCLP_HCURSOR, (LONG_PTR)hCursor);
    DEF_CATCH_VOID
}

void CLeafmarkView::SetTranspView(CLeafmarkView* pView)
{
    DEF_TRY("CLeafmarkView::SetTranspView")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc)
            return;
        for (int page = 0; page < doc->GetPageCount(); ++page) {
            CTranspObjectList* list = doc->GetObjectsList(page);
            if (!list)
                continue;
            POSITION pos = list->GetHeadPosition();
            while (pos)
                if (CTranspBaseClass* object = list->GetNext(pos))
                    object->SetParentView(pView);
        }
        CTranspBaseClass::SetUnitScale(doc->GetUnitScale());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    DEF_TRY("CLeafmarkView::OnPrepareDC")
        if (!m_CrossLineTool.IsHidden()) {
            CPoint cross = m_CrossLineTool.GetLastPoint();
            m_CrossLineTool.Kill();
            // The background was erased before this call: where the paint draws no page, the
            // lines just inverted back would stay on the screen. They repaint with the cross gone.
            if (GetSafeHwnd()) {
                CRect client;
                GetClientRect(&client);
                CRect row(client.left, cross.y, client.right, cross.y + 1);
                CRect column(cross.x, client.top, cross.x + 1, client.bottom);
                InvalidateRect(&row, TRUE);
                InvalidateRect(&column, TRUE);
            }
        }
        CScrollView::OnPrepareDC(pDC, pInfo);
    DEF_CATCH_VOID
}
