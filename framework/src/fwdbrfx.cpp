// Field exchange: the RFX_ functions that move one column between a record set's current row
// (held as text, or bytes for binary columns) and a variable of the program.
//
// After AddNew every variable holds an empty value of its type (a value no row of a real table
// is expected to hold for numbers, the empty text or no bytes for texts and binaries), and
// Update writes NULL for each variable still holding it: a field the program did not set
// becomes NULL, as the driver would make a column left out of the INSERT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "fwdb.h"

namespace {
const BOOL kBoolEmpty = 2;
const BYTE kByteEmpty = 255;
const int kIntEmpty = 0x7EE4;
const long kLongEmpty = 0x4a4d4120L;
const double kDoubleEmpty = -9.123e19;
const float kFloatEmpty = -9.123e19f;

// The cell of this exchange's next column, advancing the column counter; null when the field
// is not an output column or the record set has no such cell.
const CDBCell* NextCell(CFieldExchange* pFX)
{
    return pFX->m_prs->GetCell(pFX->m_nFields++);
}

void AddName(CFieldExchange* pFX, const char* szName, CString& list)
{
    if (!list.IsEmpty())
        list += ", ";
    list += pFX->m_prs->m_pDatabase ? pFX->m_prs->m_pDatabase->QuoteIdentifier(szName) : CString(szName);
}

// Adds a parameter of `size` bytes copied from `data` (NULL when `isNull`).
void AddParam(CFieldExchange* pFX, const char* szName, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize,
              SQLSMALLINT scale, const void* data, size_t size, bool isNull)
{
    AddName(pFX, szName, pFX->m_strColumns);
    CFieldExchange::Param p;
    p.cType = cType;
    p.sqlType = sqlType;
    p.columnSize = columnSize ? columnSize : 1;
    p.scale = scale;
    if (!isNull && size)
        p.buffer.assign((const char*)data, (const char*)data + size);
    p.indicator = isNull ? SQL_NULL_DATA : (SQLLEN)size;
    pFX->m_params.push_back(std::move(p));
}

long long ParseInteger(const CDBCell* cell)
{
    if (!cell || cell->bNull)
        return 0;
    const char* text = cell->data.c_str();
    if (*text == 't' || *text == 'T')
        return 1;
    return strtoll(text, nullptr, 10);
}

double ParseDouble(const CDBCell* cell)
{
    if (!cell || cell->bNull)
        return 0.0;
    return strtod(cell->data.c_str(), nullptr);
}

// Exchange of a scalar: Name adds the column, Load parses the cell, SetFieldNull stores the
// empty value, BindParam writes the value (NULL when it is still the empty value).
template <typename T, typename Parse>
void ExchangeScalar(CFieldExchange* pFX, const char* szName, T& value, T empty, SQLSMALLINT cType,
                    SQLSMALLINT sqlType, SQLULEN columnSize, Parse parse)
{
    if (pFX->m_nFieldType != CFieldExchange::outputColumn)
        return;
    switch (pFX->m_nOperation) {
    case CFieldExchange::Name:
        AddName(pFX, szName, pFX->m_strSelectList);
        break;
    case CFieldExchange::Load:
        value = (T)parse(NextCell(pFX));
        break;
    case CFieldExchange::SetFieldNull:
        value = empty;
        break;
    case CFieldExchange::BindParam:
        AddParam(pFX, szName, cType, sqlType, columnSize, 0, &value, sizeof(T), value == empty);
        break;
    }
}
}

BOOL CFieldExchange::IsFieldType(UINT* pnField)
{
    if (m_nFieldType != outputColumn)
        return FALSE;
    if (pnField)
        *pnField = (UINT)++m_nFields;
    return TRUE;
}

void RFX_Bool(CFieldExchange* pFX, const char* szName, BOOL& value)
{
    ExchangeScalar<BOOL>(pFX, szName, value, kBoolEmpty, SQL_C_SLONG, SQL_INTEGER, 10,
                         [](const CDBCell* c) { return ParseInteger(c) != 0 ? TRUE : FALSE; });
}

void RFX_Byte(CFieldExchange* pFX, const char* szName, BYTE& value)
{
    ExchangeScalar<BYTE>(pFX, szName, value, kByteEmpty, SQL_C_UTINYINT, SQL_TINYINT, 3,
                         [](const CDBCell* c) { return (BYTE)ParseInteger(c); });
}

void RFX_Int(CFieldExchange* pFX, const char* szName, int& value)
{
    ExchangeScalar<int>(pFX, szName, value, kIntEmpty, SQL_C_SLONG, SQL_INTEGER, 10,
                        [](const CDBCell* c) { return (int)ParseInteger(c); });
}

