// The view-handle table: the thirteen conversions overlay objects reach their view through,
// and beside it the one drawing request they may make of it.
// An object keeps its view only as an untyped handle (a CWnd pointer); each function takes
// that handle first and forwards to the view's member of the same meaning. A handle that is
// not a page view leaves the argument unchanged (GetFontScaleFactor gives 0.0).
#pragma once
#include "fw.h"

class CLeafmarkView;

// The page view behind a handle, or null when the handle is not one.
CLeafmarkView* LMView(CWnd* hView);

// Paints rectangles of the view's client area at once (nothing for a handle that is not a
// page view): an object that changed a small part of itself shows it without a paint message.
void DrawViewAreasNow(CWnd* hView, const RECT* areas, int count);

void UnitToPagePt(CWnd* hView, POINT* pt);
void UnitToPageRc(CWnd* hView, RECT* rc);
void PageToUnitPt(CWnd* hView, POINT* pt);
void PageToUnitRc(CWnd* hView, RECT* rc);
void PageToViewPt(CWnd* hView, POINT* pt);
void PageToViewRc(CWnd* hView, RECT* rc);
void PageToClientPt(CWnd* hView, POINT* pt);
void PageToClientRc(CWnd* hView, RECT* rc);
void ClientToPagePt(CWnd* hView, POINT* pt);
void ClientToPageRc(CWnd* hView, RECT* rc);
void ViewToClientPt(CWnd* hView, POINT* pt);
void ViewToClientRc(CWnd* hView, RECT* rc);
double GetFontScaleFactor(CWnd* hView);

// The table itself, in the order above.
struct VIEWHANDLETABLE {
    void (*UnitToPagePt)(CWnd*, POINT*);
    void (*UnitToPageRc)(CWnd*, RECT*);
    void (*PageToUnitPt)(CWnd*, POINT*);
    void (*PageToUnitRc)(CWnd*, RECT*);
    void (*PageToViewPt)(CWnd*, POINT*);
    void (*PageToViewRc)(CWnd*, RECT*);
    void (*PageToClientPt)(CWnd*, POINT*);
    void (*PageToClientRc)(CWnd*, RECT*);
    void (*ClientToPagePt)(CWnd*, POINT*);
    void (*ClientToPageRc)(CWnd*, RECT*);
    void (*ViewToClientPt)(CWnd*, POINT*);
    void (*ViewToClientRc)(CWnd*, RECT*);
    double (*GetFontScaleFactor)(CWnd*);
};

extern const VIEWHANDLETABLE g_ViewHandleTable;
