// The builtins that take a value apart in local time: its fields, its place in the year and its
// calendar. A value outside the covered range answers 0.
#include <ctime>

#include "Function/Function_Date.h"

namespace {

// The local fields of the one date argument; false (result left 0) when they cannot be had.
bool LocalArg(int32_t argc, const ScriptValue* args, tm* fields)
{
    return Function_ArgCountIs(argc, 1) && Date_LocalFields(Function_Real(args, 0), fields);
}

// Seconds from the start of the local year; day 1 of the month shifted by `dayShift`.
int64_t SecondsOfYear(const tm& f, int32_t dayShift)
{
    return Date_PartOfYear(f.tm_year + 1900LL, f.tm_mon + 1, f.tm_mday + dayShift, f.tm_hour, f.tm_min, f.tm_sec);
}

void SetCount(ScriptValue* result, int64_t value)
{
    Function_SetReal(result, static_cast<double>(value));
}

}  // namespace

#define DATE_LOCAL_GETTER(name, expression)                                                                            \
    FUNCTION_BUILTIN(name)                                                                                             \
    {                                                                                                                  \
        tm f{};                                                                                                        \
        if (LocalArg(argc, args, &f))                                                                                  \
            SetCount(result, (expression));                                                                            \
    }

DATE_LOCAL_GETTER(F_DateGetYear, f.tm_year + 1900LL)
DATE_LOCAL_GETTER(F_DateGetMonth, f.tm_mon + 1)
// Week 0 is 1 to 7 January.
DATE_LOCAL_GETTER(F_DateGetWeek, f.tm_yday / 7)
DATE_LOCAL_GETTER(F_DateGetDay, f.tm_mday)
DATE_LOCAL_GETTER(F_DateGetHour, f.tm_hour)
DATE_LOCAL_GETTER(F_DateGetMinute, f.tm_min)
DATE_LOCAL_GETTER(F_DateGetSecond, f.tm_sec)
DATE_LOCAL_GETTER(F_DateGetWeekday, f.tm_wday)
// 1 for 1 January.
DATE_LOCAL_GETTER(F_DateGetDayOfYear, SecondsOfYear(f, 1) / 86400)
// 0 for the first hour of 1 January.
DATE_LOCAL_GETTER(F_DateGetHourOfYear, SecondsOfYear(f, 0) / 3600)
DATE_LOCAL_GETTER(F_DateGetMinuteOfYear, SecondsOfYear(f, 0) / 60)
DATE_LOCAL_GETTER(F_DateGetSecondOfYear, SecondsOfYear(f, 0))
DATE_LOCAL_GETTER(F_DateDaysInMonth, Date_DaysInMonth(f.tm_mon + 1, f.tm_year + 1900LL))
DATE_LOCAL_GETTER(F_DateDaysInYear, Date_IsLeapYear(f.tm_year + 1900LL) ? 366 : 365)
DATE_LOCAL_GETTER(F_DateLeapYear, Date_IsLeapYear(f.tm_year + 1900LL) ? 1 : 0)

FUNCTION_BUILTIN(F_DateIsToday)
{
    tm f{};
    if (!LocalArg(argc, args, &f))
        return;
    tm now{};
    const time_t moment = std::time(nullptr);
    if (localtime_r(&moment, &now) != nullptr)
        Function_SetFlag(result, f.tm_year == now.tm_year && f.tm_mon == now.tm_mon && f.tm_yday == now.tm_yday);
}
