// The date builtins of the "Misc.." family. A date-time value is a real counting days since
// 30 December 1899 00:00 (25569 is 1 January 1970 00:00 UTC): the whole number is the day, the
// fraction the time of day. The builtins convert between it and seconds since 1970 (64-bit) and
// take it apart in the local time zone (TZ), except the increments, which step UTC fields. Values
// from 0 to the end of the year 3000 are covered; outside, a creation answers DATE_FAILED, the
// getters and increments 0 and the strings "invalid time".
#pragma once

#include <cstdint>
#include <ctime>

#include "Function/Function_Args.h"

constexpr double DATE_UNIX_DAY = 25569.0;
constexpr double DATE_SECONDS_PER_DAY = 86400.0;
// The value of a creation that fails: one second before 1970, less half a second.
constexpr double DATE_FAILED = DATE_UNIX_DAY - 0.5 / DATE_SECONDS_PER_DAY;

// (seconds + 0.5) / 86400 + 25569: the half second makes the way back land on the same second.
double Date_FromSeconds(int64_t seconds);
// (value - 25569) * 86400 rounded down to whole seconds; false (and 0) for a value outside the
// covered range (NaN included).
bool Date_ToSeconds(double value, int64_t* seconds);
// The local / UTC fields of a covered value; false outside the range.
bool Date_LocalFields(double value, tm* fields);
bool Date_UtcFields(double value, tm* fields);
// The value of local fields (tm_isdst -1 lets the conversion decide; overflowing fields roll over);
// DATE_FAILED when the conversion fails or the moment is not covered.
double Date_FromLocalFields(tm* fields);

bool Date_IsLeapYear(int64_t year);
// Days of month 1 to 12 in that year; 0 for another month.
int32_t Date_DaysInMonth(int32_t month, int64_t year);
// False for a negative year; else whether month is 1 to 12 and day lies in that month.
bool Date_IsValidDayOfMonth(int64_t day, int64_t month, int64_t year);
// Seconds from the start of the year to that moment (month 1 to 12, day from 1).
int64_t Date_PartOfYear(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

// Creation and tests.
FUNCTION_BUILTIN(F_DateCurrentDatetime);
FUNCTION_BUILTIN(F_DateCurrentDate);
FUNCTION_BUILTIN(F_DateCurrentTime);
FUNCTION_BUILTIN(F_DateCreateDatetime);
FUNCTION_BUILTIN(F_DateCreateDate);
FUNCTION_BUILTIN(F_DateCreateTime);
FUNCTION_BUILTIN(F_DateValidDatetime);
FUNCTION_BUILTIN(F_DateValidDate);
FUNCTION_BUILTIN(F_DateValidTime);
// Steps in UTC fields.
FUNCTION_BUILTIN(F_DateIncYear);
FUNCTION_BUILTIN(F_DateIncMonth);
FUNCTION_BUILTIN(F_DateIncWeek);
FUNCTION_BUILTIN(F_DateIncDay);
FUNCTION_BUILTIN(F_DateIncHour);
FUNCTION_BUILTIN(F_DateIncMinute);
FUNCTION_BUILTIN(F_DateIncSecond);
// Local fields.
FUNCTION_BUILTIN(F_DateGetYear);
FUNCTION_BUILTIN(F_DateGetMonth);
FUNCTION_BUILTIN(F_DateGetWeek);
FUNCTION_BUILTIN(F_DateGetDay);
FUNCTION_BUILTIN(F_DateGetHour);
FUNCTION_BUILTIN(F_DateGetMinute);
FUNCTION_BUILTIN(F_DateGetSecond);
FUNCTION_BUILTIN(F_DateGetWeekday);
FUNCTION_BUILTIN(F_DateGetDayOfYear);
FUNCTION_BUILTIN(F_DateGetHourOfYear);
FUNCTION_BUILTIN(F_DateGetMinuteOfYear);
FUNCTION_BUILTIN(F_DateGetSecondOfYear);
// Spans and comparisons.
FUNCTION_BUILTIN(F_DateYearSpan);
FUNCTION_BUILTIN(F_DateMonthSpan);
FUNCTION_BUILTIN(F_DateWeekSpan);
FUNCTION_BUILTIN(F_DateDaySpan);
FUNCTION_BUILTIN(F_DateHourSpan);
FUNCTION_BUILTIN(F_DateMinuteSpan);
FUNCTION_BUILTIN(F_DateSecondSpan);
FUNCTION_BUILTIN(F_DateCompareDatetime);
FUNCTION_BUILTIN(F_DateCompareDate);
FUNCTION_BUILTIN(F_DateCompareTime);
FUNCTION_BUILTIN(F_DateDateOf);
FUNCTION_BUILTIN(F_DateTimeOf);
// Texts in the user's locale, and the calendar of the local date.
FUNCTION_BUILTIN(F_DateDatetimeString);
FUNCTION_BUILTIN(F_DateDateString);
FUNCTION_BUILTIN(F_DateTimeString);
FUNCTION_BUILTIN(F_DateDaysInMonth);
FUNCTION_BUILTIN(F_DateDaysInYear);
FUNCTION_BUILTIN(F_DateLeapYear);
FUNCTION_BUILTIN(F_DateIsToday);
