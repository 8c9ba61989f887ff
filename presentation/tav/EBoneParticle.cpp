/*
 * Keeps one effect placed on a person's bone, from the first request for its emitter to the
 * release of that emitter. The constructor takes an asynchronous reference and tries at once to
 * make the effect; Update tries again until the emitter is there, then hands the effect the bone's
 * current transform. RestartEffect and Refresh replace the effect with a new one from the same
 * emitter. Notes whose type is not kParticleEmitter take no reference and never get an effect, so
 * the other methods do nothing for them.
 */
#include "presentation/tav/EBoneParticle.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/formats/effects/REffects.h"
#include "engine/resource/EResourceTypes.h"
#include "render/effects/EffectsManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"

namespace
{

SAnimator2* AnimatorOf(cXPerson* person)
{
    return person ? dynamic_cast<SAnimator2*>(person->GetAnimator()) : nullptr;
}

} // namespace

EBoneParticle::EBoneParticle(cXPerson* person, const AnimParticleData& note, bool continueOnSkillStart)
{
    m_boneId = static_cast<unsigned int>(note.bone);
    m_person = person;
    m_emitterId = note.effect;
    m_effectType = note.GetEffectType();
    orderValue = note.clientValue;
    sortByOwnPosition = note.GetFlag(AnimParticleData::kUseEmitterPosForAlphaSort) ? 1 : 0;
    foreground = note.GetFlag(AnimParticleData::kSendEmitterPosToForeground) ? 1 : 0;
    m_continueOnSkillStart = continueOnSkillStart ? 1 : 0;
    m_stopImmediate = 0;
    if (m_effectType == AnimParticleData::kParticleEmitter)
    {
        // CreateEffect receives this object as its client parameters, so the bone's transform is
        // filled in before UpdateParticleLoad, which may make the effect straight away.
        if (SAnimator2* animator = AnimatorOf(person))
            animator->GetBonePosAndDirForParticle(m_boneId, transform);
        g_effectsEmitterMan.AddRefAsync(m_emitterId);
    }
    UpdateParticleLoad();
}

EBoneParticle::~EBoneParticle()
{
    m_person = nullptr;
    if (m_effect)
    {
        Effects::EffectsManager& manager = Effects::EffectsManager::GetSingleton();
        // An immediate stop deletes the effect here; otherwise it is only stopped and flagged to
        // die out, and this object just forgets it.
        if (m_stopImmediate)
            manager.DeleteEffect(*m_effect);
        else
        {
            m_effect->SetEffectFlags(kDieOutFlags, true);
            m_effect->Stop();
        }
        m_effect = nullptr;
        m_emitter = nullptr;
    }
    if (m_emitterId != 0 && m_effectType == AnimParticleData::kParticleEmitter)
    {
        g_effectsEmitterMan.DelRefAsync(m_emitterId, kDelRefDefault);
        m_emitter = nullptr;
        m_emitterId = 0;
    }
}

bool EBoneParticle::UpdateParticleLoad()
{
    if (m_effectType != AnimParticleData::kParticleEmitter)
        return false;
    if (m_emitter)
        return true;
    auto* emitter = static_cast<REffectsEmitter*>(g_effectsEmitterMan.GetRef(m_emitterId));
    if (!emitter)
        return false;
    m_emitter = emitter;
    m_effect = Effects::EffectsManager::GetSingleton().CreateEffect(*m_emitter, this);
    return m_effect != nullptr;
}

void EBoneParticle::BoneMatrix(EMat4& out) const
{
    // The identity stays in place when the person has no SAnimator2.
    out.Id();
    if (SAnimator2* animator = AnimatorOf(m_person))
        animator->GetBonePosAndDirForParticle(m_boneId, out);
}

void EBoneParticle::Update()
{
    if (!UpdateParticleLoad())
        return;
    EMat4 bone;
    BoneMatrix(bone);
    // UpdateParticleLoad returns true whenever the emitter is held, even if an earlier
    // CreateEffect gave null, so the effect needs its own test.
    if (m_effectType != AnimParticleData::kParticleEmitter || !m_effect)
        return;
    if (m_person)
    {
        // Only the low 16 bits of the hidden field count. The person must also have a non-empty
        // stack and be spawned.
        const bool shown = (m_person->GetData(kObjectFieldHidden) & 0xFFFF) == 0 &&
                           m_person->GetStack().GetStackSize() > 0 && GetSpawnerManager().IsTavSpawned(m_person);
        m_effect->SetEffectFlags(kShownFlags, shown);
    }
    m_effect->SetParentTransform(bone);
}

void EBoneParticle::RestartEffect()
{
    if (!m_effect)
        return;
    if (SAnimator2* animator = AnimatorOf(m_person))
        animator->GetBonePosAndDirForParticle(m_boneId, transform);
    Refresh();
}

void EBoneParticle::Refresh()
{
    if (!m_effect || !m_emitter)
        return;
    Effects::EffectsManager& manager = Effects::EffectsManager::GetSingleton();
    Effects::Effect* old = m_effect;
    // The replacement is made before the old effect is deleted, and it reads the transform that
    // RestartEffect has just refreshed.
    m_effect = manager.CreateEffect(*m_emitter, this);
    manager.DeleteEffect(*old);
}
