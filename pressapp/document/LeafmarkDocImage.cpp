#include <cmath>
#include <vector>
#include <type_traits>
#include "LeafmarkDoc.h"
#include "ColCorrection.h"
#include "MyProcs.h"
#include "resource.h"
#include "UtilFn.h"

PAGEINFO* CLeafmarkDoc::GetPageWithImage(int nPage)
{
    PAGEINFO* page = GetPageInfo(nPage);
    return page && page->HasImage() ? page : nullptr;
}

CPoint CLeafmarkDoc::GetPageSize(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetPageSize")
        PAGEINFO* page = GetPageWithImage(nPage);
        return page ? page->GetImageSize() : CPoint(0, 0);
    DEF_CATCH(CPoint(0, 0))
}

CPoint CLeafmarkDoc::GetPageResolution(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetPageResolution")
        PAGEINFO* page = GetPageWithImage(nPage);
        return page ? page->GetImageResolution() : m_DefaultResolution;
    DEF_CATCH(m_DefaultResolution)
}

void CLeafmarkDoc::SetPageResolution(int nPage, CPoint resolution)
{
    DEF_TRY("CLeafmarkDoc::SetPageResolution")
        PAGEINFO* page = GetPageWithImage(nPage);
        if (!page)
            return;
        LMyBitmap& image = page->GetImage();
        if (!image.IsAllocated())
            return;
        image.SetXResolution(resolution.x);
        image.SetYResolution(resolution.y);
        page->ImageChanged();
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
    return page ? &page->GetImage() : nullptr;
}

LMyBitmap* CLeafmarkDoc::GetCurrentBitmap(int nPage)
{
    PAGEINFO* page = GetPageWithImage(nPage);
    if (!page)
        return nullptr;
    LMyBitmap& image = page->GetImage();
    return image.IsAllocated() ? &image : nullptr;
}

void CLeafmarkDoc::SavePageAsUndo(int nPage)
{
    DEF_TRY("CLeafmarkDoc::SavePageAsUndo")
        PAGEINFO* page = GetPageWithImage(nPage);
        if (!page)
            return;
        // A copy that cannot be made leaves no older undo image that would then pass for the
        // state before this change.
        page->SaveUndoImage();
        page->m_UndoImagePos = page->m_ImagePos;
    DEF_CATCH_VOID
}

void CLeafmarkDoc::UndoPage(int nPage)
{
    DEF_TRY("CLeafmarkDoc::UndoPage")
        PAGEINFO* page = GetPageInfo(nPage);
        if (!page || !page->HasUndoImage())
            return;
        if (!page->RestoreUndoImage()) {
            ReportUnloadedPages(std::vector<int>{nPage});
            return;
        }
        page->m_ImagePos = page->m_UndoImagePos;
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::IsPageUndo(int nPage)
{
    PAGEINFO* page = GetPageInfo(nPage);
    return page && page->HasUndoImage();
}

BOOL CLeafmarkDoc::WalkPageImages(const std::function<BOOL(int, PAGEINFO&, LMyBitmap&)>& visit,
                                  std::vector<int>* pUnloaded)
{
    DEF_TRY("CLeafmarkDoc::WalkPageImages")
        BOOL complete = TRUE;
        int index = 0;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            const bool wasDecoded = page->IsImageDecoded() != FALSE;
            LMyBitmap& image = page->GetImage();
            if (page->HasImage() && !image.IsAllocated()) {
                if (pUnloaded)
                    pUnloaded->push_back(index);
                complete = FALSE;
                ++index;
                continue;
            }
            BOOL goOn;
            {
                CPageImagePin pin(*page);
                goOn = visit(index, *page, image);
            }
            if (!wasDecoded)
                page->ReleaseImage();
            if (!goOn)
                return FALSE;
            ++index;
        }
        return complete;
    DEF_CATCH(FALSE)
}

CString CLeafmarkDoc::FormatUnloadedPages(const std::vector<int>& pages, const CString& title)
{
    DEF_TRY("CLeafmarkDoc::FormatUnloadedPages")
        CString list;
        for (int page : pages) {
            CString number;
            number.Format("%d", page + 1);
            if (!list.IsEmpty())
                list += ", ";
            list += number;
        }
        CString format, text;
        format.LoadString(IDP_PAGES_NOT_LOADED);
        text.Format(format, (const char*)list, (const char*)title);
        return text;
    DEF_CATCH(CString())
}

void CLeafmarkDoc::ReportUnloadedPages(const std::vector<int>& pages)
{
    DEF_TRY("CLeafmarkDoc::ReportUnloadedPages")
        if (!pages.empty())
            ErrorBox(FormatUnloadedPages(pages, GetTitle()));
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::FinishImageChange(PAGEINFO* pPage, int nResult, UINT nFailureMessage)
{
    if (nResult == SUCCESS) {
        pPage->ImageChanged();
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
    LMyBitmap& image = page->GetImage();
    if (!image.IsAllocated()) {
        ReportUnloadedPages(std::vector<int>{nPage});
        return FALSE;
    }
    // The progress display lets other windows paint other pages meanwhile: this image stays.
    CPageImagePin pin(*page);
    int result;
    if constexpr (!std::is_invocable_v<Operation, LBitmapBase&>) {
        LBitmap copy;
        CPageImageReservation forCopy(image);
        result = copy.Copy(image);
        if (result == SUCCESS) {
            ImagingProgressScope progress;
            result = operation(copy);
        }
        if (result == SUCCESS)
            result = image.Take(copy);
    } else {
        ImagingProgressScope progress;
        result = operation(image);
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
    LMyBitmap& image = page->GetImage();
    if (!image.IsAllocated()) {
        ReportUnloadedPages(std::vector<int>{nPage});
        return FALSE;
    }
    CPageImagePin pin(*page);
    LMyBitmap corrected;
    CPageImageReservation forCorrected(image);
    CColCorrection correction;
    if (correction.DoCorrection(&image, &corrected, AreaCorrection(rect, bAreaB), 0) &&
        image.Copy(corrected) != SUCCESS) {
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
        LMyBitmap& image = page->GetImage();
        if (!image.IsAllocated()) {
            ReportUnloadedPages(std::vector<int>{nPage});
            return FALSE;
        }
        int answer;
        {
            // The dialog's preview is a decoded image of its own.
            CPageImagePin pin(*page);
            CPageImageReservation preview(image);
            dialog.SetBitmap(&image);
            dialog.EnableAutoProcess(FALSE);
            answer = dialog.DoModal(hParent, nKind);
            dialog.SetBitmap(nullptr);
        }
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
