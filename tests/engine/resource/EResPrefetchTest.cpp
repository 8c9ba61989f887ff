/*
 * Checks how the prefetcher reads a resource ahead into the shared scratch buffer and how that
 * buffer changes hands. The first test calls the prefetcher directly with no buffer present; the
 * second sends it a begin and a flush message and waits on the flush's event before looking at any
 * result. Both go through _scratchBuffMan, whose size comes from the application object, so that
 * object has to exist before the buffer is set up.
 */
#include "tests/support/ResourceDisc.h"

#include "engine/core/EApp.h"
#include "engine/resource/EResPrefetch.h"

#include <cstring>

namespace
{

// Constructing one is enough to make its sizes count: the test hands it to nobody, yet the scratch
// buffer comes out at its 16384 bytes.
class SizedApp : public EApp
{
public:
    SizedApp(unsigned int scratch, unsigned int block) : mScratch(scratch), mBlock(block) {}
    unsigned int GetScratchBufferSize() override { return mScratch; }
    unsigned int GetPrefetchBlockSize() override { return mBlock; }

private:
    unsigned int mScratch;
    unsigned int mBlock;
};

// Keeps the modes in the order they arrive, because one request can be answered by more than one
// call.
class Recorder : public EScratchBuffUser
{
public:
    void AcquireBuffer(void* buffer, unsigned int mode) override
    {
        lastBuffer = buffer;
        modes.push_back(mode);
    }
    void ReleasedBuffer(EScratchBuffUser*) override { ++released; }
    void* lastBuffer = nullptr;
    std::vector<unsigned int> modes;
    int released = 0;
};

using PrefetchWithoutBuffer = EngineTest;

TEST_F(PrefetchWithoutBuffer, BeginIsDroppedAndNothingIsRead)
{
    ASSERT_EQ(_scratchBuffMan.GetBuffer(), nullptr);
    EResPrefetch prefetch;
    ASSERT_TRUE(prefetch.Init()); // no application: both sizes 0
    EXPECT_EQ(prefetch.GetBlocksPerBuffer(), 0u);
    auto* begin = new EPrefetchMsg;
    begin->kind = EPrefetchMsg::kBegin;
    begin->manager = &_binaryman;
    begin->id = 1;
    prefetch.DoBegin(begin);
    EXPECT_FALSE(prefetch.IsActive());
    EXPECT_TRUE(prefetch.CanReleaseBuffer());
    prefetch.Flush(); // nothing active: returns at once
    prefetch.Shutdown();
    EXPECT_FALSE(prefetch.IsInitialised());
}

using Prefetch = ResourceDisc;

TEST_F(Prefetch, ReadsAResourceAheadInBlocksAndLendsTheBufferToOneHolder)
{
    // The stored resource begins with a 20-byte header, so this payload makes it exactly 10000
    // bytes long.
    std::string payload(10000 - 20, 'p');
    // The pattern repeats every 26 bytes and 4096 is not a multiple of 26, so a block stored in
    // another block's place would show up as wrong letters.
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>('a' + i % 26);
    tavsdisc::Disc disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "big", payload)}}}, {}};
    StartOn(disc);
    Start(_binaryman, "binaries");
    SizedApp app(16384, 4096);
    _scratchBuffMan.Init();
    ASSERT_NE(_scratchBuffMan.GetBuffer(), nullptr);
    ASSERT_EQ(_scratchBuffMan.GetSize(), 16384u);

    {
        EResPrefetch prefetch;
        ASSERT_TRUE(prefetch.Init());
        EXPECT_EQ(prefetch.GetBlocksPerBuffer(), 4u);
        EXPECT_TRUE(prefetch.CanReleaseBuffer());
        auto* begin = new EPrefetchMsg;
        begin->kind = EPrefetchMsg::kBegin;
        begin->manager = &_binaryman;
        begin->id = EResourceManager::CalcId("big");
        ASSERT_TRUE(prefetch.SendRequest(begin, true));
        EEvent done(1);
        // Sent after the begin message; its event is what tells the test that the read is
        // finished, so nothing below may be checked before the wait.
        auto* flush = new EPrefetchMsg;
        flush->kind = EPrefetchMsg::kFlush;
        flush->event = &done;
        ASSERT_TRUE(prefetch.SendRequest(flush, true));
        done.Wait(true);
        EXPECT_FALSE(prefetch.IsActive());
        // 10000 bytes are 2 blocks of 4096 and 1808 left over. The remainder is read too, as the
        // full progress and the payload comparison show, but it is not counted as a loaded block.
        EXPECT_EQ(prefetch.GetFullBlocks(), 2u);
        EXPECT_EQ(prefetch.GetRemainder(), 1808u);
        EXPECT_EQ(prefetch.GetBlocksLoaded(), 2u);
        EXPECT_FLOAT_EQ(prefetch.GetProgress(), 1.0f);
        EXPECT_EQ(_scratchBuffMan.GetHolder(), &prefetch);
        const auto* bytes = static_cast<const char*>(_scratchBuffMan.GetBuffer());
        EXPECT_EQ(std::memcmp(bytes + 4, "BINR", 4), 0);
        EXPECT_EQ(std::string(bytes + 20, payload.size()), payload);

        // Another user takes the buffer; the prefetcher is not told.
        Recorder other;
        _scratchBuffMan.TryAcquireBuffer(&other, "test", 1);
        // One request, two answers: first that somebody else holds the buffer, then that it has
        // been granted.
        EXPECT_EQ(other.modes, (std::vector<unsigned int>{EScratchBuffUser::kHeldByOther, EScratchBuffUser::kGranted}));
        EXPECT_EQ(other.lastBuffer, _scratchBuffMan.GetBuffer());
        _scratchBuffMan.TryAcquireBuffer(&other, "test", 2);
        EXPECT_EQ(other.modes.back(), static_cast<unsigned int>(EScratchBuffUser::kAlreadyHeld));
        EXPECT_TRUE(_scratchBuffMan.ReleaseBuffer(&other));
        EXPECT_EQ(other.released, 1);
        // Releasing leaves the buffer without a holder; it does not go back to the prefetcher that
        // had it before.
        EXPECT_EQ(_scratchBuffMan.GetHolder(), nullptr);
        prefetch.Shutdown();
    }
}

} // namespace
