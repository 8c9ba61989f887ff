#include "platform/vi/VI.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

std::atomic<int> gPreCalls{0};
std::atomic<bool> gInterruptsDisabledInCallback{false};

void CountPre(std::uint32_t)
{
    gPreCalls.fetch_add(1);
    gInterruptsDisabledInCallback = OSInterruptsDisabled();
}

TEST(VI, RetracesTickAndRunCallbacksWithInterruptsDisabled)
{
    VIInit();
    VIRetraceCallback old = VISetPreRetraceCallback(CountPre);
    std::uint32_t start = VIGetRetraceCount();
    VIWaitForRetrace();
    VIWaitForRetrace();
    EXPECT_GE(VIGetRetraceCount() - start, 2u);
    EXPECT_GE(gPreCalls.load(), 1);
    EXPECT_TRUE(gInterruptsDisabledInCallback.load());
    EXPECT_EQ(VISetPreRetraceCallback(old), &CountPre);
}

TEST(VI, FlushedFrameBufferIsShownFromTheNextRetrace)
{
    static unsigned char frameA[16], frameB[16];
    VIInit();
    VISetNextFrameBuffer(frameA);
    VIFlush();
    VIWaitForRetrace();
    EXPECT_EQ(VIGetCurrentFrameBuffer(), frameA);
    VISetNextFrameBuffer(frameB);
    EXPECT_EQ(VIGetCurrentFrameBuffer(), frameA) << "nothing changes before the flush";
    VIFlush();
    VIWaitForRetrace();
    EXPECT_EQ(VIGetCurrentFrameBuffer(), frameB);
}

TEST(VI, RetraceIntervalFollowsTheHostSetting)
{
    std::int64_t saved = VIHostGetRetraceInterval();
    EXPECT_EQ(saved, OSMillisecondsToTicks(1000) / 60);
    VIHostSetRetraceInterval(OSMillisecondsToTicks(1));
    VIInit();
    OSTime start = OSGetTime();
    for (int i = 0; i < 100; ++i)
        VIWaitForRetrace();
    EXPECT_LT(OSGetTime() - start, OSMillisecondsToTicks(1000)) << "100 short retraces take far less than 100 at 60 Hz (1.7 s)";
    VIHostSetRetraceInterval(saved);
}

} // namespace
