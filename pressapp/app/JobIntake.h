// CJobIntake: one print job of the virtual printer taken in as a new document. The job file
// names the document and its page files; the pages are loaded one at a time and each goes into
// the document before the next is loaded, so that a job of any length needs one decoded page
// at a time beyond the page-image store's budget.
//
// A page that does not load is skipped and its file stays. When memory ran out for some pages,
// the user is told which, and the job file stays too, listing just those pages, so that
// handing it over again takes them in; otherwise the job file is deleted. A job none of whose
// pages loads makes no document: the user is told which job failed and all its files stay.
#pragma once
#include <vector>
#include "fw.h"
#include "LMyBitmap.h"

class CLeafmarkDoc;

class CJobIntake {
public:
    CJobIntake() = default;
    virtual ~CJobIntake() = default;
    CJobIntake(const CJobIntake&) = delete;
    CJobIntake& operator=(const CJobIntake&) = delete;

    // Takes in the job file (only one lying directly in the user's temporary folder).
    void Run(const CString& jobFile);

    // The document the last Run made; NULL when it made none.
    CLeafmarkDoc* GetDocument() const { return m_pDoc; }
    // The 0-based entries of the last Run that could not be loaded for lack of memory.
    const std::vector<int>& GetUnloadedPages() const { return m_Unloaded; }

    // TRUE when the file lies directly in the user's temporary folder. The intake deletes the
    // files a record names, so a record from any other process must not reach files elsewhere.
    static BOOL IsInTempFolder(const CString& path);

protected:
    // Loads one page file: a metafile (extension "emf" in any case) rendered at its own
    // resolution, else an image file as stored. SUCCESS or the imaging library's code.
    virtual int LoadPage(const CString& path, LMyBitmap& bitmap);

private:
    // The new document with the job's title, its first page from `bitmap` (none when empty).
    CLeafmarkDoc* CreateDocument(LBitmapBase* bitmap, const CString& title);
    static void KeepJobFor(const CString& jobFile, const CStringList& pages);

    CLeafmarkDoc* m_pDoc = nullptr;
    std::vector<int> m_Unloaded;
};
