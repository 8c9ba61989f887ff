/*
 * Converts fixed tick counts to calendar fields and compares them with a table, then compares the
 * running clock with the host's UTC calendar. Tick 0 is midnight on Saturday 1 January 2000;
 * months and days of the year count from 0, days of the month from 1. The table needs no clock, so
 * only the second test has to retry.
 */
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{

constexpr OSTime kSecond = OS_TIMER_CLOCK;
constexpr OSTime kDay = 86400 * kSecond;

struct CalendarCase
{
    const char* name;
    OSTime ticks;
    OSCalendarTime expected; // second, minute, hour, day, month, year, weekday, yearday, ms, us
    friend void PrintTo(const CalendarCase& row, std::ostream* os) { *os << row.name; }
};

class OSCalendar : public testing::TestWithParam<CalendarCase>
{
};

TEST_P(OSCalendar, GivesTheUtcFields)
{
    OSCalendarTime c;
    OSTicksToCalendarTime(GetParam().ticks, &c);
    const OSCalendarTime& e = GetParam().expected;
    EXPECT_EQ(c.year, e.year);
    EXPECT_EQ(c.month, e.month);
    EXPECT_EQ(c.dayOfMonth, e.dayOfMonth);
    EXPECT_EQ(c.hour, e.hour);
    EXPECT_EQ(c.minute, e.minute);
    EXPECT_EQ(c.second, e.second);
    EXPECT_EQ(c.dayOfWeek, e.dayOfWeek);
    EXPECT_EQ(c.dayOfYear, e.dayOfYear);
    EXPECT_EQ(c.millisecond, e.millisecond);
    EXPECT_EQ(c.microsecond, e.microsecond);
}

// Day 59 is 29 February (31 + 28 days before it), and 3723 s is 01:02:03. 2100 starts at day
// 36525, so day 36584 is 1 March only if that year has no leap day. Tick -1 must round down into
// 1999, not towards zero. Microseconds count within their millisecond.
INSTANTIATE_TEST_SUITE_P(
    Times, OSCalendar,
    testing::Values(
        CalendarCase{"Epoch", 0, {0, 0, 0, 1, 0, 2000, 6, 0, 0, 0}},
        CalendarCase{"LeapDay2000", 59 * kDay + 3723 * kSecond, {3, 2, 1, 29, 1, 2000, 2, 59, 0, 0}},
        CalendarCase{"EndOfLeapYear", 365 * kDay + 86399 * kSecond, {59, 59, 23, 31, 11, 2000, 0, 365, 0, 0}},
        CalendarCase{"CenturyWithoutLeapDay", 36584 * kDay, {0, 0, 0, 1, 2, 2100, 1, 59, 0, 0}},
        CalendarCase{"BeforeTheEpoch", -1, {59, 59, 23, 31, 11, 1999, 5, 364, 999, 999}},
        CalendarCase{
            "SubSecond", kSecond + kSecond / 4 + OSMicrosecondsToTicks(4), {1, 0, 0, 1, 0, 2000, 6, 0, 250, 4}}),
    [](const testing::TestParamInfo<CalendarCase>& row) { return row.param.name; });

TEST(OSCalendarClock, AgreesWithTheHostCalendar)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // Four sleeps of 1.5 s outlast the four seconds around midnight that are skipped below.
        if (attempt > 0)
            OSSleepTicks(OSMillisecondsToTicks(1500));
        std::time_t host = std::time(nullptr);
        OSCalendarTime c;
        OSTicksToCalendarTime(OSGetTime(), &c);
        // The host's second turned over between the two readings, so they can't be compared.
        if (std::time(nullptr) != host)
            continue;
        std::tm utc;
        gmtime_r(&host, &utc);
        // The time base runs from the monotonic clock and the host calendar
        // from the system clock: they may be a few milliseconds apart, so a
        // second boundary may fall between them.
        int ours = c.hour * 3600 + c.minute * 60 + c.second;
        int theirs = utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
        if (theirs < 2 || theirs > 86400 - 3)
            continue; // too near midnight for the date to be compared
        EXPECT_NEAR(ours, theirs, 1);
        EXPECT_EQ(c.year, utc.tm_year + 1900);
        EXPECT_EQ(c.month, utc.tm_mon);
        EXPECT_EQ(c.dayOfMonth, utc.tm_mday);
        EXPECT_EQ(c.dayOfWeek, utc.tm_wday);
        return;
    }
    FAIL() << "the host clock never held still";
}

} // namespace
