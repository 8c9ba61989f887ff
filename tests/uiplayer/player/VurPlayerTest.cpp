// The player through its public interface: movies loaded by name on the
// recording host, the fixed-step clock, calls of movie functions and the
// start-up with defaults.
#include "uiplayer/player/VurPlayer.h"
#include "tests/support/uiplayer/VurPlayerRun.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/player/VurTarget.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/timeline/VurDisplayList.h"
#include "uiplayer/timeline/VurLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vurplayertest
{

// Two frames of 33 ms, each tracing its name; "ask" answers its argument
// count and first argument.
const char kSteps[] = R"(movie version 8 stage 320 240 frame 33
frame
action {
  definefunction ask (a, b) {
    push "asked "
    push "a"
    getvariable
    add2
    push " "
    add2
    push "b"
    getvariable
    add2
    pushduplicate
    trace
    return
  }
  push "one"
  trace
}
frame
action {
  push "two"
  trace
}
)";

int Count(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

std::int32_t Kept()
{
    VurCIH* level = VurGetAnimationAtLevel(0);
    return level && level->IsAnimationInst() ? level->GetAnimationInst()->frameTime : -1;
}

TEST(VurPlayer, WholeFramesStepAtTheMoviesFrameTimeAndTheRestIsKept)
{
    struct Case
    {
        std::vector<std::uint32_t> updates;
        int frames;
        std::int32_t kept;
        bool recording = false;
    };
    const Case cases[] = {
        {{20}, 0, 20},
        {{20, 20}, 1, 7},
        {{66, 0}, 2, 0},
        {{33, 33, 33, 1}, 3, 1},
        {{100}, 3, 1},
        {{0, 0, 0}, 0, 0},
        // While input is recorded an update steps one frame at most.
        {{100}, 1, 67, true},
    };
    for (const Case& c : cases)
    {
        VurPlayerRun run;
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.Add("steps", kSteps)) << run.error;
        VurLoadAnimation("steps", "_level0");
        VurUpdate(16, ~0u); // no movie yet: it is loaded and shows its first frame
        ASSERT_EQ(run.traces, (std::vector<std::string>{"VurTrace: one"}));
        run.traces.clear();
        const std::uint32_t before = VurCurrentTick();
        gbSavedInputsEnabled = c.recording;
        for (std::uint32_t ms : c.updates)
            VurUpdate(ms, ~0u);
        gbSavedInputsEnabled = false;
        EXPECT_EQ(static_cast<int>(run.traces.size()), c.frames) << c.updates.size();
        EXPECT_EQ(Kept(), c.kept) << c.updates.size();
        EXPECT_EQ(VurCurrentTick() - before, 33u * static_cast<std::uint32_t>(c.frames));
    }
}

// Its first frame asks for "steps" in its own level.
const char kSwap[] = R"(movie version 8 stage 320 240 frame 33
frame
action {
  push "steps.swf", "_level0"
  geturl2
}
frame
action {
  push "swap two"
  trace
}
)";

TEST(VurPlayer, AMovieReplacedDuringAFrameEndsTheSteppingAndTheNewOneStartsWithNothingKept)
{
    VurPlayerRun run;
    ASSERT_TRUE(run.Add("steps", kSteps)) << run.error;
    ASSERT_TRUE(run.Add("swap", kSwap)) << run.error;
    VurLoadAnimation("swap", "_level0");
    VurUpdate(0, ~0u);
    EXPECT_TRUE(run.traces.empty());
    // Three frames' worth: the first step puts "steps" in level 0 and ends it.
    VurUpdate(100, ~0u);
    EXPECT_EQ(run.traces, (std::vector<std::string>{"VurTrace: one"}));
    EXPECT_EQ(Kept(), 0);
    EXPECT_EQ(VurGetAnimationAtLevel(0)->GetAnimationInst()->File()->name, "steps");
}

TEST(VurPlayer, WithNoMovieEachUpdateAdvancesTheClockByOneWhateverTheTime)
{
    VurPlayerRun run;
    ASSERT_TRUE(run.started);
    const std::uint32_t before = VurCurrentTick();
    for (std::uint32_t ms : {0u, 16u, 66u})
        VurUpdate(ms, ~0u);
    EXPECT_EQ(VurCurrentTick() - before, 3u);
    int width = -1;
    int height = -1;
    VurGetAnimationSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(VurGetAnimationAtLevel(0), nullptr);
}

