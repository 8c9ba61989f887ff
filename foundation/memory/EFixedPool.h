// A pool of equal blocks over storage its owner supplies: constant-time
// allocation with no heap traffic. Each free block's first word links to the
// next free block.
#pragma once

#include <cstddef>
#include <cstring>

class EFixedPool
{
public:
    EFixedPool() = default;
    // Frees the storage pointer to the main heap when one was set; Init
    // never sets it, the owner keeps its storage.
    ~EFixedPool();
    EFixedPool(const EFixedPool&) = delete;
    EFixedPool& operator=(const EFixedPool&) = delete;

    // Threads count blocks of blockSize bytes so that the first block is
    // handed out first. Does nothing for null storage, a count below 1, or
    // blocks too small to hold the link.
    void Init(int blockSize, int count, void* storage);
    // Null when every block is in use (counted as a failed allocation).
    // Inline: the tree machine takes and gives back blocks on every call.
    void* Alloc()
    {
        void* block = mpFreeList;
        if (!block)
        {
            ++mFailedCount;
            return nullptr;
        }
        mpFreeList = ReadLink(block);
        ++mAllocCount;
        ++mUsedBlocks;
        --mFreeBlocks;
        return block;
    }
    // The most recently freed block is handed out next; null is ignored.
    void Free(void* block)
    {
        if (!block)
            return;
        WriteLink(block, mpFreeList);
        mpFreeList = block;
        ++mFreeCount;
        --mUsedBlocks;
        ++mFreeBlocks;
    }

    int GetAllocCount() const { return mAllocCount; }
    int GetFreeCount() const { return mFreeCount; }
    int GetFailedCount() const { return mFailedCount; }
    int GetUsedBlocks() const { return mUsedBlocks; }
    int GetFreeBlocks() const { return mFreeBlocks; }
    int GetCapacity() const { return mCapacity; }

private:
    // Links are read and written bytewise: the owner's storage need not be
    // aligned for a pointer.
    static void* ReadLink(const void* block)
    {
        void* next;
        std::memcpy(&next, block, sizeof(next));
        return next;
    }
    static void WriteLink(void* block, void* next) { std::memcpy(block, &next, sizeof(next)); }

    void* mpFreeList = nullptr;
    void* mpStorage = nullptr;
    int mAllocCount = 0;
    int mFreeCount = 0;
    int mFailedCount = 0;
    int mUsedBlocks = 0;
    int mFreeBlocks = 0;
    int mCapacity = 0;
};

// A fixed pool carrying the storage of N elements of T in the object itself.
template <typename T, int N>
class TFixedPool : public EFixedPool
{
    static constexpr std::size_t kAlignment = alignof(T) > alignof(void*) ? alignof(T) : alignof(void*);
    static constexpr std::size_t kSize = sizeof(T) > sizeof(void*) ? sizeof(T) : sizeof(void*);

public:
    static constexpr int kBlockSize = static_cast<int>((kSize + kAlignment - 1) / kAlignment * kAlignment);

    TFixedPool() { Init(kBlockSize, N, mStorage); }

private:
    alignas(kAlignment) unsigned char mStorage[static_cast<std::size_t>(N) * kBlockSize];
};
