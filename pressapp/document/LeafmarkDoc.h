// CLeafmarkDoc: the document: an ordered list of pages (PAGEINFO), each a raster page image
// with the overlay objects laid on it, plus the current record, the per-kind object-name
// counters and the document-properties block (DOCOPTIONS).
//
// Invariant after every operation: the page count equals the number of pages and is at least
// 1 (DeletePage refuses the last page). The document owns its pages and, through them, the
// objects.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "fw.h"
#include "fwdoc.h"
#include "lbitmaplist.h"
#include "ldialog.h"
#include "FieldObjectInfo.h"
#include "PageInfo.h"
#include "PageImagePin.h"
#include "PageImageReservation.h"

class CDBImport;
class CImpExpProgressDlg;

// The document-properties block, 2720 bytes, stored whole in the native file. Texts are
// NUL-terminated single-byte strings in fixed fields; passwords are in the scrambled field
// form the document properties pages write.
struct DOCOPTIONS {
    int32_t nVersion;                 // 0x01000002 in a new document
    char szDocInfo[4][255];           // the four document-information texts
    BYTE Password1[32];
    BYTE Password1Confirm[32];
    BYTE Password2[32];
    BYTE Password2Confirm[32];
    int32_t bPassword1;               // first password enabled
    int32_t bPassword2;               // second password enabled
    int32_t bSecurity;                // security on
    int32_t Permissions[4];
    BYTE Reserved1[1436];
    int32_t nPDFOption;               // the PDF option value of the security page
    BYTE Reserved2[36];
    int32_t nMark;                    // 0x31310007 in a new document; nothing reads it
    BYTE Reserved3[60];
};
static_assert(offsetof(DOCOPTIONS, szDocInfo[1]) == 259, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, szDocInfo[3]) == 769, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, Password1) == 1024, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, Password2Confirm) == 1120, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, bPassword1) == 1152, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, bSecurity) == 1160, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, Permissions) == 1164, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, Reserved1) == 1180, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, nPDFOption) == 2616, "DOCOPTIONS layout");
static_assert(offsetof(DOCOPTIONS, nMark) == 2656, "DOCOPTIONS layout");
static_assert(sizeof(DOCOPTIONS) == 2720, "DOCOPTIONS is stored byte for byte");

// The per-kind object-name counters, stored in the native file as one 32-byte block in
// this order.
enum {
    NAMECOUNTER_TEXT,
    NAMECOUNTER_CHECKMARK,
    NAMECOUNTER_CIRCLE,
    NAMECOUNTER_ELLIPSE,
    NAMECOUNTER_FREEHAND,
    NAMECOUNTER_IMAGE,
    NAMECOUNTER_LINE,
    NAMECOUNTER_RECTANGLE,
    NAMECOUNTER_COUNT
};

typedef CTypedPtrList<CPtrList, PAGEINFO*> CPagesList;

struct PDFOPTIONS;
struct PDFOPTIONS2;

// What the application parked for the next File New: the creation mode (CREATE_... of the
// application object) and the source that mode reads. The sources are borrowed for the
// duration of the creation.
struct CREATIONSOURCE {
    int nMode = 0;
    BOOL bAutoCreated = FALSE;
    CString strTemplatePath;
    CString strImagePath;
    LBitmapBase* pBitmap = nullptr;
    CPoint ImagePosition;
    LBitmapList* pBitmapList = nullptr;
    CPtrList* pPagesList = nullptr;   // PAGEINFO pointers of open documents
    const CString* pTitle = nullptr;
};

class CLeafmarkDoc : public CDocument {
protected:
    CLeafmarkDoc();
    DECLARE_DYNCREATE(CLeafmarkDoc)

public:
    ~CLeafmarkDoc() override;

