// CTransparentEdit: the text object of the format that preceded the native template file: a
// horizontal multi-line text that can instead stand for a check mark. Only the older reader of
// the document (CLeafmarkDoc::LoadingSerialize2) makes one, reads it, turns it into a check mark
// or a text box and deletes it; no command or tool makes one.
//
// It keeps the text box's rules for the empty-line marker, the caret, the selection, the keys,
// drag and drop and the clipboard (the CTextLines part), without alignment, orientation, fields
// or the overlay object base: it reaches its view through the view-handle functions, repaints
// itself and keeps its own undo list of texts and carets.
//
// Geometry is in client pixels of the view: the text rectangle hangs its first line above the
// position (its bottom-left corner), the header, one marker wide, lies left of it.
//
// Record (after the framework's object header for the class): tagged blocks, each an int32
// tag: 1 - int32 length and that many bytes of the 132-byte block (+0 int32 132, +4 x, +8 y,
// +12 0, +16 the 76-byte style, +92 the check-mark flag, the rest zero); 2 - int32 count and
// that many lines in the framework's archived string form; 0 ends the record. An empty text is
// stored as its one marker line, a check mark as one line of two markers.
#pragma once
#include <cstdint>
#include <vector>
#include "TextLines.h"
#include "TextStyle.h"
#include "fw.h"

class COleDataObject;

class CTransparentEdit : public CCmdTarget, protected CTextLines {
    DECLARE_DYNCREATE(CTransparentEdit)
public:
    enum { BLOCK_SIZE = 132, STYLE_SIZE = 76, MAX_UNDO = 10 };
    using CTextLines::EMPTY_LINE_MARKER;
    // What PtInEdit finds under a point.
    enum { HIT_OUTSIDE = 0, HIT_TEXT = 1, HIT_HEADER = 2, HIT_SELECTION = 3 };
    // The cursor of the language library shown over the header.
    enum { IDC_MOVE_CURSOR = 192 };

    CTransparentEdit();
    ~CTransparentEdit() override;

    // Stores the position (TEXTUNIT), the view, the unit scale and the kind; a check mark's one
    // line is two empty-line markers. The state made is the first undo record.
    void Create(int x, int y, CWnd* pView, double dUnitScale, BOOL bCheckMark);
    // Writes tag 1, tag 2 and tag 0. Reading takes the tags in any order: at most 132 bytes of a
    // tag-1 block (the rest of a longer one is passed over), each tag-2 list into the lines;
    // after tag 0 the position, style and kind come from the block (the face name ending within
    // its field) and an undo record is made. A text stored as its one marker line reads as the
    // empty text. Damaged input (a negative length or count, or one beyond what the archive
    // holds) throws CArchiveException::badIndex and leaves the object as it was.
    void Serialize(CArchive& ar);

    // --- Drawing -------------------------------------------------------------------------------
    // Print drawing on a printing context, screen drawing otherwise.
    void OnDraw(CDC* pDC);
    // Screen drawing in view coordinates: the lines with the selection (or the tick of a check
    // mark) and, when focused in a focused view, the caret and the outline with the header in
    // the context's pen. Nothing on a printing context.
    void DrawOnScreen(CDC* pDC);
    // Print drawing at the given resolution or the context's own: the positions convert with the
    // object's unit scale at that resolution, the font keeps its point size for the device. An
    // empty text draws nothing.
    void DrawText(CDC* pDC, const CSize* pResolution = nullptr);
    // The characters one at a time, advancing by `step`; gives the total advance.
    static int SteppedTextOut(CDC* pDC, int x, int y, const char* text, int step);
    // The tick of a check mark in `rect` in `color`: two filled quadrilaterals.
    static void DrawCheckMark1(CDC* pDC, const RECT& rect, COLORREF color);

    // --- Geometry (client pixels) --------------------------------------------------------------
    // The size the string takes on the view at its zoom; the marker's height for no character.
    CSize GetStringSize(const char* text);
    // From the position: one line height above it, the widest line wide, a line height per line.
    void GetTextRect(RECT* pRect);
    // The strip one marker wide left of the text rectangle, reaching a pixel into it.
    void GetHeaderRect(RECT* pRect);
    // Text and header rectangles together.
    void GetEditRect(RECT* pRect);
    // `pGiven` (or the edit rectangle) grown by the view size of 4 x 3 page pixels plus 2.
    void GetRepaintRect(const RECT* pGiven, RECT* pRect);
    // Invalidates the current repaint rectangle joined with `pOld` (an edit rectangle from
    // before a change) grown the same way.
    void Repaint(const RECT* pOld = nullptr);
    // HIT_HEADER, HIT_SELECTION, HIT_TEXT or HIT_OUTSIDE.
    int PtInEdit(CPoint point);
    // The check mark's rectangle in document units from the first line's extent in the style's
    // font on the screen: (x, y - h, x + w, y).
    CRect GetCheckMarkRect() const;

