// The date_inc_ builtins: the value broken down as UTC, one field stepped, the fields converted
// back as UTC (overflow rolls over: 31 February is 2 or 3 March), so daylight saving never shifts
// the result. A value or result outside the covered range answers 0.
#include <ctime>

#include "Function/Function_Date.h"

namespace {

// Steps of this size or more would overflow the fields; they leave the range anyway.
constexpr int64_t kStepLimit = 100000000;

// The date with one field (a member of tm) stepped by amount.
double Increment(double value, int tm::*field, int64_t amount)
{
    tm fields{};
    if (amount <= -kStepLimit || amount >= kStepLimit || !Date_UtcFields(value, &fields))
        return 0.0;
    fields.*field += static_cast<int>(amount);
    const double stepped = Date_FromSeconds(static_cast<int64_t>(timegm(&fields)));
    tm check{};
    return Date_UtcFields(stepped, &check) ? stepped : 0.0;
}

// date_inc_<field>(date, amount): the amount rounded, or truncated.
void IncrementCall(ScriptValue* result, int32_t argc, const ScriptValue* args, int tm::*field, int64_t scale,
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
        IncrementCall(result, argc, args, &tm::field, scale, truncate);                                                \
    }

DATE_INCREMENT(F_DateIncYear, tm_year, 1, false)
DATE_INCREMENT(F_DateIncMonth, tm_mon, 1, false)
DATE_INCREMENT(F_DateIncWeek, tm_mday, 7, false)
DATE_INCREMENT(F_DateIncDay, tm_mday, 1, true)
DATE_INCREMENT(F_DateIncHour, tm_hour, 1, false)
DATE_INCREMENT(F_DateIncMinute, tm_min, 1, false)
DATE_INCREMENT(F_DateIncSecond, tm_sec, 1, false)
