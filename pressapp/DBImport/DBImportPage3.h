// CDBImportPage3: the wizard's pairing page: document fields (1217) and table columns (1218)
// are paired by type into the pair list (1216); Next stores the pairs sorted by document field.
#pragma once
#include <cstdint>
#include "fw.h"

class CDBImport;

// The data of every item of the three lists: the field's and column's indexes and types (items
// of the two single lists use the first index and type).
struct DBPAIRITEMDATA {
    int32_t nFirstIndex = 0;
    int32_t nSecondIndex = 0;
    int32_t nFirstType = 0;
    int32_t nSecondType = 0;
};

class CDBImportPage3 : public CPropertyPage {
public:
    CDBImportPage3();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void UpdateControls();

protected:
    void OnButtonAdd();
    void OnButtonDelete();
    void OnItemchangedList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteitemList(NMHDR* pNMHDR, LRESULT* pResult);
    // Inserts an item (name, type's display name, data) into `list` before the first item
    // whose first index is greater; the item's position.
    int InsertInOrder(CListCtrl& list, const CString& name, int index, int type);
    static void SelectNear(CListCtrl& list, int item);
    static int FirstSelected(const CListCtrl& list);
    void SetHeaders();

    CDBImport* m_pSheet = nullptr;
    CListCtrl m_listFields;    // 1217
    CListCtrl m_listColumns;   // 1218
    CListCtrl m_listPairs;     // 1216
    DECLARE_MESSAGE_MAP()
};
