// CTextLines: the lines of an editable text with its caret and selection, and the editing and
// screen-drawing rules that the text box (CTranspText) and the older format's edit object
// (CTransparentEdit) share: the empty-line marker, positions over multibyte text, selection,
// keys, the word under a double click, the own-selection drop and the lines drawn with their
// selection. Each of the two holds these as a base part and adds its own geometry, undo steps
// and repainting.
//
// A position is a (column, line) pair counted in characters, turned into byte offsets only at
// the string operations. A character index counts characters over the whole text, a line break
// counting two (the CR LF of the text) or none, as each operation says.
//
// An empty text is held as one line holding the empty-line marker, the byte 0xB6 (the pilcrow of
// the Windows ANSI code page), with a flag that tells it from a user's own 0xB6 ("¶", or a
// half-width katakana under code page 932): such a character is text and never an empty line.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "fw.h"

class CTextWidthCache;
class COleDataObject;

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

class CTextLines {
public:
    enum : unsigned char { EMPTY_LINE_MARKER = 0xB6 };
    // What one key did (ApplyKey).
    enum KeyEffect {
        KEY_IGNORED,      // a virtual key the text does not handle
        KEY_CARET_ONLY,   // a movement without Shift while there was no selection
        KEY_MOVED,        // any other movement (the selection changed)
        KEY_EDITED,       // Delete, Backspace or Enter
        KEY_SPACE,        // a space typed
        KEY_TYPED,        // any other character typed
        KEY_LEAD_HELD     // a lead byte held until its trail byte arrives
    };

    CTextLines();

    // --- The text ------------------------------------------------------------------------------
    // Splits the text at every CR LF into lines (a lone CR or LF stays in its line; a closing
    // CR LF gives no empty last line); an empty text becomes the marker. Caret and selection
    // stay as they are.
    void SplitText(const char* text);
    // The lines joined with CR LF; the empty string for the marker.
    CString JoinLines() const;
    // TRUE for no lines, one empty line or the marker.
    BOOL HoldsNoText() const;
    // The text as the one empty-line marker.
    void SetMarker();
    // TRUE while the one line is the empty-line marker (not a character of the text).
    BOOL HoldsMarker() const { return m_bMarker != 0; }
    int GetLineCount() const { return (int)m_Lines.size(); }
    CString GetLine(int i) const { return i >= 0 && i < (int)m_Lines.size() ? m_Lines[i] : CString(); }

    // --- Positions -----------------------------------------------------------------------------
    POINT GetCaret() const { return m_Caret; }
    void SetCaret(POINT caret) { m_Caret = caret; }
    POINT GetSelStart() const { return m_SelStart; }
    POINT GetSelEnd() const { return m_SelEnd; }
    void SetSelection(POINT start, POINT end)
    {
        m_SelStart = start;
        m_SelEnd = end;
    }
    // Character index of a position: its column plus, for each line before it, the line's
    // character count and 2 more with `bBreaks` (the CR LF of the text).
    int GetCharIndexFromCaretPos(POINT pos, BOOL bBreaks) const;
    // The position of a character index counted the same way; an index at the start of a line
    // gives that line's column 0. (0, 0) for an index beyond the text.
    POINT GetCaretPosFromCharIndex(int index, BOOL bBreaks) const;
    // Orders two positions by line first, then by column.
    static void NormalizeCaretPositions(POINT& start, POINT& end);
    // The caret and the selection end brought inside the text (stored).
    void ClampPositions();

    // --- Selection -----------------------------------------------------------------------------
    BOOL HasSelection() const { return m_SelStart.x != m_SelEnd.x || m_SelStart.y != m_SelEnd.y; }
    // Anchors a selection at `pos` when there is none.
    void StartSelection(POINT pos);
    void MoveSelectionTo(POINT pos);
    void ReleaseSelection();
    // The selected text in text order, lines joined by CR LF; empty without a selection.
    CString GetSelectedText() const;
    // TRUE when `pos` lies inside the selection as stored (start <= pos < end, line breaks not
    // counted); a selection stored end before start holds nothing.
    BOOL PosInSelection(POINT pos) const;
    // The caret goes to `pos`; then the word there is selected with the spaces that follow it
    // and the caret goes to its end. FALSE, with nothing selected, on the marker or outside the
    // lines.
    BOOL SelectWordAt(POINT pos);

    // --- Editing -------------------------------------------------------------------------------
    // Deletes the span between two positions; gives the earlier one.
    POINT DeleteText(POINT a, POINT b);
    // Deletes the selection and, when `ch` is not 0, puts that character (after a pending lead
    // byte) in its place.
    void ReplaceSelection(unsigned char ch);
    // Deletes the selection; a text left wholly empty becomes the marker.
    void DeleteSelection();
    // Inserts `text` at the caret, which goes after it; the selection is not touched.
    void InsertAtCaret(const char* text);
    // The own selection dropped at the caret with a move: the selection leaves the text and the
    // caret keeps its place in what remains.
    void RemoveSelectionBeforeOwnDrop();
    // The position nearest to `point` in a text laid out in the rectangle `r` (the same space)
    // by orientation and alignment: the point is clamped into the rectangle, the line found by
    // its line height and the column by `width`, which measures a string as the text shows it.
    POINT PositionInRect(const RECT& r, POINT point, int orientation, int alignment,
                         const std::function<int(const char*)>& width) const;
    // The column of a line nearest to `along` pixels from its start, the line being `w` pixels
    // long; `width` measures the first characters of the line.
    int ColumnAt(int line, int along, int w, const std::function<int(const char*)>& width) const;

