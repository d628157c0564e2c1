#include "Columns.h"
#include "CatalogCall.h"
#include "UtilFn.h"
#include "Variant.h"

CColumns::CColumns(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    m_nFields = 12;
}

BOOL CColumns::Open(const char* pszTableQualifier, const char* pszTableOwner, const char* pszTableName,
                    const char* pszColumnName, UINT nOpenType)
{
    DEF_TRY("CColumns::Open")
        if (!m_pDatabase || !m_pDatabase->SupportsFunction(SQL_API_SQLCOLUMNS))
            return FALSE;
        AllocHstmt();
        RETCODE rc = CatalogCall([&] {
            return SQLColumns(m_hstmt, CatalogText(pszTableQualifier), CatalogLength(pszTableQualifier),
                              CatalogText(pszTableOwner), CatalogLength(pszTableOwner), CatalogText(pszTableName),
                              CatalogLength(pszTableName), CatalogText(pszColumnName), CatalogLength(pszColumnName));
        });
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            AfxThrowDBException(rc, m_pDatabase, m_hstmt);
        OpenResult(nOpenType, readOnly);
        return TRUE;
    DEF_CATCH_RETHROW
}

void CColumns::DoFieldExchange(CFieldExchange* pFX)
{
    DEF_TRY("CColumns::DoFieldExchange")
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "TABLE_QUALIFIER", m_strQualifier);
        RFX_Text(pFX, "TABLE_OWNER", m_strOwner);
        RFX_Text(pFX, "TABLE_NAME", m_strTable);
        RFX_Text(pFX, "COLUMN_NAME", m_strColumnName);
        RFX_Int(pFX, "DATA_TYPE", m_nDataType);
        RFX_Text(pFX, "TYPE_NAME", m_strTypeName);
        RFX_Long(pFX, "PRECISION", m_nPrecision);
        RFX_Long(pFX, "LENGTH", m_nLength);
        RFX_Int(pFX, "SCALE", m_nScale);
        RFX_Int(pFX, "RADIX", m_nRadix);
        RFX_Int(pFX, "NULLABLE", m_nNullable);
        RFX_Text(pFX, "REMARKS", m_strRemarks);
    DEF_CATCH_RETHROW
}

int SQLTypeToValueType(int nSQLType)
{
    switch (nSQLType) {
    case SQL_BIT:
        return VALUE_BOOLEAN;
    case SQL_TINYINT:
        return VALUE_BYTE;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_BIGINT:
        return VALUE_INTEGER;
    case SQL_REAL:
        return VALUE_FLOAT;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return VALUE_DOUBLE;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return VALUE_DATETIME;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return VALUE_BINARY;
    default:
        return VALUE_STRING;
    }
}
