// CLeafmarkView: shows one page of a CLeafmarkDoc (the active page) with its page image, its
// erased areas, the grid and the overlay objects, at one of fifteen zoom steps.
//
// Coordinate spaces, all integer, y downwards, per axis:
//   document  TEXTUNIT (the document's unit scale, inches per unit), from the page's corner;
//   page      one pixel at GetCurrentResolution(): the active page image's resolution while
//             form view is on, the screen's otherwise;
//   view      page times the zoom n (n > 0) or page / |n| (n < 0, truncating): scroll space;
//   client    view minus the scroll position.
// The zoom (ViewScale) is 1..8 for n:1 and -2..-8 for 1:n; 0 and -1 are never stored.
//
// No resolution, zoom or grid step of zero or less ever reaches a division: a hardware
// division fault would end the program, which the guards cannot catch.
#pragma once
#include <memory>
#include <utility>
#include <vector>
#include "fw.h"
#include "ConstRectTool.h"
#include "CropTool.h"
#include "CrossLineTool.h"
#include "DrawCircle.h"
#include "DrawEllipse.h"
#include "DrawFreehand.h"
#include "DrawLine.h"
#include "DrawPolygon.h"
#include "DrawRect.h"
#include "MyOleDropTarget.h"
#include "PageInfo.h"
#include "ProgramMode.h"
#include "RefPointTool.h"

class CLeafmarkDoc;
class CTranspText;
struct IQpadSpellChecker;
class LDialog;
class LBitmapList;
struct TEXTSTYLE;

// The application's printer metrics the page geometry is derived from, in printer pixels
// (resolution in dots per inch, printable size in millimetres).
struct PRINTERMETRICS {
    CSize resolution;
    CSize paperSize;
    CPoint physicalOffset;
    CSize paperSizeMM;
};

class CLeafmarkView : public CScrollView {
    DECLARE_DYNCREATE(CLeafmarkView)
public:
    enum { SCALE_STEPS = 15 };

    CLeafmarkView();
    ~CLeafmarkView() override;

    CLeafmarkDoc* GetDocument() const;

    // --- Conversions, in place; the rectangle forms convert both corners -------------------
    void UnitToPage(POINT* pt);
    void UnitToPage(RECT* rc);
    void PageToUnit(POINT* pt);
    void PageToUnit(RECT* rc);
    void PageToView(POINT* pt);
    void PageToView(RECT* rc);
    void ViewToPage(POINT* pt);
    void ViewToPage(RECT* rc);
    void PageToClient(POINT* pt);
    void PageToClient(RECT* rc);
    void ClientToPage(POINT* pt);
    void ClientToPage(RECT* rc);
    void ViewToClient(POINT* pt);
    void ViewToClient(RECT* rc);
    // Dots per inch of page units; (0, 0) in form view when the active page cannot answer.
    CPoint GetCurrentResolution();
    // The factor text objects scale their fonts by on the screen; 0.0 when it cannot be formed.
    double GetFontScaleFactor();
    // The active page image's area as a client rectangle; empty when there is none.
    CRect GetImageRect();

    // --- Zoom -------------------------------------------------------------------------------
    int GetViewScale() const { return m_nViewScale; }
    void SetViewScale(int nScale);
    // One step larger / smaller, then centred on `pt` (page units) when given.
    void IncViewScale(const POINT* pt);
    void DecViewScale(const POINT* pt);
    // The zoom at which `rect` (page units) fills the window, centred on it.
    void ZoomPageRect(const RECT& rect);
    // Scrolls so that the page point (x, y) is at the centre of the window.
    void SetPageCenterTo(int x, int y);
    void FitImageToWindow();
    void FitPageToWindow();
    // The percentage of each of the fifteen steps at the current resolution.
    void GetScaleList(int values[SCALE_STEPS]);
    void UpdateScaleList();
    static int ScaleToIndex(int nScale);
    static int IndexToScale(int nIndex);

    BOOL IsFormView() const { return m_bFormView; }
    void OnToolbarFitToWindow();
    void OnToolbarFormview();
    void OnUpdateToolbarFormview(CCmdUI* pCmdUI);
    void OnSelchangeComboScale();

