// CSQLRecordset: the wizard's result record set: the paired columns of the chosen table, each
// held as a CVariant of the column's declared VALUETYPE and exchanged by that type.
#pragma once
#include "fw.h"
#include "fwdb.h"
#include "Variant.h"

struct SQLRECFIELDITEM {
    int32_t nType = VALUE_NULL;   // the column's declared VALUETYPE
    CString strName;              // the column's name
    CVariant value;               // starts NULL
};

class CSQLRecordset : public CRecordset {
    DECLARE_DYNAMIC(CSQLRecordset)
public:
    explicit CSQLRecordset(CDatabase* pDatabase);
    CSQLRecordset(const char* lpszTableName, CDatabase* pDatabase);

    // Appends a column (NULL value) and raises the field count.
    void AddField(const char* lpszName, int nType);
    // Builds "SELECT <columns> FROM <table>" and opens it; FALSE when that fails (logged).
    // Every name is quoted with the driver's identifier quote.
    BOOL Open(UINT nOpenType, DWORD dwOptions);
    // The SQL text Open runs.
    CString BuildSQL() const;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Copies `value` into column nIndex when the index exists and the value has the column's
    // declared type; FALSE (and no change) otherwise.
    BOOL SetFieldItemValue(int nIndex, const CVariant& value);
    // A copy of column nIndex's value; NULL for an index outside the columns.
    CVariant GetFieldItemValue(int nIndex) const;
    int GetFieldItemCount() const { return (int)m_FieldItems.GetSize(); }
    // TRUE when every column of the current row holds what its declared type can take whole:
    // NULL, a number in range for the numeric types (a truth value for Boolean columns), a
    // date for Date/Time columns, and no more than the exchange keeps for texts and bytes.
    // FALSE without a current row.
    BOOL CurrentRowFits() const;

protected:
    CArray<SQLRECFIELDITEM, const SQLRECFIELDITEM&> m_FieldItems;
    CString m_strTable;
};
