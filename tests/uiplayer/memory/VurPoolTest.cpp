#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/memory/VurAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace
{

// The largest entry of the size table (the script functions): the largest
// value the collected pool keeps in its chunks.
constexpr std::uint32_t kLargest = 144;

// Both pools of the player on the recording host; every host block is back
// when the test ends.
class VurPools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.logging = false;
        ASSERT_TRUE(VurAllocatorInitialize());
    }
    void TearDown() override
    {
        VurAllocatorShutdown();
        EXPECT_EQ(host.liveAllocations, 0);
    }

    // A type code no value is given, whose size entry stays 32 bytes while
    // the value classes enlarge theirs.
    static constexpr int kUnused32 = 13;

    // A collected block that looks like a value of `type` to the walk.
    void* NewValue(int type)
    {
        void* block = gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[type]);
        std::uint32_t header;
        std::memcpy(&header, static_cast<std::uint8_t*>(block) + 4, 4);
        header = (header & 0x80000000u) | static_cast<std::uint32_t>(type);
        std::memcpy(static_cast<std::uint8_t*>(block) + 4, &header, 4);
        return block;
    }

    std::vector<void*> Walk() const
    {
        std::vector<void*> found;
        for (void* v = gpGCPoolManager->GetFirstVurValue(); v; v = gpGCPoolManager->GetNextVurValue(v))
            found.push_back(v);
        return found;
    }

    RecordingVurHost host;
};

std::ptrdiff_t Distance(const void* a, const void* b)
{
    return static_cast<const std::uint8_t*>(b) - static_cast<const std::uint8_t*>(a);
}

TEST_F(VurPools, TheStartUpSizesAndTheCollectedPoolsLimits)
{
    EXPECT_EQ(VurValueGC_PoolManager::snMaxAllocation, kLargest);
    EXPECT_EQ(VurValueGC_PoolManager::snMinAllocation, 0u);
    EXPECT_EQ(gpGCPoolManager->GetMinimumBlockSize(), 8u);
    EXPECT_EQ(gpNonGCPoolManager->GetMinimumBlockSize(), 4u);
    EXPECT_EQ(gpNonGCPoolManager->GetLargestPooledSize(), 256u);
    const struct
    {
        bool collected;
        std::uint32_t size;
        std::uint32_t valid;
    } kCases[] = {{false, 0, 4},     {false, 1, 4}, {false, 4, 4}, {false, 5, 8}, {false, 256, 256},
                  {false, 257, 260}, {true, 0, 8},  {true, 4, 8},  {true, 9, 12}, {true, kLargest, kLargest}};
    for (const auto& c : kCases)
    {
        const NOLKA_PoolManager& pool = c.collected ? *gpGCPoolManager : *gpNonGCPoolManager;
        EXPECT_EQ(pool.ToNextValidSize(c.size), c.valid) << c.collected << " " << c.size;
    }
}

// Requests of 0 to 4 bytes take one 4-byte block each (8 from the collected
// pool): blocks follow each other at that distance.
TEST_F(VurPools, SmallRequestsTakeTheSmallestBlock)
{
    for (std::uint32_t size = 0; size <= 4; ++size)
    {
        void* a = gpNonGCPoolManager->Allocate(size);
        void* b = gpNonGCPoolManager->Allocate(size);
        EXPECT_EQ(Distance(a, b), 4) << size;
        void* c = gpGCPoolManager->AllocateVurValueGC(size);
        void* d = gpGCPoolManager->AllocateVurValueGC(size);
        EXPECT_EQ(Distance(c, d), 8) << size;
        EXPECT_TRUE(_VurValueGC_MemItem::IsAllocated(c));
    }
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), 10);
    EXPECT_EQ(gpGCPoolManager->GetLiveAllocationCount(), 10);
}

