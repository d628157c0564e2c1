// CTranspTextField: a text box inside a fixed frame. The text is clipped to the frame and
// scrolled inside it to keep the caret in view; lines are not wrapped at the frame's edge. On a
// PDF page it becomes a fillable form field instead of being painted.
//
// It derives from both CTranspText (lines, style, caret, selection, keys, clipboard) and
// CTranspGraphClass (the frame: rectangle, line colour, resize handles), so it holds two
// CTranspBaseClass parts. Pages and the view keep it under its frame part
// (GetFrameObject); AsText gives its text part from either. Every operation both parts
// declare is overridden here, so both answer alike, except IsEmpty and CanCopy, which the
// frame part answers as a shape (not empty, copyable) and the text part as a text.
//
// The field keeps one undo history, in its text part: text edits, moves and resizes all
// record the whole field (text, caret, frame, style) there, whichever part is asked.
#pragma once
#include "TranspGraphClass.h"
#include "TranspText.h"

// The field's undo step: the text, the caret, the frame and the style.
class CTranspTextFieldUndo : public CTranspUndoStep {
public:
    CString text;
    POINT caret = {0, 0};
    CRect frame;
    TEXTSTYLE style = {};
};

class CTranspTextField : public CTranspText, public CTranspGraphClass {
    DECLARE_DYNCREATE(CTranspTextField)
public:
    enum { RECORD_SIZE = 144, RECORD_VERSION = 1 };

    // For the document reader: no view, page 0; Serialize fills it.
    CTranspTextField();
    // The text-field tool: the text part as a new text box at (x, y) in `style` (point size
    // applied), the frame one line high and three line heights wide from (x, y).
    CTranspTextField(CWnd* pView, int x, int y, const TEXTSTYLE& style, int nPage);
    // Paste, page copy and collection shelf: a kind-10 block, its frame moved to (x, y).
    CTranspTextField(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);
    ~CTranspTextField() override;

    // The part the page lists and the view hold.
    CTranspGraphClass* GetFrameObject() { return this; }
    CTranspText* GetTextObject() { return this; }
    // The field behind either of its parts (null for any other object): a plain cast from
    // CTranspBaseClass cannot choose between the two parts.
    static CTranspTextField* FromObject(CTranspBaseClass* pObject)
    {
        return dynamic_cast<CTranspTextField*>(pObject);
    }

    // The file record (tag 15): int32 144, the 144-byte record, int32 m and m bytes of text
    // (none for a field). The reader sets the orientation to 0, in the style and in the font.
    void Serialize(CArchive& ar) override;
    // A fillable PDF form field holding the text; nothing is painted.
    void DrawOnPDFPage(CDC* pDC, IDispatch* pPDFDriver, CSize resolution) override;
    // The frame in document units.
    void GetAlignRect(RECT* pRect) override;
    // Both points are the frame's top-left corner.
    void GetPasteRefPoints(POINT* pRef, POINT* pPlacement) override;
    // The frame (client pixels) grown by the grip size.
    void GetBoundsRect(RECT* pRect) override;
    // Bounds and header, grown by 4 pixels.
    void GetRepaintRect(RECT* pRect) override;
    // Screen: the text clipped to the frame and scrolled to keep the caret in view, with the
    // frame's decoration. Print: PrintDraw.
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    // A press on a resize handle resizes the frame; anywhere else edits the text.
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    // These set both parts.
    void SetFocused(BOOL bFocused) override;
    void SetSelected(BOOL bSelected) override;
    void SetParentView(CWnd* pView) override;
    void SetObjectName(const char* name) override;
    // The text part's name.
    CString GetObjectName() override;
    // Moves the frame; the text follows at the next drawing.
    void MoveBy(int dx, int dy) override;
    using CTranspGraphClass::MoveBy;
    // Inside the bounds or the header.
    BOOL PtInBox(CPoint point) override;
    HGLOBAL GetObData() override;
    void BeginDrag() override;
    void CopyToClipboard() override;
    void Undo() override;
    void Redo() override;
    BOOL IsUndo() override;
    BOOL IsRedo() override;
    void AddUndo() override;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;
    // The frame's resize; a frame turned over is normalised and the handle mirrored.
    void Resize(int dx, int dy) override;

    int GetObjectKind() const override { return OBJKIND_TEXTFIELD; }
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;
    CTranspText* AsText() override { return this; }
    BOOL IsField() const override { return m_bIsField != 0; }
    void SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull) override;
    void LoadFieldValue(CVariant& cell) override;

    void SetTextStyle(const TEXTSTYLE& style, BOOL bUndoable) override;
    void SetText(const char* text, BOOL bUndoable) override;
    void PasteFromClipboard() override;
    // The frame in client pixels.
    void GetTextRect(RECT* pRect) override;
    // A strip 24 pixels wide ending 8 pixels left of the frame, a pixel taller at each end.
    void GetHeaderRect(RECT* pRect) override;
    // The position under a client point, the text taken as horizontal and scrolled.
    POINT GetCaretPosFromPoint(CPoint point) override;
    // Invalidates the field: its text is clipped and scrolled, so it is never drawn directly.
    void RefreshView() override;
    // Print and PDF-context drawing, clipped to the frame, without the scroll offset.
    virtual void PrintDraw(CDC* pDC, const CSize* pResolution);

    CRect GetFrame() const { return m_Rect; }
    void SetFrame(const CRect& frame) { m_Rect = frame; }
    POINT GetScrollOffset() const { return m_ptScroll; }

private:
    // One line height of the style in document units, free of the view's scroll position.
    int LineHeightUnits();
    // The text part's anchor for a frame at `frame`: the first line hangs from its top.
    void HangTextFromFrame();
    BOOL SetObData(HGLOBAL hData);
    BOOL ViewHasFocus();
    void DrawOnScreen(CDC* pDC);

    POINT m_ptScroll;   // TEXTUNIT; shifts the text inside the frame, never saved
};
