/*
 * Connects the particle objects' services to the two resource managers and the effects manager,
 * and gives the mid-lot instances effects made of the same particle objects. A resource goes
 * through three steps: request or add a reference, look whether it has arrived, release it.
 * Effects leave here as integer handles that hold the effect's address, and the calls that take a
 * handle look it up in the manager before using it. Install registers the services first and then
 * the mid-lot hooks.
 */
#include "game/display/GameParticleObjects.h"

#include "engine/formats/effects/REffects.h"
#include "engine/resource/EResourceTypes.h"
#include "level/resource/EMidLotInstance.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/FastParticleEmitter.h"

#include <memory>

namespace GameParticleObjects
{

namespace
{

// Replaces the list and keeps the source order. The two narrowing casts decide the ranges: a
// stored 255 becomes bone -1, while the third value stays within 0 to 255.
void CopyNodes(const REffectsAttachment& attachment, std::vector<PersonAttachmentNode>& nodes)
{
    nodes.clear();
    for (const AttachmentNode& node : attachment.GetNodes())
    {
        PersonAttachmentNode copy;
        copy.flags = node.type;
        copy.bone = static_cast<signed char>(node.second);
        copy.third = static_cast<unsigned char>(node.orderValue);
        copy.effect = node.emitterId;
        nodes.push_back(copy);
    }
}

// The effect behind a handle while the manager still runs it: one it has
// finished and freed is not touched again.
Effects::Effect* Live(Effects::ParticleEffectHandle handle)
{
    if (handle == 0)
        return nullptr;
    // The cast by itself reads no memory; the pointer is handed on only once the manager has found
    // it among its own.
    auto* effect = reinterpret_cast<Effects::Effect*>(handle);
    return Effects::EffectsManager::GetSingleton().FindEntry(effect) ? effect : nullptr;
}

// The hooks carry the object as void*, so the type here must be the same one createEffect
// released.
Effects::EParticleObj* ObjOf(void* effect)
{
    return static_cast<Effects::EParticleObj*>(effect);
}

} // namespace

// The reference taken here stays with the caller until ReleaseAttachment. On false the list is
// empty.
bool Services::AddRefAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes)
{
    nodes.clear();
    // An attachment not yet in memory is read now: the caller has no later
    // frame to wait for it in.
    auto* attachment = static_cast<REffectsAttachment*>(g_effectsAttachmentMan.AddRef(id));
    if (!attachment)
        return false;
    CopyNodes(*attachment, nodes);
    return true;
}

void Services::RequestAttachment(unsigned int id)
{
    g_effectsAttachmentMan.AddRefAsync(id);
}

bool Services::GetArrivedAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes)
{
    nodes.clear();
    // Polled until the load is in. False covers both "not yet" and "not to be had"; true with an
    // empty list is an attachment without nodes.
    if (!g_effectsAttachmentMan.IsLoaded(id))
        return false;
    auto* attachment = static_cast<REffectsAttachment*>(g_effectsAttachmentMan.GetRef(id));
    if (!attachment)
        return false;
    CopyNodes(*attachment, nodes);
    return true;
}

void Services::ReleaseAttachment(unsigned int id)
{
    g_effectsAttachmentMan.DelRefAsync(id, kDelRefDefault);
}

void Services::RequestEmitter(unsigned int id)
{
    g_effectsEmitterMan.AddRefAsync(id);
}

bool Services::IsEmitterLoaded(unsigned int id)
{
    return g_effectsEmitterMan.IsLoaded(id);
}

void Services::ReleaseEmitter(unsigned int id, bool async)
{
    if (async)
        g_effectsEmitterMan.DelRefAsync(id, kDelRefDefault);
    else
        g_effectsEmitterMan.DelRef(id, kDelRefDefault);
}

// Expects the emitter to be loaded already and does not start a load. The 0 returned without one
// is the handle Live turns away, so later calls with it do nothing.
Effects::ParticleEffectHandle Services::CreateEffect(unsigned int emitter, const Effects::EParticleEffect& client)
{
    auto* resource = static_cast<REffectsEmitter*>(g_effectsEmitterMan.GetRef(emitter));
    if (!resource)
        return 0;
    Effects::Effect::ClientParams params;
    params.transform = client.GetMatrix();
    // The sort order travels in 16 bits, so the client's value has to lie within -32768 to 32767.
    params.orderValue = static_cast<std::int16_t>(client.GetValue());
    params.sortByOwnPosition = client.UsesEmitterPosForAlphaSort() ? 1 : 0;
    Effects::Effect* effect = Effects::EffectsManager::GetSingleton().CreateEffect(*resource, &params);
    return reinterpret_cast<Effects::ParticleEffectHandle>(effect);
}

void Services::SetEffectFlags(Effects::ParticleEffectHandle handle, unsigned int bits, bool on)
{
    if (Effects::Effect* effect = Live(handle))
        effect->SetEffectFlags(bits, on);
}

void Services::SetParentTransform(Effects::ParticleEffectHandle handle, const EMat4& matrix)
{
    if (Effects::Effect* effect = Live(handle))
        effect->SetParentTransform(matrix);
}

void Services::SetSortPos(Effects::ParticleEffectHandle handle, const EVec3* position)
{
    // The effect only reads the position it sorts by.
    if (Effects::Effect* effect = Live(handle))
        effect->SetSortPos(const_cast<EVec3*>(position));
}

void Services::SetAlphaScale(Effects::ParticleEffectHandle handle, float scale)
{
    // Only this kind of emitter has an alpha scale. A dynamic_cast of null gives null, so a
    // finished effect and one of another kind both end here.
    if (auto* emitter = dynamic_cast<Effects::FastParticleEmitter*>(Live(handle)))
        emitter->SetAlphaScale(scale);
}

void Services::StopEffect(Effects::ParticleEffectHandle handle)
{
    if (Effects::Effect* effect = Live(handle))
        effect->Stop();
}

Services& GetServices()
{
    // Built on the first call and kept until the program ends, so the pointer Install registers
    // does not dangle.
    static Services services;
    return services;
}

void Install()
{
    Effects::SetParticleObjServices(&GetServices());
    EMidLotInstance::Hooks hooks = EMidLotInstance::GetHooks();
    hooks.createEffect = [](const EMat4& at, unsigned int attachmentId) -> void* {
        // The unique_ptr frees the object when its effects cannot be made. On success release
        // hands ownership to the hook's caller, who returns it through deleteEffect.
        auto effect = std::make_unique<Effects::EParticleObj>();
        if (!effect->CreateEffects(at, 0.0f, attachmentId, false))
            return nullptr;
        return effect.release();
    };
    // Deleting a void* would not run the destructor, hence the cast first.
    hooks.deleteEffect = [](void* effect) { delete ObjOf(effect); };
    hooks.followEffect = [](void* effect, EAnimController& controller, const EMat4& at, const EVec3& centre) {
        ObjOf(effect)->UpdateEffectPosAndAlphaFade(controller, 0.0f, at, &centre, 1.0f);
    };
    EMidLotInstance::SetHooks(hooks);
}

} // namespace GameParticleObjects