    // --- Creation ---------------------------------------------------------------------------
    // Builds the new document from the creation source the application object parked
    // (CLeafmarkApp::GetCreationMode and its members). FALSE makes the framework drop it.
    BOOL OnNewDocument() override;
    // The creation steps of OnNewDocument for an explicit source: the title when one is given,
    // then the build by mode (0 empty, 1 template file, 2 image file, 3 one bitmap at a
    // position, 4 image file as a changed untitled document, 5 bitmap list, 6 pages of open
    // documents). FALSE for any other mode or a failed step.
    BOOL CreateFromSource(const CREATIONSOURCE& source);
    // The first page's image becomes a copy of `pBitmap` at (x, y), unchanged; the document is
    // modified. FALSE (and no change) for a bitmap without an image.
    BOOL CreateFromBitmap(LBitmapBase* pBitmap, int x, int y);
    // One page per bitmap (pages are added as needed), in list order, each image marked
    // modified; the list is emptied. Pages beyond the list's count keep no image.
    BOOL CreateFromBitmapList(LBitmapList* pList);
    // Replaces every page by copies of the listed pages of other documents. FALSE (and no
    // change) for an empty list.
    BOOL CreateFromPagesList(CPtrList* pPagesList);
    // Loads every page of a raster file into the pages, in order, adding pages as needed; one
    // page is decoded at a time and kept as the page-image store keeps pages;
    // pages beyond the file's page count keep what they hold. An image without a resolution
    // gets the document's default one and is marked modified. A file of an unsupported kind
    // shows message 61519 with its name; a load failure shows the imaging library's text
    // (nothing for the user's cancel). On failure the document is unchanged.
    BOOL OpenImage(const char* lpszPathName);
    // Appends a copy of each listed page (of any open document, this one included), with its
    // objects, erased areas and records; all pages keep the same number of records.
    BOOL AppendPagesFromPagesList(CPtrList* pPagesList);
    // Deletes every object of every page, then every page: page count 0 until pages are added.
    void DeleteAllObjectsAndPages();
    // Appends a ready page, which the document then owns.
    BOOL AppendPage(PAGEINFO* pPage);
    // Appends a page holding a copy of `pBitmap`. When the first page has no image yet, it first
    // gets a white image of the same size.
    BOOL AppendPageFromBitmap(LBitmapBase* pBitmap);
    // Appends a page as CreateFromBitmapList makes them, one at a time: its image taken from
    // `bitmap` (left empty), position (0, 0), marked modified, records prepared; the document is
    // modified. Pages that arrive one by one (a print job's) never need more than one decoded.
    BOOL AppendPageTakingBitmap(LBitmapBase& bitmap);
    // AppendPageFromBitmap with a copy of each item in list order; the list keeps its items.
    BOOL AppendPagesFromBitmapList(LBitmapList* pList);
    // Every page without an image gets a white image the size of `pBitmap`, marked modified.
    BOOL InitAbsentBitmaps(LBitmapBase* pBitmap);

    // --- Pages and objects ------------------------------------------------------------------
    int GetPageCount() const { return m_nPageCount; }
    // NULL for an index outside the pages.
    PAGEINFO* GetPageInfo(int nPage);
    CTranspObjectList* GetObjectsList(int nPage);
    CTranspObjectList* GetFieldObjectsList(int nPage);
    CEraseList* GetErasedList(int nPage);
    // The index of `pPage`, -1 when it is not a page of this document.
    int GetPageNumber(PAGEINFO* pPage);
    // Deletes the page with its objects. Refused (FALSE, no change) for an index outside the
    // pages and for the only page. Every page is then marked image-modified and the document
    // modified. The caller renumbers the objects (UpdateAllObjectsPageNumbers) and must not
    // keep pointers to the deleted page's objects (deactivate the view's object first).
    BOOL DeletePage(int nPage);
    // Moves the page at `nFrom` to index `nTo`; the pages whose index changes are marked
    // image-modified, the document modified, and the objects renumbered. FALSE (no change)
    // for an index outside the pages.
    BOOL MovePage(int nFrom, int nTo);
    // Sets every object's page number to the index of the page that holds it.
    void UpdateAllObjectsPageNumbers();
    // Appends the object to the object list (or the field-objects list) of the page its page
    // number names; while a file is merged into a document of another page count, the object
    // first moves to the active page of the first view. FALSE when no page has that number: the
    // object is not placed and stays the caller's.
    BOOL AddObjectToList(CTranspBaseClass* pObject);
    BOOL AddFieldObjectToList(CTranspBaseClass* pObject);
    BOOL AreObjectsPresent();
    // No page holds an image and no page holds an object.
    BOOL IsEmpty();
    BOOL IsAutoCreated() { return m_bAutoCreated; }
    // The next name of the object's kind ("Text%d", "CheckMark%d", "Circle%d", "Ellipse%d",
    // "FreeHand%d", "Image%d", "Line%d", "Rectangle%d"); the kind's counter advances. With
    // `bCheck`, numbers borne by an object of the document are passed over.
    CString GetUniqueObjectName(CTranspBaseClass* pObject, BOOL bCheck);
    // The clean-up after loading: empty text boxes whose column is empty in every record go,
    // with their column; the field-objects lists are rebuilt.
    void CorrectBug();
    double GetUnitScale() const { return m_dUnitScale; }
    CPoint GetPrintOffset() const { return m_PrintOffset; }
    // Sets the image-modified flag of every page.
    void SetImageModified(BOOL bModified);
    const CString& GetImagePath() const { return m_strImagePath; }
    int GetNameCounter(int nKind) const;
    DOCOPTIONS& GetDocOptions() { return m_DocOptions; }
    // The text box or text field (its text-box part) that the view created last and still
    // edits, or NULL.
    CTranspText* GetTextBeingEdited() const { return m_pTextBeingEdited; }
    void SetTextBeingEdited(CTranspText* pText) { m_pTextBeingEdited = pText; }
    BOOL IsTextBeingEdited(CTranspBaseClass* pObject);

