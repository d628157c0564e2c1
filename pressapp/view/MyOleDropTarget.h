// CMyOleDropTarget: the OLE drop target of one window. Drag enter, drag over, drag leave and
// drop reach the window's operations of the same names (the framework's drop target passes
// them on); the extended drop answers -1 (not handled) without asking the window, so a drop
// always arrives through OnDrop.
//
// The object lives as long as its owner: COM references do not delete it, and Revoke must
// run before the window is destroyed.
#pragma once
#include "fw.h"
#include "fwole.h"

class CMyOleDropTarget : public COleDropTarget {
public:
    // Registers the target for `pWnd` (the thread must have initialised OLE); a refusal is
    // written to the error log.
    BOOL Register(CWnd* pWnd);

    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
};
