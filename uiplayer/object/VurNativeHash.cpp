/*
 * Stores a script object's members in a lazily allocated slot array and owns one reference to each
 * value and link. Storing and finding share the same probing order, which is what lets a search
 * stop at the first never-used slot. The two link names are recognised before a store, so they
 * take no slot. A full window makes the table move to a larger array. References are released only
 * after the table has dropped its own pointer, because a release may destroy objects that come
 * back to this table.
 */
#include "uiplayer/object/VurNativeHash.h"

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurValue.h"

#include <cstring>
#include <new>

namespace
{

// Both stay 0 until InitHashConstants runs; before that, a link name with a nonzero hash would be
// stored as an ordinary member.
std::uint16_t sProtoHash = 0;
std::uint16_t sPrototypeHash = 0;

constexpr char kProtoName[] = "__proto__";
constexpr char kPrototypeName[] = "prototype";

std::uint16_t HashOfName(const QZStringC& name)
{
    // The hash is cached in the shared text record, which the name only views.
    return const_cast<QZStringC&>(name).UpdateHashValue();
}

bool IsNamed(const QZStringC& name, std::uint16_t hash, std::uint16_t cached, const char* text)
{
    // The hash comparison rejects most names cheaply; the text must still match because different
    // names can share a 16-bit hash.
    return hash == cached && name.EqualNoCase(text);
}

bool NeverUsed(const VurHashItem& item)
{
    return !item.key.IsValid();
}

bool Live(const VurHashItem& item)
{
    return item.key.IsValid() && !item.key.IsEmpty();
}

// The slots of the window around a home slot, in probing order.
struct Window
{
    int order[VurNativeHash::kWindow];
    int count = 0;

    Window(std::uint16_t hash, std::int32_t capacity)
    {
        // The capacity is a power of two, so the mask picks a slot inside the table: hash 100 with
        // capacity 64 gives home 36.
        const int home = static_cast<int>(hash & static_cast<std::uint32_t>(capacity - 1));
        int low;
        int high;
        if (home < 8)
        {
            low = 0;
            // Near the start the window slides up instead of shrinking: home 3 of 64 covers slots
            // 0 to 16, and a table under 17 slots is covered whole.
            high = capacity - 1 < 16 ? capacity - 1 : 16;
        }
        else
        {
            low = home - 8;
            high = home + 8;
            if (high > capacity - 1)
            {
                high = capacity - 1;
                // Near the end it slides down: home 60 of 64 covers 47 to 63, still 17 slots. The
                // 0 bound serves a table of 16.
                low = capacity - 17 > 0 ? capacity - 17 : 0;
            }
        }
        // Home comes first, then the slots above it, then those below. Changing this order in one
        // place only would hide stored names, so every probe goes through this struct.
        order[count++] = home;
        for (int k = home + 1; k <= high; ++k)
            order[count++] = k;
        for (int k = home - 1; k >= low; --k)
            order[count++] = k;
    }
};

struct EventName
{
    const char* name;
    std::uint32_t bit;
};

// Each name has a single bit of its own, so removing one handler leaves the others set; 0 is left
// to mean no event.
constexpr EventName kEventNames[] = {
    {"onLoad", 0x1},           {"onEnterFrame", 0x2}, {"onUnload", 0x4},      {"onMouseMove", 0x8},
    {"onMouseDown", 0x10},     {"onMouseUp", 0x20},   {"onKeyDown", 0x40},    {"onKeyUp", 0x80},
    {"onData", 0x100},         {"onPress", 0x400},    {"onRelease", 0x800},   {"onReleaseOutside", 0x1000},
    {"onRollOver", 0x2000},    {"onRollOut", 0x4000}, {"onDragOver", 0x8000}, {"onDragOut", 0x10000},
    {"onMouseWheel", 0x80000},
};

} // namespace

void* VurNativeHash::operator new(std::size_t size) noexcept
{
    return VurNonGCAlloc(static_cast<std::uint32_t>(size));
}

