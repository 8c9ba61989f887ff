/*
 * Tests a general-purpose heap allocator by predicting exact addresses and byte counts. Many tests
 * give a fresh allocator one page-aligned host region and turn core extension off, so that nothing
 * else can serve a request. Two facts recur in the numbers: a chunk is the request plus a 4-byte
 * header, rounded up to 8 and at least 16, and a region loses 48 bytes to bookkeeping. Small guard
 * allocations keep a freed chunk from merging with the top, the free space from which new chunks
 * are cut. Later tests cover failure callbacks, locking, trimming and shutdown.
 */
#include "foundation/memory/GeneralAllocator.h"
#include "foundation/memory/QZHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

using QZ::Allocator::GeneralAllocator;

// Page-aligned memory of the host, for allocators under test.
class Region
{
public:
    // The size has to be a multiple of 4096, as aligned_alloc asks for a multiple of the
    // alignment.
    explicit Region(std::size_t size) : mBytes(static_cast<unsigned char*>(std::aligned_alloc(4096, size))), mSize(size)
    {
    }
    ~Region() { std::free(mBytes); }
    // A copy would free the same bytes twice.
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    unsigned char* Get() const { return mBytes; }
    std::size_t Size() const { return mSize; }

private:
    unsigned char* mBytes;
    std::size_t mSize;
};

// A view of part of a Region with the same accessors. It owns nothing, so the Region has to
// outlive it.
struct Slice
{
    unsigned char* bytes;
    std::size_t size;
    unsigned char* Get() const { return bytes; }
    std::size_t Size() const { return size; }
};

// An allocator over one host region, core extension off as in every heap.
struct Arena
{
    // The allocator starts without memory, so the option is off before the region is added. With
    // extension on, a request too big for the region would be met from the main heap instead of
    // failing.
    explicit Arena(std::size_t size) : region(size), allocator(nullptr, 0)
    {
        allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
        EXPECT_TRUE(allocator.AddCore(region.Get(), region.Size(), false, false, nullptr, nullptr));
    }
    // Declared before the allocator so that it is destroyed after it; the allocator's bookkeeping
    // lies inside these bytes.
    Region region;
    GeneralAllocator allocator;
};

std::uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// ---------------------------------------------------------------------------

struct ChunkSizeCase
{
    const char* name;
    unsigned long request;
    // Bytes the request takes from the free space, header included.
    int chunk;
};

class RequestToChunk : public testing::TestWithParam<ChunkSizeCase>
{
};

// Worked through: 12 + 4 is 16 and stays 16, 13 + 4 is 17 and becomes 24, and 0 + 4 is raised to
// the floor of 16.
TEST_P(RequestToChunk, TakesTheRequestPlusOneWordRoundedToEightAtLeastSixteen)
{
    Arena arena(4096);
    int before = arena.allocator.GetRuntimeFreeMem();
    void* first = arena.allocator.Malloc(GetParam().request);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(before - arena.allocator.GetRuntimeFreeMem(), GetParam().chunk);
    EXPECT_EQ(Address(first) % 8, 0u);
    // Chunks carved from the top lie end to end.
    void* second = arena.allocator.Malloc(8);
    EXPECT_EQ(Address(second) - Address(first), static_cast<std::uintptr_t>(GetParam().chunk));
    // Every usable byte is the caller's: writing them all leaves the next
    // chunk's header intact.
    std::memset(first, 0xEE, static_cast<std::size_t>(GetParam().chunk - 4));
    arena.allocator.Free(first);
    arena.allocator.Free(second);
    // Small chunks wait unmerged in the fast bins after Free; this merges them, so the whole page
    // is free again.
    arena.allocator.ClearFastBins();
    EXPECT_EQ(arena.allocator.GetRuntimeFreeMem(), before);
}

INSTANTIATE_TEST_SUITE_P(GeneralAllocator, RequestToChunk,
                         testing::Values(ChunkSizeCase{"Zero", 0, 16}, ChunkSizeCase{"One", 1, 16},
                                         ChunkSizeCase{"Twelve", 12, 16}, ChunkSizeCase{"Thirteen", 13, 24},
                                         ChunkSizeCase{"Twenty", 20, 24}, ChunkSizeCase{"TwentyOne", 21, 32},
                                         ChunkSizeCase{"SixtyEight", 68, 72}, ChunkSizeCase{"SixtyNine", 69, 80},
                                         ChunkSizeCase{"LargestSmall", 500, 504},
                                         ChunkSizeCase{"SmallestLarge", 508, 512}),
                         [](const auto& row) { return row.param.name; });

// ---------------------------------------------------------------------------

struct RegionCase
{
    const char* name;
    std::size_t given;
    std::size_t offset; // bytes into the host region
    bool accepted;
    // What is left after the size is cut to whole pages and 48 bytes are taken off; 0 when the
    // region is refused.
    int freeBytes;
};

