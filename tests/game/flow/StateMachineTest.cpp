/*
 * Pins down the order in which a state machine starts, resets, updates and shuts down its states,
 * and how its manager and the flow request behave. Recording states write each operation into a
 * shared log and can ask for jumps, calls and returns from inside their own callbacks. Jumps,
 * calls and returns are merely noted when asked for, and a later update carries them out, so most
 * cases post something, run some frames and compare the log. Manager and flow request are static
 * and are put back around their tests.
 */
#include "game/flow/StateMachine.h"
#include "game/flow/StateMachineFlow.h"
#include "game/flow/StateMachineManager.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// A state that writes each operation its machine calls into a shared log,
// and runs what a case asks of it in Startup, Reset or Update.
class Recorder : public StateMachineState
{
public:
    // The log is borrowed and must outlive the state; the -1 is the stage, which these cases leave
    // unset.
    Recorder(int id, std::string name, Lines* log) : StateMachineState(id, -1), mName(std::move(name)), mpLog(log) {}
    ~Recorder() override
    {
        // Counts destructions for cases that check ownership; left null, it is skipped.
        if (mpDeleted)
            ++*mpDeleted;
    }

    void Startup() override { Run("Startup", onStartup); }
    void Shutdown() override { Run("Shutdown", nullptr); }
    void Reset() override { Run("Reset", onReset); }
    void Update(float) override { Run("Update", onUpdate); }
    void Draw(ERC*) override { Run("Draw", nullptr); }
    void DrawTopmost(ERC*) override { Run("DrawTopmost", nullptr); }

    // The callbacks receive the state itself, so they can use its owner calls to ask for jumps,
    // calls and returns as a real state would.
    std::function<void(Recorder&)> onStartup;
    std::function<void(Recorder&)> onReset;
    std::function<void(Recorder&)> onUpdate;
    int* mpDeleted = nullptr;

private:
    void Run(const char* what, const std::function<void(Recorder&)>& then)
    {
        // Logged before the callback runs, so the operation's line precedes anything that the
        // callback sets off.
        mpLog->push_back(mName + "." + what);
        // Calling an empty std::function throws, and most operations have no callback.
        if (then)
            then(*this);
    }

    std::string mName;
    Lines* mpLog;
};

// A machine with states A (1), B (2) and C (3), running A.
class Machine : public testing::Test
{
protected:
    static constexpr int kMachineId = static_cast<int>(0x54455354); // 'TEST'
    static constexpr float kFrame = 0.25f;

    void SetUp() override
    {
        a = Add(1, "A");
        b = Add(2, "B");
        c = Add(3, "C");
        machine.SetNextState(1, 0.0f);
        // This update enters A, whose clock starts at 0 on entry. With the log cleared afterwards,
        // a case begins with A running and nothing recorded.
        machine.Update(kFrame);
        log.clear();
    }

    Recorder* Add(int id, const char* name)
    {
        // The machine takes over the allocated state and deletes it in DeleteAllStates, so tests
        // keep plain pointers and do not free them.
        auto* state = new Recorder(id, name, &log);
        machine.AddState(state);
        return state;
    }

    // Each update's log, in frames.
    Lines Frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
        {
            // The marker goes in before the update, so each frame's operations stand behind their
            // own marker and an idle frame still shows.
            log.push_back("-- frame");
            machine.Update(dt);
        }
        // Hands over everything logged since the last clearing and empties the log, so a later
        // check sees just newer lines.
        Lines taken = log;
        log.clear();
        return taken;
    }

    // Declared before the machine, so it outlives the machine and the states that write into it.
    Lines log;
    StateMachine machine{0, kMachineId};
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    Recorder* c = nullptr;
};

// What a case does to the machine running A before its first frame, and
// the log of the frames that follow.
struct FlowCase
{
    const char* name;
    // Runs before the first counted frame with A current. Requests made here are not carried out
    // until that frame's update.
    std::function<void(StateMachine&, Recorder& a, Recorder& b, Recorder& c)> arrange;
    int frames;
    Lines expected;
};

