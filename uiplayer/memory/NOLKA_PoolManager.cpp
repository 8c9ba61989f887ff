/*
 * Hands out and takes back memory blocks, keeping small ones for reuse and passing large ones
 * through to the host. A small request is first served from the stack of freed blocks of its size
 * class, then carved from the chunks already held, and only then from a new chunk. A freed small
 * block goes onto its class's stack and its chunk stays until the destructor runs. The caller must
 * give the same size when freeing as when allocating, because the size alone decides the class and
 * whether the block was pooled. Nothing here takes a lock, though the counters, stacks and lists
 * are shared by all calls.
 */
#include "uiplayer/memory/NOLKA_PoolManager.h"

#include "foundation/text/Printf.h"
#include "uiplayer/host/VurFuncs.h"

#include <cstring>

namespace vurmemory
{

namespace
{
int sOutOfMemory = 0;
}

void ReportOutOfMemory(const char* what, std::uint64_t size)
{
    ++sOutOfMemory;
    Printf("UI player: out of memory: the host gave no %llu bytes for %s\n", static_cast<unsigned long long>(size),
           what);
}

int OutOfMemoryCount()
{
    return sOutOfMemory;
}

} // namespace vurmemory

namespace
{

// A large block in tracked mode sits behind these two links.
struct OutsideHeader
{
    OutsideHeader* older;
    OutsideHeader* newer;
};

// The size is 64 bits wide so that sums such as block plus header cannot wrap. The host's slot
// takes 32 bits, so a larger size is refused and reported like any other failure.
void* HostAllocate(std::uint64_t size, const char* what)
{
    void* memory = nullptr;
    if (gVurFuncs.allocate && size <= 0xffffffffu)
        memory = gVurFuncs.allocate(static_cast<std::uint32_t>(size));
    if (!memory)
        vurmemory::ReportOutOfMemory(what, size);
    return memory;
}

void HostFree(void* memory)
{
    if (gVurFuncs.free)
        gVurFuncs.free(memory);
}

} // namespace

NOLKA_PoolManager::NOLKA_PoolManager(std::uint32_t initialPoolSize, std::uint32_t growthPoolSize, std::uint32_t minSize,
                                     std::uint32_t largestPooledSize, std::uint8_t nextOffset, bool storeSize,
                                     std::uint8_t sizeOffset, bool trackOutside)
    : mGrowthPoolSize(growthPoolSize), mLargestPooledSize(largestPooledSize), mSizeWordIndex((sizeOffset / 4) & 63),
      mStoreSize(storeSize), mTrackOutside(trackOutside)
{
    // The next offset still sizes the smallest block, as it does where a
    // freed block holds its link; here the links live on the stacks.
    mMinimumBlockSize = minSize;
    if (mMinimumBlockSize < nextOffset + 4u)
        mMinimumBlockSize = nextOffset + 4u;
    // The size word must lie inside even the smallest block. With minSize 4, nextOffset 0 and
    // sizeOffset 4 the minimum becomes 8, and the word fills bytes 4 to 7.
    if (storeSize && mMinimumBlockSize < sizeOffset + 4u)
        mMinimumBlockSize = sizeOffset + 4u;
    const std::uint64_t heads = std::uint64_t{ClassCount()} * sizeof(FreeStack);
    mFreeLists = static_cast<FreeStack*>(HostAllocate(heads, "the pool's free-list heads"));
    // Returning here, or failing to get the first chunk below, leaves IsValid() false: pooled
    // requests then give null, while large ones still go to the host.
    if (!mFreeLists)
        return;
    std::memset(static_cast<void*>(mFreeLists), 0, heads);
    mCurrentPool = NewPool(initialPoolSize, nullptr);
}

NOLKA_PoolManager::~NOLKA_PoolManager()
{
    if (mFreeLists)
    {
        for (std::uint32_t k = 0; k < ClassCount(); ++k)
        {
            if (mFreeLists[k].blocks)
                vurhost::SizedFree(mFreeLists[k].blocks, mFreeLists[k].capacity * sizeof(void*));
        }
        vurhost::SizedFree(mFreeLists, ClassCount() * sizeof(FreeStack));
    }
    for (_NOLKA_MemPool* pool = mCurrentPool; pool;)
    {
        _NOLKA_MemPool* older = pool->older;
        HostFree(pool);
        pool = older;
    }
    // This list is filled only in tracked mode. In untracked mode large blocks that are still live
    // are not freed here.
    for (OutsideHeader* header = static_cast<OutsideHeader*>(mOutsideHead); header;)
    {
        OutsideHeader* older = header->older;
        HostFree(header);
        header = older;
    }
}

