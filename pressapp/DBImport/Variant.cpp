#include "Variant.h"
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "MyProcs.h"
#include "UtilFn.h"

// The archive form is fixed whatever the build: Long is int32, a date 16 bytes.
static_assert(sizeof(long) == 4, "Long values are int32");
static_assert(sizeof(BOOL) == 4 && sizeof(int) == 4, "Boolean and Integer values are int32");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 single and double");
static_assert(sizeof(SYSTEMTIME) == 16, "a Date/Time value is 16 bytes");

CVariant::CVariant() : m_payload{} {}

CVariant::CVariant(char value) : m_payload{}, m_type(VALUE_CHAR) { m_char = value; }

CVariant::CVariant(long value) : m_payload{}, m_type(VALUE_LONG) { m_long = value; }

CVariant::CVariant(float value) : m_payload{}, m_type(VALUE_FLOAT) { m_float = value; }

CVariant::CVariant(double value) : m_payload{}, m_type(VALUE_DOUBLE) { m_double = value; }

CVariant::CVariant(int value) : m_payload{}, m_type(VALUE_INTEGER) { m_int = value; }

CVariant::CVariant(LPCTSTR text) : m_payload{}
{
    DEF_TRY("CVariant::CVariant LPCTSTR")
        SwitchTo(VALUE_STRING);
        *m_pString = text;
    DEF_CATCH_VOID
}

CVariant::CVariant(const CString& text) : m_payload{}
{
    DEF_TRY("CVariant::CVariant CString")
        SwitchTo(VALUE_STRING);
        *m_pString = text;
    DEF_CATCH_VOID
}

CVariant::CVariant(const SYSTEMTIME& date) : m_payload{}
{
    DEF_TRY("CVariant::CVariant SYSTEMTIME")
        SwitchTo(VALUE_DATETIME);
        *m_pDate = date;
    DEF_CATCH_VOID
}

CVariant::CVariant(const CByteArray& bytes) : m_payload{}
{
    DEF_TRY("CVariant::CVariant CByteArray")
        SwitchTo(VALUE_BINARY);
        m_pBinary->Copy(bytes);
    DEF_CATCH_VOID
}

CVariant::CVariant(const CVariant& other) : CObject(), m_payload{}
{
    DEF_TRY("CVariant::CVariant CVariant")
        *this = other;
    DEF_CATCH_VOID
}

CVariant::CVariant(CVariant&& other) noexcept : CObject(), m_payload{}
{
    Swap(other);
}

CVariant::~CVariant()
{
    SwitchTo(VALUE_NULL);
}

void CVariant::SwitchTo(int type)
{
    if (type == m_type)
        return;
    // The new payload first: when it cannot be made, the value stays as it was.
    std::unique_ptr<CString> text(type == VALUE_STRING ? new CString : nullptr);
    std::unique_ptr<SYSTEMTIME> date(type == VALUE_DATETIME ? new SYSTEMTIME() : nullptr);
    std::unique_ptr<CByteArray> bytes(type == VALUE_BINARY ? new CByteArray : nullptr);
    if (IsOwnedType(m_type)) {
        if (m_type == VALUE_STRING)
            delete m_pString;
        else if (m_type == VALUE_DATETIME)
            delete m_pDate;
        else
            delete m_pBinary;
        // No stale pointer bytes for a scalar to show.
        memset(m_payload, 0, sizeof m_payload);
    }
    if (text)
        m_pString = text.release();
    else if (date)
        m_pDate = date.release();
    else if (bytes)
        m_pBinary = bytes.release();
    m_type = type;
}

CVariant& CVariant::PreExchange(int type)
{
    DEF_TRY("CVariant::PreExchange")
        SwitchTo(type);
    DEF_CATCH_VOID
    return *this;
}

void CVariant::SetNull()
{
    DEF_TRY("CVariant::SetNull")
        SwitchTo(VALUE_NULL);
    DEF_CATCH_VOID
}

// Switching to a scalar type only frees, so the scalar assignments cannot fail.
CVariant& CVariant::operator=(char value)
{
    SwitchTo(VALUE_CHAR);
    m_char = value;
    return *this;
}

CVariant& CVariant::operator=(long value)
{
    SwitchTo(VALUE_LONG);
    m_long = value;
    return *this;
}

CVariant& CVariant::operator=(float value)
{
    SwitchTo(VALUE_FLOAT);
    m_float = value;
    return *this;
}

