// The date builtins that make values from the clock or from fields, and the field tests.
#include <cmath>
#include <ctime>

#include "Function/Function_Date.h"

namespace {

// Fields beyond this size are refused before they reach the int fields of the conversion.
constexpr int64_t kFieldLimit = 100000000;

double CurrentValue()
{
    return Date_FromSeconds(static_cast<int64_t>(std::time(nullptr)));
}

// The value of local fields (month 1 to 12); DATE_FAILED when one is out of all reason or the
// moment is not covered.
double FromLocal(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    for (const int64_t field : {year, month, day, hour, minute, second})
        if (field < -kFieldLimit || field > kFieldLimit)
            return DATE_FAILED;
    tm fields{};
    fields.tm_year = static_cast<int>(year - 1900);
    fields.tm_mon = static_cast<int>(month - 1);
    fields.tm_mday = static_cast<int>(day);
    fields.tm_hour = static_cast<int>(hour);
    fields.tm_min = static_cast<int>(minute);
    fields.tm_sec = static_cast<int>(second);
    return Date_FromLocalFields(&fields);
}

int64_t Rounded(const ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i));
}

int64_t Truncated(const ScriptValue* args, int32_t i)
{
    return Function_TruncInt32(Function_Real(args, i));
}

// Exactly `count` arguments, each a number with an integer value (out[i]).
bool IntegralArgs(int32_t argc, const ScriptValue* args, int32_t count, int64_t* out)
{
    if (argc != count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!Function_IsNumber(&args[i]))
            return false;
        const double x = Function_Real(args, i);
        if (!(std::fabs(x) < 1e15) || std::trunc(x) != x)
            return false;
        out[i] = static_cast<int64_t>(x);
    }
    return true;
}

bool IsValidTime(int64_t hour, int64_t minute, int64_t second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

}  // namespace

FUNCTION_BUILTIN(F_DateCurrentDatetime)
{
    Function_SetReal(result, CurrentValue());
}

// The date and the time builtins keep the whole value, as games expect of them.
FUNCTION_BUILTIN(F_DateCurrentDate)
{
    Function_SetReal(result, CurrentValue());
}

FUNCTION_BUILTIN(F_DateCurrentTime)
{
    Function_SetReal(result, CurrentValue());
}

FUNCTION_BUILTIN(F_DateCreateDatetime)
{
    if (!Function_ArgCountIs(argc, 6))
        return;
    const int64_t year = Rounded(args, 0);
    // Years before 1900 are taken as 1900.
    Function_SetReal(result, FromLocal(year < 1900 && year != INT32_MIN ? 1900 : year, Truncated(args, 1),
                                       Truncated(args, 2), Truncated(args, 3), Truncated(args, 4), Truncated(args, 5)));
}

FUNCTION_BUILTIN(F_DateCreateDate)
{
    if (!Function_ArgCountIs(argc, 3))
        return;
    Function_SetReal(result, FromLocal(Rounded(args, 0), Rounded(args, 1), Rounded(args, 2), 0, 0, 0));
}

// A time of day on day 0, whatever the time zone.
FUNCTION_BUILTIN(F_DateCreateTime)
{
    if (!Function_ArgCountIs(argc, 3))
        return;
    const double seconds = static_cast<double>(Rounded(args, 0)) * 3600.0 +
                           static_cast<double>(Rounded(args, 1)) * 60.0 + static_cast<double>(Rounded(args, 2));
    Function_SetReal(result, seconds / DATE_SECONDS_PER_DAY);
}

FUNCTION_BUILTIN(F_DateValidDatetime)
{
    int64_t f[6] = {};
    Function_SetFlag(result, IntegralArgs(argc, args, 6, f) && Date_IsValidDayOfMonth(f[2], f[1], f[0]) &&
                                 IsValidTime(f[3], f[4], f[5]));
}

FUNCTION_BUILTIN(F_DateValidDate)
{
    int64_t f[3] = {};
    Function_SetFlag(result, IntegralArgs(argc, args, 3, f) && Date_IsValidDayOfMonth(f[2], f[1], f[0]));
}

FUNCTION_BUILTIN(F_DateValidTime)
{
    int64_t f[3] = {};
    Function_SetFlag(result, IntegralArgs(argc, args, 3, f) && IsValidTime(f[0], f[1], f[2]));
}