    // --- Page access for the active page ----------------------------------------------------
    LBitmapBase* GetPageBitmap();
    CPoint GetPageBitmapPos();
    void SetPageBitmapPos(CPoint pos);
    void SetPageBitmapPos(int x, int y);
    BOOL IsPageImageAvailable();
    CPoint GetPageSize();
    int GetPageCount();
    int GetActivePage() const { return m_nActivePage; }
    CTranspObjectList* GetObjectsList() const { return m_pObjectsList; }

    // --- Page geometry (page units) ---------------------------------------------------------
    CSize GetPageExtent() const { return m_PageExtent; }
    CRect GetPrintableRect() const;
    CRect GetViewExtent() const { return m_ViewExtent; }
    CSize GetScreenResolution() const { return m_ScreenResolution; }

    // --- Life and frame services ------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // Paints the part `rcUpdate` (client coordinates) of the page into `pDC`, a context whose
    // viewport origin is minus the scroll position (view coordinates).
    void DrawScreen(CDC* pDC, const CRect& rcUpdate);
    // Paints the parts `areas` (client coordinates) of the window at once, through one window
    // context, as a paint of those parts would: a key typed into a text box shows without
    // waiting for the window's update region to be painted.
    void DrawAreasNow(const RECT* areas, int count);
    void SetActivePage(int nPage);
    void UpdatePrinterSettings();
    // Stores the cursor program-wide and makes it the cursor of the view window class.
    void SetClassCursor(HCURSOR hCursor);
    static HCURSOR GetClassCursor() { return s_hClassCursor; }
    // Stores the cursor program-wide only: the next view created takes it.
    static void SetProgramCursor(HCURSOR hCursor) { s_hClassCursor = hCursor; }

    // --- Printed pages (LeafmarkViewPrint.cpp) ---------------------------------------------
    enum { PRINT_PRINTER = 0, PRINT_PREVIEW = 1, PRINT_PDF = 2 };
    // Draws the page into a printer's, the preview's or the PDF component's page context, in
    // its device pixels: the page image (for the PDF component placed through `pPDF` as an
    // image file), the erased areas white, the overlay objects. A failed call on the component
    // is logged and thrown on to the caller: the save it belongs to ends with it.
    void DrawPrint(CDC* pDC, int nPage, int nType, IDispatch* pPDF);
    // The application printer's dots per inch; 96 x 96 when there is none that gives one.
    CSize GetPrinterResolution();
    // The print command, and printing directly without the dialog (the fax route): the print
    // mode becomes 1 (page image and objects), then the framework prints one page per
    // document page.
    void OnFilePrint();
    // The print preview, in print mode 1.
    void OnFilePrintPreview();
    // Printing is offered in every state.
    void OnUpdateFilePrint(CCmdUI* pCmdUI);
    int GetPrintMode() const { return m_nPrintMode; }
    // The pages of the print dialog run from 1 to the page count; the driver makes no copies.
    // Printing directly for a command-line record that names a printer, with no device names
    // yet, prints on that printer.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // The page numbered by the printing loop, drawn by DrawPrint for the printer or the preview.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    // Releases the device names OnPreparePrinting built.
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The device names block for a printer and port: driver empty at offset 8, device at 10,
    // output at 12 + the device name's length, in a zero-filled movable block of 1024 bytes;
    // names too long for it are cut. Null when no memory is left.
    static HGLOBAL BuildDevNames(const CString& printer, const CString& port);

    // --- Metafiles (LeafmarkViewEmf.cpp) ----------------------------------------------------
    // The metafile's device resolution in dots per inch: per axis the device size in pixels
    // x 25.4 / its size in millimetres, rounded; (0, 0) when it cannot be read.
    CSize GetEmfRes(HENHMETAFILE hEmf);
    // The metafile's frame in logical units of pDC: 0.01 mm to the context's device pixels
    // (by its size and resolution, half up), then to logical units.
    CSize GetEMFDimension(CDC* pDC, HENHMETAFILE hEmf);
    // The metafile's frame in pixels of its own reference device, truncated.
    CSize GetEmfSize(HENHMETAFILE hEmf);
    // Two points from 0.01 mm to logical units of pDC, in integers:
    // (resolution x value + half the divisor) / (size in millimetres x 100).
    void Map10umToLogical(CDC* pDC, POINT* pPoints);

