/*
 * Manages chunks inside large core blocks, with the bookkeeping kept in the chunks themselves and
 * in bins of free ones. Malloc tries a fast bin, then the sorted bins, then the top chunk, and at
 * last more core or the failure function. Free puts small chunks in fast bins unmerged; larger
 * ones merge with free neighbours and join the top or the unsorted bin, which a later search files
 * by size. The bins, the top and mFreeBytes have to change together, so the internal methods rely
 * on their caller to hold the mutex.
 */
#include "foundation/memory/GeneralAllocator.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>

namespace QZ::Allocator
{

GeneralAllocator::InitCallbackNode* GeneralAllocator::mpInitCallbackNode = nullptr;

namespace
{

// The highest multiple of 4096 below 2 GiB, so a block's size also fits a signed 32-bit count.
constexpr std::uint32_t kRegionSizeLimit = 0x7FFFF000u;
constexpr std::uint32_t kTrimFloor = 65536;
// A free chunk at least this large is taken at once as the new top.
constexpr std::uint32_t kGoodTopSize = 8192;

// The multiple has to be a power of two, since the mask relies on it: RoundUp(5000, 4096) gives
// 8192, and 8192 stays 8192.
unsigned long RoundUp(unsigned long value, unsigned long multiple)
{
    return (value + multiple - 1) & ~(multiple - 1);
}

// Both ends of a block have to lie within a signed 32-bit distance of the base, below or above it.
bool InWindow(const char* base, const char* begin, const char* end)
{
    return begin - base >= INT32_MIN && end - base <= INT32_MAX;
}

} // namespace

GeneralAllocator::GeneralAllocator(void* region, unsigned long size, bool releaseAtShutdown, bool mayTrim,
                                   ReleaseFunction releaseFunction, void* releaseContext)
{
    ResetBins();
    Init(region, size, releaseAtShutdown, mayTrim, releaseFunction, releaseContext);
}

GeneralAllocator::~GeneralAllocator()
{
    Shutdown();
}

void GeneralAllocator::AssertionFailureFunctionDefault(GeneralAllocator*, const char*, void*) {}

void GeneralAllocator::ResetBins()
{
    for (Link& head : mFastBins)
        head = kNullLink;
    // An empty bin links to itself both ways, so Unlink and InsertNewEnd need no test for a null
    // link, and a bin is empty when its mPrev is its own link.
    for (unsigned int bin = 0; bin < kBinCount; ++bin)
        mBins[bin].mPrev = mBins[bin].mNext = BinLink(bin);
    std::memset(mBinMap, 0, sizeof(mBinMap));
    mpTop = nullptr;
    mpLastRemainder = nullptr;
}

bool GeneralAllocator::Init(void* region, unsigned long size, bool releaseAtShutdown, bool mayTrim,
                            ReleaseFunction releaseFunction, void* releaseContext)
{
    // Only the first call, or the first after Shutdown, sets the defaults; other calls just add a
    // region to a running allocator.
    if (!mInitialised)
    {
        mInitialised = 1;
        // The mutex has to be in place before AddCore below takes it.
        SetOption(kOptionThreadSafety, 1);
        ResetBins();
        mCoreHead = mCoreTail = kNullLink;
        SetBase(nullptr);
        mFreeBytes = 0;
        mFastLimit = RequestToSize(kDefaultFastBinDataSize);
        mFastBinsEnabled = 1;
        mCoreExtensionEnabled = 1;
        mRetryLimit = kDefaultRetryLimit;
        mTrimThreshold = kDefaultTrimThreshold;
        mTopPad = kDefaultTopPad;
        mPageSize = GetPageSize();
        mCoreIncrement = kDefaultCoreIncrement;
    }
    bool added = true;
    if (region || size)
        added = AddCore(region, size, releaseAtShutdown, mayTrim, releaseFunction, releaseContext);
    if (!mObserversToldInit)
    {
        // Set before the callbacks run, so one that enters Init again does not announce the
        // allocator twice. Shutdown leaves the flag set, so a later Init stays silent.
        mObserversToldInit = true;
        NotifyObservers(true);
    }
    return added;
}

void GeneralAllocator::NotifyObservers(bool initialised)
{
    // mpNext is read after the callback returns, so a callback must leave its own node in place.
    for (InitCallbackNode* node = mpInitCallbackNode; node; node = node->mpNext)
        node->mpFunction(this, initialised, node->mpContext);
}

void GeneralAllocator::Shutdown()
{
    if (mObserversToldInit && !mObserversToldShutdown)
    {
        // The observers are told while the core blocks still exist, and before this method takes
        // the mutex.
        mObserversToldShutdown = true;
        NotifyObservers(false);
    }
    {
        PPMAutoMutex lock(mpMutex);
        if (mInitialised)
        {
            mInitialised = 0;
            Consolidate();
            // New blocks are linked at the front, so working from the tail visits them in the
            // order they were added.
            while (CoreBlock* block = BlockAt(mCoreTail))
            {
                // The links are in the block's own header, so the block has to leave the list
                // before its memory is let go.
                UnlinkBlock(block);
                FreeCore(block, true);
            }
            // Every chunk lived in the blocks just let go; none may be found
            // in a bin again.
            ResetBins();
            mFreeBytes = 0;
            SetBase(nullptr);
        }
    }
    // The scope above has ended, so the lock is already given back when the mutex pointer is
    // cleared.
    RemoveMutex();
}

void GeneralAllocator::CreateMutex()
{
    if (mpMutex)
        return;
    mMutexStorage.Create();
    mpMutex = &mMutexStorage;
}

void GeneralAllocator::RemoveMutex()
{
    mpMutex = nullptr;
}

// ---------------------------------------------------------------------------
// Bins

unsigned int GeneralAllocator::LargeBinIndex(std::uint32_t size)
{
    // The bins grow wider step by step: 64 bytes, 512, 4096, 32 KiB, 256 KiB, and bin 126 takes
    // the rest. Size 1000 gives 56 + 15 = 71, size 3000 gives 91 + 5 = 96 and size 100000 gives
    // 119 + 3 = 122.
    if ((size >> 6) <= 32)
        return 56 + (size >> 6);
    if ((size >> 9) <= 20)
        return 91 + (size >> 9);
    if ((size >> 12) <= 10)
        return 110 + (size >> 12);
    if ((size >> 15) <= 4)
        return 119 + (size >> 15);
    if ((size >> 18) <= 2)
        return 124 + (size >> 18);
    return 126;
}

void GeneralAllocator::Unlink(Chunk* chunk)
{
    // A neighbour may be a bin head instead of a chunk. The chunk's own links keep their old
    // values, so it must not be unlinked a second time.
    Link prev = chunk->mPrev;
    Link next = chunk->mNext;
    NextOf(prev) = next;
    PrevOf(next) = prev;
}

// Unlinks the old end of `bin`; a bin left empty loses its bit in the map
// at once (without a branch), so that the bit-map search meets fewer set bits
// of empty bins. The search still clears the bits of bins emptied otherwise.
void GeneralAllocator::UnlinkFromBin(unsigned int bin, Chunk* chunk)
{
    Unlink(chunk);
    auto emptied = static_cast<std::uint32_t>(mBins[bin].mPrev == BinLink(bin));
    // Bin 70 is bit 6 of word 2. When emptied is 0 the mask is all ones and the map stays as it
    // was.
    mBinMap[bin >> 5] &= ~(emptied << (bin & 31));
}

void GeneralAllocator::InsertNewEnd(unsigned int bin, Chunk* chunk)
{
    Link self = LinkOf(chunk);
    Link first = mBins[bin].mNext;
    chunk->mPrev = BinLink(bin);
    chunk->mNext = first;
    PrevOf(first) = self;
    mBins[bin].mNext = self;
}

// Inline into the unsorted pass, its only caller, which files nearly every
// chunk freed since the last search.
inline void GeneralAllocator::FileChunk(Chunk* chunk, std::uint32_t size)
{
    unsigned int bin;
    if (size < kMinLargeSize)
    {
        // A small bin holds chunks of a single size, so it needs no order by size.
        bin = size >> 3;
        InsertNewEnd(bin, chunk);
    }
    else
    {
        // Large bins run from the largest at the new end to the smallest at
        // the old end.
        bin = LargeBinIndex(size);
        Link head = BinLink(bin);
        Link smallest = mBins[bin].mPrev;
        if (smallest == head)
        {
            InsertNewEnd(bin, chunk);
        }
        else
        {
            Link before;
            Link after;
            if (size <= SizeOf(ChunkAt(smallest)))
            {
                before = smallest;
                after = head;
            }
            else
            {
                // The walk needs no end test, because the smallest chunk is known to be smaller
                // than size. With 1080 and 1040 in the bin, a chunk of 1056 passes 1080, stops at
                // 1040 and goes between them.
                after = mBins[bin].mNext;
                while (SizeOf(ChunkAt(after)) > size)
                    after = ChunkAt(after)->mNext;
                before = ChunkAt(after)->mPrev;
            }
            Link self = LinkOf(chunk);
            chunk->mPrev = before;
            chunk->mNext = after;
            NextOf(before) = self;
            PrevOf(after) = self;
        }
    }
    mBinMap[bin >> 5] |= 1u << (bin & 31);
}

void GeneralAllocator::MakeTop(Chunk* chunk)
{
    // The top is kept out of the bins, so its links point to itself. Code that unlinks a neighbour
    // has to test for mpTop first.
    chunk->mPrev = chunk->mNext = LinkOf(chunk);
    mpTop = chunk;
}

// `chunk` (size `size`, already out of every bin) serves `request`: whole
// when the excess could not be a chunk of its own, else split with the rest
// as the unsorted bin's only chunk.
void* GeneralAllocator::HandOut(Chunk* chunk, std::uint32_t size, std::uint32_t request, bool lastRemainder)
{
    // size must be at least request, or the unsigned difference wraps. When the whole chunk goes,
    // the excess stays with it and is counted as used.
    if (size - request < kMinChunkSize)
    {
        Offset(chunk, size)->mSize |= kPrevInUse;
        mFreeBytes -= static_cast<std::int32_t>(size);
        return DataOf(chunk);
    }
    Chunk* rest = Offset(chunk, request);
    chunk->mSize = request | (chunk->mSize & kPrevInUse);
    rest->mSize = (size - request) | kPrevInUse;
    // The chunk after the rest already has its kPrevInUse clear, because the space before it was
    // free; only the recorded size changes.
    Offset(rest, size - request)->mPrevSize = size - request;
    InsertNewEnd(kUnsortedBin, rest);
    if (lastRemainder)
        mpLastRemainder = rest;
    mFreeBytes -= static_cast<std::int32_t>(request);
    return DataOf(chunk);
}

void* GeneralAllocator::SplitTop(std::uint32_t request)
{
    std::uint32_t size = TopSize();
    // A minimum chunk has to remain, so a split never uses up the top.
    if (size < request + kMinChunkSize)
        return nullptr;
    Chunk* chunk = mpTop;
    Chunk* rest = Offset(chunk, request);
    chunk->mSize = request | (chunk->mSize & kPrevInUse);
    rest->mSize = (size - request) | kPrevInUse;
    Offset(rest, size - request)->mPrevSize = size - request;
    MakeTop(rest);
    mFreeBytes -= static_cast<std::int32_t>(request);
    return DataOf(chunk);
}

// ---------------------------------------------------------------------------
// Malloc

void* GeneralAllocator::Malloc(unsigned long size, unsigned int)
{
    PPMAutoMutex lock(mpMutex);
    // Checked before the size is narrowed to 32 bits.
    if (size > kMaxRequest)
        return nullptr;
    // Small requests are nearly always served by a fast bin: that path stays
    // in this frame, and a miss goes on to the bins without asking again.
    std::uint32_t request = RequestToSize(size);
    if (void* data = TakeFastChunk(request))
        return data;
    if (void* data = MallocFromBins(request))
        return data;
    return MallocAfterFailure(size, request);
}

inline void* GeneralAllocator::TakeFastChunk(std::uint32_t request)
{
    if (!mFastBinsEnabled || request > mFastLimit)
        return nullptr;
    // Sizes step by 8 from 16: a chunk of 16 uses bin 0, one of 40 uses bin 3.
    Link& head = mFastBins[(request >> 3) - 2];
    if (head == kNullLink)
        return nullptr;
    Chunk* chunk = ChunkAt(head);
    head = chunk->mNext;
    // The following chunk needs no update, since this one stayed marked in use while it lay in the
    // fast bin.
    chunk->mSize &= ~kFastMarks;
    mFreeBytes -= static_cast<std::int32_t>(request);
    return DataOf(chunk);
}

inline bool GeneralAllocator::PutFastChunk(Chunk* chunk, std::uint32_t word)
{
    std::uint32_t size = word & kSizeMask;
    if (!mFastBinsEnabled || size > mFastLimit || (word & kReservedBit))
        return false;
    mFreeBytes += static_cast<std::int32_t>(size);
    // Left marked in use, so nothing merges with it until consolidation.
    mFastLimit |= kFastChunksFlag;
    Link& head = mFastBins[(size >> 3) - 2];
    chunk->mNext = head;
    head = LinkOf(chunk);
    chunk->mSize = word | kFastMarks;
    return true;
}

// The path of Malloc for callers that already hold the mutex.
void* GeneralAllocator::MallocInternal(unsigned long size)
{
    if (size > kMaxRequest)
        return nullptr;
    std::uint32_t request = RequestToSize(size);
    if (void* data = MallocSearch(request))
        return data;
    return MallocAfterFailure(size, request);
}

// A search for `request` has just failed: core extension, or the
// out-of-memory function and a search again from the fast path.
void* GeneralAllocator::MallocAfterFailure(unsigned long size, std::uint32_t request)
{
    std::uint32_t failures = 0;
    for (;;)
    {
        // An installed failure function takes the place of core extension on this path, even when
        // extension is enabled.
        if (mCoreExtensionEnabled && !mpMallocFailureFunction)
            return ExtendCore(request);
        // The count is raised before the test, so a retry limit of 3 allows two calls of the
        // function, and a limit of 0 or 1 allows none.
        if (!mpMallocFailureFunction || ++failures >= mRetryLimit)
            return nullptr;
        // The function may free memory here from any thread, so the mutex is
        // let go completely while it runs.
        int held = mpMutex ? mpMutex->GetCount() : 0;
        for (int i = 0; i < held; ++i)
            mpMutex->Unlock();
        bool again = mpMallocFailureFunction(this, size, size + 64, mpMallocFailureContext);
        // Taken again as often as it was held, so that the callers' own unlocks still balance. The
        // bins may have changed meanwhile, so the search starts over.
        for (int i = 0; i < held; ++i)
            mpMutex->Lock();
        if (!again)
            return nullptr;
        if (void* data = MallocSearch(request))
            return data;
    }
}

void* GeneralAllocator::MallocSearch(std::uint32_t request)
{
    if (void* data = TakeFastChunk(request))
        return data;
    return MallocFromBins(request);
}

void* GeneralAllocator::MallocFromBins(std::uint32_t request)
{
    unsigned int index;
    if (request < kMinLargeSize)
    {
        index = request >> 3;
        // Every chunk in this bin fits exactly, so the oldest goes out whole.
        Link oldest = mBins[index].mPrev;
        if (oldest != BinLink(index))
        {
            Chunk* chunk = ChunkAt(oldest);
            Offset(chunk, request)->mSize |= kPrevInUse;
            UnlinkFromBin(index, chunk);
            mFreeBytes -= static_cast<std::int32_t>(request);
            return DataOf(chunk);
        }
    }
    else
    {
        index = LargeBinIndex(request);
        // Fast chunks are merged first, so that a large request can use the space they form
        // together with their neighbours.
        if (GetFastBinChunksExist())
            Consolidate();
    }

    for (;;)
    {
        // Sort the unsorted bin, oldest first, stopping at an exact fit.
        while (mBins[kUnsortedBin].mPrev != BinLink(kUnsortedBin))
        {
            Chunk* chunk = ChunkAt(mBins[kUnsortedBin].mPrev);
            std::uint32_t size = SizeOf(chunk);
            // A small request cuts again from the last remainder when that is the only unsorted
            // chunk, so a run of small requests lies side by side in memory.
            if (request < kMinLargeSize && chunk == mpLastRemainder &&
                mBins[kUnsortedBin].mNext == mBins[kUnsortedBin].mPrev && size > request + kMinChunkSize)
            {
                Unlink(chunk);
                return HandOut(chunk, size, request, true);
            }
            Unlink(chunk);
            if (size == request)
            {
                Offset(chunk, size)->mSize |= kPrevInUse;
                mFreeBytes -= static_cast<std::int32_t>(request);
                return DataOf(chunk);
            }
            // Filing is what sets a bin's bit in the map: the bit-map search below cannot see a
            // chunk until it has passed through here.
            FileChunk(chunk, size);
        }

        if (request >= kMinLargeSize)
        {
            // Best fit in the request's own bin: the smallest chunk that fits.
            Link head = BinLink(index);
            for (Link link = mBins[index].mPrev; link != head; link = ChunkAt(link)->mPrev)
            {
                Chunk* chunk = ChunkAt(link);
                std::uint32_t size = SizeOf(chunk);
                if (size >= request)
                {
                    // A plain Unlink may leave the bit of an emptied bin set; the bit-map search
                    // clears it when it gets there.
                    Unlink(chunk);
                    return HandOut(chunk, size, request, false);
                }
            }
        }

        // The next non-empty bin above, found through the bit map.
        unsigned int bin = index + 1;
        while (bin < kBinCount)
        {
            unsigned int word = bin >> 5;
            // Bits below the starting bin are masked off: from bin 37 the search looks at word 1
            // from bit 5 up, and if nothing is set there it goes on at bin 64.
            std::uint32_t bits = mBinMap[word] & (~0u << (bin & 31));
            if (bits == 0)
            {
                bin = (word + 1) << 5;
                continue;
            }
            bin = (word << 5) + static_cast<unsigned int>(__builtin_ctz(bits));
            Link oldest = mBins[bin].mPrev;
            if (oldest == BinLink(bin))
            {
                mBinMap[word] &= ~(1u << (bin & 31));
                ++bin;
                continue;
            }
            // Any chunk in a higher bin is large enough. In a large bin the old end is also the
            // smallest chunk, which wastes least.
            Chunk* chunk = ChunkAt(oldest);
            UnlinkFromBin(bin, chunk);
            return HandOut(chunk, SizeOf(chunk), request, request < kMinLargeSize);
        }

        if (void* data = SplitTop(request))
            return data;

        // Without fast chunks nothing can change, so the search has failed. Otherwise they are
        // merged and the search runs again; Consolidate clears the flag, which ends the loop the
        // next time round.
        if (!GetFastBinChunksExist())
            return nullptr;
        Consolidate();
        if (request < kMinLargeSize)
            index = request >> 3;
    }
}

void* GeneralAllocator::ExtendCore(std::uint32_t request)
{
    return ObtainCore(request) ? SplitTop(request) : nullptr;
}

// Takes a new core block from the main heap and makes it the top.
bool GeneralAllocator::ObtainCore(std::uint32_t request)
{
    // Room for the chunk, its block's header and fences, and a top left over,
    // so that a new block always meets the request that asked for it.
    unsigned long least = RoundUp(request + kCoreHeaderSize + kFenceSize + kMinChunkSize, mPageSize);
    unsigned long amount = RoundUp(mCoreIncrement, mPageSize);
    if (amount < least)
        amount = least;
    if (amount > kRegionSizeLimit)
        return false;

    InitMemoryManager();
    GeneralAllocator* main = MainHeap();
    // The main heap cannot take core from itself, so its own extension fails here.
    if (main == this)
        return false;
    void* block = nullptr;
    for (;;)
    {
        block = main->Malloc(amount, 0);
        if (block)
            break;
        // Each failure cuts the amount by a quarter: with 4096-byte pages 65536 becomes 49152,
        // then 36864, then 28672. The second test stops the loop where rounding undoes the cut, as
        // with a single page: 3072 rounds back to 4096.
        unsigned long smaller = RoundUp(amount / 4 * 3, mPageSize);
        if (smaller < least || smaller >= amount)
            return false;
        amount = smaller;
    }
    // Read before the new block is linked in, because the list is never empty after that.
    bool others = mCoreHead != kNullLink;
    if (!AddCoreInternal(block, amount, true, others, nullptr, nullptr))
    {
        main->Free(block);
        return false;
    }
    // AddCoreInternal put the new block at the front, so mCoreHead names it here.
    BlockAt(mCoreHead)->mMayRelease = others;
    return true;
}

// ---------------------------------------------------------------------------
// Core blocks

bool GeneralAllocator::AddCore(void* region, unsigned long size, bool releaseAtShutdown, bool mayTrim,
                               ReleaseFunction releaseFunction, void* releaseContext)
{
    PPMAutoMutex lock(mpMutex);
    // Without a region the core comes from the main heap, with room for at least size bytes.
    if (!region)
    {
        if (size == 0 || size > kMaxRequest)
            return false;
        return ObtainCore(RequestToSize(size));
    }
    return AddCoreInternal(region, size, releaseAtShutdown, mayTrim, releaseFunction, releaseContext);
}

bool GeneralAllocator::AddCoreInternal(void* region, unsigned long size, bool releaseAtShutdown, bool mayTrim,
                                       ReleaseFunction releaseFunction, void* releaseContext)
{
    if (size < 64 || (reinterpret_cast<std::uintptr_t>(region) & 7) != 0)
        return false;
    if (size > kRegionSizeLimit)
        size = kRegionSizeLimit;
    // Rounded down so that the block stays inside its region: with 4096-byte pages 10000 bytes
    // give 8192, and a region under one page drops to 0 and is refused.
    size &= ~static_cast<unsigned long>(mPageSize - 1);
    size &= ~15ul;
    if (size < 64)
        return false;

    char* begin = static_cast<char*>(region);
    // The first region sets the base. While blocks exist the base stays, and further regions have
    // to fit the window around it.
    char* base = mCoreHead == kNullLink ? begin : mpBase;
    if (!InWindow(base, begin, begin + size))
        return false;
    SetBase(base);

    auto* block = static_cast<CoreBlock*>(region);
    block->mSize = static_cast<std::uint32_t>(size);
    block->mReserved = 0;
    block->mMayRelease = releaseAtShutdown;
    block->mReleaseAtShutdown = releaseAtShutdown;
    block->mMayTrim = mayTrim;
    block->mpReleaseFunction = releaseFunction;
    block->mpReleaseContext = releaseContext;
    LinkBlockFront(block);

    std::uint32_t chunkSize = static_cast<std::uint32_t>(size) - kCoreHeaderSize - kFenceSize;
    Chunk* chunk = FirstChunk(block);
    chunk->mPrevSize = 0;
    // The flag claims that the space before the chunk is in use, which keeps a merge from stepping
    // back into the block's header.
    chunk->mSize = chunkSize | kPrevInUse;
    Chunk* fence = FirstFence(block);
    fence->mPrevSize = chunkSize;
    // The first fence lacks the flag because the chunk before it is free. The second has it, which
    // marks the first fence as in use and stops a forward merge at the block's end.
    fence->mSize = 8;
    Offset(fence, 8)->mSize = 8 | kPrevInUse;

    // There is only one top, so the old one becomes an ordinary free chunk.
    if (mpTop)
        InsertNewEnd(kUnsortedBin, mpTop);
    MakeTop(chunk);
    mFreeBytes += static_cast<std::int32_t>(chunkSize);
    return true;
}

void GeneralAllocator::LinkBlockFront(CoreBlock* block)
{
    CoreBlock* head = BlockAt(mCoreHead);
    block->mPrev = kNullLink;
    block->mNext = mCoreHead;
    if (head)
        head->mPrev = BlockLink(block);
    else
        mCoreTail = BlockLink(block);
    mCoreHead = BlockLink(block);
}

void GeneralAllocator::UnlinkBlock(CoreBlock* block)
{
    if (CoreBlock* prev = BlockAt(block->mPrev))
        prev->mNext = block->mNext;
    else
        mCoreHead = block->mNext;
    if (CoreBlock* next = BlockAt(block->mNext))
        next->mPrev = block->mPrev;
    else
        mCoreTail = block->mPrev;
}

bool GeneralAllocator::FreeCore(CoreBlock* block, bool shutdown)
{
    if (!(block->mMayRelease || (shutdown && block->mReleaseAtShutdown)) || !block->mpReleaseFunction)
        return false;
    // The size comes from the header, so it is the rounded one and may be less than the region's.
    block->mpReleaseFunction(this, block, block->mSize, block->mpReleaseContext);
    return true;
}

unsigned long GeneralAllocator::TrimCore(unsigned long)
{
    // Free gets here with the mutex already held, so the mutex has to allow the same thread to
    // lock it again.
    PPMAutoMutex lock(mpMutex);
    unsigned long released = 0;
    CoreBlock* block = BlockAt(mCoreHead);
    while (block)
    {
        // Read now, since the block's header may be gone by the end of this pass.
        CoreBlock* next = BlockAt(block->mNext);
        Chunk* fence = FirstFence(block);
        Chunk* first = FirstChunk(block);
        // The block is wholly free when its last chunk is free and stepping back over that chunk
        // from the fence lands on the first one.
        if (block->mMayRelease && block->mpReleaseFunction && !(fence->mSize & kPrevInUse) &&
            Back(fence, fence->mPrevSize) == first)
        {
            // Both sizes lie in the memory about to be released, so they are copied first.
            std::uint32_t chunkSize = SizeOf(first);
            std::uint32_t blockSize = block->mSize;
            bool wasTop = first == mpTop;
            if (!wasTop)
                Unlink(first);
            if (first == mpLastRemainder)
                mpLastRemainder = nullptr;
            UnlinkBlock(block);
            FreeCore(block, false);
            released += blockSize;
            mFreeBytes -= static_cast<std::int32_t>(chunkSize);
            if (wasTop)
            {
                mpTop = nullptr;
                FindAndSetNewTopChunk();
            }
        }
        block = next;
    }
    // With no block left, the next region may set a new base anywhere.
    if (mCoreHead == kNullLink)
        SetBase(nullptr);
    return released;
}

void GeneralAllocator::FindAndSetNewTopChunk()
{
    // Runs while no top is set, so the free chunks met here are all in bins and can be unlinked.
    // It takes the first one that is over kGoodTopSize or ends its block, else the largest.
    Chunk* best = nullptr;
    std::uint32_t bestSize = 0;
    // Blocks in address order: the lowest not yet walked, each time.
    const char* after = nullptr;
    for (;;)
    {
        CoreBlock* lowest = nullptr;
        for (CoreBlock* block = BlockAt(mCoreHead); block; block = BlockAt(block->mNext))
        {
            const char* begin = reinterpret_cast<const char*>(block);
            // The list is in order of arrival, so each round picks the lowest block above the last
            // one walked.
            if ((!after || begin > after) && (!lowest || begin < reinterpret_cast<const char*>(lowest)))
                lowest = block;
        }
        if (!lowest)
            break;
        after = reinterpret_cast<const char*>(lowest);
        Chunk* fence = FirstFence(lowest);
        for (Chunk* chunk = FirstChunk(lowest); chunk < fence;)
        {
            std::uint32_t size = SizeOf(chunk);
            Chunk* next = Offset(chunk, size);
            // A clear flag in the next chunk means that this one is free. Chunks in fast bins
            // still count as in use and are passed over.
            if (!(next->mSize & kPrevInUse))
            {
                if (size > kGoodTopSize || next == fence)
                {
                    Unlink(chunk);
                    MakeTop(chunk);
                    return;
                }
                if (size > bestSize)
                {
                    best = chunk;
                    bestSize = size;
                }
            }
            chunk = next;
        }
    }
    // With no free chunk in any block mpTop stays null.
    if (best)
    {
        Unlink(best);
        MakeTop(best);
    }
}

// ---------------------------------------------------------------------------
// Free

void GeneralAllocator::Free(void* pointer)
{
    if (!pointer)
        return;
    PPMAutoMutex lock(mpMutex);
    Chunk* chunk = ChunkOf(pointer);
    std::uint32_t word = chunk->mSize;
    if (!PutFastChunk(chunk, word))
        FreeToBins(chunk, word);
}

// Free for callers that hold the mutex and already have the chunk.
void GeneralAllocator::FreeInternal(Chunk* chunk)
{
    std::uint32_t word = chunk->mSize;
    if (!PutFastChunk(chunk, word))
        FreeToBins(chunk, word);
}

// A chunk that does not go to a fast bin (`word` is its size word).
void GeneralAllocator::FreeToBins(Chunk* chunk, std::uint32_t word)
{
    // PutFastChunk turns such a chunk away too, so it is neither counted nor merged.
    if (word & kReservedBit)
        return;
    std::uint32_t size = word & kSizeMask;
    mFreeBytes += static_cast<std::int32_t>(size);
    Chunk* merged = Merge(chunk, size);
    // The merged chunk must not be used after TrimCore, which may release the block it lies in.
    std::uint32_t mergedSize = SizeOf(merged);
    // Only a chunk that ends its block (its successor is a fence) can make
    // the block wholly free.
    if (mergedSize >= kTrimFloor && SizeOf(Offset(merged, mergedSize)) < kMinChunkSize && mergedSize >= mTrimThreshold)
        TrimCore(mTopPad);
}

// Merges a free chunk with its free neighbours; the result becomes the top
// when it is or touches the top, else it joins the unsorted bin. Inline: every
// free that misses the fast bins runs it.
inline GeneralAllocator::Chunk* GeneralAllocator::Merge(Chunk* chunk, std::uint32_t size)
{
    Chunk* next = Offset(chunk, size);
    bool top = false;
    // mPrevSize holds a size only while this flag is clear; otherwise the word belongs to the data
    // of the chunk before.
    if (!(chunk->mSize & kPrevInUse))
    {
        std::uint32_t prevSize = chunk->mPrevSize;
        chunk = Back(chunk, prevSize);
        size += prevSize;
        if (chunk == mpTop)
            top = true;
        else
            Unlink(chunk);
    }
    if (next == mpTop)
    {
        size += SizeOf(next);
        top = true;
    }
    else if (!IsInUse(next))
    {
        Unlink(next);
        size += SizeOf(next);
    }
    // A 48-byte chunk between free ones of 32 and 64 ends up as 144. The flag can be set because a
    // free chunk before it would have been merged just now.
    chunk->mSize = size | kPrevInUse;
    Chunk* following = Offset(chunk, size);
    // The following chunk learns the size and the free state, which a later merge from its side
    // needs to step back.
    following->mPrevSize = size;
    following->mSize &= ~kPrevInUse;
    if (top)
        MakeTop(chunk);
    else
        InsertNewEnd(kUnsortedBin, chunk);
    return chunk;
}

void GeneralAllocator::ClearFastBins()
{
    PPMAutoMutex lock(mpMutex);
    Consolidate();
}

void GeneralAllocator::Consolidate()
{
    if (!mFastBinsEnabled)
        return;
    // A word of 0 also has the fast chunks flag clear, so no chunk is waiting in a fast bin.
    if (mFastLimit == 0)
    {
        Init();
        return;
    }
    // Every bin, not only those under the current limit: a limit lowered
    // without consolidating must not strand chunks above it.
    for (Link& head : mFastBins)
    {
        Link link = head;
        head = kNullLink;
        while (link != kNullLink)
        {
            Chunk* chunk = ChunkAt(link);
            // Read before Merge, which overwrites the link when it puts the chunk in a bin or
            // makes it the top.
            link = chunk->mNext;
            chunk->mSize &= ~kFastMarks;
            Merge(chunk, SizeOf(chunk));
        }
    }
    // Cleared once every fast bin is empty. The chunks were counted as free when they entered the
    // bins, so mFreeBytes does not change here.
    mFastLimit &= ~kFastChunksFlag;
}

// ---------------------------------------------------------------------------
// Aligned and zeroed requests

void* GeneralAllocator::MallocAligned(unsigned long size, unsigned long alignment, unsigned long offset,
                                      unsigned int flags)
{
    PPMAutoMutex lock(mpMutex);
    return MallocAlignedInternal(size, alignment, offset, flags);
}

void* GeneralAllocator::MallocAlignedInternal(unsigned long size, unsigned long alignment, unsigned long offset,
                                              unsigned int flags)
{
    if (alignment <= 8 && offset == 0)
        return MallocInternal(size);
    if (alignment < 16)
        alignment = 16;
    // Rounds up to a power of two, which the masks below need: 24 becomes 32.
    if (alignment & (alignment - 1))
        alignment = 1ul << (64 - __builtin_clzl(alignment));
    offset = RoundUp(offset, 8);
    if (size > kMaxRequest || alignment > kMaxRequest || offset > kMaxRequest)
        return nullptr;
    std::uint32_t request = RequestToSize(size);

    auto aligned = [&](Chunk* chunk) {
        return ((reinterpret_cast<std::uintptr_t>(DataOf(chunk)) + offset) & (alignment - 1)) == 0;
    };
    // With this flag a free chunk of exactly the right size and alignment is taken whole; if there
    // is none, the general way below still serves the request.
    if (flags & kFlagAlignedExactFit)
    {
        unsigned int bins[2] = {kUnsortedBin, request < kMinLargeSize ? request >> 3 : LargeBinIndex(request)};
        for (unsigned int bin : bins)
        {
            for (Link link = mBins[bin].mNext; link != BinLink(bin); link = ChunkAt(link)->mNext)
            {
                Chunk* chunk = ChunkAt(link);
                if (SizeOf(chunk) == request && aligned(chunk))
                {
                    Offset(chunk, request)->mSize |= kPrevInUse;
                    Unlink(chunk);
                    mFreeBytes -= static_cast<std::int32_t>(request);
                    return DataOf(chunk);
                }
            }
        }
    }

    // The padding leaves room to move the start up to the alignment and still cut a whole chunk
    // off in front.
    unsigned long padded = offset + request + alignment + kMinChunkSize;
    if (padded > kMaxRequest)
        return nullptr;
    void* data = MallocInternal(padded);
    if (!data)
        return nullptr;
    Chunk* chunk = ChunkOf(data);

    if (!aligned(chunk))
    {
        // The aligned chunk begins where its data (8 bytes on) plus the offset
        // meets the alignment, at least a minimum chunk into the block.
        std::uintptr_t address = reinterpret_cast<std::uintptr_t>(data) + offset;
        auto* start = reinterpret_cast<char*>(chunk);
        char* place = static_cast<char*>(data) + (RoundUp(address, alignment) - address) - 8;
        // With alignment 64, no offset and data at 0x1038, the place is 0x1038 and the chunk
        // starts at 0x1030. A lead of 8 is too small for a chunk, so the place moves on to 0x1078
        // and the lead becomes 72.
        if (place - start < static_cast<std::ptrdiff_t>(kMinChunkSize))
            place += alignment;
        auto lead = static_cast<std::uint32_t>(place - start);
        auto* aligned_chunk = reinterpret_cast<Chunk*>(place);
        // The aligned chunk's header has to be complete before the lead is freed, because a merge
        // looks at the chunk that follows. The lead still counts as in use at this point, hence
        // the flag.
        aligned_chunk->mPrevSize = lead;
        aligned_chunk->mSize = (SizeOf(chunk) - lead) | kPrevInUse;
        chunk->mSize = lead | (chunk->mSize & ~kSizeMask);
        FreeInternal(chunk);
        chunk = aligned_chunk;
    }

    std::uint32_t size_now = SizeOf(chunk);
    if (size_now > request + kMinChunkSize)
    {
        std::uint32_t tailSize = size_now - request;
        Chunk* tail = Offset(chunk, request);
        Chunk* after = Offset(chunk, size_now);
        chunk->mSize = request | (chunk->mSize & ~kSizeMask);
        tail->mSize = tailSize | kPrevInUse;
        // If the next chunk is in use, the tail goes the normal way and may enter a fast bin. If
        // it is free or the top, the two are joined here.
        if (after != mpTop && IsInUse(after))
        {
            FreeInternal(tail);
        }
        else
        {
            bool wasTop = after == mpTop;
            if (!wasTop)
                Unlink(after);
            std::uint32_t merged = tailSize + SizeOf(after);
            tail->mSize = merged | kPrevInUse;
            Offset(tail, merged)->mPrevSize = merged;
            // Only the tail is added, as the chunk after it was counted as free already.
            mFreeBytes += static_cast<std::int32_t>(tailSize);
            if (wasTop)
                MakeTop(tail);
            else
                InsertNewEnd(kUnsortedBin, tail);
        }
    }
    return DataOf(chunk);
}

void* GeneralAllocator::Calloc(unsigned long count, unsigned long size)
{
    // Refuses a product that would wrap and so yield too small a block.
    if (size != 0 && count > static_cast<unsigned long>(-1) / size)
        return nullptr;
    PPMAutoMutex lock(mpMutex);
    void* data = MallocInternal(count * size);
    // Data starts 8 bytes into the chunk and runs on over the next chunk's mPrevSize, so a chunk
    // of 48 has 44 bytes to clear.
    if (data)
        std::memset(data, 0, SizeOf(ChunkOf(data)) - 4);
    return data;
}

// ---------------------------------------------------------------------------
// Settings and statistics

unsigned long GeneralAllocator::GetLargestFreeBlock(bool consolidate)
{
    PPMAutoMutex lock(mpMutex);
    // The fast bins are not looked at below, so their chunks count only after this has merged
    // them.
    if (consolidate)
        Consolidate();
    std::uint32_t largest = TopSize();
    for (unsigned int bin = kBinCount - 1; bin >= 1; --bin)
    {
        Link oldest = mBins[bin].mPrev;
        if (oldest != BinLink(bin))
        {
            if (SizeOf(ChunkAt(oldest)) > largest)
                largest = SizeOf(ChunkAt(oldest));
            break;
        }
    }
    for (Link link = mBins[kUnsortedBin].mNext; link != BinLink(kUnsortedBin); link = ChunkAt(link)->mNext)
    {
        if (SizeOf(ChunkAt(link)) > largest)
            largest = SizeOf(ChunkAt(link));
    }
    return largest;
}

bool GeneralAllocator::SetOption(int option, int value)
{
    switch (option)
    {
    case kOptionThreadSafety:
        if (value)
            CreateMutex();
        else
            RemoveMutex();
        return true;
    case kOptionCoreExtension:
        mCoreExtensionEnabled = value != 0;
        return true;
    case kOptionCoreIncrement:
        // 0 restores the default. Other values become whole pages, at least one: with 4096-byte
        // pages 100 gives 4096 and 5000 gives 8192.
        if (value == 0)
            mCoreIncrement = kDefaultCoreIncrement;
        else
            mCoreIncrement = static_cast<std::uint32_t>(
                RoundUp(static_cast<unsigned int>(value) < mPageSize ? mPageSize : static_cast<unsigned int>(value),
                        mPageSize));
        return true;
    case kOptionMaxFastBinDataSize:
    {
        PPMAutoMutex lock(mpMutex);
        Consolidate();
        SetMaxFastBinDataSize(static_cast<unsigned int>(value));
        return true;
    }
    case kOptionTrimThreshold:
        // FreeToBins also asks for kTrimFloor, so a value under 65536 acts like 65536.
        mTrimThreshold = static_cast<std::uint32_t>(value);
        return true;
    case kOptionTopPad:
        mTopPad = static_cast<std::uint32_t>(value);
        return true;
    case kOptionMallocFailureRetryLimit:
        mRetryLimit = static_cast<std::uint32_t>(value);
        return true;
    case kOptionEnableFastBins:
    {
        PPMAutoMutex lock(mpMutex);
        // This has to come before the flag is cleared: Consolidate does nothing while fast bins
        // are disabled, and the chunks in them would be stranded.
        if (!value)
            Consolidate();
        mFastBinsEnabled = value != 0;
        return true;
    }
    case 2:
    case 5:
    case 9:
    case 10:
    case 11:
    case 12:
        mRecordedOptions[option] = value;
        return true;
    default:
        return false;
    }
}

void GeneralAllocator::SetMaxFastBinDataSize(unsigned long bytes)
{
    // The limit shares its word with the fast chunks flag. Losing the flag would make
    // MallocFromBins give up without merging the chunks that wait there.
    std::uint32_t flag = mFastLimit & kFastChunksFlag;
    if (bytes == 0)
        mFastLimit = flag;
    else
        mFastLimit = RequestToSize(bytes < kMaxFastBinDataSize ? bytes : kMaxFastBinDataSize) | flag;
}

void GeneralAllocator::SetMallocFailureFunction(MallocFailureFunction function, void* context)
{
    mpMallocFailureFunction = function;
    mpMallocFailureContext = context;
}

void GeneralAllocator::SetAssertionFailureFunction(AssertionFailureFunction function, void* context)
{
    mpAssertionFailureFunction = function;
    mpAssertionFailureContext = context;
}

void GeneralAllocator::SetAllocatorName(const char* name)
{
    if (!name)
        return;
    std::strncpy(mName, name, sizeof(mName) - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set here;
    // longer names are cut.
    mName[sizeof(mName) - 1] = '\0';
}

} // namespace QZ::Allocator