class AddCore : public testing::TestWithParam<RegionCase>
{
};

TEST_P(AddCore, KeepsHeaderAndFencesOutOfTheFreeSpace)
{
    // Three pages, so that two pages at a small offset still end inside the host memory.
    Region region(3 * 4096);
    GeneralAllocator allocator;
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    EXPECT_EQ(allocator.AddCore(region.Get() + GetParam().offset, GetParam().given, false, false, nullptr, nullptr),
              GetParam().accepted);
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), GetParam().freeBytes);
    // Equal to the total, so the free space is a single chunk.
    EXPECT_EQ(allocator.GetLargestFreeBlock(false), static_cast<unsigned long>(GetParam().freeBytes));
}

INSTANTIATE_TEST_SUITE_P(
    GeneralAllocator, AddCore,
    testing::Values(RegionCase{"OnePage", 4096, 0, true, 4048}, RegionCase{"TwoPages", 8192, 0, true, 8144},
                    RegionCase{"CutToWholePages", 8192 + 100, 0, true, 8144},
                    RegionCase{"LessThanAPage", 4095, 0, false, 0}, RegionCase{"UnderSixtyFour", 63, 0, false, 0},
                    RegionCase{"Misaligned", 8192, 4, false, 0}, RegionCase{"EightAligned", 8192, 8, true, 8144}),
    [](const auto& row) { return row.param.name; });

TEST(GeneralAllocator, AFreshPageServesUpToTheTopsReserve)
{
    // The top always keeps at least a minimum chunk behind a split.
    Arena fits(4096);
    // 4,028 needs a 4,032-byte chunk and leaves 16 of the 4,048. 4,029 needs 4,040 and would leave
    // 8, below the minimum chunk, so it fails.
    EXPECT_NE(fits.allocator.Malloc(4028), nullptr);
    Arena tooLarge(4096);
    EXPECT_EQ(tooLarge.allocator.Malloc(4029), nullptr);
    EXPECT_EQ(tooLarge.allocator.GetRuntimeFreeMem(), 4048);
}

// ---------------------------------------------------------------------------

struct FastBinCase
{
    const char* name;
    int setting; // option 6 value; -1 keeps the default
    unsigned long request;
    bool fast;
};

class FastBinLimit : public testing::TestWithParam<FastBinCase>
{
};

// By default chunks up to 72 bytes wait in the fast bins: a request of 68 makes 72, one of 69
// makes 80. The highest setting raises this to 88, so 84 is fast and 85, which makes 96, is not.
TEST_P(FastBinLimit, DecidesWhichFreedBlocksWaitUnmerged)
{
    Arena arena(4096);
    if (GetParam().setting >= 0)
        arena.allocator.SetOption(GeneralAllocator::kOptionMaxFastBinDataSize, GetParam().setting);
    void* block = arena.allocator.Malloc(GetParam().request);
    // Keeps the freed block away from the top, with which it could merge.
    void* guard = arena.allocator.Malloc(8);
    arena.allocator.Free(block);
    EXPECT_EQ(arena.allocator.GetFastBinChunksExist(), GetParam().fast);
    // A fast chunk is reused at once, whatever else is free.
    if (GetParam().fast)
    {
        EXPECT_EQ(arena.allocator.Malloc(GetParam().request), block);
    }
    arena.allocator.Free(guard);
}

INSTANTIATE_TEST_SUITE_P(GeneralAllocator, FastBinLimit,
                         testing::Values(FastBinCase{"DefaultSmallest", -1, 1, true},
                                         FastBinCase{"DefaultLargest", -1, 68, true},
                                         FastBinCase{"DefaultTooLarge", -1, 69, false},
                                         FastBinCase{"LargestSetting", 80, 84, true},
                                         FastBinCase{"LargestSettingTooLarge", 80, 85, false},
                                         FastBinCase{"AboveLargestIsLargest", 1000, 84, true},
                                         FastBinCase{"AboveLargestTooLarge", 1000, 85, false},
                                         FastBinCase{"ZeroDisablesTheFastPath", 0, 1, false}),
                         [](const auto& row) { return row.param.name; });

TEST(GeneralAllocator, SwitchingFastBinsOffMergesWhatWaits)
{
    Arena arena(4096);
    // Two 48-byte chunks. While they wait in the fast bins, the largest free chunk is 4,048 - 96 =
    // 3,952 bytes.
    void* a = arena.allocator.Malloc(40);
    void* b = arena.allocator.Malloc(40);
    arena.allocator.Free(a);
    arena.allocator.Free(b);
    EXPECT_TRUE(arena.allocator.GetFastBinChunksExist());
    EXPECT_LT(arena.allocator.GetLargestFreeBlock(false), 4048u);
    // Changing the option merges the waiting chunks itself; no further allocation or ClearFastBins
    // call is needed.
    arena.allocator.SetOption(GeneralAllocator::kOptionEnableFastBins, 0);
    EXPECT_FALSE(arena.allocator.GetFastBinChunksExist());
    EXPECT_EQ(arena.allocator.GetLargestFreeBlock(false), 4048u);
    // With fast bins off, small blocks merge at once.
    void* c = arena.allocator.Malloc(8);
    arena.allocator.Free(c);
    EXPECT_EQ(arena.allocator.GetLargestFreeBlock(false), 4048u);
}

