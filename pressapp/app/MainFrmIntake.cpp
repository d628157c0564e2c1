// CMainFrame: intake of the print jobs that spoolgrab hands over (clipboard record in the format
// "Pressline GetFiles", message WM_USER+6, job files and page files in the temporary folder).
#include "MainFrm.h"
#include <stdint.h>
#include <string.h>
#include "LMyBitmap.h"
#include "LMyBitmapList.h"
#include "Leafmark.h"
#include "MyProcs.h"
#include "UtilFn.h"

// The helpers below run inside the guard of OnGetFiles: whatever one throws abandons the rest
// of that message's work there.
namespace {

// Job-file values are read into buffers of this size, as the print-capture program writes them.
const int kValueBufferSize = 1024;
// The record's head: int32 entry count, int32 entry size; the entries follow.
const SIZE_T kRecordHeadSize = 8;

// The job-file paths of a hand-over record of `blockSize` bytes. The record comes from any
// process that can write to the clipboard: a count or entry size that does not fit the block
// refuses the whole record, and an entry without its terminating NUL is skipped.
void ReadHandOverRecord(const BYTE* record, SIZE_T blockSize, CStringList& jobFiles)
{
    if (blockSize < kRecordHeadSize)
        return;
    int32_t count = 0;
    int32_t entrySize = 0;
    memcpy(&count, record, sizeof count);
    memcpy(&entrySize, record + 4, sizeof entrySize);
    if (count < 0 || entrySize <= 0)
        return;
    if ((unsigned long long)count * (unsigned long long)entrySize > blockSize - kRecordHeadSize)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const char* entry = reinterpret_cast<const char*>(record + kRecordHeadSize + (SIZE_T)i * entrySize);
        const void* end = memchr(entry, '\0', (size_t)entrySize);
        if (end && end != entry)
            jobFiles.AddTail(CString(entry));
    }
}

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

// TRUE when the file lies directly in the user's temporary folder. The intake deletes the files
// a record names, so a record from any other process must not reach files elsewhere; both
// sides are compared as full long paths, so "..", short names and letter case do not matter.
BOOL IsInTempFolder(const CString& path)
{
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

// Loads each page file into the list and deletes the files that loaded; the others stay.
void LoadPages(const CStringList& pages, LBitmapList& list)
{
    for (POSITION pos = pages.GetHeadPosition(); pos;) {
        CString page = pages.GetNext(pos);
        if (!IsInTempFolder(page))
            continue;
        CString extension = ExtractFileExt(page);
        extension.MakeLower();
        LMyBitmap bitmap;
        int result = extension == "emf" ? bitmap.LoadEMF(page) : bitmap.Load(page, 0, ORDER_BGR, 1, nullptr);
        if (result != SUCCESS)
            continue;
        list.InsertItem(&bitmap, -1);
        DeleteFileA(page);
    }
}

}  // namespace

LRESULT CMainFrame::OnGetFiles(WPARAM, LPARAM)
{
    DEF_TRY("CMainFrame::OnGetFiles")
        if (!g_nGetFilesClipboardFormat || !IsClipboardFormatAvailable(g_nGetFilesClipboardFormat))
            return 0;
        if (!::OpenClipboard(m_hWnd))
            return 0;
        HANDLE data = GetClipboardData(g_nGetFilesClipboardFormat);
        if (!data) {
            CloseClipboard();
            return 0;
        }
        // The record stays on the clipboard.
        CStringList jobFiles;
        const BYTE* record = static_cast<const BYTE*>(GlobalLock(data));
        if (record) {
            ReadHandOverRecord(record, GlobalSize(data), jobFiles);
            GlobalUnlock(data);
        }
        CloseClipboard();

        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        ::BringWindowToTop(m_hWnd);

        for (POSITION pos = jobFiles.GetHeadPosition(); pos;) {
            CString jobFile = jobFiles.GetNext(pos);
            if (!IsInTempFolder(jobFile))
                continue;
            CString title;
            CStringList pages;
            ReadJobFile(jobFile, title, pages);
            DeleteFileA(jobFile);
            if (pages.IsEmpty())
                continue;
            LMyBitmapList bitmaps;
            LoadPages(pages, bitmaps);
            GetLeafmarkApp()->CreateDocFromBitmapList(&bitmaps, &title);
        }
        return 0;
    DEF_CATCH(0)
}