    // --- Page images (page index from 0) ----------------------------------------------------
    // Pixel size; (0, 0) for a missing page or one without an image.
    CPoint GetPageSize(int nPage);
    // Dots per inch of the image; the document's default resolution without one.
    CPoint GetPageResolution(int nPage);
    // Sets both resolutions of an existing image; the image and the document are changed.
    void SetPageResolution(int nPage, CPoint resolution);
    CPoint GetPageImagePos(int nPage);
    void SetPageImagePos(int nPage, int x, int y);
    void SetPageImagePos(int nPage, CPoint position);
    BOOL IsImageAvailable(int nPage);
    BOOL IsImageAvailable();
    // Some page has an image whose image-modified flag is set.
    BOOL IsImageModified();
    // The page's image member (allocated or not), decoded when the page has an image; NULL for
    // a missing page.
    LMyBitmap* GetBitmapPage(int nPage);
    // The page's image, decoded, only when it holds one (and it could be decoded).
    LMyBitmap* GetCurrentBitmap(int nPage);

    // Walks the pages in order with each page's image decoded for the call of `visit`
    // (index, page, image; an image not allocated for a page without one). A page whose image
    // was not in use before is dropped again right after its call, so a walk over every page
    // holds one decoded image more than before, whatever the page count: the primitive for
    // everything that writes or shows all pages. `visit` returns FALSE to stop (the walk then
    // returns FALSE). Pages whose image could not be decoded are not visited; their indexes go
    // to `pUnloaded` (when given) and the walk goes on and returns FALSE.
    BOOL WalkPageImages(const std::function<BOOL(int, PAGEINFO&, LMyBitmap&)>& visit,
                        std::vector<int>* pUnloaded = nullptr);
    // The text of message 61661 for the pages (0-based indexes) of the document titled `title`.
    static CString FormatUnloadedPages(const std::vector<int>& pages, const CString& title);
    // Tells the user that the pages (0-based indexes) could not be loaded for lack of memory
    // and that nothing was discarded (message 61661 naming them and the document).
    void ReportUnloadedPages(const std::vector<int>& pages);
    // The undo copy becomes a copy of the image and its position (pages with an image only).
    void SavePageAsUndo(int nPage);
    // The image and its position come back from the undo copy, which is then freed; the
    // image-modified flag and the document's modified state stay as they are.
    void UndoPage(int nPage);
    BOOL IsPageUndo(int nPage);

    // The image changes. Each takes the undo copy first, reports progress with cancel, and on
    // success marks the image and the document changed and rewrites the cache file. A library
    // failure shows its text (a cancel is silent) and returns FALSE; the undo copy then holds
    // the image as it was before the attempt. Pages without an image give FALSE at once.
    //
    // Cuts the image to the rectangle (image pixels) clipped to the image; an empty rectangle
    // gives FALSE without touching anything. Every failure shows message 61462.
    BOOL DoCropPage(int nPage, CRect rect);
    // Turns the image clockwise, enlarged to hold it all, white in the uncovered corners.
    BOOL RotatePage(int nPage, int nDegrees);
    // The same for an angle in radians, rounded to whole degrees.
    BOOL RotatePage(int nPage, double dRadians);
    BOOL FlipImage(int nPage);      // top to bottom
    BOOL ReverseImage(int nPage);   // left to right
    // Brightness and contrast changes in tenths of a percent, -1000 to 1000.
    BOOL SetImageBrightness(int nPage, int nValue);
    BOOL SetImageContrast(int nPage, int nValue);
    BOOL InvertImage(int nPage);
    // Colour correction with the rectangle (image pixels) as the first (A) or second (B)
    // reference area; an empty rectangle gives FALSE at once.
    BOOL CorrectColorsByAreaA(int nPage, CRect rect);
    BOOL CorrectColorsByAreaB(int nPage, CRect rect);
    // Shows the imaging library's rotation, brightness or contrast dialog (LDialog kind) for
    // the page image without letting it change the image, and on OK applies the chosen value
    // through RotatePage, SetImageBrightness or SetImageContrast, so the undo copy holds the
    // image from before the dialog. The dialog's other settings (start value, back colour,
    // angle flag) are the caller's. FALSE when the page has no image, the dialog was
    // cancelled or failed, or the change failed.
    BOOL ChangeImageByDialog(int nPage, LDialog& dialog, HWND hParent, int nKind);
    // Metafile device coordinates to TEXTUNIT, in place, at the metafile's resolution.
    void EmfToUnit(HENHMETAFILE hEmf, POINT* pPoints, int nCount);
    void EmfToUnit(HENHMETAFILE hEmf, RECT* pRect);

