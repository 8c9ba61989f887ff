/*
 * Draws a placed object from its record: a near or far model, optionally animated, with its own
 * lights, sounds and effects. Init builds the world matrix, the model's digests, the bounds, the
 * animation and the first lighting; Update then advances animation and notes, relights and marks
 * hidden nodes. Draw sends opaque digests straight to the render context and puts sorted ones in
 * the level's order table, from which MidlotOrderTableCallback draws them later. Effects and
 * sounds go through hooks shared by all instances. The instance owns its lights and effects and
 * holds references to its model, data set and notes.
 */
#include "level/resource/EMidLotInstance.h"

#include "anim/data/ERAnim.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/math/EQuat.h"
#include "level/draw/ELevelDrawData.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"
#include "render/console/shader/ENgcShader.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"

namespace
{

// One set for all instances; any hook may be null, so every call tests its hook first.
EMidLotInstance::Hooks s_hooks;

constexpr eTrackFlags kMainTrack = 1;

EMat4 EulerMatrix(const EVec3& angles)
{
    EQuat q;
    q.SetEuler(angles.x, angles.y, angles.z);
    EMat4 m;
    q.ToMat4(m);
    return m;
}

ERLevel* CurrentLevel()
{
    return _pEngine ? _pEngine->GetCurrentLevel() : nullptr;
}

} // namespace

void EMidLotInstance::SetHooks(const Hooks& hooks)
{
    s_hooks = hooks;
}

const EMidLotInstance::Hooks& EMidLotInstance::GetHooks()
{
    return s_hooks;
}

// The record is kept by address and read again on updates and draws, so it must outlive the
// instance.
EMidLotInstance::EMidLotInstance(const MidLotObject& object) : m_record(&object) {}

ERLevel* EMidLotInstance::GetLevel() const
{
    return m_level ? m_level : CurrentLevel();
}

EMidLotInstance::~EMidLotInstance()
{
    RemoveLights();
    for (MidLotEffect& e : m_effects)
        if (e.effect && s_hooks.deleteEffect)
            s_hooks.deleteEffect(e.effect);
    m_effects.clear();
    HoldNotes(0);
    m_controller.Deallocate(this);
    // Deleted without SafeDelete (an owner's smart pointer), it still lets
    // go of its model, its digests' shaders and its data set.
    EMidLotInstance::Deallocate();
}

void EMidLotInstance::HoldNotes(unsigned int noteTrackId)
{
    if (noteTrackId == m_heldNotes)
        return;
    // At most one note track is held: the old reference goes before the new one is taken, and 0
    // means none. The early return keeps an unchanged track from being released and fetched again.
    if (m_heldNotes != 0)
        g_notetracksman.DelRefAsync(m_heldNotes, kDelRefDefault);
    m_heldNotes = noteTrackId;
    if (m_heldNotes != 0)
        g_notetracksman.AddRefAsync(m_heldNotes);
}

void EMidLotInstance::RemoveLights()
{
    for (EILight* light : m_lights)
    {
        // Taken out of the lighting they were put into, which need not be the current level's, and
        // before the delete, so that the lighting keeps no pointer to a freed light.
        if (m_lightsIn)
            m_lightsIn->RemoveLight(light);
        delete light;
    }
    m_lights.clear();
    m_lightsIn = nullptr;
}

void EMidLotInstance::Deallocate()
{
    if (m_hiDataset)
        _datasetman.DelRef(m_hiDataset, kDelRefDefault);
    // Cleared so that a second run does not drop the reference twice: SafeDelete calls this and
    // then the destructor does.
    m_hiDataset = nullptr;
    m_data.ReleaseModel();
}

void EMidLotInstance::SafeDelete()
{
    if (m_deleting)
        return;
    // Set before anything is released, so that a call coming back in during the teardown returns
    // at once. The instance must come from new, and nothing may touch it after the delete.
    m_deleting = 1;
    Deallocate();
    delete this;
}

