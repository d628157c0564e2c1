// CTranspBaseClass: the root of every overlay object laid on a page.
//
// A page's object list owns its objects (PAGEINFO). The document handles any object through
// the operations below: it names objects, keeps their page numbers, copies them into other
// pages through their OBJECTDATA transfer blocks, and moves values between the fillable ones
// (text boxes, text fields, check marks) and the page's record table. The concrete kinds
// derive from this class and implement the pure operations.
//
// A text field derives from both the text box and the graphic base, so it holds two parts of
// this class; page lists keep its graphic part. The operations below are overridden by the
// most derived class, so both parts answer alike.
#pragma once
#include <cstdint>
#include "fw.h"
#include "fwcmd.h"

class CVariant;
class CTranspText;

// Object kinds, the codes of the OBJECTDATA transfer block.
enum {
    OBJKIND_RECTANGLE = 1,
    OBJKIND_ELLIPSE = 2,
    OBJKIND_LINE = 3,
    OBJKIND_FREEHAND = 4,
    OBJKIND_TEXT = 6,
    OBJKIND_CHECKMARK = 7,
    OBJKIND_IMAGE = 8,
    OBJKIND_CIRCLE = 9,
    OBJKIND_TEXTFIELD = 10
};

class CTranspBaseClass : public CCmdTarget {
    DECLARE_DYNAMIC(CTranspBaseClass)
public:
    // `pView` is the object's view, an opaque handle that only the view-handle functions
    // interpret; null while the object belongs to no view (file reading, page copies into a
    // document without views).
    CTranspBaseClass(CWnd* pView, int nPage);
    ~CTranspBaseClass() override;

    // The OBJECTDATA kind of the object's class (OBJKIND_...). A text field answers
    // OBJKIND_TEXTFIELD from both of its parts.
    virtual int GetObjectKind() const = 0;

    // TRUE when the object holds nothing to show (an empty text). Shapes are never empty.
    virtual BOOL IsEmpty();

    // A new OBJECTDATA block (movable global memory) describing the object, or null when it
    // cannot be made. The caller owns the block.
    virtual HGLOBAL GetObData() = 0;

    // Copies: a new object of this object's class made from `hData` (a block of this class's
    // kind) by the class's from-data construction, for `pView` (may be null) on page `nPage`,
    // placed with its reference point at (x, y). A picture is made empty and filled from the
    // block with this picture's horizontal and vertical resolution. Null when the copy cannot
    // be made. The block stays with the caller.
    virtual CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const = 0;
    // The point (TEXTUNIT, document coordinates) at which a copy made by CreateFromObData
    // lies exactly where this object lies: a text box's anchor, a text field's frame top-left
    // corner, a circle's centre, the top-left corner of the rectangle of every other kind.
    virtual CPoint GetPlacementPoint() const = 0;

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

    virtual CString GetObjectName();
    virtual void SetObjectName(const char* name);

    int GetPageNumber() const { return m_nPage; }
    void SetPageNumber(int nPage) { m_nPage = nPage; }
    CWnd* GetParentView() const { return m_pView; }

    // The program-wide clipboard formats of one object ("Steorra Applications Transparent
    // Objects") and of a selection ("... Fmt 2"), registered at start; 0 until then.
    static void SetClipboardFormat(UINT id);
    static void SetClipboardFormat2(UINT id);
    static UINT GetClipboardFormat();
    static UINT GetClipboardFormat2();

protected:
    CWnd* m_pView;
    int32_t m_nPage;
    CString m_strName;

private:
    static UINT s_nClipboardFormat;
    static UINT s_nClipboardFormat2;
};
