// What a tick counts as a frame: run headless, each tick is a frame of its
// own; inside a played frame, the engine's frame start has counted it.
#include "game/HeadlessRun.h"

#include "engine/core/EEngine.h"
#include "foundation/memory/EAllocGroup.h"

#include <gtest/gtest.h>

TEST(TickFrame, AHeadlessTickMovesTheFrameOnOnceAndAPlayedOneLeavesItToTheEngine)
{
    struct Case
    {
        bool played;
        int frames;
        int flips;
    };
    for (const Case& c : {Case{false, 1, 1}, Case{true, 0, 0}})
    {
        const int frame = _framecount;
        const int evenOdd = _evenodd;
        const int half = _frag.GetCurrentIndex();
        HeadlessRun::StartTickFrame(c.played);
        EXPECT_EQ(_framecount - frame, c.frames) << c.played;
        EXPECT_EQ(_evenodd != evenOdd, c.flips == 1) << c.played;
        // Stepped twice in one frame, the scratch would lose the half the
        // last frame still holds.
        EXPECT_EQ(_frag.GetCurrentIndex() != half, c.flips == 1) << c.played;
    }
}
