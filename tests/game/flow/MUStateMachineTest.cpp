#include "game/flow/MUStateMachine.h"
#include "game/flow/StateMachineManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr float kFrame = 1.0f / 60.0f;

// The storage as a test stands in for it: what was asked, whether the game
// flow stood still meanwhile, and the statuses to answer.
class FakeStorage : public MUStateMachine::Storage
{
public:
    // Registers itself as the storage in use and withdraws in the destructor, so requests reach
    // this object just while it lives.
    FakeStorage() { MUStateMachine::SetStorage(this); }
    ~FakeStorage() override { MUStateMachine::SetStorage(nullptr); }

    int LoadHouse(int house) override
    {
        houses.push_back(house);
        // Sampled inside the call because the pause is already lifted once the poll answers;
        // checking afterwards could not show it.
        flowPausedDuringWork = IsFlowPaused();
        return loadStatus;
    }
    int SaveGame(const MemoryDevicePort_t& port, bool reset) override
    {
        ports.push_back(port);
        resets.push_back(reset);
        flowPausedDuringWork = IsFlowPaused();
        return saveStatus;
    }
    int CurrentHouse() override { return 4; }

    static bool IsFlowPaused()
    {
        // Looks the flow up by id on each call and answers false when no such machine is
        // registered.
        StateMachine* flow = StateMachineManager::FindMachineById(MUStateMachine::kFlowMachineId);
        return flow && flow->IsUpdatePaused();
    }

    int loadStatus = 1;
    int saveStatus = 1;
    std::vector<int> houses;
    std::vector<MemoryDevicePort_t> ports;
    std::vector<bool> resets;
    bool flowPausedDuringWork = false;
};

// The game flow 'TAVS' (a stand-in that only counts its updates) and the
// request machine after it, as the application adds them.
class Requests : public testing::Test
{
protected:
    class Counter : public StateMachineState
    {
    public:
        explicit Counter(int* updates) : StateMachineState(0, -1), mpUpdates(updates) {}
        void Update(float) override { ++*mpUpdates; }

    private:
        // Points at the fixture's counter, which is declared before the machine that holds this
        // state.
        int* mpUpdates;
    };

    void SetUp() override
    {
        MUStateMachine::ClearRequests();
        StateMachineManager::Startup();
        flow.AddState(new Counter(&flowUpdates));
        flow.SetNextState(0, 0.0f);
        // Added before the request machine, so in a frame the flow updates first. A pause set by a
        // request therefore takes hold in the following frame, and the update counts below depend
        // on this.
        StateMachineManager::AddMachine(&flow);
        StateMachineManager::AddMachine(&requests);
        // One frame lets the flow enter its state; the count is then zeroed so that cases see just
        // their own frames.
        StateMachineManager::UpdateMachines(kFrame);
        flowUpdates = 0;
    }
    void TearDown() override
    {
        requests.Shutdown();
        StateMachineManager::Shutdown();
        MUStateMachine::ClearRequests();
    }

    // Frames until the poll answers; -1 when it never does within `most`.
    int FramesUntilResult(MUStateMachine::eMURequest request, int most = 20)
    {
        // Updates before polling, since a request is taken during an update. The count starts at
        // 1, so any positive return means an answer came.
        for (int frame = 1; frame <= most; ++frame)
        {
            StateMachineManager::UpdateMachines(kFrame);
            if (MUStateMachine::MUPollForResult(request) != MUStateMachine::kResultPending)
                return frame;
        }
        return -1;
    }

    // Declared first, the storage is registered before the machines are built and withdrawn after
    // they are destroyed.
    FakeStorage storage;
    int flowUpdates = 0;
    StateMachine flow{0, MUStateMachine::kFlowMachineId};
    MUStateMachine requests{0, MUStateMachine::kMachineId};
};

TEST_F(Requests, OnlyOneRequestOfAKnownKindIsTakenAtATime)
{
    // An accepted request returns its own code, and 0 means refused: for an unknown kind, for
    // none, and for any request while one is pending, even of the same kind.
    EXPECT_EQ(MUStateMachine::MURequest(static_cast<MUStateMachine::eMURequest>(3)), 0);
    EXPECT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestNone), 0);
    EXPECT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestLoadHouse), 1);
    EXPECT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestAutoSaveExisting), 0);
    EXPECT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestLoadHouse), 0);
    EXPECT_EQ(MUStateMachine::GetPendingRequest(), MUStateMachine::kRequestLoadHouse);
    // Not taken yet: nothing to answer.
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestLoadHouse), 0);
}

