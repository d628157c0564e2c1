/*
 * Gives code that holds only a CWnd pointer access to a page view. Each function sends the handle
 * through LMView and calls the view's member only when a view comes back. The macro produces the
 * point and rectangle conversions, and g_ViewHandleTable collects them together with
 * GetFontScaleFactor.
 */
#include "ViewHandle.h"
#include "LeafmarkView.h"
#include "UtilFn.h"

CLeafmarkView* LMView(CWnd* hView)
{
    // The cast reads the object's run-time class, so a handle that is not null must point to a
    // live object.
    return hView ? DYNAMIC_DOWNCAST(CLeafmarkView, hView) : nullptr;
}

void DrawViewAreasNow(CWnd* hView, const RECT* areas, int count)
{
    DEF_TRY("DrawViewAreasNow")
        if (CLeafmarkView* view = LMView(hView))
            view->DrawAreasNow(areas, count);
    DEF_CATCH_VOID
}

// One forwarding function per conversion, each under its own guard name.
#define VIEW_HANDLE_FORWARD(name, type, member)         \
    void name(CWnd* hView, type* arg)                   \
    {                                                   \
        DEF_TRY(#name)                                  \
            if (CLeafmarkView* view = LMView(hView))    \
                view->member(arg);                      \
        DEF_CATCH_VOID                                  \
    }

// The Pt and Rc versions name the same member, and the argument's type picks the overload.
VIEW_HANDLE_FORWARD(UnitToPagePt, POINT, UnitToPage)
VIEW_HANDLE_FORWARD(UnitToPageRc, RECT, UnitToPage)
VIEW_HANDLE_FORWARD(PageToUnitPt, POINT, PageToUnit)
VIEW_HANDLE_FORWARD(PageToUnitRc, RECT, PageToUnit)
VIEW_HANDLE_FORWARD(PageToViewPt, POINT, PageToView)
VIEW_HANDLE_FORWARD(PageToViewRc, RECT, PageToView)
VIEW_HANDLE_FORWARD(PageToClientPt, POINT, PageToClient)
VIEW_HANDLE_FORWARD(PageToClientRc, RECT, PageToClient)
VIEW_HANDLE_FORWARD(ClientToPagePt, POINT, ClientToPage)
VIEW_HANDLE_FORWARD(ClientToPageRc, RECT, ClientToPage)
VIEW_HANDLE_FORWARD(ViewToClientPt, POINT, ViewToClient)
VIEW_HANDLE_FORWARD(ViewToClientRc, RECT, ViewToClient)

#undef VIEW_HANDLE_FORWARD

double GetFontScaleFactor(CWnd* hView)
{
    DEF_TRY("GetFontScaleFactor")
        CLeafmarkView* view = LMView(hView);
        // A caller that divides by the factor has to test for 0.0 first.
        return view ? view->GetFontScaleFactor() : 0.0;
    DEF_CATCH(0.0)
}

// The initialisers go by position and must follow the field order of VIEWHANDLETABLE. Entries of
// one argument type share a signature, so two swapped ones would still compile and convert
// wrongly.
const VIEWHANDLETABLE g_ViewHandleTable = {
    UnitToPagePt,   UnitToPageRc,   PageToUnitPt,   PageToUnitRc,   PageToViewPt,
    PageToViewRc,   PageToClientPt, PageToClientRc, ClientToPagePt, ClientToPageRc,
    ViewToClientPt, ViewToClientRc, GetFontScaleFactor,
};
