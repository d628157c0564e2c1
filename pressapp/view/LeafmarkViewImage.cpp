// The commands that change the active page's image: the document performs each change (with
// its undo copy, modified flag and progress); the view picks the parameters, shows the
// dialogs, turns page units into image pixels and repaints.
#include <cmath>
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "ImageResolution.h"
#include "ResizeDlg.h"
#include "TranspImage.h"
#include "ldialog.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// The angle flag and the back colour the rotation dialogs are given: the page grows to hold
// the whole turned image and the uncovered corners are white.
const unsigned kRotateAngleFlag = ROTATE_RESIZE;
const COLORREF kRotateBackColor = 0xFFFFFF;

} // namespace

// --- Enabling --------------------------------------------------------------------------------

BOOL CLeafmarkView::HasPageImage()
{
    DEF_TRY("CLeafmarkView::HasPageImage")
        CLeafmarkDoc* doc = GetDocument();
        return doc && doc->IsImageAvailable(m_nActivePage);
    DEF_CATCH(FALSE)
}

void CLeafmarkView::OnUpdateImageCommand(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateImageCommand")
        if (pCmdUI)
            pCmdUI->Enable(HasPageImage());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateImageResolution(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageFlip(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageReverse(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageRotate(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageRotateAnyAngle(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageInvert(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageBrightness(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageContrast(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }
void CLeafmarkView::OnUpdateImageResize(CCmdUI* pCmdUI) { OnUpdateImageCommand(pCmdUI); }

void CLeafmarkView::OnUpdateImageTrim(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateImageTrim")
        if (!pCmdUI)
            return;
        CPoint pos = GetPageBitmapPos();
        UnitToPage(&pos);
        pCmdUI->Enable(HasPageImage() && pos.x < 0 && pos.y < 0);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateImageUndo(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateImageUndo")
        if (pCmdUI)
            pCmdUI->Enable(GetDocument() && GetDocument()->IsPageUndo(m_nActivePage));
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateImageResetBasePoint(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateImageResetBasePoint")
        if (pCmdUI)
            pCmdUI->Enable(GetPageBitmapPos() != CPoint(0, 0));
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateToolbarDoImageTransformation(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateToolbarDoImageTransformation")
        if (!pCmdUI)
            return;
        BOOL enable = FALSE;
        switch (GetProgramMode()) {
        case MODE_CROP:
        case MODE_COLOR_CORRECTION_A:
        case MODE_COLOR_CORRECTION_B:
            enable = !m_CropTool.IsEmpty();
            break;
        case MODE_REF_POINTS:
            enable = GetRefPointCount() == 2;
            break;
        default:
            break;
        }
        pCmdUI->Enable(enable);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditRotateImage(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditRotateImage")
        if (pCmdUI)
            pCmdUI->Enable(DYNAMIC_DOWNCAST(CTranspImage, m_pActiveObject) != nullptr);
    DEF_CATCH_VOID
}

// --- Page units and image pixels -------------------------------------------------------------

CRect CLeafmarkView::PageRectToImage(const CRect& rect)
{
    DEF_TRY("CLeafmarkView::PageRectToImage")
        CLeafmarkDoc* doc = GetDocument();
        CPoint current = GetCurrentResolution();
        if (!doc || current.x <= 0 || current.y <= 0)
            return CRect(0, 0, 0, 0);
        CPoint image = doc->GetPageResolution(m_nActivePage);
        // An image without a resolution is shown one image pixel per page pixel.
        double kx = image.x > 0 ? image.x / (double)current.x : 1.0;
        double ky = image.y > 0 ? image.y / (double)current.y : 1.0;
        CPoint pos = GetPageBitmapPos();
        UnitToPage(&pos);
        // The page pixels are counted from the image's corner as the paint places it, then
        // scaled to the image's resolution: outside form view a page pixel is a screen pixel.
        return CRect(Round((rect.left - pos.x) * kx), Round((rect.top - pos.y) * ky), Round((rect.right - pos.x) * kx),
                     Round((rect.bottom - pos.y) * ky));
    DEF_CATCH(CRect(0, 0, 0, 0))
}

CPoint CLeafmarkView::ImagePixelsToUnit(CPoint pixels)
{
    DEF_TRY("CLeafmarkView::ImagePixelsToUnit")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc)
            return CPoint(0, 0);
        CPoint res = doc->GetPageResolution(m_nActivePage);
        double scale = doc->GetUnitScale();
        if (res.x <= 0 || res.y <= 0 || !(scale > 0))
            return CPoint(0, 0);
        return CPoint(Round(pixels.x / (double)res.x / scale), Round(pixels.y / (double)res.y / scale));
    DEF_CATCH(CPoint(0, 0))
}

CRect CLeafmarkView::ClipToImage(const CRect& pixels)
{
    DEF_TRY("CLeafmarkView::ClipToImage")
        CPoint size = GetDocument() ? GetDocument()->GetPageSize(m_nActivePage) : CPoint(0, 0);
        CRect bounds(0, 0, size.x, size.y), kept(0, 0, 0, 0);
        if (!kept.IntersectRect(&pixels, &bounds))
            return CRect(0, 0, 0, 0);
        return kept;
    DEF_CATCH(CRect(0, 0, 0, 0))
}

void CLeafmarkView::RepaintAll()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// --- Commands without a dialog ---------------------------------------------------------------

void CLeafmarkView::OnImageFlip()
{
    DEF_TRY("CLeafmarkView::OnImageFlip")
        if (GetDocument() && GetDocument()->FlipImage(m_nActivePage))
            RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageReverse()
{
    DEF_TRY("CLeafmarkView::OnImageReverse")
        if (GetDocument() && GetDocument()->ReverseImage(m_nActivePage))
            RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageInvert()
{
    DEF_TRY("CLeafmarkView::OnImageInvert")
        if (GetDocument() && GetDocument()->InvertImage(m_nActivePage))
            RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageRotate90()
{
    DEF_TRY("CLeafmarkView::OnImageRotate90")
        RotatePage(90, FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageRotate180()
{
    DEF_TRY("CLeafmarkView::OnImageRotate180")
        RotatePage(180, FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageRotate270()
{
    DEF_TRY("CLeafmarkView::OnImageRotate270")
        RotatePage(270, FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageUndo()
{
    DEF_TRY("CLeafmarkView::OnImageUndo")
        DoImageUndo();
    DEF_CATCH_VOID
}

void CLeafmarkView::DoImageUndo()
{
    DEF_TRY("CLeafmarkView::DoImageUndo")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || !doc->IsPageUndo(m_nActivePage))
            return;
        doc->UndoPage(m_nActivePage);
        RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageResetBasePoint()
{
    DEF_TRY("CLeafmarkView::OnImageResetBasePoint")
        DoImageResetBasePoint();
    DEF_CATCH_VOID
}

void CLeafmarkView::DoImageResetBasePoint()
{
    DEF_TRY("CLeafmarkView::DoImageResetBasePoint")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc)
            return;
        doc->SetPageImagePos(m_nActivePage, CPoint(0, 0));
        doc->SetModifiedFlag(TRUE);
        RepaintAll();
    DEF_CATCH_VOID
}

// --- Dialog commands -------------------------------------------------------------------------

BOOL CLeafmarkView::RotatePage(int nAngle, BOOL bDialog)
{
    DEF_TRY("CLeafmarkView::RotatePage")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc)
            return FALSE;
        BOOL done;
        if (!bDialog) {
            done = doc->RotatePage(m_nActivePage, nAngle);
        } else {
            LDialog* dialog = AppGetImageDialog();
            if (!dialog || !doc->GetCurrentBitmap(m_nActivePage))
                return FALSE;
            dialog->EnableAutoProcess(TRUE);
            dialog->SetBackColor(kRotateBackColor);
            dialog->SetAngleFlag(kRotateAngleFlag);
            dialog->SetAngle(nAngle * 100);
            // The document shows the dialog, takes the undo copy of the untouched image and
            // then turns it by the angle chosen.
            done = doc->ChangeImageByDialog(m_nActivePage, *dialog, GetSafeHwnd(), LDialog::KIND_ROTATE);
        }
        if (done)
            RepaintAll();
        return done;
    DEF_CATCH(FALSE)
}

void CLeafmarkView::OnImageRotateAnyAngle()
{
    DEF_TRY("CLeafmarkView::OnImageRotateAnyAngle")
        RotatePage(0, TRUE);
    DEF_CATCH_VOID
}

BOOL CLeafmarkView::ChangeImageByDialog(int nKind)
{
    DEF_TRY("CLeafmarkView::ChangeImageByDialog")
        CLeafmarkDoc* doc = GetDocument();
        LDialog* dialog = AppGetImageDialog();
        if (!doc || !dialog || !doc->GetCurrentBitmap(m_nActivePage))
            return FALSE;
        dialog->EnableAutoProcess(TRUE);
        dialog->SetChange(0);
        if (!doc->ChangeImageByDialog(m_nActivePage, *dialog, GetSafeHwnd(), nKind))
            return FALSE;
        RepaintAll();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkView::OnImageBrightness()
{
    DEF_TRY("CLeafmarkView::OnImageBrightness")
        ChangeImageByDialog(LDialog::KIND_INTENSITY);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageContrast()
{
    DEF_TRY("CLeafmarkView::OnImageContrast")
        ChangeImageByDialog(LDialog::KIND_CONTRAST);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageResolution()
{
    DEF_TRY("CLeafmarkView::OnImageResolution")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || !HasPageImage())
            return;
        CImageResolution dialog(this);
        dialog.SetResolution(doc->GetPageResolution(m_nActivePage).x);
        if (dialog.DoModal() != IDOK)
            return;
        int resolution = dialog.GetResolution();
        if (resolution <= 0)
            return;
        doc->SetPageResolution(m_nActivePage, CPoint(resolution, resolution));
        UpdatePrinterSettings();
        RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageResize()
{
    DEF_TRY("CLeafmarkView::OnImageResize")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || !HasPageImage())
            return;
        CPoint size = doc->GetPageSize(m_nActivePage);
        CPoint res = doc->GetPageResolution(m_nActivePage);
        CPoint current = GetCurrentResolution();
        if (current.x <= 0 || current.y <= 0)
            return;
        // The dialog wants the page and its printable area in pixels of the image: outside
        // form view the page geometry is in screen pixels.
        auto atImage = [&](CSize s) {
            return CSize(Round(s.cx * (double)res.x / current.x), Round(s.cy * (double)res.y / current.y));
        };
        CSize page = atImage(m_PageExtent), printable = atImage(m_PrintableSize);
        CResizeDlg dialog(this);
        if (!dialog.SetImage(size.x, size.y, res.x, res.y, page.cx, page.cy, printable.cx, printable.cy))
            return;
        if (dialog.DoModal() != IDOK)
            return;
        BOOL toPrintable = FALSE;
        CSize resolution = dialog.GetNewResolution(toPrintable);
        if (resolution.cx <= 0 || resolution.cy <= 0)
            return;
        doc->SetPageResolution(m_nActivePage, CPoint(resolution.cx, resolution.cy));
        UpdatePrinterSettings();
        if (toPrintable) {
            CPoint origin = m_PrintableOrigin;
            PageToUnit(&origin);
            doc->SetPageImagePos(m_nActivePage, origin);
        }
        RepaintAll();
    DEF_CATCH_VOID
}

// --- Crop, trim, straighten and colour correction ------------------------------------------

void CLeafmarkView::OnToolbarDoImageTransformation()
{
    DEF_TRY("CLeafmarkView::OnToolbarDoImageTransformation")
        switch (GetProgramMode()) {
        case MODE_CROP: DoImageCrop(); break;
        case MODE_REF_POINTS: DoImageStraighten(); break;
        case MODE_COLOR_CORRECTION_A: ApplyCropTool(0); break;
        case MODE_COLOR_CORRECTION_B: ApplyCropTool(1); break;
        default: break;
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::DoImageCrop()
{
    DEF_TRY("CLeafmarkView::DoImageCrop")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || m_CropTool.IsEmpty())
            return;
        // Only the part of the frame over the image is kept: the image moves by that part's
        // corner, so what stays is where it was on the page.
        CRect kept = ClipToImage(PageRectToImage(m_CropTool.GetCropRect()));
        if (kept.IsRectEmpty())
            return;
        CPoint pos = GetPageBitmapPos() + ImagePixelsToUnit(kept.TopLeft());
        if (!doc->DoCropPage(m_nActivePage, kept))
            return;
        m_CropTool.Kill();
        doc->SetPageImagePos(m_nActivePage, pos);
        RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnImageTrim()
{
    DEF_TRY("CLeafmarkView::OnImageTrim")
        DoImageTrim();
    DEF_CATCH_VOID
}

void CLeafmarkView::DoImageTrim()
{
    DEF_TRY("CLeafmarkView::DoImageTrim")
        CLeafmarkDoc* doc = GetDocument();
        CPoint pos = GetPageBitmapPos();
        if (!doc || pos.x >= 0 || pos.y >= 0)
            return;
        // The page's corner in image pixels: the position at the image's own resolution.
        CPoint res = doc->GetPageResolution(m_nActivePage);
        double scale = doc->GetUnitScale();
        CPoint size = doc->GetPageSize(m_nActivePage);
        CPoint corner(Round(-pos.x * scale * res.x), Round(-pos.y * scale * res.y));
        CRect kept = ClipToImage(CRect(corner.x, corner.y, corner.x + size.x, corner.y + size.y));
        if (kept.IsRectEmpty() || !doc->DoCropPage(m_nActivePage, kept))
            return;
        m_CropTool.Kill();
        doc->SetPageImagePos(m_nActivePage, CPoint(0, 0));
        RepaintAll();
    DEF_CATCH_VOID
}

double CLeafmarkView::GetRotationAngle()
{
    DEF_TRY("CLeafmarkView::GetRotationAngle")
        if (GetRefPointCount() != 2)
            return 0.0;
        CPoint p0 = GetRefPoint(0)->GetPosition(), p1 = GetRefPoint(1)->GetPosition();
        if (p1.x < p0.x)
            std::swap(p0, p1);
        // y grows downwards: a line falling to the right gives a negative angle.
        return -std::atan2((double)(p1.y - p0.y), (double)(p1.x - p0.x));
    DEF_CATCH(0.0)
}

double CLeafmarkView::StraighteningRotation(double dAngle)
{
    const double pi = 4.0 * std::atan(1.0);
    const double q = pi / 4.0;
    if (std::fabs(dAngle) < q)
        return dAngle;
    return dAngle >= q ? dAngle - pi / 2.0 : dAngle + pi / 2.0;
}

void CLeafmarkView::DoImageStraighten()
{
    DEF_TRY("CLeafmarkView::DoImageStraighten")
        CLeafmarkDoc* doc = GetDocument();
        double angle = GetRotationAngle();
        if (!doc || angle == 0.0)
            return;
        if (!doc->RotatePage(m_nActivePage, StraighteningRotation(angle)))
            return;
        DeleteRefPoints(FALSE);
        RepaintAll();
    DEF_CATCH_VOID
}

void CLeafmarkView::ApplyCropTool(int nOperation)
{
    DEF_TRY("CLeafmarkView::ApplyCropTool")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || m_CropTool.IsEmpty())
            return;
        CRect area = ClipToImage(PageRectToImage(m_CropTool.GetCropRect()));
        if (area.IsRectEmpty())
            return;
        BOOL done = nOperation == 0 ? doc->CorrectColorsByAreaA(m_nActivePage, area)
                                    : doc->CorrectColorsByAreaB(m_nActivePage, area);
        if (!done)
            return;
        m_CropTool.Kill();
        RepaintAll();
    DEF_CATCH_VOID
}

// --- Pictures --------------------------------------------------------------------------------

void CLeafmarkView::OnEditRotateImage()
{
    DEF_TRY("CLeafmarkView::OnEditRotateImage")
        auto* picture = DYNAMIC_DOWNCAST(CTranspImage, m_pActiveObject);
        LDialog* dialog = AppGetImageDialog();
        if (!picture || !dialog)
            return;
        LMyBitmap copy;
        if (!picture->GetBitmap(&copy))
            return;
        dialog->SetBitmap(&copy);
        dialog->EnableAutoProcess(TRUE);
        dialog->SetBackColor(kRotateBackColor);
        dialog->SetAngleFlag(kRotateAngleFlag);
        dialog->SetAngle(0);
        int answer = dialog->DoModal(GetSafeHwnd(), LDialog::KIND_ROTATE);
        dialog->SetBitmap(nullptr);
        if (answer != IDOK)
            return;
        picture->Rotate(dialog->GetAngle());
        RepaintAll();
    DEF_CATCH_VOID
}
