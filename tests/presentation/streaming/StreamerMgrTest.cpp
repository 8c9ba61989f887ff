// The streamer's chunks: accepting, bouncing, cancelling and the time slice
// of the background loading.
#include "tests/presentation/streaming/StreamingTown.h"

namespace streamtest
{
namespace
{

// A request over a plain key whose steps only count, and whose load takes
// the town's clock forward.
class FakeRequest : public Streamable
{
public:
    // Two requests stand for the same thing when they are given the same key pointer. Town is held
    // by reference, so it must outlive the request.
    FakeRequest(Town& town, const void* key, unsigned int operation, int priority = 2)
        : Streamable(kObject, operation), mTown(town), mKey(key), mPriority(priority)
    {
    }
    bool IsLoadingReady() override
    {
        // Counts the questions, so a test can tell how many cycles a pass made while the answer
        // stayed false.
        ++readyAsked;
        return ready;
    }
    void DoLoad() override
    {
        ++loads;
        // Nothing really waits here. The streamer reads its time from Town::Now, so moving the
        // clock is what uses up a pass's budget. The read and the store are two separate steps,
        // which needs a single writer at a time.
        mTown.now = mTown.now + loadSeconds;
    }
    void DoUnLoad() override { ++unloads; }
    void* GetStreamedObject() const override { return nullptr; }
    int GetPriority() override { return mPriority; }
    void* GetStreamKey() const override { return const_cast<void*>(mKey); }
    void SetBaseInstance(EBaseInstance*) override {}
    EBaseInstance* GetBaseInstance() const override { return nullptr; }

    bool ready = true;
    double loadSeconds = 0.0;
    int readyAsked = 0;
    int loads = 0;
    int unloads = 0;

private:
    Town& mTown;
    const void* mKey;
    int mPriority;
};

class Streamer : public testing::Test
{
protected:
    // With kManual a posted pass waits in the town until RunBackground, so a test can look at the
    // chunks between posting and running.
    Streamer() { town.background = Town::Background::kManual; }
    std::shared_ptr<FakeRequest> Request(int key, unsigned int operation, int priority = 2)
    {
        // The address of the array element is the key and its value is never read. The same index
        // gives the same thing, and the index must stay below 200.
        return std::make_shared<FakeRequest>(town, &keys[key], operation, priority);
    }
    // Runs the pass the last frame posted.
    void RunBackground() { town.YieldToBackground(); }

    Town town;
    int keys[200] = {};
};

TEST_F(Streamer, LoadOfAnEmptyListKeepsTheStatus)
{
    EXPECT_EQ(town.streamer.GetStatus(), 1u);
    StreamableList none;
    town.streamer.Load(none);
    EXPECT_EQ(town.streamer.GetStatus(), 1u);
    StreamableList one{Request(0, Streamable::kLoad)};
    town.streamer.Load(one);
    // Accepting a request resets the status to 0. The empty lists before and after leave it as it
    // was, at 1 and later at 3.
    EXPECT_EQ(town.streamer.GetStatus(), 0u);
    town.streamer.MainThreadUpdate();
    RunBackground();
    EXPECT_EQ(town.streamer.GetStatus(), 3u) << "one loaded, then nothing";
    town.streamer.Load(none);
    EXPECT_EQ(town.streamer.GetStatus(), 3u);
    // The town records each priority change. Two entries for the whole test mean that neither
    // empty Load added one.
    EXPECT_EQ(town.priorities, (std::vector<int>{4, 3}));
}

TEST_F(Streamer, ALoadWhoseThingIsInWorkInTheUnloadChunkIsBouncedAndAcceptedAfterIt)
{
    auto unload = Request(1, Streamable::kUnload);
    StreamableList unloads{unload};
    town.streamer.UnLoad(unloads);
    // Accepted requests are taken out of the caller's list, so whatever is left after the call was
    // bounced.
    EXPECT_TRUE(unloads.empty());
    town.streamer.MainThreadUpdate();                       // prepared and queued
    town.streamer.GetUnloadChunk().GetNextStreamable(true); // the background thread takes it
    ASSERT_EQ(town.streamer.GetUnloadChunk().GetInWork(), unload);

    auto load = Request(1, Streamable::kLoad);
    StreamableList loads{load};
    town.streamer.Load(loads);
    // The opposite request can no longer be taken out once it is in work, so the load stays with
    // the caller, who has to offer it again. The try count of 1 records this bounce.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], load);
    EXPECT_EQ(load->GetDeleteTryCount(), 1u);
    EXPECT_EQ(town.streamer.GetLoadChunk(2).PendingCount(), 0u);

    // Runs the unload that was put in work by hand above. It is not done for the streamer until
    // the following MainThreadUpdate finishes it on the main thread.
    RunBackground();
    town.streamer.MainThreadUpdate(); // the unload finishes
    EXPECT_EQ(unload->unloads, 1);
    EXPECT_TRUE(town.streamer.IsUnloadingDone());
    town.streamer.Load(loads);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(town.streamer.GetLoadChunk(2).PendingCount(), 1u);
}

TEST_F(Streamer, AnOppositeRequestNotYetInWorkIsTakenOut)
{
    auto load = Request(2, Streamable::kLoad);
    StreamableList loads{load};
    town.streamer.Load(loads);
    // This only moves the load from pending to queued. No pass is run, so it is not in work and
    // can still be withdrawn.
    town.streamer.MainThreadUpdate();
    EXPECT_EQ(town.streamer.GetLoadChunk(2).QueuedCount(), 1u);
    auto unload = Request(2, Streamable::kUnload);
    StreamableList unloads{unload};
    town.streamer.UnLoad(unloads);
    EXPECT_TRUE(unloads.empty());
    EXPECT_TRUE(town.streamer.IsLoadingDone());
    // The fades end at opposite values, 0 on the unload that was accepted and 1 on the load it
    // displaced.
    EXPECT_EQ(unload->GetFade(), 0.0f);
    EXPECT_EQ(load->GetFade(), 1.0f) << "handed over";
}

TEST_F(Streamer, ASecondLoadForAPendingThingComesBackUnchanged)
{
    StreamableList first{Request(3, Streamable::kLoad)};
    town.streamer.Load(first);
    auto again = Request(3, Streamable::kLoad);
    StreamableList second{again};
    town.streamer.Load(second);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], again);
    // A duplicate in the same direction is returned without raising the try count, unlike a load
    // bounced by an unload in work, which gets 1.
    EXPECT_EQ(again->GetDeleteTryCount(), 0u);
    EXPECT_EQ(town.streamer.GetLoadChunk(2).PendingCount(), 1u);
}

