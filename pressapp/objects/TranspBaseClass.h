// CTranspBaseClass: the root of every overlay object laid on a page.
//
// A page's object list owns its objects (PAGEINFO). The view draws them, hit-tests them,
// passes mouse and key input to them, focuses, selects, moves and aligns them, and runs their
// undo chain; the document names them, keeps their page numbers, copies them into other pages
// through their OBJECTDATA transfer blocks, and moves values between the fillable ones (text
// boxes, text fields, check marks) and the page's record table.
//
// An object keeps its view only as an opaque handle and converts coordinates through the
// view-handle functions (ViewHandle.h); the geometry is kept in TEXTUNIT. Three spaces are
// used: screen drawing in view coordinates (the paint context is already offset by the scroll
// position), hit tests, bounds and repaint rectangles in client coordinates, printing in
// device pixels (UnitToDevice).
//
// A text field derives from both the text box and the graphic base, so it holds two parts of
// this class; page lists keep its graphic part. The operations below are overridden by the
// most derived class, so both parts answer alike.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include "fw.h"
#include "fwcmd.h"
#include "fwole.h"
#include "ObjectData.h"

class CVariant;
class CTranspText;

// One undo step of an object: what the class's GetUndoState records and its SetUndoState
// reads back. Each class derives its own step; the object owns its steps and deletes them
// through this base.
class CTranspUndoStep {
public:
    virtual ~CTranspUndoStep() = default;
};

class CTranspBaseClass : public CCmdTarget {
    DECLARE_DYNAMIC(CTranspBaseClass)
public:
    enum { UNDO_LIMIT = 10, GRIP_SIZE = 7 };
    // Cursor resource of the language library shown over the inside of a shape.
    enum { IDC_MOVE_CURSOR = 192 };

    // `pView` is the object's view, an opaque handle that only the view-handle functions
    // interpret; null while the object belongs to no view (file reading, page copies into a
    // document without views).
    CTranspBaseClass(CWnd* pView, int nPage);
    // Deletes every undo step with what it holds.
    ~CTranspBaseClass() override;