// ---------------------------------------------------------------------------

TEST(GeneralAllocator, NeighboursMergeAndTheTopGrowsBack)
{
    Arena arena(8192);
    void* a = arena.allocator.Malloc(204); // 208-byte chunks, not fast
    void* b = arena.allocator.Malloc(204);
    // Without this block a and b would merge into the top, and the exact fit below would prove
    // nothing.
    void* guard = arena.allocator.Malloc(204);
    arena.allocator.Free(a);
    arena.allocator.Free(b);
    // One merged chunk of 416 bytes: an exact fit for 412 bytes, at a.
    EXPECT_EQ(arena.allocator.Malloc(412), a);

    Arena top(8192);
    void* last = top.allocator.Malloc(204);
    // Nothing lies between this chunk and the top, so the top takes it in and starts at the same
    // address again.
    top.allocator.Free(last);
    EXPECT_EQ(top.allocator.GetLargestFreeBlock(false), 8144u);
    EXPECT_EQ(top.allocator.Malloc(8), last);
    (void)guard;
}

struct RemainderCase
{
    const char* name;
    unsigned long request;
    // True when the last remainder serves the request, false when the separate 192-byte chunk
    // does.
    bool fromRemainder;
};

class LastRemainder : public testing::TestWithParam<RemainderCase>
{
};

// The remainder is 200 bytes. 172 makes a 176-byte chunk and leaves 24, so it is split; 180 makes
// 184 and leaves 16, which is not more than 16, so the 192-byte chunk serves it.
TEST_P(LastRemainder, IsSplitOnlyWhenItExceedsTheRequestByMoreThanSixteen)
{
    Arena arena(8192);
    arena.allocator.SetOption(GeneralAllocator::kOptionEnableFastBins, 0);
    void* other = arena.allocator.Malloc(188); // 192-byte chunk
    void* guard1 = arena.allocator.Malloc(8);
    auto* big = static_cast<char*>(arena.allocator.Malloc(396)); // 400-byte chunk
    void* guard2 = arena.allocator.Malloc(8);
    arena.allocator.Free(other);
    arena.allocator.Free(big);
    // 200 bytes of the 400-byte chunk; the other 200 become the last
    // remainder, alone in the unsorted bin. The 192-byte chunk is too small
    // and waits in its own bin.
    ASSERT_EQ(arena.allocator.Malloc(196), big);
    char* remainder = big + 200;

    void* served = arena.allocator.Malloc(GetParam().request);
    // For 172 the remainder wins although the 192-byte chunk is the closer fit.
    EXPECT_EQ(served, GetParam().fromRemainder ? static_cast<void*>(remainder) : other);
    (void)guard1;
    (void)guard2;
}

INSTANTIATE_TEST_SUITE_P(GeneralAllocator, LastRemainder,
                         testing::Values(RemainderCase{"ExceedsBy24", 172, true},
                                         RemainderCase{"ExceedsByExactly16", 180, false}),
                         [](const auto& row) { return row.param.name; });

TEST(GeneralAllocator, TheBitMapSearchStillFindsABinThatHoldsAChunk)
{
    Arena arena(8192);
    arena.allocator.SetOption(GeneralAllocator::kOptionEnableFastBins, 0);
    void* a = arena.allocator.Malloc(204); // 208-byte chunks
    void* guard1 = arena.allocator.Malloc(8);
    void* b = arena.allocator.Malloc(204);
    void* guard2 = arena.allocator.Malloc(8);
    arena.allocator.Free(a);
    arena.allocator.Free(b);
    // Fits neither: both are filed into the 208-byte bin, the top serves it.
    void* above = arena.allocator.Malloc(300);
    ASSERT_NE(above, a);
    ASSERT_NE(above, b);
    // The bin's old end; the bin still holds b, which the bit-map search for
    // a smaller request must find before the top.
    EXPECT_EQ(arena.allocator.Malloc(204), a);
    // 100 makes a 104-byte chunk. Splitting b's 208 bytes leaves 104 at b + 104, from which the
    // 64-byte chunk below is cut.
    EXPECT_EQ(arena.allocator.Malloc(100), b);
    // The bin is empty now: the next such request goes on to the remainder.
    EXPECT_EQ(arena.allocator.Malloc(60), static_cast<char*>(b) + 104);
    (void)guard1;
    (void)guard2;
}

