// CDBImport: the import and export wizard: data source, table, pairs of document fields with
// table columns, and the result record set over the paired columns that the run reads or
// writes. One wizard serves both directions; the import flag picks the texts.
#pragma once
#include <cstdint>
#include "fw.h"
#include "fwdb.h"
#include "Variant.h"

class CSQLRecordset;
class CDBImportPage1;
class CDBImportPage_1_2;
class CDBImportPage2;
class CDBImportPage_2_3;
class CDBImportPage3;
class CDBImportPageEnd;

struct FIELDNAMEANDTYPE {
    int32_t nType = VALUE_NULL;   // VALUETYPE
    CString strName;
};

// One pair: a document field and the table column it takes its values from (or gives them to).
struct FIELDNUMBERSCOLLATION {
    int32_t nDocField = 0;
    int32_t nTableColumn = 0;
};

typedef CArray<FIELDNAMEANDTYPE, const FIELDNAMEANDTYPE&> CFieldNameAndTypeArray;
typedef CArray<FIELDNUMBERSCOLLATION, const FIELDNUMBERSCOLLATION&> CFieldCollationArray;

class CDBImport : public CPropertySheet {
    DECLARE_DYNAMIC(CDBImport)
public:
    explicit CDBImport(CWnd* pParentWnd = nullptr);
    ~CDBImport() override;

    // Closes what an earlier run left open, then runs the sheet: ID_WIZFINISH for Finish;
    // IDCANCEL otherwise and on failure.
    INT_PTR DoModal() override;
    // Empties the columns, document fields and pairs; closes the database and the result set.
    void Close();
    void SetImportMode(int bImport) { m_bImport = bImport; }
    int IsImportMode() const { return m_bImport; }

    // --- Document fields and pairs -------------------------------------------------------
    int AddField(const char* lpszName, int nType);
    // Appends when nIndex is negative or not below the count, else inserts there; the index
    // used, -1 on failure.
    int InsertField(int nIndex, const char* lpszName, int nType);
    BOOL DeleteField(int nIndex);
    void RemoveAllFields();
    CString GetFieldName(int nIndex) const;
    int GetFieldNumber(const char* lpszName) const;
    int GetFieldsCount() const { return (int)m_DocFields.GetSize(); }
    int GetPairsCount() const { return (int)m_Pairs.GetSize(); }
    BOOL FieldIsImported(int nDocField) const;
    BOOL FieldIsImported(const char* lpszName) const;
    // The document field of each pair, in pair order, at most nCapacity; how many were written.
    int GetImportedFields(int* pFields, int nCapacity) const;

    // --- Result record set ----------------------------------------------------------------
    BOOL CreateResultRecordset();
    void CloseResultSet();
    BOOL IsResultSetOpen() const;
    CVariant GetVarFieldValue(int nIndex);
    // As GetVarFieldValue, telling a failed read apart: FALSE (value untouched) when the column
    // could not be read.
    BOOL ReadFieldValue(int nIndex, CVariant& value);
    // TRUE when the result set's current row holds values its columns' types take whole
    // (CSQLRecordset::CurrentRowFits); FALSE without one.
    BOOL ResultRowFits();
    CString GetStrFieldValue(int nIndex);
    void GetListFieldValues(CStringList& list);
    BOOL SetFieldValue(int nIndex, const CVariant& value);
    BOOL MoveFirst();
    BOOL MoveNext();
    BOOL MovePrev();
    BOOL IsResultSetEOF();
    BOOL IsResultSetBOF();
    virtual void AddNew();
    virtual void Delete();
    virtual void Edit();
    virtual BOOL Update();

    CDatabase m_Database;
    CSQLRecordset* m_pResultSet = nullptr;
    CString m_strTableName;
    int m_bReloadPairs = 1;
    int m_bReloadTables = 1;
    CFieldNameAndTypeArray m_TableColumns;
    CFieldNameAndTypeArray m_DocFields;
    CFieldCollationArray m_Pairs;

    CDBImportPage1* m_pPage1 = nullptr;
    CDBImportPage_1_2* m_pPage_1_2 = nullptr;
    CDBImportPage2* m_pPage2 = nullptr;
    CDBImportPage_2_3* m_pPage_2_3 = nullptr;
    CDBImportPage3* m_pPage3 = nullptr;
    CDBImportPageEnd* m_pPageEnd = nullptr;

protected:
    int m_bImport = 1;
};

// Asks the sheet that holds a wizard page for its buttons (Back = 1, Next = 2, Finish = 4).
void PostWizardButtons(CWnd* pPage, DWORD dwFlags);
