// The effect resources: which emitters an animated object starts
// (REffectsAttachment), the two parameter blocks of one particle emitter and
// its texture (REffectsEmitter), the sequencer whose file is a header only
// (REffectsSequencer), and the particle description with the models or the
// shader it names (RParticle, in RParticle.h).
#pragma once

#include "engine/formats/effects/FastParticleInitData.h"
#include "engine/resource/EResource.h"

#include <cstdint>
#include <vector>

class EFile;

// One emitter an attachment starts, as the file holds it.
struct AttachmentNode
{
    // Flags of byte 0 beside the attachment type.
    static constexpr std::uint8_t kUseEmitterPosForAlphaSort = 0x80;
    static constexpr std::uint8_t kSendEmitterPosToForeground = 0x40;
    static constexpr int kParticleEmitter = 1;

    std::uint8_t type = 0;
    std::uint8_t second = 0;
    std::int16_t orderValue = 0;
    std::uint32_t emitterId = 0;

    int GetAttachmentType() const { return static_cast<std::int8_t>(type & 0x7F); }
    bool GetFlag(std::uint8_t mask) const { return (type & mask) != 0; }
};

class REffectsAttachment : public EResource
{
    ESTORABLE_DECLARE(REffectsAttachment)

public:
    REffectsAttachment() = default;
    ~REffectsAttachment() override = default;

    using EResource::Load;
    // Reads the current form within `size` bytes (0: to the end of the
    // file), falling back to the old form; a file of neither leaves the
    // attachment empty, a damaged one too (the reason in the file's).
    bool Load(EFile* file, unsigned int size = 0);
    bool OldLoad(EFile* file, unsigned int size = 0);
    void Refresh(EFile* file) override;

    const std::vector<AttachmentNode>& GetNodes() const { return mNodes; }

private:
    std::vector<AttachmentNode> mNodes;
};

class REffectsEmitter : public EResource
{
    ESTORABLE_DECLARE(REffectsEmitter)

public:
    static constexpr unsigned int kRefreshed = 0x1;
    // The emitter block is an allocation of its own (converted old data).
    static constexpr unsigned int kOwnEmitterBlock = 0x2;

    REffectsEmitter() = default;
    ~REffectsEmitter() override;
    REffectsEmitter(const REffectsEmitter&) = delete;
    REffectsEmitter& operator=(const REffectsEmitter&) = delete;

    using EResource::Load;
    // As REffectsAttachment's: the old form is tried when the current one's
    // header is refused; without blocks no emitter can be made from it.
    bool Load(EFile* file, unsigned int size = 0);
    bool OldLoad(EFile* file, unsigned int size = 0);
    void Refresh(EFile* file) override;
    void Deallocate();
    void AddRefSubResources() override;
    void DelRefSubResources() override;
    bool TryIncrementSubResources() override;

    // The blocks' bytes, null when nothing is loaded.
    std::uint8_t* GetEmitterBlock() const { return mpEmitterBlock; }
    std::uint8_t* GetParticleBlock() const { return mpBuffer; }
    EResource* GetTexture() const { return mpTexture; }
    unsigned int GetFlags() const { return mFlags; }
    unsigned int GetDataVersion() const { return mDataVersion; }

private:
    // Both blocks, or (old data) the particle block and what followed it.
    std::uint8_t* mpBuffer = nullptr;
    std::uint8_t* mpEmitterBlock = nullptr;
    EResource* mpTexture = nullptr;
    unsigned int mFlags = 0;
    unsigned int mDataVersion = 0;
};

class REffectsSequencer : public EResource
{
    ESTORABLE_DECLARE(REffectsSequencer)

public:
    REffectsSequencer() = default;
    ~REffectsSequencer() override = default;

    using EResource::Load;
    // Only the header: its payload size becomes the resource's size; a
    // refused header leaves the resource as it was.
    bool Load(EFile* file, unsigned int size = 0);
    void Refresh(EFile* file) override;
};

extern ETypeInfo* gpTypeInfo_REffectsAttachment;
extern ETypeInfo* gpTypeInfo_REffectsEmitter;
extern ETypeInfo* gpTypeInfo_REffectsSequencer;
