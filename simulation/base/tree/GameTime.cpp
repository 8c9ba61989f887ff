/*
 * Packs calendar parts into one 32-bit count of game seconds and splits that count back, so
 * comparing, adding and subtracting times is plain integer work. Count and GetTimeParts are
 * inverses built on the same 06:30 offsets, so a change to one needs the same change in the other.
 * The simulator's clock enters through Now, while the date and time-of-day helpers work on bare
 * numbers without a count.
 */
#include "simulation/base/tree/GameTime.h"

#include "simulation/base/tree/cSimulator.h"

// GetGameStartTime reads this at each call: 6 gives a start count of 0, and 8 would give 7200.
short GameTime::GameStartHour = 6;

namespace
{

// The epoch's year, hour and minute are fixed numbers of the conversions,
// whatever the start hour of a new game.
constexpr int kEpochYear = 2010;
constexpr int kEpochHour = 6;
constexpr int kEpochMinute = 30;

// Each part counts from the epoch's own, so hours before 06:30 give negative terms. Month 1, day 5
// of 2010 at 02:00 is 4 * 86400 - 4 * 3600 - 30 * 60 = 329400, which GetTimeParts splits as day 4,
// 25:60.
int Count(int year, int month, int day, int hour, int minute, int second)
{
    // Wrapping 32-bit arithmetic: parts far outside their ranges must not be
    // undefined behaviour, and the stored count is 32 bits anyway.
    unsigned int c = static_cast<unsigned int>(year - kEpochYear) * 29030400u;
    c += static_cast<unsigned int>(month - 1) * 2419200u;
    c += static_cast<unsigned int>(day - 1) * 86400u;
    c += static_cast<unsigned int>(hour - kEpochHour) * 3600u;
    c += static_cast<unsigned int>(minute - kEpochMinute) * 60u;
    c += static_cast<unsigned int>(second);
    return static_cast<int>(c);
}

} // namespace

GameTime::GameTime(short year, short month, short day, short hour, short minute, short second)
    : mSeconds(Count(year, month, day, hour, minute, second))
{
}

void GameTime::AddTime(int years, int months, int days, int hours, int minutes, int seconds)
{
    unsigned int c = static_cast<unsigned int>(mSeconds);
    // Months and years have fixed lengths, so no date is needed to add them. Negative parts
    // subtract through the wrap: one month and -1 days adds 27 days.
    c += static_cast<unsigned int>(years) * 29030400u + static_cast<unsigned int>(months) * 2419200u +
         static_cast<unsigned int>(days) * 86400u + static_cast<unsigned int>(hours) * 3600u +
         static_cast<unsigned int>(minutes) * 60u + static_cast<unsigned int>(seconds);
    mSeconds = static_cast<int>(c);
}

void GameTime::GetTimeParts(short& year, short& month, short& day, short& hour, short& minute, short& second) const
{
    // Each step divides by a unit and hands the remainder to the next smaller one, so the order
    // must run from years down. A count of 63000 gives 17 hours and 1800 seconds, hence 23:60 for
    // midnight. Below zero both quotient and remainder are zero or negative, so -1 gives second
    // -1, and Count still restores it.
    int r = mSeconds;
    year = static_cast<short>(r / SecondsInAYear + kEpochYear);
    r %= SecondsInAYear;
    month = static_cast<short>(r / SecondsInAMonth + 1);
    r %= SecondsInAMonth;
    day = static_cast<short>(r / SecondsInADay + 1);
    r %= SecondsInADay;
    hour = static_cast<short>(r / SecondsInAnHour + kEpochHour);
    r %= SecondsInAnHour;
    minute = static_cast<short>(r / 60 + kEpochMinute);
    second = static_cast<short>(r % 60);
}

GameTime& GameTime::operator+=(const int& seconds)
{
    mSeconds = static_cast<int>(static_cast<unsigned int>(mSeconds) + static_cast<unsigned int>(seconds));
    return *this;
}

GameTime GameTime::operator+(const int& seconds) const
{
    GameTime t = *this;
    t += seconds;
    return t;
}

int GameTime::GetDeltaSeconds(const GameTime& other) const
{
    // The difference wraps like the additions, so it is the true distance only while that fits in
    // an int, about 73 game years.
    return static_cast<int>(static_cast<unsigned int>(other.mSeconds) - static_cast<unsigned int>(mSeconds));
}

int GameTime::GetDeltaSeconds() const
{
    return GetDeltaSeconds(Now());
}

void GameTime::SetToCurrentTime()
{
    *this = Now();
}

