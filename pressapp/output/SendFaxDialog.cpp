#include "SendFaxDialog.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

const char kSettings[] = "Settings";
const char kFaxDriverName[] = "FaxDriverName";

}  // namespace

CSendFaxDialog::CSendFaxDialog(CWnd* pParent) : CDialog(IDD_SEND_FAX, pParent) {}

void CSendFaxDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FAX_PRINTER, m_comboPrinter);
}

void CSendFaxDialog::EnumLocalPrinters(std::vector<PRINTER>& printers)
{
    DEF_TRY("CSendFaxDialog::EnumLocalPrinters")
        printers.clear();
        DWORD needed = 0, count = 0;
        ::EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, nullptr, 0, &needed, &count);
        if (needed == 0)
            return;
        std::vector<BYTE> buffer(needed);
        if (!::EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, buffer.data(), needed, &needed, &count)) {
            CString text;
            text.Format("EnumPrinters(level 5) failed: %lu", ::GetLastError());
            WriteErrorLog(text);
            return;
        }
        // The spooler cannot hand back more entries than the buffer holds.
        if (count > needed / sizeof(PRINTER_INFO_5A))
            count = needed / sizeof(PRINTER_INFO_5A);
        const PRINTER_INFO_5A* info = reinterpret_cast<const PRINTER_INFO_5A*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            PRINTER printer;
            printer.strName = info[i].pPrinterName ? info[i].pPrinterName : "";
            printer.strPort = info[i].pPortName ? info[i].pPortName : "";
            printers.push_back(printer);
        }
    DEF_CATCH_VOID
}

BOOL CSendFaxDialog::OnInitDialog()
{
    DEF_TRY("CSendFaxDialog::OnInitDialog")
        CDialog::OnInitDialog();
        EnumLocalPrinters(m_Printers);
        CWinApp* app = AfxGetApp();
        const CString last = app ? app->GetProfileString(kSettings, kFaxDriverName) : CString();
        int select = 0;
        bool found = false;
        for (size_t i = 0; i < m_Printers.size(); ++i) {
            const int item = m_comboPrinter.AddString(m_Printers[i].strName);
            if (item < 0)
                continue;
            m_comboPrinter.SetItemData(item, (DWORD_PTR)i);
            if (!found && !last.IsEmpty() && m_Printers[i].strName.CompareNoCase(last) == 0) {
                select = item;
                found = true;
            }
        }
        m_comboPrinter.SetCurSel(select);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CSendFaxDialog::OnOK()
{
    DEF_TRY("CSendFaxDialog::OnOK")
        const int item = m_comboPrinter.GetCurSel();
        const DWORD_PTR index = item == CB_ERR ? (DWORD_PTR)-1 : m_comboPrinter.GetItemData(item);
        m_nSelected = index < m_Printers.size() ? (int)index : -1;
        if (m_nSelected >= 0) {
            if (CWinApp* app = AfxGetApp())
                app->WriteProfileString(kSettings, kFaxDriverName, m_Printers[m_nSelected].strName);
        }
        CDialog::OnOK();
    DEF_CATCH_VOID
}

BOOL CSendFaxDialog::GetSelectedPrinter(CString& strPrinter, CString& strPort)
{
    DEF_TRY("CSendFaxDialog::GetSelectedPrinter")
        strPrinter.Empty();
        strPort.Empty();
        if (m_nSelected < 0 || (size_t)m_nSelected >= m_Printers.size())
            return FALSE;
        strPrinter = m_Printers[m_nSelected].strName;
        strPort = m_Printers[m_nSelected].strPort;
        return TRUE;
    DEF_CATCH(FALSE)
}
