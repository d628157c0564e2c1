// CLeafmarkDoc: construction and the building of a new document from every creation source.
#include "LeafmarkDoc.h"
#include "CreationMode.h"
#include <cstring>
#include <memory>
#include <vector>
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CLeafmarkDoc, CDocument)

BEGIN_MESSAGE_MAP(CLeafmarkDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_SAVE_AS_PDF, OnFileSaveAsPDF)
    ON_COMMAND(ID_FILE_DOC_PROPERTIES, OnDocProperties)
    ON_COMMAND(ID_FILE_SAVE_AS_TEMPLATE, OnFileSaveAsTemplate)
    ON_COMMAND(ID_FILE_EXPORT_TO, OnFileExportTo)
    ON_COMMAND(ID_FILE_SEND_BY_MAIL, OnFileSendByMail)
    ON_COMMAND(ID_FILE_SEND_BY_FAX, OnFileSendByFax)
    ON_COMMAND(ID_FILE_SAVE_IMAGE, OnFileSaveImage)
    ON_COMMAND(ID_FILE_SAVE_IMAGE_AS, OnFileSaveImageAs)
    ON_COMMAND(ID_FILE_REVERT_IMAGE, OnFileRevertImage)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_IMAGE, OnUpdateFileSaveImage)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_IMAGE_AS, OnUpdateFileSaveImageAs)
    ON_UPDATE_COMMAND_UI(ID_FILE_REVERT_IMAGE, OnUpdateFileRevertImage)
    ON_COMMAND(ID_DB_MOVE_FIRST, OnDBMoveOnFirstRecord)
    ON_COMMAND(ID_DB_MOVE_PREV, OnDBMoveOnPrevRecord)
    ON_UPDATE_COMMAND_UI(ID_DB_MOVE_PREV, OnUpdateDBMoveOnPrevRecord)
    ON_COMMAND(ID_DB_MOVE_NEXT, OnDBMoveOnNextRecord)
    ON_UPDATE_COMMAND_UI(ID_DB_MOVE_NEXT, OnUpdateDBMoveOnNextRecord)
    ON_COMMAND(ID_DB_MOVE_LAST, OnDBMoveOnLastRecord)
    ON_COMMAND(ID_DB_INSERT_RECORD, OnDBInsertRecord)
    ON_COMMAND(ID_DB_INSERT_RECORD_DUPLICATE, OnDBInsertRecordDuplicate)
    ON_COMMAND(ID_DB_DELETE_RECORD, OnDBDeleteRecord)
    ON_UPDATE_COMMAND_UI(ID_DB_DELETE_RECORD, OnUpdateDBDeleteRecord)
    ON_COMMAND(ID_DB_DELETE_ALL_RECORDS, OnDBDeleteAllRecords)
    ON_UPDATE_COMMAND_UI(ID_DB_DELETE_ALL_RECORDS, OnUpdateDBDeleteAllRecords)
    ON_COMMAND(ID_DB_IMPORT_DATA, OnDBImportData)
    ON_COMMAND(ID_DB_EXPORT_DATA, OnDBExportData)
END_MESSAGE_MAP()

namespace {

// Turns the library's status callbacks on for the life of the object.
class CStatusCallbackScope {
public:
    CStatusCallbackScope() { LBase::EnableStatusCallBack(TRUE); }
    ~CStatusCallbackScope() { LBase::EnableStatusCallBack(FALSE); }
};

}  // namespace

