/*
 * Loads attachments, emitters and sequencers from a file and keeps what the engine needs of them.
 * A load checks the header first; attachments and emitters try their old form if the bytes turn
 * out to be of another kind, and only then is the payload taken. Attachments are decoded into a
 * vector of nodes, emitters stay as raw bytes with a counted reference to their texture, and
 * sequencers keep just a size. An emitter's texture id lives in its block, so the reference is
 * taken after the block is in place. The managers at the end create the resources and run these
 * loads.
 */
#include "engine/formats/effects/REffects.h"

#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"

#include <algorithm>
#include <cstring>

namespace
{

using namespace EffectsLayout;

// Folder and magic are taken from the current form, so it is the version number that marks the old
// one.
constexpr EResourceFormat kAttachmentV1{EFormats::kEffectsAttachments.folder, true, EFormats::kEffectsAttachments.magic,
                                        kAttachmentOldVersion, kAttachmentOldVersion};
constexpr EResourceFormat kEmitterV1{EFormats::kEffectsEmitters.folder, true, EFormats::kEffectsEmitters.magic,
                                     kEmitterOldVersion, kEmitterOldVersion};

// The header of one form within what the resource may read; `header` holds
// the payload size on true. A refusal because the bytes are another kind of
// file clears the reason, so that the caller may try another form.
bool ReadForm(EFile& file, unsigned int size, const EResourceFormat& format, EDataHeader& header, const char* family,
              bool& anotherKind)
{
    // Set before anything can fail, so that after a refusal the caller finds true here only if the
    // bytes were judged to be another kind.
    anotherKind = false;
    if (ReadResourceHeader(file, ResourceBytesAvailable(file, size), format, header, family))
        return true;
    anotherKind = ClearIfAnotherKind(file, header);
    return false;
}

bool ReadPayload(EFile& file, unsigned int count, EResourceBytes& bytes, const char* family)
{
    // Taken before the read, so that the reason points at the start of the payload even if the
    // read stopped part of the way.
    const unsigned int at = file.Tell();
    if (bytes.Read(file, count))
        return true;
    file.GetReason().Set(EReadCode::kTruncated, at, "%s: %u payload bytes could not be read", family, count);
    return false;
}

// Returns null when the heap has no room, and the clearing is skipped then; callers must test the
// result before use.
std::uint8_t* AllocZeroed(unsigned int size, unsigned int alignment)
{
    auto* bytes = static_cast<std::uint8_t*>(MainHeap()->MallocAlignedWrapper(size, alignment, 0, 0));
    if (bytes)
        std::memset(bytes, 0, size);
    return bytes;
}

} // namespace

// Attachments --------------------------------------------------------------

bool REffectsAttachment::Load(EFile* file, unsigned int size)
{
    if (!file)
        return false;
    EDataHeader header;
    bool anotherKind = false;
    // The old form is tried only for bytes of another kind. A damaged file of the current form
    // fails here and keeps its reason.
    if (!ReadForm(*file, size, EFormats::kEffectsAttachments, header, "effects attachment", anotherKind))
        return anotherKind && OldLoad(file, size);
    const unsigned int payload = header.GetPayloadSize();
    // Whole nodes only: the vector is sized by the count and the payload
    // read into it.
    if (payload % kNodeSize != 0)
    {
        file->GetReason().Set(EReadCode::kBadCount, file->Tell(),
                              "effects attachment: a payload of %u bytes is not a whole number of %u-byte nodes",
                              payload, kNodeSize);
        return false;
    }
    EResourceBytes bytes;
    if (!ReadPayload(*file, payload, bytes, "effects attachment"))
        return false;
    // Filled apart from mNodes, which is replaced only after the last record is decoded; a load
    // refused earlier leaves the former nodes in place.
    std::vector<AttachmentNode> nodes(payload / kNodeSize);
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const std::uint8_t* at = bytes.GetData() + i * kNodeSize;
        // Kept with its flag bits, which AttachmentNode masks out on request: 0x81 gives
        // attachment type 1 and a set kUseEmitterPosForAlphaSort.
        nodes[i].type = at[kNodeTypeAt];
        nodes[i].second = at[kNodeSecondByteAt];
        nodes[i].orderValue = ReadS16BE(at + kNodeOrderValueAt);
        nodes[i].emitterId = ReadU32BE(at + kNodeEmitterIdAt);
    }
    mNodes = std::move(nodes);
    SetResSize(payload);
    return true;
}

