// A particle description: a fixed block that names the models, or the
// shader, it draws with by decimal id; loaded and kept with those
// sub-resources. The block keeps the file's bytes; the sub-resources and
// their ids live beside it rather than over the ids' text.
#pragma once

#include "engine/formats/effects/EffectsLayout.h"
#include "engine/resource/EResource.h"

#include <cstddef>
#include <cstdint>
#include <new>

class EFile;
class ParticleManager;
extern ParticleManager _particleman;

class RParticle : public EResource
{
    ESTORABLE_DECLARE(RParticle)

public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* pointer);

    RParticle() = default;
    ~RParticle() override;
    RParticle(const RParticle&) = delete;
    RParticle& operator=(const RParticle&) = delete;

    using EResource::Load;
    // Reads the current form, or the legacy one when the bytes have no
    // 'PART' header, within `size` bytes (0: to the end of the file), then
    // references the sub-resources. False, with the reason in the file's,
    // when the bytes do not make a description; the block then stays empty.
    bool Load(EFile* file, unsigned int id, unsigned int size = 0);
    // New bytes into the block already held; the sub-resources stay.
    void Refresh(EFile* file) override;
    void Deallocate();
    void AddRefSubResources() override;
    void DelRefSubResources() override;
    bool TryIncrementSubResources() override;

    // Null before a load.
    const std::uint8_t* GetBlock() const { return mpBlock; }
    std::uint32_t GetFlags() const;
    int GetSubResourceCount() const { return mCount; }
    EResource* GetSubResource(int slot) const;
    std::uint32_t GetSlotId(int slot) const;

private:
    // Reads one of the two forms into the block (not cleared first).
    bool ReadBlock(EFile& file, unsigned int size, std::uint8_t* into);
    bool TakeIds();

    std::uint8_t* mpBlock = nullptr;
    int mCount = 0;
    EResource* mpSubResources[EffectsLayout::kMaxModels] = {};
    std::uint32_t mSlotIds[EffectsLayout::kMaxModels] = {};
};

extern ETypeInfo* gpTypeInfo_RParticle;
