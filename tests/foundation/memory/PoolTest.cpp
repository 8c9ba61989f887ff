/*
 * Checks the bookkeeping of pools with a fixed number of blocks and of pools that grow by
 * segments. Each test builds its own pool, so no state carries over and the tests can run in any
 * order. The fixed pools are followed through exhaustion, reuse and unusable storage; the growing
 * ones through growth, trimming, reset and blocks too large for a segment. Most checks compare the
 * pool's counters with the addresses and bytes it handed out.
 */
#include "foundation/memory/EFixedPool.h"
#include "foundation/memory/EGrowPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace
{

TEST(EFixedPool, HandsOutBlocksInOrderThenFails)
{
    alignas(8) unsigned char storage[3 * 16];
    EFixedPool pool;
    pool.Init(16, 3, storage);
    EXPECT_EQ(pool.GetCapacity(), 3);
    EXPECT_EQ(pool.Alloc(), storage);
    EXPECT_EQ(pool.Alloc(), storage + 16);
    EXPECT_EQ(pool.Alloc(), storage + 32);
    EXPECT_EQ(pool.Alloc(), nullptr);
    // The fourth call raises the failed count alone; the allocation count stays at the three that
    // succeeded.
    EXPECT_EQ(pool.GetFailedCount(), 1);
    EXPECT_EQ(pool.GetAllocCount(), 3);
    EXPECT_EQ(pool.GetUsedBlocks(), 3);
    EXPECT_EQ(pool.GetFreeBlocks(), 0);
}

TEST(EFixedPool, TheLastFreedBlockComesBackFirst)
{
    alignas(8) unsigned char storage[3 * 8];
    EFixedPool pool;
    pool.Init(8, 3, storage);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    pool.Free(a);
    pool.Free(b);
    pool.Free(nullptr);
    // Counts the frees, not the free blocks: all three blocks are free here, but the third was
    // never handed out, and freeing null is not counted.
    EXPECT_EQ(pool.GetFreeCount(), 2);
    EXPECT_EQ(pool.Alloc(), b);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.GetFreeBlocks(), 1);
}

TEST(EFixedPool, UnusableStorageLeavesAnEmptyPool)
{
    unsigned char storage[64];
    struct Case
    {
        int blockSize;
        int count;
        void* storage;
    };
    // Each row spoils one argument: no storage, no blocks, or a block of 4 bytes, where the test
    // above shows 8 to be enough. Init must then leave a pool whose Alloc returns null instead of
    // touching the storage.
    for (Case row : {Case{16, 3, nullptr}, Case{16, 0, storage}, Case{4, 3, storage}})
    {
        EFixedPool pool;
        pool.Init(row.blockSize, row.count, row.storage);
        EXPECT_EQ(pool.GetCapacity(), 0);
        EXPECT_EQ(pool.Alloc(), nullptr);
    }
}

TEST(TFixedPool, BlocksLieInItsOwnStorageAndFitTheElement)
{
    struct Element
    {
        double d;
        char c;
    };
    using Pool = TFixedPool<Element, 5>;
    Pool pool;
    EXPECT_EQ(pool.GetCapacity(), 5);
    auto* first = static_cast<unsigned char*>(pool.Alloc());
    for (int i = 1; i < 5; ++i)
    {
        auto* block = static_cast<unsigned char*>(pool.Alloc());
        // Blocks are handed out in address order with a fixed stride, so block 2 lies two
        // kBlockSize past the first. The stride must also keep each one aligned for the double in
        // Element.
        EXPECT_EQ(block - first, i * Pool::kBlockSize);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(Element), 0u);
    }
    EXPECT_GE(Pool::kBlockSize, static_cast<int>(sizeof(Element)));
    auto* self = reinterpret_cast<unsigned char*>(&pool);
    EXPECT_TRUE(first > self && first < self + sizeof(pool));
    EXPECT_EQ(pool.Alloc(), nullptr);
}

TEST(EGrowPool, BlockSizeHasAFloorThatHoldsTheLink)
{
    EGrowPool pool(nullptr);
    pool.SetBlockSize(1);
    EXPECT_EQ(pool.GetBlockSize(), EGrowPool::kMinBlockSize);
    pool.SetBlockSize(24);
    EXPECT_EQ(pool.GetBlockSize(), 24);
}

TEST(EGrowPool, FreedBlocksArePaintedButForTheLink)
{
    TGrowPool<unsigned char[24]> pool;
    auto* block = static_cast<unsigned char*>(pool.Alloc());
    ASSERT_NE(block, nullptr);
    // The known pattern tells paint from leftovers: after Free, the first kMinBlockSize bytes may
    // hold the link and are skipped, while the rest must have changed from 0x11 to kFreeFill.
    for (int i = 0; i < 24; ++i)
        block[i] = 0x11;
    pool.Free(block);
    for (int i = EGrowPool::kMinBlockSize; i < 24; ++i)
        EXPECT_EQ(block[i], EGrowPool::kFreeFill) << i;
    EXPECT_EQ(pool.GetFreeCount(), 1);
    pool.Free(nullptr);
    EXPECT_EQ(pool.GetFreeCount(), 1);
}

