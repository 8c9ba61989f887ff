// The script array: a growable vector of counted value references that is
// also a script object, so it carries named members too. Storage is a block
// of the non-collected pool whose capacity is 0 or a power of two from 8;
// "length" and twelve methods are answered natively.
#pragma once

#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/QZStringC.h"

#include <cstdint>

class VurArray : public VurObject
{
public:
    static constexpr int kType = kVurArray;
    // An index a script may name; past it a store is refused, so a name like
    // "2000000000" cannot ask the pool for gigabytes.
    static constexpr std::int32_t kMaxIndex = 1 << 24;

    VurArray() : VurObject(kType, 8) {}
    static VurArray* Create() { return VurCreateGC<VurArray>(); }

    // The slot itself (possibly null) below the length, else undefined.
    VurValue* GetAt(std::int32_t index) const;
    // Below the capacity, a non-null value: referenced, the old one released.
    void SetAt(std::int32_t index, VurValue* value);
    // A negative index, or one at or past kMaxIndex, is ignored, as is a
    // store the pool has no room to grow for. False when nothing was stored.
    bool set(std::int32_t index, VurValue* value);
    // Undefined outside the elements and for an empty slot.
    VurValue* get(std::int32_t index) const;
    // Room for `count` slots; false, with the storage unchanged, when the
    // count is past kMaxIndex or the pool has no memory.
    bool _reserve(std::int32_t count);
    // The elements' texts joined by the separator; an empty slot adds nothing.
    void toString(QZStringC& out, const char* separator) const;

    std::int32_t Length() const { return mLength; }
    std::int32_t Capacity() const { return mCapacity; }
    // Drops the element references and the storage.
    void ClearElements();

    static void RegisterOps();
    static void CleanNativeFunctions();

    // The native methods, for the classes that hand arrays out.
    friend struct VurArrayMethods;

private:
    // Stores into a slot below the capacity, null allowed.
    void Replace(std::int32_t index, VurValue* value);

    VurValue** mStorage = nullptr;
    std::int32_t mCapacity = 0;
    std::int32_t mLength = 0;
};

// How a sort calls a script's compare function from native code: in a fresh
// execution setup, with the function's defining clip as this and a then b as
// its two arguments; the answer is the integer of its result. The interpreter
// installs it; without one every comparison is equal and a compare sort
// leaves the order as it was.
using VurSortCompareCaller = int (*)(VurValue* function, VurValue* a, VurValue* b);
void VurSetSortCompareCaller(VurSortCompareCaller caller);
