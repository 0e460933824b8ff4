// The spans between two values, their comparisons and the day and the time of day of one value: plain
// arithmetic on the reals, with no time zone.
#include <cmath>

#include "Function/Function_Date.h"

namespace {

// |date1 - date2| times `scale`.
void Span(ScriptValue* result, int32_t argc, const ScriptValue* args, double scale)
{
    if (Function_ArgCountIs(argc, 2))
        Function_SetReal(result, std::fabs(Function_Real(args, 0) - Function_Real(args, 1)) * scale);
}

double FractionOf(double x)
{
    return x - std::trunc(x);
}

// 0 when equal, 1 when a is larger, -1 otherwise, of what `take` keeps of each.
void Compare(ScriptValue* result, int32_t argc, const ScriptValue* args, double (*take)(double))
{
    if (!Function_ArgCountIs(argc, 2))
        return;
    const double a = take(Function_Real(args, 0));
    const double b = take(Function_Real(args, 1));
    Function_SetReal(result, a == b ? 0.0 : (a > b ? 1.0 : -1.0));
}

double Whole(double x)
{
    return x;
}

double DayOf(double x)
{
    return std::trunc(x);
}

}  // namespace

FUNCTION_BUILTIN(F_DateYearSpan)
{
    Span(result, argc, args, 1.0 / 365.25);
}

FUNCTION_BUILTIN(F_DateMonthSpan)
{
    Span(result, argc, args, 12.0 / 365.25);
}

FUNCTION_BUILTIN(F_DateWeekSpan)
{
    Span(result, argc, args, 1.0 / 7.0);
}

FUNCTION_BUILTIN(F_DateDaySpan)
{
    Span(result, argc, args, 1.0);
}

FUNCTION_BUILTIN(F_DateHourSpan)
{
    Span(result, argc, args, 24.0);
}

FUNCTION_BUILTIN(F_DateMinuteSpan)
{
    Span(result, argc, args, 1440.0);
}

FUNCTION_BUILTIN(F_DateSecondSpan)
{
    Span(result, argc, args, 86400.0);
}

FUNCTION_BUILTIN(F_DateCompareDatetime)
{
    Compare(result, argc, args, Whole);
}

FUNCTION_BUILTIN(F_DateCompareDate)
{
    Compare(result, argc, args, DayOf);
}

FUNCTION_BUILTIN(F_DateCompareTime)
{
    Compare(result, argc, args, FractionOf);
}

FUNCTION_BUILTIN(F_DateDateOf)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, std::trunc(Function_Real(args, 0)));
}

FUNCTION_BUILTIN(F_DateTimeOf)
{
    if (Function_ArgCountIs(argc, 1))
        Function_SetReal(result, FractionOf(Function_Real(args, 0)));
}
