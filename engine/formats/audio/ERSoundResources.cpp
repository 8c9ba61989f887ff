/*
 * Loads three kinds of sound resource: sound tracks, sound events and social animation sets. Each
 * Load has a Payload check the header and copy the whole payload into memory, then decodes from
 * that copy, asking whether the bytes are there before taking them. Refusals found while decoding
 * are recorded with the file offset they concern. A sound event also owns hit lists from its
 * manager's memory and holds a reference to its sound track, both given up in Clear; references to
 * its samples are taken and dropped by a separate pair of calls.
 */
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/formats/audio/ESoundEventFormat.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/core/EConsoleServices.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>

namespace
{

// A payload read whole into the main heap, so that every count in it can be
// checked against the bytes that are really there.
class Payload
{
public:
    Payload() = default;
    // Where the next byte came from in the file, for a refusal's reason.
    EReadReason& Reason() { return mpFile->GetReason(); }
    // A payload starting at file offset 64 with 19 bytes taken gives 83. Refusals about a count
    // subtract the count's size, since it has been taken by then.
    unsigned int FileOffset() const { return mStart + mAt; }
    ~Payload() { MainHeap()->Free(mpBytes); }
    // The destructor frees the bytes, so a copy would free them a second time.
    Payload(const Payload&) = delete;
    Payload& operator=(const Payload&) = delete;

    // Reads and checks the header and the payload behind it; `limit` bounds
    // the bytes the resource may take from the file.
    bool Read(EFile* file, unsigned int limit, const EResourceTypeInfo& type)
    {
        EDataHeader header;
        const EResourceFormat format{type.folder, true, type.magic, type.minVersion, type.maxVersion};
        if (!ReadResourceHeader(*file, limit, format, header, type.folder))
            return false;
        // Reason() dereferences this pointer, so it may be called only once the header has passed.
        mpFile = file;
        mStart = file->Tell();
        mSize = header.GetPayloadSize();
        // An empty payload is a success without a buffer. Left() is then 0, so Has() refuses any
        // read of a byte or more.
        if (mSize == 0)
            return true;
        mpBytes = static_cast<unsigned char*>(MainHeap()->MallocWrapper(mSize, 0));
        if (!mpBytes)
            file->GetReason().Set(EReadCode::kNoMemory, mStart, "%s: no memory for %u payload bytes", type.folder,
                                  mSize);
        return mpBytes && file->ReadExact(mpBytes, mSize);
    }

    unsigned int Size() const { return mSize; }
    // The position must never pass the size, or this unsigned subtraction would wrap and Has()
    // would accept nearly anything.
    unsigned int Left() const { return mSize - mAt; }
    bool Has(unsigned long n) const { return n <= Left(); }
    // Neither this nor the readers below check for room; the caller must have asked Has() for the
    // bytes, alone or as part of a larger total.
    std::uint8_t U8() { return mpBytes[mAt++]; }
    std::uint16_t U16()
    {
        std::uint16_t v = ReadU16BE(mpBytes + mAt);
        mAt += 2;
        return v;
    }
    std::uint32_t U32()
    {
        std::uint32_t v = ReadU32BE(mpBytes + mAt);
        mAt += 4;
        return v;
    }
    // The next `n` bytes, which Has(n) answered.
    const unsigned char* Take(unsigned int n)
    {
        const unsigned char* at = mpBytes + mAt;
        mAt += n;
        return at;
    }

private:
    EFile* mpFile = nullptr;
    unsigned char* mpBytes = nullptr;
    unsigned int mStart = 0;
    unsigned int mSize = 0;
    unsigned int mAt = 0;
};

// A resource that failed its checks is still registered, empty; the next one
// in the archive starts where this one ends.
template <typename Resource>
EResource* MakeAndLoad(EFile* file, unsigned int size, unsigned int id)
{
    // Load's result is dropped here: the resource is kept whether or not it loaded, and `size`
    // bounds what it may take.
    return NewKeptResource<Resource>(file, size, id, EWithoutFile::kEmpty,
                                     [&](Resource& resource) { resource.Load(file, size); });
}

} // namespace