void EMidLotInstance::Init(int lod)
{
    if (!m_record)
        return;
    if (lod == MidLotObject::kHighLOD)
    {
        // The near model comes with its data set: held first, so that the
        // model is found among what it brought.
        if (const unsigned int dataset = m_record->GetHiResDatasetsId(); dataset != 0 && !m_hiDataset)
            m_hiDataset = _datasetman.AddRef(dataset);
        m_data.modelId = m_record->GetHiResModelId();
    }
    else
        m_data.modelId = m_record->GetLowResModelId();
    SetInstAlpha(1.0f);
    // Scale applies first, in the model's own axes, then the rotation, then the position, which is
    // therefore neither scaled nor turned. The effect matrix takes the position alone.
    m_world = EulerMatrix(m_record->m_rotation);
    m_world.PreScale(m_record->m_scale);
    m_world.PostTranslate(m_record->m_position);
    m_effectMatrix = EMat4();
    m_effectMatrix.PostTranslate(m_record->m_position);
    // The order matters: the model step computes the bounds from m_world and brings the scale the
    // character needs, the character readies the controller that the animation is started on, and
    // lighting reads the bounding sphere and the digests.
    SetupModel();
    SetupCharacter();
    SetupAnimation();
    // Only drawn instances are updated, so a new one would be drawn once
    // before any update had lit it: black. It is lit as it is made.
    LightingCalculation();
}

void EMidLotInstance::SetupModel()
{
    m_data.ReleaseModel();
    if (m_data.modelId != 0)
    {
        if (auto* model = static_cast<ERModel*>(_modelman.AddRef(m_data.modelId)))
        {
            m_data.model = model;
            const int count = model->GetShaderCount();
            if (count > 0 && m_data.AllocDigests(count))
            {
                m_matsInLists = model->AreMatsInDLs() ? 1 : 0;
                int kept = 0;
                // One digest for each shader part of each submodel; the tests on kept hold the
                // writes within the count allocated, should the submodels list more parts than the
                // model reports.
                for (int s = 0; s < model->GetSubModelCount() && kept < count; ++s)
                {
                    ESubModel& sub = model->GetSubModel(s);
                    for (int p = 0; p < sub.GetShaderCount() && kept < count; ++p)
                    {
                        ESubModelShader& part = sub.GetPart(p);
                        part.SetSubModel(&sub);
                        m_data.digests[kept++].Build(part, sub.GetNodeIndex());
                    }
                }
            }
            ShouldFrontPlaneFade(!model->NoFrontPlaneFade());
            ShouldInterestFade(!model->DontInterestFade());
            SetVisibilityTested(!model->DontCull());
            SetupBounds();
        }
    }
    // Must follow SetupBounds, which applies the model's scale to its own copy of m_world. With
    // record scale 3 and model scale 2 the bounds use 6 and m_world then becomes 6; the other way
    // round the bounds would use 12. A record with a character gets the model's scale through the
    // controller instead.
    if (m_record && m_record->m_characterId == 0)
        m_world.PreScale(m_data.model ? m_data.model->GetScale() : 1.0f);
    if (m_data.model && m_data.model->HasModifiableColor())
        m_data.modifiableColor = 0;
}

void EMidLotInstance::SetupCharacter()
{
    if (!m_record || m_record->m_characterId == 0)
        return;
    m_controller.Init(this, m_record->m_characterId, kAnimatedObject, 0);
    if (m_data.model)
        m_controller.SetModelScaler(m_data.model->GetScale());
}

void EMidLotInstance::SetupAnimation()
{
    if (!m_record)
        return;
    EACTrack* track = m_controller.SetTrackAnim(kMainTrack, m_record->m_animationId, -1, -1.0f, nullptr);
    // A record without a skeleton draws unanimated; a skeleton whose
    // animation cannot start hides the object.
    if (!track && m_controller.HasTracks())
        m_drawable = 0;
    // An animation's notes are a resource of their own, which nothing else
    // holds for an object: without them its sounds and effects never play.
    const ERAnim* anim = track ? track->m_anim.Get() : nullptr;
    HoldNotes(anim ? anim->m_noteTrackId : 0);
    m_controller.Enable(true, m_world);
    if (m_data.model)
        m_controller.SetModelScaler(m_data.model->GetScale());
    m_noteCursor = 0;
}

