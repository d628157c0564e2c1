#include "DBImportPage3.h"
#include "DBImport.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "Variant.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDBImportPage3, CPropertyPage)
    ON_BN_CLICKED(IDC_DBWIZ_ADD_PAIR, OnButtonAdd)
    ON_BN_CLICKED(IDC_DBWIZ_REMOVE_PAIR, OnButtonDelete)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DBWIZ_DOC_FIELDS, OnItemchangedList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DBWIZ_TABLE_COLUMNS, OnItemchangedList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DBWIZ_PAIRS, OnItemchangedList)
    ON_NOTIFY(LVN_DELETEITEM, IDC_DBWIZ_DOC_FIELDS, OnDeleteitemList)
    ON_NOTIFY(LVN_DELETEITEM, IDC_DBWIZ_TABLE_COLUMNS, OnDeleteitemList)
    ON_NOTIFY(LVN_DELETEITEM, IDC_DBWIZ_PAIRS, OnDeleteitemList)
END_MESSAGE_MAP()

namespace {
DBPAIRITEMDATA* ItemData(const CListCtrl& list, int item)
{
    return item < 0 ? nullptr : (DBPAIRITEMDATA*)list.GetItemData(item);
}

void SetHeader(CListCtrl& list, int column, const CString& text)
{
    LVCOLUMNA lvc = {};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = (char*)(const char*)text;
    list.SetColumn(column, &lvc);
}
}

CDBImportPage3::CDBImportPage3() : CPropertyPage(IDD_DBIMPORT_PAGE3)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CDBImportPage3::OnInitDialog()
{
    DEF_TRY("CDBImportPage3::OnInitDialog")
        CPropertyPage::OnInitDialog();
        m_pSheet = DYNAMIC_DOWNCAST(CDBImport, GetSheet());
        m_listFields.SubclassDlgItem(IDC_DBWIZ_DOC_FIELDS, this);
        m_listColumns.SubclassDlgItem(IDC_DBWIZ_TABLE_COLUMNS, this);
        m_listPairs.SubclassDlgItem(IDC_DBWIZ_PAIRS, this);
        for (CListCtrl* list : {&m_listFields, &m_listColumns, &m_listPairs}) {
            list->InsertColumn(0, "");
            list->InsertColumn(1, "");
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        }
        SetHeaders();
        SetDlgItemText(IDC_DBWIZ_ADD_PAIR, LoadText(IDS_DBWIZ_ADD_PAIR));
        SetDlgItemText(IDC_DBWIZ_REMOVE_PAIR, LoadText(IDS_DBWIZ_REMOVE_PAIR));
        return TRUE;
    DEF_CATCH(TRUE)
}

void CDBImportPage3::SetHeaders()
{
    DEF_TRY("CDBImportPage3::SetHeaders")
        CString column;
        column.Format(LoadText(IDS_COLUMN_TABLE_COLUMN), m_pSheet ? (const char*)m_pSheet->m_strTableName : "");
        SetHeader(m_listFields, 0, LoadText(IDS_COLUMN_DOC_FIELD));
        SetHeader(m_listFields, 1, LoadText(IDS_COLUMN_FIELD_TYPE));
        SetHeader(m_listColumns, 0, column);
        SetHeader(m_listColumns, 1, LoadText(IDS_COLUMN_FIELD_TYPE));
        SetHeader(m_listPairs, 0, LoadText(IDS_COLUMN_DOC_FIELD));
        SetHeader(m_listPairs, 1, column);
    DEF_CATCH_VOID
}

