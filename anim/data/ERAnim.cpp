/*
 * Turns the bytes of an animation resource into an ERAnim and refuses bytes whose counts or
 * references do not fit. Load reads the header and payload, LoadFromFile parses the body in file
 * order through a cursor, and CheckReference then tests the channel references against the
 * constants and bits. A refused body leaves the animation empty. The duration comes last, from the
 * frame count, the fps and the note track. Animations with listed ids also take hold of their
 * notes' sounds in Load and let go of them in the destructor.
 */
#include "anim/data/ERAnim.h"

#include "engine/formats/audio/ERSoundResources.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EReadReason.h"
#include "platform/os/OS.h"

#include <cmath>
#include <new>

using animformat::ChannelKind;
using animformat::KeyedKind;

ESTORABLE_DEFINE(ERAnim, EResource, 1);
ESTORABLE_DEFINE(EAnimNodeDataPos, EStorable, 0);
ESTORABLE_DEFINE(EMorphWeightChannelNodeDataPos, EStorable, 0);

int ERAnim::m_allocatedAnims = 0;

// When Alloc yields null the new expression yields null too, and the constructor is not run.
void* ERAnim::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _animman.Alloc(size, 8);
}

void* ERAnim::operator new(std::size_t size)
{
    void* memory = _animman.Alloc(size, 8);
    // A plain new expression runs the constructor without testing the pointer, so null must be
    // caught here.
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for an animation");
    return memory;
}

// Both forms of new draw from _animman, so the memory has to go back to it.
void ERAnim::operator delete(void* pointer)
{
    _animman.Free(pointer);
}

// The const overload casts const away and comes through here, so this may only pick a member, not
// write one. A slot outside the named cases lands on scalarC instead of failing.
std::int32_t& EAnimNodeDataPos::operator[](int slot)
{
    switch (slot)
    {
    case animformat::kRotation:
        return rotation;
    case animformat::kScale:
        return scale;
    case animformat::kTranslation:
        return translation;
    case animformat::kVisibility:
        return visibility;
    case animformat::kColour:
        return colour;
    case animformat::kScalarA:
        return scalarA;
    case animformat::kScalarB:
        return scalarB;
    default:
        return scalarC;
    }
}

// Pairs with FreeMemory below. The class's own destructor calls Deallocate because a virtual call
// made from the base destructor would no longer reach these overrides.
void* ERAnimBitArray::AllocateMemory(unsigned long bytes)
{
    return _animman.Alloc(bytes, 8);
}

void ERAnimBitArray::FreeMemory(void* words)
{
    if (words)
        _animman.Free(words);
}

namespace
{

// The body's bytes with a read position; every count is checked against
// what is left before it sizes anything.
class Body
{
public:
    Body(const unsigned char* bytes, unsigned int size, unsigned int base) : mpBytes(bytes), mSize(size), mBase(base) {}

    // Relies on mAt staying at or below mSize; past it the unsigned subtraction would wrap to a
    // huge number and Has would accept nearly everything.
    unsigned int Left() const { return mSize - mAt; }
    // The file offset of the next byte.
    unsigned int Offset() const { return mBase + mAt; }
    bool Has(unsigned long long n) const { return n <= Left(); }
    // The readers do not test the bounds; the caller must have had the whole block confirmed by
    // Has, Need or Count.
    std::uint8_t U8() { return mpBytes[mAt++]; }
    std::uint32_t U32()
    {
        const std::uint32_t value = ReadU32BE(mpBytes + mAt);
        mAt += 4;
        return value;
    }
    std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
    float F32()
    {
        const float value = ReadF32BE(mpBytes + mAt);
        mAt += 4;
        return value;
    }

private:
    const unsigned char* mpBytes;
    unsigned int mSize;
    unsigned int mBase;
    unsigned int mAt = 0;
};

// Reads a count of records of `each` bytes; false, with the reason, when
// the bytes left cannot hold them.
bool Count(Body& body, unsigned int each, const char* what, EReadReason& reason, std::uint32_t& count)
{
    // Taken before the count is read, so that a refusal points at the count itself and not at the
    // bytes after it.
    const unsigned int at = body.Offset();
    if (!body.Has(4))
    {
        reason.Set(EReadCode::kTruncated, at, "animation: the %s count is cut short, %u bytes left", what, body.Left());
        return false;
    }
    count = body.U32();
    // The product is formed in 64 bits: 536870913 records of 32 bytes would wrap to 32 in 32 bits
    // and pass.
    if (static_cast<unsigned long long>(count) * each > body.Left())
    {
        reason.Set(EReadCode::kBadCount, at, "animation: %u %s announced (%u bytes each), %u bytes left", count, what,
                   each, body.Left());
        return false;
    }
    return true;
}

// Confirms a block of fixed size without moving the position, so the reads after it need no tests
// of their own.
bool Need(Body& body, unsigned int n, const char* what, EReadReason& reason)
{
    if (body.Has(n))
        return true;
    reason.Set(EReadCode::kTruncated, body.Offset(), "animation: %s needs %u bytes, %u left", what, n, body.Left());
    return false;
}

} // namespace

