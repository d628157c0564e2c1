#include <gtest/gtest.h>
#include "Units.h"

TEST(Units, ConvertToTextunitTruncates)
{
    const struct { double value; int unit; int expected; } cases[] = {
        {0.5, UNIT_INCH, 49999}, {1, UNIT_INCH, 99999}, {1, UNIT_MM, 3937}, {72, UNIT_POINT, 99999},
        {1234, UNIT_TEXTUNIT, 1234}, {-0.5, UNIT_INCH, -49999}, {1, 3, 0}, {1, -2, 0},
        {1e10, UNIT_INCH, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, unitConvertToTextunit(c.value, c.unit)) << c.value << " in unit " << c.unit;
}

TEST(Units, ConvertUnitsTable)
{
    const struct { double value; int from, to; double expected; } cases[] = {
        {50000, UNIT_TEXTUNIT, UNIT_INCH, 0.5}, {1, UNIT_INCH, UNIT_MM, 25.4}, {1, UNIT_INCH, UNIT_POINT, 72},
        {25.4, UNIT_MM, UNIT_INCH, 1}, {36, UNIT_POINT, UNIT_TEXTUNIT, 50000}, {1, UNIT_INCH, 7, 0},
        {1, 7, UNIT_INCH, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, unitConvertUnits(c.value, c.from, c.to), 1e-9)
            << c.value << " from " << c.from << " to " << c.to;
    EXPECT_DOUBLE_EQ(0.5, unitConvertTextunitTo(50000, UNIT_INCH));
    EXPECT_DOUBLE_EQ(50000, unitConvertTextunitTo(50000, UNIT_TEXTUNIT));
}

TEST(Units, SpinStepPerUnit)
{
    const struct { int unit; int expected; } cases[] = {
        {UNIT_INCH, 499}, {UNIT_MM, 1968}, {UNIT_POINT, 1388}, {UNIT_TEXTUNIT, 0}, {5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, unitGetDelta(c.unit)) << "unit " << c.unit;
}

TEST(Units, StrValueDecimalsPerUnit)
{
    const struct { double value; int unit; const char* expected; } cases[] = {
        {0.49999, UNIT_INCH, "0.500"}, {1.23456, UNIT_MM, "1.23"}, {12.6, UNIT_POINT, "13"},
        {49999.4, UNIT_TEXTUNIT, "49999"}, {2.4, 9, "2"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, unitGetStrValue(c.value, c.unit)) << c.value << " in unit " << c.unit;
}