TEST(GeneralAllocator, LargeBinsKeepOrderAndGiveTheBestFit)
{
    // Three chunks of one large bin (512 to 575 bytes), apart from each other.
    Arena arena(16384);
    void* a = arena.allocator.Malloc(516); // 520
    arena.allocator.Malloc(8);
    void* b = arena.allocator.Malloc(556); // 560
    arena.allocator.Malloc(8);
    void* c = arena.allocator.Malloc(532); // 536
    arena.allocator.Malloc(8);
    arena.allocator.Free(a);
    arena.allocator.Free(b);
    arena.allocator.Free(c);
    // 528: not the newest or the first freed but the smallest that fits.
    EXPECT_EQ(arena.allocator.Malloc(524), c);
    // 512: the 520-byte chunk, handed out whole.
    int before = arena.allocator.GetRuntimeFreeMem();
    EXPECT_EQ(arena.allocator.Malloc(508), a);
    // Using 512 of the 520 bytes would leave 8, too little for a chunk, so the count drops by all
    // 520.
    EXPECT_EQ(before - arena.allocator.GetRuntimeFreeMem(), 520);
    EXPECT_EQ(arena.allocator.Malloc(540), b);
}

// ---------------------------------------------------------------------------

struct AlignedCase
{
    const char* name;
    unsigned long size;
    unsigned long alignment;
    unsigned long offset;
    // The values the allocator works with: alignments are rounded up to a power of two, offsets to
    // a multiple of 8. 24 becomes 32, and offset 3 becomes 8.
    unsigned long effectiveAlignment;
    unsigned long effectiveOffset;
};

class MallocAligned : public testing::TestWithParam<AlignedCase>
{
};

// With alignment 32 and offset 8, the address plus 8 is a multiple of 32, so the block itself sits
// 24 past one.
TEST_P(MallocAligned, PutsTheAddressPlusOffsetOnTheAlignment)
{
    Arena arena(64 * 1024);
    int before = arena.allocator.GetRuntimeFreeMem();
    // Leave the top at an unaligned place.
    void* skew = arena.allocator.Malloc(20);
    const AlignedCase& c = GetParam();
    auto* block = static_cast<char*>(arena.allocator.MallocAligned(c.size, c.alignment, c.offset));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((Address(block) + c.effectiveOffset) % c.effectiveAlignment, 0u);
    std::memset(block, 0x5A, c.size);
    // Filling the next block would overwrite the last byte of this one if the two overlapped.
    void* after = arena.allocator.Malloc(100);
    std::memset(after, 0xA5, 100);
    EXPECT_EQ(static_cast<unsigned char>(block[c.size - 1]), 0x5A);
    // The pieces cut off in front and behind are all accounted for.
    arena.allocator.Free(block);
    arena.allocator.Free(after);
    arena.allocator.Free(skew);
    arena.allocator.ClearFastBins();
    EXPECT_EQ(arena.allocator.GetRuntimeFreeMem(), before);
    // A single chunk as large as at the start: the cut-off pieces were merged, not just counted.
    EXPECT_EQ(arena.allocator.GetLargestFreeBlock(false), static_cast<unsigned long>(before));
}

INSTANTIATE_TEST_SUITE_P(GeneralAllocator, MallocAligned,
                         testing::Values(AlignedCase{"HundredAt32Offset8", 100, 32, 8, 32, 8},
                                         AlignedCase{"HundredAt64", 100, 64, 0, 64, 0},
                                         AlignedCase{"OneAt16", 1, 16, 0, 16, 0},
                                         AlignedCase{"PageAligned", 5000, 4096, 0, 4096, 0},
                                         AlignedCase{"NonPowerOfTwoRoundsUp", 100, 24, 0, 32, 0},
                                         AlignedCase{"OddOffsetRoundsUpToEight", 100, 64, 3, 64, 8},
                                         AlignedCase{"EightIsPlain", 100, 8, 0, 8, 0}),
                         [](const auto& row) { return row.param.name; });

TEST(GeneralAllocator, MallocAlignedExactFitTakesAnAlignedFreeChunk)
{
    Arena arena(64 * 1024);
    arena.allocator.SetOption(GeneralAllocator::kOptionEnableFastBins, 0);
    // Step along the top until the next chunk's data is 64-aligned, then
    // leave a free 104-byte chunk there between two blocks in use.
    void* step = arena.allocator.Malloc(16); // 24-byte chunks
    // Chunks are 24 bytes apart and addresses are multiples of 8, so a 64-byte boundary is reached
    // within eight steps.
    while ((Address(step) + 24) % 64 != 0)
        step = arena.allocator.Malloc(16);
    void* block = arena.allocator.Malloc(100);
    ASSERT_EQ(Address(block) % 64, 0u);
    // Keeps block from merging with the top, so that it stays a free chunk of exactly 104 bytes.
    arena.allocator.Malloc(8);
    arena.allocator.Free(block);
    EXPECT_EQ(arena.allocator.MallocAligned(100, 64, 0, GeneralAllocator::kFlagAlignedExactFit), block);
}