    // --- Records (one row index across every page's record table) -------------------------
    // The row count of the first page's table; 0 without pages.
    int GetRecordsCount();
    int GetCurRecord() const { return m_nCurRecord; }
    // Makes `nRecord` current, kept within the records (0 when there are none).
    void SetCurRecord(int nRecord);
    // A new empty record at the end of every table; its index (0 on failure).
    int AddRecord();
    // A new empty record before `nIndex` in every table (appended for an index at or past the
    // end); the index of the new record, -1 on failure.
    int InsertRecord(int nIndex);
    // TRUE: each fillable object's value goes into its cell of the current record; FALSE: each
    // fillable object shows its cell. Column i of a page belongs to its i-th fillable object.
    void DoFieldsExchange(BOOL bSave);
    // Appends a column named after the object to the page's table.
    void AddDBField(CTranspBaseClass* pObject, int nPage);
    // Removes the column of the object at `pos` of the page's object list.
    void DeleteDBField(POSITION pos, int nPage);
    // Gives `pPage` (not yet a page of the document, or its first page) as many empty records as
    // the document has (one when it has no page).
    void InitPageDBTable(PAGEINFO* pPage);
    // TRUE when every cell of the object's column is NULL (also without records).
    BOOL AllValuesOfDBFieldIsNull(CTranspBaseClass* pObject);
    // Saves the objects' values into the current record, inserts an empty record right after it
    // in every table and makes it current. Without `bKeepValues` the objects then show the new,
    // empty record; with it they keep the values shown, which the next save writes into the new
    // record. Views, record box and modified flag are refreshed.
    void RecordsCreateNew(BOOL bKeepValues);
    // Appends a column for every fillable object that has none (a table with fewer fields than
    // its page has fillable objects); the number of columns added.
    int CorrectFieldsCount();
    // The main frame's record box shows the current record index.
    void UpdateRecNumEdit();
    // Appends one entry per fillable object of every page, pages in order, through
    // GetFieldObjectsInfoArrayFromPage.
    void GetAllFieldObjectsInfoArray(CFieldObjectInfoArray& list);
    // Appends one entry per fillable object of the page: the page, the object, its column.
    void GetFieldObjectsInfoArrayFromPage(PAGEINFO* pPage, CFieldObjectInfoArray& list);
    // Saves the objects' values into the current record, makes `nRecord` current (kept within
    // the records), shows it and refreshes: the one way the record commands move.
    void MoveToRecord(int nRecord);

    // --- Import and export of records (LeafmarkDocImpExp.cpp) ------------------------------
    // Gives the wizard one document field per entry, in order: the object's name, String for
    // text boxes and text fields, Boolean for check marks.
    void AddFieldsFromArrayToMaster(CFieldObjectInfoArray& list, CDBImport* pWizard);
    // The worker procedures of the run; the parameter is the progress dialog, whose
    // IMPEXPTHREADPARAM names the document, the wizard and the document fields. Import appends
    // one record per row of the wizard's result set that fits the paired fields and refuses
    // (counts) the others; export adds one row per record. Whatever happens, the run ends by
    // setting the dialog's stop flag and telling it to close; a failure leaves its text in
    // the dialog's error text. Both return 0.
    static UINT Import(LPVOID pParam);
    static UINT Export(LPVOID pParam);

