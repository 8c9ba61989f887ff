// The objects the simulator runs in a tick, and in which order.
#include "tests/simulation/base/tree/SimulatorFixture.h"

namespace
{

using namespace simtest;
using namespace treetest;

// ---------------------------------------------------------------------------
// Objects in the tick

TEST_F(Simulator, TickRunsPersonsThenLoadedObjectsThenTheRest)
{
    TestBehavior behavior;
    // Each running object logs its id once per tick: after the log, the wait of 1 sets its state
    // to 2, counts down to 1 and yields. The next tick brings it to 0 and loops back to the log.
    behavior.Add(4096, {{Node(kLogId, 1, E), Node(kWait, 0, E, {1})}});
    TestObject person(1, &behavior), loaded(2, &behavior), other(3, &behavior), loadedPerson(4, &behavior);
    // Set before Add, which picks the person list or the other one by this flag.
    person.person = true;
    loadedPerson.person = true;
    for (TestObject* o : {&person, &loaded, &other, &loadedPerson})
    {
        o->Initialize(4, nullptr);
        o->Reset(&behavior, 4096);
    }
    // Object 3 is registered ahead of person 1, so 1 before 3 in the log comes from the order of
    // the passes, not of registration.
    module.Add(&other);
    module.Add(&person);
    game.loaded = {&loadedPerson, &loaded};
    // The loaded objects do not go through Add, which would set this flag, so it is set by hand.
    module.SetTavFlag(2, SimObjectModule::kTavFlagSimulated, true);
    module.SetTavFlag(4, SimObjectModule::kTavFlagSimulated, true);
    Run();
    EXPECT_EQ(sim.SimulateOneTick(), 1);
    EXPECT_EQ(gRunLog, (std::vector<short>{1, 2, 3})) << "the loaded person is not run again";
    EXPECT_EQ(sim.GetCurrentObjectID(), 0);
}

TEST_F(Simulator, FailingObjectHandlesItsErrorAndTheTickGoesOn)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kLogId, 1, E), Node(kWait, 0, E, {1})}});
    behavior.Add(4097, {{Node(kRaiseError, T, F, {42})}});
    TestObject bad(1, &behavior), good(2, &behavior), idle(3, &behavior);
    bad.Initialize(4, nullptr);
    good.Initialize(4, nullptr);
    idle.Initialize(4, nullptr);
    bad.Reset(&behavior, 4097);
    good.Reset(&behavior, 4096);
    idle.Reset(&behavior, 4096);
    module.Add(&bad);
    module.Add(&good);
    module.Add(&idle);
    // With an idle count of 2 the tick passes the object over and takes one off, leaving 1.
    module.SetIdleStatus(3, 2);
    Run();
    EXPECT_EQ(sim.SimulateOneTick(), 0);
    EXPECT_EQ(gRunLog, (std::vector<short>{2})) << "the idle one skips";
    EXPECT_EQ(bad.GetError(), 42) << "the failed Simulate leaves it to the check flag";
    EXPECT_EQ(module.GetIdleStatus(3), 1);

    // With the flag up, the next tick calls HandleError, which clears the 42. The flag stays up
    // afterwards.
    module.SetTavFlag(1, SimObjectModule::kTavFlagCheckError, true);
    EXPECT_EQ(sim.SimulateOneTick(), 0);
    EXPECT_EQ(bad.handledErrors, 1);
    EXPECT_EQ(bad.GetError(), 0);
    EXPECT_TRUE(module.GetTavFlag(1, SimObjectModule::kTavFlagCheckError));
}