class MachineFlow : public Machine, public testing::WithParamInterface<FlowCase>
{
};

TEST_P(MachineFlow, CallsTheStatesInOrder)
{
    // The states are already in the machine, so a case may set callbacks on them as well as post
    // requests.
    GetParam().arrange(machine, *a, *b, *c);
    EXPECT_EQ(Frames(GetParam().frames), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MachineFlow,
    testing::Values(FlowCase{"AJumpAskedInAFrameIsTakenInTheNext",
                             [](StateMachine&, Recorder& a, Recorder&, Recorder&) {
                                 // The request comes while A is updating, so A finishes its frame;
                                 // the next one shuts it down, then starts, resets and updates B.
                                 a.onUpdate = [](Recorder& self) {
                                     self.OwnerSetNextState(2, 0.0f);
                                     self.onUpdate = nullptr;
                                 };
                             },
                             2,
                             {"-- frame", "A.Update", "-- frame", "A.Shutdown", "B.Startup", "B.Reset", "B.Update"}},
                    FlowCase{"TwoJumpsInOneFrameEnterTheSecondOnly",
                             [](StateMachine& m, Recorder&, Recorder&, Recorder&) {
                                 // There is one pending jump, not a queue: the second request
                                 // replaces the first, and B is not even started.
                                 m.SetNextState(2, 0.0f);
                                 m.SetNextState(3, 0.0f);
                             },
                             1,
                             {"-- frame", "A.Shutdown", "C.Startup", "C.Reset", "C.Update"}},
                    FlowCase{"TheCurrentStateAsNextIsResetTwiceAndNotRestarted",
                             [](StateMachine& m, Recorder&, Recorder&, Recorder&) { m.SetNextState(1, 0.0f); },
                             1,
                             {"-- frame", "A.Reset", "A.Reset", "A.Update"}},
                    FlowCase{"AnUnknownIdChangesNothing",
                             [](StateMachine& m, Recorder&, Recorder&, Recorder&) {
                                 // The valid jump goes first, so the unknown id must neither
                                 // replace it nor add a call to it.
                                 m.SetNextState(2, 0.0f);
                                 m.SetNextState(9, 0.0f);
                                 m.CallState(9);
                             },
                             1,
                             {"-- frame", "A.Shutdown", "B.Startup", "B.Reset", "B.Update"}},
                    FlowCase{"AStartupThatJumpsIsLeftInTheSameUpdate",
                             [](StateMachine& m, Recorder&, Recorder& b, Recorder&) {
                                 // The machine goes on taking jumps until none is due. B is
                                 // therefore shut down without a reset or an update, and C still
                                 // gets its whole entry in the same frame.
                                 b.onStartup = [](Recorder& self) { self.OwnerSetNextState(3, 0.0f); };
                                 m.SetNextState(2, 0.0f);
                             },
                             1,
                             {"-- frame", "A.Shutdown", "B.Startup", "B.Shutdown", "C.Startup", "C.Reset", "C.Update"}},
                    FlowCase{"TwoCallsBeforeAnUpdateTakeTheLater",
                             [](StateMachine& m, Recorder&, Recorder&, Recorder&) {
                                 // A call leaves the caller open, hence no shutdown of A in the
                                 // log. Like jumps, calls are not queued, and the later one wins.
                                 m.CallState(2);
                                 m.CallState(3);
                             },
                             1,
                             {"-- frame", "C.Startup", "C.Reset", "C.Update"}},
                    FlowCase{"ACallFromStartupChainsInTheSameUpdate",
                             [](StateMachine& m, Recorder&, Recorder& b, Recorder&) {
                                 // B has been started when its own call takes over, so it stays
                                 // open beneath C: not reset, not updated and not shut down.
                                 b.onStartup = [](Recorder& self) { self.OwnerCallState(3); };
                                 m.CallState(2);
                             },
                             1,
                             {"-- frame", "B.Startup", "C.Startup", "C.Reset", "C.Update"}},
                    FlowCase{"AReturnResumesTheCallerWithoutRestartingIt",
                             [](StateMachine& m, Recorder&, Recorder& b, Recorder&) {
                                 // The return is taken one frame after it is asked for. A then
                                 // just updates, since it was not shut down by the call and needs
                                 // no new startup or reset.
                                 b.onUpdate = [](Recorder& self) { self.OwnerReturnFromState(5); };
                                 m.CallState(2);
                             },
                             2,
                             {"-- frame", "B.Startup", "B.Reset", "B.Update", "-- frame", "B.Shutdown", "A.Update"}},
                    FlowCase{"ACallAndAJumpInOneFrameJumpAfterTheReturn",
                             [](StateMachine& m, Recorder&, Recorder& b, Recorder&) {
                                 // The call is taken first and the jump waits beneath it. Once B
                                 // returns, A is current again and the jump is due at once, so A
                                 // is shut down without another update.
                                 b.onUpdate = [](Recorder& self) { self.OwnerReturnFromState(1); };
                                 m.CallState(2);
                                 m.SetNextState(3, 0.0f);
                             },
                             2,
                             {"-- frame", "B.Startup", "B.Reset", "B.Update", "-- frame", "B.Shutdown", "A.Shutdown",
                              "C.Startup", "C.Reset", "C.Update"}},
                    FlowCase{"AStateNotUpdatedOnEntryWaitsForTheNextUpdate",
                             [](StateMachine& m, Recorder&, Recorder& b, Recorder&) {
                                 // With this off, the entering frame ends after the reset and the
                                 // first update comes a frame later.
                                 b.SetUpdateOnEntry(false);
                                 m.SetNextState(2, 0.0f);
                             },
                             2,
                             {"-- frame", "A.Shutdown", "B.Startup", "B.Reset", "-- frame", "B.Update"}},
                    FlowCase{"ADisabledMachineDoesNothing",
                             [](StateMachine& m, Recorder&, Recorder&, Recorder&) {
                                 // Even a jump that is already due must wait while the machine is
                                 // disabled; the frames show nothing but their markers.
                                 m.SetNextState(2, 0.0f);
                                 m.Disable();
                             },
                             2,
                             {"-- frame", "-- frame"}},
                    FlowCase{"APausedMachineDoesNothing",
                             [](StateMachine& m, Recorder&, Recorder&, Recorder&) {
                                 m.CallState(2);
                                 m.PauseUpdate();
                             },
                             1,
                             {"-- frame"}}),
    [](const testing::TestParamInfo<FlowCase>& row) { return std::string(row.param.name); });

TEST_F(Machine, ADelayedJumpIsTakenOnceTheFramesAddUpToIt)
{
    machine.SetNextState(2, 0.5f);
    // 0.2 s frames: 0.3 s, then 0.1 s remain; the third frame takes it.
    EXPECT_EQ(Frames(3, 0.2f), (Lines{"-- frame", "A.Update", "-- frame", "A.Update", "-- frame", "A.Shutdown",
                                      "B.Startup", "B.Reset", "B.Update"}));
    EXPECT_EQ(machine.GetCurStateId(), 2);
    EXPECT_EQ(machine.GetPrevState(), a);
    // The delay is overshot by 0.1 s (0.5 - 3 x 0.2), and that surplus is not credited to B.
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), 0.0f) << "time in a state starts when it is entered";
}