GameTime GameTime::Now()
{
    const cSimulator* sim = GetSimulator();
    if (!sim)
        return GameTime(0);
    return GameTime(sim->GetGlobal(cSimulator::kGlobalYear), sim->GetGlobal(cSimulator::kGlobalMonth),
                    sim->GetGlobal(cSimulator::kGlobalDay), sim->GetGlobal(cSimulator::kGlobalHour),
                    sim->GetGlobal(cSimulator::kGlobalMinute), sim->GetGlobal(cSimulator::kGlobalSecond));
}

GameTime GameTime::GetGameStartTime()
{
    return GameTime(GameStartYear, GameStartMonth, GameStartDay, GameStartHour, GameStartMinute, GameStartSecond);
}

float GameTime::GetTimeInHours() const
{
    short y, mo, d, h, mi, s;
    GetTimeParts(y, mo, d, h, mi, s);
    // Removing the offsets leaves the time elapsed in the game day: noon splits as 11:60 and gives
    // 5 + 0.5 = 5.5.
    return static_cast<float>(h - kEpochHour) + static_cast<float>(mi - kEpochMinute) / 60.0f +
           static_cast<float>(s) / 3600.0f;
}

float GameTime::GetCurrentTimeInHours() const
{
    short y, mo, d, h, mi, s;
    GetTimeParts(y, mo, d, h, mi, s);
    // The hour is folded before the minutes are added, so the result drops back only when the hour
    // part reaches 24: 00:30 splits as 24:30 and gives 0.5.
    return static_cast<float>(h % 24) + static_cast<float>(mi) / 60.0f + static_cast<float>(s) / 3600.0f;
}

int GameTime::GetCurrentTimeInSeconds() const
{
    short y, mo, d, h, mi, s;
    GetTimeParts(y, mo, d, h, mi, s);
    // Folding after the sum also carries the minutes over: midnight as 23:60 is 86400, which
    // becomes 0.
    return (h * 3600 + mi * 60 + s) % SecondsInADay;
}

int GameTime::GetDaysSinceEpoch(int year, int month, int day)
{
    if (year < 1960 || year > 2060 || month < 1 || month > 12)
        return 0;
    // The day is not range-checked and simply adds: 2011, month 2, day 3 is 2 + 28 + 336 = 366.
    // The epoch day also gives 0, so callers cannot tell it from a rejected date.
    return (day - 1) + 28 * (month - 1) + 336 * (year - kEpochYear);
}

int GameTime::SubtractDates(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return GetDaysSinceEpoch(y1, m1, d1) - GetDaysSinceEpoch(y2, m2, d2);
}

GameTime::TimeOfDay GameTime::ComputeTimeOfDay(int hour)
{
    if (hour < 6)
        return kNight;
    if (hour == 6)
        return kMorning;
    if (hour < 18)
        return kDay;
    if (hour == 18)
        return kEvening;
    // Hours 24 to 29, as GetTimeParts yields them after midnight, end here too.
    return kNight;
}

float GameTime::ComputeHourFromTimeOfDay(TimeOfDay part)
{
    // Equal bounds make a value outside the enum answer 7.0.
    int start = 7;
    int end = 7;
    switch (part)
    {
    case kDay:
        start = 7;
        end = 18;
        break;
    case kEvening:
        start = 18;
        end = 19;
        break;
    case kNight:
        start = 19;
        end = 6;
        break;
    case kMorning:
        start = 6;
        end = 7;
        break;
    }
    if (end >= start)
        return static_cast<float>(start + end) / 2.0f;
    // A part that wraps midnight: its middle, folded back into one day.
    float middle = static_cast<float>(end + 24 + start) / 2.0f;
    // Night gives (6 + 24 + 19) / 2 = 24.5, which folds to 0.5.
    return middle - 24.0f * static_cast<float>(static_cast<int>(middle / 24.0f));
}

int GetDayOfWeekNumeral()
{
    const cSimulator* sim = GetSimulator();
    if (!sim)
        return 1;
    const int day = sim->GetGlobal(cSimulator::kGlobalDay);
    const int month = sim->GetGlobal(cSimulator::kGlobalMonth);
    // Days since the first of month 1, taken as unsigned before the
    // remainder; the week's numeral runs 1 to 7 with 7 for a remainder of 0.
    const unsigned int n = static_cast<unsigned int>(day + (month - 1) * GameTime::DaysInAMonth - 1) %
                           static_cast<unsigned int>(GameTime::DaysInAWeek);
    // A month is four whole weeks, so the month term never changes the weekday of a given day
    // number.
    return n == 0 ? GameTime::DaysInAWeek : static_cast<int>(n);
}

int GetDayOfWeekNumeralStartAtZero()
{
    return GetDayOfWeekNumeral() - 1;
}
