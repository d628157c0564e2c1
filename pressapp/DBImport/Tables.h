// CTables: the driver's catalog of tables (SQLTables) as a record set, five text columns.
#pragma once
#include "fw.h"
#include "fwdb.h"

class CTables : public CRecordset {
public:
    explicit CTables(CDatabase* pDatabase);

    // Runs the catalog function with the four filters (null: any) and moves to its first row.
    // FALSE when the driver has no table catalog; catalog errors throw CDBException.
    BOOL Open(const char* pszTableQualifier, const char* pszTableOwner, const char* pszTableName,
              const char* pszTableType, UINT nOpenType = snapshot);
    CString GetDefaultConnect() override { return CString(); }
    CString GetDefaultSQL() override { return CString(); }
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strQualifier;
    CString m_strOwner;
    CString m_strName;
    CString m_strType;
    CString m_strRemarks;
};