// ---------------------------------------------------------------------------

struct FailureLog
{
    int calls = 0;
    unsigned long requested = 0;
    unsigned long minimum = 0;
    // What the callback returns: true asks the allocator to try again, false lets the request
    // fail.
    bool answer = false;
    void* toFree = nullptr;
};

bool RecordFailure(GeneralAllocator* allocator, unsigned long requested, unsigned long minimum, void* context)
{
    auto* log = static_cast<FailureLog*>(context);
    ++log->calls;
    log->requested = requested;
    log->minimum = minimum;
    if (log->toFree)
    {
        allocator->Free(log->toFree);
        // Cleared so that a second call does not free the same block again.
        log->toFree = nullptr;
    }
    return log->answer;
}

struct FailureCase
{
    const char* name;
    bool answer;
    int retryLimit; // 0 keeps the default
    int expectedCalls;
};

class MallocFailure : public testing::TestWithParam<FailureCase>
{
};

// A limit of n allows n - 1 calls: 10 gives 9 and 1 gives none. 5,000 bytes cannot fit into the
// 4,048 free in one page, so returning true without freeing leads to the limit.
TEST_P(MallocFailure, IsAskedUntilItGivesUpOrTheRetryLimit)
{
    Arena arena(4096);
    FailureLog log;
    log.answer = GetParam().answer;
    arena.allocator.SetMallocFailureFunction(RecordFailure, &log);
    if (GetParam().retryLimit)
        arena.allocator.SetOption(GeneralAllocator::kOptionMallocFailureRetryLimit, GetParam().retryLimit);
    EXPECT_EQ(arena.allocator.Malloc(5000), nullptr);
    EXPECT_EQ(log.calls, GetParam().expectedCalls);
    if (log.calls > 0)
    {
        EXPECT_EQ(log.requested, 5000u);
        EXPECT_EQ(log.minimum, 5064u);
    }
}

INSTANTIATE_TEST_SUITE_P(GeneralAllocator, MallocFailure,
                         testing::Values(FailureCase{"GivesUp", false, 0, 1},
                                         FailureCase{"KeepsTryingWithoutFreeing", true, 0, 255},
                                         FailureCase{"RetryLimitTen", true, 10, 9},
                                         FailureCase{"RetryLimitOne", true, 1, 0}),
                         [](const auto& row) { return row.param.name; });

TEST(GeneralAllocator, MallocFailureFunctionThatMakesRoomLetsTheRequestThrough)
{
    Arena arena(4096);
    // Takes 3,008 of the 4,048 bytes. The remaining 1,040 are too few for 2,000, until the
    // callback frees this block and the top starts here again.
    void* held = arena.allocator.Malloc(3000);
    FailureLog log;
    log.answer = true;
    log.toFree = held;
    arena.allocator.SetMallocFailureFunction(RecordFailure, &log);
    EXPECT_EQ(arena.allocator.Malloc(2000), held);
    EXPECT_EQ(log.calls, 1);
}

// Exposes the lock, so that a test can hold it as a caller deep inside the
// allocator would.
struct LockableAllocator : GeneralAllocator
{
    using GeneralAllocator::GeneralAllocator;
    using GeneralAllocator::GetMutex;
    using GeneralAllocator::PPMAutoMutex;
};

// Frees from a second thread and waits for it. If the allocator still held its lock, that Free
// would block and join would not return, so a broken release shows as a hang. It leaves toFree set
// and so suits a single call.
bool FreeFromAnotherThread(GeneralAllocator* allocator, unsigned long, unsigned long, void* context)
{
    auto* log = static_cast<FailureLog*>(context);
    ++log->calls;
    std::thread other([&] { allocator->Free(log->toFree); });
    other.join();
    return true;
}

TEST(GeneralAllocator, MallocFailureFunctionRunsWithTheLockFullyReleased)
{
    Region region(4096);
    LockableAllocator allocator(region.Get(), region.Size());
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    FailureLog log;
    log.toFree = allocator.Malloc(3000);
    allocator.SetMallocFailureFunction(FreeFromAnotherThread, &log);
    {
        // Held twice by this thread when the request fails.
        LockableAllocator::PPMAutoMutex outer(allocator.GetMutex());
        EXPECT_EQ(allocator.Malloc(2000), log.toFree);
        // One hold is this scope's; the count shows that the callback path took the lock back to
        // the depth it had before letting go.
        EXPECT_EQ(allocator.GetMutex()->GetCount(), 1);
    }
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(allocator.GetMutex()->GetCount(), 0);
}

// ---------------------------------------------------------------------------

