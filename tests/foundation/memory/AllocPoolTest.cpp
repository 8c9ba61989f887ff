/*
 * Exercises the fixed-size block pools and the manager that puts sixteen of them in front of the
 * main heap. The first tests run single pools over their own buffers and check hand-out order,
 * block tags, alignment and use from several threads. The later ones fetch the program's pools
 * through Pools(), allocate through MainHeap() and ask the manager which pool a block came from.
 * Those pools are shared by the whole test program, so a test that drains one has to give the
 * blocks back.
 */
#include "foundation/memory/AllocPoolManager.h"
#include "foundation/memory/QZHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Reads the first four bytes of a block, which the pool sets to EERF while the block is free and
// DESU while it is handed out.
std::string Tag(const void* block)
{
    return std::string(static_cast<const char*>(block), 4);
}

TEST(FastAllocPool, HandsOutTheHighestBlockFirstAndTagsBlocks)
{
    // Five blocks of 24 bytes with 64 spare bytes on both sides, so that the addresses just before
    // and after the pool still lie inside the array.
    alignas(64) static unsigned char bytes[64 + 5 * 24 + 64];
    unsigned char* memory = bytes + 64;
    FastAllocPool pool("unused", memory, 24, 5);
    EXPECT_EQ(pool.GetPoolSize(), 120u);
    EXPECT_STREQ(pool.GetPoolType(), "FastAllocPool");
    EXPECT_EQ(Tag(memory), "EERF");

    std::vector<void*> blocks;
    for (int i = 4; i >= 0; --i)
    {
        void* block = pool.Alloc();
        EXPECT_EQ(block, memory + 24 * i);
        EXPECT_EQ(Tag(block), "DESU");
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.Alloc(), nullptr);
    // blocks[2] is the block at offset 48. Being the sole free block, it is what the next Alloc
    // returns; freeing null in between changes nothing.
    pool.Free(blocks[2]);
    pool.Free(nullptr);
    EXPECT_EQ(Tag(blocks[2]), "EERF");
    EXPECT_EQ(pool.Alloc(), blocks[2]);

    EXPECT_TRUE(pool.BlockIsInPool(memory));
    EXPECT_TRUE(pool.BlockIsInPool(memory + 119));
    EXPECT_FALSE(pool.BlockIsInPool(memory + 120));
    EXPECT_FALSE(pool.BlockIsInPool(memory - 1));
}

TEST(FastAllocPool, WaitsForInitWithoutMemoryAndRefusesBlocksUnderEightBytes)
{
    alignas(8) static unsigned char memory[64];
    FastAllocPool empty;
    EXPECT_EQ(empty.Alloc(), nullptr);
    EXPECT_FALSE(empty.BlockIsInPool(memory));
    FastAllocPool tiny;
    tiny.Init(memory, 4, 16);
    EXPECT_EQ(tiny.Alloc(), nullptr);
    ProtectedAllocPool shared("unused", memory, 8, 8);
    EXPECT_STREQ(shared.GetPoolType(), "ProtectedAllocPool");
    EXPECT_EQ(shared.Alloc(), memory + 56);
}

struct AlignmentCase
{
    const char* name;
    unsigned int blockSize;
    std::uintptr_t startOffset; // from a 2^24-aligned address
    unsigned int alignment;
};

class PoolAlignment : public testing::TestWithParam<AlignmentCase>
{
};

// Alignment is the lowest set bit of block size and start offset together: 96 at offset 64 gives
// 32, 64 at offset 8 gives 8. Offset 0 adds no limit below 16 MiB, so 128 stays 128.
TEST_P(PoolAlignment, IsTheLowestBitOfBlockSizeOrStart)
{
    // A pool of one block at a known distance from a 16 MiB boundary.
    static auto* base = static_cast<unsigned char*>(std::aligned_alloc(1u << 24, 1u << 24));
    FastAllocPool pool;
    pool.Init(base + GetParam().startOffset, GetParam().blockSize, 1);
    EXPECT_EQ(pool.GetAlignment(), GetParam().alignment);
}

