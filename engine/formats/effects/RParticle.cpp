/*
 * Loads a particle description into one fixed-size block and holds references to the models or the
 * shader it names. Load reads the block through ReadBlock, which knows the current and the legacy
 * form, then TakeIds turns the id texts into numbers, and AddRefSubResources asks the manager
 * chosen by the flags for each of them. That order matters, as each step reads what the one before
 * has stored. mCount bounds the slots in use, so references must be released before it is reset.
 * Objects and blocks alike come from _particleman.
 */
#include "engine/formats/effects/RParticle.h"

#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "platform/os/OS.h"

#include <cstring>

using namespace EffectsLayout;

namespace
{

// The id a slot names as decimal text: leading blanks and a sign as the
// usual text-to-number reading takes them, digits up to the first other
// byte or the end of the slot, wrapping at 32 bits.
std::uint32_t SlotTextId(const std::uint8_t* text, unsigned int size)
{
    // For example, "  -12abc" skips the blanks, reads 12 and gives 4294967284. A slot without
    // digits gives 0, which later counts as no resource.
    unsigned int i = 0;
    while (i < size && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // Takes one sign at most: in "+-5" the digit loop stops at once on the second sign and the
    // result is 0.
    if (i < size && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Unsigned, so that overflow wraps as the language defines it: "4294967297" gives 1.
    std::uint32_t value = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return negative ? 0u - value : value;
}

} // namespace

// A null result is allowed in this form: the new expression then skips the constructor and yields
// null.
void* RParticle::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _particleman.Alloc(size, 8);
}

void* RParticle::operator new(std::size_t size)
{
    // The plain form may not return null, since the caller's new expression would not test for it;
    // running out of memory therefore ends in a panic.
    void* memory = _particleman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a RParticle");
    return memory;
}

void RParticle::operator delete(void* pointer)
{
    _particleman.Free(pointer);
}

RParticle::~RParticle()
{
    Deallocate();
}

std::uint32_t RParticle::GetFlags() const
{
    return mpBlock ? ReadU32BE(mpBlock + kDescriptionFlagsAt) : 0;
}

EResource* RParticle::GetSubResource(int slot) const
{
    // Bounded by the slots in use, not by the size of the array, so an unloaded particle answers
    // null for any slot.
    return slot >= 0 && slot < mCount ? mpSubResources[slot] : nullptr;
}

std::uint32_t RParticle::GetSlotId(int slot) const
{
    return slot >= 0 && slot < mCount ? mSlotIds[slot] : 0;
}

void RParticle::Deallocate()
{
    // Comes first because it walks mCount slots; with the count already zero the references would
    // never be released.
    DelRefSubResources();
    if (mpBlock)
        _particleman.Free(mpBlock);
    mpBlock = nullptr;
    mCount = 0;
    std::memset(mSlotIds, 0, sizeof(mSlotIds));
}

// `into` must have room for kDescriptionSize bytes. A shorter payload leaves the rest of it as the
// caller prepared it: zeros in Load, the present bytes in Refresh. A failed read may already have
// changed it.
bool RParticle::ReadBlock(EFile& file, unsigned int size, std::uint8_t* into)
{
    const unsigned int available = ResourceBytesAvailable(file, size);
    const unsigned int start = file.Tell();
    EDataHeader header;
    if (ReadResourceHeader(file, available, EFormats::kEmitters, header, "particle"))
    {
        const unsigned int payload = header.GetPayloadSize();
        if (payload > kDescriptionSize)
        {
            file.GetReason().Set(EReadCode::kBadCount, file.Tell(),
                                 "particle: a payload of %u bytes, the description holds %u", payload,
                                 kDescriptionSize);
            return false;
        }
        if (unsigned long got = file.Read(into, payload); got != payload)
        {
            file.GetReason().Set(EReadCode::kTruncated, file.Tell(), "particle: %u payload bytes, %lu present", payload,
                                 got);
            return false;
        }
        SetResSize(payload);
        return true;
    }
    // Only bytes of another kind go on to the legacy form; a damaged current file stops here with
    // its reason kept.
    if (!ClearIfAnotherKind(file, header))
        return false;
    // The legacy form: a head, then a text and the description.
    std::uint8_t head[kLegacyHeadSize];
    // The available size is tested first, so a head that would run past this resource is not read
    // even if the file goes on.
    if (available < kLegacyHeadSize || file.Read(head, kLegacyHeadSize) != kLegacyHeadSize)
    {
        file.GetReason().Set(EReadCode::kTruncated, start, "particle: a legacy head of %u bytes, %u present",
                             kLegacyHeadSize, available);
        return false;
    }
    const unsigned int rest = ReadU32BE(head + kLegacySizeAt);
    // The subtraction can't wrap, as the check above ensured room for the head; adding the head
    // size to `rest` instead could overflow.
    if (rest > available - kLegacyHeadSize)
    {
        file.GetReason().Set(EReadCode::kTruncated, start + kLegacySizeAt,
                             "particle: %u legacy bytes announced, %u present", rest, available - kLegacyHeadSize);
        return false;
    }
    EResourceBytes bytes;
    if (!bytes.Read(file, rest))
    {
        file.GetReason().Set(EReadCode::kTruncated, start + kLegacyHeadSize,
                             "particle: %u legacy bytes could not be read", rest);
        return false;
    }
    // With no bytes left there is nothing to search, and the file is refused just as for a missing
    // zero.
    const void* end = rest ? std::memchr(bytes.GetData(), 0, rest) : nullptr;
    if (!end)
    {
        file.GetReason().Set(EReadCode::kBadValue, start + kLegacyHeadSize,
                             "particle: the legacy text of %u bytes has no terminating zero", rest);
        return false;
    }
    // The 1 counts the terminating zero. With `rest` = 100 and the text "abc", `text` is 4 and 96
    // bytes are left for the description. The zero lies within `rest`, so the subtraction below
    // can't go under zero.
    const auto text = static_cast<unsigned int>(static_cast<const std::uint8_t*>(end) - bytes.GetData()) + 1;
    const unsigned int described = rest - text;
    if (described > kDescriptionSize)
    {
        file.GetReason().Set(EReadCode::kBadCount, start + kLegacyHeadSize + text,
                             "particle: a legacy description of %u bytes, the description holds %u", described,
                             kDescriptionSize);
        return false;
    }
    std::memcpy(into, bytes.GetData() + text, described);
    // Counts the description alone, without the legacy head and text.
    SetResSize(described);
    return true;
}

bool RParticle::TakeIds()
{
    const std::uint32_t flags = GetFlags();
    // One model is looked for first, as the flags are listed.
    if ((flags & kSeveralModels) && !(flags & kOneModel))
    {
        const std::int32_t count = ReadS32BE(mpBlock + kModelCountAt);
        // The count comes from the file and bounds the writes to mSlotIds, so it is checked before
        // mCount takes it. Zero passes and gives a particle without slots.
        if (count < 0 || count > static_cast<std::int32_t>(kMaxModels))
            return false;
        mCount = count;
        for (int i = 0; i < mCount; ++i)
            mSlotIds[i] = SlotTextId(mpBlock + SlotAt(static_cast<unsigned int>(i)), kSlotSize);
    }
    else
    {
        mCount = 1;
        mSlotIds[0] = SlotTextId(mpBlock + kIdTextAt, kIdTextSize);
    }
    return true;
}

bool RParticle::Load(EFile* file, unsigned int id, unsigned int size)
{
    Deallocate();
    // Set before the file is tested, so the id holds even when nothing can be loaded.
    SetResId(id);
    if (!file)
        return false;
    auto* block = static_cast<std::uint8_t*>(_particleman.Alloc(kDescriptionSize, 16));
    if (!block)
    {
        file->GetReason().Set(EReadCode::kNoMemory, file->Tell(), "particle: no memory for the description");
        return false;
    }
    // A short description thus reads as zero past its end.
    std::memset(block, 0, kDescriptionSize);
    mpBlock = block;
    const unsigned int start = file->Tell();
    if (!ReadBlock(*file, size, mpBlock))
    {
        Deallocate();
        return false;
    }
    if (!TakeIds())
    {
        // Reads the refused count from the block, so it must stay ahead of Deallocate.
        file->GetReason().Set(EReadCode::kBadCount, start, "particle: %d models named at 0x%x, at most %u",
                              ReadS32BE(mpBlock + kModelCountAt), kModelCountAt, kMaxModels);
        Deallocate();
        return false;
    }
    AddRefSubResources();
    return true;
}

void RParticle::Refresh(EFile* file)
{
    if (!file || !mpBlock)
        return;
    // The held sub-resources stay where they are; only the bytes change,
    // and only to bytes that make a description.
    std::uint8_t fresh[kDescriptionSize];
    // The new bytes go over a copy of the present ones, and mpBlock changes only after the checks.
    // A shorter description therefore keeps the former bytes behind its end.
    std::memcpy(fresh, mpBlock, kDescriptionSize);
    if (!ReadBlock(*file, 0, fresh))
        return;
    // The same choice as in TakeIds: the model count is checked only if kSeveralModels is set
    // without kOneModel.
    if ((ReadU32BE(fresh + kDescriptionFlagsAt) & (kSeveralModels | kOneModel)) == kSeveralModels)
    {
        const std::int32_t count = ReadS32BE(fresh + kModelCountAt);
        if (count < 0 || count > static_cast<std::int32_t>(kMaxModels))
        {
            file->GetReason().Set(EReadCode::kBadCount, 0, "particle: %d models named at 0x%x, at most %u", count,
                                  kModelCountAt, kMaxModels);
            return;
        }
    }
    // mCount and mSlotIds are not taken again, so GetSlotId goes on answering with the ids found
    // by Load.
    std::memcpy(mpBlock, fresh, kDescriptionSize);
}

namespace
{

// Either model flag selects the model manager; with neither set, the ids name shaders.
EResourceManager& SubResourceManager(std::uint32_t flags)
{
    if (flags & (kOneModel | kSeveralModels))
        return _modelman;
    return _shaderman;
}

} // namespace

void RParticle::AddRefSubResources()
{
    if (!mpBlock)
        return;
    EResourceManager& manager = SubResourceManager(GetFlags());
    // Slots with id 0 are set to null. The pointers are overwritten without a release, so earlier
    // references must be gone by now; Load sees to that through Deallocate.
    for (int i = 0; i < mCount; ++i)
        mpSubResources[i] = mSlotIds[i] ? manager.AddRef(mSlotIds[i]) : nullptr;
}

void RParticle::DelRefSubResources()
{
    for (int i = 0; i < mCount; ++i)
    {
        if (mpSubResources[i])
            mpSubResources[i]->DelRef();
        mpSubResources[i] = nullptr;
    }
}

// Takes all references or none: true means each slot in use was dealt with, false that the ones
// gained here were given back.
bool RParticle::TryIncrementSubResources()
{
    if (!mpBlock)
        return true;
    EResourceManager& manager = SubResourceManager(GetFlags());
    for (int i = 0; i < mCount; ++i)
    {
        EResource* resource = nullptr;
        // An id of 0 skips the manager, and the slot then gets the null set above.
        if (mSlotIds[i] && !manager.TryIncrementResource(mSlotIds[i], &resource))
        {
            // If slot 2 fails, slots 1 and 0 are released and cleared in that order; slot 2 and
            // those after it are not touched.
            for (int j = i - 1; j >= 0; --j)
            {
                if (mpSubResources[j])
                    mpSubResources[j]->DelRef();
                mpSubResources[j] = nullptr;
            }
            return false;
        }
        mpSubResources[i] = resource;
    }
    return true;
}

EResource* ParticleManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // The id is passed on because this Load, unlike those of the other effect resources, sets it
    // itself.
    return NewKeptResource<RParticle>(file, size, id, EWithoutFile::kNull,
                                      [&](RParticle& r) { r.Load(file, id, size); });
}