TEST_F(Requests, AHouseLoadsWhileTheGameFlowStandsStill)
{
    ASSERT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestLoadHouse), 1);
    // Taken in the frame it was posted: 'MUST' runs after the game flow.
    StateMachineManager::UpdateMachines(kFrame);
    EXPECT_EQ(MUStateMachine::GetPendingRequest(), 0);
    EXPECT_TRUE(FakeStorage::IsFlowPaused());
    // The flow had its turn before the request was taken, so this count already includes that
    // frame; from here on it must not grow.
    const int updatesBefore = flowUpdates;
    const int frames = FramesUntilResult(MUStateMachine::kRequestLoadHouse);
    // The range leaves the exact number of steps open but still requires the work to be spread
    // over several frames.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 6);
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestLoadHouse), MUStateMachine::kResultDone);
    EXPECT_EQ(storage.houses, std::vector<int>{4});
    EXPECT_TRUE(storage.flowPausedDuringWork);
    // In the frame that lifts the pause the flow was passed over before the request machine ran,
    // so its count grows in the next frame and not yet here.
    EXPECT_EQ(flowUpdates, updatesBefore);
    EXPECT_FALSE(FakeStorage::IsFlowPaused());
    // Another request's poll answers nothing; this one's answer stays.
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestAutoSaveExisting), 0);
    StateMachineManager::UpdateMachines(kFrame);
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestLoadHouse), MUStateMachine::kResultDone);
    EXPECT_EQ(flowUpdates, updatesBefore + 1);
    // Accepting the next request forgets it.
    ASSERT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestAutoSaveExisting), 2);
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestLoadHouse), 0);
}

TEST_F(Requests, AnAutoSaveRefreshesTheImageInMemoryWhileTheGameGoesOn)
{
    ASSERT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestAutoSaveExisting), 2);
    EXPECT_GT(FramesUntilResult(MUStateMachine::kRequestAutoSaveExisting), 0);
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestAutoSaveExisting), MUStateMachine::kResultDone);
    ASSERT_EQ(storage.ports.size(), 1u);
    EXPECT_EQ(static_cast<int>(storage.ports[0].device), 444);
    EXPECT_EQ(storage.ports[0].slot, 333);
    // Exactly one save was made, with the reset argument false.
    EXPECT_EQ(storage.resets, std::vector<bool>{false});
    EXPECT_FALSE(storage.flowPausedDuringWork);
    EXPECT_GT(flowUpdates, 0);
}

TEST_F(Requests, AFailedLoadOrSaveEndsTheRequestAsFailed)
{
    // Each row fails the status its own request uses and leaves the other at 1. Zero and negative
    // values must both count as failure.
    struct Row
    {
        MUStateMachine::eMURequest request;
        int load, save;
    } rows[] = {
        {MUStateMachine::kRequestLoadHouse, 0, 1},
        {MUStateMachine::kRequestLoadHouse, -4, 1},
        {MUStateMachine::kRequestAutoSaveExisting, 1, 0},
        {MUStateMachine::kRequestAutoSaveExisting, 1, -8},
    };
    for (const Row& row : rows)
    {
        storage.loadStatus = row.load;
        storage.saveStatus = row.save;
        // From the second row on, acceptance also shows that the failure before it did not block
        // the machine.
        ASSERT_EQ(MUStateMachine::MURequest(row.request), row.request);
        EXPECT_GT(FramesUntilResult(row.request), 0);
        EXPECT_EQ(MUStateMachine::MUPollForResult(row.request), MUStateMachine::kResultFailed)
            << row.request << " " << row.load << " " << row.save;
        // A failed load has to release the flow too, or the game would stay frozen after the
        // error.
        EXPECT_FALSE(FakeStorage::IsFlowPaused());
    }
    // The machine takes the next request as usual.
    storage.loadStatus = 1;
    // The save status is still -8 from the last row, and the load must end as done regardless.
    ASSERT_EQ(MUStateMachine::MURequest(MUStateMachine::kRequestLoadHouse), 1);
    FramesUntilResult(MUStateMachine::kRequestLoadHouse);
    EXPECT_EQ(MUStateMachine::MUPollForResult(MUStateMachine::kRequestLoadHouse), MUStateMachine::kResultDone);
}

} // namespace