TEST(VurPlayer, AMovieNameLosesItsEndingInAnyLetterCaseAndTheStageIsTheRootMovies)
{
    VurPlayerRun run;
    ASSERT_TRUE(run.Add("steps", kSteps)) << run.error;
    VurLoadAnimation("steps.SwF", "_level0");
    VurUpdate(0, ~0u);
    EXPECT_NE(std::find(run.calls.begin(), run.calls.end(), "loadAnimation steps"), run.calls.end());
    int width = 0;
    int height = 0;
    VurGetAnimationSize(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // The empty name empties the level, at the end of the next frame step.
    VurLoadAnimation("", "_level0");
    VurUpdate(0, ~0u);
    EXPECT_TRUE(VurGetAnimationAtLevel(0)->IsAnimationInst());
    VurUpdate(33, ~0u);
    ASSERT_NE(VurGetAnimationAtLevel(0), nullptr);
    EXPECT_TRUE(VurGetAnimationAtLevel(0)->IsLevelInst());
    // Loaded, shown and emptied again, the player gives the host every block back.
    VurLoadAnimation("steps", "_level0");
    VurUpdate(0, ~0u);
    EXPECT_EQ(run.Shutdown(), 0);
}

TEST(VurPlayer, AFunctionCallTakesTextArgumentsAndAnswersItsResultsText)
{
    VurPlayerRun run;
    ASSERT_TRUE(run.Add("steps", kSteps)) << run.error;
    VurLoadAnimation("steps", "_level0");
    VurUpdate(0, ~0u);
    run.traces.clear();
    char answer[64] = "x";
    // A target that names nothing calls the function on level 0.
    VurCallFunction("ask", answer, "nowhere", 2, "menu", "0");
    EXPECT_STREQ(answer, "asked menu 0");
    VurCallFunctionBounded("ask", answer, 8, nullptr, 1, "menu");
    EXPECT_STREQ(answer, "asked m");
    // A function that does not exist answers undefined's text.
    VurCallFunction("missing", answer, nullptr, 0);
    EXPECT_STREQ(answer, "");
    EXPECT_EQ(gVurActionInterpreter.stackCount(), 0);
    VurCallFunction("ask", nullptr, nullptr, 0);
    EXPECT_EQ(run.traces.back(), "VurTrace: asked  ");
}

// A clip to load another movie into.
const char kSlot[] = R"(movie version 8 stage 320 240 frame 33
sprite 1
frame
end
frame
place 1 1 name "slot"
)";

TEST(VurPlayer, AClipTakenOutOfItsListTakesItsPendingLoadWithIt)
{
    VurPlayerRun run;
    ASSERT_TRUE(run.Add("slot", kSlot)) << run.error;
    VurLoadAnimation("slot", "_level0");
    VurUpdate(0, ~0u);
    VurCIH* slot = VurGetAnimationAtLevel(0)->GetFirstChild();
    ASSERT_NE(slot, nullptr);
    // The host has no "absent": its load stays pending.
    VurLoadAnimation("absent", "slot");
    VurLinker* linker = GetTargetRuv()->Linker();
    ASSERT_NE(linker->findThingy(slot), nullptr);
    VurGetAnimationAtLevel(0)->GetDisplayList()->removeObject(slot);
    EXPECT_EQ(linker->findThingy(slot), nullptr);
    EXPECT_EQ(run.Shutdown(), 0);
}

TEST(VurPlayer, InputBeforeAMovieIsDroppedAndNoClipUnderThePointerNamesNothing)
{
    VurPlayerRun run;
    VurSetMousePosition(10, 20, 0);
    VurAddToInputQueue(0, 0, 1, 0);
    VurUpdate(16, ~0u);
    ASSERT_NE(GetTargetRuv(), nullptr);
    EXPECT_EQ(GetTargetRuv()->AnimationTarget()->InputCount(), 0);
    char name[16] = "x";
    VurGetMouseOverSpriteName(name, sizeof(name), 0);
    EXPECT_STREQ(name, "");
}

TEST(VurPlayer, StartsWithEveryDefaultSizeWithoutARecordAndStillMakesTheTarget)
{
    RecordingVurHost host;
    host.logging = false;
    ASSERT_TRUE(VurAllocatorInitialize(65536, 16384, 65536, 16384));
    ASSERT_TRUE(VurInitialize(nullptr, true));
    ASSERT_NE(GetTargetRuv(), nullptr);
    EXPECT_EQ(GetTargetRuv(), gpDefualtTarget);
    EXPECT_EQ(GetTargetRender(), gpDefualtTarget);
    EXPECT_EQ(GetTargetRuv()->Params().holderSetCapacity, 512u);
    EXPECT_EQ(gbUpdateInitialized, 1u);
    EXPECT_EQ(gbRenderInitialized, 1u);
    VurShutdown(0);
    EXPECT_EQ(GetTargetRuv(), nullptr);
    EXPECT_EQ(gbCommonInitialized, 0u);
    VurAllocatorShutdown();
    EXPECT_EQ(host.liveAllocations, 0);
}

} // namespace vurplayertest
