#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "ArchiveBytes.h"
#include "Variant.h"

namespace {

SYSTEMTIME July4th()
{
    SYSTEMTIME t = {};
    t.wYear = 2003;
    t.wMonth = 7;
    t.wDayOfWeek = 5;
    t.wDay = 4;
    t.wHour = 9;
    t.wMinute = 5;
    return t;
}

CByteArray& Bytes(std::initializer_list<BYTE> bytes)
{
    static CByteArray array;
    array.RemoveAll();
    for (BYTE b : bytes)
        array.Add(b);
    return array;
}

std::vector<BYTE> Stored(CVariant& value)
{
    return StoreBytes([&](CArchive& ar) { value.Serialize(ar); });
}

// Loads `bytes` into `value`; returns the archive's remaining byte count afterwards.
ULONGLONG Load(CVariant& value, const std::vector<BYTE>& bytes)
{
    LoadArchive in(bytes);
    value.Serialize(in.ar());
    return in.Remaining();
}

CVariant Loaded(const std::vector<BYTE>& bytes)
{
    CVariant value;
    Load(value, bytes);
    return value;
}

const std::vector<BYTE> kDateBytes = {0xD3, 0x07, 7, 0, 5, 0, 4, 0, 9, 0, 5, 0, 0, 0, 0, 0};

}  // namespace

TEST(Variant, ConstructorsSetTypeAndDisplay)
{
    const struct {
        const char* label;
        std::function<CVariant()> make;
        int type;
        const char* text;
    } cases[] = {
        {"none", [] { return CVariant(); }, VALUE_NULL, ""},
        {"char", [] { return CVariant('x'); }, VALUE_CHAR, "x"},
        {"long", [] { return CVariant(-5L); }, VALUE_LONG, "-5"},
        {"float", [] { return CVariant(2.5f); }, VALUE_FLOAT, "2.500000"},
        {"double", [] { return CVariant(-1.25); }, VALUE_DOUBLE, "-1.250000"},
        {"int", [] { return CVariant(7); }, VALUE_INTEGER, "7"},
        {"LPCTSTR", [] { return CVariant("abc"); }, VALUE_STRING, "abc"},
        {"null LPCTSTR", [] { return CVariant((LPCTSTR) nullptr); }, VALUE_STRING, ""},
        {"CString", [] { return CVariant(CString("def")); }, VALUE_STRING, "def"},
        {"SYSTEMTIME", [] { return CVariant(July4th()); }, VALUE_DATETIME, "2003:7:4 9:5:0"},
        {"CByteArray", [] { return CVariant(Bytes({1, 2})); }, VALUE_BINARY, "Binary data"},
        {"copy", [] { CVariant s("copied"); return CVariant(s); }, VALUE_STRING, "copied"},
    };
    for (const auto& c : cases) {
        CVariant v = c.make();
        EXPECT_EQ(c.type, v.GetType()) << c.label;
        EXPECT_STREQ(c.text, v.GetString()) << c.label;
    }
}

TEST(Variant, AssignmentsSetTypeAndDisplay)
{
    const struct {
        const char* label;
        std::function<void(CVariant&)> assign;
        int type;
        const char* text;
    } cases[] = {
        {"char", [](CVariant& v) { v = 'q'; }, VALUE_CHAR, "q"},
        {"long", [](CVariant& v) { v = 123456L; }, VALUE_LONG, "123456"},
        {"float", [](CVariant& v) { v = 0.5f; }, VALUE_FLOAT, "0.500000"},
        {"double", [](CVariant& v) { v = 3.0; }, VALUE_DOUBLE, "3.000000"},
        {"int", [](CVariant& v) { v = -9; }, VALUE_INTEGER, "-9"},
        {"BYTE", [](CVariant& v) { v = (BYTE)200; }, VALUE_BYTE, "200"},
        {"LPCTSTR", [](CVariant& v) { v = "text"; }, VALUE_STRING, "text"},
        {"CString", [](CVariant& v) { v = CString("more"); }, VALUE_STRING, "more"},
        {"SYSTEMTIME", [](CVariant& v) { v = July4th(); }, VALUE_DATETIME, "2003:7:4 9:5:0"},
        {"CByteArray", [](CVariant& v) { v = Bytes({9}); }, VALUE_BINARY, "Binary data"},
        {"CVariant", [](CVariant& v) { v = CVariant(4.25); }, VALUE_DOUBLE, "4.250000"},
    };
    for (const auto& c : cases) {
        // From a String start, so that every assignment also frees the owned text.
        CVariant v("start");
        c.assign(v);
        EXPECT_EQ(c.type, v.GetType()) << c.label;
        EXPECT_STREQ(c.text, v.GetString()) << c.label;
    }
}

