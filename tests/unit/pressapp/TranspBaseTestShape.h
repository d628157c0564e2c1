// A small concrete shape for the overlay object base tests: a hollow rectangle carried as a
// kind-1 transfer block. Its drag start is counted instead of run unless `m_bRealDrag` is set,
// so that mouse tests do not enter the modal OLE drag loop.
#pragma once
#include "TranspGraphClass.h"
#include "ViewFixture.h"

class TestShape : public CTranspGraphClass {
public:
    TestShape(CWnd* pView, const CRect& rect, COLORREF color = 0, int width = 0, int page = 0)
        : CTranspGraphClass(pView, page)
    {
        m_Rect = rect;
        m_Color = color;
        m_nLineWidth = width;
    }

    int GetObjectKind() const override { return OBJKIND_RECTANGLE; }

    HGLOBAL GetObData() override
    {
        if (m_bNoBlock)
            return nullptr;
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_RECTANGLE;
        f.rect = {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom};
        f.lineWidth = m_nLineWidth;
        f.color = (int32_t)m_Color;
        return MakeObData(f);
    }

    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override
    {
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, OBJKIND_RECTANGLE, f))
            return nullptr;
        CRect r(f.rect.left, f.rect.top, f.rect.right, f.rect.bottom);
        r.OffsetRect(x - r.left, y - r.top);
        return new TestShape(pView, r, (COLORREF)f.color, f.lineWidth, nPage);
    }

    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution) override
    {
        CRect r(m_Rect);
        int width;
        if (bPrint) {
            UnitToDevice(&r, pDC, pResolution);
            width = 1;
        } else {
            UnitToPage(&r);
            PageToView(&r);
            width = GetPixelLineWidth();
        }
        r.NormalizeRect();
        HDC dc = pDC->GetSafeHdc();
        int saved = ::SaveDC(dc);
        HPEN pen = ::CreatePen(PS_SOLID, width, m_Color);
        ::SelectObject(dc, pen);
        ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        ::RestoreDC(dc, saved);
        ::DeleteObject(pen);
        if (!bPrint)
            DrawMarks(pDC, r, TRUE);
    }

    void BeginDrag() override
    {
        ++m_nDrags;
        if (m_bRealDrag)
            CTranspGraphClass::BeginDrag();
    }

    CRect Rect() const { return m_Rect; }
    BOOL Tracking() const { return m_bTracking; }
    using CTranspBaseClass::ReadObData;
    using CTranspBaseClass::MakeObData;

    int m_nDrags = 0;
    bool m_bRealDrag = false;
    bool m_bNoBlock = false;   // GetObData fails, as on a failed allocation
};

// A view over a white page of 300 x 200 page pixels at 100 dots per inch, so that one page
// pixel is 1000 TEXTUNIT, in a window of 400 x 300 client pixels that is not scrolled.
class ShapeViewTest : public ViewTest {
protected:
    void OpenPage(int zoom = 1)
    {
        Open(0, 0, 100, CSize(300, 200), 0, CSize(400, 300));
        m_view->SetScreenResolution(CSize(100, 100));
        m_view->UpdatePrinterSettings();
        m_view->SetViewScale(zoom);
        m_view->ScrollToPosition(CPoint(0, 0));
        m_doc->SetModifiedFlag(FALSE);
    }
    // A shape on the page, owned by the page's object list.
    TestShape* AddShape(const CRect& units, COLORREF color = 0, int width = 0)
    {
        auto* shape = new TestShape(m_view, units, color, width);
        m_doc->GetObjectsList(0)->AddTail(shape);
        return shape;
    }
};
