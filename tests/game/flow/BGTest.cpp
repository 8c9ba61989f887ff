#include "game/flow/BG.h"

#include "engine/core/Background.h"
#include "engine/core/EEvent.h"
#include "foundation/math/EVector.h"
#include "presentation/house/EHouse.h"
#include "simulation/objects/services/ObjectShellServices.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

// Holds the background thread until the test opens the gate, so that a step
// queued behind it is still outstanding while the test polls.
class GateCmd : public BackgroundCmd
{
public:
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
        mGate.Release();
        mBackground.Shutdown();
        SetCurHouse(nullptr);
    }
    // Polls as a flow state does, once a frame; the count of polls made.
    static int PollUntilComplete()
    {
        int polls = 1;
        while (!BGCall_IsComplete())
            ++polls;
        return polls;
    }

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
    const Case cases[] = {{0, 3}, {7, 3}, {-1, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    ObjectShellServices& shell = GetObjectShellServices();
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

} // namespace
