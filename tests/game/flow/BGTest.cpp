/*
 * Runs the game flow's background steps against a live background thread. A BGCall_ function
 * starts a step, and the test then polls BGCall_IsComplete, which reads as finished once the step
 * has run and BG::s_bBGComplete is set. That flag, the current house, the globals and the game
 * data pointer are shared by the whole process, so the fixture or the test puts back what it
 * changed. Where a test must see a step still outstanding, it queues a GateCmd ahead of it and
 * releases the gate later.
 */
#include "game/flow/BG.h"

#include "engine/core/Background.h"
#include "engine/core/EEvent.h"
#include "foundation/math/EVector.h"
#include "game/flow/MakTargets.h"
#include "game/globals/EGlobal.h"
#include "presentation/house/EHouse.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/neighborhood/Globs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace
{

// Holds the background thread until the test opens the gate, so that a step
// queued behind it is still outstanding while the test polls.
class GateCmd : public BackgroundCmd
{
public:
    // The command keeps a reference, so the gate has to outlive any command still queued or
    // waiting on it.
    explicit GateCmd(EEvent& gate) : mGate(gate) {}
    void Execute() override { mGate.Wait(true); }

private:
    EEvent& mGate;
};

class BackgroundSteps : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mBackground.Init()); }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave a GateCmd waiting. The gate is opened
        // before Shutdown so that the background thread is not still held when it is told to end.
        mGate.Release();
        mBackground.Shutdown();
        _globals.ClearCurHouse();
        // The house may have been a local of the test body, which is already destroyed here, so
        // the pointer to it is dropped.
        SetCurHouse(nullptr);
        SetBGGameData(nullptr);
    }
    // Polls as a flow state does, once a frame; the count of polls made.
    static int PollUntilComplete()
    {
        // Starts at 1 because the poll that ends the loop counts too: false, false, true gives 3.
        // There is no upper limit, so a step that never completes hangs the test here.
        int polls = 1;
        while (!BGCall_IsComplete())
            ++polls;
        return polls;
    }

    // Declared before mBackground and therefore destroyed after it, since members go in reverse
    // order.
    EEvent mGate{1};
    BackgroundImpl mBackground;
};

TEST_F(BackgroundSteps, CurHouseInitIsPolledUntilTheStepHasRunAndEachPollTakes16ms)
{
    // The step before ends first, so the flag reads true when the next starts.
    BGCall_FlushResQueue();
    PollUntilComplete();
    ASSERT_TRUE(BG::s_bBGComplete.load());

    EHouse house(EVec2(0.0f, 0.0f), 1, false, true);
    SetCurHouse(&house);
    // With the gate at the front of the queue the house cannot be initialised during the three
    // polls below, which together take at least 48 ms.
    ASSERT_TRUE(mBackground.SendCommand(new GateCmd(mGate)));
    BGCall_CurHouseInit();
    for (int i = 0; i < 3; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(BGCall_IsComplete()) << "the earlier step's end is reported";
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(16));
    }
    EXPECT_FALSE(house.IsInitialised());
    mGate.Release();
    PollUntilComplete();
    EXPECT_TRUE(house.IsInitialised());
}