void VurNativeHash::operator delete(void* block, std::size_t size) noexcept
{
    VurNonGCFree(block, static_cast<std::uint32_t>(size));
}

VurNativeHash::VurNativeHash(std::int32_t size)
{
    // A size of 10 gives 16, and zero or a negative size gives 1. No slots are allocated here; the
    // first stored member does that.
    std::int32_t capacity = 1;
    while (capacity < size && capacity < (1 << 29))
        capacity <<= 1;
    mCapacity = capacity;
}

VurNativeHash::~VurNativeHash()
{
    // A table holding only its links still owns their references.
    if (mSlots || mProto || mPrototype)
        DestroyGCPointers();
}

void VurNativeHash::InitHashConstants()
{
    sProtoHash = QZStringC::HashOf(kProtoName, sizeof(kProtoName) - 1);
    sPrototypeHash = QZStringC::HashOf(kPrototypeName, sizeof(kPrototypeName) - 1);
}

VurHashItem* VurNativeHash::NewSlots(std::int32_t capacity)
{
    const auto bytes = static_cast<std::uint32_t>(capacity) * static_cast<std::uint32_t>(sizeof(VurHashItem));
    void* memory = VurNonGCAlloc(bytes);
    // Zeroed memory reads as null key records, the never-used state, so no constructor runs over
    // the array.
    if (memory)
        std::memset(memory, 0, bytes);
    return static_cast<VurHashItem*>(memory);
}

void VurNativeHash::FreeSlots(VurHashItem* slots, std::int32_t capacity)
{
    for (std::int32_t k = 0; k < capacity; ++k)
    {
        // Only valid keys were ever constructed. Values are not released here: the caller must
        // have moved or released them first.
        if (slots[k].key.IsValid())
            slots[k].key.~QZStringC();
    }
    VurNonGCFree(slots, static_cast<std::uint32_t>(capacity) * static_cast<std::uint32_t>(sizeof(VurHashItem)));
}

VurNativeHash::Store VurNativeHash::StoreIn(VurHashItem* slots, std::int32_t capacity, const QZStringC& name,
                                            std::uint16_t hash, VurValue* value) const
{
    const Window window(hash, capacity);
    // A deleted slot is only remembered, because the same name may still sit further along the
    // window; reusing it at once could store the name twice.
    VurHashItem* deleted = nullptr;
    for (int k = 0; k < window.count; ++k)
    {
        VurHashItem& item = slots[window.order[k]];
        if (NeverUsed(item))
        {
            // The slot is raw zeroed memory, so the key is constructed in place rather than
            // assigned.
            new (&item.key) QZStringC(name);
            if (value)
                value->AddRef();
            item.value = value;
            return Store::Stored;
        }
        if (item.key.IsEmpty())
        {
            if (!deleted)
                deleted = &item;
            continue;
        }
        if (item.key.EqualNoCaseHash(name))
        {
            VurValue* old = item.value;
            // The new reference is taken before the old one is given back, so storing the value
            // already held cannot destroy it.
            if (value)
                value->AddRef();
            item.value = value;
            if (old)
                old->Release();
            return Store::Stored;
        }
    }
    if (!deleted)
        return Store::Full;
    // A deleted key is a constructed empty text, so plain assignment is right here.
    deleted->key = name;
    if (value)
        value->AddRef();
    deleted->value = value;
    return Store::Stored;
}