TEST(EGrowPool, GrowsBySegmentsOfDistinctBlocks)
{
    TGrowPool<unsigned char[24]> pool;
    const int perSegment = EGrowPool::kSegmentPayload / 24;
    std::set<std::uintptr_t> seen;
    // One block more than a segment holds forces a second segment. That leaves 2 * perSegment -
    // (perSegment + 1) = perSegment - 1 blocks free.
    for (int i = 0; i < perSegment + 1; ++i)
    {
        auto address = reinterpret_cast<std::uintptr_t>(pool.Alloc());
        ASSERT_NE(address, 0u);
        EXPECT_TRUE(seen.insert(address).second);
    }
    EXPECT_EQ(pool.GetSegmentCount(), 2);
    EXPECT_EQ(pool.GetTotalBlocks(), 2 * perSegment);
    EXPECT_EQ(pool.GetUsedBlocks(), perSegment + 1);
    EXPECT_EQ(pool.GetFreeBlocks(), perSegment - 1);
}

struct TrimCase
{
    const char* name;
    int blocks;   // allocated
    int keepUsed; // of those, not freed again
    int expectedSegments;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const TrimCase& row, std::ostream* os) { *os << row.name; }
};

class EGrowPoolTrim : public testing::TestWithParam<TrimCase>
{
};

TEST_P(EGrowPoolTrim, GivesBackOnlySegmentsWhoseBlocksAreAllFree)
{
    const TrimCase& row = GetParam();
    TGrowPool<unsigned char[40]> pool;
    const int perSegment = pool.GetBlocksPerSegment();
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < row.blocks; ++i)
        blocks.push_back(static_cast<unsigned char*>(pool.Alloc()));
    // The kept blocks are the first of their segment, so every kept block
    // pins one segment.
    for (int i = 0; i < row.blocks; ++i)
    {
        // With 100 blocks per segment and keepUsed 2, blocks 0 and 100 stay in use and the other
        // 248 are freed. This relies on the pool filling one segment before it starts the next.
        bool kept = i % perSegment == 0 && i / perSegment < row.keepUsed;
        if (!kept)
            pool.Free(blocks[i]);
        else
            blocks[i][0] = 0x5A;
    }
    pool.FreeUnusedSegments();
    EXPECT_EQ(pool.GetSegmentCount(), row.expectedSegments);
    EXPECT_EQ(pool.GetTotalBlocks(), row.expectedSegments * perSegment);
    EXPECT_EQ(pool.GetUsedBlocks(), row.keepUsed);
    EXPECT_EQ(pool.GetFreeBlocks(), pool.GetTotalBlocks() - row.keepUsed);

    // What is left is whole: every free block can be had again, and none is
    // one of the blocks still in use.
    std::set<unsigned char*> used;
    for (int i = 0; i < row.keepUsed; ++i)
        used.insert(blocks[static_cast<std::size_t>(i) * perSegment]);
    // Read once before the loop, because each Alloc lowers GetFreeBlocks and a live bound would
    // stop the loop halfway.
    int freeBlocks = pool.GetFreeBlocks();
    for (int i = 0; i < freeBlocks; ++i)
    {
        auto* block = static_cast<unsigned char*>(pool.Alloc());
        EXPECT_EQ(used.count(block), 0u);
    }
    // Taking exactly the free blocks must not make the pool grow. The 0x5A marks then show that
    // neither the trim nor these allocations wrote over the first byte of a kept block.
    EXPECT_EQ(pool.GetSegmentCount(), row.expectedSegments);
    for (unsigned char* block : used)
        EXPECT_EQ(block[0], 0x5A);
}

// Keeping three blocks needs a third segment within 250 blocks, so a segment may hold at most 124.
// In the last row 5 blocks leave most of the segment never handed out, and that part must count as
// free for the trim to drop it.
INSTANTIATE_TEST_SUITE_P(Cases, EGrowPoolTrim,
                         testing::Values(TrimCase{"AllFree", 250, 0, 0}, TrimCase{"OneSegmentPinned", 250, 1, 1},
                                         TrimCase{"EverySegmentPinned", 250, 3, 3},
                                         TrimCase{"PartlyUsedSegmentAllFree", 5, 0, 0}),
                         [](const testing::TestParamInfo<TrimCase>& row) { return row.param.name; });

TEST(EGrowPool, ResetForgetsEverything)
{
    TGrowPool<unsigned char[32]> pool;
    for (int i = 0; i < 300; ++i)
        pool.Alloc();
    // The 300 blocks are deliberately still in use: Reset does not wait for them to be freed, and
    // pointers to them must not be used or freed afterwards. The next Alloc starts again with one
    // segment.
    pool.Reset();
    EXPECT_EQ(pool.GetSegmentCount(), 0);
    EXPECT_EQ(pool.GetTotalBlocks(), 0);
    EXPECT_EQ(pool.GetUsedBlocks(), 0);
    EXPECT_EQ(pool.GetFreeBlocks(), 0);
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetSegmentCount(), 1);
}

TEST(EGrowPool, LargeBlocksAreSingleHeapBlocks)
{
    EGrowPool pool(nullptr);
    // One byte over the limit takes blocks out of the segment scheme, so they show up in
    // GetLargeBlocks while the segment count stays 0.
    pool.SetBlockSize(EGrowPool::kMaxSegmentBlock + 1);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool.GetSegmentCount(), 0);
    EXPECT_EQ(pool.GetLargeBlocks(), 2);
    pool.Free(a);
    // A freed large block stays with the pool and is handed out again. Once it is free at the time
    // of FreeUnusedSegments it is dropped, which leaves b as the one block in the totals.
    EXPECT_EQ(pool.Alloc(), a);
    pool.Free(a);
    pool.FreeUnusedSegments();
    EXPECT_EQ(pool.GetLargeBlocks(), 1);
    EXPECT_EQ(pool.GetTotalBlocks(), 1);
    EXPECT_EQ(pool.GetFreeBlocks(), 0);
    pool.Free(b);
}

} // namespace
