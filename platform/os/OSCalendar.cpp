/*
 * Splits a signed tick count, where 0 is midnight on 1 January 2000, into calendar fields using
 * integer arithmetic alone. Ticks become seconds and a fraction, seconds become days and a time of
 * day, and days become a date. Each split rounds down, so times before 2000 still give fractions
 * and times of day that are not negative.
 */
#include "platform/os/OS.h"

namespace
{

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    // C++ division rounds toward zero: -1 / 86400 gives 0 with remainder -1, which is corrected to
    // day -1. The divisor must be positive.
    std::int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

bool IsLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

void OSTicksToCalendarTime(OSTime ticks, OSCalendarTime* calendar)
{
    constexpr std::int64_t kClock = OS_TIMER_CLOCK;
    std::int64_t seconds = FloorDivide(ticks, kClock);
    std::int64_t subTicks = ticks - seconds * kClock; // 0 .. kClock - 1
    std::int64_t microseconds = subTicks * 1000000 / kClock;
    calendar->millisecond = static_cast<std::int32_t>(microseconds / 1000);
    calendar->microsecond = static_cast<std::int32_t>(microseconds % 1000);

    std::int64_t days = FloorDivide(seconds, 86400);
    std::int64_t secondOfDay = seconds - days * 86400;
    calendar->hour = static_cast<std::int32_t>(secondOfDay / 3600);
    calendar->minute = static_cast<std::int32_t>(secondOfDay / 60 % 60);
    calendar->second = static_cast<std::int32_t>(secondOfDay % 60);
    // 2000-01-01 was a Saturday.
    calendar->dayOfWeek = static_cast<std::int32_t>((days + 6) - FloorDivide(days + 6, 7) * 7);

    // Count in 400-year eras from 1 March 2000, so that the leap day is the
    // last day of each counted year.
    constexpr std::int64_t kDaysPerEra = 146097;
    std::int64_t fromMarch = days - 60; // 2000-03-01 is day 60
    std::int64_t era = FloorDivide(fromMarch, kDaysPerEra);
    std::int64_t dayOfEra = fromMarch - era * kDaysPerEra;                                              // 0 .. 146096
    // Removes the leap days before dividing by 365. Day 1460 of the era is 29 February 2004: (1460
    // - 1) / 365 = 3, so it stays in counted year 3 as its day 365.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365; // 0 .. 399
    std::int64_t dayOfMarchYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);       // 0 .. 365
    // From March, month lengths repeat every five months, 153 days in all. Day 365 gives 1827 /
    // 153 = 11, which is February, and the next line gives 365 - 337 + 1 = 29.
    std::int64_t monthFromMarch = (5 * dayOfMarchYear + 2) / 153;                                       // 0 .. 11
    std::int64_t dayOfMonth = dayOfMarchYear - (153 * monthFromMarch + 2) / 5 + 1;
    std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 2 : monthFromMarch - 10; // 0 January
    // January and February close a counted year that began the March before, hence the extra 1.
    std::int64_t year = 2000 + era * 400 + yearOfEra + (month < 2 ? 1 : 0);

    static constexpr std::int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    calendar->year = static_cast<std::int32_t>(year);
    calendar->month = static_cast<std::int32_t>(month);
    calendar->dayOfMonth = static_cast<std::int32_t>(dayOfMonth);
    // Counted from 0 for 1 January; the leap day shifts only dates from March on.
    calendar->dayOfYear = static_cast<std::int32_t>(kDaysBeforeMonth[month] + dayOfMonth - 1 +
                                                    ((month >= 2 && IsLeapYear(year)) ? 1 : 0));
}
