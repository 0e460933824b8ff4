// The conversions and calendar rules the date builtins share.
#include <cmath>

#include "Function/Function_Date.h"

namespace {

// Day number of 1 January 3001: the first value past the covered range.
constexpr double kDateEnd = 402134.0;

bool IsCovered(double value)
{
    return value >= 0.0 && value < kDateEnd;
}

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

double Date_FromSeconds(int64_t seconds)
{
    return (static_cast<double>(seconds) + 0.5) / DATE_SECONDS_PER_DAY + DATE_UNIX_DAY;
}

bool Date_ToSeconds(double value, int64_t* seconds)
{
    *seconds = 0;
    if (!IsCovered(value))
        return false;
    *seconds = static_cast<int64_t>(std::floor((value - DATE_UNIX_DAY) * DATE_SECONDS_PER_DAY));
    return true;
}

namespace {

// The fields of a covered value through the C library's local or UTC conversion.
bool BreakDown(double value, tm* fields, tm* (*convert)(const time_t*, tm*))
{
    int64_t seconds = 0;
    if (!Date_ToSeconds(value, &seconds))
        return false;
    const time_t moment = static_cast<time_t>(seconds);
    return convert(&moment, fields) != nullptr;
}

}  // namespace

bool Date_LocalFields(double value, tm* fields)
{
    return BreakDown(value, fields, localtime_r);
}

bool Date_UtcFields(double value, tm* fields)
{
    return BreakDown(value, fields, gmtime_r);
}

double Date_FromLocalFields(tm* fields)
{
    fields->tm_isdst = -1;
    fields->tm_wday = -1;  // stays so only when the conversion fails (-1 is also a valid moment)
    const time_t moment = mktime(fields);
    if (fields->tm_wday == -1)
        return DATE_FAILED;
    const double value = Date_FromSeconds(static_cast<int64_t>(moment));
    return IsCovered(value) ? value : DATE_FAILED;
}

bool Date_IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t Date_DaysInMonth(int32_t month, int64_t year)
{
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && Date_IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

bool Date_IsValidDayOfMonth(int64_t day, int64_t month, int64_t year)
{
    if (year < 0 || month < 1 || month > 12)
        return false;
    return day >= 1 && day <= Date_DaysInMonth(static_cast<int32_t>(month), year);
}

int64_t Date_PartOfYear(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    int64_t days = 0;
    for (int32_t m = 1; m < month && m <= 12; ++m)
        days += Date_DaysInMonth(m, year);
    return (((days + day - 1) * 24 + hour) * 60 + minute) * 60 + second;
}
