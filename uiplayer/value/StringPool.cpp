/*
 * Interns string values by text, recycles dead ones and holds a fixed table of pinned constant
 * strings. GetFromPool looks in a hash bucket and otherwise creates a value; RemoveFromPool takes
 * back one root and unlinks the value with the last. Values that die go to a free list from which
 * Create takes first. Bucket chains and the free list use the same mNext field, so a value must
 * leave one before it joins the other. Initialize must run before pooled lookups can succeed, and
 * Teardown empties the buckets but leaves recycled values for ClearFreeList.
 */
#include "uiplayer/value/StringPool.h"

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurString.h"

#include <cstring>
#include <new>

VurString* VurString::spFirstFree = nullptr;

namespace
{

// Recycled values keep a private text buffer up to this capacity.
constexpr std::uint32_t kKeptCapacity = 33;

} // namespace

VurString::VurString() : VurValueNoGC(kVurString) {}

// Prefers the free list and otherwise constructs a value in a new block; null means the pool had
// no memory.
VurString* VurString::Create()
{
    if (VurString* recycled = spFirstFree)
    {
        recycled->SetReleaseAtEnd();
        // The flag must match real membership of the release queue, so it is taken back when there
        // is no queue or the push fails.
        if (!gpValuesToRelease || !gpValuesToRelease->PushValue(recycled))
            recycled->ClearReleaseAtEnd();
        spFirstFree = recycled->mNext;
        recycled->mNext = nullptr;
        // Cut to empty where it stands: the storage a recycled value kept
        // takes the next text without a trip to the pool.
        if (recycled->mText.Size() > 0)
            recycled->mText.Delete(0, static_cast<int>(recycled->mText.Size()));
        return recycled;
    }
    void* memory = VurNonGCAlloc(sizeof(VurString));
    return memory ? new (memory) VurString() : nullptr;
}

// A result can be non-null although its text found no memory, so callers that need the text must
// check it.
VurString* VurString::Create(const char* text)
{
    VurString* string = Create();
    // Appended, not assigned, so that a recycled value's storage is reused.
    if (string && text && *text)
        string->mText.Append(text, static_cast<int>(std::strlen(text)));
    return string;
}

// Puts the value on the free list instead of freeing it. Only a private, small buffer is kept: a
// 28-byte text appended to an empty string takes capacity 31 and stays, while 29 bytes take 35 and
// are let go. Shared records are released so that an idle value does not hold them.
void VurString::Destroy(VurValue* self)
{
    auto* string = static_cast<VurString*>(self);
    if (string->mText.ShareCount() != 1 || string->mText.Capacity() > kKeptCapacity)
        string->mText.Clear();
    string->mNext = spFirstFree;
    spFirstFree = string;
}

void VurString::ClearFreeList()
{
    // The next link is saved before the value is destroyed. DestroyGCPointers comes before the
    // destructor because it needs a live object, and the size passed to the pool matches the
    // allocation in Create.
    while (VurString* string = spFirstFree)
    {
        spFirstFree = string->mNext;
        string->DestroyGCPointers();
        string->~VurString();
        VurNonGCFree(string, sizeof(VurString));
    }
}

int VurString::FreeCount()
{
    int count = 0;
    for (VurString* string = spFirstFree; string; string = string->mNext)
        ++count;
    return count;
}

// Both ways of deleting lead to Destroy, so a dead value is recycled either way and its block goes
// back only through ClearFreeList.
void VurString::RegisterOps()
{
    VurValueOps ops;
    ops.deleteThis = Destroy;
    ops.forceDelete = Destroy;
    VurRegisterValueOps(kVurString, ops);
}

// ---------------------------------------------------------------------------

namespace
{

// An entry's position is its StringCode, so inserting or moving a text shifts what the codes
// return. A missing entry would be null, and Initialize passes each entry to strlen.
const char* const kConstantTexts[kStringCodeCount] = {
    "__proto__",
    "_alpha",
    "_currentframe",
    "_down",
    "_droptarget",
    "_focusrect",
    "_framesloaded",
    "_global",
    "_height",
    "_highquality",
    "_left",
    "_name",
    "_quality",
    "_right",
    "_rotation",
    "_soundbuftime",
    "_target",
    "_totalframes",
    "_type",
    "_up",
    "_url",
    "_visible",
    "_width",
    "_x",
    "_xmouse",
    "_xscale",
    "_y",
    "_ymouse",
    "_yscale",
    "aa",
    "ab",
    "array",
    "ba",
    "bb",
    "boolean",
    "center",
    "color",
    "controller",
    "date",
    "error",
    "false",
    "function",
    "ga",
    "gb",
    "getRGB",
    "getTransform",
    "left",
    "loadvars",
    "movieclip",
    "none",
    "null",
    "number",
    "object",
    "onData",
    "onDragOut",
    "onDragOver",
    "onEnterFrame",
    "onKeyDown",
    "onKeyUp",
    "onLoad",
    "onMouseDown",
    "onMouseMove",
    "onMouseUp",
    "onMouseWheel",
    "onPress",
    "onRelease",
    "onReleaseOutside",
    "onRollOut",
    "onRollOver",
    "onUnload",
    "prototype",
    "ra",
    "rb",
    "right",
    "setRGB",
    "setTransform",
    "sound",
    "string",
    "super",
    "textformat",
    "this",
    "true",
    "undefined",
    "xMax",
    "xMin",
    "XML",
    "yMax",
    "yMin",
};

// The text must directly follow the header, where Text() looks for it. Twenty bytes hold at most
// 19 characters and the terminator.
struct ConstantRecord
{
    QZStringC::StringDataC head;
    char text[20];
};

ConstantRecord sConstantRecords[kStringCodeCount];
QZStringC sConstants[kStringCodeCount];
// Returned by reference for codes outside the table, so it must live as long as the program.
const QZStringC sNoConstant;

VurString** sBuckets = nullptr;
std::uint32_t sBucketCount = 0;

} // namespace