    // --- The operations every object provides --------------------------------------------
    // Draws into the drawing context of a PDF page; `pPDFDriver` is the PDF component's
    // dispatch interface positioned on that page. The base draws like print.
    virtual void DrawOnPDFPage(CDC* pDC, IDispatch* pPDFDriver, CSize resolution);
    // The rectangle (TEXTUNIT) the alignment commands line up.
    virtual void GetAlignRect(RECT* pRect) = 0;
    // Two points (TEXTUNIT): the object's upper-left reference and the placement point that
    // its from-data construction takes to put a copy at the same place. The base gives the
    // top-left corner of GetAlignRect for both.
    virtual void GetPasteRefPoints(POINT* pRef, POINT* pPlacement);
    // The area the object takes on the screen, client pixels, including its handles.
    virtual void GetBoundsRect(RECT* pRect) = 0;
    // The area a repaint of the object must cover, client pixels.
    virtual void GetRepaintRect(RECT* pRect);
    // Draws the object. bPrint: into a printer or PDF context through UnitToDevice with the
    // given resolution (dots per inch, or the context's own when null); otherwise on the
    // screen in view coordinates, with the selection and focus marks.
    virtual void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr);
    virtual void Undo();
    virtual void Redo();
    virtual BOOL IsUndo();
    virtual BOOL IsRedo();
    // TRUE when the object holds nothing to show (an empty text). Shapes are never empty.
    virtual BOOL IsEmpty();
    // Mouse input in client pixels. OnLButtonDown: TRUE when the object holds the mouse until
    // the release. OnMouseMove: FALSE when the object let the mouse go (it left as a drag).
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint point);
    virtual BOOL OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual void SetFocused(BOOL bFocused);
    virtual void SetSelected(BOOL bSelected);
    virtual void MoveBy(int dx, int dy) = 0;
    virtual void SetParentView(CWnd* pView);
    // TRUE when the bounds rectangle holds the point (right and bottom edges outside).
    virtual BOOL PtInBox(CPoint point);
    // A new OBJECTDATA block (movable, zero-filled global memory) describing the object, or
    // null when it cannot be made. The caller owns the block.
    virtual HGLOBAL GetObData() = 0;
    virtual BOOL CanCopy();
    // Runs an OLE drag that offers the object's block under the object clipboard format,
    // copying only; the object itself stays as it is.
    virtual void BeginDrag();
    // Puts the object's block on the clipboard under the object clipboard format.
    virtual void CopyToClipboard();
    // Records the current state as the newest undo step, dropping the steps Redo would bring
    // back; at most UNDO_LIMIT + 1 steps are kept.
    virtual void AddUndo();
    // Shows a step made by this class's GetUndoState; the step stays with the object.
    virtual void SetUndoState(CTranspUndoStep* pStep);
    // A new step holding the current state, or null.
    virtual CTranspUndoStep* GetUndoState();
    // Keep the place where a press began, to go back there when the object leaves the window
    // as a drag.
    virtual void SavePosition();
    virtual void RestorePosition();
    virtual CString GetObjectName();
    virtual void SetObjectName(const char* name);

    // --- Operations the document and the page copy use ------------------------------------
    // The OBJECTDATA kind of the object's class (OBJKIND_...). A text field answers
    // OBJKIND_TEXTFIELD from both of its parts.
    virtual int GetObjectKind() const = 0;
    // Copies: a new object of this object's class made from `hData` (a block of this class's
    // kind) by the class's from-data construction, for `pView` (may be null) on page `nPage`,
    // placed with its placement point at (x, y). Null when the copy cannot be made. The block
    // stays with the caller.
    virtual CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const = 0;
    // The placement point of GetPasteRefPoints: a copy made by CreateFromObData at it lies
    // exactly where this object lies.
    virtual CPoint GetPlacementPoint() const;
    // The object as a text box (a text field's text-box part), or null for other kinds; the
    // document recognises the text being edited by it.
    virtual CTranspText* AsText();
    // The is-field flag of text boxes and text fields: the text's content comes from the
    // record table and the Tab key cycles through it. FALSE for other kinds.
    virtual BOOL IsField() const;
    // Record exchange of the fillable kinds; the other kinds leave the cell alone and keep
    // their state. SaveFieldValue puts what the object shows into its record cell: a text box
    // or text field its text as a String, or NULL when `bEmptyIsNull` is set and the text is
    // empty; a check mark its checked state as an Integer. LoadFieldValue shows the cell: a
    // text its String form through SetText without an undo step, a check mark the cell's
    // Integer (a NULL cell becoming Integer 0) through SetCheck.
    virtual void SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull);
    virtual void LoadFieldValue(CVariant& cell);

    // --- Plain operations ------------------------------------------------------------------
    // Invalidates the repaint rectangle, joined with `pExtra` (the place before a change),
    // without erasing.
    void Repaint(const RECT* pExtra = nullptr);
    // Screen drawing: the first one records the first undo step, then Draw.
    void DrawScreen(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr);
    void MoveBy(POINT delta) { MoveBy(delta.x, delta.y); }
    // Marks the view's document modified.
    void SetModified();
    // The same for any view handle, and the window of a view handle (null while there is none).
    static void SetViewModified(CWnd* pView);
    static HWND ViewWindowOf(CWnd* pView);
    // Move the object so that the named edge of GetAlignRect lies at the coordinate (TEXTUNIT).
    void AlignLeftTo(int x);
    void AlignRightTo(int x);
    void AlignTopTo(int y);
    void AlignBottomTo(int y);
    // A selection handle: GRIP_SIZE square centred on (x, y), grey 0x808080 in PATINVERT.
    void DrawSelectSquare(CDC* pDC, int x, int y);
    void DrawSelectSquare(CDC* pDC, POINT pt) { DrawSelectSquare(pDC, pt.x, pt.y); }
    // Handles at the corners of the normalised `rect` (view coordinates) and, with
    // bMiddles, at the middles of its edges.
    void DrawSelectFrame(CDC* pDC, const RECT& rect, BOOL bMiddles);
    static int GetGripSize() { return GRIP_SIZE; }
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsFocused() const { return m_bFocused; }
    int GetPageNumber() const { return m_nPage; }
    void SetPageNumber(int nPage) { m_nPage = nPage; }
    CWnd* GetParentView() const { return m_pView; }

    // The undo chain as it stands: the step count and the index of the step shown (0 = newest).
    int GetUndoCount() const { return (int)m_Undo.size(); }
    int GetUndoCursor() const { return m_nUndoCursor; }

    // The program-wide clipboard formats of one object ("Steorra Applications Transparent
    // Objects") and of a selection ("... Fmt 2"), registered at start; 0 until then.
    static void SetClipboardFormat(UINT id);
    static void SetClipboardFormat2(UINT id);
    static UINT GetClipboardFormat();
    static UINT GetClipboardFormat2();
    // The program-wide unit scale (inches per TEXTUNIT): every block and record read sets it,
    // every writer stores it.
    static void SetUnitScale(double scale);
    static double GetUnitScale();

    // --- Conversions for the subclasses, in place, through the view -----------------------
    void UnitToPage(POINT* pt);
    void UnitToPage(RECT* rc);
    void PageToUnit(POINT* pt);
    void PageToUnit(RECT* rc);
    void PageToView(POINT* pt);
    void PageToView(RECT* rc);
    void PageToClient(POINT* pt);
    void PageToClient(RECT* rc);
    void ClientToPage(POINT* pt);
    void ClientToPage(RECT* rc);
    void ViewToClient(POINT* pt);
    void ViewToClient(RECT* rc);
    static double UnitToInch(int v);
    static int InchToUnit(double d);
    // Device pixels: Round(UnitToInch(v) x r) per axis, r from `pResolution` or the
    // context's LOGPIXELSX / LOGPIXELSY.
    static void UnitToDevice(POINT* pt, CDC* pDC, const CSize* pResolution = nullptr);
    static void UnitToDevice(RECT* rc, CDC* pDC, const CSize* pResolution = nullptr);