TEST_F(VurPools, LargeRequestsGoToTheHostAndTheOutsideWalkFindsThem)
{
    const int before = host.liveAllocations;
    void* a = gpNonGCPoolManager->Allocate(257);
    void* b = gpNonGCPoolManager->Allocate(1000);
    EXPECT_EQ(host.liveAllocations, before + 2);
    EXPECT_EQ(gpNonGCPoolManager->GetFirstOutsideAllocation(), b);
    EXPECT_EQ(gpNonGCPoolManager->GetNextOutsideAllocation(b), a);
    EXPECT_EQ(gpNonGCPoolManager->GetNextOutsideAllocation(a), nullptr);
    std::memset(a, 0x5a, 257);
    EXPECT_FALSE(gpNonGCPoolManager->Deallocate(b, 1000));
    EXPECT_EQ(gpNonGCPoolManager->GetFirstOutsideAllocation(), a);
    EXPECT_FALSE(gpNonGCPoolManager->Deallocate(a, 257));
    EXPECT_EQ(gpNonGCPoolManager->GetFirstOutsideAllocation(), nullptr);
    EXPECT_EQ(host.liveAllocations, before);

    // A value of the largest entry is pooled, one byte more goes outside.
    void* pooled = gpGCPoolManager->AllocateVurValueGC(kLargest);
    void* outside = gpGCPoolManager->AllocateVurValueGC(kLargest + 1);
    EXPECT_EQ(gpGCPoolManager->GetFirstOutsideAllocation(), outside);
    EXPECT_EQ(gpGCPoolManager->GetNextOutsideAllocation(outside), nullptr);
    EXPECT_TRUE(gpGCPoolManager->DeallocateVurValueGC(pooled, kLargest));
    EXPECT_FALSE(gpGCPoolManager->DeallocateVurValueGC(outside, kLargest + 1));
}

TEST_F(VurPools, AFreedBlockIsTheNextOneOfItsClass)
{
    for (NOLKA_PoolManager* pool : {gpNonGCPoolManager, static_cast<NOLKA_PoolManager*>(gpGCPoolManager)})
    {
        void* a = pool->Allocate(24);
        void* b = pool->Allocate(24);
        EXPECT_TRUE(pool->Deallocate(a, 24));
        EXPECT_TRUE(pool->Deallocate(b, 21)); // the same class
        EXPECT_EQ(pool->GetFreeBlockCount(), 2);
        EXPECT_EQ(pool->Allocate(24), b);
        EXPECT_EQ(pool->Allocate(24), a);
        EXPECT_EQ(pool->GetFreeBlockCount(), 0);
        EXPECT_NE(pool->Allocate(24), a);
    }
}

// Blocks that hold pointers need a pointer boundary: every block of a
// multiple of 8 bytes gets one, and the skipped word serves the next 4-byte
// request.
TEST_F(VurPools, BlocksOfEightBytesAndMoreStartOnAPointerBoundary)
{
    void* small = gpNonGCPoolManager->Allocate(4);
    void* wide = gpNonGCPoolManager->Allocate(16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 8, 0u);
    EXPECT_EQ(Distance(small, wide), 8);
    EXPECT_EQ(gpNonGCPoolManager->Allocate(4), static_cast<std::uint8_t*>(small) + 4);
    for (std::uint32_t size : {12u, 20u, 36u, 44u, 68u})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(gpGCPoolManager->AllocateVurValueGC(size)) % 8, 0u) << size;
}

TEST(VurPool, AnOlderChunkWithRoomIsUsedBeforeANewOne)
{
    RecordingVurHost host;
    {
        // Chunks of 64 bytes hold 45 bytes of blocks.
        NOLKA_PoolManager pool(64, 64, 4, 256, 0, false, 0, true);
        ASSERT_TRUE(pool.IsValid());
        pool.Allocate(40); // 5 left in the first chunk
        EXPECT_EQ(pool.GetPoolCount(), 1);
        pool.Allocate(20); // a second chunk, 25 left
        pool.Allocate(20);
        pool.Allocate(4); // 1 left
        EXPECT_EQ(pool.GetPoolCount(), 2);
        void* older = pool.Allocate(4); // from the first chunk, 1 left there
        EXPECT_NE(older, nullptr);
        EXPECT_EQ(pool.GetPoolCount(), 2);
        pool.Allocate(4);
        EXPECT_EQ(pool.GetPoolCount(), 3);
    }
    EXPECT_EQ(host.liveAllocations, 0);
}

