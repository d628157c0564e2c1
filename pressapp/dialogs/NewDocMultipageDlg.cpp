#include "NewDocMultipageDlg.h"
#include "LeafmarkDoc.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CNewDocMultipageDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MULTIPAGE_LIST, OnItemchangedListPages)
END_MESSAGE_MAP()

CNewDocMultipageDlg::CNewDocMultipageDlg(CWnd* pParent)
    : CDialog(IDD_NEWDOC_MULTIPAGE, pParent), m_ChosenPages(10)
{
}

void CNewDocMultipageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MULTIPAGE_COUNT, m_SelectedCount);
    DDX_Control(pDX, IDC_MULTIPAGE_LIST, m_ListPages);
}

BOOL CNewDocMultipageDlg::OnInitDialog()
{
    DEF_TRY("CNewDocMultipageDlg::OnInitDialog")
        CDialog::OnInitDialog();
        SetWindowText(m_strCaption);
        m_ListPages.SetExtendedStyle(m_ListPages.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        CString heading;
        heading.LoadString(IDS_COLUMN_DOCUMENT);
        m_ListPages.InsertColumn(0, heading, LVCFMT_LEFT, 258);
        heading.LoadString(IDS_COLUMN_PAGE);
        m_ListPages.InsertColumn(1, heading, LVCFMT_LEFT, 100);
        FillPagesList();
        return TRUE;
    DEF_CATCH(TRUE)
}

void CNewDocMultipageDlg::FillPagesList()
{
    DEF_TRY("CNewDocMultipageDlg::FillPagesList")
        m_ListPages.DeleteAllItems();
        if (!m_pDocuments)
            return;
        int index = 0;
        for (POSITION pos = m_pDocuments->GetHeadPosition(); pos;) {
            CLeafmarkDoc* doc = (CLeafmarkDoc*)m_pDocuments->GetNext(pos);
            if (!doc)
                continue;
            int pages = doc->GetPageCount();
            for (int page = 0; page < pages; ++page, ++index) {
                int item = m_ListPages.InsertItem(index, doc->GetTitle());
                if (item < 0)
                    continue;
                m_ListPages.SetItemData(item, (DWORD_PTR)doc->GetPageInfo(page));
                if (pages > 1) {
                    CString number;
                    number.Format("%d", page + 1);
                    m_ListPages.SetItemText(item, 1, number);
                }
            }
        }
    DEF_CATCH_VOID
}

void CNewDocMultipageDlg::OnItemchangedListPages(NMHDR* pNMHDR, LRESULT* pResult)
{
    DEF_TRY("CNewDocMultipageDlg::OnItemchangedListPages")
        const NMLISTVIEW* change = (const NMLISTVIEW*)pNMHDR;
        if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            UpdateSelectedDocCnt();
    DEF_CATCH_VOID
    if (pResult)
        *pResult = 0;
}

void CNewDocMultipageDlg::UpdateSelectedDocCnt()
{
    DEF_TRY("CNewDocMultipageDlg::UpdateSelectedDocCnt")
        int count = 0;
        for (int item = m_ListPages.GetNextItem(-1, LVNI_SELECTED); item >= 0;
             item = m_ListPages.GetNextItem(item, LVNI_SELECTED))
            ++count;
        CString text;
        text.Format("%d", count);
        m_SelectedCount.SetWindowText(text);
    DEF_CATCH_VOID
}

void CNewDocMultipageDlg::OnOK()
{
    DEF_TRY("CNewDocMultipageDlg::OnOK")
        for (int item = m_ListPages.GetNextItem(-1, LVNI_SELECTED); item >= 0;
             item = m_ListPages.GetNextItem(item, LVNI_SELECTED))
            m_ChosenPages.AddTail((void*)m_ListPages.GetItemData(item));
        CDialog::OnOK();
    DEF_CATCH_VOID
}