TEST(GeneralAllocator, CallocZeroesTheWholeUsableSize)
{
    Arena arena(4096);
    // 97 bytes take a 104-byte chunk: 100 usable bytes.
    auto* dirty = static_cast<unsigned char*>(arena.allocator.Malloc(97));
    // Keeps the 104-byte chunk from merging with the top, so that Calloc reuses it whole.
    arena.allocator.Malloc(8);
    std::memset(dirty, 0xFF, 100);
    arena.allocator.Free(dirty);
    auto* clean = static_cast<unsigned char*>(arena.allocator.Calloc(1, 97));
    // Without this the loop could be reading memory that was zero to begin with.
    ASSERT_EQ(clean, dirty);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(clean[i], 0) << i;
}

TEST(GeneralAllocator, CallocRefusesAnOverflowingProductWithoutTouchingTheHeap)
{
    Arena arena(4096);
    FailureLog log;
    arena.allocator.SetMallocFailureFunction(RecordFailure, &log);
    // With 64-bit longs the product is 2^65 and wraps to 0, which would pass for a tiny request.
    // The second product wraps too, to 2^64 - 2.
    EXPECT_EQ(arena.allocator.Calloc(1ul << 33, 1ul << 32), nullptr);
    EXPECT_EQ(arena.allocator.Calloc(static_cast<unsigned long>(-1), 2), nullptr);
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(arena.allocator.GetRuntimeFreeMem(), 4048);
}

TEST(GeneralAllocator, RequestsBeyondASizeWordFailAtOnce)
{
    Arena arena(4096);
    FailureLog log;
    arena.allocator.SetMallocFailureFunction(RecordFailure, &log);
    // A size of 2^40 does not fit a 32-bit size word, so retrying could not help and the callback
    // is left out.
    EXPECT_EQ(arena.allocator.Malloc(1ul << 40), nullptr);
    EXPECT_EQ(arena.allocator.MallocAligned(16, 1ul << 40, 0), nullptr);
    EXPECT_EQ(log.calls, 0);
}

// ---------------------------------------------------------------------------

struct ReleaseLog
{
    int calls = 0;
    void* region = nullptr;
    unsigned long size = 0;
};

// Notes what is being released and frees nothing, since the Region object owns the bytes.
unsigned long RecordRelease(GeneralAllocator*, void* region, unsigned long size, void* context)
{
    auto* log = static_cast<ReleaseLog*>(context);
    ++log->calls;
    log->region = region;
    log->size = size;
    return 0;
}

TEST(GeneralAllocator, TrimCoreReleasesWhollyFreeBlocksThatMayBeReleased)
{
    // Two blocks of one host region: the blocks of an allocator must lie
    // within 2 GiB of each other.
    Region both(6 * 4096);
    Slice kept{both.Get(), 2 * 4096};
    Slice released{both.Get() + 2 * 4096, 4 * 4096};
    ReleaseLog keptLog;
    ReleaseLog releasedLog;
    GeneralAllocator allocator(kept.Get(), kept.Size(), false, false, RecordRelease, &keptLog);
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    // The third argument decides whether a block may be released: true here, false for the first
    // block.
    ASSERT_TRUE(allocator.AddCore(released.Get(), released.Size(), true, true, RecordRelease, &releasedLog));
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), 8144 + 16336);

    // The newest block is the top; a block from it keeps it from going.
    void* block = allocator.Malloc(10000);
    // 10,000 bytes are more than the 8,144 of the older block, so the newer one must serve them.
    ASSERT_NE(allocator.FindCoreBlockForAddress(block), nullptr);
    EXPECT_EQ(static_cast<void*>(allocator.FindCoreBlockForAddress(block)), released.Get());
    // Nothing goes: the newer block is in use, and the older one is free but may not be released.
    EXPECT_EQ(allocator.TrimCore(0), 0u);
    allocator.Free(block);
    EXPECT_EQ(allocator.TrimCore(0), released.Size());
    EXPECT_EQ(releasedLog.calls, 1);
    EXPECT_EQ(releasedLog.region, released.Get());
    EXPECT_EQ(keptLog.calls, 0);
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), 8144);
    // The remaining block's chunk is the new top.
    EXPECT_EQ(allocator.GetLargestFreeBlock(false), 8144u);
    void* again = allocator.Malloc(100);
    EXPECT_EQ(static_cast<void*>(allocator.FindCoreBlockForAddress(again)), kept.Get());
    EXPECT_EQ(allocator.FindCoreBlockForAddress(released.Get() + 100), nullptr);
}

struct AutoTrimCase
{
    const char* name;
    std::size_t pages; // the block's size; its one free chunk is 48 bytes less
    long threshold;    // -1: the default of 256 KiB
    bool mayRelease;
    bool released;
    // Without this GoogleTest would print the row as raw bytes, padding and pointer included.
    friend void PrintTo(const AutoTrimCase& row, std::ostream* os) { *os << row.name; }
};

class AutoTrim : public testing::TestWithParam<AutoTrimCase>
{
};

