/*
 * Checks the arenas' size, alignment and movable bounds, the tick clock with its conversions, and
 * the panic message. The arenas belong to the process, so a test that moves a bound has to put it
 * back.
 */
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

std::size_t Span(void* lo, void* hi)
{
    return static_cast<std::size_t>(static_cast<char*>(hi) - static_cast<char*>(lo));
}

TEST(OSArena, HasTheConsoleSizesTimesTheHostFactor)
{
    OSInit();
    unsigned scale = OSHostGetArenaScale();
    EXPECT_FALSE(OSHostSetArenaScale(4)) << "the factor must be fixed once the arenas exist";
    EXPECT_EQ(Span(OSGetMEM1ArenaLo(), OSGetMEM1ArenaHi()), OS_MEM1_CONSOLE_SIZE * scale);
    EXPECT_EQ(Span(OSGetMEM2ArenaLo(), OSGetMEM2ArenaHi()), OS_MEM2_CONSOLE_SIZE * scale);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(OSGetMEM1ArenaLo()) % 64, 0u);
    // The memory is really there at both ends.
    auto* hi = static_cast<unsigned char*>(OSGetMEM2ArenaHi());
    std::memset(hi - 4096, 0xAB, 4096);
    EXPECT_EQ(hi[-1], 0xAB);
}

TEST(OSArena, BoundsMoveWhenSet)
{
    void* lo = OSGetMEM1ArenaLo();
    void* hi = OSGetMEM1ArenaHi();
    OSSetMEM1ArenaLo(hi);
    EXPECT_EQ(OSGetMEM1ArenaLo(), hi);
    // Left at the top, the bound would make the arena empty for whatever runs later in this
    // process.
    OSSetMEM1ArenaLo(lo);
}

TEST(OSTime, RunsForwardAtTheTimerRate)
{
    OSTime first = OSGetTime();
    OSSleepTicks(OSMillisecondsToTicks(20));
    OSTime elapsed = OSGetTime() - first;
    // A sleep may run long on a busy machine but not short, hence the exact lower bound and the
    // loose upper one.
    EXPECT_GE(elapsed, OSMillisecondsToTicks(20));
    EXPECT_LT(elapsed, OSMillisecondsToTicks(2000));
    // The base counts from 2000, so it is well past 20 years of ticks.
    EXPECT_GT(first, static_cast<OSTime>(20) * 365 * 24 * 3600 * OS_TIMER_CLOCK);
}

TEST(OSTime, ConversionsAreExact)
{
    // A microsecond is 60.75 ticks, so a thousand of them are converted to get a whole number.
    EXPECT_EQ(OSMillisecondsToTicks(1), 60750);
    EXPECT_EQ(OSMicrosecondsToTicks(1000), 60750);
    EXPECT_EQ(OSTicksToMilliseconds(60750 * 16), 16u);
}

TEST(OSPanicDeathTest, PrintsThePlaceAndMessage)
{
    EXPECT_DEATH(OSPanic("e_source", 1179, "QZ_%s", "DEBUG_BREAK"), "e_source:1179: QZ_DEBUG_BREAK");
}

} // namespace