TEST_F(BackgroundSteps, SetCurHouseEntersAnUnknownTransitionAsALotChange)
{
    struct Case
    {
        int type;
        int entered;
    };
    // Types 1 to 6 pass through unchanged; 0, 7 and -1 lie just outside that range or below it and
    // become 3.
    const Case cases[] = {{0, 3}, {7, 3}, {-1, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    ObjectShellServices& shell = GetObjectShellServices();
    // The shell services outlive this test, so the type found here is restored at the end.
    const int kept = shell.GetTransitionType();
    for (const Case& c : cases)
    {
        shell.SetTransitionType(c.type);
        BGCall_SetCurHouse();
        PollUntilComplete();
        EXPECT_EQ(shell.GetTransitionType(), c.entered) << "transition type " << c.type;
    }
    shell.SetTransitionType(kept);
}

TEST_F(BackgroundSteps, SetCurHouseMakesTheGlobalsLotForTheHouseToEnter)
{
    _globals.SetHouseToEnter(4);
    BGCall_SetCurHouse();
    PollUntilComplete();
    ASSERT_NE(_globals.GetCurHouse(), nullptr);
    EXPECT_EQ(_globals.GetCurHouse()->GetHouseIndex(), 4);
    EXPECT_EQ(GetCurHouse(), _globals.GetCurHouse());
    _globals.SetHouseToEnter(0);
}

// The game data as the steps see it: what they asked and what they made.
class RecordingGameData : public BGGameData
{
public:
    void LoadDefaultNeighborhood() override { ++loads; }
    void PrepCreateAFamilyData(unsigned int mode) override { prepared = static_cast<int>(mode); }
    int GetMAKMode() override { return makMode; }
    void SetCreateAFamilyTarget(std::unique_ptr<UI::CreateAFamilyTargetBase> target) override
    {
        // Takes ownership, so a target lives until the recorder goes out of scope, long enough for
        // the test to inspect it.
        family = std::move(target);
    }
    void SetCreateATavTarget(std::unique_ptr<UI::CreateATavTargetBase> target) override { tav = std::move(target); }

    int loads = 0;
    // Stays -1 when the step never asks for the preparation, which no expected mode equals.
    int prepared = -1;
    int makMode = 0;
    std::unique_ptr<UI::CreateAFamilyTargetBase> family;
    std::unique_ptr<UI::CreateATavTargetBase> tav;
};

TEST_F(BackgroundSteps, TheDefaultNeighbourhoodIsLoadedOnTheBackgroundThread)
{
    RecordingGameData data;
    SetBGGameData(&data);
    BGCall_LoadDefaultNeighborhood();
    PollUntilComplete();
    EXPECT_EQ(data.loads, 1);
}

TEST_F(BackgroundSteps, TheEditingModeChoosesTheScreenAndThePersonItEdits)
{
    struct Case
    {
        int mode;
        bool family;
        int tavKind; // -1: no person screen
    };
    // Modes 0 to 4 make a person screen, with kinds 1 and 2 swapped against modes 1 and 2. Mode 5
    // makes the family screen; 6 and -1 make neither, yet the preparation still runs for them.
    const Case cases[] = {{0, false, 0}, {1, false, 2}, {2, false, 1},  {3, false, 3},
                          {4, false, 4}, {5, true, -1}, {6, false, -1}, {-1, false, -1}};
    for (const Case& c : cases)
    {
        RecordingGameData data;
        data.makMode = c.mode;
        SetBGGameData(&data);
        _globals.SetPreGameMode(7);
        BGCall_MAKTargetInit(true);
        PollUntilComplete();
        EXPECT_EQ(data.prepared, 7) << "mode " << c.mode;
        EXPECT_EQ(data.family != nullptr, c.family) << "mode " << c.mode;
        EXPECT_EQ(data.tav ? static_cast<int>(data.tav->GetKind()) : -1, c.tavKind) << "mode " << c.mode;
        // The recorder dies at the end of this round, so the steps must not keep pointing at it.
        SetBGGameData(nullptr);
    }
    _globals.SetPreGameMode(0);
}

TEST_F(BackgroundSteps, LiveModesSoundsRunAtOnceAndLeaveTheFlagAlone)
{
    ASSERT_EQ(GetSoundPlayer(), nullptr);
    ASSERT_TRUE(mBackground.SendCommand(new GateCmd(mGate)));
    // This step waits behind the gate, so the flag is false when the sounds call is made. The
    // second call further down is made with the flag true, so both values are shown to survive it.
    BGCall_FlushResQueue();
    BGCall_SetGameModeAndResumeSounds();
    EXPECT_FALSE(BG::s_bBGComplete.load()) << "the step before is still outstanding";
    mGate.Release();
    PollUntilComplete();
    BGCall_SetGameModeAndResumeSounds();
    EXPECT_TRUE(BG::s_bBGComplete.load());
}

} // namespace