void EMidLotInstance::SetupBounds()
{
    if (!m_data.model)
        return;
    EMat4 m = m_world;
    m.PreScale(m_data.model->GetScale());
    m_data.model->CalcOrientedBoundSphere(m, m_data.sphere);
    CalculateLocalPosition();
    m_bounds.Compute(m_data.model->GetBound(), m);
}

void EMidLotInstance::CalculateLocalPosition()
{
    // The light grid is laid over the house's lot; without a house the world
    // position is the grid position.
    m_localPosition = WorldLighting::GridPosition(m_data.sphere.centre);
}

void EMidLotInstance::SetupLights()
{
    RemoveLights();
    ERModel* model = m_data.model;
    if (!model || !m_record || model->GetLightCount() == 0 || model->GetLightExCount() == 0)
        return;
    ERLevel* level = GetLevel();
    WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr;
    EMat4 placement = EulerMatrix(m_record->m_rotation);
    placement.PostTranslate(m_record->m_position);
    // Light i needs entry i of both lists, so the shorter one sets the count: 3 lights with 2
    // extended entries make 2.
    const int count =
        model->GetLightCount() < model->GetLightExCount() ? model->GetLightCount() : model->GetLightExCount();
    for (int i = 0; i < count; ++i)
    {
        EILight* light = EILight::CreateLight(model->GetLight(i), model->GetLightEx(i));
        if (!light)
            continue;
        if (light->GetLightType() == EILight::kLightPoint)
        {
            auto* point = static_cast<EIPointLight*>(light);
            const EMat4 at = point->GetLocalTransform() * placement;
            // The fourth row is the translation, so the light's place in the model is carried
            // through the record's rotation and position; the record's scale plays no part. The
            // falloff end comes from the constant, whatever the model's light says.
            point->SetPosition(at.GetRow(3));
            point->SetFalloff(point->GetFalloffStart(), 4.0f * kPointLightRadius, point->IsFalloffUsed());
        }
        if (lighting)
            lighting->InsertLight(light);
        m_lights.push_back(light);
    }
    // Remembered for RemoveLights. Without lighting it is null and the lights are merely owned and
    // later deleted.
    m_lightsIn = lighting;
}

void EMidLotInstance::Update()
{
    if (m_record && m_record->m_characterId != 0)
    {
        m_controller.Update(nullptr, nullptr, EVec3(1.0f, 1.0f, 1.0f));
        ProcessAnimationNotes();
    }
    LightingCalculation();
    DoAnimation();
}

void EMidLotInstance::LightingCalculation()
{
    ERLevel* level = GetLevel();
    WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr;
    if (!lighting)
        return;
    // The first digest decides for the whole model. A sky model copies the level's sky lights and
    // skips the rest; when there are none it keeps the lights it had.
    if (m_data.digestCount > 0 && (m_data.digests[0].shaderFlags & DigestFlags::kSky))
    {
        if (ELights* sky = lighting->GetSkyLights())
        {
            m_data.objectLights = *sky;
            if (m_data.digests[0].shaderFlags & 0x20)
                m_data.secondLights = *sky;
        }
        return;
    }
    // Lit as the outdoors are: its ambient (black without one) and every
    // directional light of the outdoor group, the moon's with the sun's.
    m_data.objectLights = ELights();
    const ELightGrid::RoomData& outdoors = lighting->GetLightGrid().GetRoomData(0);
    if (outdoors.ambient.light)
        m_data.objectLights.ambient.colour = outdoors.ambient.colour;
    int count = 0;
    // Bounded by the room's count and by the size of the fixed array. For a directional light the
    // position field supplies the direction.
    for (; count < outdoors.dirCount && count < ELights::kMaxDirLights; ++count)
    {
        m_data.objectLights.dirLights[count].colour = outdoors.directional[count].colour;
        m_data.objectLights.dirLights[count].direction = outdoors.directional[count].position;
    }
    m_data.objectLights.numDirLights = count;
    lighting->GetLightsAtLocation(m_data.sphere.centre, m_localPosition, m_data.sphere.radius, 0, m_data.objectLights);
}