// Reads the header again, now against the old version. If that too finds another kind of file, the
// result is false with the reason cleared by ReadForm, so a caller can't count on a reason for
// each failure.
bool REffectsAttachment::OldLoad(EFile* file, unsigned int size)
{
    if (!file)
        return false;
    EDataHeader header;
    bool anotherKind = false;
    if (!ReadForm(*file, size, kAttachmentV1, header, "effects attachment", anotherKind))
        return false;
    const unsigned int payload = header.GetPayloadSize();
    EResourceBytes bytes;
    if (!ReadPayload(*file, payload, bytes, "effects attachment"))
        return false;
    // Bytes after the last whole record are not read, as ever.
    std::vector<AttachmentNode> nodes(payload / kNodeV1Size);
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const std::uint8_t* at = bytes.GetData() + i * kNodeV1Size;
        nodes[i].type = at[kNodeV1TypeAt];
        nodes[i].second = at[kNodeV1SecondByteAt];
        // No order value is read from an old record, so nodes from old files all tie at zero.
        nodes[i].orderValue = 0;
        nodes[i].emitterId = ReadU32BE(at + kNodeV1EmitterIdAt);
    }
    mNodes = std::move(nodes);
    SetResSize(payload);
    return true;
}

void REffectsAttachment::Refresh(EFile* file)
{
    // Swapping with an empty vector gives up the storage as well as the nodes. As this comes
    // before the load, a null or refused file leaves the attachment empty.
    std::vector<AttachmentNode>().swap(mNodes);
    Load(file);
}

// Emitters -----------------------------------------------------------------

REffectsEmitter::~REffectsEmitter()
{
    Deallocate();
}

// Brings the emitter back to the unloaded state. It may be called repeatedly, since pointers and
// the ownership bit are reset after their use; Load and OldLoad both rely on that when one falls
// back to the other.
void REffectsEmitter::Deallocate()
{
    DelRefSubResources();
    if (mpBuffer)
        MainHeap()->Free(mpBuffer);
    // Without the ownership bit the emitter block lies inside mpBuffer and went with it; freeing
    // it here would pass the heap a pointer into the middle of an allocation.
    if ((mFlags & kOwnEmitterBlock) && mpEmitterBlock)
        MainHeap()->Free(mpEmitterBlock);
    mpBuffer = nullptr;
    mpEmitterBlock = nullptr;
    // Only the ownership bit is dropped, so kRefreshed stays set through later loads.
    mFlags &= ~kOwnEmitterBlock;
    mDataVersion = 0;
}

bool REffectsEmitter::Load(EFile* file, unsigned int size)
{
    // The old contents go before the file is looked at: unlike an attachment, an emitter is empty
    // after any failed load, a null file included.
    Deallocate();
    if (!file)
        return false;
    EDataHeader header;
    bool anotherKind = false;
    if (!ReadForm(*file, size, EFormats::kEffectsEmitters, header, "effects emitter", anotherKind))
        return anotherKind && OldLoad(file, size);
    const unsigned int payload = header.GetPayloadSize();
    const unsigned int at = file->Tell();
    // Zero-filled, so that a short payload leaves defined fields behind it.
    std::uint8_t* buffer = AllocZeroed(std::max(payload, kEmitterBufferSize), 64);
    if (!buffer)
    {
        file->GetReason().Set(EReadCode::kNoMemory, at, "effects emitter: no memory for %u bytes", payload);
        return false;
    }
    // The members are still null at this point, so a short read has only the local buffer to give
    // back.
    if (unsigned long got = file->Read(buffer, payload); got != payload)
    {
        file->GetReason().Set(EReadCode::kTruncated, at, "effects emitter: %u payload bytes announced, %lu present",
                              payload, got);
        MainHeap()->Free(buffer);
        return false;
    }
    mpBuffer = buffer;
    // Points into mpBuffer. Deallocate has cleared kOwnEmitterBlock, which matches this: one
    // allocation holds both blocks.
    mpEmitterBlock = buffer + kParticleBlockSize;
    mDataVersion = header.GetVersion();
    // Version 2 data ends before the camera pull: what a longer payload holds
    // past it is no field of that version, and reading it would give an
    // emitter unlike the same one written back.
    if (mDataVersion == 2)
        std::memset(mpEmitterBlock + Emitter::kCameraPull, 0, kEmitterBlockSize - Emitter::kCameraPull);
    SetResSize(payload);
    // Has to follow the setting of mpEmitterBlock, from which the texture id is read; with a null
    // block no texture would be taken.
    AddRefSubResources();
    return true;
}