CLeafmarkDoc::CLeafmarkDoc()
    : m_nReserved(0),
      m_PagesList(10),
      m_nCurRecord(0),
      m_dUnitScale(TEXTUNIT_SIZE),
      m_bAutoCreated(0),
      m_nPageCount(0),
      m_pTextBeingEdited(nullptr),
      m_bWithFields(0),
      m_bTemplate(0),
      m_bMerge(0),
      m_bPageMatch(0)
{
    DEF_TRY("CLeafmarkDoc::CLeafmarkDoc")
        memset(m_NameCounters, 0, sizeof m_NameCounters);
        InitDocOptions(m_DocOptions);

        m_DefaultResolution = CPoint(96, 96);
        if (HDC screen = ::GetDC(nullptr)) {
            m_DefaultResolution = CPoint(::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY));
            ::ReleaseDC(nullptr, screen);
        }

        PAGEINFO* page = new PAGEINFO(this);
        page->m_DBTable.AddRecord();
        m_PagesList.AddTail(page);
        m_nPageCount = 1;
    DEF_CATCH_VOID
}

CLeafmarkDoc::~CLeafmarkDoc()
{
    DEF_TRY("CLeafmarkDoc::~CLeafmarkDoc")
        DeleteAllObjectsAndPages();
    DEF_CATCH_VOID
}

void CLeafmarkDoc::InitDocOptions(DOCOPTIONS& options)
{
    memset(&options, 0, sizeof options);
    options.nVersion = 0x01000002;
    strcpy(options.szDocInfo[0], "Untitled");
    _snprintf(options.szDocInfo[3], sizeof options.szDocInfo[3] - 1, "%s %s", "Pressline", "1.10");
    options.nMark = 0x31310007;
}

