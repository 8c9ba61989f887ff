/*
 * Steps the loading screen's state machine frame by frame through waiting, iris in, update and
 * iris out, and checks its state, its view and the order of its hook calls. Loads are announced
 * through static functions that act on the one existing machine, and the manager's next updates
 * carry them out. StartingLoad makes the view at once if there is none; the states follow over
 * later frames. The iris in switches the monitor off and blocks the home menu, and the return to
 * waiting after an iris out undoes both.
 */
#include "game/flow/LoadingScreenStateMachine.h"

#include "game/flow/StateMachineManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using LdSc = LoadingScreenStateMachine;

// A plain cast without a range check, so the tests can name modes by number.
CLoadingScreen::eLoadingScreenMode Mode(int mode)
{
    return static_cast<CLoadingScreen::eLoadingScreenMode>(mode);
}

TEST(LoadingScreenMachineAbsent, CallsDoNothingAndNoLoadIsInProgress)
{
    // The static calls have to cope with a null singleton, and this makes sure that no machine
    // from another test is still there.
    ASSERT_EQ(LdSc::GetSingleton(), nullptr);
    LdSc::StartingLoad(Mode(3));
    LdSc::LoadFinishing();
    LdSc::LoadFinishNow();
    EXPECT_FALSE(LdSc::LoadInProgress());
    EXPECT_FALSE(LdSc::IsFadedIn());
    EXPECT_FALSE(LdSc::IsFadingIn());
}

// The machine as the application adds it, with what it switches recorded
// in order.
class LoadingScreenMachine : public testing::Test
{
protected:
    void SetUp() override
    {
        LdSc::Hooks hooks;
        // The hooks write into this fixture's list through its pointer, so TearDown replaces them
        // with empty ones before the fixture goes.
        hooks.monitor = [this](bool on, int value) {
            calls.push_back(std::string(on ? "monitor on " : "monitor off ") + std::to_string(value));
        };
        hooks.disableHomeMenu = [this](int x, int y) {
            calls.push_back("home blocked " + std::to_string(x) + "," + std::to_string(y));
        };
        hooks.enableHomeMenu = [this] { calls.push_back("home enabled"); };
        LdSc::SetHooks(hooks);
        // The manager has to be started before a machine can be added to it.
        StateMachineManager::Startup();
        mpMachine = new LdSc;
        StateMachineManager::AddMachine(mpMachine);
    }

    void TearDown() override
    {
        // The view goes first, then the machine and the manager shut down. The fixture created the
        // machine and deletes it itself, after the manager's shutdown so that the manager does not
        // outlast it while running.
        mpMachine->DeleteLoadingScreen();
        mpMachine->Shutdown();
        StateMachineManager::Shutdown();
        delete mpMachine;
        LdSc::SetHooks({});
    }

    // One frame; the state the machine is in after it.
    int Frame()
    {
        StateMachineManager::UpdateMachines(1.0f / 60.0f);
        return mpMachine->GetCurStateId();
    }

    // Frames until the view is up and updated once.
    void BringUp(int mode)
    {
        // Needs one Frame() beforehand, which puts the machine into the waiting state. A failed
        // ASSERT in here leaves only this helper, and the calling test carries on.
        LdSc::StartingLoad(Mode(mode));
        ASSERT_EQ(Frame(), LdSc::kWaitingForLoad);
        ASSERT_EQ(Frame(), LdSc::kIrisTransitionIn);
        ASSERT_EQ(Frame(), LdSc::kLoadingUpdate);
    }

    LdSc* mpMachine = nullptr;
    std::vector<std::string> calls;
};

TEST_F(LoadingScreenMachine, IsKnownByItsIdAndWaitsAfterItsFirstUpdate)
{
    EXPECT_EQ(StateMachineManager::FindMachineById(0x4C645363), mpMachine);
    EXPECT_EQ(LdSc::GetSingleton(), mpMachine);
    EXPECT_FALSE(LdSc::IsFadedIn()) << "no state entered yet";
    EXPECT_EQ(Frame(), LdSc::kWaitingForLoad);
    EXPECT_TRUE(LdSc::IsFadedIn()) << "the view counts as up in every state";
    EXPECT_FALSE(LdSc::LoadInProgress());
    EXPECT_EQ(mpMachine->GetLoadingScreen(), nullptr);
}

