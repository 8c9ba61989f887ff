// A fixed set of counted value references, as the animation target keeps
// its key and mouse listeners: a count, a capacity and that many slots from
// the non-collected pool, a null slot being free. The capacity is fixed when
// the owner makes the set; an add to a set whose slots are all taken is
// refused rather than probing for ever.
#pragma once

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurValue.h"

#include <cstdint>
#include <new>
#include <type_traits>

template <class T>
class VurValueSet
{
    static_assert(std::is_convertible_v<T, VurValue*>, "a set of value pointers");

public:
    // Null when the pool has no memory.
    static VurValueSet* Create(std::uint16_t capacity)
    {
        void* memory = VurNonGCAlloc(sizeof(VurValueSet));
        if (!memory)
            return nullptr;
        auto* set = new (memory) VurValueSet();
        if (capacity > 0)
        {
            set->mSlots = static_cast<T*>(VurNonGCAlloc(capacity * static_cast<std::uint32_t>(sizeof(T))));
            if (!set->mSlots)
            {
                Destroy(set);
                return nullptr;
            }
            for (std::uint16_t k = 0; k < capacity; ++k)
                set->mSlots[k] = nullptr;
            set->mCapacity = capacity;
        }
        return set;
    }
    // Releases every member and gives the blocks back.
    static void Destroy(VurValueSet* set)
    {
        if (!set)
            return;
        set->Clear();
        if (set->mSlots)
            VurNonGCFree(set->mSlots, set->mCapacity * static_cast<std::uint32_t>(sizeof(T)));
        set->~VurValueSet();
        VurNonGCFree(set, sizeof(VurValueSet));
    }

    bool has(const T value) const
    {
        for (std::uint16_t k = 0; k < mCapacity; ++k)
        {
            if (mSlots[k] == value)
                return true;
        }
        return false;
    }

    // Takes a reference. False, with nothing changed, when every slot is
    // taken (or the value is null).
    bool add(T value)
    {
        if (!value || mCount >= mCapacity)
            return false;
        ++mCount;
        std::uint16_t at = static_cast<std::uint16_t>(mCount % mCapacity);
        while (mSlots[at])
            at = static_cast<std::uint16_t>((at + 1) % mCapacity);
        mSlots[at] = value;
        value->AddRef();
        return true;
    }

    bool remove(const T value)
    {
        if (mCount == 0 || !value)
            return false;
        for (std::uint16_t k = 0; k < mCapacity; ++k)
        {
            if (mSlots[k] != value)
                continue;
            --mCount;
            mSlots[k] = nullptr;
            value->Release();
            return true;
        }
        return false;
    }

    void Clear()
    {
        for (std::uint16_t k = 0; k < mCapacity; ++k)
        {
            T value = mSlots[k];
            mSlots[k] = nullptr;
            if (value)
                value->Release();
        }
        mCount = 0;
    }

    // Reports every member to the registration callback, as an owner's
    // RegisterReferences does.
    void RegisterReferences(VurValue* owner, const char* label)
    {
        if (!VurValue::sReferenceRegistrationCb)
            return;
        for (std::uint16_t k = 0; k < mCapacity; ++k)
        {
            if (mSlots[k])
            {
                VurValue::sReferenceRegistrationCb(owner, mSlots[k], label, 0);
            }
        }
    }

    // The same walk for a replacement pass: a slot the callback leaves
    // without a usable value (null, undefined or a holder not defined) is
    // emptied, and the reference it was given goes.
    void ReplaceReferences(VurValue* owner, const char* label, int kind)
    {
        if (!VurValue::sReferenceRegistrationCb)
            return;
        for (std::uint16_t k = 0; k < mCapacity; ++k)
        {
            if (!mSlots[k])
                continue;
            VurValue* before = mSlots[k];
            VurValue::sReferenceRegistrationCb(owner, mSlots[k], label, kind);
            VurValue* now = mSlots[k];
            if (now == before)
                continue;
            if (now && now->getIsDefined())
                continue;
            mSlots[k] = nullptr;
            --mCount;
            if (now)
                now->Release();
        }
    }

    std::uint16_t Count() const { return mCount; }
    std::uint16_t Capacity() const { return mCapacity; }
    T At(std::uint16_t k) const { return k < mCapacity ? mSlots[k] : nullptr; }
    bool IsFull() const { return mCount >= mCapacity; }

    // Whether the host was already told that this set turned a member away.
    bool toldFull = false;

private:
    VurValueSet() = default;
    ~VurValueSet() = default;

    std::uint16_t mCount = 0;
    std::uint16_t mCapacity = 0;
    T* mSlots = nullptr;
};