TEST(Variant, BooleanDisplay)
{
    const struct { int32_t payload; const char* text; } cases[] = {{5, "TRUE"}, {1, "TRUE"}, {0, "FALSE"}, {-1, "TRUE"}};
    for (const auto& c : cases) {
        CVariant v = Loaded(Concat({Int32(VALUE_BOOLEAN), Int32(c.payload)}));
        EXPECT_EQ(VALUE_BOOLEAN, v.GetType()) << c.payload;
        EXPECT_STREQ(c.text, v.GetString()) << c.payload;
        CVariant copy(v);
        EXPECT_EQ(VALUE_BOOLEAN, copy.GetType()) << c.payload;
        EXPECT_EQ(c.payload, copy.GetIntRef()) << c.payload;
    }
}

TEST(Variant, ArchiveFormRoundTrips)
{
    CVariant boolean = Loaded(Concat({Int32(VALUE_BOOLEAN), Int32(1)}));
    CVariant error;
    error.PreExchange(VALUE_ERROR);
    CVariant byte;
    byte = (BYTE)200;
    const struct {
        const char* label;
        CVariant value;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"NULL", CVariant(), {0, 0, 0, 0}},
        {"String abc", CVariant("abc"), {8, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x62, 0x63}},
        {"empty String", CVariant(""), {8, 0, 0, 0, 0, 0, 0, 0}},
        {"Char", CVariant('A'), {2, 0, 0, 0, 0x41}},
        {"Boolean", boolean, {1, 0, 0, 0, 1, 0, 0, 0}},
        {"Byte", byte, {3, 0, 0, 0, 200}},
        {"Long", CVariant(-2L), {4, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"Float", CVariant(2.5f), {5, 0, 0, 0, 0, 0, 0x20, 0x40}},
        {"Double", CVariant(1.5), {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"Integer", CVariant(258), {7, 0, 0, 0, 2, 1, 0, 0}},
        {"Date/Time", CVariant(July4th()), Concat({Int32(9), kDateBytes})},
        {"Binary", CVariant(Bytes({1, 2, 3})), {10, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}},
        {"Error type", error, {11, 0, 0, 0}},
    };
    for (auto& c : cases) {
        CVariant value(c.value);
        EXPECT_EQ(c.bytes, Stored(value)) << c.label;
        if (c.value.GetType() == VALUE_ERROR)
            continue;  // a stored Error type loads as "leave the value alone"
        CVariant back("previous");
        EXPECT_EQ(0u, Load(back, c.bytes)) << c.label;
        EXPECT_EQ(c.value.GetType(), back.GetType()) << c.label;
        EXPECT_STREQ(c.value.GetString(), back.GetString()) << c.label;
        EXPECT_EQ(c.bytes, Stored(back)) << c.label;
    }
}

TEST(Variant, LoadingAnUnknownCodeLeavesTheValue)
{
    for (int32_t code : {11, 99, -1}) {
        CVariant v("keep");
        LoadArchive in(Concat({Int32(code), Int32(42)}));
        v.Serialize(in.ar());
        EXPECT_EQ(4u, in.Remaining()) << code;
        EXPECT_EQ(VALUE_STRING, v.GetType()) << code;
        EXPECT_STREQ("keep", v.GetString()) << code;

        CVariant empty;
        Load(empty, Int32(code));
        EXPECT_EQ(VALUE_NULL, empty.GetType()) << code;
    }
}

TEST(Variant, LoadedStringEndsAtFirstZeroByte)
{
    LoadArchive in({8, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 0, 'c', 0x55});
    CVariant v;
    v.Serialize(in.ar());
    EXPECT_STREQ("ab", v.GetString());
    EXPECT_EQ(2, v.GetStringRef().GetLength());
    EXPECT_EQ(1u, in.Remaining());
}

TEST(Variant, DamagedInputIsRefusedAndLeavesTheValue)
{
    const struct {
        const char* label;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"String of negative length", Concat({Int32(8), Int32(-1), {'a'}}), CArchiveException::badIndex},
        {"String longer than the rest", Concat({Int32(8), Int32(5), {'a', 'b'}}), CArchiveException::badIndex},
        {"String of huge length", Concat({Int32(8), Int32(0x7FFFFFFF)}), CArchiveException::badIndex},
        {"Binary of huge count", Concat({Int32(10), Int32(0x40000000), {1}}), CArchiveException::badIndex},
        {"Binary of negative count", Concat({Int32(10), Int32(-5)}), CArchiveException::badIndex},
        {"Double cut short", Concat({Int32(6), {0, 0, 0}}), CArchiveException::endOfFile},
        {"Date cut short", Concat({Int32(9), {1, 2, 3, 4, 5}}), CArchiveException::endOfFile},
        {"String without length", Int32(8), CArchiveException::endOfFile},
        {"code cut short", {8, 0}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        CVariant v("keep");
        try {
            Load(v, c.bytes);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(c.cause, e.m_cause) << c.label;
        }
        EXPECT_EQ(VALUE_STRING, v.GetType()) << c.label;
        EXPECT_STREQ("keep", v.GetString()) << c.label;
    }
}

TEST(Variant, PreExchangeFreesAndCreatesOwnedPayloads)
{
    CVariant v("text");
    v.SetNull();
    EXPECT_EQ(VALUE_NULL, v.GetType());
    EXPECT_STREQ("", v.GetString());
    EXPECT_STREQ("", v.GetLPCTSTR());
    EXPECT_EQ(VALUE_STRING, v.GetType());

    // Switching to the type the value has keeps its payload.
    v = "same";
    v.PreExchange(VALUE_STRING);
    EXPECT_STREQ("same", v.GetString());

    v.PreExchange(VALUE_DATETIME);
    EXPECT_EQ(0, v.GetDateRef().wYear);
    v.PreExchange(VALUE_BINARY);
    EXPECT_EQ(0, v.GetBinaryRef().GetSize());
}

TEST(Variant, TypedAccessOnNullTakesTheAccessType)
{
    const struct {
        const char* label;
        std::function<void(CVariant&)> access;
        int type;
    } cases[] = {
        {"GetCharRef", [](CVariant& v) { EXPECT_EQ(0, v.GetCharRef()); }, VALUE_CHAR},
        {"GetByteRef", [](CVariant& v) { EXPECT_EQ(0, v.GetByteRef()); }, VALUE_BYTE},
        {"GetLongRef", [](CVariant& v) { EXPECT_EQ(0, v.GetLongRef()); }, VALUE_LONG},
        {"GetFloatRef", [](CVariant& v) { EXPECT_EQ(0.0f, v.GetFloatRef()); }, VALUE_FLOAT},
        {"GetDoubleRef", [](CVariant& v) { EXPECT_EQ(0.0, v.GetDoubleRef()); }, VALUE_DOUBLE},
        {"GetIntRef", [](CVariant& v) { EXPECT_EQ(0, v.GetIntRef()); }, VALUE_INTEGER},
        {"GetLPCTSTR", [](CVariant& v) { EXPECT_STREQ("", v.GetLPCTSTR()); }, VALUE_STRING},
        {"GetStringRef", [](CVariant& v) { EXPECT_TRUE(v.GetStringRef().IsEmpty()); }, VALUE_STRING},
        {"GetDateRef", [](CVariant& v) { EXPECT_EQ(0, v.GetDateRef().wMonth); }, VALUE_DATETIME},
        {"GetBinaryRef", [](CVariant& v) { EXPECT_EQ(0, v.GetBinaryRef().GetSize()); }, VALUE_BINARY},
    };
    for (const auto& c : cases) {
        CVariant v;
        c.access(v);
        EXPECT_EQ(c.type, v.GetType()) << c.label;
    }
}

TEST(Variant, ReferencesWriteThePayload)
{
    CVariant v;
    v.GetIntRef() = 41;
    ++v.GetIntRef();
    EXPECT_STREQ("42", v.GetString());
    CVariant s;
    s.GetStringRef() = "written";
    EXPECT_STREQ("written", s.GetString());
    CVariant d;
    d.GetDateRef() = July4th();
    EXPECT_STREQ("2003:7:4 9:5:0", d.GetString());
    CVariant b;
    b.GetBinaryRef().Add(7);
    EXPECT_EQ((std::vector<BYTE>{10, 0, 0, 0, 1, 0, 0, 0, 7}), Stored(b));
}

TEST(Variant, ScalarCodesReinterpretTheirBytes)
{
    CVariant v(0x41424344);
    v.PreExchange(VALUE_CHAR);
    EXPECT_EQ('D', v.GetCharRef());
    EXPECT_STREQ("D", v.GetString());
    v.PreExchange(VALUE_LONG);
    EXPECT_EQ(0x41424344, v.GetLongRef());
    // A scalar access on another scalar type gives the bytes, without changing the type.
    EXPECT_EQ(0x44, v.GetByteRef());
    EXPECT_EQ(VALUE_LONG, v.GetType());
}

TEST(Variant, AccessNeverTakesAnotherTypesBytesForAPointer)
{
    // A scalar value asked for an owned payload becomes that type, empty.
    CVariant number(123456);
    EXPECT_STREQ("", number.GetLPCTSTR());
    EXPECT_EQ(VALUE_STRING, number.GetType());
    CVariant longValue(99L);
    EXPECT_EQ(0, longValue.GetDateRef().wYear);
    EXPECT_EQ(VALUE_DATETIME, longValue.GetType());
    CVariant real(2.0);
    EXPECT_EQ(0, real.GetBinaryRef().GetSize());
    EXPECT_EQ(VALUE_BINARY, real.GetType());

    // An owned value asked for another owned payload, or for a scalar, drops its own.
    CVariant text("abc");
    EXPECT_EQ(0, text.GetDateRef().wDay);
    EXPECT_EQ(VALUE_DATETIME, text.GetType());
    CVariant date(July4th());
    EXPECT_EQ(0, date.GetIntRef());
    EXPECT_EQ(VALUE_INTEGER, date.GetType());
    CVariant bytes(Bytes({1, 2, 3}));
    EXPECT_STREQ("", bytes.GetLPCTSTR());
    EXPECT_EQ(VALUE_STRING, bytes.GetType());

    // The read-only binary access changes nothing.
    const CVariant constText("abc");
    EXPECT_EQ(0, constText.GetBinaryRef().GetSize());
    EXPECT_EQ(VALUE_STRING, constText.GetType());
}

TEST(Variant, CopiesAreDeep)
{
    CVariant text("one");
    CVariant copy(text);
    copy.GetStringRef() = "two";
    EXPECT_STREQ("one", text.GetString());

    CVariant bytes(Bytes({1, 2}));
    CVariant other;
    other = bytes;
    other.GetBinaryRef().Add(3);
    EXPECT_EQ(2, bytes.GetBinaryRef().GetSize());
    EXPECT_EQ(3, other.GetBinaryRef().GetSize());

    CVariant& alias = bytes;
    bytes = alias;
    EXPECT_EQ(2, bytes.GetBinaryRef().GetSize());

    CVariant date(July4th());
    CVariant dateCopy;
    dateCopy = date;
    dateCopy.GetDateRef().wYear = 1999;
    EXPECT_EQ(2003, date.GetDateRef().wYear);
}

TEST(Variant, TypeNames)
{
    const char* expected[] = {"NULL", "Boolean", "Char", "Byte", "Long", "Float", "Double", "Integer", "String",
                              "Date/Time", "Binary data", "Error type"};
    for (int type = 0; type < 12; ++type)
        EXPECT_STREQ(expected[type], CVariant::GetTypeName(type)) << type;
    EXPECT_STREQ("", CVariant::GetTypeName(12));
    EXPECT_STREQ("", CVariant::GetTypeName(-1));
}