TEST_F(LoadingScreenMachine, ALoadRunsTheWholeCycleAndSwitchesTheMonitorAndHomeMenuAroundIt)
{
    Frame();
    LdSc::StartingLoad(Mode(3));
    ASSERT_NE(mpMachine->GetLoadingScreen(), nullptr) << "the view is made with the announcement";
    EXPECT_EQ(mpMachine->GetLoadingScreen()->GetMode(), Mode(3));
    EXPECT_TRUE(LdSc::LoadInProgress());
    EXPECT_TRUE(LdSc::IsFadingIn());

    struct Step
    {
        int state;
        bool loading;
        bool view;
        std::vector<std::string> calls;
    };
    // The first frame still reports waiting, because a state notices the load in its update and
    // the change takes effect in the next one. The hooks fire once, on the iris in, and repeated
    // update frames add no calls.
    const Step steps[] = {
        {LdSc::kWaitingForLoad, true, true, {}},
        {LdSc::kIrisTransitionIn, true, true, {"monitor off 0", "home blocked 0,200"}},
        {LdSc::kLoadingUpdate, true, true, {}},
        {LdSc::kLoadingUpdate, true, true, {}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        calls.clear();
        EXPECT_EQ(Frame(), steps[i].state);
        EXPECT_EQ(LdSc::LoadInProgress(), steps[i].loading);
        EXPECT_EQ(mpMachine->GetLoadingScreen() != nullptr, steps[i].view);
        EXPECT_EQ(calls, steps[i].calls);
    }
    EXPECT_FALSE(LdSc::IsFadingIn()) << "the iris-in cleared ready-to-load";
    EXPECT_TRUE(mpMachine->GetLoadingScreen()->IsInitialized()) << "the view was updated";

    LdSc::LoadFinishing();
    // Emptied so that the list shows only what taking the view down switches.
    calls.clear();
    EXPECT_EQ(Frame(), LdSc::kLoadingUpdate) << "state 1 sees the end and asks for 3";
    EXPECT_EQ(Frame(), LdSc::kIrisTransitionOut);
    EXPECT_EQ(mpMachine->GetLoadingScreen(), nullptr) << "the iris-out deletes the view on its first update";
    EXPECT_TRUE(LdSc::LoadInProgress()) << "still loading in the update that deleted the view";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Frame(), LdSc::kWaitingForLoad);
    EXPECT_FALSE(LdSc::LoadInProgress());
    EXPECT_EQ(calls, (std::vector<std::string>{"monitor on 0", "home enabled"}));
}

TEST_F(LoadingScreenMachine, LoadFinishingBeforeTheIrisInEndedStillTakesTheViewDown)
{
    Frame();
    LdSc::StartingLoad(Mode(4));
    EXPECT_EQ(Frame(), LdSc::kWaitingForLoad);
    // The early end does not cut the cycle short: the iris in and the update state still get a
    // frame each, and then the iris out deletes the view.
    LdSc::LoadFinishing();
    EXPECT_EQ(Frame(), LdSc::kIrisTransitionIn);
    EXPECT_EQ(Frame(), LdSc::kLoadingUpdate);
    EXPECT_EQ(Frame(), LdSc::kIrisTransitionOut);
    EXPECT_EQ(Frame(), LdSc::kWaitingForLoad);
    EXPECT_FALSE(LdSc::LoadInProgress());
}

TEST_F(LoadingScreenMachine, ASecondLoadWithTheViewUpKeepsTheViewAndRestartsAtTheIrisIn)
{
    Frame();
    BringUp(3);
    const CLoadingScreen* view = mpMachine->GetLoadingScreen();
    calls.clear();
    LdSc::StartingLoad(Mode(5));
    // From the update state the iris in follows in the very next frame, whereas from waiting it
    // takes two. The hooks fire again although the monitor is already off.
    EXPECT_EQ(Frame(), LdSc::kIrisTransitionIn);
    EXPECT_EQ(calls, (std::vector<std::string>{"monitor off 0", "home blocked 0,200"}));
    EXPECT_EQ(mpMachine->GetLoadingScreen(), view);
    EXPECT_EQ(view->GetMode(), Mode(3)) << "the view keeps the mode it was made with";
    EXPECT_EQ(Frame(), LdSc::kLoadingUpdate);
}

TEST_F(LoadingScreenMachine, ALoadAnnouncedDuringTheIrisOutGetsANewView)
{
    Frame();
    BringUp(3);
    LdSc::LoadFinishing();
    // This frame notices the end of the load but still reports the update state; the iris out
    // comes with the next.
    Frame();
    ASSERT_EQ(Frame(), LdSc::kIrisTransitionOut);
    ASSERT_EQ(mpMachine->GetLoadingScreen(), nullptr);
    // The old view is already deleted, so a new one is made with mode 7, unlike a load announced
    // while a view is up, which keeps the old mode.
    LdSc::StartingLoad(Mode(7));
    ASSERT_NE(mpMachine->GetLoadingScreen(), nullptr);
    EXPECT_EQ(mpMachine->GetLoadingScreen()->GetMode(), Mode(7));
    EXPECT_EQ(Frame(), LdSc::kIrisTransitionIn);
}

TEST_F(LoadingScreenMachine, LoadFinishNowSkipsTheIrisOutAndLeavesTheMonitorAsItWas)
{
    Frame();
    BringUp(1);
    calls.clear();
    // Deletes the view inside the call, not on a later frame. No hook fires on the way back to
    // waiting, so the monitor and home menu stay as the iris in left them.
    LdSc::LoadFinishNow();
    EXPECT_EQ(mpMachine->GetLoadingScreen(), nullptr);
    EXPECT_EQ(Frame(), LdSc::kWaitingForLoad);
    EXPECT_FALSE(LdSc::LoadInProgress());
    EXPECT_TRUE(calls.empty());
}

TEST_F(LoadingScreenMachine, ADirectStartCallsTheUpdateStateWithoutTheIrisIn)
{
    Frame();
    LdSc::StartingLoad(Mode(0));
    // StartingLoad must come first because it makes the view. Calling the state directly then
    // passes over the iris in, and with it the hooks, but the view is still initialised by its
    // first update.
    mpMachine->CallState(LdSc::kLoadingUpdate);
    EXPECT_EQ(Frame(), LdSc::kLoadingUpdate);
    EXPECT_TRUE(calls.empty());
    ASSERT_NE(mpMachine->GetLoadingScreen(), nullptr);
    EXPECT_TRUE(mpMachine->GetLoadingScreen()->IsInitialized());
}

} // namespace
