/*
 * Checks EClock against real time by sleeping on the OS timer, and the conversion factors
 * EClockMan derives from the timer rate.
 */
#include "engine/core/EClock.h"
#include "engine/core/ENgcClockMan.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

namespace
{

TEST(EClock, CountsSecondsSinceStart)
{
    EClock clock;
    clock.Start();
    EXPECT_LT(clock.GetSec(), 0.01f);
    OSSleepTicks(OSMillisecondsToTicks(20));
    float seconds = clock.GetSec();
    // The bound sits 1 ms under the 20 ms sleep to leave room for rounding; the upper one allows
    // for a busy machine.
    EXPECT_GE(seconds, 0.019f);
    EXPECT_LT(seconds, 2.0f);
    EXPECT_GE(clock.GetSec(), seconds) << "readings accumulate";
}

TEST(EClock, AReadingThatWouldRunBackwardsAddsNothing)
{
    EClock clock;
    clock.Start();
    // Putting the last reading a second ahead makes the next difference negative.
    clock.mLastReading = OSGetTime() + OSMillisecondsToTicks(1000);
    EXPECT_EQ(clock.GetSec(), 0.0f);
}

TEST(EClock, AClockNeverStartedCountsFromItsFirstReading)
{
    EClock clock;
    EXPECT_EQ(clock.GetSec(), 0.0f) << "not the time base's low half";
    OSSleepTicks(OSMillisecondsToTicks(20));
    const float seconds = clock.GetSec();
    EXPECT_GE(seconds, 0.019f);
    EXPECT_LT(seconds, 2.0f);
}

TEST(EClock, CoefficientsFollowTheTimerRate)
{
    EXPECT_EQ(EClockMan::mnStopwatchFrequency, 60750000u);
    EXPECT_FLOAT_EQ(EClockMan::mfStopwatchCyclesToMillisecondsCoefficient * 60750000.0f, 1000.0f);
    EXPECT_EQ(_pClockMan, &_ngcClockMan);
}

} // namespace