// Freeing the block that ends its core block hands a wholly free block back
// when the merged chunk reaches 64 KiB and the trim threshold.
TEST_P(AutoTrim, FreeingTheLastUseOfALargeBlockHandsItBack)
{
    const AutoTrimCase& row = GetParam();
    Region region(row.pages * 4096);
    ReleaseLog log;
    GeneralAllocator allocator(nullptr, 0);
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    if (row.threshold >= 0)
        allocator.SetOption(GeneralAllocator::kOptionTrimThreshold, static_cast<unsigned long>(row.threshold));
    ASSERT_TRUE(allocator.AddCore(region.Get(), region.Size(), row.mayRelease, false, RecordRelease, &log));
    const int whole = static_cast<int>(region.Size()) - 48;
    void* block = allocator.Malloc(1000);
    ASSERT_NE(block, nullptr);
    allocator.Free(block);
    EXPECT_EQ(log.calls, row.released ? 1 : 0);
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), row.released ? 0 : whole);
    EXPECT_EQ(allocator.FindCoreBlockForAddress(region.Get() + 100) != nullptr, !row.released);
    if (row.released)
    {
        EXPECT_EQ(log.region, region.Get());
        EXPECT_EQ(log.size, region.Size());
        EXPECT_EQ(allocator.Malloc(100), nullptr) << "nothing is left to serve from";
    }
}

// The free chunk is the block less 48 bytes. 65 pages give 266,192, above the default 262,144; 64
// pages give 262,096, just below. 17 pages give 69,584, enough for a threshold of 65,536, while 16
// give 65,488 and miss 64 KiB even with a threshold of 0.
INSTANTIATE_TEST_SUITE_P(GeneralAllocator, AutoTrim,
                         testing::Values(AutoTrimCase{"AtTheDefaultThreshold", 65, -1, true, true},
                                         AutoTrimCase{"BelowTheDefaultThreshold", 64, -1, true, false},
                                         AutoTrimCase{"AtALoweredThreshold", 17, 65536, true, true},
                                         AutoTrimCase{"BelowSixtyFourKiBWhateverTheThreshold", 16, 0, true, false},
                                         AutoTrimCase{"ABlockThatMayNotBeReleased", 65, -1, false, false}),
                         [](const testing::TestParamInfo<AutoTrimCase>& row) { return row.param.name; });

TEST(GeneralAllocator, AFreeInsideItsBlockTrimsNothing)
{
    // The older block is wholly free and may go; the free in the newer one
    // does not end its block, so no trim runs.
    // The spare block is too small for either request, which the newer
    // block's top serves one after the other.
    Region both(56 * 4096);
    Slice spare{both.Get(), 16 * 4096};
    Slice used{both.Get() + 16 * 4096, 40 * 4096};
    ReleaseLog spareLog;
    ReleaseLog usedLog;
    GeneralAllocator allocator(nullptr, 0);
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    allocator.SetOption(GeneralAllocator::kOptionTrimThreshold, 0);
    ASSERT_TRUE(allocator.AddCore(spare.Get(), spare.Size(), true, false, RecordRelease, &spareLog));
    ASSERT_TRUE(allocator.AddCore(used.Get(), used.Size(), true, false, RecordRelease, &usedLog));
    // Both requests take a 70,008-byte chunk. The spare block has 65,488 bytes free, the newer one
    // 163,792, room for the two.
    void* large = allocator.Malloc(70000);
    void* after = allocator.Malloc(70000);
    ASSERT_EQ(static_cast<void*>(allocator.FindCoreBlockForAddress(large)), used.Get());
    ASSERT_EQ(static_cast<void*>(allocator.FindCoreBlockForAddress(after)), used.Get());
    // The second allocation still lies between this chunk and the end of the block, so although
    // the chunk is over 64 KiB and the threshold is 0, there is no trim.
    allocator.Free(large);
    EXPECT_EQ(spareLog.calls, 0);
    EXPECT_EQ(usedLog.calls, 0);
    // Once the last use of the newer block goes, both blocks are handed back.
    allocator.Free(after);
    // The trim is not confined to the block whose free set it off; the spare block goes with it.
    EXPECT_EQ(spareLog.calls, 1);
    EXPECT_EQ(usedLog.calls, 1);
}

TEST(GeneralAllocator, ShutdownReleasesBlocksMarkedForShutdownOnly)
{
    Region both(2 * 4096);
    Slice kept{both.Get(), 4096};
    Slice released{both.Get() + 4096, 4096};
    ReleaseLog keptLog;
    ReleaseLog releasedLog;
    {
        GeneralAllocator allocator(kept.Get(), kept.Size(), false, false, RecordRelease, &keptLog);
        ASSERT_TRUE(allocator.AddCore(released.Get(), released.Size(), true, false, RecordRelease, &releasedLog));
        // Still allocated when the scope ends; the destructor releases the marked block all the
        // same.
        allocator.Malloc(100);
    }
    EXPECT_EQ(keptLog.calls, 0);
    EXPECT_EQ(releasedLog.calls, 1);
    EXPECT_EQ(releasedLog.size, 4096u);
}

