// CTranspCheckMark: a square box that shows a tick when it is checked. It is one of the
// fillable objects: its checked state is the value the page's record table holds for it, and
// in a PDF it can become a real check-box form field.
//
// The frame is the box; the colour and the line width are those of the tick. A press and
// release without any movement between them toggles the box (the release records an undo
// step); any movement makes the press a move (inside and edges) or a resize (corners). The
// space key toggles the focused box without an undo step. An undo step holds only the
// checked state.
//
// Transfer block: kind 7, version 2 (checked state at offset 48); a block of version 1 reads
// as checked. Native record: 64 bytes, version 2 (frame, colour, line width, page, checked).
#pragma once
#include "TranspGraphClass.h"

// The step of a check mark: the checked state only; the frame is not part of it.
class CCheckMarkUndoStep : public CTranspUndoStep {
public:
    int32_t checked = 1;
};

class CTranspCheckMark : public CTranspGraphClass {
    DECLARE_DYNAMIC(CTranspCheckMark)
public:
    // A box smaller than this many page pixels is never made by the tool.
    enum { MIN_TOOL_SIZE = 20 };

    // For the native file reader.
    CTranspCheckMark(CWnd* pView, int nPage);
    // From the check-mark tool: a square with its top-left corner at (x, y) (TEXTUNIT) whose
    // side is the default width, or MIN_TOOL_SIZE page pixels when that is less.
    CTranspCheckMark(CWnd* pView, int x, int y, COLORREF color, int lineWidth, int nPage);
    // From a transfer block, the frame moved so that its top-left corner lies at (x, y).
    CTranspCheckMark(CWnd* pView, HGLOBAL hData, int x, int y, int nPage);
    // From an old edit object's check box: the frame as given.
    CTranspCheckMark(CWnd* pView, const RECT& rect, COLORREF color, int lineWidth, int nPage);

    // The native record: int32 64, then the 64-byte record.
    void Serialize(CArchive& ar) override;
    // With the PDF option that turns check marks into check boxes: a check-box field named
    // after the object where its frame is printed, checked as the object is; nothing drawn.
    // Without it: the print drawing (the tick alone when checked).
    void DrawOnPDFPage(CDC* pDC, IDispatch* pPDFDriver, CSize resolution) override;
    // The tick when checked and the box, in the drawing space, is more than 3 pixels wide and
    // high; on the screen also a dotted frame and the corner marks.
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // The space key toggles the box.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    HGLOBAL GetObData() override;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;
    // The zones of the frame, the edges moving the box like its inside.
    int GetCapture(CPoint point) override;
    int GetObjectKind() const override;
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;
    // The record cell holds the checked state as an Integer; a NULL cell reads as unchecked.
    void SaveFieldValue(CVariant& cell, BOOL bEmptyIsNull) override;
    void LoadFieldValue(CVariant& cell) override;

    int IsChecked() const { return m_bChecked; }
    // Stores the state only: no repaint, no undo step, no modified mark.
    void SetCheck(int nCheck) { m_bChecked = nCheck; }
    // Toggles, marks the document modified and repaints.
    void InvertState();
    // The tick in the square centred in `rect`: two strokes one pixel high outlined with a
    // pen of `width` in `color`, the short one down-right to the corner and the long one up.
    static void DrawCheckMark(CDC* pDC, const RECT& rect, int width, COLORREF color);
    // Frame, line width, colour and (from version 2) checked state of a block of this kind;
    // FALSE, nothing changed, for a damaged block or another kind.
    BOOL SetObData(HGLOBAL hData);
    void PlaceAt(int x, int y);

    // The size new check marks take, inches; the focused one last drawn sets it.
    static double GetDefaultWidth() { return s_dDefaultWidth; }
    static double GetDefaultHeight() { return s_dDefaultHeight; }
    static void SetDefaultSize(double width, double height);

protected:
    // Whether the user asked for check marks to become PDF check boxes (the main frame's PDF
    // option); FALSE without a main frame.
    virtual BOOL WantPDFCheckBoxes();
    // The check-box field for the PDF page: the frame at the component's resolution, moved as
    // the page context moves what is drawn into it. FALSE when a call failed.
    BOOL CreatePDFCheckBox(CDC* pDC, IDispatch* pPDFDriver);

    int32_t m_bChecked;

private:
    static double s_dDefaultWidth;
    static double s_dDefaultHeight;
    // Set by a press, cleared by any move: a release that finds it set toggles.
    static BOOL s_bClick;
};
