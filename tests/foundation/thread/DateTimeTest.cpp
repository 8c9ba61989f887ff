/*
 * Sets dates on DateTime objects and compares the fields read back with known values. A table
 * covers leap years and values that overflow into the next larger unit, and further tests cover
 * partial updates, very large years and parameters outside the enum. The last test builds a
 * DateTime from the current time and compares it with the OS calendar, using the same field check
 * as the table.
 */
#include "foundation/thread/DateTime.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using QZ::StdC::DateTime;

// Builds a UTC date through Set, so Set's rules apply here too: a zero year, month or day would
// keep the constructor's value, while a zero hour, minute or second is taken as given.
DateTime At(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second)
{
    DateTime date(DateTime::kTimeFrameUTC);
    date.Set(year, month, day, hour, minute, second);
    return date;
}

struct Expected
{
    // Days and weeks count from 1, and dayOfWeek 1 is Sunday. Weeks are blocks of seven days from
    // the first of the year or month, not calendar weeks: day 60 gives (60 - 1) / 7 + 1 = 9.
    unsigned year, month, day, hour, minute, second, dayOfYear, dayOfWeek, weekOfYear, weekOfMonth;
};

void ExpectFields(const DateTime& date, const Expected& e)
{
    EXPECT_EQ(date.GetParameter(DateTime::kParameterYear), e.year);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterMonth), e.month);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterDayOfMonth), e.day);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterHour), e.hour);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterMinute), e.minute);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterSecond), e.second);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterDayOfYear), e.dayOfYear);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterDayOfWeek), e.dayOfWeek);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterWeekOfYear), e.weekOfYear);
    EXPECT_EQ(date.GetParameter(DateTime::kParameterWeekOfMonth), e.weekOfMonth);
}

struct DateCase
{
    const char* name;
    unsigned set[6];
    Expected expected;
    friend void PrintTo(const DateCase& row, std::ostream* os) { *os << row.name; }
};

class DateTimeTable : public testing::TestWithParam<DateCase>
{
};

TEST_P(DateTimeTable, ReportsItsFields)
{
    const unsigned* s = GetParam().set;
    // A failure inside ExpectFields is reported at the helper's line, so the trace adds the row it
    // belongs to.
    SCOPED_TRACE(GetParam().name);
    ExpectFields(At(s[0], s[1], s[2], s[3], s[4], s[5]), GetParam().expected);
}

// Overflowing input is carried, not refused. Month 14 of 2009 becomes February 2010, 30 February
// 2007 lies two days past the 28th and becomes 2 March, and hour 25 on 31 December becomes 01:00
// on 1 January.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateTimeTable,
    testing::Values(DateCase{"LeapDay2008", {2008, 2, 29, 12, 34, 56}, {2008, 2, 29, 12, 34, 56, 60, 6, 9, 5}},
                    DateCase{"FirstDayOfYearOne", {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 1, 2, 1, 1}},
                    DateCase{
                        "LastDayOfLeapYear", {2000, 12, 31, 23, 59, 59}, {2000, 12, 31, 23, 59, 59, 366, 1, 53, 5}},
                    DateCase{"CenturyIsNotLeap", {1900, 3, 1, 0, 0, 0}, {1900, 3, 1, 0, 0, 0, 60, 5, 9, 1}},
                    DateCase{"MonthsCarryIntoYears", {2009, 14, 3, 1, 2, 3}, {2010, 2, 3, 1, 2, 3, 34, 4, 5, 1}},
                    DateCase{"DaysRunIntoTheNextMonth", {2007, 2, 30, 0, 0, 0}, {2007, 3, 2, 0, 0, 0, 61, 6, 9, 1}},
                    DateCase{"HoursRunIntoTheNextDay", {2007, 12, 31, 25, 0, 0}, {2008, 1, 1, 1, 0, 0, 1, 3, 1, 1}}),
    [](const testing::TestParamInfo<DateCase>& row) { return row.param.name; });

