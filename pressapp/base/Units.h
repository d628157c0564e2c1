// Measurement units. Every geometry of a document is stored in text units (TEXTUNIT),
// 1/100,000 inch; the unit routines convert between them and the units the user picks.
#pragma once
#include <cstdint>
#include "fw.h"

typedef int32_t TEXTUNIT;

// Unit codes, as the units setting of the general options stores them.
enum {
    UNIT_TEXTUNIT = -1,
    UNIT_INCH = 0,
    UNIT_MM = 1,
    UNIT_POINT = 2
};

// Inches per text unit.
constexpr double TEXTUNIT_SIZE = 1e-5;
constexpr double MM_PER_INCH = 25.4;
constexpr double POINTS_PER_INCH = 72.0;

// Truncates toward zero into the int range: values beyond it give INT32_MIN / INT32_MAX,
// NaN gives 0 (a plain conversion of those is undefined).
inline int DoubleToInt(double value)
{
    if (value != value)
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return (int)value;
}

// Converts a value between two unit codes without rounding; an unknown code gives 0.0.
double unitConvertUnits(double value, int fromUnit, int toUnit);
// A value in `unit` as whole text units, truncated toward zero: because 1e-5 is not exact
// in binary, 0.5 inch gives 49999.
int unitConvertToTextunit(double value, int unit);
double unitConvertTextunitTo(int textUnits, int unit);
// The step of a spin control in text units: 0.005 inch, 0.5 mm or 1 point (truncated:
// 499, 1968, 1388); 0 for any other code.
int unitGetDelta(int unit);
// The value with 3 decimals for inches, 2 for millimetres, none for any other code.
CString unitGetStrValue(double value, int unit);