void EMidLotInstance::DoAnimation()
{
    if (m_controller.GetNodeCount() <= 0)
        return;
    m_controller.Compute(m_world);
    const bool anyHidden = m_controller.AnyNodesHidden();
    for (int i = 0; i < m_data.digestCount; ++i)
    {
        DigestGeomShaderPtr& digest = m_data.digests[i];
        // A negative node index belongs to no node and is never hidden. The flag is cleared as
        // well as set, so the shadow returns when the node does; DrawShadow reads it.
        const bool hidden = anyHidden && digest.nodeIndex >= 0 && m_controller.IsNodeHidden(digest.nodeIndex);
        digest.extraFlags = static_cast<unsigned short>(hidden ? digest.extraFlags | DigestFlags::kExtraNoShadow
                                                               : digest.extraFlags & ~DigestFlags::kExtraNoShadow);
    }
}

void EMidLotInstance::ProcessAnimationNotes()
{
    EACTrack* track = m_controller.GetExecutingTrack();
    ERAnim* anim = track ? track->m_anim.Get() : nullptr;
    if (!anim)
        return;
    const float rate = s_hooks.simulatorRate ? s_hooks.simulatorRate() : 1.0f;
    // Milliseconds of animation passed this frame: 0.02 s at rate 1 and track speed 1.5 makes 30.
    // A negative product counts as 0, since the cursor only runs forward.
    const float ms = 1000.0f * _dt * rate * m_controller.GetTrackSpeed(kMainTrack);
    const unsigned int step = ms > 0.0f ? static_cast<unsigned int>(ms) : 0u;
    ProcessNotes(anim->GetAnimNotes(), anim->m_duration > 0 ? static_cast<unsigned int>(anim->m_duration) : 0u, step);
}

void EMidLotInstance::ProcessNotes(const EAnimNoteList& notes, unsigned int lengthMs, unsigned int stepMs)
{
    const unsigned int prev = m_noteCursor;
    unsigned int cur = prev + stepMs;
    bool wrapped = false;
    // The step covers the times after prev up to and including cur. With length 1000, prev 950 and
    // step 100, cur becomes 50 and the notes later than 950 or no later than 50 fire. Landing
    // exactly on 1000 is not yet a wrap.
    if (cur > lengthMs)
    {
        wrapped = true;
        // An animation of no length keeps the cursor at its start.
        cur = lengthMs ? cur % lengthMs : 0;
    }
    for (int i = 0; i < notes.GetSize(); ++i)
    {
        const EAnimNote* note = notes[i];
        if (!note)
            continue;
        const unsigned int lead = note->kind == kNoteSound ? kSoundLeadMs : 0u;
        // A sound fires early by its lead. When its time is less than the lead, the unsigned
        // subtraction gives a huge value, which no plain step reaches but which passes t > prev on
        // a wrap, so it sounds in the step that closes the loop.
        const unsigned int t = static_cast<unsigned int>(note->time) - lead;
        const bool fires = wrapped ? (t > prev || t <= cur) : (prev < t && t <= cur);
        if (fires)
            HandleAnimationEvent(*note, 0);
    }
    m_noteCursor = cur;
}

void EMidLotInstance::HandleAnimationEvent(const EAnimNote& note, unsigned int flags)
{
    switch (note.kind)
    {
    case kNoteSound:
        HandleSoundEvent(note.text.c_str(), flags);
        break;
    case kNoteStartEffect:
    case kNoteStartEffect2:
    case kNoteStartEffect3:
    case kNoteStopEffect:
        HandleEffectsEvent(note);
        break;
    default:
        break;
    }
}

