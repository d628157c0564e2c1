// CLeafmarkView: making new overlay objects on the active page.
//
// Every object is named through the document, appended to the active page's list (drawn last,
// on top) and the document marked modified. Fillable objects get a record-table column; a new
// text becomes the document's text being edited, so that it goes again when it is left empty.
// Geometry arrives in client pixels and is stored in document units.
#include "LeafmarkView.h"
#include <vector>
#include "LeafmarkDoc.h"
#include "TranspCheckMark.h"
#include "TranspCircle.h"
#include "TranspEllipse.h"
#include "TranspFreehand.h"
#include "TranspImage.h"
#include "TranspLine.h"
#include "TranspRectangle.h"
#include "TranspText.h"
#include "UtilFn.h"

namespace {

struct LineAttributes {
    COLORREF colour = 0;
    int width = 0;
};

} // namespace

CPoint CLeafmarkView::ClientToUnit(CPoint point)
{
    ClientToPage(&point);
    PageToUnit(&point);
    return point;
}

int CLeafmarkView::ClientLengthToUnit(int length)
{
    int n = m_nViewScale;
    CPoint page(n > 0 ? length / n : length * -n, 0);
    PageToUnit(&page);
    return page.x;
}

CTranspBaseClass* CLeafmarkView::AddNewObject(CTranspBaseClass* pObject, BOOL bActivate, const TEXTSTYLE* pStyle,
                                              BOOL bToolbars, BOOL bNamed)
{
    DEF_TRY("CLeafmarkView::AddNewObject")
        std::unique_ptr<CTranspBaseClass> object(pObject);
        CLeafmarkDoc* doc = GetDocument();
        if (!object || !doc || !m_pObjectsList)
            return nullptr;
        if (!bNamed)
            object->SetObjectName(doc->GetUniqueObjectName(object.get(), TRUE));
        m_pObjectsList->AddTail(object.get());
        CTranspBaseClass* added = object.release();
        doc->SetModifiedFlag();
        if (bActivate) {
            DeactivateActiveObject();
            m_pActiveObject = added;
            if (pStyle && added->AsText())
                added->AsText()->SetTextStyle(*pStyle, TRUE);
            added->SetFocused(bActivate);
            if (bToolbars)
                SetToolbarsState(added);
        } else {
            added->SetFocused(FALSE);
        }
        if (CLeafmarkDoc::IsFillable(added))
            doc->AddDBField(added, m_nActivePage);
        if (CTranspText* text = added->AsText())
            doc->SetTextBeingEdited(text);
        added->Repaint();
        return added;
    DEF_CATCH(nullptr)
}

void CLeafmarkView::ReadLineAttributes(COLORREF& colour, int& width)
{
    if (!MainFrameGetLineColor(colour))
        colour = 0;
    if (!MainFrameGetLineWidth(width))
        width = 0;
}