TEST_F(Machine, ReenteringTheCurrentStateKeepsItsTime)
{
    Frames(2);
    // Jumping to the current state resets it without shutdown or startup, so the clock runs on:
    // two frames before and one now make 0.75 s.
    machine.SetNextState(1, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), 3 * kFrame);
}

TEST_F(Machine, AReturnHandsItsValueToTheResumedCaller)
{
    Frames(2);
    // Two frames after entry this is 0.5 s, the base for the check after the return.
    const float callerTime = machine.GetTimeInState();
    int seen = -1;
    b->onUpdate = [](Recorder& self) {
        // B's clock is 0 on entry, then 0.25 and 0.5. The return is thus asked for in the second
        // of the three frames below and taken in the third, where A's update reads the 7.
        if (self.GetOwner()->GetTimeInState() >= 2 * kFrame)
            self.OwnerReturnFromState(7);
    };
    a->onUpdate = [&seen](Recorder& self) { seen = self.OwnerGetReturnVal(); };
    machine.CallState(2);
    Frames(1);
    EXPECT_EQ(machine.GetCurStateId(), 2);
    // The depth counts open calls: 1 while B runs on top of A, and 0 again after the return.
    EXPECT_EQ(machine.GetCallDepth(), 1);
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), 0.0f);
    Frames(3);
    // The frame of the call still counted for the caller; then its clock
    // stood still until the return.
    EXPECT_EQ(machine.GetCurStateId(), 1);
    EXPECT_EQ(machine.GetCallDepth(), 0);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(machine.GetPrevState(), b);
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), callerTime + kFrame);

    // The value outlives jumps; a call, or the caller itself, clears it.
    a->onUpdate = nullptr;
    machine.SetNextState(3, 0.0f);
    Frames(1);
    EXPECT_EQ(machine.GetReturnVal(), 7);
    c->OwnerResetReturnVal();
    EXPECT_EQ(machine.GetReturnVal(), 0);
    machine.ReturnFromState(0);
    Frames(1); // refused: no call is open
    b->onUpdate = [](Recorder& self) { self.OwnerReturnFromState(3); };
    machine.CallState(2);
    // The first frame enters B, which asks to return at once; the second takes that return and
    // stores the 3.
    Frames(2);
    EXPECT_EQ(machine.GetReturnVal(), 3);
    machine.CallState(2);
    // Without a callback B stays open, so the 0 read below comes from the call itself and not from
    // another return.
    b->onUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(machine.GetReturnVal(), 0) << "a new call starts with no value";
}

