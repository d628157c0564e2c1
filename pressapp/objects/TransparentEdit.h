// CTransparentEdit: the text object of the format that preceded the native template file: a
// horizontal multi-line text that can instead stand for a check mark. Only the older reader of
// the document (CLeafmarkDoc::LoadingSerialize2) makes one, reads it, turns it into a check mark
// or a text box and deletes it.
//
// Record (after the framework's object header for the class): tagged blocks, each an int32
// tag: 1 - int32 length and that many bytes of the 132-byte block (+0 int32 132, +4 x, +8 y,
// +12 0, +16 the 76-byte style, +92 the check-mark flag, the rest zero); 2 - int32 count and
// that many lines in the framework's archived string form; 0 ends the record.
#pragma once
#include <cstdint>
#include <vector>
#include "fw.h"
#include "TextStyle.h"

class CTransparentEdit : public CCmdTarget {
    DECLARE_DYNCREATE(CTransparentEdit)
public:
    enum { BLOCK_SIZE = 132, STYLE_SIZE = 76, MAX_UNDO = 10 };
    enum : unsigned char { EMPTY_LINE_MARKER = 0xB6 };

    CTransparentEdit();
    ~CTransparentEdit() override;

    // Stores the position (TEXTUNIT), the view, the unit scale and the kind; a check mark's one
    // line is two empty-line markers.
    void Create(int x, int y, CWnd* pView, double dUnitScale, BOOL bCheckMark);
    // Writes tag 1, tag 2 and tag 0. Reading takes the tags in any order: at most 132 bytes of a
    // tag-1 block (the rest of a longer one is passed over), each tag-2 list into the lines;
    // after tag 0 the position, style and kind come from the block and an undo record is made.
    // Damaged input (a negative length or count, or one beyond what the archive holds) throws
    // CArchiveException::badIndex and leaves the object as it was.
    void Serialize(CArchive& ar);

    // The lines joined with CR LF; the empty string for the empty-line marker alone.
    CString GetText() const;
    // Lines split at CR LF; an empty text is one empty-line marker.
    void SetText(const char* text);
    BOOL IsEmpty() const;
    // The first 76 bytes of `style`; lfHeight becomes -10 x the point size and lfWidth 0.
    void SetTextStyle(const TEXTSTYLE& style);
    const BYTE* GetStyleBytes() const { return m_Style; }
    COLORREF GetColor() const;
    CPoint GetPosition() const { return m_Position; }
    BOOL IsCheckMark() const { return m_bCheckMark; }
    // The check mark's rectangle in document units from the first line's extent in the style's
    // font on the screen: (x, y - h, x + w, y).
    CRect GetCheckMarkRect() const;

    // The undo list: newest first, at most MAX_UNDO + 1 records.
    void AddUndoText();
    BOOL Undo();
    BOOL Redo();
    BOOL IsUndo() const;
    BOOL IsRedo() const;
    int GetUndoCount() const { return (int)m_Undo.size(); }

    // The tick of a check mark in `rect` in `color`: two filled quadrilaterals.
    static void DrawCheckMark1(CDC* pDC, const RECT& rect, COLORREF color);

private:
    struct UndoRecord {
        CString text;
        int caretColumn;
        int caretLine;
    };
    CPoint m_Position;
    double m_dUnitScale;
    CPoint m_Caret, m_SelStart, m_SelEnd;
    std::vector<CString> m_Lines;
    std::vector<UndoRecord> m_Undo;
    int m_nUndoCursor;
    BOOL m_bPendingChange;
    BYTE m_Style[STYLE_SIZE];
    BOOL m_bFocused;
    BOOL m_bCheckMark;
    BOOL m_bOwnDrag;
    CWnd* m_pView;
};