ERAnim::ERAnim()
{
    ++m_allocatedAnims;
}

ERAnim::~ERAnim()
{
    // Must come before Empty, which zeroes the note track id; GetAnimNotes would then return the
    // empty list and the sounds would not be found.
    if (DoWeNeedToPreloadSounds())
        FreePreloadedAnimSoundEffects();
    Empty();
    --m_allocatedAnims;
}

void ERAnim::Empty()
{
    m_duration = 0;
    m_frameCount = 0;
    m_vectorA = EVec3(1.0f, 1.0f, 1.0f);
    m_vectorB = EVec3(1.0f, 1.0f, 1.0f);
    m_events.Deallocate();
    m_bits.Deallocate();
    m_constants.Deallocate();
    m_morphChannels.Deallocate();
    m_nodes.Deallocate();
    m_radius = 0.0f;
    // Also puts back blendEpsilon and reserved, which the loader does not read from the file.
    m_def = EAnimDef();
    m_noteTrackId = 0;
}

bool ERAnim::Load(EFile* file, unsigned int size)
{
    if (!file)
        return false;
    // Done before the header is looked at, so a file refused there does not leave the previous
    // contents in place.
    Empty();
    bool loaded = false;
    const unsigned int available = ResourceBytesAvailable(*file, size);
    EDataHeader header;
    if (ReadResourceHeader(*file, available, EFormats::kAnimations, header, "animation"))
    {
        SetResSize(header.GetPayloadSize());
        EResourceBytes bytes;
        // The payload's start in the file; LoadFromFile adds it to its own positions so that
        // reasons carry file offsets.
        const unsigned int at = file->Tell();
        if (!bytes.Read(*file, header.GetPayloadSize()))
            file->GetReason().Set(EReadCode::kTruncated, at, "animation: its %u bytes cannot be read",
                                  header.GetPayloadSize());
        else
            loaded = LoadFromFile(bytes.GetData(), bytes.GetSize(), header.GetVersion(), file->GetReason(), at);
    }
    // After a refusal the note track id is 0, so the note list is empty and this loads nothing.
    if (DoWeNeedToPreloadSounds())
        PreloadAnimSoundEffects();
    return loaded;
}

// The result is dropped: a refused file leaves the animation empty, not with its former contents.
void ERAnim::Refresh(EFile* file)
{
    if (file)
        Load(file, 0);
}