TEST_F(Machine, AReturnWithNoOpenCallIsRefusedAndSaidOnce)
{
    OSHostSetReportEnabled(true);
    // Capturing begins before the first return is asked for, so the whole report is caught.
    testing::internal::CaptureStderr();
    a->onUpdate = [](Recorder& self) { self.OwnerReturnFromState(4); };
    const Lines frames = Frames(3);
    // The last frame's return is taken, and refused, by the next update.
    a->onUpdate = nullptr;
    Frames(1);
    const std::string said = testing::internal::GetCapturedStderr();
    OSHostSetReportEnabled(false);
    // A refused return must not cost the state anything: A keeps updating in each frame.
    EXPECT_EQ(frames, (Lines{"-- frame", "A.Update", "-- frame", "A.Update", "-- frame", "A.Update"}))
        << "the state is neither shut down nor left";
    EXPECT_EQ(machine.GetCurStateId(), 1);
    EXPECT_EQ(machine.GetReturnVal(), 0);
    const std::string expected = "StateMachine 'TEST': state 1 returned 4 with no open call; the return is refused\n";
    // Three returns are asked for in frames 1 to 3 and refused in frames 2 to 4, yet the line
    // appears once. Without that limit, a state that returns in every update would flood the
    // output.
    EXPECT_EQ(said, expected);

    // Nothing of the refused return is left to end a later call.
    machine.CallState(2);
    // The first frame enters B, and a return left over from before would have ended the call by
    // the second.
    Frames(2);
    EXPECT_EQ(machine.GetCurStateId(), 2);
    EXPECT_EQ(machine.GetCallDepth(), 1);
}

