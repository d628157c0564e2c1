#include "Units.h"
#include "UtilFn.h"

double unitConvertUnits(double value, int fromUnit, int toUnit)
{
    DEF_TRY("unitConvertUnits")
        // Division by the unit size, not multiplication by its inverse: the results the
        // program shows (0.5 inch -> 49999) come from this order of operations.
        double textUnits;
        switch (fromUnit) {
        case UNIT_TEXTUNIT: textUnits = value; break;
        case UNIT_INCH: textUnits = value / TEXTUNIT_SIZE; break;
        case UNIT_MM: textUnits = value / MM_PER_INCH / TEXTUNIT_SIZE; break;
        case UNIT_POINT: textUnits = value / POINTS_PER_INCH / TEXTUNIT_SIZE; break;
        default: return 0.0;
        }
        switch (toUnit) {
        case UNIT_TEXTUNIT: return textUnits;
        case UNIT_INCH: return textUnits * TEXTUNIT_SIZE;
        case UNIT_MM: return textUnits * TEXTUNIT_SIZE * MM_PER_INCH;
        case UNIT_POINT: return textUnits * TEXTUNIT_SIZE * POINTS_PER_INCH;
        default: return 0.0;
        }
    DEF_CATCH(0.0)
}

int unitConvertToTextunit(double value, int unit)
{
    DEF_TRY("unitConvertToTextunit")
        return DoubleToInt(unitConvertUnits(value, unit, UNIT_TEXTUNIT));
    DEF_CATCH(0)
}

double unitConvertTextunitTo(int textUnits, int unit)
{
    DEF_TRY("unitConvertTextunitTo")
        return unitConvertUnits(textUnits, UNIT_TEXTUNIT, unit);
    DEF_CATCH(0.0)
}

int unitGetDelta(int unit)
{
    DEF_TRY("unitGetDelta")
        switch (unit) {
        case UNIT_INCH: return unitConvertToTextunit(0.005, UNIT_INCH);
        case UNIT_MM: return unitConvertToTextunit(0.5, UNIT_MM);
        case UNIT_POINT: return unitConvertToTextunit(1.0, UNIT_POINT);
        default: return 0;
        }
    DEF_CATCH(0)
}

CString unitGetStrValue(double value, int unit)
{
    DEF_TRY("unitGetStrValue")
        int decimals = unit == UNIT_INCH ? 3 : unit == UNIT_MM ? 2 : 0;
        CString format, text;
        format.Format("%%.%df", decimals);
        text.Format(format, value);
        return text;
    DEF_CATCH(CString())
}