CVariant& CVariant::operator=(double value)
{
    SwitchTo(VALUE_DOUBLE);
    m_double = value;
    return *this;
}

CVariant& CVariant::operator=(int value)
{
    SwitchTo(VALUE_INTEGER);
    m_int = value;
    return *this;
}

CVariant& CVariant::operator=(BYTE value)
{
    SwitchTo(VALUE_BYTE);
    m_byte = value;
    return *this;
}

CVariant& CVariant::operator=(LPCTSTR text)
{
    DEF_TRY("CVariant::= LPCTSTR")
        SwitchTo(VALUE_STRING);
        *m_pString = text;
    DEF_CATCH_VOID
    return *this;
}

CVariant& CVariant::operator=(const CString& text)
{
    DEF_TRY("CVariant::= CString")
        SwitchTo(VALUE_STRING);
        *m_pString = text;
    DEF_CATCH_VOID
    return *this;
}

CVariant& CVariant::operator=(const SYSTEMTIME& date)
{
    DEF_TRY("CVariant::= SYSTEMTIME")
        SwitchTo(VALUE_DATETIME);
        *m_pDate = date;
    DEF_CATCH_VOID
    return *this;
}

CVariant& CVariant::operator=(const CByteArray& bytes)
{
    DEF_TRY("CVariant::= CByteArray")
        SwitchTo(VALUE_BINARY);
        m_pBinary->Copy(bytes);
    DEF_CATCH_VOID
    return *this;
}

CVariant& CVariant::operator=(const CVariant& other)
{
    DEF_TRY("CVariant::= CVariant")
        if (this == &other)
            return *this;
        SwitchTo(other.m_type);
        switch (other.m_type) {
        case VALUE_CHAR:
        case VALUE_BYTE:
            memcpy(m_payload, other.m_payload, 1);
            break;
        case VALUE_BOOLEAN:
        case VALUE_LONG:
        case VALUE_FLOAT:
        case VALUE_INTEGER:
            memcpy(m_payload, other.m_payload, 4);
            break;
        case VALUE_DOUBLE:
            memcpy(m_payload, other.m_payload, 8);
            break;
        case VALUE_STRING:
            *m_pString = *other.m_pString;
            break;
        case VALUE_DATETIME:
            *m_pDate = *other.m_pDate;
            break;
        case VALUE_BINARY:
            m_pBinary->Copy(*other.m_pBinary);
            break;
        default:
            break;
        }
    DEF_CATCH_VOID
    return *this;
}

CVariant& CVariant::operator=(CVariant&& other) noexcept
{
    Swap(other);
    return *this;
}

void CVariant::PrepareScalarAccess(int type)
{
    if (m_type == VALUE_NULL || IsOwnedType(m_type))
        SwitchTo(type);
}

char& CVariant::GetCharRef()
{
    PrepareScalarAccess(VALUE_CHAR);
    return m_char;
}

BYTE& CVariant::GetByteRef()
{
    PrepareScalarAccess(VALUE_BYTE);
    return m_byte;
}

long& CVariant::GetLongRef()
{
    PrepareScalarAccess(VALUE_LONG);
    return m_long;
}

float& CVariant::GetFloatRef()
{
    PrepareScalarAccess(VALUE_FLOAT);
    return m_float;
}

double& CVariant::GetDoubleRef()
{
    PrepareScalarAccess(VALUE_DOUBLE);
    return m_double;
}

int& CVariant::GetIntRef()
{
    PrepareScalarAccess(VALUE_INTEGER);
    return m_int;
}

LPCTSTR CVariant::GetLPCTSTR()
{
    return GetStringRef();
}

CString& CVariant::GetStringRef()
{
    SwitchTo(VALUE_STRING);
    return *m_pString;
}

SYSTEMTIME& CVariant::GetDateRef()
{
    SwitchTo(VALUE_DATETIME);
    return *m_pDate;
}

CByteArray& CVariant::GetBinaryRef()
{
    SwitchTo(VALUE_BINARY);
    return *m_pBinary;
}

const CByteArray& CVariant::GetBinaryRef() const
{
    static const CByteArray empty;
    return m_type == VALUE_BINARY ? *m_pBinary : empty;
}

