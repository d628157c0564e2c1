// CLeafmarkApp: the one application object. Starts the program in a fixed order, owns the
// registry root of every setting and the fixed-size binary settings records, keeps the metrics
// of the current printer, parks the source of the next new document for CLeafmarkDoc, and saves
// the printer choice at exit.
#pragma once
#include "fw.h"
#include "ldialog.h"
#include "CreationMode.h"

class CLeafmarkDoc;
class CMainFrame;
class LBitmapBase;
class LBitmapList;

// The clipboard format of the print-job hand-over ("Pressline GetFiles").
extern UINT g_nGetFilesClipboardFormat;
// The system default locale, kept at the end of the start.
extern LCID g_SystemDefaultLCID;

class CLeafmarkApp : public CWinApp {
public:
    CLeafmarkApp();

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    // Fixed-size binary settings below HKEY\SOFTWARE\<registry key>\<profile name>\<section>.
    // A stored value longer than `size` fails; a shorter one fills only its own length.
    BOOL GetProfileData(LPCTSTR section, LPCTSTR valueName, void* buffer, int size, HKEY root);
    BOOL WriteProfileData(LPCTSTR section, LPCTSTR valueName, const void* data, int size, HKEY root);
    // Deletes a section key with everything below it.
    BOOL DeleteProfileSection(LPCTSTR section, HKEY root);

    // Selects the printer stored under "Printer" when both of its records are present and sound;
    // whether the printer system still knows it is checked by EnsurePrinterSettings.
    void RestorePrinter();
    // Reads the metrics of the selected printer (the system's default one when none is selected)
    // and hands them to the open documents.
    void UpdatePrinterSettings();
    // Once per run, on the first use of the printer or of its metrics, or when the main window
    // has shown: drops a restored printer the printer system no longer knows, then reads the
    // metrics. The start leaves this until then: a first printer context takes long to make.
    void EnsurePrinterSettings();
    CString GetTemplateDir();
    // The folder of the program file, with its trailing backslash.
    CString GetProgramDir();
    void GetDocumentsList(CPtrList& documents);

    int GetCreationMode() const { return m_nCreationMode; }
    BOOL GetAutoCreated() const { return m_bAutoCreated; }
    CSize GetPrinterResolution();
    CSize GetPaperSize();
    CPoint GetPhysicalOffset();
    CSize GetPaperSizeMM();
    // The brightness, contrast and rotation dialog every page view uses.
    LDialog& GetImageDialog() { return m_ImageDialog; }

    // Document creation entry points (each parks its source, then runs the framework's File New).
    void CreateEmptyDoc(BOOL autoCreated);
    void CreateDocFromTemplate(LPCTSTR path);
    void CreateDocFromImage(LPCTSTR path);
    // Renders the metafile into a bitmap first; a metafile that cannot be rendered creates nothing.
    void CreateDocFromEMF(LPCTSTR path);
    // The bitmap at `position` on the page, or at (0, 0) without one.
    void CreateDocFromBitmap(LBitmapBase* bitmap, const CPoint* position);
    // One page per item, the list emptied; `title` (when given) names the document. The document
    // made, NULL when none was.
    CLeafmarkDoc* CreateDocFromBitmapList(LBitmapList* list, const CString* title);
    // Pages were appended to `doc` outside its windows: the pages bars count them and the views
    // paint again.
    void ShowAppendedPages(CLeafmarkDoc* doc);
    // Copies of the listed pages (PAGEINFO pointers), in list order.
    void CreateDocFromPagesList(CPtrList* pages);
    void DeleteAutoCreatedDocs();

    // What OpenFileByKind did with a chosen file.
    enum { OPENED_NATIVE = 0, OPENED_EMF = 1, OPENED_IMAGE = 2 };
    // Opens a file chosen in File Open by its lower-cased extension: a native document file
    // (the extensions of strings 1102 and 1103) through OpenDocumentFile, a metafile as a
    // rendered bitmap, anything else as an image file. Returns the route taken, -1 on failure.
    int OpenFileByKind(LPCTSTR path);

    // Creation sources, valid only during one creation call.
    CString m_strTemplatePath;
    CString m_strImagePath;
    LBitmapBase* m_pSourceBitmap = nullptr;
    CPoint m_ImagePosition;
    CPtrList* m_pPagesList = nullptr;
    LBitmapList* m_pBitmapList = nullptr;
    const CString* m_pTitle = nullptr;

protected:
    void UpdatePrinterSelection(BOOL bForceDefaults) override;
    void OnAppAbout();
    void OnFilePrintSetup();
    // File New: asks for the kind of document (empty, from an image, from a template).
    void OnFileNew();
    // File Open: a native document, a metafile or an image file.
    void OnFileOpen();
    // File New from pages: a new document from chosen pages of the open documents.
    void OnFileNewMD();
    DECLARE_MESSAGE_MAP()

private:
    void RunFileNew();

    int m_nCreationMode = CREATE_EMPTY;
    BOOL m_bAutoCreated = FALSE;
    CSize m_PrinterResolution;
    CSize m_PaperSize;
    CPoint m_PhysicalOffset;
    CSize m_PaperSizeMM;
    BOOL m_bPrinterSettingsDone = FALSE;
    BOOL m_bCheckRestoredPrinter = FALSE;
    LDialog m_ImageDialog;
};

CLeafmarkApp* GetLeafmarkApp();
// The program's main window; null while there is none (before it is made, after it is gone,
// and in programs that run parts of the program without it).
CMainFrame* GetMainFrame();

// The process's unhandled-exception filter: the last words of a process that meets a hardware
// fault (which the guards cannot catch) are one error-log entry; then the system's default
// handling ends the process.
LONG WINAPI LogUnhandledFault(EXCEPTION_POINTERS* info);