TEST(GeneralAllocator, ShutdownForgetsEverythingAndInitStartsAgain)
{
    Region first(4096);
    Region second(8192);
    GeneralAllocator allocator(first.Get(), first.Size());
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    // One freed chunk of 48 bytes waits in a fast bin and one of 304 is freed the ordinary way, so
    // Shutdown has both kinds of state to forget.
    allocator.Free(allocator.Malloc(40));
    allocator.Free(allocator.Malloc(300));
    allocator.Shutdown();
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), 0);
    EXPECT_EQ(allocator.FindCoreBlockForAddress(first.Get() + 100), nullptr);
    ASSERT_TRUE(allocator.Init(second.Get(), second.Size()));
    // The option is set again after Init, so that the allocator cannot turn to the main heap here.
    allocator.SetOption(GeneralAllocator::kOptionCoreExtension, 0);
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), 8144);
    void* block = allocator.Malloc(300);
    // A stale top or free list would serve this from the first region.
    EXPECT_EQ(static_cast<void*>(allocator.FindCoreBlockForAddress(block)), second.Get());
}

TEST(GeneralAllocator, CoreExtensionTakesBlocksFromTheMainHeap)
{
    GeneralAllocator allocator;
    // An increment of 1 byte still yields a whole page, as the 4,096 below shows.
    allocator.SetOption(GeneralAllocator::kOptionCoreIncrement, 1);
    void* small = allocator.Malloc(100);
    ASSERT_NE(small, nullptr);
    GeneralAllocator::CoreBlock* block = allocator.FindCoreBlockForAddress(small);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(MainHeap()->BlockIsInHeap(block));
    EXPECT_EQ(block->mSize, 4096u);
    // A request beyond the increment gets a block large enough for it.
    void* large = allocator.Malloc(20000);
    ASSERT_NE(large, nullptr);
    // The block has to hold the request and the 48 bytes of bookkeeping.
    EXPECT_GE(allocator.FindCoreBlockForAddress(large)->mSize, 20000u + 48u);
    std::memset(large, 1, 20000);
    allocator.Free(large);
    allocator.Free(small);
}

TEST(GeneralAllocator, AddCoreRefusesARegionTooFarFromTheFirst)
{
    // Links are 32-bit offsets from the first block; a block 2 GiB away
    // cannot be reached. The address is only compared, never touched.
    Region near(4096);
    GeneralAllocator allocator(near.Get(), near.Size());
    // Built from an integer, 8 GiB past the region, since pointer arithmetic outside an object is
    // undefined.
    auto* far = reinterpret_cast<unsigned char*>(Address(near.Get()) + (1ull << 33));
    EXPECT_FALSE(allocator.AddCore(far, 4096, false, false, nullptr, nullptr));
    EXPECT_EQ(allocator.GetRuntimeFreeMem(), 4048);
}

// ---------------------------------------------------------------------------

std::vector<std::pair<GeneralAllocator*, bool>>* gObserved = nullptr;

// Ignores events while gObserved is null, so that allocators outside the test are not recorded.
void Observe(GeneralAllocator* allocator, bool initialised, void*)
{
    if (gObserved)
        gObserved->push_back({allocator, initialised});
}

TEST(GeneralAllocator, ObserversHearOfInitAndShutdownOnce)
{
    std::vector<std::pair<GeneralAllocator*, bool>> observed;
    gObserved = &observed;
    // The node goes in front of the list and keeps the old head as its next. It lives on the
    // stack, so it has to be unlinked before the test returns.
    GeneralAllocator::InitCallbackNode node{Observe, nullptr, GeneralAllocator::mpInitCallbackNode};
    GeneralAllocator::mpInitCallbackNode = &node;
    {
        GeneralAllocator allocator;
        allocator.Shutdown();
        allocator.Init();
        // One event from construction and one from Shutdown. The second Init adds none, and
        // neither does the destructor, as the same count after the scope shows.
        EXPECT_EQ(observed.size(), 2u);
        EXPECT_EQ(observed[0], std::make_pair(&allocator, true));
        EXPECT_EQ(observed[1], std::make_pair(&allocator, false));
    }
    EXPECT_EQ(observed.size(), 2u);
    GeneralAllocator::mpInitCallbackNode = node.mpNext;
    gObserved = nullptr;
}

TEST(GeneralAllocator, NameIsCutToSixtyThreeCharacters)
{
    GeneralAllocator allocator;
    allocator.SetAllocatorName("Heap");
    // A null name leaves the current one in place.
    allocator.SetAllocatorName(nullptr);
    EXPECT_STREQ(allocator.GetAllocatorName(), "Heap");
    std::string longName(100, 'x');
    allocator.SetAllocatorName(longName.c_str());
    EXPECT_EQ(std::strlen(allocator.GetAllocatorName()), 63u);
}

} // namespace
