/*
 * Creates and frees the small script values in memory outside the collector. The undefined value,
 * booleans, lookups and registers are made once by their Initialize, and their Create only hands
 * out pointers to them. Floats and integers are made on demand, and destroyed ones wait on a free
 * list for the next Create. VurRegisterSimpleValueOps connects each type to its way of being
 * destroyed.
 */
#include "uiplayer/value/VurSimpleValues.h"

#include "uiplayer/memory/VurAllocator.h"

#include <new>

VurNone* gpUndefinedValue = nullptr;
VurFloat* VurFloat::spFirstFree = nullptr;
VurInteger* VurInteger::spFirstFree = nullptr;
// Both limits are read when their table is made. Changing one later leaves an existing table as it
// is until Shutdown and a new Initialize.
std::int32_t VurLookup::s_nMaxLookups = 2048;
std::int32_t VurRegister::s_nMaxRegisters = 128;

namespace
{

VurBoolean* sFalse = nullptr;
VurBoolean* sTrue = nullptr;
VurLookup* sLookups = nullptr;
VurRegister* sRegisters = nullptr;

// Gives null when there is no memory, so callers must test the result. FreeValue is the
// counterpart and hands back the same size.
template <typename T, typename... Args>
T* NewValue(Args... args)
{
    void* memory = VurNonGCAlloc(sizeof(T));
    return memory ? new (memory) T(args...) : nullptr;
}

template <typename T>
void FreeValue(T* value)
{
    value->~T();
    VurNonGCFree(value, sizeof(T));
}

// A table of shared values, its size in front of it.
template <typename T>
T* NewTable(std::int32_t count)
{
    if (count <= 0)
        return nullptr;
    auto* table = static_cast<T*>(VurNonGCAllocSaveSize(static_cast<std::uint32_t>(count) * sizeof(T)));
    if (!table)
        return nullptr;
    // Each entry's index is its position, so Create can find it by plain indexing.
    for (std::int32_t k = 0; k < count; ++k)
        new (&table[k]) T(static_cast<std::uint32_t>(k));
    return table;
}

// Takes the entry count from the size saved with the block, not from the limit, which may have
// changed since. Clearing the caller's pointer lets Initialize build a new table.
template <typename T>
void FreeTable(T*& table)
{
    if (!table)
        return;
    const std::uint32_t count = VurNonGCSavedSize(table) / sizeof(T);
    for (std::uint32_t k = 0; k < count; ++k)
        table[k].~T();
    VurNonGCFreeSavedSize(table);
    table = nullptr;
}

// Without a table the size is 0, so the bounds test in Create fails for every index.
template <typename T>
std::uint32_t TableSize(const T* table)
{
    return table ? VurNonGCSavedSize(table) / static_cast<std::uint32_t>(sizeof(T)) : 0;
}

} // namespace

// Adapts the destroy routines to the signature the operations table takes; being a friend, it can
// reach the private Destroy of the number classes.
struct VurSimpleValueOps
{
    static void DeleteNone(VurValue* self) { FreeValue(static_cast<VurNone*>(self)); }
    static void DeleteBoolean(VurValue* self) { FreeValue(static_cast<VurBoolean*>(self)); }
    static void DestroyFloat(VurValue* self) { VurFloat::Destroy(self); }
    static void DestroyInteger(VurValue* self) { VurInteger::Destroy(self); }
};

VurNone::VurNone() : VurValueNoGC(kVurNone)
{
    setIsDefined(false);
    setRefCount(kMaxRefCount);
}

bool VurNone::Initialize()
{
    if (!gpUndefinedValue)
        gpUndefinedValue = NewValue<VurNone>();
    return gpUndefinedValue != nullptr;
}

void VurNone::Shutdown()
{
    if (gpUndefinedValue)
        FreeValue(gpUndefinedValue);
    gpUndefinedValue = nullptr;
}

VurBoolean::VurBoolean(bool value) : VurValueNoGC(kVurBoolean), mValue(value ? 1 : 0)
{
    setRefCount(kMaxRefCount);
}

bool VurBoolean::Initialize()
{
    if (sFalse && sTrue)
        return true;
    // Reached also when an earlier attempt made only one of the two; that one is deleted first, so
    // the assignments below do not lose it.
    Shutdown();
    sFalse = NewValue<VurBoolean>(false);
    sTrue = NewValue<VurBoolean>(true);
    return sFalse && sTrue;
}

void VurBoolean::Shutdown()
{
    for (VurBoolean** cell : {&sFalse, &sTrue})
    {
        if (*cell)
            (*cell)->ForceDelete();
        *cell = nullptr;
    }
}

VurBoolean* VurBoolean::Create(int value)
{
    return value == 1 ? sTrue : sFalse;
}

VurFloat::VurFloat(float value) : VurValueNoGC(kVurFloat), mValue(value) {}

