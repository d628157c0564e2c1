#include "Tables.h"
#include "CatalogCall.h"
#include "UtilFn.h"

CTables::CTables(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    m_nFields = 5;
}

BOOL CTables::Open(const char* pszTableQualifier, const char* pszTableOwner, const char* pszTableName,
                   const char* pszTableType, UINT nOpenType)
{
    DEF_TRY("CTables::Open")
        if (!m_pDatabase || !m_pDatabase->SupportsFunction(SQL_API_SQLTABLES))
            return FALSE;
        AllocHstmt();
        RETCODE rc = CatalogCall([&] {
            return SQLTables(m_hstmt, CatalogText(pszTableQualifier), CatalogLength(pszTableQualifier),
                             CatalogText(pszTableOwner), CatalogLength(pszTableOwner), CatalogText(pszTableName),
                             CatalogLength(pszTableName), CatalogText(pszTableType), CatalogLength(pszTableType));
        });
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            AfxThrowDBException(rc, m_pDatabase, m_hstmt);
        OpenResult(nOpenType, readOnly);
        return TRUE;
    DEF_CATCH_RETHROW
}

void CTables::DoFieldExchange(CFieldExchange* pFX)
{
    DEF_TRY("CTables::DoFieldExchange")
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "TABLE_QUALIFIER", m_strQualifier);
        RFX_Text(pFX, "TABLE_OWNER", m_strOwner);
        RFX_Text(pFX, "TABLE_NAME", m_strName);
        RFX_Text(pFX, "TABLE_TYPE", m_strType);
        RFX_Text(pFX, "REMARKS", m_strRemarks);
    DEF_CATCH_RETHROW
}