bool REffectsEmitter::OldLoad(EFile* file, unsigned int size)
{
    Deallocate();
    if (!file)
        return false;
    EDataHeader header;
    bool anotherKind = false;
    if (!ReadForm(*file, size, kEmitterV1, header, "effects emitter", anotherKind))
        return false;
    const unsigned int payload = header.GetPayloadSize();
    const unsigned int at = file->Tell();
    // The old emitter block is converted field by field from behind the
    // particle block: a payload without all of it cannot be.
    if (payload < kEmitterV1PayloadSize)
    {
        file->GetReason().Set(EReadCode::kBadCount, at,
                              "effects emitter: an old payload of %u bytes, at least %u + %u needed", payload,
                              kParticleBlockSize, kEmitterV1BlockSize);
        return false;
    }
    std::uint8_t* buffer = AllocZeroed(payload, 64);
    // A separate block in the current layout, zeroed so that fields which no run below fills read
    // as zero.
    std::uint8_t* block = AllocZeroed(kEmitterBlockSize, 16);
    if (!buffer || !block)
    {
        file->GetReason().Set(EReadCode::kNoMemory, at, "effects emitter: no memory for %u bytes", payload);
        MainHeap()->Free(buffer);
        MainHeap()->Free(block);
        return false;
    }
    if (unsigned long got = file->Read(buffer, payload); got != payload)
    {
        file->GetReason().Set(EReadCode::kTruncated, at, "effects emitter: %u payload bytes announced, %lu present",
                              payload, got);
        MainHeap()->Free(buffer);
        MainHeap()->Free(block);
        return false;
    }
    const std::uint8_t* old = buffer + kParticleBlockSize;
    // Each run moves one stretch of the old block to its place in the current layout. The bytes
    // are copied as they are, so they keep their byte order and the getters work unchanged.
    for (const EmitterV1Run& run : kEmitterV1Runs)
        std::memcpy(block + run.to, old + run.from, run.size);
    mpBuffer = buffer;
    mpEmitterBlock = block;
    // Must go with the separate allocation, or Deallocate would not free it.
    mFlags |= kOwnEmitterBlock;
    mDataVersion = kEmitterOldVersion;
    SetResSize(payload);
    AddRefSubResources();
    return true;
}

// A null file leaves the emitter untouched. Otherwise the blocks are replaced and pointers got
// earlier from GetEmitterBlock or GetParticleBlock are no longer valid. kRefreshed is set even if
// the load fails, so it does not tell that there is data.
void REffectsEmitter::Refresh(EFile* file)
{
    if (!file)
        return;
    Deallocate();
    Load(file);
    mFlags |= kRefreshed;
}

void REffectsEmitter::AddRefSubResources()
{
    // Overwrites the pointer without releasing it, so a reference already held must first be
    // dropped through DelRefSubResources, as Deallocate does for the loads.
    mpTexture = nullptr;
    if (!mpEmitterBlock)
        return;
    if (std::uint32_t id = ReadU32BE(mpEmitterBlock + Emitter::kTextureId); id != 0)
        mpTexture = _textureman.AddRef(id);
}

void REffectsEmitter::DelRefSubResources()
{
    if (mpTexture)
        mpTexture->DelRef();
    mpTexture = nullptr;
}

// Succeeds when there is nothing to reference, that is without a block or with texture id 0. On
// failure mpTexture is left as it was.
bool REffectsEmitter::TryIncrementSubResources()
{
    if (!mpEmitterBlock)
        return true;
    std::uint32_t id = ReadU32BE(mpEmitterBlock + Emitter::kTextureId);
    if (id == 0)
        return true;
    EResource* texture = nullptr;
    if (!_textureman.TryIncrementResource(id, &texture))
        return false;
    mpTexture = texture;
    return true;
}

// Sequencers ---------------------------------------------------------------

bool REffectsSequencer::Load(EFile* file, unsigned int size)
{
    DelRefSubResources();
    if (!file)
        return false;
    EDataHeader header;
    bool anotherKind = false;
    // There is no old form to try, so `anotherKind` goes unused and a file of another kind simply
    // fails.
    if (!ReadForm(*file, size, EFormats::kEffectsSequencers, header, "effects sequencer", anotherKind))
        return false;
    // The size the header announces, taken without reading the payload or checking that it can be
    // read.
    SetResSize(header.GetPayloadSize());
    return true;
}

void REffectsSequencer::Refresh(EFile* file)
{
    Load(file);
}

// Managers -----------------------------------------------------------------

EResource* EffectsAttachmentManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // The load's result is not passed on here; a failure shows in the file's reason or in a
    // resource without nodes.
    return NewKeptResource<REffectsAttachment>(file, size, id, EWithoutFile::kNull,
                                               [&](REffectsAttachment& r) { r.Load(file, size); });
}

EResource* EffectsEmitterManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewKeptResource<REffectsEmitter>(file, size, id, EWithoutFile::kNull,
                                            [&](REffectsEmitter& r) { r.Load(file, size); });
}

EResource* EffectsSequencerManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewKeptResource<REffectsSequencer>(file, size, id, EWithoutFile::kNull,
                                              [&](REffectsSequencer& r) { r.Load(file, size); });
}
