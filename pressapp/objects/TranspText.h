// CTranspText: the multi-line text box laid over a page image. Its lines are drawn
// transparently in one font, one colour and one alignment, hung from an anchor point,
// horizontal or turned a quarter turn either way, optionally with a fixed distance from each
// character to the next (stepped text).
//
// Lines break only at CR LF pairs; there is no wrapping, and the box is as wide as its widest
// line. Texts are multibyte: every caret, selection and layout position is a count of
// characters, turned into byte offsets only at the string operations.
//
// The anchor (TEXTUNIT, document coordinates) is a corner of the first line's cell:
//   orientation 0: its bottom-left corner; the first line lies above the anchor, the further
//                  lines follow downward;
//   orientation 1: its bottom-right corner on the screen; the first line lies left of the
//                  anchor and reads upward, the further lines follow to the right;
//   orientation 2: its top-left corner on the screen; the first line lies right of the anchor
//                  and reads downward, the further lines follow to the left.
// Any other orientation value is laid out as orientation 0.
//
// The lines, caret and selection with the editing rules the older edit object shares are the
// CTextLines part: an empty text is held as the empty-line marker, which GetText gives as the
// empty string, and a user's own 0xB6 stays text.
#pragma once
#include <cstdint>
#include <vector>
#include "TextLines.h"
#include "TextStyle.h"
#include "TextWidthCache.h"
#include "TranspBaseClass.h"

// The text box's undo step: the whole text, the caret (column, line), the anchor and the style.
class CTranspTextUndo : public CTranspUndoStep {
public:
    CString text;
    POINT caret = {0, 0};
    POINT anchor = {0, 0};
    TEXTSTYLE style = {};
};

class CTranspText : public CTranspBaseClass, public CTextLines {
    DECLARE_DYNCREATE(CTranspText)
public:
    // Option bits of DrawOnView.
    enum { DRAW_LINES = 1, DRAW_CARET = 2 };
    // The record the file holds for a text box.
    enum { RECORD_SIZE = 136, RECORD_VERSION = 1 };

    // For the document reader: no view, page 0, everything zero and no lines until Serialize.
    CTranspText();
    // The text tool: the style is copied unchanged, except that with `bPointSize` lfHeight
    // becomes -10 x the point size and lfWidth 0. Without a text the one line is the marker.
    CTranspText(CWnd* pView, int x, int y, const TEXTSTYLE& style, const char* text, int nPage, BOOL bPointSize);
    // Paste, page copy and collection shelf: the style and text of a kind-6 block, the anchor
    // at (x, y). A block that cannot be read leaves the text empty in a zero style.
    CTranspText(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);
    ~CTranspText() override;