TEST(DateTime, ZeroAndAllOnesKeepTheCurrentFields)
{
    DateTime date = At(2008, 2, 29, 12, 34, 56);
    // This call and the next swap 0 and kKeep between year, month and day, so both markers are
    // tried on each of the three.
    date.Set(0, DateTime::kKeep, 0, DateTime::kKeep, DateTime::kKeep, DateTime::kKeep);
    ExpectFields(date, {2008, 2, 29, 12, 34, 56, 60, 6, 9, 5});
    // For hour, minute and second 0 is a real value, so only kKeep preserves them; here the time
    // becomes midnight.
    date.Set(DateTime::kKeep, 0, DateTime::kKeep, 0, 0, 0);
    ExpectFields(date, {2008, 2, 29, 0, 0, 0, 60, 6, 9, 5});
    // The kept month and day are applied to the new year. 2009 has no 29 February, so the date
    // becomes 1 March, day 60.
    date.Set(2009, 0, 0, DateTime::kKeep, DateTime::kKeep, 7);
    SCOPED_TRACE("29 February runs into March in 2009");
    ExpectFields(date, {2009, 3, 1, 0, 0, 7, 60, 1, 9, 1});
}

TEST(DateTime, YearsAgreeWithTheLeapRuleEverywhere)
{
    // Walk the 1 Januaries of many years, crossing every kind of leap rule,
    // and check that the closed-form year agrees with counting.
    std::vector<unsigned> years;
    for (unsigned year = 1; year <= 3200; ++year)
        years.push_back(year);
    // Far years test the closed form where a small error per cycle would have added up; 4000000000
    // comes close to the top of a 32-bit unsigned.
    for (unsigned year : {11999u, 12000u, 1000000u, 4000000000u})
        years.push_back(year);
    DateTime date = At(1, 1, 1, 0, 0, 0);
    for (unsigned year : years)
    {
        date.Set(year, 1, 1, 0, 0, 0);
        ASSERT_EQ(date.GetParameter(DateTime::kParameterYear), year);
        ASSERT_EQ(date.GetParameter(DateTime::kParameterDayOfYear), 1u);
        date.Set(year, 12, 31, 0, 0, 0);
        ASSERT_EQ(date.GetParameter(DateTime::kParameterYear), year);
        // The day number of 31 December equals the length of the year, so a leap day misplaced in
        // any tested year shows up here.
        ASSERT_EQ(date.GetParameter(DateTime::kParameterDayOfYear), DateTime::IsLeapYear(year) ? 366u : 365u);
    }
}

TEST(DateTime, UnknownParametersComeBack)
{
    DateTime date = At(2008, 2, 29, 12, 34, 56);
    // A parameter outside the enum is returned as its own number: 0 gives 0 and 42 gives 42.
    EXPECT_EQ(date.GetParameter(static_cast<DateTime::Parameter>(0)), 0u);
    EXPECT_EQ(date.GetParameter(static_cast<DateTime::Parameter>(42)), 42u);
}

TEST(DateTime, TakesTheConsoleClock)
{
    // Retry when the clock ticks over a second between the readings.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        OSCalendarTime before;
        OSCalendarTime after;
        OSTicksToCalendarTime(OSGetTime(), &before);
        DateTime now(DateTime::kTimeFrameLocal);
        OSTicksToCalendarTime(OSGetTime(), &after);
        // The DateTime is built between two readings of the clock. Only when both show the same
        // second can its fields be compared exactly with the first reading.
        if (before.second != after.second)
            continue;
        unsigned dayOfWeek = static_cast<unsigned>(before.dayOfWeek) + 1;
        // OSCalendarTime counts month, weekday and day of the year from 0 but the day of the month
        // from 1, so only the first three get + 1. The day of the month has 1 taken off before the
        // division by 7.
        ExpectFields(now, {static_cast<unsigned>(before.year), static_cast<unsigned>(before.month) + 1,
                           static_cast<unsigned>(before.dayOfMonth), static_cast<unsigned>(before.hour),
                           static_cast<unsigned>(before.minute), static_cast<unsigned>(before.second),
                           static_cast<unsigned>(before.dayOfYear) + 1, dayOfWeek,
                           static_cast<unsigned>(before.dayOfYear) / 7 + 1,
                           static_cast<unsigned>(before.dayOfMonth - 1) / 7 + 1});
        return;
    }
    // Reached only if all five attempts saw the second change.
    FAIL() << "the clock never held still for a second";
}

} // namespace
