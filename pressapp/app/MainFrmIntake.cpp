// CMainFrame: intake of the print jobs that spoolgrab hands over (clipboard record in the format
// "Pressline GetFiles", message WM_USER+6, job files and page files in the temporary folder).
#include "MainFrm.h"
#include <stdint.h>
#include <string.h>
#include "JobIntake.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "fwhandles.h"
#include "HandOverRecord.h"

// The helpers below run inside the guard of OnGetFiles: whatever one throws abandons the rest
// of that message's work there.
namespace {

// The job-file paths of a hand-over record of `blockSize` bytes. The record comes from any
// process that can write to the clipboard: a count or entry size that does not fit the block
// refuses the whole record, and an entry without its terminating NUL is skipped.
void ReadHandOverRecord(const BYTE* record, SIZE_T blockSize, CStringList& jobFiles)
{
    if (blockSize < kHandOverHeadSize)
        return;
    int32_t count = 0;
    int32_t entrySize = 0;
    memcpy(&count, record, sizeof count);
    memcpy(&entrySize, record + 4, sizeof entrySize);
    if (count < 0 || entrySize <= 0)
        return;
    if ((unsigned long long)count * (unsigned long long)entrySize > blockSize - kHandOverHeadSize)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const char* entry = reinterpret_cast<const char*>(record + kHandOverHeadSize + (SIZE_T)i * entrySize);
        const void* end = memchr(entry, '\0', (size_t)entrySize);
        if (end && end != entry)
            jobFiles.AddTail(CString(entry));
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
        ScopedGlobalLock<const BYTE> record(data);
        if (record) ReadHandOverRecord(record.Data(), record.Size(), jobFiles);
        record.Unlock();
        CloseClipboard();
        // The print-capture program waits until the record has been read before the next job
        // may take the clipboard; taking the job in can take long.
        if (::InSendMessage())
            ::ReplyMessage(0);

        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        ::BringWindowToTop(m_hWnd);

        for (POSITION pos = jobFiles.GetHeadPosition(); pos;) {
            CJobIntake intake;
            intake.Run(jobFiles.GetNext(pos));
        }
        return 0;
    DEF_CATCH(0)
}