// The cap keeps the rounding from wrapping: 0xfffffffe + 3 would come out as 1 and round down to
// 0. A request for 0 bytes gets the minimum block.
std::uint32_t NOLKA_PoolManager::ToNextValidSize(std::uint32_t size) const
{
    std::uint32_t s = size > 0xfffffffcu ? 0xfffffffcu : (size + 3) & ~3u;
    return s < mMinimumBlockSize ? mMinimumBlockSize : s;
}

NOLKA_PoolManager::_NOLKA_MemPool* NOLKA_PoolManager::NewPool(std::uint32_t size, _NOLKA_MemPool* older)
{
    // A chunk smaller than its own header holds nothing.
    if (size < sizeof(_NOLKA_MemPool) + 3)
        size = sizeof(_NOLKA_MemPool) + 3;
    auto* pool = static_cast<_NOLKA_MemPool*>(HostAllocate(size, "a pool chunk"));
    if (!pool)
        return nullptr;
    pool->older = older;
    pool->capacity = size - static_cast<std::uint32_t>(sizeof(_NOLKA_MemPool)) - 3;
    pool->remaining = pool->capacity;
    return pool;
}

void* NOLKA_PoolManager::Carve(_NOLKA_MemPool* pool, std::uint32_t size)
{
    // Example: with 12 bytes used, a 16-byte block skips 4, starts at offset 16 and leaves 32
    // bytes used.
    const std::uint32_t used = pool->capacity - pool->remaining;
    // A block of a multiple of 8 starts on a pointer boundary; the data area does.
    const std::uint32_t skip = (size % 8 == 0 && used % 8 != 0) ? 4 : 0;
    if (pool->remaining < size + std::uint64_t{skip})
        return nullptr;
    std::uint8_t* block = pool->Data() + used;
    if (skip)
    {
        // The skipped word is a block of its own class where that class
        // exists; otherwise it is lost to the chunk's tail.
        if (mMinimumBlockSize <= 4)
        {
            // Deallocate takes one off the live count, but this word was never handed out, so one
            // is added first to keep the count right.
            ++mLiveAllocations;
            Deallocate(block, 4);
        }
        block += skip;
    }
    pool->remaining -= size + skip;
    return block;
}

void* NOLKA_PoolManager::Allocate(std::uint32_t size)
{
    const std::uint32_t s = ToNextValidSize(size);
    if (s > mLargestPooledSize)
    {
        if (!mTrackOutside)
        {
            void* block = HostAllocate(size, "a large block");
            if (block)
                ++mLiveAllocations;
            return block;
        }
        auto* header =
            static_cast<OutsideHeader*>(HostAllocate(std::uint64_t{size} + sizeof(OutsideHeader), "a large block"));
        if (!header)
            return nullptr;
        ++mLiveAllocations;
        header->newer = nullptr;
        header->older = static_cast<OutsideHeader*>(mOutsideHead);
        if (header->older)
            header->older->newer = header;
        mOutsideHead = header;
        return header + 1;
    }
    // Tested only after the large requests have been dealt with, since those need neither the
    // stacks nor a chunk.
    if (!IsValid())
    {
        vurmemory::ReportOutOfMemory("a block of a pool the host never supplied", size);
        return nullptr;
    }
    FreeStack& stack = mFreeLists[s / 4];
    if (stack.count > 0)
    {
        --mFreeBlocks;
        ++mLiveAllocations;
        return stack.blocks[--stack.count];
    }
    const std::uint32_t b = BlockSize(s);
    // Older chunks are tried too, so the space left at their ends is still used by blocks small
    // enough to fit.
    for (_NOLKA_MemPool* pool = mCurrentPool; pool; pool = pool->older)
    {
        if (void* block = Carve(pool, b))
        {
            ++mLiveAllocations;
            return block;
        }
    }
    // The new chunk is made large enough for this block whatever the growth size. With 16-byte
    // chunk headers, growth 64 and b 128, the size is 128 + 8 + 16 + 3 = 155, which leaves a
    // capacity of 136.
    _NOLKA_MemPool* pool = NewPool(mGrowthPoolSize < b + 8 + sizeof(_NOLKA_MemPool) + 3
                                       ? b + 8 + static_cast<std::uint32_t>(sizeof(_NOLKA_MemPool)) + 3
                                       : mGrowthPoolSize,
                                   mCurrentPool);
    if (!pool)
        return nullptr;
    mCurrentPool = pool;
    void* block = Carve(pool, b);
    if (block)
        ++mLiveAllocations;
    return block;
}