void RFX_Long(CFieldExchange* pFX, const char* szName, long& value)
{
    ExchangeScalar<long>(pFX, szName, value, kLongEmpty, SQL_C_SLONG, SQL_INTEGER, 10,
                         [](const CDBCell* c) { return (long)ParseInteger(c); });
}

void RFX_Single(CFieldExchange* pFX, const char* szName, float& value)
{
    ExchangeScalar<float>(pFX, szName, value, kFloatEmpty, SQL_C_FLOAT, SQL_REAL, 7,
                          [](const CDBCell* c) { return (float)ParseDouble(c); });
}

void RFX_Double(CFieldExchange* pFX, const char* szName, double& value)
{
    ExchangeScalar<double>(pFX, szName, value, kDoubleEmpty, SQL_C_DOUBLE, SQL_DOUBLE, 15,
                           [](const CDBCell* c) { return ParseDouble(c); });
}

void RFX_Text(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength, int nColumnType, short nScale)
{
    if (pFX->m_nFieldType != CFieldExchange::outputColumn)
        return;
    switch (pFX->m_nOperation) {
    case CFieldExchange::Name:
        AddName(pFX, szName, pFX->m_strSelectList);
        break;
    case CFieldExchange::Load: {
        const CDBCell* cell = NextCell(pFX);
        if (!cell || cell->bNull) {
            value.Empty();
        } else {
            size_t length = cell->data.size();
            if (nMaxLength > 0 && length > (size_t)nMaxLength)
                length = (size_t)nMaxLength;
            value = CString(cell->data.substr(0, length));
        }
        break;
    }
    case CFieldExchange::SetFieldNull:
        value.Empty();
        break;
    case CFieldExchange::BindParam: {
        int length = value.GetLength();
        if (nMaxLength > 0 && length > nMaxLength)
            length = nMaxLength;
        AddParam(pFX, szName, SQL_C_CHAR, (SQLSMALLINT)nColumnType, (SQLULEN)(length ? length : 1), nScale,
                 (const char*)value, (size_t)length, value.IsEmpty());
        break;
    }
    }
}

void RFX_Date(CFieldExchange* pFX, const char* szName, TIMESTAMP_STRUCT& value)
{
    if (pFX->m_nFieldType != CFieldExchange::outputColumn)
        return;
    switch (pFX->m_nOperation) {
    case CFieldExchange::Name:
        AddName(pFX, szName, pFX->m_strSelectList);
        break;
    case CFieldExchange::Load: {
        const CDBCell* cell = NextCell(pFX);
        memset(&value, 0, sizeof(value));
        if (!cell || cell->bNull)
            break;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        const char* text = cell->data.c_str();
        // A date, a timestamp, or a time of day alone.
        if (sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3 ||
            (sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3 && (y = mo = d = 0, true))) {
            value.year = (SQLSMALLINT)y;
            value.month = (SQLUSMALLINT)mo;
            value.day = (SQLUSMALLINT)d;
            value.hour = (SQLUSMALLINT)h;
            value.minute = (SQLUSMALLINT)mi;
            value.second = (SQLUSMALLINT)s;
        }
        break;
    }
    case CFieldExchange::SetFieldNull:
        memset(&value, 0, sizeof(value));
        break;
    case CFieldExchange::BindParam: {
        bool empty = value.year == 0 && value.month == 0 && value.day == 0 && value.hour == 0 && value.minute == 0 &&
                     value.second == 0 && value.fraction == 0;
        AddParam(pFX, szName, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &value, sizeof(value), empty);
        break;
    }
    }
}

void RFX_Binary(CFieldExchange* pFX, const char* szName, CByteArray& value, int nMaxLength)
{
    if (pFX->m_nFieldType != CFieldExchange::outputColumn)
        return;
    switch (pFX->m_nOperation) {
    case CFieldExchange::Name:
        AddName(pFX, szName, pFX->m_strSelectList);
        break;
    case CFieldExchange::Load: {
        const CDBCell* cell = NextCell(pFX);
        size_t length = (!cell || cell->bNull) ? 0 : cell->data.size();
        if (nMaxLength > 0 && length > (size_t)nMaxLength)
            length = (size_t)nMaxLength;
        value.SetSize((INT_PTR)length);
        if (length)
            memcpy(value.GetData(), cell->data.data(), length);
        break;
    }
    case CFieldExchange::SetFieldNull:
        value.RemoveAll();
        break;
    case CFieldExchange::BindParam: {
        size_t length = (size_t)value.GetSize();
        if (nMaxLength > 0 && length > (size_t)nMaxLength)
            length = (size_t)nMaxLength;
        AddParam(pFX, szName, SQL_C_BINARY, SQL_LONGVARBINARY, (SQLULEN)(length ? length : 1), 0,
                 length ? value.GetData() : nullptr, length, length == 0);
        break;
    }
    }
}