TEST_F(Machine, ADisabledOrPausedMachineCountsNoTime)
{
    Frames(1);
    machine.Disable();
    Frames(2);
    machine.Draw(nullptr);
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), kFrame);
    EXPECT_TRUE(log.empty()) << "a disabled machine does not draw";
    machine.Enable();
    machine.PauseUpdate();
    // Frames of 1.0 s differ from the usual 0.25 s on purpose: if the pause let them through, both
    // the state's time and the last frame time would change.
    Frames(2, 1.0f);
    machine.Draw(nullptr);
    EXPECT_EQ(log, Lines{"A.Draw"}) << "a paused machine still draws";
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), kFrame);
    EXPECT_FLOAT_EQ(machine.GetLastFrameTime(), kFrame);
    machine.UnpauseUpdate();
    // Time goes on from where it stopped: 0.25 + 1.0 = 1.25 s, with nothing added for the disabled
    // or paused frames.
    Frames(1, 1.0f);
    EXPECT_FLOAT_EQ(machine.GetTimeInState(), kFrame + 1.0f);
    EXPECT_FLOAT_EQ(machine.GetLastFrameTime(), 1.0f);
}

TEST_F(Machine, DeletingAllStatesShutsTheCurrentOneDownAndDropsAPendingJump)
{
    int deleted = 0;
    for (Recorder* state : {a, b, c})
        state->mpDeleted = &deleted;
    // A jump with a delay of 1 s is still waiting when the states go; the 5 s update below would
    // be long enough to take it if it had been kept.
    machine.SetNextState(2, 1.0f);
    machine.DeleteAllStates();
    // Only a state that is running gets a shutdown; B and C were not entered and are simply
    // deleted.
    EXPECT_EQ(log, Lines{"A.Shutdown"});
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(machine.GetCurStateId(), -1);
    EXPECT_EQ(machine.FindStateById(1), nullptr);
    machine.Update(5.0f); // nothing left to enter or run
    EXPECT_EQ(machine.GetCurStateId(), -1);
}

TEST(StateMachine, AStateIsHeldOnceAndFoundByItsId)
{
    Lines log;
    StateMachine machine(0, 1);
    EXPECT_EQ(machine.GetCurStateId(), -1);
    auto* first = new Recorder(4, "first", &log);
    auto* twin = new Recorder(4, "twin", &log);
    EXPECT_EQ(first->GetOwner(), nullptr);
    EXPECT_EQ(first->GetStage(), -1);
    EXPECT_EQ(machine.AddState(first), first);
    machine.AddState(first);
    // A second state with the same id is still held: the search by pointer finds it, while the
    // search by id stops at the one added earlier.
    machine.AddState(twin);
    EXPECT_EQ(first->GetOwner(), &machine);
    EXPECT_EQ(machine.FindStateById(4), first) << "the first added of an id";
    EXPECT_EQ(machine.FindState(twin), twin);
    // A local object that is not added, because the machine deletes the states it holds.
    Recorder stranger(5, "stranger", &log);
    EXPECT_EQ(machine.FindState(&stranger), nullptr);
    int deleted = 0;
    // Holding the same pointer twice would mean deleting it twice, so the count must be exactly 1.
    first->mpDeleted = &deleted;
    machine.DeleteAllStates();
    EXPECT_EQ(deleted, 1) << "a state added twice is deleted once";
}

TEST(StateMachine, TheFlagCallsAnswerWhetherAnyFlagIsLeft)
{
    StateMachineState state(0, -1);
    EXPECT_TRUE(state.EnableValidateHeapCheck(true));
    EXPECT_TRUE(state.EnableAutoTestLog(true));
    EXPECT_EQ(state.GetFlags(), StateMachineState::kFlagValidateHeap | StateMachineState::kFlagAutoTestLog);
    // The answer is about the flags that remain, not the one just changed: the log flag is still
    // set, so this is true. Clearing that one too gives false, and clearing it again is harmless.
    EXPECT_TRUE(state.EnableValidateHeapCheck(false));
    EXPECT_FALSE(state.UnsetFlag(StateMachineState::kFlagAutoTestLog));
    EXPECT_FALSE(state.UnsetFlag(StateMachineState::kFlagAutoTestLog));
    EXPECT_TRUE(state.SetFlag(0x100));
}

