/*
 * Converts between a single count of seconds and calendar fields. Split breaks the count into year
 * to second, and Join folds such fields back without checking their ranges. The setters end in
 * Join, and the partial one starts from Split so that unchanged fields survive; GetParameter
 * derives its answer afresh on each call.
 */
#include "foundation/thread/DateTime.h"

#include "platform/os/OS.h"

namespace QZ::StdC
{

const unsigned kDaysInYear[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

namespace
{

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeap(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap days in the years 1 to w.
std::int64_t LeapDaysThrough(std::int64_t w)
{
    return w / 4 - w / 100 + w / 400;
}

// The day number of 31 December of the year before (0 for year 1).
std::int64_t DaysBeforeYear(std::int64_t year)
{
    return 365 * (year - 1) + LeapDaysThrough(year - 1);
}

// The year of a day number, counted in 400-, 100-, 4- and 1-year cycles.
// (The shorter closed form (n - 1 - L(n / 365 - 1)) / 365 + 1 is exact only
// from 1505 to 3011; elsewhere it is a year out on 31 December of leap years
// and on early January days.)
std::int64_t YearOfDay(std::int64_t dayNumber)
{
    std::int64_t day = dayNumber - 1; // 0 for 1 January of year 1
    std::int64_t cycles400 = day / 146097;
    day %= 146097;
    std::int64_t cycles100 = day / 36524 < 3 ? day / 36524 : 3; // the 400th year's leap day stays in the fourth
    day -= cycles100 * 36524;
    std::int64_t cycles4 = day / 1461;
    day %= 1461;
    // The fourth year of a cycle has 366 days, so its last day would divide to 4. For 31 December
    // of year 4, day is 1460 and 1460 / 365 is 4; the cap of 3 keeps it in year 4 instead of year
    // 5.
    std::int64_t years = day / 365 < 3 ? day / 365 : 3;
    return cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1;
}

struct Fields
{
    std::int64_t year, month, day, hour, minute, second;
};

Fields Split(std::int64_t seconds)
{
    Fields f;
    std::int64_t dayNumber = seconds / kSecondsPerDay;
    std::int64_t secondOfDay = seconds % kSecondsPerDay;
    f.hour = secondOfDay / 3600;
    f.minute = secondOfDay / 60 % 60;
    f.second = secondOfDay % 60;
    f.year = YearOfDay(dayNumber);
    std::int64_t dayOfYear = dayNumber - DaysBeforeYear(f.year); // 1-based
    const unsigned* before = kDaysInYear[IsLeap(f.year) ? 1 : 0];
    f.month = 1;
    // Stops at the first month whose end reaches the day. Day 61 of a leap year passes 31 and 60
    // but not 91, so it is month 3, day 61 - 60 = 1.
    while (f.month < 12 && dayOfYear > before[f.month])
        ++f.month;
    f.day = dayOfYear - before[f.month - 1];
    return f;
}

std::int64_t Join(const Fields& f)
{
    // The month indexes the table and must be 1 to 12. The day is simply added, so 30 February of
    // an ordinary year becomes day 31 + 30 = 61, which Split reads as 2 March.
    std::int64_t dayNumber = DaysBeforeYear(f.year) + kDaysInYear[IsLeap(f.year) ? 1 : 0][f.month - 1] + f.day;
    return dayNumber * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
}

} // namespace

DateTime::DateTime(TimeFrame frame)
{
    Set(frame);
}

void DateTime::Set(TimeFrame)
{
    OSCalendarTime now;
    OSTicksToCalendarTime(OSGetTime(), &now);
    // The OS month counts from 0, while Join expects 1 for January.
    mSeconds = Join(Fields{now.year, now.month + 1, now.dayOfMonth, now.hour, now.minute, now.second});
}

void DateTime::Set(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second)
{
    Fields f = Split(mSeconds);
    if (year != 0 && year != kKeep)
        f.year = year;
    if (month != 0 && month != kKeep)
    {
        // Runs after the year is replaced, so the carry lands on the new year: month 14 of 2001
        // becomes month 2 of 2002.
        f.year += (month - 1) / 12;
        f.month = (month - 1) % 12 + 1;
    }
    // A kept day is not shortened to fit a new month: 31 January with the month set to 4 joins as
    // 1 May.
    if (day != 0 && day != kKeep)
        f.day = day;
    // Zero is a real hour, minute or second, so here it is stored and does not mean keep.
    if (hour != kKeep)
        f.hour = hour;
    if (minute != kKeep)
        f.minute = minute;
    if (second != kKeep)
        f.second = second;
    mSeconds = Join(f);
}

unsigned DateTime::GetParameter(Parameter parameter) const
{
    const std::int64_t dayNumber = mSeconds / kSecondsPerDay;
    const Fields f = Split(mSeconds);
    const std::int64_t dayOfYear = dayNumber - DaysBeforeYear(f.year);
    switch (parameter)
    {
    case kParameterYear:
        return static_cast<unsigned>(f.year);
    case kParameterMonth:
        return static_cast<unsigned>(f.month);
    case kParameterWeekOfYear:
        // Weeks are counted from 1 January whatever its weekday, so the last day or two of a year
        // fall in week 53.
        return static_cast<unsigned>((dayOfYear - 1) / 7 + 1);
    case kParameterWeekOfMonth:
        return static_cast<unsigned>((f.day - 1) / 7 + 1);
    case kParameterDayOfYear:
        return static_cast<unsigned>(dayOfYear);
    case kParameterDayOfMonth:
        return static_cast<unsigned>(f.day);
    case kParameterDayOfWeek:
        // Day 1 was a Monday, giving 1 % 7 + 1 = 2 on a scale where Sunday is 1.
        return static_cast<unsigned>(dayNumber % 7 + 1);
    case kParameterHour:
        return static_cast<unsigned>(f.hour);
    case kParameterMinute:
        return static_cast<unsigned>(f.minute);
    case kParameterSecond:
        return static_cast<unsigned>(f.second);
    }
    return static_cast<unsigned>(parameter);
}

bool DateTime::IsLeapYear(unsigned year)
{
    return IsLeap(year);
}

} // namespace QZ::StdC
