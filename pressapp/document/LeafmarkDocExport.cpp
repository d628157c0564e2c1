// CLeafmarkDoc: pages exported as raster files, metafiles or PDF, the bare page images saved
// back to a raster file, and the page images reloaded from their file.
#include "LeafmarkDoc.h"
#include <vector>
#include "JPEGOptions.h"
#include "LMyBitmap.h"
#include "MyProcs.h"
#include "ReplacementFile.h"
#include "SelectDocOrPage.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

const char kExportDir[] = "ExportDir";
const char kInitialDir[] = "InitialDir";

// A library result that is neither success nor the user's cancel is shown with its text.
void ShowLibraryFailure(int nResult)
{
    if (nResult != SUCCESS && nResult != LERR_USER_ABORT)
        ErrorBox(LBase::GetErrorString(nResult));
}

}  // namespace

void CLeafmarkDoc::OnFileExportTo()
{
    DEF_TRY("CLeafmarkDoc::OnFileExportTo")
        int choice = CSelectDocOrPage::SELECT_PAGE;
        if (GetPageCount() > 1 && !AskDocOrPage(choice, IDS_SELECT_RANGE_CAPTION))
            return;
        const BOOL whole = choice == CSelectDocOrPage::SELECT_DOCUMENT;
        CString filter;
        filter.LoadString(whole ? IDS_FILTER_EXPORT_DOCUMENT : IDS_FILTER_EXPORT_PAGE);
        // The title up to the first character that a file name or a tab name cannot carry.
        CString name = GetTitle();
        const int cut = name.FindOneOf(" #%;/\\");
        if (cut >= 0)
            name = name.Left(cut);
        CFileDialog dialog(FALSE, "pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, AfxGetMainWnd());
        const CString folder = GetSettingsFolder(kExportDir);
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder;
        CString path;
        if (!AskFileName(dialog, path))
            return;
        ExportTo(path, whole);
        WriteSettingsFolder(kExportDir, path);
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::ExportTo(const char* lpszPathName, BOOL bWholeDocument)
{
    DEF_TRY("CLeafmarkDoc::ExportTo")
        if (!lpszPathName || !*lpszPathName)
            return FALSE;
        const CString ext = LowerExtension(lpszPathName);
        // "jpeg" is the other usual spelling of "jpg" and is written the same way.
        if (IsImageFormatSupported(lpszPathName) || ext == "jpeg")
            return WriteToGraphicFile(lpszPathName, bWholeDocument);
        if (ext == "emf")
            return WriteToEmf(lpszPathName);
        if (ext == "pdf") {
            // SaveAsPDF has told the user of a failure; it must not pass for an export.
            const int result =
                bWholeDocument ? SaveAsPDF(lpszPathName, -1, -1) : SaveAsPDF(lpszPathName, GetFirstViewActivePage(), 1);
            return result == 1;
        }
        ErrorBox(IDP_EXPORT_UNSUPPORTED);
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::WriteToGraphicFile(const char* lpszPathName, BOOL bWholeDocument, BOOL* pCancelled)
{
    DEF_TRY("CLeafmarkDoc::WriteToGraphicFile")
        if (pCancelled)
            *pCancelled = FALSE;
        int format = 0, quality = 2;
        CReplacementFile target;
        int result = SUCCESS;
        BOOL stopped = FALSE;
        // One page after the other: each rendered, written as the next page of the file and let
        // go before the next, so a long document is never held whole.
        auto writePage = [&](int nPage, int nNumber) -> BOOL {
            LMyBitmap bitmap;
            if (!FirstViewGetPageAsBitmap(nPage, bitmap)) {
                stopped = TRUE;
                return FALSE;
            }
            if (nNumber == 1) {
                if (!GetImageFormatParams(lpszPathName, 0, format, quality)) {
                    // For the formats written here only an option dialog's Cancel refuses.
                    if (pCancelled)
                        *pCancelled = TRUE;
                    stopped = TRUE;
                    return FALSE;
                }
                if (!target.Begin(lpszPathName)) {
                    result = LERR_FILE_CREATE;
                    return FALSE;
                }
            }
            result = bitmap.Save(target.GetTempPath(), format, 0, quality, 0, nNumber);
            return result == SUCCESS;
        };
        std::vector<int> unloaded;
        if (bWholeDocument)
            WalkPageImages([&](int nPage, PAGEINFO&, LMyBitmap&) { return writePage(nPage, nPage + 1); }, &unloaded);
        else
            writePage(GetFirstViewActivePage(), 1);
        if (stopped)
            return FALSE;
        // A page that could not be loaded ends the export without a file, whatever came after.
        if (!unloaded.empty()) {
            ReportUnloadedPages(unloaded);
            return FALSE;
        }
        if (result == SUCCESS && !target.Commit())
            result = LERR_FILE_CREATE;
        if (result == LERR_USER_ABORT && pCancelled)
            *pCancelled = TRUE;
        ShowLibraryFailure(result);
        return result == SUCCESS;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::WriteToEmf(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkDoc::WriteToEmf")
        CReplacementFile target;
        HENHMETAFILE emf = target.Begin(lpszPathName) ? FirstViewGetAsEmf(target.GetTempPath()) : nullptr;
        if (emf) {
            // The file stays; only the handle goes.
            ::DeleteEnhMetaFile(emf);
            if (target.Commit())
                return TRUE;
        }
        ErrorBox(IDP_IMAGE_FAILED);
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::GetImageFormatParams(const char* lpszPathName, int nBitsPerPixel, int& nFormat, int& nQuality)
{
    DEF_TRY("CLeafmarkDoc::GetImageFormatParams")
        (void)nBitsPerPixel;
        const CString ext = LowerExtension(lpszPathName ? lpszPathName : "");
        if (ext == "bmp" || ext == "pcx" || ext == "png") {
            nFormat = ext == "bmp" ? FILE_BMP : ext == "pcx" ? FILE_PCX : FILE_PNG;
            nQuality = 2;
            return TRUE;
        }
        if (ext == "tif" || ext == "tiff") {
            int choice = 0;
            if (!AskTIFFCompression(choice))
                return FALSE;
            // A choice beyond the first two names no library format: the caller's stays.
            if (choice == 0)
                nFormat = FILE_TIF;
            else if (choice == 1)
                nFormat = FILE_TIF_LZW;
            nQuality = 2;
            return TRUE;
        }
        if (ext == "jpg" || ext == "jpeg") {
            int choice = 0;
            if (!AskJPEGQuality(choice))
                return FALSE;
            nFormat = FILE_JPEG;
            nQuality = CJPEGOptions::QualityFactor(choice);
            return TRUE;
        }
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::SaveImage(const char* lpszPathName, const char* lpszProposedName)
{
    DEF_TRY("CLeafmarkDoc::SaveImage")
        CString path(lpszPathName ? lpszPathName : "");
        if (path.IsEmpty()) {
            const BOOL onePage = GetPageCount() < 2;
            CString filter, rest, title;
            filter.LoadString(onePage ? IDS_FILTER_IMAGES : IDS_FILTER_SAVE_PAGES);
            rest.LoadString(onePage ? IDS_FILTER_ALL_FILES : IDS_FILTER_SAVE_PAGES_ALL);
            filter += rest;
            title.LoadString(IDS_SAVE_IMAGE_TITLE);
            CFileDialog dialog(FALSE, onePage ? "bmp" : "tif", lpszProposedName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               filter, AfxGetMainWnd());
            dialog.m_ofn.lpstrTitle = title;
            const CString folder = GetSettingsFolder(kInitialDir);
            if (!folder.IsEmpty())
                dialog.m_ofn.lpstrInitialDir = folder;
            if (!AskFileName(dialog, path))
                return FALSE;
            WriteSettingsFolder(kInitialDir, path);
        }

        int format = 0, quality = 2;
        if (!GetImageFormatParams(path, 0, format, quality))
            return FALSE;

        CWaitCursor wait;
        // Written beside the file it replaces: a failure or a cancel part-way leaves the old
        // images whole, and they are marked saved only once the new file is in place.
        CReplacementFile target;
        int result = target.Begin(path) ? SUCCESS : LERR_FILE_CREATE;
        std::vector<int> unloaded;
        if (result == SUCCESS) {
            ImagingProgressScope progress;
            WalkPageImages(
                [&](int nPage, PAGEINFO&, LMyBitmap& image) {
                    result = image.Save(target.GetTempPath(), format, 0, quality, 3, nPage + 1);
                    return result == SUCCESS;
                },
                &unloaded);
        }
        if (!unloaded.empty()) {
            ReportUnloadedPages(unloaded);
            return FALSE;
        }
        if (result == SUCCESS && !target.Commit())
            result = LERR_FILE_CREATE;
        if (result != SUCCESS) {
            ShowLibraryFailure(result);
            return FALSE;
        }
        SetImageModified(FALSE);
        m_strImagePath = path;
        UpdateTitle();
        MainFrameDocumentTitleChanged();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::OnFileSaveImage()
{
    DEF_TRY("CLeafmarkDoc::OnFileSaveImage")
        const CString path = m_strImagePath;
        SaveImage(path, nullptr);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnFileSaveImageAs()
{
    DEF_TRY("CLeafmarkDoc::OnFileSaveImageAs")
        if (SaveImage(nullptr, nullptr))
            SetModifiedFlag(TRUE);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnFileRevertImage()
{
    DEF_TRY("CLeafmarkDoc::OnFileRevertImage")
        if (m_strImagePath.IsEmpty())
            return;
        const CString path = m_strImagePath;
        CString format, text;
        format.LoadString(IDP_REVERT_IMAGE);
        text.Format(format, (const char*)path);
        if (QuestionBoxYesNoCancel(text) != IDYES)
            return;
        if (OpenImage(path))
            UpdateAllViews(nullptr);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateFileSaveImage(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateFileSaveImage")
        pCmdUI->Enable(IsImageModified());
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateFileSaveImageAs(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateFileSaveImageAs")
        pCmdUI->Enable(IsImageAvailable());
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateFileRevertImage(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateFileRevertImage")
        pCmdUI->Enable(!m_strImagePath.IsEmpty() && IsImageModified());
    DEF_CATCH_VOID
}
