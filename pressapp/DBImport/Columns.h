// CColumns: the driver's catalog of a table's columns (SQLColumns) as a record set, twelve
// columns; and the VALUETYPE that holds values of an ODBC column type.
#pragma once
#include "fw.h"
#include "fwdb.h"

class CColumns : public CRecordset {
public:
    explicit CColumns(CDatabase* pDatabase);

    // Runs the catalog function with the four filters (null: any) and moves to its first row.
    // FALSE when the driver has no column catalog; catalog errors throw CDBException.
    BOOL Open(const char* pszTableQualifier, const char* pszTableOwner, const char* pszTableName,
              const char* pszColumnName, UINT nOpenType = snapshot);
    CString GetDefaultConnect() override { return CString(); }
    CString GetDefaultSQL() override { return CString(); }
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strQualifier;
    CString m_strOwner;
    CString m_strTable;
    CString m_strColumnName;
    int m_nDataType = 0;
    CString m_strTypeName;
    long m_nPrecision = 0;
    long m_nLength = 0;
    int m_nScale = 0;
    int m_nRadix = 0;
    int m_nNullable = 0;
    CString m_strRemarks;
};

// The VALUETYPE code for an ODBC data type code (DATA_TYPE of the column catalog).
int SQLTypeToValueType(int nSQLType);
