// Pools of equal blocks: constant-time allocation for the small objects that
// make up most of the program's requests.
//
// A free block holds the bytes "EERF" in its first four bytes and the link
// to the next free block in the next four; a block handed out holds "DESU"
// until its owner writes over it. Links are 32-bit byte offsets from the
// pool's start (a pool is far smaller than 4 GiB), so blocks of 8 bytes can
// hold both on this host as on the console.
#pragma once

#include "foundation/thread/ESyncObject.h"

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

private:
    static constexpr std::uint32_t kNullLink = 0xFFFFFFFFu;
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

// A pool shared between threads: every Alloc and Free holds its mutex.
class ProtectedAllocPool : public FastAllocPool
{
public:
    using FastAllocPool::FastAllocPool;

    const char* GetPoolType() const override { return "ProtectedAllocPool"; }

    void* Alloc()
    {
        EAutoMutex lock(mMutex);
        return FastAllocPool::Alloc();
    }

    void Free(void* block)
    {
        if (!block)
            return;
        EAutoMutex lock(mMutex);
        FastAllocPool::Free(block);
    }

private:
    EMutex mMutex;
};