    // --- Title, path and notifications ----------------------------------------------------
    // The shown title is the title, followed by " - " and the image file's name when the
    // pages come from an image file.
    void SetTitle(const char* lpszTitle) override;
    void UpdateTitle();
    // Only native files keep a path; only files with the document extension (string 1102)
    // enter the recent-file list. The main frame hears of the title change in every case.
    void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE) override;
    // Native files go through the framework's open (the native reader); other files are opened
    // as raster images. On success the title becomes the template's default title.
    BOOL OnOpenDocument(const char* lpszPathName) override;
    // The native template file: StoringSerialize or LoadingSerialize by the archive's direction.
    void Serialize(CArchive& ar) override;
    // Writes the whole file (header version 2, the properties, the image block when some page
    // has an image, each page's objects, erase list and record table). Only a path with the
    // template extension (string 1103) is written. Failures are logged and passed on, so that
    // the save they end leaves the old file and the document's modified state as they were.
    void StoringSerialize(CArchive& ar);
    // Reads a file made by StoringSerialize, into a new document or, while the merge flag is
    // set, into this one. The file is checked whole before the document changes: a damaged
    // one (message 61648, 61523 or 61551, or the framework's read error naming the file)
    // leaves the document exactly as it was.
    void LoadingSerialize(CArchive& ar);
    // The reader of the format that preceded this one: the image file's name, then the
    // objects of the older edit class, each turned into a check mark or a text box. Nothing
    // in the program opens such files any more.
    void LoadingSerialize2(CArchive& ar);
    // The image block after its tag and length, both directions. Writing passes an unchanged
    // page image's PNG form through as it is.
    void SerializeImage(CArchive& ar);
    // int32 byte length + 1, the bytes and a NUL; reading ends the text at the first NUL.
    static void WriteStringInArchive(CArchive& ar, const CString& text);
    static void ReadStringFromArchive(CArchive& ar, CString& text);
    // The framework's save, through a temporary file renamed over the target. Only after it
    // succeeded are the page images marked unchanged and the file offered to the templates bar.
    BOOL OnSaveDocument(const char* lpszPathName) override;
    // Asks for a file in the templates folder (the last PDF's name or the title proposed) and
    // saves the document there as a template; the modified state stays as it was. FALSE when
    // the user cancelled or the save failed (the user has been told).
    BOOL SaveAsTemplate();
    void OnFileSaveAsTemplate();
    // A modified document asks (string 61699) whether to save it as a template first: Cancel,
    // or a template save that was cancelled or failed, keeps it open.
    BOOL SaveModified() override;
    // Reads a native file into this document: objects on the pages they name (all on the active
    // page of the first view when the file has one page or none), the file's images, erase lists,
    // tables (appended column-wise), counters and properties. All of it or, when the file is
    // refused, nothing; repeated object names get new ones.
    void MergeToDoc(const char* path);
    void ProgramModeChanged();
    void UpdatePrinterSettings();

    // --- Save as PDF (LeafmarkDocPdf.cpp) -----------------------------------------------------
    // Save, Save As and Save as PDF: OnSaveAsPDF, then, unless the user cancelled, the
    // template question and (after a save that worked, when the PDF options ask for it) the
    // question whether to open the PDF.
    void OnFileSaveAsPDF();
    void OnFileSave();
    void OnFileSaveAs();
    // OnFileSaveAsPDF with check marks as check-box fields and the rotated-text warning on,
    // whatever the PDF options say; the options are as before afterwards.
    void OnFileSaveAsPDFWithFields();
    // The rotated-text warning, the file dialog and SaveAsPDF of every page: 0 when the user
    // cancelled, else what SaveAsPDF gave.
    int OnSaveAsPDF();
    // Writes the pages from `nFirst` (negative: the first page), `nCount` of them (negative:
    // all from the first one) as a PDF through the PDF component. 1 after a save; -1 on any
    // failure, which the user has been told of and which leaves no file at `path` (nor changes
    // one that was there).
    int SaveAsPDF(const char* path, int nFirst, int nCount);
    // The document properties sheet: the general and the security page over the DOCOPTIONS
    // block; each page's Apply, as OK, writes it into the block and marks the document modified.
    void OnDocProperties();
    const CString& GetLastPDFPath() const { return m_strLastPDFPath; }
    // The name the save dialog proposes: the last PDF path, else the path name, else the
    // title, with the extension "pdf".
    CString GetProposedPDFPath();
    // The first text box or text field, by page and then by list order, whose text is turned;
    // NULL when there is none.
    CTranspBaseClass* FindRotatedText();

    // bmp, tif, tiff, pcx, jpg and png, in any letter case.
    static BOOL IsImageFormatSupported(const char* lpszPathName);

    // --- Export and page-image saving (LeafmarkDocExport.cpp) -------------------------------
    // Asks for the pages (a document of more than one page) and the file, exports there and
    // remembers the folder as "ExportDir".
    void OnFileExportTo();
    // By the path's extension: a raster file (WriteToGraphicFile), "emf" (WriteToEmf, the
    // active page), "pdf" (SaveAsPDF of every page or of the first view's active page); any
    // other shows message 61556. TRUE when the file was written; FALSE after a failure (the
    // user has been told), a cancel, or for an empty path.
    BOOL ExportTo(const char* lpszPathName, BOOL bWholeDocument);
    // The active page, or every page as one multi-page file, rendered with its objects by the
    // first view one page at a time, in the format the extension and the option dialogs give.
    // The file is written beside the target and replaces it only when whole; a library failure
    // shows its text (a cancel stays silent). TRUE when the file was written; otherwise
    // `pCancelled` (when given) tells whether the user cancelled (an option dialog or the
    // progress display).
    BOOL WriteToGraphicFile(const char* lpszPathName, BOOL bWholeDocument, BOOL* pCancelled = nullptr);
    // The active page as an enhanced metafile; message 61462 when it cannot be made. The file
    // replaces the target only when whole.
    BOOL WriteToEmf(const char* lpszPathName);
    // The library format code and quality factor for the path's extension: bmp 6, tif/tiff 3 or
    // 87 by the TIFF dialog's first two choices (any other choice leaves `nFormat` as given),
    // pcx 1, png 75, all with quality 2; jpg 10 with the JPEG dialog's quality factor. FALSE
    // for any other extension and for Cancel in either dialog. `nBitsPerPixel` is not read.
    BOOL GetImageFormatParams(const char* lpszPathName, int nBitsPerPixel, int& nFormat, int& nQuality);
    // The bare page images (no erased areas, no objects), page n of the document as page n of
    // the file. Without a path a save dialog asks (starting in "InitialDir", which it then
    // updates), proposing `lpszProposedName`. The file replaces the target only when every
    // page is written; only then are the images marked saved and the pages' source becomes
    // the file (title and tab follow). FALSE after a cancel or a failure (shown, a cancel of
    // the progress display silent).
    BOOL SaveImage(const char* lpszPathName, const char* lpszProposedName);
    void OnFileSaveImage();
    // SaveImage to a file the user chooses; after a save the document is modified.
    void OnFileSaveImageAs();
    // Asks (61529) and reloads the page images from the file they came from.
    void OnFileRevertImage();
    void OnUpdateFileSaveImage(CCmdUI* pCmdUI);
    void OnUpdateFileSaveImageAs(CCmdUI* pCmdUI);
    void OnUpdateFileRevertImage(CCmdUI* pCmdUI);

    // --- Mail and fax (LeafmarkDocMail.cpp) -------------------------------------------------
    // Asks for the pages (a document of more than one page, caption 61554) and the format, writes
    // the attachment to a temporary file named after a new "pp" file of the user's temporary
    // folder with the format's extension, and mails it (SendFilesByMail). An attachment that
    // could not be written is not sent: the user is told (the PDF route tells its own reason, a
    // cancel stays silent). Both temporary files are deleted whatever happened.
    void OnFileSendByMail();
    // Asks for the fax printer and prints every page on it directly, through a command-line
    // record naming the document's path, the printer and its port.
    void OnFileSendByFax();
    // Writes the attachment of the format (MAILFORMAT_...) to `path`: PDF of every page or of the
    // first view's active page, TIFF of every page or of the active page, the other formats of the
    // active page. TRUE when the file was written; otherwise `bCancelled` tells whether the user
    // cancelled.
    BOOL WriteMailAttachment(const CString& path, int nFormat, BOOL bWholeDocument, BOOL& bCancelled);

    // Whether an object of this kind owns a record-table column (text box, text field, check mark).
    static BOOL IsFillable(const CTranspBaseClass* pObject);
    // The first view, as the untyped handle objects keep; NULL without views.
    CWnd* GetFirstViewHandle();