    // --- Editing ---------------------------------------------------------------------------------
    // One key: a character (nFlags 0) or, with nFlags 1, the virtual keys End, Home, Left, Up,
    // Right, Down and Delete. Nothing for a check mark.
    void AddChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The text position nearest to a client point.
    POINT GetPositionFromPoint(CPoint point);
    int GetCharIndexFromPosition(POINT pos, BOOL bBreaks) const;
    POINT GetPositionFromCharIndex(int index, BOOL bBreaks) const;
    BOOL IsSelection() const { return HasSelection(); }
    using CTextLines::StartSelection;
    using CTextLines::MoveSelectionTo;
    using CTextLines::ReleaseSelection;
    using CTextLines::ReplaceSelection;
    using CTextLines::DeleteText;
    using CTextLines::GetSelectedText;
    static void NormalizeSelectionIndexes(POINT& start, POINT& end) { NormalizeCaretPositions(start, end); }
    // TRUE when the point lies inside the selection (stored in text order).
    BOOL IsPointInSelection(CPoint point);
    // The selected text as plain text on the clipboard.
    void CopyToClipboard();
    // Cut and paste of plain text, each an undo record.
    void CutToClipboard();
    void PasteFromClipboard();
    // Inserts `text` at the caret (over the selection when asked); caret after it.
    void Paste(const char* text, BOOL bReplaceSelection);
    // The lines joined with CR LF; the empty string for the empty-line marker alone.
    CString GetText() const;
    // Lines split at CR LF; an empty text is the marker. Caret and selection stay (drawing
    // clamps them).
    void SetText(const char* text);
    BOOL IsEmpty() const;
    // Focusing repaints; unfocusing hides the caret and drops the selection.
    void SetFocused(BOOL bFocused);
    BOOL IsFocused() const { return m_bFocused; }

    // --- Mouse and drag and drop (client pixels) -----------------------------------------------
    // TRUE when the object holds the mouse until the release: a press on the header moves the
    // object, elsewhere it places the caret and anchors a selection; a press on the selection
    // drags it out as text.
    BOOL OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    // Selects the word under the point with the spaces after it.
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // Plain text over the object: none with Ctrl+Shift, copy with Ctrl, else move; the caret
    // follows the mouse.
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Moves the position (TEXTUNIT) and repaints.
    void MoveBy(int dx, int dy);
    void MoveTo(int x, int y);

    // --- Style ---------------------------------------------------------------------------------
    // The first 76 bytes of `style`; lfHeight becomes -10 x the point size and lfWidth 0.
    void SetTextStyle(const TEXTSTYLE& style);
    const BYTE* GetStyleBytes() const { return m_Style; }
    // The 76 bytes followed by zeros: left alignment, orientation 0.
    TEXTSTYLE GetTextStyle() const;
    COLORREF GetColor() const;
    CPoint GetPosition() const { return m_Position; }
    BOOL IsCheckMark() const { return m_bCheckMark; }

    // --- Undo ----------------------------------------------------------------------------------
    // The undo list: newest first, at most MAX_UNDO + 1 records of the text and the caret. A
    // space records at once; other typed characters wait for the next record or Undo.
    void AddUndoText();
    BOOL Undo();
    BOOL Redo();
    BOOL IsUndo() const;
    BOOL IsRedo() const;
    int GetUndoCount() const { return (int)m_Undo.size(); }

    // --- State for the tests and the loader ----------------------------------------------------
    using CTextLines::GetCaret;
    using CTextLines::SetCaret;
    using CTextLines::GetSelStart;
    using CTextLines::GetSelEnd;
    using CTextLines::SetSelection;
    using CTextLines::GetLineCount;
    using CTextLines::GetLine;
    using CTextLines::HoldsMarker;

private:
    // The header strip beside a text rectangle already measured.
    RECT HeaderBeside(const RECT& text);
    struct UndoRecord {
        CString text;
        int caretColumn;
        int caretLine;
    };
    // The style's font with lfHeight scaled for the view (rounded half up with `bRound`, else
    // truncated) and the face name ending within its field.
    LOGFONTA ViewFont(BOOL bRound) const;
    int Step() const;
    BOOL IsStepped() const;
    // Lays the lines out on `pDC` (font selected) from the view position.
    void LayoutOnView(CDC* pDC, TEXTLAYOUT& layout);
    HWND ViewHwnd() const;
    void SetModified();
    void RestoreUndo(const UndoRecord& record);

    CPoint m_Position;
    double m_dUnitScale;
    std::vector<UndoRecord> m_Undo;
    int m_nUndoCursor;
    BOOL m_bPendingChange;
    BYTE m_Style[STYLE_SIZE];
    BOOL m_bFocused;
    BOOL m_bCheckMark;
    BOOL m_bOwnDrag;
    CWnd* m_pView;
    // A press followed to its release, and a move by the header with its last mouse point.
    BOOL m_bTracking;
    BOOL m_bMoving;
    CPoint m_ptLastMouse;
};