bool NOLKA_PoolManager::Push(std::uint32_t s, void* block)
{
    FreeStack& stack = mFreeLists[s / 4];
    if (stack.count == stack.capacity)
    {
        const std::uint32_t capacity = stack.capacity ? stack.capacity * 2 : 16;
        auto* blocks = static_cast<void**>(HostAllocate(std::uint64_t{capacity} * sizeof(void*), "a free list"));
        // The old array is still in place at this point, so a failed growth loses none of the
        // blocks already on the stack.
        if (!blocks)
            return false;
        if (stack.blocks)
        {
            std::memcpy(blocks, stack.blocks, stack.count * sizeof(void*));
            vurhost::SizedFree(stack.blocks, stack.capacity * sizeof(void*));
        }
        stack.blocks = blocks;
        stack.capacity = capacity;
    }
    stack.blocks[stack.count++] = block;
    return true;
}

bool NOLKA_PoolManager::Deallocate(void* block, std::uint32_t size)
{
    if (!block)
        return false;
    // Must come out as it did in Allocate. A size from another class would put the block on the
    // wrong stack, and a later request could get a block too short for it.
    const std::uint32_t s = ToNextValidSize(size);
    --mLiveAllocations;
    if (s <= mLargestPooledSize)
    {
        // The storage size is written, not `s`, because a walk has to step over all the bytes the
        // block takes in its chunk. This overwrites part of the old contents.
        if (mStoreSize)
            StoreFreeSize(block, BlockSize(s));
        // Without room on the stack the block stays carved and unused: it is
        // not lost to the walk, which steps over it by its stored size.
        if (IsValid() && Push(s, block))
            ++mFreeBlocks;
        return true;
    }
    if (!mTrackOutside)
    {
        vurhost::SizedFree(block, size);
        return false;
    }
    OutsideHeader* header = static_cast<OutsideHeader*>(block) - 1;
    // A null `newer` marks the newest block, so the list head has to move on to the next older
    // one.
    if (header->newer)
        header->newer->older = header->older;
    else
        mOutsideHead = header->older;
    if (header->older)
        header->older->newer = header->newer;
    vurhost::SizedFree(header, size + static_cast<std::uint32_t>(sizeof(OutsideHeader)));
    return false;
}

void NOLKA_PoolManager::StoreFreeSize(void* block, std::uint32_t s) const
{
    std::memcpy(static_cast<std::uint8_t*>(block) + SizeWordOffset(), &s, 4);
}

std::uint32_t NOLKA_PoolManager::StoredFreeSize(const void* block) const
{
    std::uint32_t s;
    std::memcpy(&s, static_cast<const std::uint8_t*>(block) + SizeWordOffset(), 4);
    return s;
}

void* NOLKA_PoolManager::GetFirstOutsideAllocation() const
{
    return mTrackOutside && mOutsideHead ? static_cast<OutsideHeader*>(mOutsideHead) + 1 : nullptr;
}

// `block` must still be allocated, because its link is read from the header in front of it. A walk
// that frees blocks must fetch the next one first.
void* NOLKA_PoolManager::GetNextOutsideAllocation(void* block) const
{
    if (!mTrackOutside || !block)
        return nullptr;
    OutsideHeader* older = (static_cast<OutsideHeader*>(block) - 1)->older;
    return older ? older + 1 : nullptr;
}

int NOLKA_PoolManager::GetPoolCount() const
{
    int count = 0;
    for (_NOLKA_MemPool* pool = mCurrentPool; pool; pool = pool->older)
        ++count;
    return count;
}