// Decides by the sign of the reference whether its constants or its packed bits must be present.
// The offset, name and index only serve the message of a refusal.
bool ERAnim::CheckReference(std::int32_t reference, ChannelKind kind, EReadReason& reason, unsigned int offset,
                            const char* what, int index) const
{
    // Since 0 means absent, constant 0 and bit 0 cannot be the start of a channel.
    if (reference == 0)
        return true;
    if (reference > 0)
    {
        // One past the last constant taken. With a width of 3, reference 5 takes constants 5 to 7
        // and needs at least 8 present. The sum is 64-bit because a reference near the int limit
        // would overflow.
        const long long last = static_cast<long long>(reference) + animformat::ConstantWidth(kind);
        if (last > m_constants.GetSize())
        {
            reason.Set(EReadCode::kBadOffset, offset, "animation: %s %d takes constants %d to %lld, %d present", what,
                       index, reference, last - 1, m_constants.GetSize());
            return false;
        }
        return true;
    }
    // Widened before the negation, as the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const long long p = -static_cast<long long>(reference);
    const long long bits = m_bits.GetSize();
    auto read = [this](long long pos, int n) {
        return pos < 0 || pos > m_bits.GetSize() ? 0u : m_bits.Get(static_cast<int>(pos), n);
    };
    // A visibility channel is one bit a frame (frames past the bits read as
    // hidden); a rotation's kind bit must be there before it is read.
    long long end = p + 1;
    // A start at or past the end skips this block and fails below: with 100 bits, p = 100 gives an
    // end of 101. A visibility channel skips it too, so only its first bit has to exist.
    if (kind != ChannelKind::kVisibility && p < bits)
    {
        KeyedKind keyed = kind == ChannelKind::kVector ? KeyedKind::kVector : KeyedKind::kScalar;
        long long at = p;
        if (kind == ChannelKind::kRotation)
        {
            // The first bit of a rotation picks its layout, and the channel proper begins one bit
            // later: for p = 40 the kind is bit 40 and the rest starts at bit 41.
            keyed = m_bits.Get(static_cast<int>(p)) ? KeyedKind::kSingleAxis : KeyedKind::kFullRotation;
            at = p + 1;
        }
        const long long keysAt = at + animformat::KeysAt(keyed);
        // If the part before the keys already runs past the bits, its end is enough to refuse the
        // channel, and KeyedChannelEnd is not asked to read fields that are not there.
        end = keysAt > bits ? keysAt : animformat::KeyedChannelEnd(keyed, at, read);
    }
    if (end > bits)
    {
        reason.Set(EReadCode::kBadOffset, offset, "animation: %s %d at bit %lld runs to bit %lld, %lld bits present",
                   what, index, p, end, bits);
        return false;
    }
    return true;
}

