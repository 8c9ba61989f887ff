// The helpers' millisecond clock and counter on the virtual time base, and
// the packed calendar stamp.
#include "engine/core/TimeHelpers.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

namespace
{

// The clock's start is global state, so it is shut down on both sides of a test; a clock left
// running would give the next test a first read other than zero. Virtual time is moved by
// OSHostAdvanceTime, which makes exact expected values possible.
class TimeHelpers : public testing::Test
{
protected:
    void SetUp() override
    {
        ShutdownPerformanceCounter();
        OSHostSetVirtualTime(true);
    }
    void TearDown() override
    {
        ShutdownPerformanceCounter();
        OSHostSetVirtualTime(false);
    }
};

TEST_F(TimeHelpers, TheFirstMillisecondReadStartsTheClockAtZero)
{
    long long counter = -1;
    QueryPerformanceCounter(&counter);
    EXPECT_EQ(counter, 0) << "no count before any start";
    EXPECT_EQ(timeGetTime(), 0);
    OSHostAdvanceTime(OSMillisecondsToTicks(1500));
    EXPECT_EQ(timeGetTime(), 1500);
    QueryPerformanceCounter(&counter);
    // 1.5 x 16141.872 is 24212.808, and the fraction is cut off, not rounded.
    EXPECT_EQ(counter, 24212) << "1.5 s at 16141.872 counts a second";
    InitPerformanceCounter();
    EXPECT_EQ(timeGetTime(), 1500) << "a started clock is not started again";
}

TEST_F(TimeHelpers, AnEarlyStartCountsFromThere)
{
    // Without this call the first timeGetTime would start the clock itself and return 0 instead of
    // 250.
    InitPerformanceCounter();
    OSHostAdvanceTime(OSMillisecondsToTicks(250));
    EXPECT_EQ(timeGetTime(), 250);
}

struct DateCase
{
    const char* name;
    OSCalendarTime calendar;
    unsigned int year, month, day, second;
};

class PackedDates : public testing::TestWithParam<DateCase>
{
};

TEST_P(PackedDates, FieldsInTheirBits)
{
    const unsigned int packed = PackTimeDate(GetParam().calendar);
    // Six bits are left for the year, so it is kept modulo 64: 2024 gives 40. Seconds count from
    // midnight: 10:30:05 is 36000 + 1800 + 5 = 37805, and the day's last, 86399, still fits in 17
    // bits.
    EXPECT_EQ(packed >> 26, GetParam().year);
    EXPECT_EQ((packed >> 22) & 0xF, GetParam().month);
    EXPECT_EQ((packed >> 17) & 0x1F, GetParam().day);
    EXPECT_EQ(packed & 0x1FFFF, GetParam().second);
}

// Second, minute, hour, day of month, month (0-11), year.
INSTANTIATE_TEST_SUITE_P(
    Table, PackedDates,
    testing::Values(DateCase{"March15th2024", {5, 30, 10, 15, 2, 2024, 0, 0, 0, 0}, 40, 2, 15, 37805},
                    DateCase{"LastSecondOfTheYear", {59, 59, 23, 31, 11, 2063, 0, 0, 0, 0}, 15, 11, 31, 86399},
                    DateCase{"YearWrapsAtSixtyFour", {0, 0, 0, 1, 0, 2048, 0, 0, 0, 0}, 0, 0, 1, 0}),
    [](const testing::TestParamInfo<DateCase>& row) { return row.param.name; });

TEST_F(TimeHelpers, TheStampIsTheCalendarTimeNow)
{
    OSCalendarTime now{};
    OSTicksToCalendarTime(OSGetTime(), &now);
    EXPECT_EQ(GetTimeDate(), PackTimeDate(now));
}

} // namespace
