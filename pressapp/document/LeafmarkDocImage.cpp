#include <cmath>
#include <type_traits>
#include "LeafmarkDoc.h"
#include "ColCorrection.h"
#include "MyProcs.h"
#include "resource.h"
#include "UtilFn.h"

PAGEINFO* CLeafmarkDoc::GetPageWithImage(int nPage)
{
    PAGEINFO* page = GetPageInfo(nPage);
    return page && page->m_Image.IsAllocated() ? page : nullptr;
}

CPoint CLeafmarkDoc::GetPageSize(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetPageSize")
        PAGEINFO* page = GetPageWithImage(nPage);
        return page ? CPoint(page->m_Image.GetWidth(), page->m_Image.GetHeight()) : CPoint(0, 0);
    DEF_CATCH(CPoint(0, 0))
}

CPoint CLeafmarkDoc::GetPageResolution(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetPageResolution")
        PAGEINFO* page = GetPageWithImage(nPage);
        return page ? CPoint(page->m_Image.GetXResolution(), page->m_Image.GetYResolution()) : m_DefaultResolution;
    DEF_CATCH(m_DefaultResolution)
}

void CLeafmarkDoc::SetPageResolution(int nPage, CPoint resolution)
{
    DEF_TRY("CLeafmarkDoc::SetPageResolution")
        PAGEINFO* page = GetPageWithImage(nPage);
        if (!page)
            return;
        page->m_Image.SetXResolution(resolution.x);
        page->m_Image.SetYResolution(resolution.y);
        page->SetImageModified(TRUE);
        SetModifiedFlag(TRUE);
        page->CacheImage();
    DEF_CATCH_VOID
}

CPoint CLeafmarkDoc::GetPageImagePos(int nPage)
{
    PAGEINFO* page = GetPageInfo(nPage);
    return page ? page->m_ImagePos : CPoint(0, 0);
}

void CLeafmarkDoc::SetPageImagePos(int nPage, int x, int y)
{
    SetPageImagePos(nPage, CPoint(x, y));
}

void CLeafmarkDoc::SetPageImagePos(int nPage, CPoint position)
{
    if (PAGEINFO* page = GetPageInfo(nPage))
        page->m_ImagePos = position;
}

BOOL CLeafmarkDoc::IsImageAvailable(int nPage)
{
    return GetPageWithImage(nPage) != nullptr;
}

BOOL CLeafmarkDoc::IsImageAvailable()
{
    for (int page = 0; page < GetPageCount(); ++page)
        if (GetPageWithImage(page))
            return TRUE;
    return FALSE;
}

BOOL CLeafmarkDoc::IsImageModified()
{
    for (int index = 0; index < GetPageCount(); ++index) {
        PAGEINFO* page = GetPageWithImage(index);
        if (page && page->m_bImageModified)
            return TRUE;
    }
    return FALSE;
}

LMyBitmap* CLeafmarkDoc::GetBitmapPage(int nPage)
{
    PAGEINFO* page = GetPageInfo(nPage);
    return page ? &page->m_Image : nullptr;
}

LMyBitmap* CLeafmarkDoc::GetCurrentBitmap(int nPage)
{
    PAGEINFO* page = GetPageWithImage(nPage);
    return page ? &page->m_Image : nullptr;
}

void CLeafmarkDoc::SavePageAsUndo(int nPage)
{
    DEF_TRY("CLeafmarkDoc::SavePageAsUndo")
        PAGEINFO* page = GetPageWithImage(nPage);
        if (!page)
            return;
        // A copy that cannot be made must not leave an older undo image that would then
        // pass for the state before this change.
        if (page->m_UndoImage.Copy(page->m_Image) != SUCCESS)
            page->m_UndoImage.Free();
        page->m_UndoImagePos = page->m_ImagePos;
    DEF_CATCH_VOID
}