// --- ERSoundTrackData ----------------------------------------------------------

ERSoundTrackData::~ERSoundTrackData()
{
    MainHeap()->Free(mpWords);
}

bool ERSoundTrackData::Load(EFile* file, unsigned int limit)
{
    if (!file)
        return false;
    Payload payload;
    if (!payload.Read(file, limit, *FindResourceType(kResTypeSoundTrackDatas)))
        return false;
    SetResSize(payload.Size());
    // The division rounds down, so each Take below stays inside the payload and leftover bytes
    // short of a word are ignored.
    unsigned int count = payload.Size() / ESoundTrackFormat::kWordSize;
    if (count == 0)
        return true;
    auto* words = static_cast<SndInstruction*>(MainHeap()->MallocWrapper(sizeof(SndInstruction) * count, 0));
    if (!words)
    {
        payload.Reason().Set(EReadCode::kNoMemory, payload.FileOffset(), "sound track: no memory for %u words", count);
        return false;
    }
    for (unsigned int i = 0; i < count; ++i)
        words[i] = ESoundTrackFormat::ReadWord(payload.Take(ESoundTrackFormat::kWordSize));
    // The old words are freed once the new ones are complete, so a refusal above leaves the
    // earlier track in place.
    MainHeap()->Free(mpWords);
    mpWords = words;
    mCount = count;
    return true;
}

// --- ERSoundEvent ----------------------------------------------------------------

void* ERSoundEvent::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Null is an allowed answer from this form: the new expression then skips the constructor and
    // yields null itself.
    return g_soundeventman.Alloc(size, 8);
}

void* ERSoundEvent::operator new(std::size_t size)
{
    // This form may not return null, because the constructor would run on it; running out of
    // memory therefore stops the program.
    void* memory = g_soundeventman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a sound event");
    return memory;
}

void ERSoundEvent::operator delete(void* pointer)
{
    // Must give the block back to the manager that both forms of operator new took it from.
    g_soundeventman.Free(pointer);
}

ERSoundEvent::~ERSoundEvent()
{
    Clear();
}

void ERSoundEvent::Clear()
{
    // The patch arrays go first, since the pointers to them live in the list array freed next.
    for (unsigned int i = 0; i < mHitListCount; ++i)
        g_soundeventman.Free(mpHitLists[i].patches);
    g_soundeventman.Free(mpHitLists);
    mpHitLists = nullptr;
    mHitListCount = 0;
    if (mpSoundTrack)
    {
        // Gives back the reference taken at the end of Load. References to samples are not touched
        // here.
        mpSoundTrack->DelRef();
        mpSoundTrack = nullptr;
    }
    mEventType = mArgumentType = mLooping = mDuckingPriority = mControlGroup = mOption = 0;
    mVolume = 0;
    mPlayChance = mDuckedGroups = 0;
    mSilenceWhenDucking = mMinRange = mMaxRange = 0;
}