// Sets up the constants on every call, since Teardown detaches them, but allocates buckets only if
// there are none. On false the constants are usable although pooling is not.
bool StringPool::Initialize(std::uint32_t bucketCount)
{
    for (int code = 0; code < kStringCodeCount; ++code)
    {
        // The longest entry, "onReleaseOutside", has 16 characters and needs 17 bytes. The number
        // is written by hand, so a longer entry must change it too.
        static_assert(sizeof(ConstantRecord::text) > 16, "the longest constant fits");
        QZStringC::InitConstantRecord(&sConstantRecords[code].head, kConstantTexts[code]);
        sConstants[code].PointAtConstant(&sConstantRecords[code].head);
    }
    if (sBuckets)
        return true;
    // At least one bucket is needed, because lookups take the hash modulo the count.
    if (bucketCount == 0)
        bucketCount = 1;
    sBuckets = static_cast<VurString**>(VurNonGCAlloc(bucketCount * static_cast<std::uint32_t>(sizeof(VurString*))));
    if (!sBuckets)
        return false;
    std::memset(static_cast<void*>(sBuckets), 0, bucketCount * sizeof(VurString*));
    sBucketCount = bucketCount;
    return true;
}

const QZStringC& StringPool::GetString(StringCode code)
{
    return code >= 0 && code < kStringCodeCount ? sConstants[code] : sNoConstant;
}

const char* StringPool::ConstantText(StringCode code)
{
    return code >= 0 && code < kStringCodeCount ? kConstantTexts[code] : "";
}

// Each successful call adds a root that one RemoveFromPool call takes back. The pool's own
// reference is added once, when the value enters its chain.
VurString* StringPool::GetFromPool(const char* text)
{
    if (!sBuckets || !text)
        return nullptr;
    const std::uint16_t hash = QZStringC::HashOf(text, static_cast<std::uint32_t>(std::strlen(text)));
    // A reference to the bucket's head, so the new value can be linked in front later without
    // finding the bucket again.
    VurString*& head = sBuckets[hash % sBucketCount];
    for (VurString* entry = head; entry; entry = entry->mNext)
    {
        // The empty text's record cannot store its hash: it is computed again.
        if (entry->Text().UpdateHashValue() == hash && entry->Text().Equal(text))
        {
            entry->incGCRoot();
            return entry;
        }
    }
    VurString* string = VurString::Create(text);
    if (!string)
        return nullptr;
    if (*text && string->Text().IsEmpty())
    {
        // The text found no memory: an empty value would stand for it. The
        // value is queued, unreferenced, and dies at the next release point.
        return nullptr;
    }
    string->Text().CalculateHashValue();
    string->mNext = head;
    head = string;
    string->AddRef();
    string->incGCRoot();
    return string;
}

// A value whose root count has reached the maximum is left alone, since its true number of users
// is no longer known; it stays until Teardown.
void StringPool::RemoveFromPool(VurString* string)
{
    if (!string || string->getGCRoot() == VurValue::kMaxGCRoot)
        return;
    // Read before the decrement: 1 means this call gives up the last root.
    const std::uint32_t roots = string->getGCRoot();
    string->decGCRoot();
    if (roots != 1 || !sBuckets)
        return;
    // The bucket is found again from the text, so a pooled value's text must not change while it
    // is linked.
    VurString** link = &sBuckets[string->Text().UpdateHashValue() % sBucketCount];
    // Walking the links rather than the values lets the head and a middle entry be unlinked by the
    // same assignment.
    while (*link && *link != string)
        link = &(*link)->mNext;
    if (!*link)
        return;
    *link = string->mNext;
    string->mNext = nullptr;
    string->Release();
}

void StringPool::ClearTemporaryPool()
{
    VurString::ClearFreeList();
}

// Releases the pool's reference to each value whatever its root count, including those stuck at
// the maximum.
void StringPool::Teardown()
{
    for (std::uint32_t k = 0; k < sBucketCount; ++k)
    {
        VurString* entry = sBuckets[k];
        if (!entry)
            continue;
        sBuckets[k] = nullptr;
        while (entry)
        {
            // Read and cleared before Release, because a value that dies there is put on the free
            // list through the same field.
            VurString* next = entry->mNext;
            entry->mNext = nullptr;
            entry->Release();
            entry = next;
        }
        if (gpValuesToRelease)
            gpValuesToRelease->ReleaseValues();
    }
    if (sBuckets)
        VurNonGCFree(sBuckets, sBucketCount * static_cast<std::uint32_t>(sizeof(VurString*)));
    sBuckets = nullptr;
    // With the count at 0 the counting functions loop over nothing, and a later Initialize can
    // allocate again.
    sBucketCount = 0;
    for (QZStringC& constant : sConstants)
        constant.ClearConstantValue();
}

std::uint32_t StringPool::BucketCount()
{
    return sBucketCount;
}

// Counts the pooled values that RemoveFromPool will no longer take out, by walking every chain.
std::uint32_t StringPool::StuckCount()
{
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < sBucketCount; ++k)
    {
        for (VurString* entry = sBuckets[k]; entry; entry = entry->mNext)
            if (entry->getGCRoot() == VurValue::kMaxGCRoot)
                ++count;
    }
    return count;
}

std::uint32_t StringPool::PooledCount()
{
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < sBucketCount; ++k)
    {
        for (VurString* entry = sBuckets[k]; entry; entry = entry->mNext)
            ++count;
    }
    return count;
}