void EMidLotInstance::HandleSoundEvent(const char* name, unsigned int flags)
{
    if (s_hooks.playSound)
        s_hooks.playSound(name, flags);
}

bool EMidLotInstance::FindMidLotParticleEffect(unsigned int attachmentId, EffectList::iterator& found)
{
    for (auto it = m_effects.begin(); it != m_effects.end(); ++it)
        if (it->attachmentId == attachmentId)
        {
            found = it;
            return true;
        }
    return false;
}

void EMidLotInstance::HandleEffectsEvent(const EAnimNote& note)
{
    // The hash of the note's text ties a stop note to the start that used the same text, so no
    // more than one effect runs for each id.
    const unsigned int id = EResourceManager::CalcId(note.text.c_str());
    EffectList::iterator running;
    const bool runs = FindMidLotParticleEffect(id, running);
    if (note.kind == kNoteStopEffect)
    {
        if (runs)
        {
            if (running->effect && s_hooks.deleteEffect)
                s_hooks.deleteEffect(running->effect);
            m_effects.erase(running);
        }
        return;
    }
    // A start for a running effect is ignored, which keeps a looping animation from stacking
    // copies.
    if (runs)
        return;
    // An effect that cannot be made is not listed.
    if (void* effect = s_hooks.createEffect ? s_hooks.createEffect(m_effectMatrix, id) : nullptr)
        m_effects.push_back({id, effect});
}

int EMidLotInstance::VisibilityTest(E3DWindow& window)
{
    // The bounds date from SetupBounds; animation does not widen them.
    return window.Test(m_bounds);
}

void EMidLotInstance::Draw(ERC* rc)
{
    const float alpha = GetInstAlpha();
    if (!m_data.model || alpha == 0.0f || !m_drawable)
        return;
    // A translucent instance sends every digest to the order table, and the callback sets up the
    // context for each, so setup and finish here are for opaque draws.
    const bool translucent = alpha < 1.0f;
    EOrderTableData entry;
    entry.position = &m_data.sphere.centre;
    // The order table reads an entry's instance as a level instance, which
    // this is not: the callback finds it in the display-list word instead,
    // which a callback that draws alone leaves to its owner.
    entry.instance = nullptr;
    entry.displayList = this;
    entry.alpha = alpha;
    entry.kind = EOrderTableData::kKindAlone;
    entry.callback = MidlotOrderTableCallback;
    if (!translucent)
        DrawSetup(rc, &m_data);
    DrawDigests(rc, entry, translucent, &m_data);
    if (!translucent)
        DrawFinish(rc);
}

void EMidLotInstance::DrawSetup(ERC* rc, InstanceData* data)
{
    if (!rc)
        return;
    DrawMatrices(rc);
    rc->Lights(&data->objectLights);
    rc->SetAlpha(GetInstAlpha());
}

void EMidLotInstance::DrawMatrices(ERC* rc)
{
    if (m_record && m_record->m_characterId != 0 && m_controller.GetMatrices() && m_controller.GetNodeCount() > 0)
    {
        if (m_matsInLists)
            rc->ModelMatrixList(m_controller.GetMatrices(), m_controller.GetNodeCount());
        else
            rc->ModelMatrices(m_controller.GetMatrices(), m_controller.GetNodeCount());
    }
    else
        rc->ModelMatrices(&m_world, 1);
}

void EMidLotInstance::DrawDigests(ERC* rc, EOrderTableData& entry, bool sort, InstanceData* data)
{
    ERLevel* level = GetLevel();
    for (int i = 0; i < data->digestCount; ++i)
    {
        const DigestGeomShaderPtr& digest = data->digests[i];
        const bool sorted = sort || (digest.shaderFlags & DigestFlags::kAlwaysSorted) || IsAlphaShader(digest.shader);
        if (sorted)
        {
            entry.sortKey = ShaderSortKey(digest.shader);
            entry.flags = digest.shaderFlags & DigestFlags::kLayer;
            // The digest's index travels in the animController word, where the callback reads it
            // back. Sorted digests are not drawn when there is no level to queue them in.
            entry.animController = static_cast<std::uintptr_t>(i);
            if (level)
                level->InsertInOrderTable(entry);
            continue;
        }
        DrawDigest(rc, &digest);
    }
}

