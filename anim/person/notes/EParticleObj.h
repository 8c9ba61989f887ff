// The particle effects an animated object shows: one EParticleObj per
// effects attachment, owning one EParticleEffect per attachment node that
// names an emitter. The attachments, emitters and the effects manager are
// reached through ParticleObjServices, which the effects layer fills in;
// without it no attachment is ever to be had.
#pragma once

#include "anim/person/core/PersonAnimServices.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class EAnimController;

namespace Effects
{

class EParticleEffect;

// An effect made by the effects manager, 0 for none.
using ParticleEffectHandle = std::uintptr_t;

class ParticleObjServices
{
public:
    virtual ~ParticleObjServices() = default;

    // A reference to an attachment that is loaded, with its nodes; false
    // (and no reference) when it is not.
    virtual bool AddRefAttachment(unsigned int /*id*/, std::vector<PersonAttachmentNode>& nodes)
    {
        nodes.clear();
        return false;
    }
    // Asks for an attachment; the reference it takes is held from now on,
    // and the nodes are there once it has arrived.
    virtual void RequestAttachment(unsigned int /*id*/) {}
    virtual bool GetArrivedAttachment(unsigned int /*id*/, std::vector<PersonAttachmentNode>& nodes)
    {
        nodes.clear();
        return false;
    }
    virtual void ReleaseAttachment(unsigned int /*id*/) {}

    // Emitters: a request holds a reference until it is released, at once
    // or (while the request is still being served) by the loader.
    virtual void RequestEmitter(unsigned int /*id*/) {}
    virtual bool IsEmitterLoaded(unsigned int /*id*/) { return false; }
    virtual void ReleaseEmitter(unsigned int /*id*/, bool /*async*/) {}

    // The effects manager's effect of an emitter, with its client parameters.
    virtual ParticleEffectHandle CreateEffect(unsigned int /*emitter*/, const EParticleEffect& /*client*/) { return 0; }
    virtual void SetEffectFlags(ParticleEffectHandle, unsigned int /*bits*/, bool /*on*/) {}
    virtual void SetParentTransform(ParticleEffectHandle, const EMat4&) {}
    virtual void SetSortPos(ParticleEffectHandle, const EVec3* /*position*/) {}
    virtual void SetAlphaScale(ParticleEffectHandle, float) {}
    virtual void StopEffect(ParticleEffectHandle) {}
};

ParticleObjServices& GetParticleObjServices();
// Null restores the services that have no attachment.
void SetParticleObjServices(ParticleObjServices* services);

// The client parameters of one effect.
class EParticleEffect
{
public:
    // Clear until the effect is first placed.
    static constexpr unsigned int kShown = 0xC00;
    // The effect finishes and the manager deletes it.
    static constexpr unsigned int kReleased = 0x1400;

    EParticleEffect(const PersonAttachmentNode& node, const EMat4& matrix);
    ~EParticleEffect();
    EParticleEffect(const EParticleEffect&) = delete;
    EParticleEffect& operator=(const EParticleEffect&) = delete;

    // Once the emitter has arrived, the effect is made; true while it exists.
    bool UpdateParticleEffectLoad();
    void SetPos(const EMat4& matrix, const EVec3* sortPos);
    void SetAlphaFade(float alpha);

    const EMat4& GetMatrix() const { return mMatrix; }
    unsigned int GetEffectId() const { return mEffectId; }
    unsigned int GetAttachmentType() const { return mType; }
    unsigned char GetValue() const { return mValue; }
    bool UsesEmitterPosForAlphaSort() const { return mAlphaSort; }
    int GetBone() const { return mBone; }
    ParticleEffectHandle GetEffect() const { return mEffect; }

private:
    EMat4 mMatrix;
    unsigned int mEffectId = 0;
    unsigned int mType = 0;
    unsigned char mValue = 0;
    bool mAlphaSort = false;
    // -1 when the effect follows its owner.
    int mBone = -1;
    bool mEmitterRequested = false;
    ParticleEffectHandle mEffect = 0;
};

class EParticleObj
{
public:
    EParticleObj() = default;
    ~EParticleObj();
    EParticleObj(const EParticleObj&) = delete;
    EParticleObj& operator=(const EParticleObj&) = delete;

    // Replaces the effects by those of an attachment: deferred, the
    // attachment is asked for and the effects follow once it arrives (true);
    // otherwise they are made now when it is loaded.
    bool CreateEffects(const EMat4& matrix, float value, unsigned int attachmentId, bool deferred);
    bool PostCreateEffects(unsigned int attachmentId, const std::vector<PersonAttachmentNode>& nodes,
                           const EMat4& matrix);
    // Each loaded effect follows its bone of the controller, or the owner's
    // matrix, and fades with the owner.
    void UpdateEffectPosAndAlphaFade(EAnimController& controller, float value, const EMat4& matrix,
                                     const EVec3* sortPos, float alpha);

    int GetEffectCount() const { return static_cast<int>(mEffects.size()); }
    const EParticleEffect* GetEffect(int i) const
    {
        return i >= 0 && i < GetEffectCount() ? mEffects[static_cast<std::size_t>(i)].get() : nullptr;
    }
    bool IsWaitingForAttachment() const { return mPending; }

private:
    void DeleteEffects();
    void ReleaseAttachment();

    std::vector<std::unique_ptr<EParticleEffect>> mEffects;
    unsigned int mAttachmentId = 0;
    bool mHeld = false;
    bool mPending = false;
    EMat4 mPendingMatrix;
};

} // namespace Effects
