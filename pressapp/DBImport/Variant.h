// CVariant: one typed database value: a record-table cell, a column value of the wizard's
// result set, or a field name in the archive form of a record table.
//
// A value holds a VALUETYPE code and an 8-byte payload. Scalars (Boolean, Char, Byte, Long,
// Float, Double, Integer) live in the payload's low bytes; a String, a Date/Time and Binary
// data are owned by the value and exist exactly while it has that type. Switching between
// scalar types keeps the payload bytes (reinterpreted, never converted). Copies are deep.
//
// Archive form (little-endian): int32 type code, then by type: nothing (NULL, Error type),
// int32 (Boolean, Long, Integer), 1 byte (Char, Byte), 4 bytes (Float), 8 bytes (Double),
// int32 byte length and the bytes (String), 16 bytes SYSTEMTIME (Date/Time), int32 count and
// the bytes (Binary data).
#pragma once
#include <cstdint>
#include "fw.h"

enum VALUETYPE : int32_t {
    VALUE_NULL = 0,
    VALUE_BOOLEAN = 1,
    VALUE_CHAR = 2,
    VALUE_BYTE = 3,
    VALUE_LONG = 4,
    VALUE_FLOAT = 5,
    VALUE_DOUBLE = 6,
    VALUE_INTEGER = 7,
    VALUE_STRING = 8,
    VALUE_DATETIME = 9,
    VALUE_BINARY = 10,
    VALUE_ERROR = 11
};

class CVariant : public CObject {
public:
    CVariant();
    CVariant(char value);
    CVariant(long value);
    CVariant(float value);
    CVariant(double value);
    CVariant(int value);
    CVariant(LPCTSTR text);
    CVariant(const CString& text);
    CVariant(const SYSTEMTIME& date);
    CVariant(const CByteArray& bytes);
    CVariant(const CVariant& other);
    // Moves hand the payload over; the source is left with this value's old contents.
    CVariant(CVariant&& other) noexcept;
    ~CVariant() override;

    CVariant& operator=(char value);
    CVariant& operator=(long value);
    CVariant& operator=(float value);
    CVariant& operator=(double value);
    CVariant& operator=(int value);
    CVariant& operator=(BYTE value);
    CVariant& operator=(LPCTSTR text);
    CVariant& operator=(const CString& text);
    CVariant& operator=(const SYSTEMTIME& date);
    CVariant& operator=(const CByteArray& bytes);
    CVariant& operator=(const CVariant& other);
    CVariant& operator=(CVariant&& other) noexcept;

    // Switches the value to `type`, freeing an owned payload the new type does not use and
    // creating an empty one the new type needs. Switching to the current type changes nothing.
    CVariant& PreExchange(int type);
    void SetNull();
    int GetType() const { return m_type; }

    // Typed access: direct references into the payload, which the caller may read or write.
    // A NULL value first becomes the access's type. So does a value whose payload cannot
    // serve the access: a String, Date/Time or Binary value asked for a scalar, or any other
    // type asked for a String, Date/Time or Binary data (its old payload is dropped). Scalar
    // types serve each other's scalar access by reinterpreting the bytes.
    char& GetCharRef();
    BYTE& GetByteRef();
    long& GetLongRef();
    float& GetFloatRef();
    double& GetDoubleRef();
    // Also the access for Boolean values; a NULL value reached this way becomes Integer.
    int& GetIntRef();
    LPCTSTR GetLPCTSTR();
    CString& GetStringRef();
    SYSTEMTIME& GetDateRef();
    CByteArray& GetBinaryRef();
    // The owned bytes of a Binary value; an empty array for any other type.
    const CByteArray& GetBinaryRef() const;

    // The display text: "TRUE"/"FALSE", the character, numbers in decimal ("%f" for Float and
    // Double), the text, "year:month:day hour:minute:second", "Binary data"; empty for NULL,
    // Error type and unknown codes.
    CString GetString() const;

    // Stores the archive form, or loads it. A stored code outside 0..10 is consumed and
    // leaves the value as it was. Damaged input (a negative length, or a length or count
    // beyond the bytes left) is refused with CArchiveException::badIndex; a failed load
    // leaves the value as it was, and every failure is logged and passed on to the caller.
    void Serialize(CArchive& ar) override;

    // The type's display name ("NULL", "Boolean", ... "Error type"); empty for an unknown code.
    static const char* GetTypeName(int type);

private:
    void Swap(CVariant& other) noexcept;
    static bool IsOwnedType(int type) { return type == VALUE_STRING || type == VALUE_DATETIME || type == VALUE_BINARY; }
    // PreExchange without the guard: throws when a payload cannot be created.
    void SwitchTo(int type);
    // Switches to `type` for a scalar access when the payload cannot serve it.
    void PrepareScalarAccess(int type);
    void LoadBody(CArchive& ar, int type);

    union {
        BOOL m_bool;
        char m_char;
        BYTE m_byte;
        long m_long;
        float m_float;
        double m_double;
        int m_int;
        CString* m_pString;
        SYSTEMTIME* m_pDate;
        CByteArray* m_pBinary;
        BYTE m_payload[8];
    };
    int32_t m_type = VALUE_NULL;
};