// Adds no reference for the caller. Whoever keeps the number takes one, as VurMovieValues::Resolve
// does.
VurFloat* VurFloat::Create(float value)
{
    if (VurFloat* recycled = spFirstFree)
    {
        recycled->SetReleaseAtEnd();
        // The mark stays set only if the release list really took the value; with no list, or a
        // refused push, it is taken back.
        if (!gpValuesToRelease || !gpValuesToRelease->PushValue(recycled))
            recycled->ClearReleaseAtEnd();
        // The link must be read before the number is written, since both share storage. With A
        // then B on the list, B becomes the head and A carries the new value; the other order
        // would lose B.
        spFirstFree = recycled->mNextFree;
        recycled->mValue = value;
        return recycled;
    }
    return NewValue<VurFloat>(value);
}

// Keeps the memory and overwrites the number with the link, so Value() means nothing until Create
// hands the object out again.
void VurFloat::Destroy(VurValue* self)
{
    auto* value = static_cast<VurFloat*>(self);
    value->mNextFree = spFirstFree;
    spFirstFree = value;
}

void VurFloat::ClearPool()
{
    while (VurFloat* value = spFirstFree)
    {
        // The link is taken out before the value is freed. Numbers still in use are not on the
        // list and stay untouched.
        spFirstFree = value->mNextFree;
        FreeValue(value);
    }
}

int VurFloat::FreeCount()
{
    int count = 0;
    for (VurFloat* value = spFirstFree; value; value = value->mNextFree)
        ++count;
    return count;
}

VurInteger::VurInteger(std::int32_t value) : VurValueNoGC(kVurInteger), mValue(value) {}

// Follows the same steps as VurFloat::Create, with a free list of its own: a destroyed integer is
// never reused as a float.
VurInteger* VurInteger::Create(std::int32_t value)
{
    if (VurInteger* recycled = spFirstFree)
    {
        recycled->SetReleaseAtEnd();
        if (!gpValuesToRelease || !gpValuesToRelease->PushValue(recycled))
            recycled->ClearReleaseAtEnd();
        spFirstFree = recycled->mNextFree;
        // Ends the use of the field as a link, so it comes after the head has moved on.
        recycled->mValue = value;
        return recycled;
    }
    return NewValue<VurInteger>(value);
}

void VurInteger::Destroy(VurValue* self)
{
    auto* value = static_cast<VurInteger*>(self);
    value->mNextFree = spFirstFree;
    spFirstFree = value;
}

void VurInteger::ClearPool()
{
    while (VurInteger* value = spFirstFree)
    {
        spFirstFree = value->mNextFree;
        FreeValue(value);
    }
}

int VurInteger::FreeCount()
{
    int count = 0;
    for (VurInteger* value = spFirstFree; value; value = value->mNextFree)
        ++count;
    return count;
}

VurLookup::VurLookup(std::uint32_t index) : VurValueNoGC(kVurLookup), mIndex(index)
{
    setRefCount(kMaxRefCount);
}

bool VurLookup::Initialize()
{
    if (!sLookups)
        sLookups = NewTable<VurLookup>(s_nMaxLookups);
    return sLookups != nullptr;
}

void VurLookup::Shutdown()
{
    FreeTable(sLookups);
}

VurLookup* VurLookup::Create(std::uint32_t index)
{
    // With the default limit, index 2047 is the last entry and 2048 gives null.
    return index < TableSize(sLookups) ? &sLookups[index] : nullptr;
}

VurRegister::VurRegister(std::uint32_t index) : VurValueNoGC(kVurRegister), mIndex(index)
{
    setRefCount(kMaxRefCount);
}

// Keeps an existing table and succeeds. It fails without memory or with a limit of zero or less.
bool VurRegister::Initialize()
{
    if (!sRegisters)
        sRegisters = NewTable<VurRegister>(s_nMaxRegisters);
    return sRegisters != nullptr;
}

// Pointers handed out by Create point into the table and end with it, so their holders must let go
// first.
void VurRegister::Shutdown()
{
    FreeTable(sRegisters);
}

VurRegister* VurRegister::Create(std::uint32_t index)
{
    return index < TableSize(sRegisters) ? &sRegisters[index] : nullptr;
}

void VurRegisterSimpleValueOps()
{
    VurValueOps shared;
    shared.counted = false;
    shared.deleteThis = VurSimpleValueOps::DeleteNone;
    VurRegisterValueOps(kVurNone, shared);
    shared.deleteThis = VurSimpleValueOps::DeleteBoolean;
    VurRegisterValueOps(kVurBoolean, shared);
    // Table entries die with their table, never one by one.
    shared.deleteThis = nullptr;
    VurRegisterValueOps(kVurLookup, shared);
    VurRegisterValueOps(kVurRegister, shared);

    // Both ways of deleting a number lead to the free list, so even a forced delete only recycles
    // it; ClearPool is what frees the memory.
    VurValueOps number;
    number.deleteThis = VurSimpleValueOps::DestroyFloat;
    number.forceDelete = VurSimpleValueOps::DestroyFloat;
    VurRegisterValueOps(kVurFloat, number);
    number.deleteThis = VurSimpleValueOps::DestroyInteger;
    number.forceDelete = VurSimpleValueOps::DestroyInteger;
    VurRegisterValueOps(kVurInteger, number);
}
