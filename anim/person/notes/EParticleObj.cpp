/*
 * Turns an effects attachment into particle effects that follow an animated skeleton.
 * CreateEffects either builds them at once or leaves a request that UpdateEffectPosAndAlphaFade
 * polls; both routes go through PostCreateEffects. Each effect then waits again, for its own
 * emitter, before it has a handle to place and fade. References are taken and given back through
 * one shared services object, so swapping that object while effects live would send their releases
 * to one that never handed out the references.
 */
#include "anim/person/notes/EParticleObj.h"

#include "anim/controller/EAnimController.h"

namespace Effects
{

namespace
{

ParticleObjServices gNone;
ParticleObjServices* gpServices = &gNone;

} // namespace

ParticleObjServices& GetParticleObjServices()
{
    return *gpServices;
}

void SetParticleObjServices(ParticleObjServices* services)
{
    // Only the pointer is kept, so the caller's object must outlive every use made of it here.
    gpServices = services ? services : &gNone;
}

// ---------------------------------------------------------------------------
// One effect

EParticleEffect::EParticleEffect(const PersonAttachmentNode& node, const EMat4& matrix)
    : mMatrix(matrix), mEffectId(node.effect), mType(node.flags & PersonAttachmentNode::kTypeMask), mValue(node.third),
      mAlphaSort((node.flags & PersonAttachmentNode::kUseEmitterPosForAlphaSort) != 0),
      mBone(node.HasBone() ? node.bone : -1)
{
    // Other node types request nothing and stay without a handle, because UpdateParticleEffectLoad
    // turns them away too.
    if (mType == PersonAttachmentNode::kParticleEmitter)
    {
        GetParticleObjServices().RequestEmitter(mEffectId);
        mEmitterRequested = true;
    }
}

EParticleEffect::~EParticleEffect()
{
    ParticleObjServices& services = GetParticleObjServices();
    // A handle proves the emitter arrived, so its reference goes back at once; without one the
    // request may still be under way, and the release is asynchronous unless the emitter is
    // loaded.
    if (mEffect)
    {
        services.SetEffectFlags(mEffect, kReleased, true);
        services.StopEffect(mEffect);
        services.ReleaseEmitter(mEffectId, false);
    }
    else if (mEmitterRequested)
        services.ReleaseEmitter(mEffectId, !services.IsEmitterLoaded(mEffectId));
}

bool EParticleEffect::UpdateParticleEffectLoad()
{
    if (mType != PersonAttachmentNode::kParticleEmitter)
        return false;
    ParticleObjServices& services = GetParticleObjServices();
    // A creation that yields 0 leaves mEffect empty, so the next update tries again.
    if (!mEffect && services.IsEmitterLoaded(mEffectId))
    {
        mEffect = services.CreateEffect(mEffectId, *this);
        if (mEffect)
            services.SetEffectFlags(mEffect, kShown, false);
    }
    return mEffect != 0;
}

void EParticleEffect::SetPos(const EMat4& matrix, const EVec3* sortPos)
{
    // Kept even before the effect exists, so GetMatrix gives the latest placement.
    mMatrix = matrix;
    if (!mEffect)
        return;
    ParticleObjServices& services = GetParticleObjServices();
    services.SetEffectFlags(mEffect, kShown, true);
    services.SetParentTransform(mEffect, matrix);
    services.SetSortPos(mEffect, sortPos);
}

void EParticleEffect::SetAlphaFade(float alpha)
{
    if (mEffect)
        GetParticleObjServices().SetAlphaScale(mEffect, alpha);
}

// ---------------------------------------------------------------------------
// The effects of one attachment

EParticleObj::~EParticleObj()
{
    DeleteEffects();
    ReleaseAttachment();
}

void EParticleObj::DeleteEffects()
{
    mEffects.clear();
}

void EParticleObj::ReleaseAttachment()
{
    // mHeld, not the id, tells whether a reference is owed, so a second call releases nothing.
    if (mHeld)
        GetParticleObjServices().ReleaseAttachment(mAttachmentId);
    mHeld = false;
    mPending = false;
    mAttachmentId = 0;
}

bool EParticleObj::CreateEffects(const EMat4& matrix, float, unsigned int attachmentId, bool deferred)
{
    DeleteEffects();
    ReleaseAttachment();
    ParticleObjServices& services = GetParticleObjServices();
    if (deferred)
    {
        services.RequestAttachment(attachmentId);
        mAttachmentId = attachmentId;
        // The request already holds a reference, so it must be given back even if the nodes never
        // arrive.
        mHeld = true;
        mPending = true;
        mPendingMatrix = matrix;
        return true;
    }
    std::vector<PersonAttachmentNode> nodes;
    if (!services.AddRefAttachment(attachmentId, nodes))
        return false;
    mAttachmentId = attachmentId;
    mHeld = true;
    return PostCreateEffects(attachmentId, nodes, matrix);
}

bool EParticleObj::PostCreateEffects(unsigned int attachmentId, const std::vector<PersonAttachmentNode>& nodes,
                                     const EMat4& matrix)
{
    // Takes no reference itself: the caller must already hold one for this id, and an empty node
    // list gives it back.
    mAttachmentId = attachmentId;
    mHeld = true;
    mPending = false;
    if (nodes.empty())
    {
        ReleaseAttachment();
        return false;
    }
    // Nodes with effect 0 are skipped, so success can still mean no effects.
    for (const PersonAttachmentNode& node : nodes)
        if (node.effect != 0)
            mEffects.push_back(std::make_unique<EParticleEffect>(node, matrix));
    return true;
}

void EParticleObj::UpdateEffectPosAndAlphaFade(EAnimController& controller, float, const EMat4& matrix,
                                               const EVec3* sortPos, float alpha)
{
    if (mPending)
    {
        std::vector<PersonAttachmentNode> nodes;
        if (!GetParticleObjServices().GetArrivedAttachment(mAttachmentId, nodes))
            return;
        // An empty arrival has cleared mPending, so later updates stop asking.
        if (!PostCreateEffects(mAttachmentId, nodes, mPendingMatrix))
            return;
    }
    const bool hasNodes = controller.GetNodeCount() > 0;
    for (const std::unique_ptr<EParticleEffect>& effect : mEffects)
    {
        if (!effect->UpdateParticleEffectLoad())
            continue;
        EMat4 place = matrix;
        // A bone beyond the skeleton gets the identity, as the controller
        // answers for it.
        if (effect->GetBone() >= 0 && hasNodes)
            controller.CalcNodeOrient(effect->GetBone(), place);
        effect->SetPos(place, sortPos);
        effect->SetAlphaFade(alpha);
    }
}

} // namespace Effects
