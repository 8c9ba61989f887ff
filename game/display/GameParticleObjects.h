// The game's side of the animated objects' particle effects: attachments and
// emitters from the resource managers, effects from the effects manager;
// and the mid-lot objects' effects made of the same particle objects.
#pragma once

#include "anim/person/notes/EParticleObj.h"

namespace GameParticleObjects
{

class Services : public Effects::ParticleObjServices
{
public:
    bool AddRefAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes) override;
    void RequestAttachment(unsigned int id) override;
    bool GetArrivedAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes) override;
    void ReleaseAttachment(unsigned int id) override;

    void RequestEmitter(unsigned int id) override;
    bool IsEmitterLoaded(unsigned int id) override;
    void ReleaseEmitter(unsigned int id, bool async) override;

    Effects::ParticleEffectHandle CreateEffect(unsigned int emitter, const Effects::EParticleEffect& client) override;
    void SetEffectFlags(Effects::ParticleEffectHandle effect, unsigned int bits, bool on) override;
    void SetParentTransform(Effects::ParticleEffectHandle effect, const EMat4& matrix) override;
    void SetSortPos(Effects::ParticleEffectHandle effect, const EVec3* position) override;
    void SetAlphaScale(Effects::ParticleEffectHandle effect, float scale) override;
    void StopEffect(Effects::ParticleEffectHandle effect) override;
};

Services& GetServices();

// The particle services above, and the mid-lot instances' effect hooks over
// them; the mid-lot hooks already set (sounds, speed) are kept.
void Install();

} // namespace GameParticleObjects