INSTANTIATE_TEST_SUITE_P(FastAllocPool, PoolAlignment,
                         testing::Values(AlignmentCase{"Size128At64", 128, 64, 64},
                                         AlignmentCase{"Size128AtZero", 128, 0, 128},
                                         AlignmentCase{"Size24At64", 24, 64, 8},
                                         AlignmentCase{"Size96At64", 96, 64, 32}, AlignmentCase{"Size64At8", 64, 8, 8}),
                         [](const auto& row) { return row.param.name; });

// Few blocks and many threads, so that blocks are taken and given back
// under each other's feet: no block may be handed to two threads at once,
// and every block must be back, in the pool's order, at the end.
TEST(ProtectedAllocPool, ThreadsSharingFewBlocksNeverShareOneAndLoseNone)
{
    // Fewer blocks than threads, so Alloc can return null in the middle of the run; a thread then
    // skips that round.
    constexpr unsigned int kBlocks = 6;
    constexpr unsigned int kBlockSize = 32;
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    alignas(64) static unsigned char memory[kBlocks * kBlockSize];
    ProtectedAllocPool pool("unused", memory, kBlockSize, kBlocks);

    std::atomic<int> faults{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            // Threads wait for one another here so that the rounds overlap instead of the first
            // thread finishing before the last one starts.
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            auto mark = static_cast<unsigned char>(t + 1);
            for (int round = 0; round < kRounds; ++round)
            {
                auto* block = static_cast<unsigned char*>(pool.Alloc());
                if (!block)
                    continue;
                if (Tag(block) != "DESU")
                    faults.fetch_add(1);
                // The first four bytes hold the tag and are left alone. Marks run from 1 to 8, one
                // per thread, so a foreign byte shows that two threads hold the block.
                std::memset(block + 4, mark, kBlockSize - 4);
                for (unsigned int i = 4; i < kBlockSize; ++i)
                {
                    if (block[i] != mark)
                    {
                        faults.fetch_add(1);
                        break;
                    }
                }
                pool.Free(block);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);

    std::vector<void*> blocks;
    while (void* block = pool.Alloc())
        blocks.push_back(block);
    ASSERT_EQ(blocks.size(), kBlocks);
    // The order in which blocks came back depends on thread timing, so addresses are sorted before
    // being matched with the six original ones.
    std::sort(blocks.begin(), blocks.end());
    for (unsigned int i = 0; i < kBlocks; ++i)
        EXPECT_EQ(blocks[i], memory + kBlockSize * i);
}

// ---------------------------------------------------------------------------
// The program's pools in front of the heaps.

AllocPoolManager<ProtectedAllocPool>& Pools()
{
    MainHeap()->Free(MainHeap()->MallocWrapper(8, 0));
    return QZHeap::GetProtectedPoolManager();
}

TEST(AllocPoolManager, LaysThePoolsOutFromTheMostAlignedSize)
{
    auto& pools = Pools();
    // Sorted by lowest set bit, larger sizes first among equals: 128, then 64, then 96 and 32,
    // then the multiples of 16 left over, then the rest.
    const unsigned int order[16] = {128, 64, 96, 32, 112, 80, 48, 16, 120, 104, 88, 72, 56, 40, 24, 8};
    char* expectedStart = pools.GetStart();
    EXPECT_EQ(Address(expectedStart) % 64, 0u);
    unsigned long blocks = 0;
    for (int i = 0; i < 16; ++i)
    {
        unsigned int index = pools.GetOrder()[i];
        ProtectedAllocPool& pool = pools.GetPool(index);
        EXPECT_EQ(pool.GetBlockSize(), order[i]) << i;
        EXPECT_EQ(pool.GetStart(), expectedStart) << i;
        EXPECT_EQ(pool.GetBlockCount(), kAllocPoolBlockCounts[index]);
        // Keeps the lowest set bit, for example 96 gives 32 and 24 gives 8. Since the area starts
        // on a 64-byte boundary, 64 is the most a pool reports, even for 128-byte blocks.
        unsigned int natural = order[i] & (0u - order[i]);
        EXPECT_EQ(pool.GetAlignment(), natural < 64 ? natural : 64u) << i;
        expectedStart += pool.GetPoolSize();
        blocks += pool.GetBlockCount();
    }
    EXPECT_EQ(pools.GetEnd(), expectedStart);
    EXPECT_EQ(pools.GetEnd() - pools.GetStart(), 7291200);
    EXPECT_EQ(blocks, 237300u);
}

struct RouteCase
{
    const char* name;
    unsigned long size;
    unsigned long alignment;
    unsigned int poolBlockSize; // 0: from the heap
};

class PoolRoute : public testing::TestWithParam<RouteCase>
{
};

// A pool qualifies if its blocks are large enough and its alignment suffices. 100 bytes at 32 skip
// 104, 112 and 120, aligned to 8, 16 and 8, and land in 128; 100 bytes at 128 exceed what the
// pools offer and go to the heap.
TEST_P(PoolRoute, TakesTheSmallestPoolAlignedEnough)
{
    auto& pools = Pools();
    const RouteCase& c = GetParam();
    void* block = c.alignment <= 8 ? MainHeap()->MallocWrapper(c.size, 0)
                                   : MainHeap()->MallocAlignedWrapper(c.size, c.alignment, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block) % c.alignment, 0u);
    ProtectedAllocPool* pool = pools.FindPoolForBlock(block);
    if (c.poolBlockSize)
    {
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetBlockSize(), c.poolBlockSize);
    }
    else
    {
        EXPECT_EQ(pool, nullptr);
        EXPECT_TRUE(MainHeap()->BlockIsInHeap(block));
    }
    MainHeap()->Free(block);
}