int CDBImportPage3::InsertInOrder(CListCtrl& list, const CString& name, int index, int type)
{
    DEF_TRY("CDBImportPage3::InsertInOrder")
        int item = 0;
        int count = list.GetItemCount();
        while (item < count) {
            DBPAIRITEMDATA* data = ItemData(list, item);
            if (data && data->nFirstIndex > index)
                break;
            ++item;
        }
        DBPAIRITEMDATA* data = new DBPAIRITEMDATA;
        data->nFirstIndex = index;
        data->nFirstType = type;
        item = list.InsertItem(item, name);
        if (item < 0) {
            delete data;
            return -1;
        }
        list.SetItemText(item, 1, CVariant::GetTypeName(type));
        list.SetItemData(item, (DWORD_PTR)data);
        return item;
    DEF_CATCH(-1)
}

BOOL CDBImportPage3::OnSetActive()
{
    DEF_TRY("CDBImportPage3::OnSetActive")
        CPropertyPage::OnSetActive();
        if (!m_pSheet)
            return TRUE;
        m_pSheet->SetTitle(LoadText(m_pSheet->IsImportMode() ? IDS_DBWIZ_IMPORT_PAIR_CAPTION : IDS_DBWIZ_EXPORT_PAIR_CAPTION));
        if (m_pSheet->m_bReloadPairs) {
            m_pSheet->m_bReloadPairs = 0;
            m_listFields.DeleteAllItems();
            m_listColumns.DeleteAllItems();
            m_listPairs.DeleteAllItems();
            for (int i = 0; i < m_pSheet->m_DocFields.GetSize(); ++i)
                InsertInOrder(m_listFields, m_pSheet->m_DocFields[i].strName, i, m_pSheet->m_DocFields[i].nType);
            for (int i = 0; i < m_pSheet->m_TableColumns.GetSize(); ++i)
                InsertInOrder(m_listColumns, m_pSheet->m_TableColumns[i].strName, i, m_pSheet->m_TableColumns[i].nType);
            SetHeaders();
        }
        CRect rect;
        m_listFields.GetClientRect(&rect);
        m_listFields.SetColumnWidth(0, rect.Width() / 3 * 2);
        m_listFields.SetColumnWidth(1, rect.Width() / 3 + 1);
        m_listColumns.GetClientRect(&rect);
        m_listColumns.SetColumnWidth(0, rect.Width() / 3 * 2);
        m_listColumns.SetColumnWidth(1, rect.Width() / 3 + 1);
        m_listPairs.GetClientRect(&rect);
        m_listPairs.SetColumnWidth(0, rect.Width() / 2);
        m_listPairs.SetColumnWidth(1, rect.Width() / 2);
        UpdateControls();
        return TRUE;
    DEF_CATCH(TRUE)
}

int CDBImportPage3::FirstSelected(const CListCtrl& list)
{
    POSITION pos = list.GetFirstSelectedItemPosition();
    return pos ? list.GetNextSelectedItem(pos) : -1;
}