TEST_F(Streamer, ASecondRequestForTheThingInWorkComesBackInEitherDirection)
{
    struct Row
    {
        unsigned int operation;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        StreamChunk& (*chunk)(StreamerMgr&);
    };
    const Row rows[] = {
        {Streamable::kLoad, [](StreamerMgr& s) -> StreamChunk& { return s.GetLoadChunk(2); }},
        {Streamable::kUnload, [](StreamerMgr& s) -> StreamChunk& { return s.GetUnloadChunk(); }},
    };
    // Each row gets its own key. The load of key 20 is still in work when the second row runs, and
    // an unload of the same key would meet it instead of testing its own chunk.
    int key = 20;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.operation);
        const auto offer = [&](StreamableList& list) {
            if (row.operation == Streamable::kLoad)
                town.streamer.Load(list);
            else
                town.streamer.UnLoad(list);
        };
        auto first = Request(key, row.operation);
        StreamableList firsts{first};
        offer(firsts);
        town.streamer.MainThreadUpdate();
        row.chunk(town.streamer).GetNextStreamable(true);
        ASSERT_EQ(row.chunk(town.streamer).GetInWork(), first);

        // A different request for the same thing: both would finish, and
        // the one that finished first could free what the other still uses.
        auto second = Request(key, row.operation);
        StreamableList seconds{second};
        offer(seconds);
        ASSERT_EQ(seconds.size(), 1u);
        EXPECT_EQ(seconds[0], second);
        // The first request left the pending list with MainThreadUpdate, so 0 shows that the
        // second was not added.
        EXPECT_EQ(row.chunk(town.streamer).PendingCount(), 0u);
        ++key;
    }
}