    // --- Overrides of the overlay object base --------------------------------------------
    // The file record: int32 136, the 136-byte record, int32 m and the m bytes of GetText
    // (none for a field). Reading refuses a negative or implausible size (archive exception
    // badIndex), keeps only the first 136 bytes of a longer record and sets the orientation from
    // lfOrientation; the caller applies the text afterwards with SetText.
    void Serialize(CArchive& ar) override;
    void DrawOnPDFPage(CDC* pDC, IDispatch* pPDFDriver, CSize resolution) override;
    // The text rectangle in document units with its left edge at the anchor's x.
    void GetAlignRect(RECT* pRect) override;
    // (header left, header top) in document units, and the anchor: a copy made from the block
    // at that point lies where this text lies.
    void GetPasteRefPoints(POINT* pRef, POINT* pPlacement) override;
    void GetBoundsRect(RECT* pRect) override;
    void GetRepaintRect(RECT* pRect) override;
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    BOOL IsEmpty() override;
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // One key: a character (nFlags 0) or, with nFlags 1, the virtual keys End, Home, Left, Up,
    // Right, Down and Delete. The repeat count is not used.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Plain text over the box: none with Ctrl+Shift, copy with Ctrl, else move; the caret
    // follows the mouse.
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    // Focusing repaints; unfocusing hides the caret and drops the selection.
    void SetFocused(BOOL bFocused) override;
    void MoveBy(int dx, int dy) override;
    HGLOBAL GetObData() override;
    // TRUE only with a selection: the text box copies its selected text.
    BOOL CanCopy() override;
    // Drags the whole object out: its block under the object format and its text as text.
    void BeginDrag() override;
    // The selected text as plain text on the clipboard.
    void CopyToClipboard() override;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;
    int GetObjectKind() const override { return OBJKIND_TEXT; }
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;
    CTranspText* AsText() override { return this; }
    BOOL IsField() const override { return m_bIsField != 0; }
    // The text as a String cell (NULL for an empty text when `bEmptyIsNull`), and back.
    void SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull) override;
    void LoadFieldValue(CVariant& cell) override;

    // --- The text box's own operations -----------------------------------------------------
    // Copies the style and sets lfHeight = -10 x point size, lfWidth = 0 and escapement and
    // orientation by the orientation field (1: 900, 2: -900, else 0). With `bUndoable` the old
    // and new places are repainted and an undo step recorded. Marks the document modified.
    virtual void SetTextStyle(const TEXTSTYLE& style, BOOL bUndoable);
    // Splits the text at every CR LF into lines (a lone CR or LF stays in its line; a closing
    // CR LF gives no empty last line). With `bUndoable`: repaint, undo step, modified. The
    // caret and selection are left as they are; drawing clamps them.
    virtual void SetText(const char* text, BOOL bUndoable);
    // The text rectangle in client pixels, measured through GetStringSize.
    virtual void GetTextRect(RECT* pRect);
    // The grip strip left of the text rectangle, one line height wide, ending 2 pixels short.
    virtual void GetHeaderRect(RECT* pRect);
    // The clipboard's text pasted over the selection at the caret, with an undo step.
    virtual void PasteFromClipboard();
    // The text position (column, line) nearest to a client point.
    virtual POINT GetCaretPosFromPoint(CPoint point);
    // Draws the text straight onto the view's window (no frame), placing the caret at once.
    virtual void RefreshView();
    // Draws into a PDF page through the PDF component: a fillable text field at the text
    // rectangle, holding the text when `bWithText`.
    virtual void CreateOnPDFPage(IDispatch* pPDFDriver, BOOL bWithText);
    // The same field placed through the page's context, so that it lies where the page drawing,
    // moved by the printer's and the document's offsets, prints the frame (no context: as above).
    void CreateOnPDFPage(IDispatch* pPDFDriver, BOOL bWithText, CDC* pPageDC);

    // --- Editing (positions, selection, DeleteText, ReplaceSelection: CTextLines) --------------
    // Selects the span between two character indices (breaks counted as 2); `text` is not
    // consulted. The caret stays.
    void FindAndSelect(const char* text, int start, int end);
    void UnselectText() { ReleaseSelection(); }
    // The selected text in new movable global memory, or null without a selection.
    HGLOBAL GetSelectedTextGlobal();
    void SelectAll();
    // Inserts `text` at the caret (over the selection when asked); caret after it; no repaint
    // or undo step.
    void Paste(const char* text, BOOL bReplaceSelection);
    // Cuts the selected text to the clipboard, with an undo step.
    void CutToClipboard();
    // TRUE when the point lies inside the selection (stored in text order).
    BOOL PtInSelection(CPoint point);
    // Adds an undo step, or replaces the newest one when it is the one shown and not the
    // only one: a word typed after a space is one step with it.
    void ReplaceUndo();
    // The lines joined with CR LF; the empty string for the empty-line marker alone.
    CString GetText();
    // The size the string takes on the view at the current zoom; the marker's for no character.
    CSize GetStringSize(const char* text);
    // Screen drawing in view coordinates: bit DRAW_LINES draws the lines and the selection,
    // DRAW_CARET manages the system caret; `pCaret` (width, height, x, y in client pixels)
    // receives the caret when the text shows one. Does nothing on a printing context.
    void DrawOnView(CDC* pDC, BOOL bDrawFrame, UINT options, int* pCaret = nullptr);
    // Print and PDF drawing at the given resolution or the context's own. An empty text draws
    // nothing; no selection, caret or frame.
    void DrawText(CDC* pDC, const CSize* pResolution);
    // The same with a horizontal step; gives the total advance.
    static int DrawSteppedText(CDC* pDC, int x, int y, const char* text, int step);

    // The two layouts with the font already selected into `pDC` by the caller's font guard:
    // on the view (view pixels at the view's zoom) and for print (device pixels).
    void LayoutOnView(CDC* pDC, TEXTLAYOUT& layout);
    void LayoutForPrint(CDC* pDC, CSize dpi, TEXTLAYOUT& layout);

    const TEXTSTYLE& GetTextStyle() const { return m_TextStyle; }
    BOOL IsStepped() const { return m_TextStyle.stepped != 0; }
    void SetField(BOOL bField) { m_bIsField = bField ? 1 : 0; }
    POINT GetAnchor() const { return m_ptAnchor; }
    void SetAnchor(POINT pt) { m_ptAnchor = pt; }
    // The orientation a stored lfOrientation stands for: 900 gives 1, -900 gives 2, else 0.
    static int OrientationFromLogFont(int lfOrientation);

