// Game time: the count, its split into parts that keep 06:30 as the start of
// the day, and the calendar helpers.
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Parts
{
    short year, month, day, hour, minute, second;
    bool operator==(const Parts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Parts& p)
{
    return out << p.year << '-' << p.month << '-' << p.day << ' ' << p.hour << ':' << p.minute << ':' << p.second;
}

// Gathers the six out parameters of GetTimeParts into one value, so that a whole split can be
// compared and printed at once.
Parts Split(int count)
{
    Parts p{};
    GameTime(count).GetTimeParts(p.year, p.month, p.day, p.hour, p.minute, p.second);
    return p;
}

struct SplitCase
{
    const char* name;
    int count;
    Parts parts;
};

class GameTimeSplit : public testing::TestWithParam<SplitCase>
{
};

// Each row is checked both ways: the count must split into the parts, and the parts must add up to
// the same count. This holds for overlong parts too, because the constructor sums them without
// normalizing.
TEST_P(GameTimeSplit, KeepsTheEpochsHourAndMinuteAndComesBack)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(Split(c.count), c.parts);
    const Parts& p = c.parts;
    EXPECT_EQ(GameTime(p.year, p.month, p.day, p.hour, p.minute, p.second).GetSeconds(), c.count);
}

// A split divides the count from zero and then adds the epoch's 6 hours and 30 minutes without
// carrying. 86399 is 23:59:59, which becomes hour 6 + 23 = 29 and minute 30 + 59 = 89. Months have
// 28 days, so 2419200 is 28 * 86400, and a year is twelve of those. For -1 the division truncates
// to 0 and the remainder stays in the seconds.
INSTANTIATE_TEST_SUITE_P(Table, GameTimeSplit,
                         testing::Values(SplitCase{"Epoch", 0, {2010, 1, 1, 6, 30, 0}},
                                         SplitCase{"SevenOClock", 1800, {2010, 1, 1, 6, 60, 0}},
                                         SplitCase{"LastSecondOfTheDay", 86399, {2010, 1, 1, 29, 89, 59}},
                                         SplitCase{"NextDay", 86400, {2010, 1, 2, 6, 30, 0}},
                                         SplitCase{"NextMonth", 2419200, {2010, 2, 1, 6, 30, 0}},
                                         SplitCase{"NextYear", 29030400, {2011, 1, 1, 6, 30, 0}},
                                         SplitCase{"NegativeTruncates", -1, {2010, 1, 1, 6, 30, -1}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GameTime, PartsOutsideTheirRangesSimplyAdd)
{
    // Midnight of the first day lies 6 * 3600 + 30 * 60 = 23400 seconds before the epoch, so
    // counts may be negative.
    EXPECT_EQ(GameTime(2010, 1, 1, 0, 0, 0).GetSeconds(), -23400);
    EXPECT_EQ(GameTime(2010, 1, 1, 6, 30, 0).GetSeconds(), 0);
    EXPECT_EQ(GameTime(2010, 1, 1, 30, 30, 0).GetSeconds(), 86400) << "hour 30 is the next day's 06";
    EXPECT_EQ(GameTime(2010, 13, 1, 6, 30, 0).GetSeconds(), 29030400);
    GameTime t(0);
    t.AddTime(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(t.GetSeconds(), 29030400 + 2419200 + 86400 + 3600 + 60 + 1);
}

TEST(GameTime, ClockReadings)
{
    // The clock reading adds the 06:30 offset and wraps at midnight: 86399 + 23400 - 86400 =
    // 23399.
    EXPECT_EQ(GameTime(86399).GetCurrentTimeInSeconds(), 23399) << "06:29:59";
    EXPECT_EQ(GameTime(0).GetCurrentTimeInSeconds(), 6 * 3600 + 30 * 60);
    // GetTimeInHours leaves the offset out: 84600 / 3600 = 23.5 hours since the epoch.
    EXPECT_FLOAT_EQ(GameTime(84600).GetTimeInHours(), 23.5f);
    // 00:15 of the first night: the parts say hour 24, minute 15.
    int quarterPastMidnight = (17 * 60 + 45) * 60;
    // Added part by part to 6:30, 17 h 45 min gives 23 and 75, which is 24.25 and is not wrapped.
    // Half an hour later the hour part itself has reached 24, and the reading drops to 0.75.
    EXPECT_FLOAT_EQ(GameTime(quarterPastMidnight).GetCurrentTimeInHours(), 24.25f);
    EXPECT_FLOAT_EQ(GameTime(quarterPastMidnight + 1800).GetCurrentTimeInHours(), 0.75f);
}

TEST(GameTime, ComparisonsAndDeltasAreSigned)
{
    EXPECT_FALSE(GameTime(-1) > GameTime(1));
    EXPECT_TRUE(GameTime(1) >= GameTime(-1));
    EXPECT_TRUE(GameTime(-1) <= GameTime(-1));
    // The delta is the argument minus the object, 40 - 100, and not the other way round.
    EXPECT_EQ(GameTime(100).GetDeltaSeconds(GameTime(40)), -60);
    EXPECT_EQ((GameTime(5) + 7).GetSeconds(), 12);
}

TEST(GameTime, CalendarHelpers)
{
    EXPECT_EQ(GameTime::GetDaysSinceEpoch(2010, 2, 1), 28);
    EXPECT_EQ(GameTime::GetDaysSinceEpoch(2011, 1, 3), 338);
    // Years 2061 and 1959 and month 13 are refused with 0, the same answer as for the epoch day.
    // The constructor, by contrast, accepts month 13 and adds it up.
    EXPECT_EQ(GameTime::GetDaysSinceEpoch(2061, 1, 1), 0);
    EXPECT_EQ(GameTime::GetDaysSinceEpoch(1959, 1, 1), 0);
    EXPECT_EQ(GameTime::GetDaysSinceEpoch(2010, 13, 1), 0);
    EXPECT_EQ(GameTime::SubtractDates(2010, 2, 1, 2010, 1, 5), 24);

    // Hours 7 to 17 are day, 18 is evening, 19 to 5 night and 6 morning. The hours expected below
    // are the middles of those spans, such as (7 + 18) / 2 = 12.5.
    const int parts[24] = {2, 2, 2, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2};
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(GameTime::ComputeTimeOfDay(hour), parts[hour]) << hour;
    EXPECT_FLOAT_EQ(GameTime::ComputeHourFromTimeOfDay(GameTime::kDay), 12.5f);
    EXPECT_FLOAT_EQ(GameTime::ComputeHourFromTimeOfDay(GameTime::kEvening), 18.5f);
    EXPECT_FLOAT_EQ(GameTime::ComputeHourFromTimeOfDay(GameTime::kNight), 0.5f);
    EXPECT_FLOAT_EQ(GameTime::ComputeHourFromTimeOfDay(GameTime::kMorning), 6.5f);
    EXPECT_FLOAT_EQ(GameTime::ComputeHourFromTimeOfDay(static_cast<GameTime::TimeOfDay>(9)), 7.0f);
}

TEST(GameTime, NowReadsTheSimulatorsClock)
{
    EXPECT_EQ(GameTime::Now().GetSeconds(), 0) << "no simulator";
    cSimulator sim;
    sim.Init();
    EXPECT_EQ(GameTime::Now().GetSeconds(), 0);
    EXPECT_EQ(GameTime::GetGameStartTime().GetSeconds(), 0);
    // 07:00:04 is 30 minutes and 4 seconds past the day's 06:30 start, hence 1804.
    sim.SetGameTime(2010, 1, 2, 7, 0, 4);
    EXPECT_EQ(GameTime::Now().GetSeconds(), 86400 + 1804);
    GameTime earlier(86400);
    // Without an argument the delta is measured up to the simulator's current time.
    EXPECT_EQ(earlier.GetDeltaSeconds(), 1804);
}

TEST(GameTime, DayOfTheWeekCountsFromZeroAndFromOne)
{
    EXPECT_EQ(GetDayOfWeekNumeralStartAtZero(), 0) << "no simulator";
    EXPECT_EQ(GetDayOfWeekNumeral(), 1) << "no simulator";
    cSimulator sim;
    sim.Init();
    struct Case
    {
        short month, day;
        int weekday;
    };
    // The first day of 2010 has weekday 6. A month is exactly four weeks, so 1 February falls on 6
    // again, and 3 February, 30 days on, gives (30 + 6) % 7 = 1.
    for (Case c :
         {Case{1, 1, 6}, Case{1, 2, 0}, Case{1, 7, 5}, Case{1, 8, 6}, Case{2, 1, 6}, Case{2, 3, 1}, Case{12, 28, 5}})
    {
        sim.SetGameTime(2010, c.month, c.day, 12, 0, 0);
        EXPECT_EQ(GetDayOfWeekNumeralStartAtZero(), c.weekday) << c.month << "-" << c.day;
        EXPECT_EQ(GetDayOfWeekNumeral(), c.weekday + 1) << c.month << "-" << c.day;
    }
}

} // namespace
