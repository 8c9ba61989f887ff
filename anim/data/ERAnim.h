// One skeletal animation as loaded: per skeleton node where its channels lie
// in the packed bits (or which constants stand in for them), the bits, the
// constants, the playback definition every track copies, the events and the
// id of the animation's note track.
#pragma once

#include "anim/data/EAnimFormat.h"
#include "anim/data/ERNoteTracks.h"
#include "anim/data/TRPtr.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/containers/EBitArray.h"
#include "foundation/containers/TArray.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class EFile;
class EReadReason;

// The eight channel references of one node: 0 absent, n > 0 constants from
// index n on, -p packed bits from bit p.
class EAnimNodeDataPos : public EStorable
{
    ESTORABLE_DECLARE(EAnimNodeDataPos)

public:
    EAnimNodeDataPos() = default;
    EAnimNodeDataPos(const EAnimNodeDataPos&) = default;
    EAnimNodeDataPos& operator=(const EAnimNodeDataPos&) = default;

    // The reference of a slot (animformat::Slot), in file order.
    std::int32_t& operator[](int slot);
    std::int32_t operator[](int slot) const { return const_cast<EAnimNodeDataPos&>(*this)[slot]; }

    std::int32_t rotation = 0;
    std::int32_t scale = 0;
    std::int32_t translation = 0;
    std::int32_t visibility = 0;
    std::int32_t colour = 0;
    std::int32_t scalarA = 0;
    std::int32_t scalarB = 0;
    std::int32_t scalarC = 0;
};

class EMorphWeightChannelNodeDataPos : public EStorable
{
    ESTORABLE_DECLARE(EMorphWeightChannelNodeDataPos)

public:
    EMorphWeightChannelNodeDataPos() = default;
    EMorphWeightChannelNodeDataPos(const EMorphWeightChannelNodeDataPos&) = default;
    EMorphWeightChannelNodeDataPos& operator=(const EMorphWeightChannelNodeDataPos&) = default;

    std::int32_t weight = 0;
};

// The packed keys, their words from the animation manager's allocator.
class ERAnimBitArray : public EBitArray
{
public:
    ERAnimBitArray() = default;
    ~ERAnimBitArray() override { Deallocate(); }

protected:
    void* AllocateMemory(unsigned long bytes) override;
    void FreeMemory(void* words) override;
};

// What a track copies when it starts the animation.
struct EAnimDef
{
    enum EndMode : std::uint8_t
    {
        kLoop = 0,
        kHold = 1,
        kStop = 2,
    };
    static constexpr std::uint32_t kRootMotionAxes = 0x7;
    static constexpr std::uint32_t kLayered = 0x100;
    static constexpr std::uint32_t kOwnBlendMode = 0x400;

    float fps = 60.0f;
    float defaultIntensity = 1.0f;
    std::uint32_t flags = 0xFB;
    std::uint8_t extraByte = 3;
    std::uint8_t endMode = kLoop;
    std::uint8_t blendMode = 1;
    float extraFloatA = 0.0f;
    float extraFloatB = 0.0f;
    float extraFloatC = 0.5f;
    float blendRate = 0.08f;
    float blendEpsilon = 0.01f;
    // Neither stored nor read by the animation layer.
    std::uint32_t reserved = 14;
};

struct EAnimEvent
{
    int GetFrame() const { return static_cast<int>(words[1]); }

    EMat4 matrix;
    std::uint32_t words[4] = {};
};

class ERAnim : public EResource
{
    ESTORABLE_DECLARE(ERAnim)
    ERESOURCE_MANAGER_ALLOCATED(_animman)

public:
    // The two animations whose sounds are loaded with them.
    static constexpr std::uint32_t kPreloadSoundIds[2] = {0x5C1B2543u, 0x0680EF8Cu};
    static int m_allocatedAnims;

    ERAnim();
    ~ERAnim() override;
    ERAnim(const ERAnim&) = delete;
    ERAnim& operator=(const ERAnim&) = delete;

    void Load(EFile& file) override { Load(&file, 0); }
    // Reads an animation file of `size` bytes (0: to the end of the file).
    // A file of another kind or version, or one whose counts, references or
    // fps do not check out, leaves the animation empty (no frames, no nodes,
    // no notes) with the reason in the file's. The sound preload runs
    // either way. True when the animation was read.
    bool Load(EFile* file, unsigned int size);
    void Refresh(EFile* file) override;
    // The body from its bytes; `base` is their offset in the file, for the
    // reason. Empty and false on a refusal.
    bool LoadFromFile(const unsigned char* body, unsigned int size, unsigned int version, EReadReason& reason,
                      unsigned int base);
    void SetAnimDuration();
    // The note list of the note-track resource, or a shared empty list while
    // it is not loaded.
    const EAnimNoteList& GetAnimNotes() const;

    bool DoWeNeedToPreloadSounds() const;
    void PreloadAnimSoundEffects();
    void FreePreloadedAnimSoundEffects();

    int GetFrameCount() const { return static_cast<int>(m_frameCount); }
    int GetNodeCount() const { return m_nodes.GetSize(); }

    std::int32_t m_duration = 0;
    std::uint32_t m_frameCount = 0;
    EVec3 m_vectorA{1.0f, 1.0f, 1.0f};
    EVec3 m_vectorB{1.0f, 1.0f, 1.0f};
    TArray<EAnimNodeDataPos, TArrayERAnimAllocator> m_nodes;
    TArray<EMorphWeightChannelNodeDataPos, TArrayERAnimAllocator> m_morphChannels;
    float m_radius = 0.0f;
    TArray<float, TArrayERAnimAllocator> m_constants;
    ERAnimBitArray m_bits;
    EAnimDef m_def;
    TArray<EAnimEvent, TArrayERAnimAllocator> m_events;
    std::uint32_t m_noteTrackId = 0;

private:
    // Back to the state of a new animation.
    void Empty();
    bool CheckReference(std::int32_t reference, animformat::ChannelKind kind, EReadReason& reason, unsigned int offset,
                        const char* what, int index) const;
};

extern ETypeInfo* gpTypeInfo_ERAnim;
extern ETypeInfo* gpTypeInfo_EAnimNodeDataPos;
extern ETypeInfo* gpTypeInfo_EMorphWeightChannelNodeDataPos;

// Makes the engine's animation and note-track managers build these classes;
// called once before the engine starts.
void InstallAnimResourceFactories();