void CLeafmarkDoc::UndoPage(int nPage)
{
    DEF_TRY("CLeafmarkDoc::UndoPage")
        PAGEINFO* page = GetPageInfo(nPage);
        if (!page || !page->m_UndoImage.IsAllocated())
            return;
        page->m_Image.Take(page->m_UndoImage);
        page->m_ImagePos = page->m_UndoImagePos;
        page->CacheImage();
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::IsPageUndo(int nPage)
{
    PAGEINFO* page = GetPageInfo(nPage);
    return page && page->m_UndoImage.IsAllocated();
}

BOOL CLeafmarkDoc::FinishImageChange(PAGEINFO* pPage, int nResult, UINT nFailureMessage)
{
    if (nResult == SUCCESS) {
        pPage->SetImageModified(TRUE);
        SetModifiedFlag(TRUE);
        pPage->CacheImage();
        return TRUE;
    }
    if (nFailureMessage)
        ErrorBox(nFailureMessage);
    else if (nResult != LERR_USER_ABORT)
        ErrorBox(LBase::GetErrorString(nResult));
    return FALSE;
}

template <class Operation>
BOOL CLeafmarkDoc::ChangeImage(int nPage, Operation operation, UINT nFailureMessage)
{
    PAGEINFO* page = GetPageWithImage(nPage);
    if (!page)
        return FALSE;
    CWaitCursor wait;
    SavePageAsUndo(nPage);
    int result;
    if constexpr (!std::is_invocable_v<Operation, LBitmapBase&>) {
        LBitmap copy;
        result = copy.Copy(page->m_Image);
        if (result == SUCCESS) {
            ImagingProgressScope progress;
            result = operation(copy);
        }
        if (result == SUCCESS)
            result = page->m_Image.Take(copy);
    } else {
        ImagingProgressScope progress;
        result = operation(page->m_Image);
    }
    return FinishImageChange(page, result, nFailureMessage);
}

BOOL CLeafmarkDoc::DoCropPage(int nPage, CRect rect)
{
    DEF_TRY("CLeafmarkDoc::DoCropPage")
        if (rect.IsRectEmpty())
            return FALSE;
        auto crop = [&rect](LBitmapBase& image) {
            CRect bounds(0, 0, image.GetWidth(), image.GetHeight());
            CRect kept;
            if (!kept.IntersectRect(&rect, &bounds))
                return (int)LERR_INV_PARAMETER;
            return image.Trim(kept.left, kept.top, kept.Width(), kept.Height());
        };
        return ChangeImage(nPage, crop, IDP_IMAGE_FAILED);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::RotatePageByHundredths(int nPage, int nAngle)
{
    DEF_TRY("CLeafmarkDoc::RotatePageByHundredths")
        return ChangeImage(nPage, [nAngle](LBitmapBase& image) {
            return image.Rotate(nAngle, ROTATE_RESIZE, RGB(255, 255, 255));
        });
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::RotatePage(int nPage, int nDegrees)
{
    return RotatePageByHundredths(nPage, nDegrees * 100);
}

BOOL CLeafmarkDoc::RotatePage(int nPage, double dRadians)
{
    const double pi = 4.0 * std::atan(1.0);
    return RotatePage(nPage, Round(dRadians / pi * 180.0));
}

BOOL CLeafmarkDoc::FlipImage(int nPage)
{
    DEF_TRY("CLeafmarkDoc::FlipImage")
        return ChangeImage(nPage, [](LBitmapBase& image) { return image.Flip(); });
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::ReverseImage(int nPage)
{
    DEF_TRY("CLeafmarkDoc::ReverseImage")
        return ChangeImage(nPage, [](LBitmapBase& image) { return image.Reverse(); });
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::SetImageBrightness(int nPage, int nValue)
{
    DEF_TRY("CLeafmarkDoc::SetImageBrightness")
        return ChangeImage(nPage, [nValue](LBitmap& copy) { return copy.ChangeIntensity(nValue); });
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::SetImageContrast(int nPage, int nValue)
{
    DEF_TRY("CLeafmarkDoc::SetImageContrast")
        return ChangeImage(nPage, [nValue](LBitmap& copy) { return copy.ChangeContrast(nValue); });
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::InvertImage(int nPage)
{
    DEF_TRY("CLeafmarkDoc::InvertImage")
        return ChangeImage(nPage, [](LBitmap& copy) { return copy.Invert(); });
    DEF_CATCH(FALSE)
}

namespace {

// The request of the document's area corrections: mode 0, the rectangle as reference area
// A or B, nothing else.
CORRECTIONPARAMS AreaCorrection(const CRect& rect, bool areaB)
{
    CORRECTIONPARAMS params = {};
    params.dFactor = 1.0;
    (areaB ? params.rcAreaB : params.rcAreaA) = rect;
    return params;
}

}  // namespace

BOOL CLeafmarkDoc::CorrectColorsByArea(int nPage, CRect rect, bool bAreaB)
{
    PAGEINFO* page = GetPageWithImage(nPage);
    if (!page || rect.IsRectEmpty())
        return FALSE;
    CWaitCursor wait;
    SavePageAsUndo(nPage);
    LMyBitmap corrected;
    CColCorrection correction;
    if (correction.DoCorrection(&page->m_Image, &corrected, AreaCorrection(rect, bAreaB), 0) &&
        page->m_Image.Copy(corrected) != SUCCESS) {
        ErrorBox(IDP_IMAGE_FAILED);
        return FALSE;
    }
    return FinishImageChange(page, SUCCESS);
}

BOOL CLeafmarkDoc::CorrectColorsByAreaA(int nPage, CRect rect)
{
    DEF_TRY("CLeafmarkDoc::CorrectColorsByAreaA")
        return CorrectColorsByArea(nPage, rect, false);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::CorrectColorsByAreaB(int nPage, CRect rect)
{
    DEF_TRY("CLeafmarkDoc::CorrectColorsByAreaB")
        return CorrectColorsByArea(nPage, rect, true);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::ChangeImageByDialog(int nPage, LDialog& dialog, HWND hParent, int nKind)
{
    DEF_TRY("CLeafmarkDoc::ChangeImageByDialog")
        PAGEINFO* page = GetPageWithImage(nPage);
        if (!page)
            return FALSE;
        dialog.SetBitmap(&page->m_Image);
        dialog.EnableAutoProcess(FALSE);
        int answer = dialog.DoModal(hParent, nKind);
        dialog.SetBitmap(nullptr);
        if (answer != IDOK)
            return FALSE;
        switch (nKind) {
        case LDialog::KIND_ROTATE:
            return RotatePageByHundredths(nPage, dialog.GetAngle());
        case LDialog::KIND_INTENSITY:
            return SetImageBrightness(nPage, dialog.GetChange());
        case LDialog::KIND_CONTRAST:
            return SetImageContrast(nPage, dialog.GetChange());
        default:
            return FALSE;
        }
    DEF_CATCH(FALSE)
}

namespace {

// Dots per inch of the device the metafile was recorded on; (0, 0) when unknown.
CPoint EmfResolution(HENHMETAFILE hEmf)
{
    ENHMETAHEADER header = {};
    if (!hEmf || !::GetEnhMetaFileHeader(hEmf, sizeof header, &header) || header.szlMillimeters.cx <= 0 ||
        header.szlMillimeters.cy <= 0)
        return CPoint(0, 0);
    return CPoint(Round(header.szlDevice.cx * 25.4 / header.szlMillimeters.cx),
                  Round(header.szlDevice.cy * 25.4 / header.szlMillimeters.cy));
}

}  // namespace

void CLeafmarkDoc::EmfToUnit(HENHMETAFILE hEmf, POINT* pPoints, int nCount)
{
    DEF_TRY("CLeafmarkDoc::EmfToUnit")
        CPoint dpi = EmfResolution(hEmf);
        if (!pPoints || dpi.x <= 0 || dpi.y <= 0 || m_dUnitScale <= 0)
            return;
        for (int i = 0; i < nCount; ++i) {
            pPoints[i].x = Round(pPoints[i].x / double(dpi.x) / m_dUnitScale);
            pPoints[i].y = Round(pPoints[i].y / double(dpi.y) / m_dUnitScale);
        }
    DEF_CATCH_VOID
}

void CLeafmarkDoc::EmfToUnit(HENHMETAFILE hEmf, RECT* pRect)
{
    if (pRect)
        EmfToUnit(hEmf, reinterpret_cast<POINT*>(pRect), 2);
}
