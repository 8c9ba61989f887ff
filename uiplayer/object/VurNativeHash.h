// The member table of a script object: open addressing from names, matched
// ignoring ASCII case through their cached 16-bit hash, to counted value
// references, with the `__proto__` and `prototype` links kept beside the
// slots and a word of clip-event handler bits.
//
// A slot is never used (null key record), deleted (the shared empty text) or
// live. Probing never leaves a window of 17 slots around the home slot, so a
// window without room doubles the table. Deleted slots stay until the table
// is rebuilt: a store prefers a never-used slot of its window over them.
#pragma once

#include "uiplayer/value/QZStringC.h"

#include <cstddef>
#include <cstdint>

class VurValue;

struct VurHashItem
{
    QZStringC key;
    VurValue* value;
};

class VurNativeHash
{
public:
    static constexpr int kWindow = 17;

    // The capacity is size rounded up to a power of two (at least 1).
    explicit VurNativeHash(std::int32_t size);
    ~VurNativeHash();
    VurNativeHash(const VurNativeHash&) = delete;
    VurNativeHash& operator=(const VurNativeHash&) = delete;

    // The player's allocation of its non-collected objects: the plain pool,
    // null when it has no memory (the object is then not made).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t, void* block) noexcept { return block; }
    static void operator delete(void*, void*) noexcept {}

    // Caches the hashes of the two link names; once at start-up.
    static void InitHashConstants();

    // A null value unsets; an empty name is ignored. False only when the
    // host refused the slots the store needed: the table is then unchanged.
    bool Set(const QZStringC& name, VurValue* value);
    void Unset(const QZStringC& name);
    VurValue* Lookup(const QZStringC& name) const;

    void SetPrototype(VurValue* value);
    void UnsetPrototype();
    void Set__Proto__(VurValue* value);
    void Unset__Proto__();
    VurValue* GetPrototype() const { return mPrototype; }
    VurValue* Get__Proto__() const { return mProto; }

    // The live slots in slot order.
    VurHashItem* GetFirstItem() const;
    VurHashItem* GetNextItem(VurHashItem* item) const;

    void ClearData();
    void DestroyGCPointers();
    void RegisterReferences(VurValue* owner);
    // Keeps the event bits in step with a handler member of a plain object.
    void UpdateObjectMethods(VurValue* owner, const QZStringC& name, bool remove);

    void SetEventHandler(std::uint32_t bits) { mEventFlags |= bits; }
    void RemoveEventHandler(std::uint32_t bits) { mEventFlags &= ~bits; }
    std::uint32_t EventFlags() const { return mEventFlags; }

    std::int32_t Capacity() const { return mCapacity; }
    bool HasSlots() const { return mSlots != nullptr; }
    // The slot a live member sits in, -1 when absent (for tests of probing).
    int SlotOf(const QZStringC& name) const;
    const VurHashItem* Slots() const { return mSlots; }

    // The event bit of a clip-event member name (exact case), 0 for others.
    static std::uint32_t EventBitOf(const char* name);

private:
    enum class Store
    {
        Stored,
        Full,
    };
    static VurHashItem* NewSlots(std::int32_t capacity);
    static void FreeSlots(VurHashItem* slots, std::int32_t capacity);
    Store StoreIn(VurHashItem* slots, std::int32_t capacity, const QZStringC& name, std::uint16_t hash,
                  VurValue* value) const;
    bool Expand();
    int Find(const QZStringC& name, std::uint16_t hash) const;
    void ReleaseSlots();

    std::int32_t mCapacity;
    VurHashItem* mSlots = nullptr;
    VurValue* mProto = nullptr;
    VurValue* mPrototype = nullptr;
    std::uint32_t mEventFlags = 0;
};