bool ERSoundEvent::Load(EFile* file, unsigned int limit)
{
    if (!file)
        return false;
    // Unlike the other two loaders, this one drops its old contents before reading, so a failed
    // reload leaves the event empty.
    Clear();
    Payload p;
    if (!p.Read(file, limit, *FindResourceType(kResTypeSoundEvents)))
        return false;
    SetResSize(p.Size());
    // No payload at all is a valid empty event; a single byte is refused.
    if (!p.Has(2))
        return p.Size() == 0;
    // The masks here and below keep each value within its bit width: a type byte of 0x25 becomes
    // 5, an argument type of 6 becomes 2.
    mEventType = p.U8() & 0x1F;
    // A zero second byte ends the event here: it loads successfully with a type and nothing else.
    if (p.U8() == 0)
        return true;
    // One check covers the 15 field bytes and the four of the hit list count, which is why the U32
    // after the fields has no check of its own.
    if (!p.Has(15 + 4))
    {
        p.Reason().Set(EReadCode::kTruncated, p.FileOffset(), "sound event: 19 field bytes wanted, %u present",
                       p.Left());
        Clear();
        return false;
    }
    ESoundEventFields fields;
    ESoundEventFormat::ReadFields(p.Take(ESoundEventFormat::kFieldSize), fields);
    mArgumentType = fields.argumentType & 3;
    mDuckingPriority = fields.duckingPriority & 0x1F;
    mControlGroup = fields.controlGroup & 3;
    mVolume = fields.volume;
    mPlayChance = fields.playChance & 0x7F;
    mLooping = fields.looping & 1;
    mDuckedGroups = fields.duckedGroups & 3;
    mOption = fields.option & 1;
    mSilenceWhenDucking = fields.silenceWhenDucking;
    mMinRange = fields.minRange;
    mMaxRange = fields.maxRange;

    std::uint32_t lists = p.U32();
    // Every list needs its count word, and the sound-track id follows them.
    if (!p.Has(4ul * lists + 4))
    {
        p.Reason().Set(EReadCode::kBadCount, p.FileOffset() - 4, "sound event: %u hit lists announced in %u bytes",
                       lists, p.Left());
        Clear();
        return false;
    }
    if (lists > 0)
    {
        mpHitLists = static_cast<SndEvtHitList*>(g_soundeventman.Alloc(sizeof(SndEvtHitList) * lists, 8));
        if (!mpHitLists)
        {
            p.Reason().Set(EReadCode::kNoMemory, p.FileOffset() - 4, "sound event: no memory for %u hit lists", lists);
            Clear();
            return false;
        }
        // Clear passes the patches pointer of every counted list to Free, so all lists are
        // constructed before the count is set. A refusal partway through the loop below relies on
        // this.
        for (std::uint32_t i = 0; i < lists; ++i)
            new (&mpHitLists[i]) SndEvtHitList;
        mHitListCount = lists;
    }
    for (std::uint32_t i = 0; i < lists; ++i)
    {
        std::uint32_t patches = p.U32();
        // Bytes that must remain after this list's patches: a count word for each later list and
        // the track id. For the first of 3 lists that is 4 * 2 + 4 = 12, so 2 patches of 8 bytes
        // need 28 in all. This reserve lets the next count and the track id be read unchecked.
        unsigned long after = 4ul * (lists - i - 1) + 4;
        if (!p.Has(8ul * patches + after))
        {
            p.Reason().Set(EReadCode::kBadCount, p.FileOffset() - 4, "sound event: %u patches announced in %u bytes",
                           patches, p.Left());
            Clear();
            return false;
        }
        if (patches == 0)
            continue;
        auto* list = static_cast<SndEvtHitPatch*>(g_soundeventman.Alloc(sizeof(SndEvtHitPatch) * patches, 8));
        if (!list)
        {
            p.Reason().Set(EReadCode::kNoMemory, p.FileOffset() - 4, "sound event: no memory for %u patches", patches);
            Clear();
            return false;
        }
        for (std::uint32_t k = 0; k < patches; ++k)
        {
            list[k].streamId = p.U32();
            list[k].sampleId = p.U32();
        }
        // Attached before the next list is read, so that a later refusal frees this array through
        // Clear.
        mpHitLists[i].patches = list;
        mpHitLists[i].count = patches;
    }
    std::uint32_t track = p.U32();
    // An id of zero means the event has no sound track. Otherwise the event holds a reference
    // until Clear.
    mpSoundTrack = track ? static_cast<ERSoundTrackData*>(g_soundtrackdataman.AddRef(track)) : nullptr;
    return true;
}

void ERSoundEvent::Refresh(EFile* file)
{
    if (file)
        Load(file);
}