TEST_F(Streamer, CancelDropsAnUnstartedLoadInWorkAndUnloadsAStartedOneOnceItIsDone)
{
    // The priority picks the load chunk: this one goes alone into chunk 0, while the other two
    // share chunk 1, where only one can be in work and the other stays queued.
    auto unstarted = Request(4, Streamable::kLoad | Streamable::kFade, 0);
    auto started = Request(5, Streamable::kLoad | Streamable::kFade, 1);
    auto waiting = Request(6, Streamable::kLoad | Streamable::kFade, 1);
    StreamableList loads{unstarted, started, waiting};
    town.streamer.Load(loads);
    town.streamer.MainThreadUpdate();
    town.streamer.GetLoadChunk(0).GetNextStreamable(true);
    town.streamer.GetLoadChunk(1).GetNextStreamable(true);
    // This mark is the only difference between the two requests in work, and it decides which of
    // them the cancel may drop at once.
    started->MarkLoadStarted();

    EXPECT_TRUE(town.streamer.InternalCancelAllLoadingRequest());
    EXPECT_EQ(town.streamer.GetLoadChunk(0).GetInWork(), nullptr) << "it built nothing";
    EXPECT_EQ(town.streamer.GetLoadChunk(1).GetInWork(), started) << "it must finish";
    // The started load still sits in chunk 1, so these two are the unstarted and the waiting
    // request.
    EXPECT_EQ(town.streamer.GetUnloadChunk().PendingCount(), 2u);

    // The background thread ends the started load; the next turn moves it.
    town.streamer.GetLoadChunk(1).Load();
    EXPECT_EQ(started->loads, 1);
    // The first cancel had to leave the started load in place. Now that its load has run, a second
    // call is needed to move it to the unload chunk.
    town.streamer.InternalCancelAllLoadingRequest();
    EXPECT_TRUE(town.streamer.IsLoadingDone());
    town.streamer.MainThreadUpdate();
    // The same request object is turned round rather than replaced, and its fade bit is gone: the
    // operation is exactly kUnload.
    EXPECT_EQ(started->GetOperation(), static_cast<unsigned int>(Streamable::kUnload));
    EXPECT_TRUE(started->WasCancelledLoad());
    RunBackground();
    town.streamer.MainThreadUpdate();
    EXPECT_EQ(started->unloads, 1);
    EXPECT_EQ(unstarted->loads, 0);
    // The result is false once there is no load left to cancel, so a caller can repeat the call
    // until then.
    EXPECT_FALSE(town.streamer.InternalCancelAllLoadingRequest());
}

TEST_F(Streamer, APassEndsAfterTheFirstCycleWhenNoChunkLoads)
{
    auto starved = Request(7, Streamable::kLoad, 0);
    starved->ready = false;
    StreamableList loads{starved};
    town.streamer.Load(loads);
    town.streamer.MainThreadUpdate();
    // The pass is called directly on this thread, so its effects can be checked as soon as it
    // returns.
    town.streamer.UpdateLoadImpl();
    EXPECT_EQ(starved->readyAsked, 1);
    EXPECT_EQ(town.streamer.GetStatus(), 5u);
    EXPECT_TRUE(town.streamer.IsMissingMemory());
    EXPECT_EQ(town.streamer.GetLoadChunk(0).GetInWork(), starved) << "it waits in work";
    // No new request is needed: the next pass asks the one still in work again and loads it.
    starved->ready = true;
    town.streamer.UpdateLoadImpl();
    EXPECT_EQ(starved->loads, 1);
    EXPECT_FALSE(town.streamer.IsMissingMemory());
}

TEST_F(Streamer, APassHoldsItsFiveMillisecondsWithAtMostOneLoadOver)
{
    StreamableList loads;
    std::vector<std::shared_ptr<FakeRequest>> all;
    for (int i = 0; i < 60; ++i)
    {
        // Every third request has priority 4, which makes 20 of them and 40 of priority 2. Neither
        // chunk runs dry within the pass, so time alone ends it.
        all.push_back(Request(10 + i, Streamable::kLoad, i % 3 == 0 ? 4 : 2));
        all.back()->loadSeconds = 0.0003;
        loads.push_back(all.back());
    }
    town.streamer.Load(loads);
    town.streamer.MainThreadUpdate();
    const double start = town.now;
    town.streamer.UpdateLoadImpl();
    const double spent = town.now - start;
    int done = 0;
    for (const auto& request : all)
        done += request->loads;
    EXPECT_GT(spent, StreamerMgr::kPassBudget);
    // At 0.3 ms a load, 16 loads take 4.8 ms and still fit, and the 17th ends at 5.1 ms, under the
    // 5.3 ms allowed. The tiny extra absorbs rounding in the summed clock.
    EXPECT_LT(spent, StreamerMgr::kPassBudget + 0.0003 + 1e-9);
    EXPECT_EQ(done, 17); // 8 of priority 2 in its slice, 9 of priority 4 in the rest
    EXPECT_EQ(town.streamer.GetStatus(), 3u);
}

TEST_F(Streamer, OnlyOnePassWaitsInTheBackgroundQueue)
{
    StreamableList loads{Request(8, Streamable::kLoad)};
    town.streamer.Load(loads);
    town.background = Town::Background::kInline;
    // With kInline the pass has already run when this call returns, but its load is finished by
    // the next update.
    town.streamer.MainThreadUpdate();
    EXPECT_EQ(town.passesPosted, 1);
    town.streamer.MainThreadUpdate(); // finishes the load: idle now
    town.streamer.MainThreadUpdate();
    EXPECT_EQ(town.passesPosted, 1);
    EXPECT_FALSE(town.streamer.IsWorking());
}

} // namespace
} // namespace streamtest
