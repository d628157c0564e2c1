// CLeafmarkDoc: the document or a page sent as a mail attachment, and the document printed on a
// fax printer.
#include "LeafmarkDoc.h"
#include "MailFormat.h"
#include "MyProcs.h"
#include "SelectDocOrPage.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// A new, empty file with the prefix "pp" in the user's temporary folder; empty when none could
// be made.
CString MakeMailTempFile()
{
    char folder[MAX_PATH + 1] = "";
    const DWORD length = ::GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        CString text;
        text.Format("GetTempPath failed: %lu", ::GetLastError());
        WriteErrorLog(text);
        return CString();
    }
    char path[MAX_PATH + 1] = "";
    if (!::GetTempFileNameA(folder, "pp", 0, path)) {
        CString text;
        text.Format("GetTempFileName(%s, pp) failed: %lu", folder, ::GetLastError());
        WriteErrorLog(text);
        return CString();
    }
    return path;
}

// Deletes the files it names when it ends, however the mail command ends.
struct CRemoveFiles {
    CString first, second;
    ~CRemoveFiles()
    {
        if (!second.IsEmpty())
            ::DeleteFileA(second);
        if (!first.IsEmpty())
            ::DeleteFileA(first);
    }
};

}  // namespace

void CLeafmarkDoc::OnFileSendByMail()
{
    DEF_TRY("CLeafmarkDoc::OnFileSendByMail")
        int choice = CSelectDocOrPage::SELECT_PAGE;
        if (GetPageCount() > 1 && !AskDocOrPage(choice, IDS_SEND_MAIL_CAPTION))
            return;
        const BOOL whole = choice == CSelectDocOrPage::SELECT_DOCUMENT;
        int format = -1;
        if (!AskMailFormat(whole, format))
            return;
        const MAILFORMAT* entry = FindMailFormat(format);
        if (!entry)
            return;

        CRemoveFiles remove;
        remove.first = MakeMailTempFile();
        if (remove.first.IsEmpty()) {
            ErrorBox(IDP_MAIL_ATTACHMENT_FAILED);
            return;
        }
        remove.second = ChangeFileExt(remove.first, entry->pszExtension);
        const CString attachment = remove.second;

        BOOL cancelled = FALSE;
        if (!WriteMailAttachment(attachment, format, whole, cancelled)) {
            // A mail with a missing or partly written file attached is never sent. The PDF route
            // has given its reason; a cancel needs none.
            if (!cancelled && format != MAILFORMAT_PDF)
                ErrorBox(IDP_MAIL_ATTACHMENT_FAILED);
            return;
        }
        CStringList files;
        files.AddTail(attachment);
        SendMail(files);
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::WriteMailAttachment(const CString& path, int nFormat, BOOL bWholeDocument, BOOL& bCancelled)
{
    DEF_TRY("CLeafmarkDoc::WriteMailAttachment")
        bCancelled = FALSE;
        switch (nFormat) {
        case MAILFORMAT_PDF:
            return (bWholeDocument ? SaveAsPDF(path, -1, -1) : SaveAsPDF(path, GetFirstViewActivePage(), 1)) == 1;
        case MAILFORMAT_TIFF:
            return WriteToGraphicFile(path, bWholeDocument, &bCancelled);
        case MAILFORMAT_BMP:
        case MAILFORMAT_PCX:
        case MAILFORMAT_JPEG:
        case MAILFORMAT_PNG:
            return WriteToGraphicFile(path, FALSE, &bCancelled);
        case MAILFORMAT_EMF:
            return WriteToEmf(path);
        default:
            return FALSE;
        }
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::OnFileSendByFax()
{
    DEF_TRY("CLeafmarkDoc::OnFileSendByFax")
        CString printer, port;
        if (!AskFaxPrinter(printer, port) || printer.IsEmpty())
            return;
        // A record for printing to a printer: the driver name stays empty.
        CCommandLineInfo record;
        record.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        record.m_strFileName = GetPathName();
        record.m_strPrinterName = printer;
        record.m_strPortName = port;
        PrintDirectWithRecord(record);
    DEF_CATCH_VOID
}