INSTANTIATE_TEST_SUITE_P(AllocPoolManager, PoolRoute,
                         testing::Values(RouteCase{"OneByte", 1, 8, 8}, RouteCase{"Twenty", 20, 8, 24},
                                         RouteCase{"Largest", 128, 8, 128}, RouteCase{"TooLarge", 129, 8, 0},
                                         RouteCase{"HundredAt32", 100, 32, 128},
                                         RouteCase{"TwentyFourAt32", 24, 32, 32}, RouteCase{"FortyAt16", 40, 16, 48},
                                         RouteCase{"HundredAt128", 100, 128, 0}),
                         [](const auto& row) { return row.param.name; });

TEST(AllocPoolManager, AnEmptyPoolSpillsIntoTheNextLarger)
{
    auto& pools = Pools();
    std::vector<void*> drained;
    // Index 2 holds 24-byte blocks and index 3 holds 32-byte ones. With the first drained, 20
    // bytes come from the 32-byte pool; with both drained, from the 40-byte pool.
    for (unsigned int index : {2u, 3u})
    {
        while (void* block = pools.GetPool(index).Alloc())
            drained.push_back(block);
        void* spilled = MainHeap()->MallocWrapper(20, 0);
        EXPECT_EQ(pools.FindPoolForBlock(spilled)->GetBlockSize(), 8 * (index + 2));
        MainHeap()->Free(spilled);
    }
    // Giving the blocks back through the heap routes them to their pools, so 20 bytes fit the
    // 24-byte pool again.
    for (void* block : drained)
        MainHeap()->Free(block);
    EXPECT_EQ(pools.FindPoolForBlock(MainHeap()->MallocWrapper(20, 0))->GetBlockSize(), 24u);
}

TEST(AllocPoolManager, FindsNoPoolOutsideItsMemory)
{
    auto& pools = Pools();
    EXPECT_EQ(pools.FindPoolForBlock(pools.GetStart() - 1), nullptr);
    EXPECT_EQ(pools.FindPoolForBlock(pools.GetEnd()), nullptr);
    EXPECT_EQ(pools.FindPoolForBlock(pools.GetEnd() - 1), &pools.GetPool(0));
    EXPECT_EQ(pools.FindPoolForBlock(pools.GetStart()), &pools.GetPool(15));
    // The last byte of every pool and the first of the next.
    for (int i = 0; i + 1 < 16; ++i)
    {
        ProtectedAllocPool& pool = pools.GetPool(pools.GetOrder()[i]);
        EXPECT_EQ(pools.FindPoolForBlock(pool.GetLast()), &pool);
        EXPECT_EQ(pools.FindPoolForBlock(pool.GetLast() + 1), &pools.GetPool(pools.GetOrder()[i + 1]));
    }
}

} // namespace
