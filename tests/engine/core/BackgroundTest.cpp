#include "engine/core/Background.h"
#include "foundation/containers/EFloatTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{

// Records what ran and in which order; frees itself through a counter so the
// tests can see that every command was deleted exactly once.
struct Journal
{
    std::vector<int> ran;
    std::atomic<int> deleted{0};
};

class RecordCmd : public BackgroundCmd
{
public:
    RecordCmd(Journal& journal, int id) : mJournal(journal), mId(id) {}
    ~RecordCmd() override { mJournal.deleted.fetch_add(1); }
    void Execute() override { mJournal.ran.push_back(mId); }

private:
    Journal& mJournal;
    int mId;
};

// Blocks the background thread until the test opens the gate, so that the
// queue can be filled deterministically. `entered` tells the test that the
// command has left the queue and its slot is free again: an empty queue alone
// does not say so, since the receiver frees the slot after taking the message.
class GateCmd : public BackgroundCmd
{
public:
    explicit GateCmd(EEvent& gate, EEvent* entered = nullptr) : mGate(gate), mpEntered(entered) {}
    void Execute() override
    {
        if (mpEntered)
            mpEntered->Release();
        mGate.Wait(true);
    }

private:
    EEvent& mGate;
    EEvent* mpEntered;
};

// Opens the gate however the test ends, so that a failed assertion cannot
// leave the background thread blocked and the test waiting in Shutdown.
struct GateOpener
{
    EEvent& gate;
    ~GateOpener() { gate.Release(); }
};

class FlushFromInsideCmd : public BackgroundCmd
{
public:
    FlushFromInsideCmd(BackgroundImpl& background, std::atomic<bool>& returned)
        : mBackground(background), mReturned(returned)
    {
    }
    void Execute() override
    {
        mBackground.Flush();
        mReturned = true;
    }

private:
    BackgroundImpl& mBackground;
    std::atomic<bool>& mReturned;
};

TEST(EEvent, StartsUnsignalledAndCountsUpToItsMaximum)
{
    EEvent event(2);
    EXPECT_FALSE(event.Wait(false));
    event.Release();
    event.Release();
    event.Release();
    EXPECT_TRUE(event.Wait(false));
    EXPECT_TRUE(event.Wait(true));
    EXPECT_FALSE(event.Wait(false));
}

// Where a float-tree node made on the thread that runs it comes from.
class TreeNodeCmd : public BackgroundCmd
{
public:
    TreeNodeCmd(std::atomic<int>& pool) : mPool(pool) {}
    void Execute() override
    {
        EFloatTree tree;
        const EFloatTreeNode* node = tree.Insert(1.0f, 0, false);
        mPool = g_EFloatTreeObjectsBackground.BlockIsInPool(node)  ? 1
                : g_EFloatTreeObjectsResloader.BlockIsInPool(node) ? 2
                                                                   : 0;
        tree.RemoveAll();
    }

private:
    std::atomic<int>& mPool;
};

TEST(Background, FloatTreeNodesOfTheBackgroundThreadComeFromItsPool)
{
    BackgroundImpl background;
    ASSERT_TRUE(background.Init());
    std::atomic<int> pool{-1};
    ASSERT_TRUE(background.SendCommand(new TreeNodeCmd(pool)));
    background.Flush();
    EXPECT_EQ(pool.load(), 1);
    TreeNodeCmd(pool).Execute(); // the same on this thread
    EXPECT_EQ(pool.load(), 0) << "other threads use the main heap";
    background.Shutdown();
}

TEST(Background, FlushReturnsAfterEveryEarlierCommandRanInOrder)
{
    Journal journal;
    int refused = 0;
    {
        BackgroundImpl background;
        EXPECT_EQ(_pBackground, &background);
        ASSERT_TRUE(background.Init());
        EXPECT_STREQ(background.GetName(), "Background");
        for (int i = 0; i < 100; ++i)
        {
            while (!background.SendCommand(new RecordCmd(journal, i)))
                ++refused; // a full queue refuses, and deletes the command
        }
        background.Flush();
        ASSERT_EQ(journal.ran.size(), 100u);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(journal.ran[i], i);
        EXPECT_FALSE(background.HasCommand());
        background.Shutdown();
        EXPECT_EQ(_pBackground, nullptr);
    }
    EXPECT_EQ(journal.deleted.load(), 100 + refused);
}

TEST(Background, FullQueueRefusesAndDeletesTheCommand)
{
    // The gate outlives the thread; the opener runs before the thread is shut down.
    Journal journal;
    EEvent gate(1);
    EEvent entered(1);
    BackgroundImpl background;
    GateOpener opener{gate};
    ASSERT_TRUE(background.Init());
    ASSERT_TRUE(background.SendCommand(new GateCmd(gate, &entered)));
    entered.Wait(true);
    for (int i = 0; i < BackgroundImpl::kQueueSize; ++i)
        ASSERT_TRUE(background.SendCommand(new RecordCmd(journal, i))) << i;
    EXPECT_TRUE(background.HasCommand());
    EXPECT_FALSE(background.SendCommand(new RecordCmd(journal, 999)));
    EXPECT_EQ(journal.deleted.load(), 1) << "the refused command is deleted at once";
    gate.Release();
    background.Flush();
    EXPECT_EQ(journal.ran.size(), static_cast<std::size_t>(BackgroundImpl::kQueueSize));
    EXPECT_EQ(journal.deleted.load(), BackgroundImpl::kQueueSize + 1);
    background.Shutdown();
}

TEST(Background, FlushFromTheBackgroundThreadReturnsAtOnce)
{
    BackgroundImpl background;
    ASSERT_TRUE(background.Init());
    std::atomic<bool> returned{false};
    ASSERT_TRUE(background.SendCommand(new FlushFromInsideCmd(background, returned)));
    background.Flush();
    EXPECT_TRUE(returned.load());
    background.Shutdown();
}

TEST(Background, CommandsAfterTerminateNeverRun)
{
    Journal journal;
    EEvent gate(1);
    BackgroundImpl background;
    GateOpener opener{gate};
    ASSERT_TRUE(background.Init());
    ASSERT_TRUE(background.SendCommand(new GateCmd(gate)));
    background.TerminateThread();
    ASSERT_TRUE(background.SendCommand(new RecordCmd(journal, 1)));
    gate.Release();
    ASSERT_TRUE(OSJoinThread(background.GetHandle(), nullptr));
    EXPECT_TRUE(journal.ran.empty());
    background.Shutdown();
    EXPECT_EQ(journal.deleted.load(), 1) << "the unrun command is freed at shutdown";
}

} // namespace
