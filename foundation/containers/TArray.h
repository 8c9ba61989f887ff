// The engine's growable array. An allocator policy names the heap its storage
// comes from, so that arrays owned by a loaded resource are charged to that
// resource type's heap and freed with it.
#pragma once

#include "foundation/memory/QZHeap.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Each policy hands out and takes back the storage of whole arrays. Alloc is
// for element types content with the heaps' 8-byte alignment, AllocAligned
// for those that need more.
namespace TArrayDetail
{
template <QZHeap* (*Heap)()>
struct HeapPolicy
{
    static void* Alloc(unsigned long size) { return Heap()->MallocAlignedWrapper(size, 8, 0, 0); }
    static void* AllocAligned(unsigned long size, unsigned long alignment)
    {
        return Heap()->MallocAlignedWrapper(size, alignment, 0, 0);
    }
    static void Free(void* storage)
    {
        if (storage)
            Heap()->Free(storage);
    }
};
} // namespace TArrayDetail

struct TArrayDefaultAllocator
{
    static void* Alloc(unsigned long size) { return MainHeap()->MallocWrapper(size, 0); }
    static void* AllocAligned(unsigned long size, unsigned long alignment)
    {
        return MainHeap()->MallocAlignedWrapper(size, alignment, 0, 0);
    }
    static void Free(void* storage)
    {
        if (storage)
            MainHeap()->Free(storage);
    }
};

// The heaps of the model, animation, character and sound-event resources.
struct TArrayERModelAllocator : TArrayDetail::HeapPolicy<&ModelHeap>
{
};
struct TArrayERAnimAllocator : TArrayDetail::HeapPolicy<&AnimationHeap>
{
};
struct TArrayERCharacterAllocator : TArrayDetail::HeapPolicy<&ResourceHeap>
{
};
struct TArrayERSoundEventAllocator : TArrayDetail::HeapPolicy<&AudioHeap>
{
};

template <typename T, typename Allocator = TArrayDefaultAllocator>
class TArray
{
public:
    TArray() = default;
    ~TArray() { Deallocate(); }
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;

    int GetSize() const { return mCount; }
    int GetCapacity() const { return mCapacity; }
    T* GetData() { return mpData; }
    const T* GetData() const { return mpData; }
    // Unchecked, like a plain array: the index must be below GetSize().
    T& operator[](int index) { return mpData[index]; }
    const T& operator[](int index) const { return mpData[index]; }

    // Makes room for n elements at index and copies them from source, which
    // may lie inside this array. Fails, changing nothing, for an index
    // outside 0..GetSize(), a negative n, or storage that cannot be had.
    bool Insert(const T* source, int index, int n)
    {
        if (n < 0 || index < 0 || index > mCount || (n > 0 && !source))
            return false;
        if (n == 0)
            return true;
        if (Overlaps(source, n))
        {
            // Growing or shifting would move the very elements being copied.
            TArray copy;
            return copy.Insert(source, 0, n) && Insert(copy.mpData, index, n);
        }
        if (n > kMaxCount - mCount)
            return false;
        int oldCount = mCount;
        int newCount = oldCount + n;
        if (newCount > mCapacity)
        {
            if (!SetSize(newCount, CapacityFor(newCount)))
                return false;
        }
        else
        {
            Construct(mpData + oldCount, n);
            mCount = newCount;
        }
        if (index != oldCount)
            CopyReverse(mpData + index + n, mpData + index, oldCount - index);
        Copy(mpData + index, source, n);
        return true;
    }

    bool Add(const T& element) { return Insert(&element, mCount, 1); }

    // Sets the count, and the capacity when it differs; a capacity of 0 means
    // the count. Fails, changing nothing, for a negative figure, a capacity
    // below the count, or storage that cannot be had.
    bool SetSize(int count, int capacity = 0)
    {
        if (count < 0 || capacity < 0)
            return false;
        if (capacity == 0)
            capacity = count;
        if (capacity < count)
            return false;
        if (capacity == 0)
        {
            Deallocate();
            return true;
        }
        if (capacity != mCapacity)
        {
            if (static_cast<unsigned long>(capacity) > kMaxBytes / sizeof(T))
                return false;
            T* storage = Allocate(static_cast<unsigned long>(capacity) * sizeof(T));
            if (!storage)
                return false;
            int kept = count < mCount ? count : mCount;
            if (mpData)
            {
                Construct(storage, kept);
                for (int i = 0; i < kept; ++i)
                    storage[i] = std::move(mpData[i]);
                Destruct(mpData, mCount);
                Allocator::Free(mpData);
            }
            mpData = storage;
            mCapacity = capacity;
            mCount = kept;
        }
        if (count < mCount)
            Destruct(mpData + count, mCount - count);
        else
            Construct(mpData + mCount, count - mCount);
        mCount = count;
        return true;
    }

    void Deallocate()
    {
        if (mpData)
        {
            Destruct(mpData, mCount);
            Allocator::Free(mpData);
        }
        mpData = nullptr;
        mCount = 0;
        mCapacity = 0;
    }

    void RemoveAll() { Deallocate(); }

    // For arrays of pointers to main-heap blocks that the array owns.
    void FreeAll()
    {
        static_assert(std::is_pointer_v<T>, "FreeAll frees pointer elements");
        for (int i = 0; i < mCount; ++i)
        {
            if (mpData[i])
                MainHeap()->Free(const_cast<void*>(static_cast<const void*>(mpData[i])));
        }
        RemoveAll();
    }

    // Default-construction leaves plain numbers as they are, as new T does.
    static void Construct(T* elements, int n)
    {
        for (int i = 0; i < n; ++i)
            ::new (static_cast<void*>(elements + i)) T;
    }
    static void Destruct(T* elements, int n)
    {
        for (int i = 0; i < n; ++i)
            elements[i].~T();
    }
    static void Copy(T* destination, const T* source, int n)
    {
        for (int i = 0; i < n; ++i)
            destination[i] = source[i];
    }
    // Last to first, for overlapping moves towards the end; the elements
    // left behind are assigned over next, so they may be moved from.
    static void CopyReverse(T* destination, T* source, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            destination[i] = std::move(source[i]);
    }

private:
    static constexpr int kMaxCount = 1 << 30;
    static constexpr unsigned long kMaxBytes = 1ul << 40;
    static constexpr bool kNeedsAlignment = alignof(T) > 8;

    static int CapacityFor(int count)
    {
        int capacity = 1;
        while (capacity < count)
            capacity <<= 1;
        return capacity;
    }

    static T* Allocate(unsigned long bytes)
    {
        void* storage;
        if constexpr (kNeedsAlignment)
            storage = Allocator::AllocAligned(bytes, alignof(T));
        else
            storage = Allocator::Alloc(bytes);
        return static_cast<T*>(storage);
    }

    bool Overlaps(const T* source, int n) const
    {
        auto first = reinterpret_cast<std::uintptr_t>(source);
        auto last = reinterpret_cast<std::uintptr_t>(source + n);
        auto begin = reinterpret_cast<std::uintptr_t>(mpData);
        auto end = reinterpret_cast<std::uintptr_t>(mpData + mCapacity);
        return mpData && first < end && last > begin;
    }

    T* mpData = nullptr;
    int mCount = 0;
    int mCapacity = 0;
};
