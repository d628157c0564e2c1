#include "SQLRecordset.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CSQLRecordset, CRecordset)

CSQLRecordset::CSQLRecordset(CDatabase* pDatabase) : CRecordset(pDatabase)
{
}

CSQLRecordset::CSQLRecordset(const char* lpszTableName, CDatabase* pDatabase)
    : CRecordset(pDatabase), m_strTable(lpszTableName)
{
}

void CSQLRecordset::AddField(const char* lpszName, int nType)
{
    DEF_TRY("CSQLRecordset::AddField")
        SQLRECFIELDITEM item;
        item.nType = nType;
        item.strName = lpszName;
        m_FieldItems.Add(item);
        m_nFields = (UINT)m_FieldItems.GetSize();
    DEF_CATCH_VOID
}

CString CSQLRecordset::BuildSQL() const
{
    DEF_TRY("CSQLRecordset::BuildSQL")
        CString sql = "SELECT ";
        for (INT_PTR i = 0; i < m_FieldItems.GetSize(); ++i) {
            if (i)
                sql += ", ";
            sql += m_pDatabase->QuoteIdentifier(m_FieldItems[i].strName);
        }
        sql += " FROM ";
        sql += m_pDatabase->QuoteIdentifier(m_strTable);
        return sql;
    DEF_CATCH(CString())
}

BOOL CSQLRecordset::Open(UINT nOpenType, DWORD dwOptions)
{
    DEF_TRY("CSQLRecordset::Open")
        if (!m_pDatabase)
            return FALSE;
        m_strTableName = m_pDatabase->QuoteIdentifier(m_strTable);
        return CRecordset::Open(nOpenType, BuildSQL(), dwOptions);
    DEF_CATCH(FALSE)
}

void CSQLRecordset::DoFieldExchange(CFieldExchange* pFX)
{
    DEF_TRY("CSQLRecordset::DoFieldExchange")
        pFX->SetFieldType(CFieldExchange::outputColumn);
        for (INT_PTR i = 0; i < m_FieldItems.GetSize(); ++i) {
            SQLRECFIELDITEM& item = m_FieldItems[i];
            const char* name = item.strName;
            switch (item.nType) {
            case VALUE_BOOLEAN:
                RFX_Bool(pFX, name, item.value.GetIntRef());
                break;
            case VALUE_BYTE:
                RFX_Byte(pFX, name, item.value.GetByteRef());
                break;
            case VALUE_LONG:
                RFX_Long(pFX, name, item.value.GetLongRef());
                break;
            case VALUE_FLOAT:
                RFX_Single(pFX, name, item.value.GetFloatRef());
                break;
            case VALUE_DOUBLE:
                RFX_Double(pFX, name, item.value.GetDoubleRef());
                break;
            case VALUE_INTEGER:
                RFX_Int(pFX, name, item.value.GetIntRef());
                break;
            case VALUE_STRING:
                RFX_Text(pFX, name, item.value.GetStringRef(), 65535, SQL_VARCHAR, 0);
                break;
            case VALUE_DATETIME: {
                SYSTEMTIME& date = item.value.GetDateRef();
                TIMESTAMP_STRUCT stamp = {};
                stamp.year = (SQLSMALLINT)date.wYear;
                stamp.month = date.wMonth;
                stamp.day = date.wDay;
                stamp.hour = date.wHour;
                stamp.minute = date.wMinute;
                stamp.second = date.wSecond;
                stamp.fraction = 0;
                RFX_Date(pFX, name, stamp);
                date.wYear = (WORD)stamp.year;
                date.wMonth = stamp.month;
                date.wDay = stamp.day;
                date.wHour = stamp.hour;
                date.wMinute = stamp.minute;
                date.wSecond = stamp.second;
                break;
            }
            case VALUE_BINARY:
                RFX_Binary(pFX, name, item.value.GetBinaryRef(), 5242879);
                break;
            default:
                // Char and unknown kinds are not exchanged; a Load still passes their column.
                if (pFX->m_nOperation == CFieldExchange::Load)
                    ++pFX->m_nFields;
                break;
            }
        }
    DEF_CATCH_RETHROW
}

BOOL CSQLRecordset::SetFieldItemValue(int nIndex, const CVariant& value)
{
    DEF_TRY("CSQLRecordset::SetFieldItemValue")
        if (nIndex < 0 || nIndex >= m_FieldItems.GetSize())
            return FALSE;
        SQLRECFIELDITEM& item = m_FieldItems[nIndex];
        if (value.GetType() != item.nType)
            return FALSE;
        item.value = value;
        return TRUE;
    DEF_CATCH(FALSE)
}

CVariant CSQLRecordset::GetFieldItemValue(int nIndex) const
{
    DEF_TRY("CSQLRecordset::GetFieldItemValue")
        if (nIndex < 0 || nIndex >= m_FieldItems.GetSize())
            return CVariant();
        return m_FieldItems[nIndex].value;
    DEF_CATCH(CVariant())
}
