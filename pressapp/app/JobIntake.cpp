#include "JobIntake.h"
#include <string.h>
#include "Leafmark.h"
#include "LeafmarkDoc.h"
#include "LMyBitmapList.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// Job-file values are read into buffers of this size, as the print-capture program writes them.
const int kValueBufferSize = 1024;

// The long form of a folder's full path, without a trailing backslash; empty when it cannot be
// resolved.
CString LongFolderPath(const char* folder)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(folder, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return CString();
    char longPath[MAX_PATH];
    length = GetLongPathNameA(full, longPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return CString();
    CString result(longPath);
    while (result.GetLength() > 3 && result[result.GetLength() - 1] == '\\')
        result = result.Left(result.GetLength() - 1);
    return result;
}

CString ReadJobValue(const char* section, const char* key, const CString& jobFile)
{
    char value[kValueBufferSize] = "";
    GetPrivateProfileStringA(section, key, "", value, sizeof value, jobFile);
    return CString(value);
}

// The document name and the page files of one job file (no pages without a name or a number
// of pages).
void ReadJobFile(const CString& jobFile, CString& title, CStringList& pages)
{
    title = ReadJobValue("Document", "Name", jobFile);
    if (title.IsEmpty())
        return;
    int count = 0;
    CString countText = ReadJobValue("Pages", "Count", jobFile);
    if (countText.IsEmpty() || !StringToInt(countText, count))
        return;
    for (int i = 0; i < count; ++i) {
        CString key;
        key.Format("File%d", i);
        CString page = ReadJobValue("Pages", key, jobFile);
        if (page.IsEmpty())
            break;
        pages.AddTail(page);
    }
}

// Running out of memory (or of the system's drawing resources, which a metafile page needs)
// is worth another try; a file that is not a page is not.
bool OutOfMemory(int result)
{
    return result == LERR_NO_MEMORY || result == LERR_GDI;
}

}  // namespace

BOOL CJobIntake::IsInTempFolder(const CString& path)
{
    DEF_TRY("CJobIntake::IsInTempFolder")
        char temp[MAX_PATH];
        DWORD length = GetTempPathA(MAX_PATH, temp);
        if (length == 0 || length >= MAX_PATH)
            return FALSE;
        char full[MAX_PATH];
        char* name = nullptr;
        length = GetFullPathNameA(path, MAX_PATH, full, &name);
        if (length == 0 || length >= MAX_PATH || !name || !*name || strchr(name, ':'))
            return FALSE;
        CString folder(full, (int)(name - full));
        CString tempFolder = LongFolderPath(temp);
        CString fileFolder = LongFolderPath(folder);
        return !tempFolder.IsEmpty() && tempFolder.CompareNoCase(fileFolder) == 0;
    DEF_CATCH(FALSE)
}

int CJobIntake::LoadPage(const CString& path, LMyBitmap& bitmap)
{
    DEF_TRY("CJobIntake::LoadPage")
        CString extension = ExtractFileExt(path);
        extension.MakeLower();
        return extension == "emf" ? bitmap.LoadEMF(path) : bitmap.Load(path, 0, ORDER_BGR, 1, nullptr);
    DEF_CATCH(0)
}

void CJobIntake::Run(const CString& jobFile)
{
    DEF_TRY("CJobIntake::Run")
        m_pDoc = nullptr;
        m_Unloaded.clear();
        if (!IsInTempFolder(jobFile))
            return;
        CString title;
        CStringList pages;
        ReadJobFile(jobFile, title, pages);
        if (pages.IsEmpty()) {
            DeleteFileA(jobFile);
            return;
        }

        CStringList kept;
        int entry = 0;
        for (POSITION pos = pages.GetHeadPosition(); pos; ++entry) {
            CString page = pages.GetNext(pos);
            if (!IsInTempFolder(page))
                continue;
            LMyBitmap bitmap;
            int result = LoadPage(page, bitmap);
            if (result != SUCCESS) {
                if (OutOfMemory(result)) {
                    m_Unloaded.push_back(entry);
                    kept.AddTail(page);
                }
                continue;
            }
            BOOL placed = m_pDoc ? m_pDoc->AppendPageTakingBitmap(bitmap) : (CreateDocument(&bitmap, title) != nullptr);
            if (!placed) {
                // The page file stays for another try.
                m_Unloaded.push_back(entry);
                kept.AddTail(page);
                continue;
            }
            DeleteFileA(page);
        }
        // A job none of whose pages loaded makes no document: it stays whole for another try.
        if (!m_pDoc) {
            m_Unloaded.clear();
            CString format, text;
            format.LoadString(IDP_JOB_NOT_LOADED);
            text.Format(format, (const char*)title, (const char*)jobFile);
            ErrorBox(text);
            return;
        }
        if (CLeafmarkApp* app = GetLeafmarkApp())
            app->ShowAppendedPages(m_pDoc);

        if (m_Unloaded.empty()) {
            DeleteFileA(jobFile);
            return;
        }
        KeepJobFor(jobFile, kept);
        ErrorBox(CLeafmarkDoc::FormatUnloadedPages(m_Unloaded, title));
    DEF_CATCH_RETHROW
}

CLeafmarkDoc* CJobIntake::CreateDocument(LBitmapBase* bitmap, const CString& title)
{
    DEF_TRY("CJobIntake::CreateDocument")
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!app)
            return nullptr;
        LMyBitmapList list;
        if (bitmap && list.InsertItem(bitmap, -1) != SUCCESS)
            return nullptr;
        m_pDoc = app->CreateDocFromBitmapList(&list, &title);
        return m_pDoc;
    DEF_CATCH_RETHROW
}

// The job file keeps its document name and lists only the pages still to be taken in.
void CJobIntake::KeepJobFor(const CString& jobFile, const CStringList& pages)
{
    DEF_TRY("CJobIntake::KeepJobFor")
        WritePrivateProfileStringA("Pages", nullptr, nullptr, jobFile);
        CString count;
        count.Format("%d", (int)pages.GetCount());
        WritePrivateProfileStringA("Pages", "Count", count, jobFile);
        int index = 0;
        for (POSITION pos = pages.GetHeadPosition(); pos; ++index) {
            CString key;
            key.Format("File%d", index);
            WritePrivateProfileStringA("Pages", key, pages.GetNext(pos), jobFile);
        }
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, jobFile);
    DEF_CATCH_RETHROW
}