// A machine nested as a state of another runs its own states from the
// enclosing machine's operations.
class Nested : public StateMachine
{
public:
    explicit Nested(Lines* log) : StateMachine(2, static_cast<int>(0x4E455354)), mpLog(log) {}
    // Inner states are added on each entry and deleted on each shutdown, so entering again does
    // not pile up copies.
    void Startup() override
    {
        mpLog->push_back("Nested.Startup");
        AddState(new Recorder(1, "Inner", mpLog));
    }
    // Only posts the jump; the update that follows in the same outer frame enters the inner state.
    void Reset() override { SetNextState(1, 0.0f); }
    void Shutdown() override
    {
        // The base shutdown ends the inner state first and the deletion then finds none running,
        // so the log holds a single Inner.Shutdown.
        StateMachine::Shutdown();
        DeleteAllStates();
    }

private:
    Lines* mpLog;
};

TEST(StateMachine, DrawsReachTheInnermostStateAndTheTopmostLayerWaitsForADrawnScene)
{
    Lines log;
    StateMachine outer(0, 1);
    outer.AddState(new Recorder(1, "Outer", &log));
    outer.AddState(new Nested(&log));
    outer.SetNextState(2, 0.0f);
    outer.Update(0.1f);
    EXPECT_EQ(log, (Lines{"Nested.Startup", "Inner.Startup", "Inner.Reset", "Inner.Update"}));
    log.clear();
    // The flag is static and so common to all machines. While it is false the first topmost draw
    // is dropped and just the second gets through; it is set back to false for other tests.
    StateMachine::SetSceneDrawn(false);
    outer.Draw(nullptr);
    outer.DrawTopmost(nullptr);
    StateMachine::SetSceneDrawn(true);
    outer.DrawTopmost(nullptr);
    StateMachine::SetSceneDrawn(false);
    EXPECT_EQ(log, (Lines{"Inner.Draw", "Inner.DrawTopmost"}));
    log.clear();
    // Leaving the nested machine must first shut down the state running inside it, before the
    // outer state starts.
    outer.SetNextState(1, 0.0f);
    outer.Update(0.1f);
    EXPECT_EQ(log, (Lines{"Inner.Shutdown", "Outer.Startup", "Outer.Reset", "Outer.Update"}));
}

// ---------------------------------------------------------------------------

class CountingMachine : public StateMachine
{
public:
    CountingMachine(int machineId, Lines* log) : StateMachine(0, machineId), mpLog(log) {}
    void Startup() override { mpLog->push_back(Name() + ".Startup"); }
    // Replaces the whole update, so no states are needed and the log shows nothing but the
    // manager's own calls.
    void Update(float) override { mpLog->push_back(Name() + ".Update"); }
    void Draw(ERC*) override { mpLog->push_back(Name() + ".Draw"); }
    void DrawTopmost(ERC*) override { mpLog->push_back(Name() + ".DrawTopmost"); }

private:
    std::string Name() const { return std::to_string(GetMachineId()); }
    Lines* mpLog;
};

class MachineManager : public testing::Test
{
protected:
    // The manager is static; shutting it down here lets the next case begin without one.
    void TearDown() override { StateMachineManager::Shutdown(); }
};