TEST_F(Simulator, ObjectsRunAsPausedOutsideLiveModeWhileAHouseIsLoaded)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kLogId, 1, E), Node(kWait, 0, E, {1})}});
    TestObject o(1, &behavior);
    o.Initialize(4, nullptr);
    o.Reset(&behavior, 4096);
    module.Add(&o);
    Run();
    sim.SetMode(2);
    sim.SimulateOneTick();
    EXPECT_EQ(gRunLog.size(), 1u) << "no house loaded";
    // The log only grows, so it is emptied to count the later ticks alone.
    gRunLog.clear();
    sim.SetGlobal(cSimulator::kGlobalHouseNumber, 3);
    sim.SimulateOneTick();
    EXPECT_TRUE(gRunLog.empty());
    sim.SetMode(cSimulator::kModeLive);
    sim.SimulateOneTick();
    EXPECT_EQ(gRunLog.size(), 1u);
    EXPECT_EQ(sim.GetTicks(), 3) << "the clock runs either way";
}

TEST_F(Simulator, BuildModeChangesAreToldToObjectsWithTheEntryPoint)
{
    TestBehavior behavior;
    behavior.Add(4600, {{Node(kTrue, T, F)}});
    TestObject listens(1, &behavior), deaf(2, &behavior);
    listens.entryTrees[kEntryBuildModeChange] = 4600;
    module.Add(&listens);
    module.Add(&deaf);
    Run();
    game.buildMode = true;
    sim.SimulateOneTick();
    // The mode is unchanged since the tick before, so nothing is told: three ticks give two
    // entries, 1 for entering and 0 for leaving.
    sim.SimulateOneTick();
    game.buildMode = false;
    sim.SimulateOneTick();
    ASSERT_EQ(listens.ranTrees.size(), 2u);
    EXPECT_EQ(listens.ranTrees[0].param0, 1);
    EXPECT_EQ(listens.ranTrees[1].param0, 0);
    // RunTree notes a call even when the object has no tree for the entry, so an empty list shows
    // that the entry point was looked up before any call.
    EXPECT_TRUE(deaf.ranTrees.empty());
}

TEST_F(Simulator, ResumingDepreciatesObjectsAtTheirThresholdUnlessSwitchedOff)
{
    TestBehavior behavior;
    TestObject below(0, &behavior), at(1, &behavior), last(2, &behavior);
    // GetData(41) answers data41, which is held against the threshold: 4 against 5 is spared,
    // while 5 against 5 and -1 against -3 depreciate.
    below.data41 = 4;
    below.threshold = 5;
    at.data41 = 5;
    at.threshold = 5;
    last.data41 = -1;
    last.threshold = -3;
    module.Add(&below);
    module.Add(&at);
    module.Add(&last);
    sim.SetGlobal(cSimulator::kGlobalNoInitialDepreciation, 1);
    Run();
    EXPECT_EQ(at.depreciated, 0) << "switched off";
    sim.SetGlobal(cSimulator::kGlobalNoInitialDepreciation, 0);
    // Run has already left the earlier pause with the switch on, so a new one is needed to leave.
    sim.IncPause();
    sim.ReleasePause();
    EXPECT_EQ(below.depreciated, 0);
    EXPECT_EQ(at.depreciated, 1);
    EXPECT_EQ(last.depreciated, 1) << "ids 0 to the object count, inclusive, signed";
    sim.Resume();
    EXPECT_EQ(at.depreciated, 1) << "only when leaving a pause";
}

TEST_F(Simulator, TicksDrawFromTheSimulatorsOwnSeed)
{
    TestBehavior behavior;
    behavior.Add(4096, {{Node(kDrawRandom, 1, E), Node(kWait, 0, E, {1})}});
    TestObject o(1, &behavior);
    o.Initialize(4, nullptr);
    o.Reset(&behavior, 4096);
    module.Add(&o);
    Run();
    SetSRandSeed(4242);
    unsigned int before = sim.GetRandomSeed();
    sim.SimulateOneTick();
    EXPECT_EQ(GetSRandSeed(), 4242u) << "the shared seed is put back";
    // Replays the tick on the shared generator: one draw from the seed saved beforehand must end
    // on the simulator's present seed. This overwrites the shared seed, so the check for 4242
    // comes first.
    SetSRandSeed(before);
    GetNextRandomNumber();
    EXPECT_EQ(sim.GetRandomSeed(), GetSRandSeed()) << "the tick drew once from its own seed";
}

} // namespace