bool VurNativeHash::Expand()
{
    // Members move with their references; a doubled table whose windows
    // still overflow doubles again before anything is given up.
    for (std::int32_t capacity = mCapacity * 2; capacity > mCapacity && capacity <= (1 << 29); capacity *= 2)
    {
        VurHashItem* slots = NewSlots(capacity);
        if (!slots)
            return false;
        bool placed = true;
        for (std::int32_t k = 0; k < mCapacity && placed; ++k)
        {
            const VurHashItem& item = mSlots[k];
            // Deleted slots are left behind, which makes growing the only step that turns them
            // back into free room.
            if (!Live(item))
                continue;
            const Window window(item.key.GetHashValue(), capacity);
            placed = false;
            for (int w = 0; w < window.count; ++w)
            {
                VurHashItem& target = slots[window.order[w]];
                // Names in the old table are unique and the new one has no deleted slots, so the
                // first never-used slot will do without comparing names.
                if (NeverUsed(target))
                {
                    new (&target.key) QZStringC(item.key);
                    // The pointer moves without a count change; FreeSlots then drops the old array
                    // without releasing it.
                    target.value = item.value;
                    placed = true;
                    break;
                }
            }
        }
        if (!placed)
        {
            // The old array is untouched until every member has a place, so this discards only the
            // copied keys.
            FreeSlots(slots, capacity);
            continue;
        }
        FreeSlots(mSlots, mCapacity);
        mSlots = slots;
        mCapacity = capacity;
        return true;
    }
    return false;
}

bool VurNativeHash::Set(const QZStringC& name, VurValue* value)
{
    if (!value)
    {
        Unset(name);
        return true;
    }
    if (name.Size() == 0)
        return true;
    const std::uint16_t hash = HashOfName(name);
    // Links are tested before the slots so that these names, in any letter case, change the link
    // fields.
    if (IsNamed(name, hash, sPrototypeHash, kPrototypeName))
    {
        SetPrototype(value);
        return true;
    }
    if (IsNamed(name, hash, sProtoHash, kProtoName))
    {
        Set__Proto__(value);
        return true;
    }
    if (!mSlots)
    {
        mSlots = NewSlots(mCapacity);
        if (!mSlots)
            return false;
    }
    // Up to 16 slots the window spans the whole table, so one of 8 doubles when a ninth live name
    // arrives. A larger table can grow while slots outside the window are free.
    while (StoreIn(mSlots, mCapacity, name, hash, value) == Store::Full)
    {
        if (!Expand())
            return false;
    }
    return true;
}

int VurNativeHash::Find(const QZStringC& name, std::uint16_t hash) const
{
    if (!mSlots)
        return -1;
    const Window window(hash, mCapacity);
    for (int k = 0; k < window.count; ++k)
    {
        const VurHashItem& item = mSlots[window.order[k]];
        // A store takes the first never-used slot it meets and slots never return to that state,
        // so the name cannot lie beyond this one.
        if (NeverUsed(item))
            return -1;
        if (!item.key.IsEmpty() && item.key.EqualNoCaseHash(name))
            return window.order[k];
    }
    return -1;
}

int VurNativeHash::SlotOf(const QZStringC& name) const
{
    return name.Size() == 0 ? -1 : Find(name, HashOfName(name));
}

void VurNativeHash::Unset(const QZStringC& name)
{
    if (name.Size() == 0)
        return;
    const std::uint16_t hash = HashOfName(name);
    const int slot = Find(name, hash);
    if (slot >= 0)
    {
        VurHashItem& item = mSlots[slot];
        // Clearing leaves an empty key, not a never-used one; otherwise searches would stop here
        // and miss names stored further along.
        item.key.Clear();
        VurValue* old = item.value;
        // The slot is emptied before the release, as destroying the value may lead back into this
        // table.
        item.value = nullptr;
        if (old)
            old->Release();
        return;
    }
    if (IsNamed(name, hash, sPrototypeHash, kPrototypeName))
        UnsetPrototype();
    else if (IsNamed(name, hash, sProtoHash, kProtoName))
        Unset__Proto__();
}

VurValue* VurNativeHash::Lookup(const QZStringC& name) const
{
    if (name.Size() == 0)
        return nullptr;
    const std::uint16_t hash = HashOfName(name);
    const int slot = Find(name, hash);
    // The result is borrowed: its count is not raised, so a caller that keeps it past a change of
    // the table must add its own reference.
    if (slot >= 0)
        return mSlots[slot].value;
    if (IsNamed(name, hash, sPrototypeHash, kPrototypeName))
        return mPrototype;
    if (IsNamed(name, hash, sProtoHash, kProtoName))
        return mProto;
    return nullptr;
}