protected:
    // The extent along the reading direction that the view's alignment works against: the
    // text rectangle's width (orientation 0) or height (1 and 2).
    virtual int GetViewLineExtent();
    // The orientation as laid out: 0, 1 or 2.
    int Orientation() const;
    // The step as a pixel count on the view: (step, step) through UnitToPage and PageToView,
    // its x for orientation 0, its y otherwise.
    int ViewStep();
    // The file record's fixed part: int32 n and n bytes, of which the first `size` are kept
    // in `rec`; refuses an implausible n (archive exceptions). The trailing
    // text: int32 m and m bytes, none for a field.
    static void ReadRecordBytes(CArchive& ar, uint8_t* rec, int size);
    void WriteTrailingText(CArchive& ar);
    void ReadTrailingText(CArchive& ar);
    // The column of a line nearest to `along` pixels from its start, the line being `w`
    // pixels long on the view.
    int ColumnAt(int line, int along, int w);
    // Removes the face name's bytes after its 32-byte field's last byte: a name read from a
    // file or a block always ends within its field.
    static void TerminateFaceName(LOGFONTA& lf);

    POINT m_ptAnchor;
    TEXTSTYLE m_TextStyle;
    int32_t m_bOwnDrag;
    int32_t m_bIsField;
    int32_t m_bFrameSuppressed;

private:
    // The widest line and the line height on the view as GetStringSize gives them; FALSE when
    // the font or the screen context cannot be had (both 0 then).
    BOOL MeasureViewLines(int& widest, int& lh);
    // Hands the view's scaled text font to the width cache (which makes it when first needed).
    void UseViewFont();
    // After a key: only what a change of one line moved (the line, and the frame's right edge
    // when the widest line changed) is drawn at once (DrawNowWithCaret) or else invalidated;
    // any other change invalidates the old and the new repaint rectangles.
    // `old` and `oldText` are the repaint and text rectangles before the key; `bWide` tells
    // that more than the caret line may have changed.
    void RepaintAfterKey(const CRect& old, const CRect& oldText, int nLinesBefore, POINT caretBefore, BOOL bWide);
    // Draws the areas (client pixels) on the view at once and moves the caret there itself,
    // hidden meanwhile: only while the view has the focus and the caret. FALSE, and nothing
    // done, otherwise.
    BOOL DrawNowWithCaret(const RECT* areas, int count);

    // The lines' widths as last measured on the view and as last laid out for drawing.
    CTextWidthCache m_ViewWidths;
    CTextWidthCache m_LayoutWidths;

    void DrawCaret(const TEXTLAYOUT& layout, UINT options, int* pCaret, CDC* pDC);

    // While DrawNowWithCaret draws, the drawing leaves the system caret alone and keeps the
    // caret's rectangle (client pixels) here.
    BOOL m_bCaretHeld = FALSE;
    BOOL m_bHeldCaretSet = FALSE;
    RECT m_HeldCaret = {0, 0, 0, 0};
    void DrawFrame(CDC* pDC, const TEXTLAYOUT& layout);
};