void CDBImportPage3::SelectNear(CListCtrl& list, int item)
{
    int count = list.GetItemCount();
    if (count <= 0)
        return;
    if (item >= count)
        item = count - 1;
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDBImportPage3::UpdateControls()
{
    DEF_TRY("CDBImportPage3::UpdateControls")
        PostWizardButtons(this, m_listPairs.GetItemCount() > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
        if (CWnd* add = GetDlgItem(IDC_DBWIZ_ADD_PAIR))
            add->EnableWindow(FirstSelected(m_listFields) >= 0 && FirstSelected(m_listColumns) >= 0);
        if (CWnd* remove = GetDlgItem(IDC_DBWIZ_REMOVE_PAIR))
            remove->EnableWindow(FirstSelected(m_listPairs) >= 0);
    DEF_CATCH_VOID
}

void CDBImportPage3::OnButtonAdd()
{
    DEF_TRY("CDBImportPage3::OnButtonAdd")
        int fieldItem = FirstSelected(m_listFields);
        int columnItem = FirstSelected(m_listColumns);
        DBPAIRITEMDATA* field = ItemData(m_listFields, fieldItem);
        DBPAIRITEMDATA* column = ItemData(m_listColumns, columnItem);
        if (!field || !column)
            return;
        if (field->nFirstType != column->nFirstType) {
            MessageBox(LoadText(IDP_PAIR_TYPES_DIFFER), LoadText(IDS_DATABASE_ERROR), MB_OK | MB_ICONERROR);
            return;
        }
        DBPAIRITEMDATA* pair = new DBPAIRITEMDATA;
        pair->nFirstIndex = field->nFirstIndex;
        pair->nSecondIndex = column->nFirstIndex;
        pair->nFirstType = field->nFirstType;
        pair->nSecondType = column->nFirstType;
        int item = m_listPairs.InsertItem(m_listPairs.GetItemCount(), m_listFields.GetItemText(fieldItem, 0));
        if (item < 0) {
            delete pair;
            return;
        }
        m_listPairs.SetItemText(item, 1, m_listColumns.GetItemText(columnItem, 0));
        m_listPairs.SetItemData(item, (DWORD_PTR)pair);
        m_listFields.DeleteItem(fieldItem);
        m_listColumns.DeleteItem(columnItem);
        SelectNear(m_listFields, fieldItem);
        SelectNear(m_listColumns, columnItem);
        UpdateControls();
    DEF_CATCH_VOID
}

void CDBImportPage3::OnButtonDelete()
{
    DEF_TRY("CDBImportPage3::OnButtonDelete")
        int pairItem = FirstSelected(m_listPairs);
        DBPAIRITEMDATA* pair = ItemData(m_listPairs, pairItem);
        if (!pair || !m_pSheet)
            return;
        InsertInOrder(m_listFields, m_pSheet->GetFieldName(pair->nFirstIndex), pair->nFirstIndex, pair->nFirstType);
        CString column;
        if (pair->nSecondIndex >= 0 && pair->nSecondIndex < m_pSheet->m_TableColumns.GetSize())
            column = m_pSheet->m_TableColumns[pair->nSecondIndex].strName;
        InsertInOrder(m_listColumns, column, pair->nSecondIndex, pair->nSecondType);
        m_listPairs.DeleteItem(pairItem);
        SelectNear(m_listPairs, pairItem);
        UpdateControls();
    DEF_CATCH_VOID
}

void CDBImportPage3::OnItemchangedList(NMHDR* pNMHDR, LRESULT* pResult)
{
    DEF_TRY("CDBImportPage3::OnItemchangedList")
        NMLISTVIEW* change = (NMLISTVIEW*)pNMHDR;
        if (pResult)
            *pResult = 0;
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && (change->uNewState & LVIS_FOCUSED))
            UpdateControls();
    DEF_CATCH_VOID
}

void CDBImportPage3::OnDeleteitemList(NMHDR* pNMHDR, LRESULT* pResult)
{
    DEF_TRY("CDBImportPage3::OnDeleteitemList")
        NMLISTVIEW* item = (NMLISTVIEW*)pNMHDR;
        delete (DBPAIRITEMDATA*)item->lParam;
        if (pResult)
            *pResult = 0;
    DEF_CATCH_VOID
}

LRESULT CDBImportPage3::OnWizardNext()
{
    DEF_TRY("CDBImportPage3::OnWizardNext")
        if (!m_pSheet)
            return -1;
        m_pSheet->m_Pairs.RemoveAll();
        for (int item = 0; item < m_listPairs.GetItemCount(); ++item) {
            DBPAIRITEMDATA* data = ItemData(m_listPairs, item);
            if (!data)
                continue;
            FIELDNUMBERSCOLLATION pair;
            pair.nDocField = data->nFirstIndex;
            pair.nTableColumn = data->nSecondIndex;
            INT_PTR at = 0;
            while (at < m_pSheet->m_Pairs.GetSize() && m_pSheet->m_Pairs[at].nDocField <= pair.nDocField)
                ++at;
            m_pSheet->m_Pairs.InsertAt(at, pair);
        }
        return CPropertyPage::OnWizardNext();
    DEF_CATCH(-1)
}
