// A calendar date and time, as the save data is stamped with it: a count of
// seconds from the start of 1 January of year 1 in the proleptic Gregorian
// calendar (day number × 86400 + hours × 3600 + minutes × 60 + seconds, with
// 1 January of year 1 as day 1).
#pragma once

#include <cstdint>

namespace QZ::StdC
{

// Days before each month and the year's total: [0] ordinary, [1] leap years.
extern const unsigned kDaysInYear[2][13];

class DateTime
{
public:
    // The console's clock has one time frame; the argument is kept so that
    // callers name the one they mean.
    enum TimeFrame : int
    {
        kTimeFrameUTC,
        kTimeFrameLocal,
    };

    enum Parameter : int
    {
        kParameterYear = 1,
        kParameterMonth = 2,      // 1-12
        kParameterWeekOfYear = 3, // (day of year - 1) / 7 + 1
        kParameterWeekOfMonth = 4,
        kParameterDayOfYear = 5, // 1-366
        kParameterDayOfMonth = 6,
        kParameterDayOfWeek = 7, // 1 Sunday to 7 Saturday
        kParameterHour = 8,
        kParameterMinute = 9,
        kParameterSecond = 10,
    };

    static constexpr unsigned kKeep = 0xFFFFFFFFu;

    // The console's current calendar time.
    explicit DateTime(TimeFrame frame);
    void Set(TimeFrame frame);
    // A year, month or day of 0 or kKeep, and an hour, minute or second of
    // kKeep, keep the current value. Months above 12 carry into the year;
    // days, hours, minutes and seconds beyond their range run on into the
    // next month, day, hour or minute.
    void Set(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second);
    // Any other parameter value is returned unchanged.
    unsigned GetParameter(Parameter parameter) const;

    static bool IsLeapYear(unsigned year);

private:
    std::int64_t mSeconds = 0;
};

} // namespace QZ::StdC
