/*
 * Runs the life of a script value: each operation looks up the table entry for the type code in
 * the header and either calls its callback or takes the default path. The constructor queues a new
 * value at count 0, AddRef and Release move the count, and a value that falls back to 0 is queued
 * again or destroyed at once. ReleaseValues later drains that queue, keeping what has gained a
 * reference. Operations must be registered before the first value of a type is made, since Init
 * reads them.
 */
#include "uiplayer/value/VurValue.h"

#include "uiplayer/memory/VurAllocator.h"

#include <cstring>
#include <new>

VurValueVector* gpValuesToRelease = nullptr;
bool sbSuspendRefcountDeletions = false;

namespace
{

// Entries nobody registers keep the struct defaults: counted, not collected, and with null
// callbacks that the dispatchers below skip.
VurValueOps sOps[kVurTypeCount];

constexpr std::uint32_t kLiveBit = 0x80000000u;

} // namespace

void VurRegisterValueOps(int type, const VurValueOps& ops)
{
    if (type >= 0 && type < kVurTypeCount)
        sOps[type] = ops;
}

const VurValueOps& VurGetValueOps(int type)
{
    // Codes outside the table share entry 0. The 7-bit type field reads back signed, so a stored
    // 64 returns as -64 and lands here too.
    return sOps[type >= 0 && type < kVurTypeCount ? type : 0];
}

bool VurIsExemptFromRelease(int type)
{
    return type == kVurNativeFunction || type == kVurPrototype || type == kVurExtensionObject ||
           type == kVurScriptFunction1 || type == kVurScriptFunction2;
}

void VurValue::Init(int type)
{
    // A collected value's block came marked live from its pool; the header
    // is written whole here, so the mark is written back as it was.
    mHeader = VurGetValueOps(type).garbageCollected ? kLiveBit : 0;
    setVtblIndex(type);
    setIsDefined(true);
    SetAllowDelayedDeletion(true);
}

VurValue::VurValue(int type)
{
    // Must come before the queue mark, because Init overwrites the whole header.
    Init(type);
    // These types start at count 0 without being queued, so a release pass cannot destroy one
    // before its first reference is taken.
    if (VurIsExemptFromRelease(type))
        return;
    SetReleaseAtEnd();
    // A value the list cannot take is not queued (the pool has reported why).
    if (!gpValuesToRelease || !gpValuesToRelease->PushValue(this))
        ClearReleaseAtEnd();
}

VurValue::VurValue(int type, CIHOnlyTag)
{
    Init(type);
    // With this bit clear, the counted path in Release destroys at zero instead of queueing.
    SetAllowDelayedDeletion(false);
}

void VurValue::setRefCount(std::uint32_t count)
{
    // The count sticks at the field's limit: adding 1 to 4095 asks for 4096, stores 4095 and sets
    // the flag that Release checks.
    if (count > kMaxRefCount)
    {
        count = kMaxRefCount;
        SetMaxRefCountHit(true);
    }
    mHeader = (mHeader & ~(0xfffu << 14)) | (count << 14);
}

void VurValue::incGCRoot()
{
    if (getGCRoot() < kMaxGCRoot)
        setGCRoot(getGCRoot() + 1);
}

void VurValue::decGCRoot()
{
    if (getGCRoot() > 0)
        setGCRoot(getGCRoot() - 1);
}

std::uint32_t VurValue::IncrementVurValue()
{
    setRefCount(getRefCount() + 1);
    return getRefCount();
}

int VurValue::DecrementVurValue()
{
    // Writes the field directly, bypassing the clamp: 1 becomes 0, while 0 returns -1 and stores
    // 4095 without setting the saturation flag.
    const int count = static_cast<int>(getRefCount()) - 1;
    mHeader = (mHeader & ~(0xfffu << 14)) | ((static_cast<std::uint32_t>(count) & 0xfffu) << 14);
    return count;
}

void VurValue::AddRef()
{
    if (VurGetValueOps(getVtblIndex()).counted)
        IncrementVurValue();
}

void VurValue::Release()
{
    const VurValueOps& ops = VurGetValueOps(getVtblIndex());
    if (ops.release)
    {
        ops.release(this);
        return;
    }
    if (!ops.counted)
        return;
    // Only the step from 1 to 0 goes further; a wrapped -1 also returns here.
    if (DecrementVurValue() != 0)
        return;
    if (sbSuspendRefcountDeletions && ops.garbageCollected)
        return;
    // A saturated count has lost track of some references, so zero proves nothing. Putting 4095
    // back keeps the value from being freed by counting.
    if (GetMaxRefCountHit())
    {
        setRefCount(kMaxRefCount);
        return;
    }
    if (GetAllowDelayedDeletion())
    {
        // Already on the list from its birth or an earlier release; a second entry would make the
        // drain touch a destroyed value.
        if (IsReleaseAtEnd())
            return;
        SetReleaseAtEnd();
        if (gpValuesToRelease && gpValuesToRelease->PushValue(this))
            return;
        // The push failed, so the mark must not claim a list entry; the value is destroyed now.
        ClearReleaseAtEnd();
    }
    ForceDelete();
}

void VurValue::DeleteThis()
{
    if (auto deleteThis = VurGetValueOps(getVtblIndex()).deleteThis)
        deleteThis(this);
}