bool ERAnim::LoadFromFile(const unsigned char* bytes, unsigned int size, unsigned int version, EReadReason& reason,
                          unsigned int base)
{
    // Below, each step runs only while ok holds, so the first failure skips the remaining reads
    // and falls through to the common exit near the end.
    Empty();
    Body body(bytes, size, base);
    if (!Need(body, animformat::kHeadSize, "the frame count and vectors", reason))
        return false;
    m_frameCount = body.U32();
    for (int i = 0; i < 3; ++i)
        m_vectorA[i] = body.F32();
    for (int i = 0; i < 3; ++i)
        m_vectorB[i] = body.F32();

    std::uint32_t nodes = 0;
    const unsigned int nodesAt = body.Offset();
    // A failed SetSize sets no reason here; the exit reports it as lack of memory. The references
    // are only stored for now, because the constants and bits they point to come later in the
    // body.
    bool ok = Count(body, animformat::kNodeRecordSize, "node records", reason, nodes) &&
              m_nodes.SetSize(static_cast<int>(nodes));
    for (std::uint32_t i = 0; ok && i < nodes; ++i)
    {
        for (int slot = 0; slot < animformat::kReferencesPerNode; ++slot)
            m_nodes[static_cast<int>(i)][slot] = body.S32();
    }

    std::uint32_t morphs = 0;
    const unsigned int morphsAt = body.Offset();
    // Files before version 20 had no morph channels; only 27 is accepted.
    if (ok && version >= 20)
    {
        ok = Count(body, 4, "morph references", reason, morphs) && m_morphChannels.SetSize(static_cast<int>(morphs));
        for (std::uint32_t i = 0; ok && i < morphs; ++i)
            m_morphChannels[static_cast<int>(i)].weight = body.S32();
    }

    std::uint32_t constants = 0;
    ok = ok && Need(body, 4, "the radius", reason);
    if (ok)
        m_radius = body.F32();
    ok = ok && Count(body, 4, "constants", reason, constants) && m_constants.SetSize(static_cast<int>(constants));
    for (std::uint32_t i = 0; ok && i < constants; ++i)
        m_constants[static_cast<int>(i)] = body.F32();

    std::uint32_t bitCount = 0;
    const unsigned int bitsAt = body.Offset();
    ok = ok && Need(body, 4, "the bit count", reason);
    if (ok)
    {
        bitCount = body.U32();
        // Rounded up to whole 32-bit words: 40 bits take 2 words, or 8 bytes.
        const unsigned long long words = (static_cast<unsigned long long>(bitCount) + 31) / 32;
        if (bitCount > animformat::kMaxBits || words * 4 > body.Left())
        {
            reason.Set(EReadCode::kBadCount, bitsAt, "animation: %u bits announced (%llu words), %u bytes left",
                       bitCount, words, body.Left());
            ok = false;
        }
        else if (!m_bits.SetSize(static_cast<int>(bitCount)))
        {
            reason.Set(EReadCode::kNoMemory, bitsAt, "animation: no memory for %u bits", bitCount);
            ok = false;
        }
        else
        {
            // For 40 bits the last word is masked with 0xFF, keeping its low 8 bits. A multiple of
            // 32 must skip the mask, which would be 0 and wipe a full word, and a count of 0 has
            // no last word at all.
            unsigned* target = m_bits.GetWords();
            for (unsigned long long w = 0; w < words; ++w)
                target[w] = body.U32();
            // The bits past the count stay clear, as the array keeps them.
            if (bitCount % 32 != 0)
                target[words - 1] &= (1u << (bitCount % 32)) - 1u;
        }
    }

    const unsigned int defAt = body.Offset();
    // The 4 extra bytes are the note track id, read right after the definition.
    ok = ok && Need(body, animformat::kDefSize + 4, "the playback definition", reason);
    if (ok)
    {
        // The reads follow the file's order, which differs from the order of the members:
        // blendMode comes before the extra floats, extraByte and endMode after blendRate.
        m_def.fps = body.F32();
        m_def.defaultIntensity = body.F32();
        m_def.flags = body.U32();
        m_def.blendMode = body.U8();
        m_def.extraFloatA = body.F32();
        m_def.extraFloatB = body.F32();
        m_def.extraFloatC = body.F32();
        m_def.blendRate = body.F32();
        m_def.extraByte = body.U8();
        m_def.endMode = body.U8();
        m_noteTrackId = body.U32();
        // The duration divides by it.
        if (!std::isfinite(m_def.fps) || !(m_def.fps > 0.0f))
        {
            reason.Set(EReadCode::kBadValue, defAt, "animation: fps %g, a finite number above 0 expected",
                       static_cast<double>(m_def.fps));
            ok = false;
        }
    }

    std::uint32_t events = 0;
    // kEventSize has to match what the loop takes per event, since those reads are not tested one
    // by one.
    ok = ok && Count(body, animformat::kEventSize, "events", reason, events) &&
         m_events.SetSize(static_cast<int>(events));
    for (std::uint32_t i = 0; ok && i < events; ++i)
    {
        EAnimEvent& event = m_events[static_cast<int>(i)];
        for (auto& row : event.matrix.m)
            for (float& value : row)
                value = body.F32();
        for (std::uint32_t& word : event.words)
            word = body.U32();
    }

    // Only now are both the constants and the bits in place to check against.
    for (std::uint32_t i = 0; ok && i < nodes; ++i)
    {
        for (int slot = 0; ok && slot < animformat::kReferencesPerNode; ++slot)
        {
            // Rebuilds the reference's file offset, the 4 being the record count: slot 2 of node 0
            // lies at nodesAt + 12.
            const unsigned int at = nodesAt + 4 + i * animformat::kNodeRecordSize + 4 * static_cast<unsigned int>(slot);
            ok = CheckReference(m_nodes[static_cast<int>(i)][slot], animformat::KindOfSlot(slot), reason, at,
                                animformat::kSlotNames[slot], static_cast<int>(i));
        }
    }
    for (std::uint32_t i = 0; ok && i < morphs; ++i)
        ok = CheckReference(m_morphChannels[static_cast<int>(i)].weight, ChannelKind::kScalar, reason,
                            morphsAt + 4 + 4 * i, "morph channel", static_cast<int>(i));

    if (!ok)
    {
        // A failure without a reason can only be an array that could not be sized.
        if (!reason.IsSet())
            reason.Set(EReadCode::kNoMemory, base, "animation: no memory for its %u bytes", size);
        Empty();
        return false;
    }
    SetAnimDuration();
    return true;
}