namespace
{

void SetLink(VurValue*& link, VurValue* value)
{
    // Taking the new reference first keeps a value alive when it is linked again to itself, and
    // the field is updated before the old value can be destroyed.
    if (value)
        value->AddRef();
    VurValue* old = link;
    link = value;
    if (old)
        old->Release();
}

void ClearLink(VurValue*& link)
{
    VurValue* old = link;
    link = nullptr;
    if (old)
        old->Release();
}

} // namespace

void VurNativeHash::SetPrototype(VurValue* value)
{
    SetLink(mPrototype, value);
}

void VurNativeHash::UnsetPrototype()
{
    ClearLink(mPrototype);
}

void VurNativeHash::Set__Proto__(VurValue* value)
{
    SetLink(mProto, value);
}

void VurNativeHash::Unset__Proto__()
{
    ClearLink(mProto);
}

VurHashItem* VurNativeHash::GetFirstItem() const
{
    if (!mSlots)
        return nullptr;
    for (std::int32_t k = 0; k < mCapacity; ++k)
    {
        if (Live(mSlots[k]))
            return &mSlots[k];
    }
    return nullptr;
}

VurHashItem* VurNativeHash::GetNextItem(VurHashItem* item) const
{
    if (!mSlots || !item)
        return nullptr;
    // The position comes from the item's address, so unsetting the current member during a walk is
    // fine, but a store that grows the table leaves the item pointing into freed memory.
    for (std::int32_t k = static_cast<std::int32_t>(item - mSlots) + 1; k < mCapacity; ++k)
    {
        if (Live(mSlots[k]))
            return &mSlots[k];
    }
    return nullptr;
}

void VurNativeHash::ReleaseSlots()
{
    // The array leaves the table before any value is released, so that a
    // value destroyed meanwhile finds the table already empty.
    VurHashItem* slots = mSlots;
    const std::int32_t capacity = mCapacity;
    mSlots = nullptr;
    if (!slots)
        return;
    for (std::int32_t k = 0; k < capacity; ++k)
    {
        VurValue* value = Live(slots[k]) ? slots[k].value : nullptr;
        slots[k].value = nullptr;
        if (value)
            value->Release();
    }
    FreeSlots(slots, capacity);
}

void VurNativeHash::ClearData()
{
    // The capacity is kept, so a later store allocates a fresh array of the same size.
    UnsetPrototype();
    Unset__Proto__();
    ReleaseSlots();
    mEventFlags = 0;
}

void VurNativeHash::DestroyGCPointers()
{
    UnsetPrototype();
    Unset__Proto__();
    mEventFlags = 0;
    ReleaseSlots();
}

void VurNativeHash::RegisterReferences(VurValue* owner)
{
    auto callback = VurValue::sReferenceRegistrationCb;
    if (!callback)
        return;
    // Reports the same references that DestroyGCPointers releases; a new counted field must be
    // added to both.
    if (mProto)
        callback(owner, mProto, kProtoName, 0);
    if (mPrototype)
        callback(owner, mPrototype, kPrototypeName, 0);
    if (!mSlots)
        return;
    for (std::int32_t k = 0; k < mCapacity; ++k)
    {
        if (Live(mSlots[k]) && mSlots[k].value)
            callback(owner, mSlots[k].value, mSlots[k].key.c_str(), 0);
    }
}

std::uint32_t VurNativeHash::EventBitOf(const char* name)
{
    if (!name)
        return 0;
    for (const EventName& event : kEventNames)
    {
        // Unlike member lookup this respects case: "onPress" gives 0x400 and "onpress" gives 0.
        if (std::strcmp(event.name, name) == 0)
            return event.bit;
    }
    return 0;
}

void VurNativeHash::UpdateObjectMethods(VurValue* owner, const QZStringC& name, bool remove)
{
    // For such an owner the bits are left as they are.
    if (owner && owner->isCIH(true))
        return;
    const std::uint32_t bit = EventBitOf(name.c_str());
    if (bit == 0)
        return;
    if (remove)
        RemoveEventHandler(bit);
    else
        SetEventHandler(bit);
}