    // --- Pages as images, as they would be printed ------------------------------------------
    // The paper in pixels of the given resolution: per axis the paper size in printer pixels
    // times resolution / printer resolution, rounded half up; (0, 0) when it cannot be formed.
    CSize GetPageSizeFromResolution(int nResX, int nResY, int nPrinterResX, int nPrinterResY);
    // Draws the page at its own resolution, one page pixel to one device pixel: white paper,
    // the page image at its position, its erased areas white, then the overlay objects in list
    // order, drawn for printing at the page's resolution.
    void DrawOnImagePage(CDC* pDC, int nPage, CSize printerResolution);
    // The bitmap becomes a 24-bit image of the whole page at the page's resolution; FALSE
    // when it cannot be made.
    BOOL GetPageAsBitmap(int nPage, LMyBitmap& bitmap);
    BOOL GetActivePageAsBitmap(LMyBitmap& bitmap);
    // Appends one such image per page, in order; FALSE at the first page that fails, with the
    // pages before it left in the list.
    BOOL GetDocumentAsBitmapList(LBitmapList& list);
    // The active page drawn as DrawOnImagePage draws it into an enhanced metafile written to
    // the file (the screen as reference device); its handle, the caller's, or NULL.
    HENHMETAFILE GetAsEmf(const char* lpszPathName);

    // The area under the uneraser while it hovers (page units); the next paint shows it
    // unerased and empties it.
    void SetUnerasePreview(const CRect& rect) { m_UnerasePreview = rect; }

    // Gives every object of every page this view and the document's unit scale.
    void SetTranspView(CLeafmarkView* pView);
    // Removes the cross-hair before any painting, so that no inverted line stays under it.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // --- Mouse editing by program mode (client points) --------------------------------------
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    // --- Keys: characters go to the active object, and so do End, Home and the arrows (and
    // Delete for a text) as virtual keys -------------------------------------------------
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    // The parts of the object modes: text, check mark, text field and the shapes.
    void OnLButtonDownObject(UINT nFlags, CPoint point);
    void OnMouseMoveObject(UINT nFlags, CPoint point);
    void OnLButtonUpObject(UINT nFlags, CPoint point);
    // FALSE when the client point lies in the page's band outside the printer's printable
    // area; points off the page count as printable.
    BOOL IsPrintableArea(int x, int y);

    // --- Reference points (page pixels), at most two ----------------------------------------
    // The point whose box holds the client point, or null.
    CRefPointTool* GetRefPointFromPoint(int x, int y);
    // Invalidates the box of the point, without erasing.
    void RepaintRefPoint(CRefPointTool* pPoint);
    // Deletes every reference point, invalidating their boxes when `bRepaint` is set.
    void DeleteRefPoints(BOOL bRepaint);
    int GetRefPointCount() const { return (int)m_RefPoints.size(); }
    CRefPointTool* GetRefPoint(int i) const { return i >= 0 && i < GetRefPointCount() ? m_RefPoints[i].get() : nullptr; }
    CCropTool& GetCropTool() { return m_CropTool; }