void VurValue::ForceDelete()
{
    const VurValueOps& ops = VurGetValueOps(getVtblIndex());
    if (ops.forceDelete)
    {
        ops.forceDelete(this);
        return;
    }
    // The value's contents are let go while its block is still valid; DeleteThis comes last
    // because it may give the block back.
    PreDestroy();
    DestroyGCPointers();
    DeleteThis();
}

void VurValue::PreDestroy()
{
    if (auto preDestroy = VurGetValueOps(getVtblIndex()).preDestroy)
        preDestroy(this);
}

void VurValue::DestroyGCPointers()
{
    if (auto destroy = VurGetValueOps(getVtblIndex()).destroyGCPointers)
        destroy(this);
}

void VurValue::RegisterReferences()
{
    if (auto registerReferences = VurGetValueOps(getVtblIndex()).registerReferences)
        registerReferences(this);
}

bool VurValue::IsGarbageCollected() const
{
    return VurGetValueOps(getVtblIndex()).garbageCollected;
}

VurValue* VurValue::objectMemberLookup(VurValue* receiver, const QZStringC* name)
{
    auto lookup = VurGetValueOps(getVtblIndex()).objectMemberLookup;
    return lookup ? lookup(this, receiver, name) : nullptr;
}

bool VurValue::objectMemberSet(VurValue* receiver, const QZStringC* name, VurValue* value)
{
    auto set = VurGetValueOps(getVtblIndex()).objectMemberSet;
    return set ? set(this, receiver, name, value) : false;
}

void* VurValue::GetNativeHashVirtual()
{
    auto hash = VurGetValueOps(getVtblIndex()).getNativeHash;
    return hash ? hash(this) : nullptr;
}

bool VurValue::ContainsNativeHashVirtual() const
{
    return VurGetValueOps(getVtblIndex()).containsNativeHash;
}

int VurValue::GetHasClass() const
{
    auto get = VurGetValueOps(getVtblIndex()).getHasClass;
    return get ? get(this) : 0;
}

void VurValue::SetHasClass(int hasClass)
{
    if (auto set = VurGetValueOps(getVtblIndex()).setHasClass)
        set(this, hasClass);
}

bool VurValue::CanCreateScriptObject() const
{
    // Decided by type code alone, so an undefined value of a listed type also passes.
    switch (getVtblIndex())
    {
    case kVurString:
    case kVurNativeFunction:
    case kVurArray:
    case kVurScriptColour:
    case kVurObject:
    case kVurDate:
    case kVurMovieClip:
    case kVurXml:
    case kVurTextFormat:
    case kVurError:
    case kVurStringObject:
    case kVurScriptFunction1:
    case kVurScriptFunction2:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------

VurValueVector* VurValueVector::Create(std::int32_t capacity)
{
    // Growth doubles the capacity, and doubling 0 would never make room.
    if (capacity < 1)
        capacity = 1;
    void* memory = VurNonGCAlloc(sizeof(VurValueVector));
    if (!memory)
        return nullptr;
    auto* vector = new (memory) VurValueVector();
    vector->mValues = static_cast<VurValue**>(VurNonGCAlloc(static_cast<std::uint32_t>(capacity) * sizeof(VurValue*)));
    if (!vector->mValues)
    {
        Destroy(vector);
        return nullptr;
    }
    vector->mCapacity = capacity;
    return vector;
}

void VurValueVector::Destroy(VurValueVector* vector)
{
    if (!vector)
        return;
    // The array goes first, while the vector still holds its pointer and size. Values still listed
    // are not released.
    VurNonGCFree(vector->mValues, static_cast<std::uint32_t>(vector->mCapacity) * sizeof(VurValue*));
    vector->~VurValueVector();
    VurNonGCFree(vector, sizeof(VurValueVector));
}

bool VurValueVector::PushValue(VurValue* value)
{
    if (IsVectorFull())
    {
        // Doubling, not dropping: a value the list cannot hold would leak.
        if (mCapacity > 0x3fffffff / static_cast<std::int32_t>(sizeof(VurValue*)))
            return false;
        // The limit above keeps the new byte size within 31 bits: with 8-byte pointers, at most
        // 134217727 entries double to 2147483632 bytes.
        const std::int32_t capacity = mCapacity * 2;
        auto* values = static_cast<VurValue**>(VurNonGCAlloc(static_cast<std::uint32_t>(capacity) * sizeof(VurValue*)));
        if (!values)
            return false;
        std::memcpy(values, mValues, static_cast<std::size_t>(mCount) * sizeof(VurValue*));
        VurNonGCFree(mValues, static_cast<std::uint32_t>(mCapacity) * sizeof(VurValue*));
        mValues = values;
        mCapacity = capacity;
    }
    mValues[mCount++] = value;
    return true;
}

VurValue* VurValueVector::PopValue()
{
    return mCount > 0 ? mValues[--mCount] : nullptr;
}

void VurValueVector::ReleaseValues()
{
    // Destroying one value may queue others: they are released in this pass.
    while (VurValue* value = PopValue())
    {
        // Someone took a reference since queueing. Clearing the mark lets a later drop to 0 queue
        // the value again.
        if (value->getRefCount() > 0)
            value->ClearReleaseAtEnd();
        else
            value->ForceDelete();
    }
}
