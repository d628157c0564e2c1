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
// An empty text is held as one line holding the empty-line marker, the byte 0xB6 (the pilcrow
// of the Windows ANSI code page); GetText gives the empty string for it. A flag tells the
// marker from a user's own 0xB6 ("¶", or a half-width katakana under code page 932), so that
// such a character is kept as text and never read as an empty line.
#pragma once
#include <cstdint>
#include <vector>
#include "TextStyle.h"
#include "TextWidthCache.h"
#include "TranspBaseClass.h"

// The layout of one line, made afresh at every drawing: its extent along the reading
// direction, its height, its character count and its drawing origin (device or view pixels).
struct LINEINFO {
    int32_t width;
    int32_t height;
    int32_t count;
    int32_t x;
    int32_t y;
};

// The lines of a text laid out on one context: the line height, the average character width,
// the character step in pixels, the first line's origin, the extent W the alignment works
// against, and the frame E that the lines fill.
struct TEXTLAYOUT {
    int lh = 0;
    int ave = 0;
    int step = 0;
    POINT start = {0, 0};
    int extent = 0;
    std::vector<LINEINFO> lines;
    RECT frame = {0, 0, 0, 0};
};

// The text box's undo step: the whole text, the caret (column, line), the anchor and the style.
class CTranspTextUndo : public CTranspUndoStep {
public:
    CString text;
    POINT caret = {0, 0};
    POINT anchor = {0, 0};
    TEXTSTYLE style = {};
};

class CTranspText : public CTranspBaseClass {
    DECLARE_DYNCREATE(CTranspText)
public:
    enum : unsigned char { EMPTY_LINE_MARKER = 0xB6 };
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

    // --- Editing -----------------------------------------------------------------------------
    // Character index of a position: its column plus, for each line before it, the line's
    // character count and 2 more with `bBreaks` (the CR LF of GetText).
    int GetCharIndexFromCaretPos(POINT pos, BOOL bBreaks);
    // The position of a character index counted the same way; an index at the start of a line
    // gives that line's column 0. (0, 0) for an index beyond the text.
    POINT GetCaretPosFromCharIndex(int index, BOOL bBreaks);
    // Anchors a selection at `pos` when there is none.
    void StartSelection(POINT pos);
    void MoveSelectionTo(POINT pos);
    void ReleaseSelection();
    void UnselectText() { ReleaseSelection(); }
    // Selects the span between two character indices (breaks counted as 2); `text` is not
    // consulted. The caret stays.
    void FindAndSelect(const char* text, int start, int end);
    // The selected text in text order, lines joined by CR LF; empty without a selection.
    CString GetSelectedText();
    // The same in new movable global memory, or null without a selection.
    HGLOBAL GetSelectedTextGlobal();
    void SelectAll();
    // Deletes the span between two positions; gives the earlier one.
    POINT DeleteText(POINT a, POINT b);
    // Deletes the selection and, when `ch` is not 0, puts that character (after a pending
    // lead byte) in its place.
    void ReplaceSelection(unsigned char ch);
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
    // The lead byte of a double-byte character whose trail byte has not arrived yet (one for
    // the whole program).
    static unsigned char GetPendingLeadByte() { return s_cLeadByte; }
    static void SetPendingLeadByte(unsigned char b) { s_cLeadByte = b; }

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
    // The characters one at a time, the i-th at (x + i step.x, y + i step.y).
    static void SteppedTextOut(CDC* pDC, int x, int y, POINT step, const char* text);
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
    POINT GetCaret() const { return m_Caret; }
    void SetCaret(POINT caret) { m_Caret = caret; }
    POINT GetSelStart() const { return m_SelStart; }
    POINT GetSelEnd() const { return m_SelEnd; }
    void SetSelection(POINT start, POINT end)
    {
        m_SelStart = start;
        m_SelEnd = end;
    }
    BOOL HasSelection() const { return m_SelStart.x != m_SelEnd.x || m_SelStart.y != m_SelEnd.y; }
    // TRUE while the one line is the empty-line marker (not a character of the text).
    BOOL HoldsMarker() const { return m_bMarker != 0; }
    int GetLineCount() const { return (int)m_Lines.size(); }
    CString GetLine(int i) const { return i >= 0 && i < (int)m_Lines.size() ? m_Lines[i] : CString(); }

    // Orders two text positions (column, line) by line first, then by column.
    static void NormalizeCaretPositions(POINT& start, POINT& end);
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
    // Places the lines of `layout` (widths filled) from its start against `extent`, and sets
    // the frame.
    void PlaceLines(TEXTLAYOUT& layout, int extent) const;
    // The step vector along the reading direction for a step of `s` pixels.
    POINT StepVector(int s) const;
    // The caret and the selection end brought inside the text (stored).
    void ClampPositions();
    // The text as the one empty-line marker.
    void SetMarker();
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
    // The character count of a line (0 for a line that does not exist).
    int LineCount() const { return (int)m_Lines.size(); }
    int CharCount(int line) const;

    POINT m_ptAnchor;
    POINT m_Caret;      // (column, line)
    POINT m_SelStart;
    POINT m_SelEnd;
    std::vector<CString> m_Lines;
    TEXTSTYLE m_TextStyle;
    int32_t m_bOwnDrag;
    int32_t m_bIsField;
    int32_t m_bFrameSuppressed;
    int32_t m_bMarker;          // the one line is the empty-line marker

private:
    static unsigned char s_cLeadByte;
    // The key handling of OnChar; TRUE for a movement key pressed without Shift while there
    // was no selection (only the caret moved).
    BOOL HandleKey(UINT nChar, BOOL bVirtual, BOOL bShift, BOOL bCtrl);
    void DeleteKey(BOOL bShift);
    void BackspaceKey();
    void EnterKey();
    void TypeChar(unsigned char ch);

    // The widest line and the line height on the view as GetStringSize gives them; FALSE when
    // the font or the screen context cannot be had (both 0 then).
    BOOL MeasureViewLines(int& widest, int& lh);
    // After a key: invalidates only what a change of one line moved (the line, and the frame's
    // right edge when the widest line changed), else the old and the new repaint rectangles.
    // `old` and `oldText` are the repaint and text rectangles before the key; `bWide` tells
    // that more than the caret line may have changed.
    void RepaintAfterKey(const CRect& old, const CRect& oldText, int nLinesBefore, POINT caretBefore, BOOL bWide);

    // The lines' widths as last measured on the view and as last laid out for drawing.
    CTextWidthCache m_ViewWidths;
    CTextWidthCache m_LayoutWidths;

    void DrawLinesAndSelection(CDC* pDC, const TEXTLAYOUT& layout);
    void DrawCaret(const TEXTLAYOUT& layout, UINT options, int* pCaret, CDC* pDC);
    void DrawFrame(CDC* pDC, const TEXTLAYOUT& layout);
};