    // --- Creating objects: every form names the object through the document, appends it to
    // the active page's list and marks the document modified; `bActivate` makes it the
    // active, focused object. Geometry in client pixels. Null when nothing was made. ---------
    CTranspBaseClass* CreateTextBoxDefault(const char* text, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateTextBox(const char* text, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateTextBox(HGLOBAL hData, CPoint point, BOOL bActivate);
    // The text-field tool's field at the point in the main frame's style (no text is taken),
    // and a field from its transfer block.
    CTranspBaseClass* CreateTextFieldDefault(const char* text, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateTextField1(HGLOBAL hData, CPoint point, BOOL bActivate);
    // A bare text field by point makes nothing: a field always takes the tool's style or a block's.
    CTranspBaseClass* CreateTextField0(CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateRectangle(const CRect& rect, BOOL bActivate);
    CTranspBaseClass* CreateRectangle2(HGLOBAL hData, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateEllipse(const CRect& rect, BOOL bActivate);
    CTranspBaseClass* CreateEllipse2(HGLOBAL hData, CPoint point, BOOL bActivate);
    // `nRadius` is a length in client pixels.
    CTranspBaseClass* CreateCircle(CPoint center, int nRadius, BOOL bActivate);
    CTranspBaseClass* CreateCircle2(HGLOBAL hData, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateLine(CPoint start, CPoint end, BOOL bActivate);
    CTranspBaseClass* CreateLine2(HGLOBAL hData, CPoint point, BOOL bActivate);
    // From the freehand tool's points.
    CTranspBaseClass* CreateFreehand(BOOL bActivate);
    CTranspBaseClass* CreateFreehand2(HGLOBAL hData, CPoint point, BOOL bActivate);
    // A stroke through the polygon tool's corners.
    CTranspBaseClass* CreatePolygon(BOOL bActivate);
    CTranspBaseClass* CreateCheckMark(CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateCheckMark(HGLOBAL hData, CPoint point, BOOL bActivate);
    // Pictures: the first page of an image file, a picture's transfer block, a packed DIB;
    // one image pixel to one page pixel, the top-left corner at the point. A picture that
    // cannot be loaded is not added (its name stays used).
    CTranspBaseClass* CreateImageObject(const char* path, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateImageObject2(HGLOBAL hData, CPoint point, BOOL bActivate);
    CTranspBaseClass* CreateDibObject(HGLOBAL hDib, CPoint point, BOOL bActivate);

    // --- Clipboard and drag and drop ----------------------------------------------------------
    // One active object travels in the one-object format, a selection in the selection
    // format; text as CF_TEXT, bitmaps as CF_DIB. A block from the clipboard or a drop is read
    // whole before anything is made: a damaged one changes nothing.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditSel(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    BOOL IsCopyAvailable();
    // Makes the object of a one-object block at the client point, activated; 1 when the
    // block was of a known kind, 0 for a null, damaged or unknown block. With `bFree` the
    // block is freed on every path; the new object (null when its creation failed) goes to
    // `ppResult` when given.
    int PasteObject(HGLOBAL hData, CPoint point, BOOL bFree, CTranspBaseClass** ppResult = nullptr);
    // Makes the objects of a selection block with the group's top-left corner at the client
    // point; they end selected, in select mode. The block stays the caller's.
    void PasteObjectList(HGLOBAL hData, CPoint point);
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    BOOL DropObject(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    BOOL DropText(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    BOOL DropDIB(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Files dropped from the shell: images become pictures at the drop point, document files
    // go on to the main frame, every other file is reported. The drop handle is released.
    void OnDropFiles(HDROP hDropInfo);
    BOOL IsImageFileSupported(const char* name);
    // The extension, lower-cased, is the document's or the template's.
    BOOL IsDocumentFile(const char* name);

    // --- Activation and selection ------------------------------------------------------------
    CTranspBaseClass* GetActiveObject() const { return m_pActiveObject; }
    // Makes the object the active, focused one and shows its attributes in the bars; the
    // previous active object is the caller's to deactivate first.
    void ActivateObject(CTranspBaseClass* pObject);
    // Takes the focus from the object; a new text box left empty is removed. Gives the object
    // that stays active: null, or an empty text bound as a field.
    CTranspBaseClass* DeactivateObject(CTranspBaseClass* pObject);
    void DeactivateActiveObject();
    // The program mode changed: leaves what the old mode was doing.
    void ProgramModeChanged();
    // The first object in drawing order whose box holds the client point, or null.
    CTranspBaseClass* PtInObject(CPoint point);
    // The first object whose alignment rectangle holds the client point, or null.
    CTranspBaseClass* PtInObjectAlign(CPoint point);
    void DeselectObjects();
    // Selects every object whose alignment rectangle meets the client rectangle.
    void SelectObjects(const CRect& rect);
    int GetSelObjectsCount();
    BOOL IsGroup();
    // Moves every selected object by a delta in view pixels.
    void MoveGroupBy(CPoint delta);
    // With snap to grid on, the client point moves to the grid: x down to its grid column, y
    // to the next grid row below. An axis whose step is below one unit is left alone.
    void SnapToGrid(CPoint* pPoint);
    void SnapObjectToGrid(CTranspBaseClass* pObject);
    void SnapGroupToGrid();
    // Shows the object's text style, or its line colour and width, in the bars.
    void SetToolbarsState(CTranspBaseClass* pObject);

    // --- Group commands, grid, deletion, undo and the bars' attributes ---------------------
    // More than two objects selected: spacing has something to move.
    BOOL IsSpaceEnabled();
    // The union of the selected objects' alignment rectangles (document units), grown from
    // the empty rectangle; empty when nothing is selected.
    CRect GetGroupFrameRect();
    // Line the selected objects up on the group frame's edge.
    void DoAlignLeft();
    void DoAlignRight();
    void DoAlignTop();
    void DoAlignBottom();
    // Equal gaps between the selected objects, the outermost two staying where they are.
    void DoSpaceHorz();
    void DoSpaceVert();
    // One object of a spacing command with its alignment rectangle (document units).
    struct SPACEITEM {
        CTranspBaseClass* pObject;
        CRect rect;
    };
    static bool CompareHorz(const SPACEITEM& a, const SPACEITEM& b);
    static bool CompareVert(const SPACEITEM& a, const SPACEITEM& b);
    // The spacing arithmetic along one axis: `spans` holds (start, end) of each object in
    // spacing order, `extent` the group frame's length on that axis. Gives the new start of
    // each object; the first and the last keep theirs. The gap is (extent - sum of lengths) /
    // (count - 1), truncated, negative when the objects overlap.
    static std::vector<int> SpacedStarts(const std::vector<std::pair<int, int>>& spans, int extent);
    // The grid rules in document units; an axis whose step is below one unit is left alone.
    // A point: x down to its grid column, y to the next grid row below (a point on a row
    // moves on as well).
    static CPoint GridPoint(CPoint unit, CSize grid);
    // An object's left and bottom edges: the left edge down to its column and the bottom edge
    // to the next row below, each only when it is not on a grid line already.
    static CPoint GridLeftBottom(CPoint leftBottom, CSize grid);

    // Deletes the object at the position of the active page's list with its record column;
    // gives the area to repaint (client pixels), empty when nothing was deleted.
    CRect DeleteObject1(POSITION pos);
    CRect DeleteObject2(CTranspBaseClass* pObject);
    // The same, repainting the area.
    void DeleteObject(POSITION pos);
    // Deletes the active object; the one after it (or the first) becomes active.
    void DeleteActiveObject();
    void DeleteSelectedObjects();
    // The next object of the Tab cycle becomes the active one, scrolled into the window.
    // FALSE when the cycle wrapped around to its first object or holds fewer than two.
    BOOL ProcessTabKey();
    // Ctrl or Shift with Alt and an arrow key: the active object moves one page pixel. FALSE
    // when the keys held are not such a move.
    BOOL MoveActiveObjectByKey(UINT nChar);

    // From the bars: the style goes to the selected texts and the active one, the line colour
    // and width to the active shape.
    void SetTextStyle(const TEXTSTYLE& style);
    void SetLineColor(COLORREF color);
    void SetLineWidth(int width);

    void OnGroupbarAlignLeft();
    void OnGroupbarAlignRight();
    void OnGroupbarAlignTop();
    void OnGroupbarAlignBottom();
    void OnUpdateGroupbarAlign(CCmdUI* pCmdUI);
    void OnGroupbarSpaceHorz();
    void OnGroupbarSpaceVert();
    void OnUpdateGroupbarSpace(CCmdUI* pCmdUI);
    void OnEditAlignToGrid();
    void OnUpdateEditAlignToGrid(CCmdUI* pCmdUI);
    void OnEditDelete();
    void OnUpdateEditDelete(CCmdUI* pCmdUI);
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);

    // --- The view's small commands (LeafmarkViewCommands.cpp) -----------------------------
    // Asks for an image file, in the folder of the last one inserted, and places it as a
    // picture at the client corner, activated. A file that cannot be read is reported and
    // leaves the page as it was.
    void OnEditInsertImage();
    // The active object's transfer block goes to the collection shelf.
    void OnEditAddToCollection();
    void OnUpdateEditAddToCollection(CCmdUI* pCmdUI);
    // The main frame's image text command: enabled when the page holds an object.
    void OnUpdateImageText(CCmdUI* pCmdUI);
    // Save is offered for a changed document only.
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    // The context menu at the screen point, except in zoom-in mode (the right button zooms
    // out there); its choice comes back to the view as a command.
    void OnContextMenu(CWnd* pWnd, CPoint point);

    // --- Spelling (LeafmarkViewSpelling.cpp) ------------------------------------------------
    // Checks the words of the page's texts in Tab order through the spell-check server; each
    // correction replaces the word in its text with an undo step.
    void OnToolbarSpelling();
    // The next word of `text` from the byte offset `position`: CR, LF and space separate words
    // (nothing else does). `start` gets the word's first byte, `position` the offset after it,
    // or -1 when the word ended at the text's end. Empty when only separators were left.
    static CString EnumWords(const char* text, int& position, int& start);
    // --- Page-image commands (LeafmarkViewImage.cpp): each works on the active page through
    // the document, which keeps one undo copy of the image; a change that succeeds repaints
    // the whole window, one that fails leaves the view as it was. ----------------------------
    void OnImageFlip();
    void OnImageReverse();
    void OnImageInvert();
    void OnImageBrightness();
    void OnImageContrast();
    void OnImageRotate90();
    void OnImageRotate180();
    void OnImageRotate270();
    void OnImageRotateAnyAngle();
    void OnImageResolution();
    void OnImageResize();
    void OnImageTrim();
    void OnImageUndo();
    void OnImageResetBasePoint();
    void OnToolbarDoImageTransformation();
    void OnEditRotateImage();
    // The commands that need a page image.
    void OnUpdateImageCommand(CCmdUI* pCmdUI);
    void OnUpdateImageResolution(CCmdUI* pCmdUI);
    void OnUpdateImageFlip(CCmdUI* pCmdUI);
    void OnUpdateImageReverse(CCmdUI* pCmdUI);
    void OnUpdateImageRotate(CCmdUI* pCmdUI);
    void OnUpdateImageRotateAnyAngle(CCmdUI* pCmdUI);
    void OnUpdateImageInvert(CCmdUI* pCmdUI);
    void OnUpdateImageBrightness(CCmdUI* pCmdUI);
    void OnUpdateImageContrast(CCmdUI* pCmdUI);
    void OnUpdateImageResize(CCmdUI* pCmdUI);
    // The image reaches past both the left and the top edge of the page.
    void OnUpdateImageTrim(CCmdUI* pCmdUI);
    void OnUpdateImageUndo(CCmdUI* pCmdUI);
    void OnUpdateImageResetBasePoint(CCmdUI* pCmdUI);
    // Crop and colour correction with a marked frame, straightening with two reference points.
    void OnUpdateToolbarDoImageTransformation(CCmdUI* pCmdUI);
    void OnUpdateEditRotateImage(CCmdUI* pCmdUI);
    // Turns the page image by whole degrees; with `bDialog` the user picks the angle in the
    // rotation dialog, starting from nAngle. TRUE when the image was turned.
    BOOL RotatePage(int nAngle, BOOL bDialog);
    // The brightness (LDialog::KIND_INTENSITY) or contrast dialog for the page image; the
    // undo copy is the image from before the dialog.
    BOOL ChangeImageByDialog(int nKind);
    void DoImageCrop();
    void DoImageTrim();
    void DoImageUndo();
    void DoImageResetBasePoint();
    void DoImageStraighten();
    // Colour correction with the marked frame as area A (0) or B (1).
    void ApplyCropTool(int nOperation);
    // The straightening angle of the two reference points in radians, anticlockwise positive;
    // 0.0 unless there are exactly two.
    double GetRotationAngle();
    // The turn that brings the points' line to the nearest horizontal or vertical, at most a
    // quarter of pi either way (the vertical at exactly a quarter).
    static double StraighteningRotation(double dAngle);
    // A rectangle of page units in pixels of the active page's image, as the paint places and
    // scales the image (in form view only the image position is taken off).
    CRect PageRectToImage(const CRect& rect);
    // An offset in image pixels in document units at the image's resolution.
    CPoint ImagePixelsToUnit(CPoint pixels);
    // The part of a rectangle of image pixels that lies on the image; empty when none does.
    CRect ClipToImage(const CRect& pixels);

protected:
    // The spell-check server of one pass, created in process by its class.
    virtual HRESULT CreateSpellChecker(IQpadSpellChecker** ppSpeller);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    // The neighbours: the application's printer, the main frame and the child frame. A call the
    // neighbour cannot answer gives FALSE or leaves its outputs alone.
    virtual BOOL GetPrinterMetrics(PRINTERMETRICS& metrics);
    virtual BOOL MainFrameGetSnapToGrid();
    virtual BOOL MainFrameGetGrid(CSize& grid);
    virtual void MainFrameSetViewScaleList(const int* values, int count, int selection);
    virtual void MainFrameSetViewScaleSelIndex(int index);
    virtual int MainFrameGetViewScaleSelIndex();
    virtual void MainFrameDocumentActivated();
    virtual void MainFrameUpdateTools();
    virtual void MainFrameOnNewDocumentOpened();
    virtual void ChildFrameUpdatePagesBar(int nPageCount);
    virtual BOOL MainFrameGetTextStyle(TEXTSTYLE& style);
    virtual BOOL MainFrameGetLineColor(COLORREF& color);
    virtual BOOL MainFrameGetLineWidth(int& width);
    virtual int MainFrameGetEraseSize();
    virtual BOOL MainFrameGetCheckPrintableArea();
    virtual void MainFrameSetTextStyle(const TEXTSTYLE& style);
    virtual void MainFrameSetLineColor(COLORREF color);
    virtual void MainFrameSetLineWidth(int width);
    // The main frame switches the program mode (resetting the other bars when told).
    virtual void MainFrameSetProgramMode(int mode, BOOL bResetBars);
    // The main frame opens the document files of the drop and releases the handle; without a
    // main frame the handle is released here.
    virtual void MainFrameDropFiles(HDROP hDrop);
    // The main frame's collection shelf takes the object block and owns it from then on;
    // without a main frame the block is freed here.
    virtual void MainFrameAddObjectToCollection(HGLOBAL hObData);
    // The window the view's own dialogs belong to: the main frame, or null without one.
    virtual CWnd* MainFrameWindow();
    // A string value of the application's "Settings" section (empty when absent), and its
    // writing.
    virtual CString AppGetSettingsString(const char* lpszEntry);
    virtual void AppWriteSettingsString(const char* lpszEntry, const char* lpszValue);
    // Reports that the file chosen for a picture could not be read.
    virtual void ShowPictureNotLoaded(const char* lpszPath);
    void OnDestroy();
    // Tells the user that an object ended outside the printable area.
    virtual void ShowOutsidePrintableArea();
    // The application's one brightness, contrast and rotation dialog; null without the
    // application.
    virtual LDialog* AppGetImageDialog();
    // The main frame's program mode (a ProgramMode value), null before the main frame exists.
    static int* MainFrameProgramModePtr();
    // The page's image resolution, or FALSE when the page does not exist.
    BOOL GetPageResolution(int nPage, CPoint& resolution);
    // Draws the overlay objects whose repaint rectangle meets `rcUpdate` (client coordinates).
    virtual void DrawObjects(CDC* pDC, const CRect& rcUpdate);

    // The client area's size, (0, 0) before the window exists.
    CSize GetClientSize() const;

    // The steps of DrawScreen.
    CRect GetDrawArea(const CRect& rcUpdate);
    CRect DrawImageFormView(CDC* pDC, LBitmapBase* pImage, const CRect& area, CRgn& updateRgn);
    CRect DrawImageScreen(CDC* pDC, LBitmapBase* pImage, const CRect& area);
    void DrawGrid(CDC* pDC, const CRect& area);
    void DrawPrintableBand(CDC* pDC, const CRect& pageView);
    void PaintImage(CDC* pDC, LBitmapBase* pImage, const CRect& src, const CRect& dst);
    void DrawRefPoints(CDC* pDC, const CRect& image);
    // The steps of DrawPrint: each rectangle of the region, as GDI lists them, filled; the page
    // image handed to the PDF component as the file "bgnd_img.bmp" of the temporary folder.
    void FillRegionRects(CDC* pDC, CRgn& region, CBrush* pBrush);
    void DrawPdfBackground(IDispatch* pPDF, LMyBitmap* image, CPoint imageRes, CPoint unitPos, double scale);

    BOOL HasPageImage();
    void RepaintAll();
    // The program mode, 0 while there is no main frame.
    int GetProgramMode() const { return m_pProgramMode ? *m_pProgramMode : 0; }
    // A client point on the corner of its page pixel.
    CPoint SnapToPage(CPoint point);
    // The steps of the modes that are not object modes.
    void SetBasePoint(CPoint point);
    void SetRightBasePoint(CPoint point);
    void EraseSquare(BOOL bErase);
    void PreviewUnerase();
    void PressRefPoint(CPoint point);
    void SelectModeDown(UINT nFlags, CPoint point);
    void SelectModeMove(UINT nFlags, CPoint point);
    void SelectModeUp(UINT nFlags, CPoint point);
    // Ends a polygon in progress without making a stroke of it.
    void AbandonPolygon();
    // Names (unless `bNamed`), appends and activates a new object (the common steps of the
    // Create family).
    CTranspBaseClass* AddNewObject(CTranspBaseClass* pObject, BOOL bActivate, const TEXTSTYLE* pStyle,
                                   BOOL bToolbars, BOOL bNamed = FALSE);
    // The main frame's line colour and width; 0 for what it cannot tell.
    void ReadLineAttributes(COLORREF& colour, int& width);
    // A new picture for this view, named; loaded by `load`, or deleted when that fails.
    template <class Load>
    CTranspBaseClass* CreatePicture(CPoint point, BOOL bActivate, Load load);
    // A client point in document units.
    CPoint ClientToUnit(CPoint point);
    // A client length in document units along x, without the scroll position.
    int ClientLengthToUnit(int length);

    int* m_pProgramMode;
    CTranspObjectList* m_pObjectsList;
    int m_nViewScale;
    int m_nActivePage;
    // The rubber-band tools the mouse drives by program mode.
    CDrawRect m_DrawRect;
    CDrawEllipse m_DrawEllipse;
    CDrawCircle m_DrawCircle;
    CDrawLine m_DrawLine;
    CDrawFreehand m_DrawFreehand;
    CDrawPolygon m_DrawPolygon;
    CCropTool m_CropTool;
    CCrossLineTool m_CrossLineTool;
    CConstRectTool m_ConstRectTool;
    int m_bButtonDown;
    CTranspBaseClass* m_pMouseObject;
    CMenu* m_pContextMenu;
    CTranspBaseClass* m_pActiveObject;
    // The straightening reference points, in the order they were set, and the one being
    // dragged (null when none is).
    std::vector<std::unique_ptr<CRefPointTool>> m_RefPoints;
    CRefPointTool* m_pGrabbedRefPoint = nullptr;
    CSize m_ScreenResolution;
    CRect m_ViewExtent;
    CSize m_PrinterResolution;
    CSize m_PageExtent;
    CPoint m_PrintableOrigin;
    CSize m_PrintableSize;
    // Select mode: a group of selected objects follows the mouse from this view point.
    int m_bSelecting = 0;
    CPoint m_SelectStart;
    CRect m_UnerasePreview;
    CRect m_PrevUnerasePreview;
    int m_bFormView;
    // 1: page image and objects, the only value a command sets; 0 (objects only) and 2 (image
    // only) belong to the print options.
    int m_nPrintMode = 1;
    // The device names OnPreparePrinting built for a command-line record; OnEndPrinting frees it.
    HGLOBAL m_hBuiltDevNames = nullptr;
    // Registered while the window exists: drags of objects, text and bitmaps.
    CMyOleDropTarget m_DropTarget;

    static HCURSOR s_hClassCursor;
    // 0 while the view shows an object's text style in the bars: the bars' echo of it is
    // not applied to the objects again.
    static int s_bApplyTextStyle;

    DECLARE_MESSAGE_MAP()
};