void EMidLotInstance::DrawDigest(ERC* rc, const DigestGeomShaderPtr* digest)
{
    if (!rc || !digest)
        return;
    if (digest->shader)
        digest->shader->Select(rc, m_data.modifiableColor);
    if (digest->displayList)
        rc->DisplayList(digest->displayList);
}

void EMidLotInstance::DrawFinish(ERC* rc)
{
    // Put back to opaque, so that what is drawn next does not inherit this instance's fade.
    if (rc && GetInstAlpha() != 1.0f)
        rc->SetAlpha(1.0f);
    if (s_hooks.followEffect)
        for (MidLotEffect& e : m_effects)
            s_hooks.followEffect(e.effect, m_controller, m_effectMatrix, m_data.sphere.centre);
}

void EMidLotInstance::MidlotOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    auto* instance = entry ? static_cast<EMidLotInstance*>(entry->displayList) : nullptr;
    if (!instance)
        return;
    const auto index = static_cast<int>(entry->animController);
    if (index < 0 || index >= instance->m_data.digestCount)
        return;
    ERC* rc = data.GetRC();
    instance->DrawSetup(rc, &instance->m_data);
    instance->DrawDigest(rc, &instance->m_data.digests[index]);
    instance->DrawFinish(rc);
    // The draw replaced the model matrix and the lights set on the context, so both are marked as
    // changed for the draws that follow.
    data.DirtyModelMatrix();
    data.DirtyLights();
}

void EMidLotInstance::DrawShadow(ELevelDrawData& data)
{
    if (!m_data.model)
        return;
    ERC* rc = data.GetRC();
    if (!rc)
        return;
    DrawMatrices(rc);
    for (int i = 0; i < m_data.digestCount; ++i)
    {
        const DigestGeomShaderPtr& digest = m_data.digests[i];
        // Geometry alone, with no shader selected. Digests with either bit of 0x801, or of a
        // hidden node, cast no shadow.
        if ((digest.shaderFlags & 0x801) == 0 && (digest.extraFlags & DigestFlags::kExtraNoShadow) == 0 &&
            digest.displayList)
            rc->DisplayList(digest.displayList);
    }
    data.DirtyModelMatrix();
}

void EMidLotInstance::DrawWithShadow(ELevelDrawData& data, EMat4& shadowMatrix, float alpha)
{
    if (!m_data.model)
        return;
    ERC* rc = data.GetRC();
    if (!rc)
        return;
    // The alpha is the shadow's darkness, not the instance's: the receiver
    // itself stays opaque.
    DrawMatrices(rc);
    rc->Lights(&m_data.objectLights);
    ENgcShader::SetShadowAlpha(alpha);
    // No digest selects its shader here, so the shadow map stays in slot 0 for all of them.
    rc->Texture(_pGfx ? _pGfx->GetShadowMapTexture() : nullptr, 0);
    rc->Texture(nullptr, 1);
    rc->TextureMatrix(&shadowMatrix, static_cast<ETCTransformSource>(0), false, false, 0);
    for (int i = 0; i < m_data.digestCount; ++i)
        if (m_data.digests[i].displayList)
            rc->DisplayList(m_data.digests[i].displayList);
    data.DirtyModelMatrix();
}

namespace MidLotInstanceFactory
{

EMidLotInstance* CreateMidLotInstance(MidLotObject& object, int lod)
{
    // Allocated with new because SafeDelete deletes the instance itself; the caller receives it.
    auto* instance = new EMidLotInstance(object);
    instance->Init(lod);
    return instance;
}

} // namespace MidLotInstanceFactory