TEST_F(MachineManager, MachinesStartWhenAddedAndRunInTheOrderAdded)
{
    Lines log;
    CountingMachine first(11, &log);
    CountingMachine second(22, &log);
    StateMachineManager::Startup();
    // The machine with the higher id goes in first, so the log can tell the order of adding from
    // an order by id.
    EXPECT_EQ(StateMachineManager::AddMachine(&second), &second);
    StateMachineManager::AddMachine(&first);
    // Adding it again changes nothing: there is one 22.Startup in the log, and 22 runs once per
    // pass.
    StateMachineManager::AddMachine(&second);
    EXPECT_EQ(StateMachineManager::AddMachine(nullptr), nullptr);
    EXPECT_EQ(second.GetManager(), StateMachineManager::GetManager());
    StateMachineManager::UpdateMachines(0.1f);
    StateMachineManager::DrawMachines(nullptr);
    StateMachineManager::DrawTopmostMachines(nullptr);
    EXPECT_EQ(log, (Lines{"22.Startup", "11.Startup", "22.Update", "11.Update", "22.Draw", "11.Draw", "22.DrawTopmost",
                          "11.DrawTopmost"}));
    EXPECT_EQ(StateMachineManager::FindMachineById(11), &first);
    EXPECT_EQ(StateMachineManager::FindMachineById(33), nullptr);
    EXPECT_EQ(StateMachineManager::FindMachine(&second), &second);

    log.clear();
    StateMachineManager::RemoveAllMachines();
    StateMachineManager::UpdateMachines(0.1f);
    EXPECT_TRUE(log.empty()) << "removed machines are neither run nor shut down";
    EXPECT_EQ(StateMachineManager::FindMachineById(11), nullptr);
}

TEST_F(MachineManager, WithoutAManagerNothingHappens)
{
    Lines log;
    CountingMachine machine(11, &log);
    EXPECT_EQ(StateMachineManager::GetManager(), nullptr);
    // The machine is handed back even without a manager, so the return value alone does not prove
    // that it was added; it is neither started nor given a manager.
    EXPECT_EQ(StateMachineManager::AddMachine(&machine), &machine);
    StateMachineManager::UpdateMachines(0.1f);
    StateMachineManager::DrawMachines(nullptr);
    StateMachineManager::DrawTopmostMachines(nullptr);
    EXPECT_EQ(StateMachineManager::FindMachineById(11), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(machine.GetManager(), nullptr);
}

// ---------------------------------------------------------------------------

class FlowRequest : public testing::Test
{
protected:
    // Every code back to 0, as at start, whatever an earlier case left.
    void SetUp() override { BackToStart(); }
    void TearDown() override { BackToStart(); }
    static void BackToStart()
    {
        // A request has to be accepted to become the current code, so posting 0 alone would leave
        // an earlier code in place.
        StateMachineFlow::SetFlowRequest(Code(0));
        StateMachineFlow::AcceptFlowRequest();
        StateMachineFlow::AcceptFlowRequest();
    }
    static StateMachineFlow::eGameState Code(int n) { return static_cast<StateMachineFlow::eGameState>(n); }
};

TEST_F(FlowRequest, ARequestIsPendingUntilAcceptedAndTheSameCodeAgainIsNot)
{
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
    StateMachineFlow::SetFlowRequest(Code(9));
    // There is one slot for the request: 9 is overwritten before anyone accepts it, and the
    // current code stays 0 until the accept.
    StateMachineFlow::SetFlowRequest(Code(10));
    EXPECT_TRUE(StateMachineFlow::IsFlowRequestPending());
    EXPECT_EQ(StateMachineFlow::GetFlowRequest(), Code(10)) << "a later post overwrites";
    EXPECT_EQ(StateMachineFlow::GetCurrentState(), Code(0));
    StateMachineFlow::AcceptFlowRequest();
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
    EXPECT_EQ(StateMachineFlow::GetCurrentState(), Code(10));
    // The same code as the current one does not count as a new request, so posting 10 again cannot
    // make the flow enter that state a second time.
    StateMachineFlow::SetFlowRequest(Code(10));
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending()) << "the code last accepted is not pending";
}

} // namespace
