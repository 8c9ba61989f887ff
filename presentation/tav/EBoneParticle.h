// A particle effect riding on one bone of a person: the animator makes one
// for each particle note, keeps it while the note's effect runs and lets it
// go when the note ends. The emitter is loaded asynchronously; once it is
// resident the effect is made, glued to the bone every frame and hidden
// while the person is hidden or not spawned.
#pragma once

#include "anim/person/core/PersonAnimServices.h"
#include "render/effects/Effect.h"

class REffectsEmitter;

class EBoneParticle : public Effects::Effect::ClientParams, public PersonBoneParticle
{
public:
    // The effect flags that show it, and those that let it die out.
    static constexpr unsigned int kShownFlags = 0x800 | 0x400;
    static constexpr unsigned int kDieOutFlags = 0x1000 | 0x400;
    // The object data field of a hidden person.
    static constexpr int kObjectFieldHidden = 34;

    EBoneParticle(cXPerson* person, const AnimParticleData& note, bool continueOnSkillStart);
    ~EBoneParticle() override;
    EBoneParticle(const EBoneParticle&) = delete;
    EBoneParticle& operator=(const EBoneParticle&) = delete;

    bool UpdateParticleLoad();
    void Update() override;
    void RestartEffect() override;
    void Refresh();
    void SetStopImmediate(bool on) override { m_stopImmediate = on ? 1 : 0; }
    void SetShouldContinueOnSkillStart(bool on) override { m_continueOnSkillStart = on ? 1 : 0; }
    bool GetShouldContinueOnSkillStart() const override { return m_continueOnSkillStart != 0; }
    // The animator's foreground request for the selected person's effects.
    void SetForeground(bool on) override { foreground = on ? 1 : 0; }

    cXPerson* GetPerson() const { return m_person; }
    unsigned int GetBoneId() const { return m_boneId; }
    unsigned int GetEmitterId() const { return m_emitterId; }
    unsigned int GetEffectType() const { return m_effectType; }
    Effects::Effect* GetEffect() const { return m_effect; }
    REffectsEmitter* GetEmitter() const { return m_emitter; }
    bool GetStopImmediate() const { return m_stopImmediate != 0; }

private:
    void BoneMatrix(EMat4& out) const;

    cXPerson* m_person = nullptr;
    unsigned int m_boneId = 0;
    unsigned int m_emitterId = 0;
    unsigned int m_effectType = 0;
    Effects::Effect* m_effect = nullptr;
    REffectsEmitter* m_emitter = nullptr;
    unsigned char m_stopImmediate = 0;
    unsigned char m_continueOnSkillStart = 0;
};