protected:
    // The document's neighbours: the application's creation source, the main frame and the views.
    BOOL GetCreationSource(CREATIONSOURCE& source);
    // The application's templates folder; empty without the application.
    CString GetAppTemplateDir();
    void MainFrameUpdateTools();
    void MainFrameSetDefaultDrawingAttr();
    void MainFrameDocumentTitleChanged();
    void DeactivateActiveViewObject();
    virtual int GetFirstViewActivePage();
    void NotifyViewsProgramModeChanged();
    void NotifyViewsPrinterSettings();
    // The main frame's PDF option records (the defaults without a main frame).
    virtual void GetPDFSaveOptions(PDFOPTIONS& options, PDFOPTIONS2& options2);
    // A new instance of the PDF component by its ProgID, NULL when it cannot be made.
    virtual IDispatch* CreatePDFComponent();
    // The save dialog for a PDF; FALSE when cancelled.
    virtual BOOL AskPDFPath(CString& path);
    // Opens the file with the shell's "open" verb, owned by the main window.
    virtual void OpenWithShell(const CString& path);
    // The printer's paper in pixels of the given resolution, after the views have refreshed
    // their printer settings; (0, 0) without a view.
    CSize GetPaperSizeAt(long resX, long resY);
    // The first view draws the page into the PDF component's page context; a failed call on
    // the component is thrown on.
    void DrawPDFPage(CDC* pDC, int nPage, IDispatch* pPDF);
    // A password in clear from its scrambled field, with this installation's key.
    CString DecodePassword(const BYTE* field, int size);
    // The question boxes of the PDF save, owned by the document's first view when it has one.
    virtual int AskPDFQuestion(UINT nMessage, UINT nType, UINT nCaption = 0);
    // The template save that follows a PDF save when the user asks for it.
    virtual void SaveAsTemplateAfterPDF();
    // The main frame's PDF option record itself, NULL without a main frame.
    PDFOPTIONS* GetMainFramePDFOptions();
    // The steps of SaveAsPDF between the component's creation and its release: every setting,
    // the pages and the end call. Throws on the first failed call; pages whose image cannot be
    // read go to `unloaded`.
    void WritePDF(IDispatch* pdf, const CString& path, int nFirst, int nCount,
                  const PDFOPTIONS& options, const PDFOPTIONS2& options2, std::vector<int>& unloaded);
    void MainFrameAddTemplate(const char* path);
    // The dialogs of export, image saving and templates. A file dialog gives the chosen path;
    // the option dialogs give their choice (the TIFF radio index, the JPEG list index, the
    // CSelectDocOrPage selection). FALSE when the user cancelled.
    virtual BOOL AskFileName(CFileDialog& dialog, CString& path);
    virtual BOOL AskTIFFCompression(int& nChoice);
    virtual BOOL AskJPEGQuality(int& nChoice);
    virtual BOOL AskDocOrPage(int& nSelection, UINT nCaption);
    // The mail dialog (only the multi-page formats when asked) gives the chosen format's
    // identifier; the fax dialog the chosen printer and its port (FALSE after Cancel; TRUE with an
    // empty name when OK chose none). FALSE when the user cancelled.
    virtual BOOL AskMailFormat(BOOL bMultiPageOnly, int& nFormat);
    virtual BOOL AskFaxPrinter(CString& strPrinter, CString& strPort);
    // The files go as one mail (SendFilesByMail).
    virtual void SendMail(const CStringList& files);
    // The record becomes the application's command-line record while the main window prints
    // directly (command 57608); then the application has none again.
    virtual void PrintDirectWithRecord(CCommandLineInfo& record);
    // The first view renders page `nPage` as a bitmap (GetPageAsBitmap), or the active page
    // into an enhanced metafile file (GetAsEmf; the handle is the caller's). FALSE / NULL
    // without a view or when it cannot.
    virtual BOOL FirstViewGetPageAsBitmap(int nPage, LMyBitmap& bitmap);
    virtual HENHMETAFILE FirstViewGetAsEmf(const char* lpszPathName);
    // A folder setting of the application profile (section "Settings"); empty without one.
    CString GetSettingsFolder(const char* lpszEntry);
    void WriteSettingsFolder(const char* lpszEntry, const CString& path);
    void FirstViewSetTranspView();
    // Reads the image block into `pages` (one per page of the document); the path of a
    // version-1 block goes to `pImagePath` when given. `bChunksChecked`: the bytes are a file's
    // that CheckNativeDocFile accepted, whose PNG chunks need no second check. The number of
    // pages the block held.
    int ReadImageBlock(CArchive& ar, const std::vector<PAGEINFO*>& pages, CString* pImagePath,
                       BOOL bChunksChecked);

    // A new page of this document, image position (0, 0), records as InitPageDBTable gives.
    PAGEINFO* NewPreparedPage();
    BOOL ObjectNameExists(const CString& name);
    // The page an object being added goes to (see AddObjectToList); NULL when there is none.
    PAGEINFO* GetPageForNewObject(CTranspBaseClass* pObject);
    static void InitDocOptions(DOCOPTIONS& options);
    // The page when it exists and holds an image, else NULL.
    PAGEINFO* GetPageWithImage(int nPage);
    // The end of every image change: on success the image and the document are marked
    // changed and the cache rewritten (TRUE); on failure the library's text is shown, or
    // `nFailureMessage` when not 0, a cancel staying silent unless a message is given.
    BOOL FinishImageChange(PAGEINFO* pPage, int nResult, UINT nFailureMessage = 0);
    // RotatePage by an angle in hundredths of a degree.
    BOOL RotatePageByHundredths(int nPage, int nAngle);
    // The steps every image change shares: undo copy, `operation`, FinishImageChange. An
    // operation taking LBitmapBase& runs on the page image itself; one taking LBitmap& (the
    // colour operations) runs on a copy, which replaces the image only on success.
    template <class Operation>
    BOOL ChangeImage(int nPage, Operation operation, UINT nFailureMessage = 0);
    BOOL CorrectColorsByArea(int nPage, CRect rect, bool bAreaB);

    int32_t m_nReserved;                       // kept for the native file
    CPagesList m_PagesList;
    CString m_strImagePath;                    // the raster file the pages come from
    int32_t m_nCurRecord;
    double m_dUnitScale;                       // inches per TEXTUNIT
    CPoint m_PrintOffset;
    CString m_strBaseTitle;                    // the title without the image file's name
    CPoint m_DefaultResolution;                // dots per inch: the screen's at construction
    int32_t m_bAutoCreated;
    int32_t m_nPageCount;
    int32_t m_NameCounters[NAMECOUNTER_COUNT];
    DOCOPTIONS m_DocOptions;
    CTranspText* m_pTextBeingEdited;
    int32_t m_bWithFields;                     // only while saving as PDF with fields
    CString m_strLastPDFPath;
    int32_t m_bTemplate;
    int32_t m_bMerge;                          // only while a file is merged in
    int32_t m_bPageMatch;                      // merged file has as many pages as the document

    // The record commands: stepping, new, duplicate, delete and delete all.
    void OnDBMoveOnFirstRecord();
    void OnDBMoveOnPrevRecord();
    void OnUpdateDBMoveOnPrevRecord(CCmdUI* pCmdUI);
    void OnDBMoveOnNextRecord();
    void OnUpdateDBMoveOnNextRecord(CCmdUI* pCmdUI);
    void OnDBMoveOnLastRecord();
    void OnDBInsertRecord();
    void OnDBInsertRecordDuplicate();
    void OnDBDeleteRecord();
    void OnUpdateDBDeleteRecord(CCmdUI* pCmdUI);
    void OnDBDeleteAllRecords();
    void OnUpdateDBDeleteAllRecords(CCmdUI* pCmdUI);
    // Import and export: the wizard, then the run behind the progress dialog.
    void OnDBImportData();
    void OnDBExportData();
    void TransferRecords(BOOL bImport);
    // The run over a finished wizard: the progress dialog with the worker, then the run's
    // error text when there is one; after an import the current record is shown again and,
    // when records were added, the document refreshed and marked modified.
    void RunImpExp(CDBImport& wizard, CFieldObjectInfoArray& list, BOOL bImport);
    // The wizard, modally; its result (ID_WIZFINISH for Finish).
    virtual INT_PTR RunDBWizard(CDBImport& wizard);
    // The progress dialog, modally.
    virtual INT_PTR RunImpExpProgress(CImpExpProgressDlg& dialog);
    // An error box on the main window with caption 61577.
    virtual void MainFrameErrorBox(const CString& text);
    // After a record command: the views repaint, the main frame shows the current record and
    // the document is modified.
    void RefreshAfterRecordChange();
    // A message box on the main window with texts from the resource library; its answer.
    virtual int MainFrameMessageBox(UINT nText, UINT nCaption, UINT nType);
    void MainFrameSetRecNum(int nRecord);

    DECLARE_MESSAGE_MAP()
    CString m_strSavingPath;                   // the target while a save writes a temporary file
};