void ERAnim::SetAnimDuration()
{
    // Checked by the loader; a definition set by hand may still hold 0.
    const float fps = m_def.fps > 0.0f && std::isfinite(m_def.fps) ? m_def.fps : 60.0f;
    const float duration = 1000.0f * static_cast<float>(m_frameCount) / fps;
    // 2147483520 is the largest float below 2^31; converting a float beyond the int range would be
    // undefined, so longer durations are capped. For scale, 45 frames at 30 fps give 1500 ms.
    m_duration = duration < 2147483520.0f ? static_cast<std::int32_t>(duration) : INT32_MAX;
    // Only the last note is looked at, which relies on ascending times: a last note at 1800
    // stretches 1500 ms to 1800. Notes that become available later do not count until this is
    // called again.
    const EAnimNoteList& notes = GetAnimNotes();
    if (notes.GetSize() > 0 && notes[notes.GetSize() - 1]->time > m_duration)
        m_duration = notes[notes.GetSize() - 1]->time;
}

const EAnimNoteList& ERAnim::GetAnimNotes() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const EAnimNoteList sNone;
    if (m_noteTrackId == 0)
        return sNone;
    auto* tracks = static_cast<ERNoteTracks*>(g_notetracksman.GetRef(m_noteTrackId));
    // The id comes from the file, so the resource's type is tested before it is used as note
    // tracks.
    if (!tracks || !tracks->IsDerivedFrom(&ERNoteTracks::m_typeInfo))
        return sNone;
    return tracks->GetNoteTracks();
}

// Load and the destructor both ask this, so the resource id has to be set before Load and stay the
// same for the two to pair up.
bool ERAnim::DoWeNeedToPreloadSounds() const
{
    for (std::uint32_t id : kPreloadSoundIds)
    {
        if (GetResId() == id)
            return true;
    }
    return false;
}

namespace
{

template <typename Apply>
void ForEachSoundEvent(const EAnimNoteList& notes, Apply&& apply)
{
    for (int i = 0; i < notes.GetSize(); ++i)
    {
        if (notes[i]->kind != EAnimNote::kSoundEvent)
            continue;
        // This reference lasts only for the pass and is dropped below, even when the resource is
        // not a sound event. What stays held afterwards is whatever apply took.
        EResource* resource = g_soundeventman.AddRef(EResourceManager::CalcId(notes[i]->text.c_str()));
        if (!resource)
            continue;
        if (auto* event = dynamic_cast<ERSoundEvent*>(resource))
            apply(*event);
        resource->DelRef();
    }
}

} // namespace

void ERAnim::PreloadAnimSoundEffects()
{
    ForEachSoundEvent(GetAnimNotes(), [](ERSoundEvent& event) { event.AddRefSoundsEffects(); });
}

// Walks the current notes again, so it releases what the preload took only if the list is still
// the same.
void ERAnim::FreePreloadedAnimSoundEffects()
{
    ForEachSoundEvent(GetAnimNotes(), [](ERSoundEvent& event) { event.DelRefSoundsEffectsAsync(); });
}

namespace
{

EResource* MakeAnim(EFile* file, unsigned int size, unsigned int id)
{
    // Load's result is not passed on by the lambda; a refused file shows only as an empty
    // animation and a reason in the file.
    return NewKeptResource<ERAnim>(file, size, id, EWithoutFile::kNull, [&](ERAnim& anim) { anim.Load(file, size); });
}

EResource* MakeNoteTracks(EFile* file, unsigned int size, unsigned int id)
{
    return NewKeptResource<ERNoteTracks>(file, size, id, EWithoutFile::kNull,
                                         [&](ERNoteTracks& tracks) { tracks.Load(file, size); });
}

} // namespace

void InstallAnimResourceFactories()
{
    // Both are needed together: GetAnimNotes accepts only ERNoteTracks objects from the note track
    // manager.
    EAnimManager::SetFactory(&MakeAnim);
    ENoteTracksManager::SetFactory(&MakeNoteTracks);
}
