// The collected values that keep named members: the value header, then the
// member table. Every class here is allocated from the collected pool at
// exactly its type's size entry, which is how the collector's walk steps
// over it.
#pragma once

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/value/VurValue.h"

#include <new>
#include <utility>

class VurValueWithHash : public VurValueGC
{
public:
    VurValueWithHash(int type, std::int32_t tableSize) : VurValueGC(type), mHash(tableSize) {}

    VurNativeHash& Hash() { return mHash; }
    const VurNativeHash& Hash() const { return mHash; }

    // The operations every class with a member table starts from: collected,
    // its table reported and dropped, its block returned at its type's size.
    static VurValueOps BaseOps();

    ~VurValueWithHash() = default;

private:
    VurNativeHash mHash;
};

// A new collected value of class T (whose type code is T::kType); null when
// the pool has no memory.
template <class T, class... Args>
T* VurCreateGC(Args&&... args)
{
    static_assert(sizeof(T) <= VurValueSizesByVType[T::kType], "the class outgrew its size entry");
    void* block = gpGCPoolManager ? gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[T::kType]) : nullptr;
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

// Destroys a collected value of class T and returns its block.
template <class T>
void VurDeleteGC(VurValue* self)
{
    const int type = self->getVtblIndex();
    static_cast<T*>(self)->~T();
    gpGCPoolManager->DeallocateVurValueGC(self, VurValueSizesByVType[type]);
}

// The member table of any value that has one, else null.
VurNativeHash* VurHashOf(VurValue* value);

// A walk along `__proto__` links from a value. It ends at a null link, at a
// value without a member table, and where a script has pointed a link back
// into the chain: a second cursor at half speed meets the first one there.
class VurProtoWalk
{
public:
    explicit VurProtoWalk(VurValue* start) : mAt(start), mSlow(start) {}
    VurValue* Current() const { return mAt; }
    // The current value's `__proto__`, or null at the end of the chain.
    VurValue* Advance();

private:
    VurValue* mAt;
    VurValue* mSlow;
    unsigned mSteps = 0;
};