CTranspBaseClass* CLeafmarkView::CreateTextBoxDefault(const char* text, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateTextBoxDefault")
        TEXTSTYLE style = {};
        if (!MainFrameGetTextStyle(style))
            return nullptr;
        CPoint at = ClientToUnit(point);
        return AddNewObject(new CTranspText(this, at.x, at.y, style, text, m_nActivePage, TRUE), bActivate, &style,
                            TRUE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateTextBox(const char* text, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateTextBox")
        TEXTSTYLE style = {};
        if (!MainFrameGetTextStyle(style))
            return nullptr;
        CPoint at = ClientToUnit(point);
        return AddNewObject(new CTranspText(this, at.x, at.y, style, text, m_nActivePage, TRUE), bActivate, &style,
                            FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateTextBox(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateTextBox")
        CPoint at = ClientToUnit(point);
        CTranspText prototype;
        return AddNewObject(prototype.CreateFromObData(this, hData, at.x, at.y, m_nActivePage), bActivate, nullptr,
                            TRUE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateTextField0(CPoint, BOOL)
{
    return nullptr;
}

CTranspBaseClass* CLeafmarkView::CreateRectangle(const CRect& rect, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateRectangle")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        CRect frame(rect);
        ClientToPage(&frame);
        PageToUnit(&frame);
        return AddNewObject(new CTranspRectangle(this, frame, line.colour, line.width, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateEllipse(const CRect& rect, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateEllipse")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        CRect frame(rect);
        ClientToPage(&frame);
        PageToUnit(&frame);
        return AddNewObject(new CTranspEllipse(this, frame, line.colour, line.width, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateCircle(CPoint center, int nRadius, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateCircle")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        CPoint at = ClientToUnit(center);
        int radius = ClientLengthToUnit(nRadius);
        return AddNewObject(new CTranspCircle(this, at.x, at.y, radius, line.colour, line.width, m_nActivePage),
                            bActivate, nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateLine(CPoint start, CPoint end, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateLine")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        CPoint a = ClientToUnit(start), b = ClientToUnit(end);
        return AddNewObject(new CTranspLine(this, a.x, a.y, b.x, b.y, line.colour, line.width, m_nActivePage),
                            bActivate, nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateFreehand(BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateFreehand")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        const CArray<CPoint, CPoint>& points = m_DrawFreehand.GetPoints();
        std::vector<POINT> units;
        for (INT_PTR i = 0; i < points.GetSize(); ++i)
            units.push_back(ClientToUnit(points[i]));
        if (units.size() < 2)
            return nullptr;
        return AddNewObject(new CTranspFreehand(this, units.data(), (int)units.size(), line.colour, line.width,
                                                m_nActivePage),
                            bActivate, nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreatePolygon(BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreatePolygon")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        const CArray<CPoint, CPoint>& points = m_DrawPolygon.GetPoints();
        std::vector<POINT> units;
        for (INT_PTR i = 0; i < points.GetSize(); ++i)
            units.push_back(ClientToUnit(points[i]));
        if (units.size() < 2)
            return nullptr;
        return AddNewObject(new CTranspFreehand(this, units.data(), (int)units.size(), line.colour, line.width,
                                                m_nActivePage),
                            bActivate, nullptr, FALSE);
    DEF_CATCH(nullptr)
}

// --- From transfer blocks: a block that cannot be read makes nothing ---------------------------

CTranspBaseClass* CLeafmarkView::CreateRectangle2(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateRectangle2")
        CPoint at = ClientToUnit(point);
        return AddNewObject(CreatePlacedShape<CTranspRectangle>(this, hData, at.x, at.y, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateEllipse2(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateEllipse2")
        CPoint at = ClientToUnit(point);
        return AddNewObject(CreatePlacedShape<CTranspEllipse>(this, hData, at.x, at.y, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateCircle2(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateCircle2")
        CPoint at = ClientToUnit(point);
        return AddNewObject(CreatePlacedShape<CTranspCircle>(this, hData, at.x, at.y, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateLine2(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateLine2")
        CPoint at = ClientToUnit(point);
        return AddNewObject(CreatePlacedShape<CTranspLine>(this, hData, at.x, at.y, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateFreehand2(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateFreehand2")
        CPoint at = ClientToUnit(point);
        return AddNewObject(CreatePlacedShape<CTranspFreehand>(this, hData, at.x, at.y, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateCheckMark(CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateCheckMark")
        LineAttributes line;
        ReadLineAttributes(line.colour, line.width);
        CPoint at = ClientToUnit(point);
        return AddNewObject(new CTranspCheckMark(this, at.x, at.y, line.colour, line.width, m_nActivePage),
                            bActivate, nullptr, FALSE);
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateCheckMark(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateCheckMark")
        CPoint at = ClientToUnit(point);
        return AddNewObject(CreatePlacedShape<CTranspCheckMark>(this, hData, at.x, at.y, m_nActivePage), bActivate,
                            nullptr, FALSE);
    DEF_CATCH(nullptr)
}

template <class Load>
CTranspBaseClass* CLeafmarkView::CreatePicture(CPoint point, BOOL bActivate, Load load)
{
    CLeafmarkDoc* doc = GetDocument();
    if (!doc)
        return nullptr;
    std::unique_ptr<CTranspImage> picture(new CTranspImage(this, m_nActivePage));
    picture->SetObjectName(doc->GetUniqueObjectName(picture.get(), TRUE));
    CPoint at = ClientToUnit(point);
    if (!load(*picture, at))
        return nullptr;
    return AddNewObject(picture.release(), bActivate, nullptr, FALSE, TRUE);
}

CTranspBaseClass* CLeafmarkView::CreateImageObject(const char* path, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateImageObject")
        return CreatePicture(point, bActivate,
                             [path](CTranspImage& picture, CPoint at) { return picture.Create(path, at.x, at.y); });
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateImageObject2(HGLOBAL hData, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateImageObject2")
        return CreatePicture(point, bActivate,
                             [hData](CTranspImage& picture, CPoint at) { return picture.Create(hData, at.x, at.y); });
    DEF_CATCH(nullptr)
}

CTranspBaseClass* CLeafmarkView::CreateDibObject(HGLOBAL hDib, CPoint point, BOOL bActivate)
{
    DEF_TRY("CLeafmarkView::CreateDibObject")
        return CreatePicture(point, bActivate,
                             [hDib](CTranspImage& picture, CPoint at) { return picture.CreateDib(hDib, at.x, at.y); });
    DEF_CATCH(nullptr)
}
