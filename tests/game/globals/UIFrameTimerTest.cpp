// The UI's frame time: what a frame of the clock gives, and that long frames
// and clocks running backwards give no time instead of a jump.
#include "game/globals/UIFrameTimer.h"

#include "engine/core/EClock.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace
{

// Answers the readings it was given, in order; the last one stays.
class ScriptedClocks : public EClockMan
{
public:
    void Start(EClock*) override { ++starts; }
    float GetSec(EClock*) override
    {
        if (readings.size() > 1)
        {
            const float now = readings.front();
            readings.pop_front();
            return now;
        }
        return readings.empty() ? 0.0f : readings.front();
    }
    std::deque<float> readings;
    int starts = 0;
};

class UIFrameTimer : public testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = _pClockMan;
        _pClockMan = &mClocks;
    }
    void TearDown() override { _pClockMan = mSaved; }

    ScriptedClocks mClocks;
    EClockMan* mSaved = nullptr;
    EClock mClock;
};

TEST_F(UIFrameTimer, AFrameGivesItsMillisecondsUnlessItJumps)
{
    struct Case
    {
        const char* name;
        float start;
        float next;
        unsigned int least;
        unsigned int most;
    };
    const Case cases[] = {
        {"a retrace", 1.0f, 1.0167f, 16, 17},    {"a tenth", 2.0f, 2.1f, 99, 100},
        {"half a second", 3.0f, 3.5f, 499, 500}, {"0.6 s", 1.0f, 1.6f, 0, 0},
        {"backwards", 5.0f, 4.99f, 0, 0},        {"not a number", 1.0f, std::nanf(""), 0, 0},
    };
    for (const Case& c : cases)
    {
        mClocks.readings = {c.start, c.next, c.next};
        ASSERT_EQ(Timer_Init(&mClock), 1);
        EXPECT_EQ(Timer_GetTicks(), 0u) << c.name << ": no frame started yet";
        Timer_StartFrame();
        EXPECT_GE(Timer_GetTicks(), c.least) << c.name;
        EXPECT_LE(Timer_GetTicks(), c.most) << c.name;
    }
    EXPECT_EQ(mClocks.starts, static_cast<int>(std::size(cases)));
}

TEST_F(UIFrameTimer, AfterAJumpTheNextFrameCountsFromTheClockReadAgain)
{
    // Init, the frame that jumps, its second reading, then a tenth later.
    mClocks.readings = {1.0f, 9.0f, 9.25f, 9.35f};
    Timer_Init(&mClock);
    Timer_StartFrame();
    EXPECT_EQ(Timer_GetTicks(), 0u);
    Timer_StartFrame();
    EXPECT_GE(Timer_GetTicks(), 99u);
    EXPECT_LE(Timer_GetTicks(), 100u);
}

TEST_F(UIFrameTimer, UnderTheVirtualClockAFrameIsOneRetrace)
{
    _pClockMan = mSaved;
    struct VirtualTime
    {
        VirtualTime() { OSHostSetVirtualTime(true); }
        ~VirtualTime() { OSHostSetVirtualTime(false); }
    } virtualTime;
    Timer_Init(&mClock);
    for (int frame = 0; frame < 3; ++frame)
    {
        OSHostAdvanceTime(OS_TIMER_CLOCK / 60);
        Timer_StartFrame();
        EXPECT_GE(Timer_GetTicks(), 16u) << frame;
        EXPECT_LE(Timer_GetTicks(), 17u) << frame;
    }
    // The virtual clock stands still between frames.
    Timer_StartFrame();
    EXPECT_EQ(Timer_GetTicks(), 0u);
}

} // namespace
