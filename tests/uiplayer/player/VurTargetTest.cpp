/*
 * Checks what a target takes from the start-up words and what its shutdown gives back. Both tests
 * initialise the timeline before building a target and shut it down only after the target's inner
 * scope has closed, so the destructor still runs with the timeline up. The default and current
 * target pointers are globals, which is why they are read again as targets come and go.
 */
#include "uiplayer/player/VurTarget.h"
#include "tests/support/uiplayer/VurScriptRun.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurLoader.h"

#include <gtest/gtest.h>

namespace
{

TEST(VurTarget, TakesItsCapacitiesFromTheStartUpWordsAndGivesTheCurrentTargetBackWhenItGoes)
{
    VurScriptRun run;
    vurhost::VurInitParmsT parms;
    parms.words[vurhost::VurInitParmsT::kIntervalTimers] = 3;
    parms.words[vurhost::VurInitParmsT::kInputQueueLength] = 5;
    parms.words[vurhost::VurInitParmsT::kActionQueueLength] = 7;
    VurTimelineInitialize(parms);
    {
        VurTarget outer(parms);
        EXPECT_EQ(gpDefualtTarget, &outer);
        EXPECT_EQ(outer.Params().intervalTimers, 3u);
        EXPECT_EQ(outer.Params().inputQueueLength, 5u);
        EXPECT_EQ(outer.Params().actionQueueLength, 7u);
        // No word was set for this one above, so 512 is a default and not a value from the test.
        EXPECT_EQ(outer.Params().holderSetCapacity, 512u);
        ASSERT_NE(outer.AnimationTarget(), nullptr);
        EXPECT_EQ(outer.AnimationTarget()->Timers().size(), 3u);
        gpCurrentTargetRuv = &outer;

        auto* inner = new VurTarget(parms);
        // A second target built while the first lives does not take over the default place.
        EXPECT_EQ(gpDefualtTarget, &outer);
        inner->Shutdown();
        EXPECT_EQ(inner->AnimationTarget(), nullptr);
        EXPECT_EQ(inner->RenderTreeManager(), nullptr);
        EXPECT_FALSE(gVurActionInterpreter.shuttingDown);
        EXPECT_EQ(gpCurrentTargetRuv, &outer);
        EXPECT_EQ(gpCurrentTargetRender, &outer);
        delete inner; // a second shutdown does nothing

        // This target is the current one, so its shutdown must clear the pointer, which would
        // otherwise outlive the object.
        outer.Shutdown();
        EXPECT_EQ(gpCurrentTargetRuv, nullptr);
    }
    EXPECT_EQ(gpDefualtTarget, nullptr);
    VurTimelineShutdown();
}

TEST(VurTarget, ShutdownReleasesTheZombieRootsThatStillCountReferencesAndItsLoaderAndLinker)
{
    VurScriptRun run;
    vurhost::VurInitParmsT parms;
    VurTimelineInitialize(parms);
    {
        VurTarget target(parms);
        ASSERT_NE(target.Loader(), nullptr);
        ASSERT_NE(target.Linker(), nullptr);
        target.Loader()->Load("menu");
        // A root whose movie's code is still referenced waits as a zombie.
        VurCIH* zombie = VurCIH::Create(nullptr, nullptr);
        // The test's own reference keeps the holder readable after the shutdown; the Release at
        // the end gives it back.
        zombie->AddRef();
        zombie->AddRef();
        zombie->IncZombieCount();
        zombie->SetCIHState(VurCIH::kZombie);
        VurZombieVector::Push(zombie);
        // An ordinary update keeps the holder while its zombie count is above zero, but Shutdown
        // removes it regardless.
        VurUpdateZombieVector(false);
        EXPECT_EQ(VurZombieVector::Zombies().size(), 1u);
        target.Shutdown();
        EXPECT_TRUE(VurZombieVector::Zombies().empty());
        EXPECT_EQ(zombie->GetCIHState(), VurCIH::kRemoved);
        EXPECT_EQ(target.Loader(), nullptr);
        EXPECT_EQ(target.Linker(), nullptr);
        zombie->Release();
    }
    VurTimelineShutdown();
}

} // namespace
