// The input listeners the simulator runs for the selected person.
#include "tests/simulation/base/tree/SimulatorFixture.h"

namespace
{

using namespace simtest;
using namespace treetest;

// ---------------------------------------------------------------------------
// Input listeners

constexpr std::uint32_t kCmdWave = 12;

// Makes one controller frame: old state is reset first, then the raw buttons are fed in, and
// Update comes last so that it works on the new buttons.
void PressFrame(EController& controller, std::uint32_t raw)
{
    controller.ResetControllerData(true);
    controller.UpdateButtonData(raw);
    controller.Update();
}

TEST_F(Simulator, ListenerTreeRunsWhenTheSelectedPersonsCommandIsPressed)
{
    EController controller;
    EBtnToCmdAssoc table[] = {{kCmdWave, kBtnA}};
    controller.SetCommandMap(table, 1);
    game.controller = &controller;
    TestBehavior behavior;
    behavior.Add(4700, {{Node(kTrue, T, F)}});
    TestObject person(1, &behavior), listener(2, &behavior);
    person.person = true;
    listener.entryTrees[kEntryInputListener] = 4700;
    module.Add(&person);
    module.Add(&listener);
    game.selected = &person;
    Run();

    // Object 2 asks to hear the command from person 1, and 77 is a value of its own choosing that
    // comes back with the event. The listener is accepted although person 1 is not yet the
    // listening person.
    EXPECT_EQ(sim.AddListener(2, 1, kCmdWave, 77), 1);
    EXPECT_EQ(sim.GetFilter(), 0u) << "person 1 is not listened to yet";
    // A frame of no length is enough for the simulator to notice the selected person, switch to it
    // and build the filter. No game time has to pass.
    Frame(0.0f);
    EXPECT_EQ(sim.GetListeningPerson(), 1);
    EXPECT_NE(sim.GetFilter(), 0u);
    EXPECT_EQ(sim.GetActiveEvents(), 1);
    EXPECT_EQ(sim.AddListener(2, 1, kCmdWave, 77), 1);
    EXPECT_EQ(sim.GetListeners().size(), 1u) << "no duplicate";

    PressFrame(controller, kBtnA);
    Frame(0.0f);
    // One press runs the listener's input tree once, on object 2 and not on the person, with the
    // 77 as its first parameter.
    ASSERT_EQ(listener.ranTrees.size(), 1u);
    EXPECT_EQ(listener.ranTrees[0].entry, kEntryInputListener);
    EXPECT_EQ(listener.ranTrees[0].argument, 1);
    EXPECT_EQ(listener.ranTrees[0].param0, 77);

    sim.IncPause();
    Frame(0.0f);
    EXPECT_EQ(sim.GetFilter(), 0u) << "paused: the filter is dropped";
    // The filter is registered with the controller as well, so both sides have to be checked. One
    // left behind there would keep acting on input.
    EXPECT_EQ(controller.GetFilterCount(), 0);
    sim.ReleasePause();
    Frame(0.0f);
    EXPECT_NE(sim.GetFilter(), 0u) << "and rebuilt when running again";
    EXPECT_EQ(sim.GetActiveEvents(), 1);

    // Takes the same four values as AddListener. Removing the last listener drops the filter and
    // puts the listening person back to 0.
    sim.RemoveListener(2, 1, kCmdWave, 77);
    EXPECT_TRUE(sim.GetListeners().empty());
    EXPECT_EQ(sim.GetFilter(), 0u);
    EXPECT_EQ(controller.GetFilterCount(), 0);
    EXPECT_EQ(sim.GetListeningPerson(), 0);
}

TEST_F(Simulator, DestroyedSimulatorTakesItsFilterOffTheController)
{
    EController controller;
    game.controller = &controller;
    {
        cSimulator other;
        other.Init();
        other.ReleasePause();
        // Nobody is selected, so person 0 is the one listened to and the filter goes onto the
        // controller at once, without a frame.
        EXPECT_EQ(other.AddListener(2, 0, kCmdWave, 1), 1);
        EXPECT_EQ(controller.GetFilterCount(), 1);
    }
    // The controller outlives the inner simulator, whose destructor must take the filter off it.
    EXPECT_EQ(controller.GetFilterCount(), 0);
}

TEST_F(Simulator, ListenerForTheListeningPersonNeedsAController)
{
    // Switching this listener on needs a controller at once, so without one it is refused and not
    // stored. Person 5 is not being listened to, so that listener can be stored without one.
    EXPECT_EQ(sim.AddListener(2, 0, kCmdWave, 1), 0) << "person 0 is listened to, and there is no controller";
    EXPECT_TRUE(sim.GetListeners().empty());
    EXPECT_EQ(sim.AddListener(2, 5, kCmdWave, 1), 1) << "another person's listener waits switched off";
    EXPECT_EQ(GlobalDispatch(Commander::kRemoveAllListeners, 0), 1);
    EXPECT_TRUE(sim.GetListeners().empty());
}

} // namespace
