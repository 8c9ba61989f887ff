// The general-purpose allocator under every named heap: boundary-tag chunks
// in regions handed to it by its owner (core blocks), ten fast bins for the
// smallest chunks, an unsorted bin, exact-size small bins, sorted large bins
// found through a bit map, a last-remainder chunk and a top chunk.
//
// Chunk layout. The chunk arithmetic is that of a 32-bit machine, kept
// exactly on this 64-bit host so that every size the game was tuned with
// still holds:
//
//   chunk + 0   previous size  (u32; valid only while the previous chunk is free)
//   chunk + 4   size word      (u32; size in bits 3-30, flags below)
//   chunk + 8   data           (8-byte aligned; a free chunk keeps its links here)
//   chunk + 8   previous link  (u32, free chunks in a bin)
//   chunk + 12  next link      (u32, free chunks; the only link of a fast-bin chunk)
//
// Size word flags: bit 0 = the previous chunk is in use; bit 1 is reserved;
// bits 2 and 31 are both set while the chunk waits in a fast bin. A chunk's
// own in-use state is bit 0 of the next chunk. Chunks are multiples of 8 and
// at least 16 bytes, so a request of n bytes takes max(16, (n + 11) & ~7).
// Words are in host byte order: chunks never leave memory.
//
// No host pointer is ever stored in a chunk. A link is a 32-bit value:
//   - a chunk: its signed byte offset from the allocator's base (the first
//     core block's region), always a multiple of 8;
//   - a bin head, which lives in the allocator record rather than in a
//     region: (bin index << 3) | 4;
//   - the end of a fast-bin list: kNullLink (1).
// Every core block of one allocator must therefore lie within 2 GiB either
// side of its base; `AddCore` refuses one that does not. A core block itself
// is at most 2 GiB - 4 KiB, the largest size a size word can hold.
//
// Core block (`CoreBlock`): the first 32 bytes of a region are its header,
// the first chunk begins right after it, and the last 16 bytes are two fence
// chunks of size 8 (the first tells whether the last real chunk is in use,
// the second is always "in use"). So a fresh region of S bytes (a multiple
// of 16) holds one free chunk of S - 48 bytes: 4,048 for a 4,096-byte page.
#pragma once

