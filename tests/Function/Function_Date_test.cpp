// The date builtins: the edge cases of creation, tests, steps, fields, spans and comparisons as a
// table run in two time zones (UTC and one west of it with daylight saving), the covered range and
// its failure answers, the conversion of seconds both ways and the locale of the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_Date.h"

namespace {

// Sets TZ for one test and puts the old zone back afterwards.
class CTimeZone {
public:
    // The environment is shared by the whole process, so two of these objects may nest but not
    // overlap, or the wrong zone is put back.
    explicit CTimeZone(const char* zone)
    {
        // Copies the text at once, since the pointer from getenv may stop being valid when setenv
        // replaces the variable.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        // The C library takes the new TZ into use here; setting the variable alone need not affect
        // local-time conversions.
        tzset();
    }
    ~CTimeZone()
    {
        // A variable that was not set before is removed, not set to an empty text, which would be
        // a setting of its own.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly while another zone is in use.
    CTimeZone(const CTimeZone&) = delete;
    CTimeZone& operator=(const CTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

// In the second zone local time is five hours behind UTC, and four from the second Sunday of March
// to the first Sunday of November. The first entry must stay UTC, because the table test picks its
// expected column by comparing with that pointer.
constexpr const char* kZones[] = {"UTC0", "EST5EDT,M3.2.0,M11.1.0"};

class DateTest : public FunctionTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        // One date builtin stands for the whole set: registration runs only when it is not found,
        // so a later test in the same process does not repeat it.
        if (!Code_Function_Find("date_get_day", &id))
            InitMiscFunctions();
        FunctionTest::SetUp();
    }

    static double Date(double year, double month, double day)
    {
        // The answer counts days from 30 December 1899 UTC, with the time of day as the fraction,
        // or is DATE_FAILED outside the covered range. The arguments are local time: in the
        // eastern zone a winter midnight becomes 05:00 UTC.
        return Real("date_create_date", {R(year), R(month), R(day)});
    }
    static double DateTime(double year, double month, double day, double hour, double minute, double second)
    {
        return Real("date_create_datetime", {R(year), R(month), R(day), R(hour), R(minute), R(second)});
    }
    static double Get(const char* name, double date) { return Real(name, {R(date)}); }
};

struct DateCase {
    const char* what;
    // A function, not a value, because the table is built before either zone is set and each row
    // must be computed again under both.
    std::function<double()> run;
    double utc;  // the answer under UTC
    double est;  // the answer under US Eastern time
};

// The dates close the family, after the clipboard builtins.
TEST_F(DateTest, RegistersTheDatesLastInTheirOrder)
{
    // The clipboard row comes first to tie the start of the dates to the builtin before them. The
    // number is the count of arguments.
    const RegisteredBuiltin rows[] = {
        {"clipboard_get_text", 0},
        {"date_current_datetime", 0},
        {"date_current_date", 0},
        {"date_current_time", 0},
        {"date_create_datetime", 6},
        {"date_create_date", 3},
        {"date_create_time", 3},
        {"date_valid_datetime", 6},
        {"date_valid_date", 3},
        {"date_valid_time", 3},
        {"date_inc_year", 2},
        {"date_inc_month", 2},
        {"date_inc_week", 2},
        {"date_inc_day", 2},
        {"date_inc_hour", 2},
        {"date_inc_minute", 2},
        {"date_inc_second", 2},
        {"date_get_year", 1},
        {"date_get_month", 1},
        {"date_get_week", 1},
        {"date_get_day", 1},
        {"date_get_hour", 1},
        {"date_get_minute", 1},
        {"date_get_second", 1},
        {"date_get_weekday", 1},
        {"date_get_day_of_year", 1},
        {"date_get_hour_of_year", 1},
        {"date_get_minute_of_year", 1},
        {"date_get_second_of_year", 1},
        {"date_year_span", 2},
        {"date_month_span", 2},
        {"date_week_span", 2},
        {"date_day_span", 2},
        {"date_hour_span", 2},
        {"date_minute_span", 2},
        {"date_second_span", 2},
        {"date_compare_datetime", 2},
        {"date_compare_date", 2},
        {"date_compare_time", 2},
        {"date_date_of", 1},
        {"date_time_of", 1},
        {"date_datetime_string", 1},
        {"date_date_string", 1},
        {"date_time_string", 1},
        {"date_days_in_month", 1},
        {"date_days_in_year", 1},
        {"date_leap_year", 1},
        {"date_is_today", 1},
    };
    ExpectRegisteredInOrder(rows);
}

// Fields are read in local time while steps add to UTC: midnight on 8 March in the east is 05:00
// UTC, and three hours more make 08:00 UTC, which is 04:00 in daylight time. A month step keeps
// the day number and lets it run over, so 31 January 2015 becomes 31 February and then 3 March, or
// 2 March in leap year 2016. Weeks count from 0 in blocks of seven days from 1 January. Comparing
// dates drops the fraction, so 10.9 and 10.1 are equal; comparing times drops the whole days, so
// 10.9 is later than 11.1.
TEST_F(DateTest, EdgeCasesInTwoTimeZones)
{
    // clang-format off
    const DateCase cases[] = {
        {"day of 29 Feb 2016", [] { return Get("date_get_day", Date(2016, 2, 29)); }, 29, 29},
        {"month of 29 Feb 2016", [] { return Get("date_get_month", Date(2016, 2, 29)); }, 2, 2},
        {"year of 29 Feb 2016", [] { return Get("date_get_year", Date(2016, 2, 29)); }, 2016, 2016},
        {"valid 29 Feb 2015", [] { return Real("date_valid_date", {R(2015), R(2), R(29)}); }, 0, 0},
        {"valid 29 Feb 2000", [] { return Real("date_valid_date", {R(2000), R(2), R(29)}); }, 1, 1},
        {"valid 29 Feb 1900", [] { return Real("date_valid_date", {R(1900), R(2), R(29)}); }, 0, 0},
        {"valid day 1.5", [] { return Real("date_valid_date", {R(2014), R(1), R(1.5)}); }, 0, 0},
        {"valid with a string", [] { return Real("date_valid_date", {S("2014"), R(1), R(1)}); }, 0, 0},
        {"valid with two arguments", [] { return Real("date_valid_date", {R(2014), R(1)}); }, 0, 0},
        {"valid negative year", [] { return Real("date_valid_date", {R(-4), R(1), R(1)}); }, 0, 0},
        {"valid 23:59:59", [] { return Real("date_valid_time", {R(23), R(59), R(59)}); }, 1, 1},
        {"valid 24:00:00", [] { return Real("date_valid_time", {R(24), R(0), R(0)}); }, 0, 0},
        {"valid datetime 31 Apr",
         [] { return Real("date_valid_datetime", {R(2014), R(4), R(31), R(0), R(0), R(0)}); }, 0, 0},
        {"31 Jan 2015 + 1 month: day",
         [] { return Get("date_get_day", Real("date_inc_month", {R(Date(2015, 1, 31)), R(1)})); }, 3, 3},
        {"31 Jan 2015 + 1 month: month",
         [] { return Get("date_get_month", Real("date_inc_month", {R(Date(2015, 1, 31)), R(1)})); }, 3, 3},
        {"31 Jan 2016 + 1 month: day",
         [] { return Get("date_get_day", Real("date_inc_month", {R(Date(2016, 1, 31)), R(1)})); }, 2, 2},
        {"1 Jan + 2.6 weeks rounds to 3",
         [] { return Get("date_get_day", Real("date_inc_week", {R(Date(2015, 1, 1)), R(2.6)})); }, 22, 22},
        {"1 Jan + 2.6 days truncates to 2",
         [] { return Get("date_get_day", Real("date_inc_day", {R(Date(2015, 1, 1)), R(2.6)})); }, 3, 3},
        {"29 Feb 2016 + 1 year",
         [] { return Get("date_get_month", Real("date_inc_year", {R(Date(2016, 2, 29)), R(1)})); }, 3, 3},
        // The steps are in UTC: three hours from midnight cross the spring change in the east.
        {"8 Mar 2015 00:00 + 3 hours",
         [] { return Get("date_get_hour", Real("date_inc_hour", {R(DateTime(2015, 3, 8, 0, 0, 0)), R(3)})); }, 3, 4},
        {"day of year 1 Jan", [] { return Get("date_get_day_of_year", Date(2015, 1, 1)); }, 1, 1},
        {"day of year 31 Dec 2015", [] { return Get("date_get_day_of_year", Date(2015, 12, 31)); }, 365, 365},
        {"day of year 31 Dec 2016", [] { return Get("date_get_day_of_year", Date(2016, 12, 31)); }, 366, 366},
        {"hour of year 1 Jan 01:30", [] { return Get("date_get_hour_of_year", DateTime(2015, 1, 1, 1, 30, 0)); }, 1, 1},
        {"minute of year 1 Jan 01:30",
         [] { return Get("date_get_minute_of_year", DateTime(2015, 1, 1, 1, 30, 0)); }, 90, 90},
        {"second of year 2 Jan 00:00:07",
         [] { return Get("date_get_second_of_year", DateTime(2015, 1, 2, 0, 0, 7)); }, 86407, 86407},
        {"week of 7 Jan", [] { return Get("date_get_week", Date(2015, 1, 7)); }, 0, 0},
        {"week of 8 Jan", [] { return Get("date_get_week", Date(2015, 1, 8)); }, 1, 1},
        {"weekday of 29 Feb 2016", [] { return Get("date_get_weekday", Date(2016, 2, 29)); }, 1, 1},
        {"summer time fields", [] { return Get("date_get_hour", DateTime(2020, 6, 15, 13, 45, 30)); }, 13, 13},
        {"summer time seconds", [] { return Get("date_get_second", DateTime(2020, 6, 15, 13, 45, 30)); }, 30, 30},
        {"year before 1900 taken as 1900",
         [] { return Get("date_get_year", DateTime(1500, 6, 1, 0, 0, 0)); }, 1900, 1900},
        {"days in Feb 2016", [] { return Get("date_days_in_month", Date(2016, 2, 10)); }, 29, 29},
        {"days in 1900", [] { return Get("date_days_in_year", Date(1900, 3, 1)); }, 365, 365},
        {"leap 2000", [] { return Get("date_leap_year", Date(2000, 3, 1)); }, 1, 1},
        {"compare_date 10.9 10.1", [] { return Real("date_compare_date", {R(10.9), R(10.1)}); }, 0, 0},
        {"compare_time 10.9 11.1", [] { return Real("date_compare_time", {R(10.9), R(11.1)}); }, 1, 1},
        {"compare_datetime 10.1 10.9", [] { return Real("date_compare_datetime", {R(10.1), R(10.9)}); }, -1, -1},
        {"year span 0 365.25", [] { return Real("date_year_span", {R(0), R(365.25)}); }, 1, 1},
        {"hour span", [] { return Real("date_hour_span", {R(2.5), R(1)}); }, 36, 36},
        {"time of -1.25", [] { return Real("date_time_of", {R(-1.25)}); }, -0.25, -0.25},
        {"date of 10.9", [] { return Real("date_date_of", {R(10.9)}); }, 10, 10},
        {"create_time 12:00", [] { return Real("date_create_time", {R(12), R(0), R(0)}); }, 0.5, 0.5},
        // 25569.00005 is 4.32 seconds after the start of 1970 UTC.
        {"year of 25569.00005", [] { return Get("date_get_year", 25569.00005); }, 1970, 1969},
        {"second of 25569.00005", [] { return Get("date_get_second", 25569.00005); }, 4, 4},
        // Outside the covered range.
        {"create 1 Jan 3001", [] { return Date(3001, 1, 1); }, DATE_FAILED, DATE_FAILED},
        {"create 29 Dec 1899", [] { return Date(1899, 12, 29); }, DATE_FAILED, DATE_FAILED},
        {"create year NaN", [] { return Date(std::nan(""), 1, 1); }, DATE_FAILED, DATE_FAILED},
        {"create year 1e12", [] { return Date(1e12, 1, 1); }, DATE_FAILED, DATE_FAILED},
        {"year of -1", [] { return Get("date_get_year", -1); }, 0, 0},
        {"year of 1e300", [] { return Get("date_get_year", 1e300); }, 0, 0},
        {"step past 3000", [] { return Real("date_inc_year", {R(Date(3000, 6, 1)), R(1)}); }, 0, 0},
        {"step of a date before 1899", [] { return Real("date_inc_day", {R(-3), R(1)}); }, 0, 0},
        {"step by 1e9", [] { return Real("date_inc_second", {R(Date(2000, 1, 1)), R(1e9)}); }, 0, 0},
    };
    // clang-format on
    for (const char* zone : kZones) {
        // Built inside the loop so that its destructor puts the old zone back before the next one
        // is set.
        CTimeZone timeZone(zone);
        const bool utc = zone == kZones[0];
        for (const DateCase& row : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + row.what);
            // A second is about 1.2e-5 of a day, so the tolerance hides rounding but not a step of
            // one second.
            EXPECT_NEAR(row.run(), utc ? row.utc : row.est, 1e-9);
            // Wrong arguments and uncovered dates answer with a value and raise no error; checking
            // after each row ties a stray error to its row.
            EXPECT_EQ(TakeError(), "");
        }
    }
}

TEST_F(DateTest, SecondsConvertBothWaysToTheSameSecond)
{
    // The first value is day 0, exactly 25569 days before 1970, and the last is the final second
    // of 2999. The small ones sit on both sides of 1970, where rounding toward zero and rounding
    // down part ways. A second has no exact binary fraction as a part of a day, so simply cutting
    // off the product could land on the neighbouring second.
    for (const int64_t seconds : {int64_t{-2209161600}, int64_t{-1000}, int64_t{-1}, int64_t{0}, int64_t{4},
                                  int64_t{1456704000}, int64_t{32503679999}}) {
        SCOPED_TRACE(seconds);
        int64_t back = 0;
        EXPECT_TRUE(Date_ToSeconds(Date_FromSeconds(seconds), &back));
        EXPECT_EQ(back, seconds);
    }
    int64_t back = 0;
    EXPECT_TRUE(Date_ToSeconds(25569.00005, &back));
    // 0.00005 of a day is 4.32 seconds, and the part below a second is dropped.
    EXPECT_EQ(back, 4);
    EXPECT_FALSE(Date_ToSeconds(std::nan(""), &back));
    // Day 402134 is 1 January 3001 UTC, just past the covered years.
    EXPECT_FALSE(Date_ToSeconds(402134, &back));
}

TEST_F(DateTest, CurrentValuesAreNowAndToday)
{
    const double now = Real("date_current_datetime");
    const double date = Real("date_current_date");
    const double time = Real("date_current_time");
    // Date and time both carry the full moment, not a part of it, so they lie near now; two
    // seconds allow for the clock moving between the calls.
    EXPECT_LT(std::fabs(date - now), 2.0 / 86400);
    EXPECT_LT(std::fabs(time - now), 2.0 / 86400);
    EXPECT_GT(now, Date(2020, 1, 1));
    EXPECT_EQ(Real("date_is_today", {R(now)}), 1);
    EXPECT_EQ(Real("date_is_today", {R(now - 1)}), 0);
    // Across a 29 February, 366 days on is the same day and month one year later, which must not
    // count as today.
    EXPECT_EQ(Real("date_is_today", {R(now + 366)}), 0);
}

TEST_F(DateTest, TextsUseTheLocalTimeAndRefuseUncoveredDates)
{
    CTimeZone timeZone("EST5EDT,M3.2.0,M11.1.0");
    const double date = DateTime(2016, 2, 29, 13, 5, 9);
    // Minutes and seconds are enough to look for, because the hour may be written as 13 or 1 and
    // the layout depends on the locale.
    EXPECT_NE(Text("date_time_string", {R(date)}).find("05:09"), std::string::npos);
    EXPECT_NE(Text("date_datetime_string", {R(date)}).find("05:09"), std::string::npos);
    EXPECT_NE(Text("date_date_string", {R(date)}).find("29"), std::string::npos);
    // -5 lies before day 0, 1e300 is far beyond the seconds an int64_t can hold, and NaN makes
    // each range comparison false, so a check that merely asks whether a value is too small or too
    // large would let it through.
    for (const double bad : {-5.0, 1e300, std::nan("")}) {
        EXPECT_EQ(Text("date_date_string", {R(bad)}), "invalid time");
        EXPECT_EQ(Text("date_datetime_string", {R(bad)}), "invalid time");
    }
}

}  // namespace
