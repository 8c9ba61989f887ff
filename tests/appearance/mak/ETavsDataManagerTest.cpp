/*
 * Checks that ETavsDataManager is busy exactly while work it queued on the resource loader's
 * thread is outstanding. The tests stop that thread at gates, look at the state from the test's
 * thread, then open the gates and flush. Each gate must be opened before FlushCommands, which
 * would otherwise wait for work that cannot finish. The loader itself is shared, so the fixture
 * starts and shuts it down around each test.
 */
#include "appearance/mak/ETavsDataManager.h"

#include "engine/core/EEvent.h"
#include "engine/resource/EResourceLoader.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

// Each command holds the loader's thread on its own gate, so the test
// decides when each is done.
class GatedClient : public ETavsDataManagerClient
{
public:
    explicit GatedClient(std::atomic<int>* destroyed = nullptr) : mpDestroyed(destroyed) {}
    ~GatedClient() override
    {
        if (mpDestroyed)
            mpDestroyed->fetch_add(1);
    }
    // Runs on the loader's thread. It first signals that the command has begun, then blocks, and
    // counts only after the gate opens, so processed tells finished commands. The command is used
    // as an index into two-element arrays, so only 0 and 1 may be queued for this client.
    void tProcessCommand(unsigned int command) override
    {
        entered[command].Release();
        gates[command].Wait(true);
        ++processed;
    }

    EEvent gates[2]{EEvent(1), EEvent(1)};
    EEvent entered[2]{EEvent(1), EEvent(1)};
    std::atomic<int> processed{0};
    std::atomic<int>* mpDestroyed;
};

// Holds the loader's thread until released.
struct LoaderGate
{
    EEvent gate{1};
    static void Hold(void* data) { static_cast<LoaderGate*>(data)->gate.Wait(true); }
};

class DataManager : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(_resLoader.Init()); }
    void TearDown() override
    {
        _resLoader.Shutdown();
        // Read after the loader has shut down, so a test that leaves the manager busy fails here
        // instead of disturbing the next one.
        ASSERT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kIdle);
    }
};

TEST_F(DataManager, TwoQueuedTavCommandsKeepItBusyUntilBothAreDone)
{
    GatedClient tav;
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kIdle);
    ETavsDataManager::QueueCommand(&tav, 0);
    ETavsDataManager::QueueCommand(&tav, 1);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kBusy);
    EXPECT_EQ(ETavsDataManager::GetLoadProgress(), -1.0f) << "busy with commands";
    tav.gates[0].Release();
    // Command 1 can begin only once command 0 has returned, so after this wait the count is
    // exactly 1 and can be read without a race.
    tav.entered[1].Wait(true);
    EXPECT_EQ(tav.processed.load(), 1);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kBusy) << "one of two done";
    tav.gates[1].Release();
    ETavsDataManager::FlushCommands();
    EXPECT_EQ(tav.processed.load(), 2);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kIdle);
    EXPECT_EQ(ETavsDataManager::GetPendingCommands(&tav), 0);
    EXPECT_EQ(ETavsDataManager::GetLoadProgress(), -1.0f) << "idle";
}

TEST_F(DataManager, DestroyCommandDeletesTheTargetOnTheLoaderAfterItsCommands)
{
    std::atomic<int> destroyed{0};
    auto* tav = new GatedClient(&destroyed);
    ETavsDataManager::QueueCommand(tav, 0);
    // Queued while command 0 is held at its gate, so the deletion has to wait its turn.
    ETavsDataManager::QueueCommand(tav, ETavsDataManager::kDestroyCommand);
    ETavsDataManager::QueueCommand(tav, 3); // not a tav command: ignored
    tav->entered[0].Wait(true);
    EXPECT_EQ(destroyed.load(), 0);
    // After this release the loader may delete the client at any moment, so the test must not
    // touch it again. That is why the destruction count lives outside the client.
    tav->gates[0].Release();
    ETavsDataManager::FlushCommands();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kIdle);
}

TEST_F(DataManager, SelectorRequestsKeepTheWantedAndPreloadedMarks)
{
    ObjSelector kind;
    ETavsDataManager::LoadSelectorData(&kind, true);
    EXPECT_TRUE(ETavsDataManager::IsSelectorWanted(&kind));
    EXPECT_EQ(kind.mPreloadState, 1);

    // Preloaded already, and nothing else outstanding: nothing is queued.
    LoaderGate held;
    // With the loader's thread blocked, a request queued by mistake could not finish before the
    // state is read, so idle here really means that nothing was queued.
    ASSERT_TRUE(_resLoader.QueueCall(&LoaderGate::Hold, &held));
    ETavsDataManager::LoadSelectorData(&kind, false);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kIdle);

    // No longer wanted when the loader reaches it: left not preloaded.
    ETavsDataManager::UnloadSelectorData(&kind, false);
    EXPECT_EQ(kind.mPreloadState, 0);
    ETavsDataManager::LoadSelectorData(&kind, false);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kBusy);
    // The request is still behind the held gate, so the mark is withdrawn before the loader gets
    // to it.
    ETavsDataManager::UnloadSelectorData(&kind, false);
    EXPECT_FALSE(ETavsDataManager::IsSelectorWanted(&kind));
    // Must come before the flush, since the queued request waits behind this call.
    held.gate.Release();
    ETavsDataManager::FlushCommands();
    EXPECT_EQ(kind.mPreloadState, 0);
    EXPECT_EQ(ETavsDataManager::GetState(), ETavsDataManager::kIdle);
}

} // namespace
