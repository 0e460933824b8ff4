// The date_inc_ builtins: the value broken down as UTC, one field stepped, the fields converted
// back as UTC (overflow rolls over: 31 February is 2 or 3 March), so daylight saving never shifts
// the result. A value or result outside the covered range answers 0.
#include <ctime>

#include "Function/Function_Date.h"

namespace {

enum class DateField { Year, Month, Day, Hour, Minute, Second };

// Steps of this size or more would overflow the fields; they leave the range anyway.
constexpr int64_t kStepLimit = 100000000;

double Increment(double value, DateField field, int64_t amount)
{
    tm fields{};
    if (amount <= -kStepLimit || amount >= kStepLimit || !Date_UtcFields(value, &fields))
        return 0.0;
    const int step = static_cast<int>(amount);
    switch (field) {
    case DateField::Year:
        fields.tm_year += step;
        break;
    case DateField::Month:
        fields.tm_mon += step;
        break;
    case DateField::Day:
        fields.tm_mday += step;
        break;
    case DateField::Hour:
        fields.tm_hour += step;
        break;
    case DateField::Minute:
        fields.tm_min += step;
        break;
    case DateField::Second:
        fields.tm_sec += step;
        break;
    }
    const double stepped = Date_FromSeconds(static_cast<int64_t>(timegm(&fields)));
    tm check{};
    return Date_UtcFields(stepped, &check) ? stepped : 0.0;
}

// date_inc_<field>(date, amount): the amount rounded, or truncated.
void IncrementCall(ScriptValue* result, int32_t argc, const ScriptValue* args, DateField field, int64_t scale,
                   bool truncate)
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const double amount = Function_Real(args, 1);
    const int32_t whole = truncate ? Function_TruncInt32(amount) : Function_RoundInt32(amount);
    Function_SetReal(result, Increment(Function_Real(args, 0), field, static_cast<int64_t>(whole) * scale));
}

}  // namespace

#define DATE_INCREMENT(name, field, scale, truncate)                                                                   \
    FUNCTION_BUILTIN(name)                                                                                             \
    {                                                                                                                  \
        IncrementCall(result, argc, args, DateField::field, scale, truncate);                                          \
    }

DATE_INCREMENT(F_DateIncYear, Year, 1, false)
DATE_INCREMENT(F_DateIncMonth, Month, 1, false)
DATE_INCREMENT(F_DateIncWeek, Day, 7, false)
DATE_INCREMENT(F_DateIncDay, Day, 1, true)
DATE_INCREMENT(F_DateIncHour, Hour, 1, false)
DATE_INCREMENT(F_DateIncMinute, Minute, 1, false)
DATE_INCREMENT(F_DateIncSecond, Second, 1, false)
