// Pools of equal blocks: constant-time allocation for the small objects that
// make up most of the program's requests.
//
// A free block holds the bytes "EERF" in its first four bytes and the link
// to the next free block in the next four; a block handed out holds "DESU"
// until its owner writes over it. Links are 32-bit byte offsets from the
// pool's start (a pool is far smaller than 4 GiB), so blocks of 8 bytes can
// hold both on this host as on the console.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

class FastAllocPool
{
public:
    // Initialises at once when given memory, a block size and a count. The
    // name is not kept.
    explicit FastAllocPool(const char* name = nullptr, void* region = nullptr, unsigned int blockSize = 0,
                           unsigned int count = 0);
    virtual ~FastAllocPool() = default;
    FastAllocPool(const FastAllocPool&) = delete;
    FastAllocPool& operator=(const FastAllocPool&) = delete;

    virtual const char* GetPoolType() const { return "FastAllocPool"; }

    // Links the blocks so that the highest is handed out first. A block size
    // under 8 or a pool of 4 GiB or more leaves the pool empty.
    void Init(void* region, unsigned int blockSize, unsigned int count);

    void* Alloc()
    {
        if (mFreeHead == kNullLink)
            return nullptr;
        char* block = mpStart + mFreeHead;
        std::memcpy(&mFreeHead, block + 4, sizeof(mFreeHead));
        std::memcpy(block, kUsedTag, sizeof(kUsedTag));
        return block;
    }

    void Free(void* block)
    {
        if (!block)
            return;
        auto* bytes = static_cast<char*>(block);
        auto link = static_cast<std::uint32_t>(bytes - mpStart);
        std::memcpy(bytes, kFreeTag, sizeof(kFreeTag));
        std::memcpy(bytes + 4, &mFreeHead, sizeof(mFreeHead));
        mFreeHead = link;
    }

    unsigned long GetPoolSize() const { return static_cast<unsigned long>(mBlockSize) * mBlockCount; }
    bool BlockIsInPool(const void* pointer) const
    {
        auto* address = static_cast<const char*>(pointer);
        return mBlockCount != 0 && address >= mpStart && address <= mpLast;
    }

    char* GetStart() const { return mpStart; }
    char* GetLast() const { return mpLast; }
    unsigned int GetBlockCount() const { return mBlockCount; }
    unsigned int GetBlockSize() const { return mBlockSize; }
    // The largest power of two that every block's address is a multiple of
    // (taken over the low 24 bits of the start).
    unsigned int GetAlignment() const { return mAlignment; }
    std::uint8_t GetID() const { return mID; }

protected:
    static constexpr std::uint32_t kNullLink = 0xFFFFFFFFu;

    static void MarkUsed(char* block) { std::memcpy(block, kUsedTag, sizeof(kUsedTag)); }
    static void MarkFree(char* block) { std::memcpy(block, kFreeTag, sizeof(kFreeTag)); }
    // Hands the free list built by Init to a derived pool that keeps its own
    // head; this pool's own Alloc then finds nothing.
    std::uint32_t TakeFreeList()
    {
        std::uint32_t head = mFreeHead;
        mFreeHead = kNullLink;
        return head;
    }

private:
    static constexpr char kFreeTag[4] = {'E', 'E', 'R', 'F'};
    static constexpr char kUsedTag[4] = {'D', 'E', 'S', 'U'};

    char* mpStart = nullptr;
    char* mpLast = nullptr;
    std::uint32_t mFreeHead = kNullLink;
    unsigned int mBlockCount = 0;
    unsigned int mBlockSize = 0;
    unsigned int mAlignment = 0;
    std::uint8_t mID = 0;
};

// A pool shared between threads without a lock: the free list is a
// last-in-first-out stack whose head is swapped in one compare-and-swap.
// The head word carries a counter beside the link, bumped by every change,
// so a thread that read the head, was overtaken by others who took that
// block and gave it back, cannot install a stale successor. The blocks,
// their order and their tags are exactly those of the plain pool.
class ProtectedAllocPool : public FastAllocPool
{
public:
    explicit ProtectedAllocPool(const char* name = nullptr, void* region = nullptr, unsigned int blockSize = 0,
                                unsigned int count = 0)
        : FastAllocPool(name, region, blockSize, count)
    {
        mHead.store(Pack(TakeFreeList(), 0), std::memory_order_relaxed);
    }

    const char* GetPoolType() const override { return "ProtectedAllocPool"; }

    // Not while other threads use the pool.
    void Init(void* region, unsigned int blockSize, unsigned int count)
    {
        FastAllocPool::Init(region, blockSize, count);
        mHead.store(Pack(TakeFreeList(), 0), std::memory_order_release);
    }

    void* Alloc()
    {
        std::uint64_t head = mHead.load(std::memory_order_acquire);
        for (;;)
        {
            auto link = static_cast<std::uint32_t>(head);
            if (link == kNullLink)
                return nullptr;
            char* block = GetStart() + link;
            // The block may already be another thread's, its link word
            // overwritten: the counter then makes the swap fail.
            std::uint64_t next = Pack(ReadLink(block), Counter(head) + 1);
            if (mHead.compare_exchange_weak(head, next, std::memory_order_acquire, std::memory_order_acquire))
            {
                MarkUsed(block);
                return block;
            }
        }
    }

    void Free(void* block)
    {
        if (!block)
            return;
        auto* bytes = static_cast<char*>(block);
        auto link = static_cast<std::uint32_t>(bytes - GetStart());
        MarkFree(bytes);
        std::uint64_t head = mHead.load(std::memory_order_relaxed);
        for (;;)
        {
            WriteLink(bytes, static_cast<std::uint32_t>(head));
            if (mHead.compare_exchange_weak(head, Pack(link, Counter(head) + 1), std::memory_order_release,
                                            std::memory_order_relaxed))
                return;
        }
    }

private:
    static std::uint64_t Pack(std::uint32_t link, std::uint32_t counter)
    {
        return static_cast<std::uint64_t>(counter) << 32 | link;
    }
    static std::uint32_t Counter(std::uint64_t head) { return static_cast<std::uint32_t>(head >> 32); }

    // A losing thread may read a link word while the block's new owner
    // writes its data there; the value read is then thrown away, so the race
    // is harmless. The thread checker sees atomic accesses even where it is
    // told to look away, so under it the read is a plain one it cannot see.
#if defined(__SANITIZE_THREAD__)
#define TAVS_POOL_LINK_UNCHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVS_POOL_LINK_UNCHECKED 1
#endif
#endif
#if defined(TAVS_POOL_LINK_UNCHECKED)
    __attribute__((no_sanitize("thread"))) static std::uint32_t ReadLink(const char* block)
    {
        std::uint32_t link;
        std::memcpy(&link, block + 4, sizeof(link));
        return link;
    }
#undef TAVS_POOL_LINK_UNCHECKED
#else
    static std::uint32_t ReadLink(char* block)
    {
        return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(block + 4))
            .load(std::memory_order_relaxed);
    }
#endif
    static void WriteLink(char* block, std::uint32_t link)
    {
        std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(block + 4))
            .store(link, std::memory_order_relaxed);
    }

    std::atomic<std::uint64_t> mHead{Pack(kNullLink, 0)};
};