TEST_F(VurPools, TheWalkSkipsFreedValuesAndStillReachesTheOnesBehind)
{
    EXPECT_EQ(gpGCPoolManager->GetFirstVurValue(), nullptr);
    void* a = NewValue(kUnused32); // 32 bytes
    void* b = NewValue(14);        // 72 bytes
    void* c = NewValue(36);        // the largest entry
    void* d = NewValue(5);         // 12 bytes
    EXPECT_EQ(Walk(), (std::vector<void*>{a, b, c, d}));
    gpGCPoolManager->DeallocateVurValueGC(b, 72);
    EXPECT_FALSE(_VurValueGC_MemItem::IsAllocated(b));
    EXPECT_EQ(Walk(), (std::vector<void*>{a, c, d}));
    // A value freed while the walk stands on it: the next one is found.
    gpGCPoolManager->DeallocateVurValueGC(c, kLargest);
    EXPECT_EQ(gpGCPoolManager->GetNextVurValue(c), d);
    gpGCPoolManager->DeallocateVurValueGC(a, 32);
    gpGCPoolManager->DeallocateVurValueGC(d, 12);
    EXPECT_EQ(Walk(), std::vector<void*>{});
}

TEST_F(VurPools, WithNoLiveValueInAnyChunkTheWalkStartsAtTheLargeOnes)
{
    void* pooled = NewValue(kUnused32);
    void* older = gpGCPoolManager->AllocateVurValueGC(kLargest + 100);
    void* newer = gpGCPoolManager->AllocateVurValueGC(kLargest + 200);
    EXPECT_EQ(Walk(), (std::vector<void*>{pooled, newer, older}));
    gpGCPoolManager->DeallocateVurValueGC(pooled, 32);
    EXPECT_EQ(gpGCPoolManager->GetFirstVurValue(), newer);
    gpGCPoolManager->DeallocateVurValueGC(newer, kLargest + 200);
    gpGCPoolManager->DeallocateVurValueGC(older, kLargest + 100);
}

TEST_F(VurPools, TheWalkCrossesChunksNewestFirst)
{
    std::vector<void*> made;
    // 0x10000 bytes hold 2047 blocks of 32: the next ones are in a new chunk.
    for (int k = 0; k < 2100; ++k)
        made.push_back(NewValue(kUnused32));
    EXPECT_EQ(gpGCPoolManager->GetPoolCount(), 2);
    const std::vector<void*> walked = Walk();
    EXPECT_EQ(walked.size(), made.size());
    EXPECT_EQ(std::set<void*>(walked.begin(), walked.end()), std::set<void*>(made.begin(), made.end()));
    EXPECT_EQ(walked.front(), made[2047]);
    for (void* v : made)
        gpGCPoolManager->DeallocateVurValueGC(v, 32);
}

TEST_F(VurPools, SavedSizeBlocksGiveTheirSizeBack)
{
    const int before = gpNonGCPoolManager->GetLiveAllocationCount();
    void* block = VurNonGCAllocSaveSize(40);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
    EXPECT_EQ(VurNonGCSavedSize(block), 40u);
    VurNonGCFreeSavedSize(block);
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), before);
    EXPECT_EQ(VurNonGCAllocSaveSize(40), block);
    VurNonGCFreeSavedSize(block);
    VurNonGCFreeSavedSize(nullptr);
}

// A host with no memory: the player hears of it and gets null, and nothing
// half-built is left.
TEST(VurPool, AHostWithoutMemoryIsReportedAndNothingIsWrittenThroughNull)
{
    RecordingVurHost host;
    host.logging = false;
    for (int granted = 0; granted < 5; ++granted)
    {
        host.allocationsLeft = granted;
        const int reports = vurmemory::OutOfMemoryCount();
        EXPECT_FALSE(VurAllocatorInitialize()) << granted;
        EXPECT_EQ(gpNonGCPoolManager, nullptr);
        EXPECT_EQ(gpGCPoolManager, nullptr);
        EXPECT_GT(vurmemory::OutOfMemoryCount(), reports);
        EXPECT_EQ(host.liveAllocations, 0) << granted;
    }
    host.allocationsLeft = -1;
    ASSERT_TRUE(VurAllocatorInitialize());
    host.allocationsLeft = 0;
    EXPECT_EQ(gpNonGCPoolManager->Allocate(300), nullptr);
    EXPECT_EQ(gpGCPoolManager->AllocateVurValueGC(kLargest + 100), nullptr);
    // The first chunk fills, and no second one comes.
    void* last = nullptr;
    for (int k = 0; k < 0x10000 / 256 + 1; ++k)
    {
        void* block = gpNonGCPoolManager->Allocate(256);
        if (!block)
            break;
        last = block;
    }
    EXPECT_NE(last, nullptr);
    EXPECT_EQ(gpNonGCPoolManager->Allocate(256), nullptr);
    host.allocationsLeft = -1;
    VurAllocatorShutdown();
    EXPECT_EQ(host.liveAllocations, 0);
}

} // namespace
