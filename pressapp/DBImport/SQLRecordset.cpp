#include "SQLRecordset.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CSQLRecordset, CRecordset)

namespace {
const int kMaxText = 65535;
const int kMaxBinary = 5242879;

// The text of a cell without the blanks around it.
std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool WholeInteger(const std::string& text, long long low, long long high)
{
    std::string t = Trimmed(text);
    if (t.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long value = strtoll(t.c_str(), &end, 10);
    return errno == 0 && end && *end == 0 && value >= low && value <= high;
}

bool WholeNumber(const std::string& text)
{
    std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    strtod(t.c_str(), &end);
    return end && *end == 0;
}

bool TruthValue(const std::string& text)
{
    std::string t = Trimmed(text);
    return WholeInteger(t, LLONG_MIN, LLONG_MAX) || _stricmp(t.c_str(), "true") == 0 || _stricmp(t.c_str(), "false") == 0;
}

bool DateValue(const std::string& text)
{
    int y, mo, d, h, mi, s;
    return sscanf(text.c_str(), "%d-%d-%d", &y, &mo, &d) == 3 || sscanf(text.c_str(), "%d:%d:%d", &h, &mi, &s) == 3;
}
}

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
                RFX_Text(pFX, name, item.value.GetStringRef(), kMaxText, SQL_VARCHAR, 0);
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
                RFX_Binary(pFX, name, item.value.GetBinaryRef(), kMaxBinary);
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

BOOL CSQLRecordset::CurrentRowFits() const
{
    DEF_TRY("CSQLRecordset::CurrentRowFits")
        if (!IsOpen() || IsEOF() || IsBOF())
            return FALSE;
        for (INT_PTR i = 0; i < m_FieldItems.GetSize(); ++i) {
            const CDBCell* cell = GetCell((int)i);
            if (!cell)
                return FALSE;
            if (cell->bNull)
                continue;
            const std::string& text = cell->data;
            bool fits = true;
            switch (m_FieldItems[i].nType) {
            case VALUE_BOOLEAN:
                fits = TruthValue(text);
                break;
            case VALUE_BYTE:
                fits = WholeInteger(text, 0, 255);
                break;
            case VALUE_LONG:
            case VALUE_INTEGER:
                fits = WholeInteger(text, INT_MIN, INT_MAX);
                break;
            case VALUE_FLOAT:
            case VALUE_DOUBLE:
                fits = WholeNumber(text);
                break;
            case VALUE_STRING:
                fits = text.size() <= (size_t)kMaxText;
                break;
            case VALUE_DATETIME:
                fits = DateValue(text);
                break;
            case VALUE_BINARY:
                fits = text.size() <= (size_t)kMaxBinary;
                break;
            default:
                break;
            }
            if (!fits)
                return FALSE;
        }
        return TRUE;
    DEF_CATCH(FALSE)
}