BOOL CLeafmarkDoc::OnNewDocument()
{
    DEF_TRY("CLeafmarkDoc::OnNewDocument")
        if (!CDocument::OnNewDocument())
            return FALSE;
        MainFrameUpdateTools();
        DeactivateActiveViewObject();
        CREATIONSOURCE source;
        if (!GetCreationSource(source))
            return FALSE;
        return CreateFromSource(source);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::CreateFromSource(const CREATIONSOURCE& source)
{
    DEF_TRY("CLeafmarkDoc::CreateFromSource")
        if (source.pTitle && !source.pTitle->IsEmpty())
            SetTitle(*source.pTitle);

        switch (source.nMode) {
        case CREATE_EMPTY:
            m_bAutoCreated = source.bAutoCreated ? 1 : 0;
            UpdatePrinterSettings();
            MainFrameSetDefaultDrawingAttr();
            return TRUE;
        case CREATE_FROM_TEMPLATE:
            if (!OnOpenDocument(source.strTemplatePath))
                return FALSE;
            UpdateTitle();
            return TRUE;
        case CREATE_FROM_IMAGE:
            if (!OpenImage(source.strImagePath))
                return FALSE;
            UpdateTitle();
            MainFrameSetDefaultDrawingAttr();
            return TRUE;
        case CREATE_FROM_BITMAP:
            if (!CreateFromBitmap(source.pBitmap, source.ImagePosition.x, source.ImagePosition.y))
                return FALSE;
            UpdateTitle();
            MainFrameSetDefaultDrawingAttr();
            return TRUE;
        case CREATE_FROM_IMAGE_CHANGED:
            if (!OpenImage(source.strImagePath))
                return FALSE;
            m_strImagePath.Empty();
            SetImageModified(TRUE);
            UpdateTitle();
            MainFrameSetDefaultDrawingAttr();
            return TRUE;
        case CREATE_FROM_BITMAPLIST:
            if (!CreateFromBitmapList(source.pBitmapList))
                return FALSE;
            UpdateTitle();
            MainFrameSetDefaultDrawingAttr();
            return TRUE;
        case CREATE_FROM_PAGES:
            if (!CreateFromPagesList(source.pPagesList))
                return FALSE;
            UpdateTitle();
            return TRUE;
        default:
            return FALSE;
        }
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::CreateFromBitmap(LBitmapBase* pBitmap, int x, int y)
{
    DEF_TRY("CLeafmarkDoc::CreateFromBitmap")
        PAGEINFO* page = GetPageInfo(0);
        if (!page || !pBitmap || !pBitmap->IsAllocated())
            return FALSE;
        LBitmapBase copy;
        if (copy.Copy(*pBitmap) != SUCCESS)
            return FALSE;
        page->TakeImage(copy, CPoint(x, y), FALSE);
        SetModifiedFlag(TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::CreateFromBitmapList(LBitmapList* pList)
{
    DEF_TRY("CLeafmarkDoc::CreateFromBitmapList")
        if (!pList)
            return FALSE;
        while (m_PagesList.GetCount() < pList->GetItemsCount())
            m_PagesList.AddTail(NewPreparedPage());
        m_nPageCount = m_PagesList.GetCount();

        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos && pList->GetItemsCount() > 0) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            LBitmapBase bitmap;
            if (pList->RemoveItem(0, &bitmap) != SUCCESS)
                return FALSE;
            page->TakeImage(bitmap, CPoint(0, 0), TRUE);
        }
        SetModifiedFlag(TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::CreateFromPagesList(CPtrList* pPagesList)
{
    DEF_TRY("CLeafmarkDoc::CreateFromPagesList")
        // Without a page to copy the document would be left without pages.
        if (!pPagesList || pPagesList->IsEmpty())
            return FALSE;
        DeleteAllObjectsAndPages();
        return AppendPagesFromPagesList(pPagesList);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::IsImageFormatSupported(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkDoc::IsImageFormatSupported")
        if (!lpszPathName)
            return FALSE;
        const CString ext = LowerExtension(lpszPathName);
        static const char* const kinds[] = {"bmp", "tif", "tiff", "pcx", "jpg", "png"};
        for (const char* kind : kinds)
            if (ext == kind)
                return TRUE;
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::OpenImage(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkDoc::OpenImage")
        ProcessMessages();
        CWaitCursor wait;

        CString path(lpszPathName ? lpszPathName : "");
        if (!IsImageFormatSupported(path)) {
            CString format, text;
            format.LoadString(IDP_UNSUPPORTED_FILE);
            text.Format(format, (const char*)path);
            ErrorBox(text);
            return FALSE;
        }

        // Every page is read before the document changes: a failed load leaves it as it was.
        // The pages are read one at a time into pages of their own, which keep them as their
        // page-image store keeps any page: a file of hundreds of pages is never decoded whole.
        std::vector<std::unique_ptr<PAGEINFO>> loaded;
        std::vector<BOOL> modified;
        int count = 1;
        for (int number = 1; number <= count; ++number) {
            LBitmapBase bitmap;
            LFILEINFO info;
            int result;
            {
                CStatusCallbackScope status;
                result = bitmap.Load(path, 0, ORDER_BGRORGRAY, number, &info);
            }
            if (result != SUCCESS) {
                if (result != LERR_USER_ABORT)
                    ErrorBox(LBase::GetErrorString(result));
                return FALSE;
            }
            if (number == 1 && info.TotalPages > 1)
                count = info.TotalPages;
            BOOL defaulted = FALSE;
            if (bitmap.GetXResolution() == 0 || bitmap.GetYResolution() == 0) {
                bitmap.SetXResolution(m_DefaultResolution.x);
                bitmap.SetYResolution(m_DefaultResolution.y);
                defaulted = TRUE;
            }
            loaded.push_back(std::make_unique<PAGEINFO>(this));
            loaded.back()->TakeImage(bitmap, CPoint(0, 0), defaulted);
            modified.push_back(defaulted);
        }

        while (m_PagesList.GetCount() < count)
            m_PagesList.AddTail(NewPreparedPage());
        // Pages beyond the file's count stay pages of the document: the count follows the list.
        m_nPageCount = m_PagesList.GetCount();

        POSITION pos = m_PagesList.GetHeadPosition();
        for (int index = 0; index < count && pos; ++index) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            if (!page->CopyImageFrom(*loaded[index]))
                return FALSE;
            page->m_ImagePos = CPoint(0, 0);
            page->SetImageModified(modified[index]);
            loaded[index].reset();
        }
        m_strImagePath = path;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AppendPagesFromPagesList(CPtrList* pPagesList)
{
    DEF_TRY("CLeafmarkDoc::AppendPagesFromPagesList")
        if (!pPagesList)
            return FALSE;
        DoFieldsExchange(TRUE);
        // A copy of the list: the pages listed may be this document's own.
        CPtrList sources;
        sources.AddTail(pPagesList);
        POSITION pos = sources.GetHeadPosition();
        while (pos) {
            PAGEINFO* source = (PAGEINFO*)sources.GetNext(pos);
            if (!source)
                return FALSE;
            PAGEINFO* page = new PAGEINFO(this);
            if (!page->CopyPage(source, this, m_nPageCount)) {
                page->DeleteAllObjects();
                delete page;
                return FALSE;
            }
            if (!m_PagesList.IsEmpty())
                while (GetRecordsCount() < page->m_DBTable.GetRecordsCount())
                    AddRecord();
            page->SetImageModified(FALSE);
            m_PagesList.AddTail(page);
            m_nPageCount = m_PagesList.GetCount();
            SetModifiedFlag(TRUE);
        }
        SetCurRecord(m_nCurRecord);
        DoFieldsExchange(FALSE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AppendPage(PAGEINFO* pPage)
{
    DEF_TRY("CLeafmarkDoc::AppendPage")
        if (!pPage)
            return FALSE;
        m_PagesList.AddTail(pPage);
        m_nPageCount = m_PagesList.GetCount();
        SetModifiedFlag(TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AppendPageFromBitmap(LBitmapBase* pBitmap)
{
    DEF_TRY("CLeafmarkDoc::AppendPageFromBitmap")
        if (!pBitmap || !pBitmap->IsAllocated())
            return FALSE;
        PAGEINFO* first = GetPageInfo(0);
        if (first && !first->HasImage()) {
            LBitmapBase white;
            if (white.Copy(*pBitmap) != SUCCESS || white.Fill(RGB(255, 255, 255)) != SUCCESS)
                return FALSE;
            first->TakeImage(white, CPoint(0, 0), FALSE);
        }
        LBitmapBase copy;
        if (copy.Copy(*pBitmap) != SUCCESS)
            return FALSE;
        PAGEINFO* page = NewPreparedPage();
        page->TakeImage(copy, CPoint(0, 0), FALSE);
        m_PagesList.AddTail(page);
        m_nPageCount = m_PagesList.GetCount();
        SetModifiedFlag(TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AppendPageTakingBitmap(LBitmapBase& bitmap)
{
    DEF_TRY("CLeafmarkDoc::AppendPageTakingBitmap")
        if (!bitmap.IsAllocated())
            return FALSE;
        PAGEINFO* page = NewPreparedPage();
        m_PagesList.AddTail(page);
        m_nPageCount = m_PagesList.GetCount();
        page->TakeImage(bitmap, CPoint(0, 0), TRUE);
        SetModifiedFlag(TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AppendPagesFromBitmapList(LBitmapList* pList)
{
    DEF_TRY("CLeafmarkDoc::AppendPagesFromBitmapList")
        if (!pList)
            return FALSE;
        for (int index = 0; index < pList->GetItemsCount(); ++index) {
            LBitmapBase item;
            if (pList->GetItem(index, &item) != SUCCESS || !AppendPageFromBitmap(&item))
                return FALSE;
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::InitAbsentBitmaps(LBitmapBase* pBitmap)
{
    DEF_TRY("CLeafmarkDoc::InitAbsentBitmaps")
        if (!pBitmap || !pBitmap->IsAllocated())
            return FALSE;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            if (page->HasImage())
                continue;
            LBitmapBase white;
            if (white.Copy(*pBitmap) != SUCCESS || white.Fill(RGB(255, 255, 255)) != SUCCESS)
                return FALSE;
            page->TakeImage(white, CPoint(0, 0), TRUE);
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

PAGEINFO* CLeafmarkDoc::NewPreparedPage()
{
    PAGEINFO* page = new PAGEINFO(this);
    InitPageDBTable(page);
    return page;
}