#include "platform/os/OS.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace QZ::Allocator
{

class GeneralAllocator
{
public:
    // Returns a value nobody reads.
    using ReleaseFunction = unsigned long (*)(GeneralAllocator* allocator, void* region, unsigned long size,
                                              void* context);
    // Asked to make room when a request cannot be met; true means "try again".
    using MallocFailureFunction = bool (*)(GeneralAllocator* allocator, unsigned long requested, unsigned long minimum,
                                           void* context);
    using AssertionFailureFunction = void (*)(GeneralAllocator* allocator, const char* expression, void* context);
    using InitCallbackFunction = void (*)(GeneralAllocator* allocator, bool initialised, void* context);

    // Observers told of every allocator's Init (true) and Shutdown (false).
    struct InitCallbackNode
    {
        InitCallbackFunction mpFunction;
        void* mpContext;
        InitCallbackNode* mpNext;
    };
    static InitCallbackNode* mpInitCallbackNode;

    // The host layout of the 32-byte header at the start of every region.
    // The first chunk is always at header + 32 (regions are 8-aligned).
    struct CoreBlock
    {
        std::uint32_t mSize; // of the whole region, after cutting to pages
        std::uint8_t mReserved;
        std::uint8_t mMayRelease;
        std::uint8_t mReleaseAtShutdown;
        std::uint8_t mMayTrim; // recorded only
        std::uint32_t mNext;   // core-block list, as links (kNullLink at the ends)
        std::uint32_t mPrev;
        ReleaseFunction mpReleaseFunction;
        void* mpReleaseContext;
    };
    static_assert(sizeof(CoreBlock) == 32);

    enum Option : int
    {
        kOptionThreadSafety = 1,
        kOptionCoreExtension = 3,
        kOptionCoreIncrement = 4,
        kOptionMaxFastBinDataSize = 6,
        kOptionTrimThreshold = 7,
        kOptionTopPad = 8,
        kOptionMallocFailureRetryLimit = 13,
        kOptionEnableFastBins = 14,
    };

    // `MallocAligned` flag: first look for a free chunk of exactly the right
    // size that already sits at the right alignment.
    static constexpr unsigned int kFlagAlignedExactFit = 4;

    static constexpr unsigned int kMinChunkSize = 16;
    static constexpr unsigned int kFastBinCount = 10;
    static constexpr unsigned int kBinCount = 128;
    static constexpr unsigned int kMinLargeSize = 512;
    static constexpr unsigned int kCoreHeaderSize = 32;
    static constexpr unsigned int kFenceSize = 16;
    static constexpr unsigned int kPageSize = 4096;
    static constexpr unsigned int kMaxFastBinDataSize = 80;
    static constexpr unsigned int kDefaultFastBinDataSize = 64;
    static constexpr unsigned int kDefaultCoreIncrement = 0x800000;
    static constexpr unsigned int kDefaultTrimThreshold = 0x40000;
    static constexpr unsigned int kDefaultTopPad = 0x10000;
    static constexpr unsigned int kDefaultRetryLimit = 256;
    // Requests above this fail at once: their chunk would not fit a size word.
    static constexpr unsigned long kMaxRequest = 0x7FFF0000ul;

    explicit GeneralAllocator(void* region = nullptr, unsigned long size = 0, bool releaseAtShutdown = false,
                              bool mayTrim = false, ReleaseFunction releaseFunction = nullptr,
                              void* releaseContext = nullptr);
    ~GeneralAllocator();
    GeneralAllocator(const GeneralAllocator&) = delete;
    GeneralAllocator& operator=(const GeneralAllocator&) = delete;

    // Sets the allocator up the first time (or again after Shutdown), then
    // adds the region, if any, as a core block.
    bool Init(void* region = nullptr, unsigned long size = 0, bool releaseAtShutdown = false, bool mayTrim = false,
              ReleaseFunction releaseFunction = nullptr, void* releaseContext = nullptr);
    // Releases every core block that may be released at shutdown and forgets
    // the rest; the allocator owns nothing afterwards.
    void Shutdown();

    // A region must be 8-aligned and hold at least one page; it is cut down
    // to whole pages. Without a region, `size` bytes are obtained from the
    // main heap as core extension does.
    bool AddCore(void* region, unsigned long size, bool releaseAtShutdown, bool mayTrim,
                 ReleaseFunction releaseFunction, void* releaseContext);

    void* Malloc(unsigned long size, unsigned int flags = 0);
    // The result plus `offset` is a multiple of `alignment`.
    void* MallocAligned(unsigned long size, unsigned long alignment, unsigned long offset = 0, unsigned int flags = 0);
    // Zeroes the whole usable part of the chunk. Null when count × size
    // overflows.
    void* Calloc(unsigned long count, unsigned long size);
    void Free(void* pointer);

    // Merges every chunk waiting in the fast bins into its free neighbours.
    void ClearFastBins();
    // The largest chunk size among the top, the highest non-empty bin and the
    // unsorted bin; fast-bin chunks are not looked at.
    unsigned long GetLargestFreeBlock(bool consolidate);
    // Bytes in free chunks, including those waiting in fast bins.
    int GetRuntimeFreeMem() const { return mFreeBytes; }
    bool GetFastBinChunksExist() const { return (mFastLimit & kFastChunksFlag) != 0; }
    // Inline: every free of a heap block asks it, nearly always of a heap
    // with one block.
    CoreBlock* FindCoreBlockForAddress(const void* pointer) const
    {
        const char* address = static_cast<const char*>(pointer);
        for (CoreBlock* block = BlockAt(mCoreHead); block; block = BlockAt(block->mNext))
        {
            const char* begin = reinterpret_cast<const char*>(block);
            if (address >= begin && address < begin + block->mSize)
                return block;
        }
        return nullptr;
    }
    // Hands wholly free core blocks that may be released back to their
    // owners; returns the bytes released. The pad is not used.
    unsigned long TrimCore(unsigned long pad);

    bool SetOption(int option, int value);
    void SetMaxFastBinDataSize(unsigned long bytes);
    void SetMallocFailureFunction(MallocFailureFunction function, void* context);
    void SetAssertionFailureFunction(AssertionFailureFunction function, void* context);
    void SetAllocatorName(const char* name);
    const char* GetAllocatorName() const { return mName; }
    void SetHeapID(std::uint8_t id) { mHeapID = id; }
    std::uint8_t GetHeapID() const { return mHeapID; }

    static void AssertionFailureFunctionDefault(GeneralAllocator* allocator, const char* expression, void* context);
    static unsigned int GetPageSize() { return kPageSize; }

protected:
    // The allocator's recursive lock, biased towards the first thread that
    // takes it: nearly every allocation comes from one thread, and for that
    // thread an uncontended acquire and release are plain stores and loads,
    // with no atomic read-modify-write at all. The bias holder announces
    // itself in mBiasHeld and then looks for revokers; any other thread
    // counts itself a revoker and pays for a heavy barrier, so that of the
    // two sides at least one sees the other (the light half is then only a
    // compiler barrier). Once other threads have taken the lock often, the
    // bias is given up for good and the lock becomes an owner word: one
    // compare-and-swap to acquire, a plain store to release. A thread that
    // finds the owner word taken counts itself among the waiters and blocks
    // on an OS semaphore.
    class PPMMutex
    {
    public:
        void Create()
        {
            mOwner.store(nullptr);
            mWaiters.store(0);
            mBias.store(nullptr);
            mBiasHeld.store(0);
            mBiasOff.store(0);
            mRevoking.store(0);
            mRevocations = 0;
            mHolderRevoking = false;
            mCount = 0;
            OSInitSemaphore(&mWakeUp, 0);
        }

        // The bias holder's outermost acquire, nearly every acquire there is,
        // stays small enough to be inlined; the rest is out of line.
        void Lock()
        {
            OSThread* self = OSGetCurrentThread();
            if (mBias.load(std::memory_order_relaxed) == self && mBiasOff.load(std::memory_order_relaxed) == 0 &&
                mBiasHeld.load(std::memory_order_relaxed) == 0 && mOwner.load(std::memory_order_relaxed) != self)
            {
                mBiasHeld.store(1, std::memory_order_relaxed);
                OSLightFence();
                if (mRevoking.load(std::memory_order_acquire) == 0 && mBiasOff.load(std::memory_order_relaxed) == 0)
                {
                    mCount = 1;
                    return;
                }
                mBiasHeld.store(0, std::memory_order_release);
                LockSlow(self, true);
                return;
            }
            LockSlow(self, false);
        }

        // Only by the thread that holds it.
        void Unlock()
        {
            if (--mCount != 0)
                return;
            OSThread* owner = mOwner.load(std::memory_order_relaxed);
            if (owner == nullptr || owner != OSGetCurrentThread())
            {
                mBiasHeld.store(0, std::memory_order_release);
                return;
            }
            const bool revoked = mHolderRevoking;
            mHolderRevoking = false;
            mOwner.store(nullptr, std::memory_order_release);
            if (revoked)
                mRevoking.fetch_sub(1, std::memory_order_release);
            OSLightFence();
            // One pending wake-up is enough: whoever takes the lock next
            // signals again on its own release while anyone still waits.
            if (mWaiters.load(std::memory_order_relaxed) != 0)
                OSSignalSemaphoreBelow(&mWakeUp, 1);
        }

        // How many times the calling thread holds it.
        int GetCount() const
        {
            OSThread* self = OSGetCurrentThread();
            if (mOwner.load(std::memory_order_relaxed) == self)
                return mCount;
            if (mBias.load(std::memory_order_relaxed) == self && mBiasHeld.load(std::memory_order_relaxed) != 0)
                return mCount;
            return 0;
        }

    private:
        // Other threads' acquisitions after which the bias is not worth
        // their heavy barriers any more.
        static constexpr std::int32_t kRevocationsBeforeUnbiased = 64;

        // `biasTried`: the bias holder has just tried its own way in and must
        // now go through the owner word.
        __attribute__((noinline)) void LockSlow(OSThread* self, bool biasTried)
        {
            OSThread* bias = mBias.load(std::memory_order_relaxed);
            if (bias == nullptr && mBiasOff.load(std::memory_order_relaxed) == 0 &&
                mBias.compare_exchange_strong(bias, self, std::memory_order_relaxed))
                bias = self;
            if (bias == self && mBiasOff.load(std::memory_order_relaxed) == 0)
            {
                if (mBiasHeld.load(std::memory_order_relaxed) != 0)
                {
                    ++mCount;
                    return;
                }
                if (!biasTried && mOwner.load(std::memory_order_relaxed) != self)
                {
                    mBiasHeld.store(1, std::memory_order_relaxed);
                    OSLightFence();
                    if (mRevoking.load(std::memory_order_acquire) == 0 && mBiasOff.load(std::memory_order_relaxed) == 0)
                    {
                        mCount = 1;
                        return;
                    }
                    mBiasHeld.store(0, std::memory_order_release);
                }
            }
            OSThread* owner = mOwner.load(std::memory_order_relaxed);
            if (owner == self)
            {
                ++mCount;
                return;
            }
            const bool revoke = bias != self && mBiasOff.load(std::memory_order_acquire) == 0;
            if (revoke)
            {
                mRevoking.fetch_add(1);
                OSHeavyFence();
            }
            if (owner != nullptr ||
                !mOwner.compare_exchange_strong(owner, self, std::memory_order_acquire, std::memory_order_relaxed))
                LockContended(self);
            // The bias holder may still be inside from before it saw us.
            while (mBiasHeld.load(std::memory_order_acquire) != 0)
                OSYieldThread();
            mCount = 1;
            mHolderRevoking = revoke;
            if (revoke && ++mRevocations >= kRevocationsBeforeUnbiased)
            {
                mBiasOff.store(1, std::memory_order_relaxed);
                // The bias holder must see the bias gone or be seen inside.
                OSHeavyFence();
            }
        }

        void LockContended(OSThread* self)
        {
            mWaiters.fetch_add(1);
            OSHeavyFence();
            for (;;)
            {
                OSThread* expected = nullptr;
                if (mOwner.compare_exchange_strong(expected, self, std::memory_order_acquire,
                                                   std::memory_order_relaxed))
                    break;
                OSWaitSemaphore(&mWakeUp);
            }
            mWaiters.fetch_sub(1, std::memory_order_relaxed);
        }

        std::atomic<OSThread*> mOwner{nullptr};
        std::atomic<std::int32_t> mWaiters{0};
        std::atomic<OSThread*> mBias{nullptr};
        // Written only by the bias holder.
        std::atomic<std::int32_t> mBiasHeld{0};
        std::atomic<std::int32_t> mBiasOff{0};
        std::atomic<std::int32_t> mRevoking{0};
        // Touched only by the holder of the owner word.
        std::int32_t mRevocations = 0;
        bool mHolderRevoking = false;
        std::int32_t mCount = 0;
        OSSemaphore mWakeUp;
    };

    // Held through every public operation; recursive, so an out-of-memory
    // function may call back into the allocator from the same thread.
    class PPMAutoMutex
    {
    public:
        explicit PPMAutoMutex(PPMMutex* mutex) : mpMutex(mutex)
        {
            if (mpMutex)
                mpMutex->Lock();
        }
        ~PPMAutoMutex()
        {
            if (mpMutex)
                mpMutex->Unlock();
        }
        PPMAutoMutex(const PPMAutoMutex&) = delete;
        PPMAutoMutex& operator=(const PPMAutoMutex&) = delete;

    private:
        PPMMutex* mpMutex;
    };

    PPMMutex* GetMutex() const { return mpMutex; }

private:
    using Link = std::uint32_t;

    struct Chunk
    {
        std::uint32_t mPrevSize;
        std::uint32_t mSize;
        Link mPrev;
        Link mNext;
    };

    struct BinHead
    {
        Link mPrev; // the old end
        Link mNext; // the new end
    };

    static constexpr Link kNullLink = 1;
    static constexpr std::uint32_t kPrevInUse = 1;
    static constexpr std::uint32_t kReservedBit = 2;
    static constexpr std::uint32_t kFastMarks = 0x80000004u;
    static constexpr std::uint32_t kSizeMask = 0x7FFFFFF8u;
    static constexpr std::uint32_t kFastChunksFlag = 1;
    static constexpr unsigned int kUnsortedBin = 1;
    static constexpr unsigned int kRecordedOptionCount = 16;

    static constexpr Link BinLink(unsigned int bin) { return (bin << 3) | 4; }

    Chunk* ChunkAt(Link link) const { return reinterpret_cast<Chunk*>(mpBase + static_cast<std::int32_t>(link)); }
    Link LinkOf(const Chunk* chunk) const { return static_cast<Link>(reinterpret_cast<const char*>(chunk) - mpBase); }
    // The two links a link names: a bin head's or a chunk's. Whether a
    // neighbour in a list is its head follows the order of the frees, which
    // no branch predictor can learn, so the address is picked arithmetically.
    Link* LinksOf(Link link)
    {
        return reinterpret_cast<Link*>(mLinkBases[(link >> 2) & 1] +
                                       static_cast<std::uintptr_t>(static_cast<std::int32_t>(link)));
    }
    // A chunk's links lie 8 bytes into it; a bin link (index << 3) | 4 lies
    // 4 bytes past its head's offset in the bin array.
    void SetBase(char* base)
    {
        static_assert(offsetof(Chunk, mPrev) == 8 && offsetof(Chunk, mNext) == 12 && offsetof(BinHead, mNext) == 4);
        mpBase = base;
        mLinkBases[0] = reinterpret_cast<std::uintptr_t>(base) + 8;
        mLinkBases[1] = reinterpret_cast<std::uintptr_t>(mBins) - 4;
    }
    Link& PrevOf(Link link) { return LinksOf(link)[0]; }
    Link& NextOf(Link link) { return LinksOf(link)[1]; }

    static std::uint32_t RequestToSize(unsigned long request)
    {
        return request + 11 < kMinChunkSize ? kMinChunkSize : static_cast<std::uint32_t>((request + 11) & ~7ul);
    }
    static unsigned int LargeBinIndex(std::uint32_t size);
    static std::uint32_t SizeOf(const Chunk* chunk) { return chunk->mSize & kSizeMask; }
    static Chunk* Offset(Chunk* chunk, std::uint32_t bytes)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(chunk) + bytes);
    }
    static Chunk* Back(Chunk* chunk, std::uint32_t bytes)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(chunk) - bytes);
    }
    static void* DataOf(Chunk* chunk) { return reinterpret_cast<char*>(chunk) + 8; }
    static Chunk* ChunkOf(void* data) { return reinterpret_cast<Chunk*>(static_cast<char*>(data) - 8); }
    static bool IsInUse(Chunk* chunk) { return (Offset(chunk, SizeOf(chunk))->mSize & kPrevInUse) != 0; }

    void ResetBins();
    void Unlink(Chunk* chunk);
    void UnlinkFromBin(unsigned int bin, Chunk* chunk);
    void InsertNewEnd(unsigned int bin, Chunk* chunk);
    void FileChunk(Chunk* chunk, std::uint32_t size);
    void MakeTop(Chunk* chunk);
    std::uint32_t TopSize() const { return mpTop ? SizeOf(mpTop) : 0; }
    void* HandOut(Chunk* chunk, std::uint32_t size, std::uint32_t request, bool lastRemainder);
    void* SplitTop(std::uint32_t request);

    void* MallocInternal(unsigned long size);
    void* MallocAfterFailure(unsigned long size, std::uint32_t request);
    void* MallocSearch(std::uint32_t request);
    void* MallocFromBins(std::uint32_t request);
    void* TakeFastChunk(std::uint32_t request);
    bool PutFastChunk(Chunk* chunk, std::uint32_t word);
    void* ExtendCore(std::uint32_t request);
    bool ObtainCore(std::uint32_t request);
    bool AddCoreInternal(void* region, unsigned long size, bool releaseAtShutdown, bool mayTrim,
                         ReleaseFunction releaseFunction, void* releaseContext);
    void* MallocAlignedInternal(unsigned long size, unsigned long alignment, unsigned long offset, unsigned int flags);
    void FreeInternal(Chunk* chunk);
    void FreeToBins(Chunk* chunk, std::uint32_t word);
    Chunk* Merge(Chunk* chunk, std::uint32_t size);
    void Consolidate();
    bool FreeCore(CoreBlock* block, bool shutdown);
    void FindAndSetNewTopChunk();

    CoreBlock* BlockAt(Link link) const
    {
        return link == kNullLink ? nullptr : reinterpret_cast<CoreBlock*>(ChunkAt(link));
    }
    Link BlockLink(const CoreBlock* block) const
    {
        return block ? LinkOf(reinterpret_cast<const Chunk*>(block)) : kNullLink;
    }
    void LinkBlockFront(CoreBlock* block);
    void UnlinkBlock(CoreBlock* block);
    static Chunk* FirstChunk(CoreBlock* block)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(block) + kCoreHeaderSize);
    }
    static Chunk* FirstFence(CoreBlock* block)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(block) + block->mSize - kFenceSize);
    }

    void CreateMutex();
    void RemoveMutex();
    void NotifyObservers(bool initialised);

    std::uint8_t mInitialised = 0;
    std::uint32_t mFastLimit = 0; // largest fast chunk size; bit 0 = some fast bin holds a chunk
    std::uint8_t mFastBinsEnabled = 1;
    Link mFastBins[kFastBinCount];
    BinHead mBins[kBinCount];
    std::uint32_t mBinMap[kBinCount / 32] = {};
    Chunk* mpTop = nullptr; // null is the empty sentinel of size 0
    Chunk* mpLastRemainder = nullptr;
    Link mCoreHead = kNullLink; // newest block
    Link mCoreTail = kNullLink; // oldest block
    char* mpBase = nullptr;
    // What a link is added to for the address of its two links: [0] for a
    // chunk, [1] for a bin head (`SetBase`).
    std::uintptr_t mLinkBases[2] = {};
    std::uint8_t mCoreExtensionEnabled = 1;
    MallocFailureFunction mpMallocFailureFunction = nullptr;
    void* mpMallocFailureContext = nullptr;
    std::uint32_t mRetryLimit = kDefaultRetryLimit;
    AssertionFailureFunction mpAssertionFailureFunction = AssertionFailureFunctionDefault;
    void* mpAssertionFailureContext = nullptr;
    std::uint32_t mTrimThreshold = kDefaultTrimThreshold;
    std::uint32_t mTopPad = kDefaultTopPad;
    std::uint32_t mPageSize = kPageSize;
    std::uint32_t mCoreIncrement = kDefaultCoreIncrement;
    char mName[64] = {};
    std::uint8_t mHeapID = 0;
    PPMMutex* mpMutex = nullptr;
    PPMMutex mMutexStorage;
    std::int32_t mFreeBytes = 0;
    int mRecordedOptions[kRecordedOptionCount] = {};
    bool mObserversToldInit = false;
    bool mObserversToldShutdown = false;
};

} // namespace QZ::Allocator