protected:
    // The OBJECTDATA block of `fields` in new movable global memory, the unit scale taken
    // from the program-wide value; null when it cannot be made.
    static HGLOBAL MakeObData(OBJECTDATAFIELDS& fields);
    // Reads a block of kind `kind`; on success the block's unit scale becomes the program-wide
    // one. FALSE, with `fields` and the unit scale untouched, for a damaged block or another
    // kind.
    static BOOL ReadObData(HGLOBAL hData, int32_t kind, OBJECTDATAFIELDS& fields);
    // The centres of the handle squares around the normalised `rect`: its four corners (the
    // right and bottom ones a pixel in) and, with bMiddles, the middles of its four edges.
    // Gives their count.
    static int GetFrameHandles(const RECT& rect, BOOL bMiddles, POINT handles[8]);
    // Hides the view's caret when the view window has the keyboard focus, before the marks
    // are drawn over the object.
    void HideViewCaret();
    // The view window, null while there is none.
    HWND GetViewHwnd() const;

    CWnd* m_pView;
    int32_t m_nPage;
    int32_t m_bFocused;
    int32_t m_bSelected;
    int32_t m_bTracking;
    CPoint m_ptLastMouse;
    int32_t m_bMoving;
    int32_t m_bPositionSaved;
    CRect m_rcSaved;
    std::deque<std::unique_ptr<CTranspUndoStep>> m_Undo;   // newest first
    int32_t m_nUndoCursor;
    CString m_strName;
    int32_t m_bFirstDraw;

private:
    // The bounds rectangle converted client to page to unit.
    CRect GetBoundsInUnits();
    CRect AlignRect();

    static UINT s_nClipboardFormat;
    static UINT s_nClipboardFormat2;
    static double s_dUnitScale;
};