CString CVariant::GetString() const
{
    DEF_TRY("CVariant::GetString")
        CString text;
        switch (m_type) {
        case VALUE_BOOLEAN:
            text = m_bool ? "TRUE" : "FALSE";
            break;
        case VALUE_CHAR:
            text.Format("%c", m_char);
            break;
        case VALUE_BYTE:
            text.Format("%d", m_byte);
            break;
        case VALUE_LONG:
            text.Format("%ld", m_long);
            break;
        case VALUE_INTEGER:
            text.Format("%d", m_int);
            break;
        case VALUE_FLOAT:
            text.Format("%f", (double)m_float);
            break;
        case VALUE_DOUBLE:
            text.Format("%f", m_double);
            break;
        case VALUE_STRING:
            text = *m_pString;
            break;
        case VALUE_DATETIME:
            text.Format("%d:%d:%d %d:%d:%d", m_pDate->wYear, m_pDate->wMonth, m_pDate->wDay, m_pDate->wHour,
                        m_pDate->wMinute, m_pDate->wSecond);
            break;
        case VALUE_BINARY:
            text = "Binary data";
            break;
        default:
            break;
        }
        return text;
    DEF_CATCH(CString())
}

const char* CVariant::GetTypeName(int type)
{
    static const char* const names[] = {"NULL", "Boolean", "Char", "Byte", "Long", "Float",
                                        "Double", "Integer", "String", "Date/Time", "Binary data", "Error type"};
    return type >= 0 && type < (int)(sizeof names / sizeof names[0]) ? names[type] : "";
}

void CVariant::Swap(CVariant& other) noexcept
{
    BYTE payload[sizeof m_payload];
    memcpy(payload, m_payload, sizeof payload);
    memcpy(m_payload, other.m_payload, sizeof payload);
    memcpy(other.m_payload, payload, sizeof payload);
    std::swap(m_type, other.m_type);
}

void CVariant::LoadBody(CArchive& ar, int type)
{
    SwitchTo(type);
    switch (type) {
    case VALUE_BOOLEAN:
        ar >> m_bool;
        break;
    case VALUE_CHAR:
    case VALUE_BYTE:
        ar >> m_byte;
        break;
    case VALUE_LONG:
        ar >> m_long;
        break;
    case VALUE_FLOAT:
        ar >> m_float;
        break;
    case VALUE_DOUBLE:
        ar >> m_double;
        break;
    case VALUE_INTEGER:
        ar >> m_int;
        break;
    case VALUE_STRING: {
        std::vector<char> bytes(ReadArchiveLength(ar));
        ar.ReadExact(bytes.data(), (UINT)bytes.size());
        // The text ends at the stored length or at its first zero byte.
        *m_pString = CString(bytes.data(), (int)strnlen(bytes.data(), bytes.size()));
        break;
    }
    case VALUE_DATETIME:
        ar.ReadExact(m_pDate, sizeof(SYSTEMTIME));
        break;
    case VALUE_BINARY:
        m_pBinary->SetSize(ReadArchiveLength(ar));
        ar.ReadExact(m_pBinary->GetData(), (UINT)m_pBinary->GetSize());
        break;
    default:
        break;
    }
}

void CVariant::Serialize(CArchive& ar)
{
    DEF_TRY("CVariant::Serialize")
        if (ar.IsStoring()) {
            ar << (int32_t)m_type;
            switch (m_type) {
            case VALUE_BOOLEAN:
                ar << (int32_t)m_bool;
                break;
            case VALUE_CHAR:
            case VALUE_BYTE:
                ar << m_byte;
                break;
            case VALUE_LONG:
                ar << (int32_t)m_long;
                break;
            case VALUE_FLOAT:
                ar << m_float;
                break;
            case VALUE_DOUBLE:
                ar << m_double;
                break;
            case VALUE_INTEGER:
                ar << (int32_t)m_int;
                break;
            case VALUE_STRING:
                WriteString(ar, *m_pString);
                break;
            case VALUE_DATETIME:
                ar.Write(m_pDate, sizeof(SYSTEMTIME));
                break;
            case VALUE_BINARY:
                ar << (int32_t)m_pBinary->GetSize();
                ar.Write(m_pBinary->GetData(), (UINT)m_pBinary->GetSize());
                break;
            default:
                break;
            }
        } else {
            int32_t type = 0;
            ar >> type;
            if (type < VALUE_NULL || type > VALUE_BINARY)
                return;
            // Read into a value of its own: a refused or cut-off body leaves this one as it was.
            CVariant loaded;
            loaded.LoadBody(ar, type);
            Swap(loaded);
        }
    DEF_CATCH_RETHROW
}