    // --- Clipboard and drag and drop (plain text) ---------------------------------------------
    // The selected text given to the clipboard for `hOwner`; nothing without a selection or
    // when the clipboard cannot be opened.
    void CopySelectionToClipboard(HWND hOwner) const;
    // The clipboard's text, read no further than its memory block; FALSE when the clipboard
    // cannot be opened or offers no text.
    static BOOL ReadClipboardText(HWND hOwner, CString& text);
    // The plain text a drop carries, read no further than its block; FALSE without one.
    static BOOL ReadDroppedText(COleDataObject* pDataObject, CString& text);
    // The effect a drop of text would have: none with Ctrl and Shift, copy with Ctrl, else move.
    static DROPEFFECT DropEffectFor(DWORD dwKeyState);
    // Drags the selected text out as plain text, copy and move allowed; the effect it ended
    // with (none when there is no selected text).
    DROPEFFECT DragSelectedText() const;

    // --- Keys ----------------------------------------------------------------------------------
    // Before a key: the marker gives way to an empty line (so that the first typed character
    // replaces it), the caret line is brought inside the text and, for an edit, the caret
    // column too (a movement keeps a column beyond a shorter line). TRUE when the marker was
    // held.
    BOOL BeginKey(BOOL bMovement);
    // One key: with `bVirtual` End, Home, Left, Up, Right, Down and Delete, else Backspace (8),
    // Enter (13) or a character. With Shift a movement extends the selection anchored at the
    // caret; Shift+Delete only deletes (the caller copies the selection first).
    KeyEffect ApplyKey(UINT nChar, BOOL bVirtual, BOOL bShift, BOOL bCtrl);
    // After a key: a text of one empty line becomes the marker, caret at (0, 0).
    void EndKey();
    // The lead byte of a double-byte character whose trail byte has not arrived yet (one for
    // the whole program, across objects).
    static unsigned char GetPendingLeadByte() { return s_cLeadByte; }
    static void SetPendingLeadByte(unsigned char b) { s_cLeadByte = b; }

    // --- Drawing -------------------------------------------------------------------------------
    // The first line's origin for an anchor at `a` (orientation 0: above it; 1: left of it
    // reading upward; 2: right of it reading downward).
    static POINT FirstLineStart(int orientation, POINT a, int lh);
    // Starts a layout on `dc` (its font selected): the line height and average character width
    // from its metrics, the step in pixels and the first line's origin for an anchor at `a`.
    static void BeginLayout(HDC dc, POINT a, int step, int orientation, TEXTLAYOUT& layout);
    // Measures every line on `dc` (its font selected): count, height `layout.lh` and width,
    // `layout.step` x count when stepped. `pCache` keeps the widths of the font selected.
    void MeasureLines(HDC dc, TEXTLAYOUT& layout, BOOL bStepped, CTextWidthCache* pCache) const;
    // Places the measured lines from `layout.start` against `extent` by orientation and
    // alignment, and sets the frame.
    static void PlaceLines(TEXTLAYOUT& layout, int extent, int orientation, int alignment);
    // The whole layout on `dc` (its font selected), the lines aligned against the widest of them.
    void LayoutToWidest(HDC dc, POINT a, int step, int orientation, int alignment, BOOL bStepped,
                        TEXTLAYOUT& layout) const;
    // The step vector along the reading direction for a step of `s` pixels.
    static POINT StepVector(int orientation, int s);
    // The lines with the selection (clamped first): the parts before and after it transparent in
    // `color`, the selection opaque in the system highlight colours. Lines the clipping leaves
    // out are not drawn. With `bHideMarker` the marker is not drawn.
    void DrawLinesAndSelection(CDC* pDC, const TEXTLAYOUT& layout, int orientation, COLORREF color,
                               BOOL bStepped, BOOL bHideMarker);
    // The caret's size and place (view pixels) in a layout: ave / 8 thin, one line long, at the
    // caret column of the caret line (clamped first).
    void CaretRect(HDC dc, const TEXTLAYOUT& layout, int orientation, BOOL bStepped, int& w, int& h,
                   POINT& at);
    // The characters one at a time, the i-th at (x + i step.x, y + i step.y).
    static void SteppedTextOut(CDC* pDC, int x, int y, POINT step, const char* text);
    // The same with a horizontal step; gives the total advance.
    static int SteppedLineOut(CDC* pDC, int x, int y, const char* text, int step);
    // One line whole: stepped or with the plain text output.
    static void LineOut(CDC* pDC, int x, int y, const char* text, BOOL bStepped, POINT step);
    // The size `text` takes on the view `pView` at its zoom, in the font `lf` (its height scaled
    // by the view's font factor, truncated) made as a point font for the screen: the marker's
    // height for no character, width 0 then; when stepped, the width is the step (TEXTUNIT,
    // through the view's page and view conversions along x) times the character count.
    static CSize StringSizeOnView(CWnd* pView, const LOGFONTA& lf, BOOL bStepped, int charStep, const char* text);
    // The same in a font already made that way (0 x 0 without one).
    static CSize StringSizeInFont(CWnd* pView, HFONT hFont, BOOL bStepped, int charStep, const char* text);
    // The width of `text` on `dc` with its current font.
    static int ExtentOf(HDC dc, const char* text);

protected:
    // The character count of a line (0 for a line that does not exist).
    int CharCount(int line) const;
    int LineCount() const { return (int)m_Lines.size(); }

    std::vector<CString> m_Lines;
    POINT m_Caret;      // (column, line)
    POINT m_SelStart;
    POINT m_SelEnd;
    int32_t m_bMarker;  // the one line is the empty-line marker

private:
    KeyEffect MoveKey(UINT nChar, BOOL bShift, BOOL bCtrl);
    void DeleteKey();
    void BackspaceKey();
    void EnterKey();
    KeyEffect TypeChar(unsigned char ch);

    static unsigned char s_cLeadByte;
};