// Takes one reference per patch, so a sample named by two patches is referenced twice. Patches
// with sample id 0 are skipped, and nothing happens without a sample service. Load does not call
// this.
void ERSoundEvent::AddRefSoundsEffects()
{
    for (unsigned int i = 0; i < mHitListCount; ++i)
    {
        for (std::uint32_t k = 0; k < mpHitLists[i].count; ++k)
        {
            if (mpHitLists[i].patches[k].sampleId != 0 && _consoleServices.samples)
                _consoleServices.samples->AddRef(mpHitLists[i].patches[k].sampleId);
        }
    }
}

// Mirrors AddRefSoundsEffects patch by patch; the counts balance only if both walk the same hit
// lists, so it has to run before those are cleared or reloaded.
void ERSoundEvent::DelRefSoundsEffectsAsync()
{
    for (unsigned int i = 0; i < mHitListCount; ++i)
    {
        for (std::uint32_t k = 0; k < mpHitLists[i].count; ++k)
        {
            if (mpHitLists[i].patches[k].sampleId != 0 && _consoleServices.samples)
                _consoleServices.samples->DelRefAsync(mpHitLists[i].patches[k].sampleId, kDelRefDefault);
        }
    }
}

// --- ERSocialAnimationSet --------------------------------------------------------

ERSocialAnimationSet::~ERSocialAnimationSet()
{
    MainHeap()->Free(mpEntries);
}

bool ERSocialAnimationSet::Load(EFile* file, unsigned int limit)
{
    if (!file)
        return false;
    Payload p;
    if (!p.Read(file, limit, *FindResourceType(kResTypeSocialAnimationSets)))
        return false;
    SetResSize(p.Size());
    namespace Format = ESocialAnimationSetFormat;
    // A payload too short for the count is accepted only when it is empty.
    if (!p.Has(Format::kCountSize))
        return p.Size() == 0;
    std::uint32_t count = Format::ReadCount(p.Take(Format::kCountSize));
    if (!p.Has(static_cast<unsigned long>(Format::kEntrySize) * count))
    {
        p.Reason().Set(EReadCode::kBadCount, p.FileOffset() - Format::kCountSize,
                       "social animation set: %u entries announced in %u bytes", count, p.Left());
        return false;
    }
    if (count == 0)
        return true;
    auto* entries = static_cast<AnimSetIndex*>(MainHeap()->MallocWrapper(sizeof(AnimSetIndex) * count, 0));
    if (!entries)
    {
        p.Reason().Set(EReadCode::kNoMemory, p.FileOffset() - Format::kCountSize,
                       "social animation set: no memory for %u entries", count);
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        Format::ReadEntry(p.Take(Format::kEntrySize), entries[i]);
    // As with the sound track, the earlier entries survive until the new ones are fully read.
    MainHeap()->Free(mpEntries);
    mpEntries = entries;
    mCount = count;
    return true;
}

bool ERSocialAnimationSet::FindAnimation(int actorType, int partnerType, std::uint32_t& animationId) const
{
    // Actor type 2 with partner type 3 gives key 19. Partner types must stay below 8 to be told
    // apart: 1 with 9 and 2 with 1 both give 17. The key is cut to eight bits, which leaves room
    // for actor types up to 31.
    auto key = static_cast<std::uint8_t>(actorType * 8 + partnerType);
    for (unsigned int i = 0; i < mCount; ++i)
    {
        // The first matching entry wins if a key occurs twice. Without a match the caller's
        // animationId is left as it was.
        if (mpEntries[i].key == key)
        {
            animationId = mpEntries[i].animationId;
            return true;
        }
    }
    return false;
}

// --- Managers ----------------------------------------------------------------------

EResource* ESoundTrackDataManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return MakeAndLoad<ERSoundTrackData>(file, size, id);
}

EResource* ESocialAnimationSetManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return MakeAndLoad<ERSocialAnimationSet>(file, size, id);
}

EResource* ESoundEventManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // A refused event is still returned, emptied by its own Load, so playing code must expect one
    // without hit lists or a sound track.
    return MakeAndLoad<ERSoundEvent>(file, size, id);
}
