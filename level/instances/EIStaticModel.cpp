/*
 * Places a shared model in a level: it takes a reference from the model manager, builds a digest
 * with a shader for each part that isn't a floor, and draws from those digests directly, through
 * the order table or as a shadow. The digests are packed without gaps, so code that walks the
 * model's parts beside them must skip floors in the same way or the pairs slip. m_drawMatrix
 * carries the model's scale, m_orient does not, and the bounds follow the former. A model is set
 * at once with SetModel, or with SetModelAsync followed by FinalSetModelAsync until that answers
 * true. Shader and texture changes go into this instance's digests, because the model's parts are
 * shared.
 */
#include "level/instances/EIStaticModel.h"

#include "anim/controller/EAnimController.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EChecksum.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"
#include "render/model/ESubModelDraw.h"
#include "render/window/E3DWindow.h"

#include "foundation/text/Printf.h"
#include <algorithm>

namespace
{

// The reference taken here belongs to the instance until ReleaseModelAndDigests gives it up.
ERModel* ReferenceModel(unsigned int id)
{
    return static_cast<ERModel*>(_modelman.AddRef(id));
}

// A floor part has no digest: the pairing of parts and digests skips it.
bool IsFloorPart(const ESubModelShader& part)
{
    const auto* shader = static_cast<const ERShader*>(_shaderman.GetRef(part.GetShaderId()));
    return (ShaderFlagWord(shader) & DigestFlags::kFloor) != 0;
}

// Rows 0 to 2 of unit length with their fourth components 0.
EMat4 NormalisedRows(const EMat4& m)
{
    EMat4 out = m;
    for (int r = 0; r < 3; ++r)
    {
        EVec3 row = out.GetRow(r);
        row.Normalize();
        out.SetRow(r, row, 0.0f);
    }
    return out;
}

} // namespace

// Only turns switches off. They start out true in EBaseInstance, and a model without these marks
// doesn't turn them on again.
void ApplyModelFlags(EInstance& instance, const ERModel& model)
{
    if (model.NoFrontPlaneFade())
        instance.ShouldFrontPlaneFade(false);
    if (model.DontInterestFade())
        instance.ShouldInterestFade(false);
    if (model.DontCull())
        instance.SetVisibilityTested(false);
}

EIStaticModel::EIStaticModel()
{
    AddFlags(0x200);
}

EIStaticModel::~EIStaticModel()
{
    DeallocateModel();
}

void EIStaticModel::Read(EStream& stream)
{
    EIGameInstance::Read(stream);
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    unsigned int id = 0;
    EMat4 matrix;
    stream >> id >> matrix;
    // Nothing has been assigned yet, so a record cut short leaves the present model and matrix in
    // place.
    if (stream.HasError())
        return;
    // The record names the model; releasing the held one lets the same id
    // be set up again from the stored matrix.
    DeallocateModel();
    m_data.modelId = id;
    m_drawMatrix = matrix;
    Setup(nullptr, nullptr);
}

void EIStaticModel::Write(EStream& stream)
{
    EIGameInstance::Write(stream);
    if (!IsWritingLevelFileForm())
        stream << m_data.modelId << m_drawMatrix;
}

int EIStaticModel::VisibilityTest(E3DWindow& window)
{
    return window.Test(GetBounds());
}

void EIStaticModel::OrientFromDrawMatrix()
{
    // Takes the scale out of the drawing matrix: a row (0, 2, 0) becomes (0, 1, 0), while the
    // translation in row 3 stays.
    m_orient = NormalisedRows(m_drawMatrix);
}

void EIStaticModel::ReleaseModelAndDigests()
{
    m_data.ReleaseModel();
}

void EIStaticModel::DeallocateModel()
{
    ReleaseModelAndDigests();
}

void EIStaticModel::SetModel(unsigned int modelId, bool wallFlag, EInstance* owner, EAnimController* controller)
{
    m_data.modelId = modelId;
    // Draw leaves out an instance with this flag while the level's wall fade state is 2.
    m_data.flag = wallFlag ? 1 : 0;
    Setup(owner, controller);
}

void EIStaticModel::Setup(EInstance* owner, EAnimController* controller)
{
    OrientFromDrawMatrix();
    SetupModel(owner, controller);
    // Last, because the bounds need both the model and the matrix that SetupModel may have
    // rescaled.
    SetupBounds();
}

void EIStaticModel::SetupModel(EInstance* owner, EAnimController* controller)
{
    // With the right model already held nothing is redone, and the owner and controller passed in
    // are not taken over either.
    if (m_data.model && m_data.model->GetResId() == m_data.modelId)
        return;
    // Read before the old model is released, since the matrix still contains this scale.
    const float oldScale = m_data.model ? m_data.model->GetScale() : 1.0f;
    SetOwner(owner);
    m_controller = controller;
    ReleaseModelAndDigests();
    if (m_data.modelId != 0)
    {
        ERModel* model = ReferenceModel(m_data.modelId);
        if (!model)
            model = ReferenceModel(m_data.modelId);
        if (!model)
            return;
        m_data.model = model;
        BuildDigests();
    }
    const float newScale = m_data.model ? m_data.model->GetScale() : 1.0f;
    // Swaps the old scale for the new one: going from 2 to 3 multiplies the matrix by 1.5. An old
    // scale of 0 can't be divided out and leaves the matrix alone.
    if (newScale != oldScale && oldScale != 0.0f)
        m_drawMatrix.PreScale(newScale / oldScale);
    if (m_data.model && m_data.model->HasModifiableColor())
        m_data.modifiableColor = 0;
}

void EIStaticModel::SetModelAsync(unsigned int modelId, bool wallFlag, EInstance* owner, EAnimController* controller)
{
    m_data.modelId = modelId;
    m_data.flag = wallFlag ? 1 : 0;
    OrientFromDrawMatrix();
    if (m_data.model && m_data.model->GetResId() == modelId)
        return;
    SetOwner(owner);
    m_controller = controller;
    // The old model goes at once, so the instance has nothing to draw until FinalSetModelAsync has
    // found the new one.
    ReleaseModelAndDigests();
    if (modelId != 0)
        _modelman.AddRefAsync(modelId);
}

// Meant to be called again until it answers true. It adds no reference of its own, so without a
// SetModelAsync before it the instance would keep a model it holds no reference to.
bool EIStaticModel::FinalSetModelAsync()
{
    if (m_data.model && m_data.model->GetResId() == m_data.modelId)
        return true;
    auto* model = static_cast<ERModel*>(_modelman.GetRef(m_data.modelId));
    if (!model)
        return false;
    // The asynchronous request's reference is the one the instance keeps.
    m_data.model = model;
    BuildDigests();
    m_drawMatrix.PreScale(model->GetScale());
    if (model->HasModifiableColor())
        m_data.modifiableColor = 0;
    SetupBounds();
    return true;
}

void EIStaticModel::SetupNoModelBounds()
{
    // An instance without a model still gets a sphere of radius 2 at its position, so that tests
    // against its bounds have something to work with.
    m_data.sphere = EBoundSphere(m_drawMatrix.GetRow(3), 2.0f);
    EBound3 box;
    box.Compute(m_data.sphere);
    SetBounds(box);
}

void EIStaticModel::SetupBounds()
{
    EBound3 box;
    if (!m_data.model)
    {
        SetupNoModelBounds();
        // Read back so that the shadow and wall steps below treat this box like one computed from
        // a model.
        box = GetBounds();
    }
    else
    {
        m_data.model->CalcOrientedBoundSphere(m_drawMatrix, m_data.sphere);
        box.Compute(m_data.model->GetBound(), m_drawMatrix);
    }
    if (IsShadow())
    {
        EVec3 centre = box.Center();
        centre.z = 0.0f;
        // A shadow can lie well beside its caster, so the box becomes a flat square around the
        // ground plane, sized by the longest side. A box of 2 by 1 by 6 gives 6, hence 30 units
        // each way in x and y and 1 in z.
        const float s = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
        const EVec3 half(5.0f * s, 5.0f * s, 1.0f);
        box.min = centre - half;
        box.max = centre + half;
    }
    if (!IsWall())
        ExpandBoundingBox(box);
    SetBounds(box);
}

void EIStaticModel::SetOrient(const EMat4& orient)
{
    // The matrix given is taken to be without the model's scale, which is added to the drawing
    // matrix only. The bounds depend on that matrix and have to be made again.
    m_orient = orient;
    m_drawMatrix = orient;
    if (m_data.model && m_data.model->GetScale() != 1.0f)
        m_drawMatrix.PreScale(m_data.model->GetScale());
    SetupBounds();
}

void EIStaticModel::BuildDigests()
{
    // Cleared first, so that a model without floors doesn't inherit the flag from the one before.
    ClearFlags(kInstHasFloorDigests);
    ERModel* model = m_data.model;
    m_data.FreeDigests();
    if (!model)
        return;
    const int count = model->GetShaderCount();
    // Room is made for every part, and the count then drops by one for each floor. Of five parts
    // with floors at 1 and 3, digests 0, 1 and 2 hold parts 0, 2 and 4, and the count ends at 3.
    if (count == 0 || !m_data.AllocDigests(count))
        return;
    // Has to be 0 or 1, because the order table entries carry it in the lowest bit of the
    // controller's address.
    m_matsInLists = model->AreMatsInDLs() ? 1 : 0;
    int kept = 0;
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = model->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            part.SetSubModel(&sub);
            DigestGeomShaderPtr& digest = m_data.digests[kept];
            digest.Build(part, sub.GetNodeIndex());
            if (digest.shaderFlags & DigestFlags::kFloor)
            {
                // Floors draw through the level's floor lists.
                digest.Release();
                --m_data.digestCount;
                AddFlags(kInstHasFloorDigests);
                continue;
            }
            ++kept;
        }
    }
    ApplyModelFlags(*this, *model);
}

void EIStaticModel::RebuildShaders()
{
    if (!m_data.model)
        return;
    m_data.FreeDigests();
    // The digests come fresh from the model, so shaders put on this instance by ChangeShader or
    // ReplaceBaseTexture are lost.
    BuildDigests();
}

void EIStaticModel::RealizeShaderTuning()
{
    RebuildShaders();
    if (ERLevel* level = GetLevel())
        level->RefreshRoomAssignment(this);
}

bool EIStaticModel::HasModifiableColor()
{
    return m_data.model && m_data.model->HasModifiableColor();
}

bool EIStaticModel::IsSkydome() const
{
    // The first digest speaks for the whole model; one without digests is never a skydome.
    return m_data.digestCount > 0 && (m_data.digests[0].shaderFlags & DigestFlags::kSky) != 0;
}

const char* EIStaticModel::GetInstName(InstType& type)
{
    type = static_cast<InstType>(3);
    return m_data.model ? ERModel::GetResName() : "Unnamed Model";
}

void EIStaticModel::ChangeShader(unsigned int oldShaderId, unsigned int newShaderId)
{
    ERModel* model = m_data.model;
    if (!model)
        return;
    int d = 0;
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = model->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount() && d < m_data.digestCount; ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            // Passed over before d moves on, so that d keeps pointing at the digest of the part in
            // hand.
            if (IsFloorPart(part))
                continue;
            DigestGeomShaderPtr& digest = m_data.digests[d++];
            // Compares the model's own shader id, not the one the digest holds now. After a change
            // from A to B, a change from A to C still works, while one from B to C finds nothing
            // unless the model itself uses B.
            if (part.GetShaderId() != oldShaderId)
                continue;
            // The new reference is taken before the old one is released, so that replacing a
            // shader with itself doesn't drop its last reference in between.
            auto* replacement = static_cast<ERShader*>(_shaderman.AddRef(newShaderId));
            digest.Release();
            digest.shader = replacement;
        }
    }
}

void EIStaticModel::RegisterFloor()
{
    ERModel* model = m_data.model;
    ERLevel* level = GetLevel();
    if (!model || !level)
        return;
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = model->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            // The floor flag is read from the shader, so the part has to hold it before the test.
            if (!part.GetShader())
                part.AddRefShader();
            auto* shader = static_cast<ERShader*>(part.GetShader());
            const unsigned int flags = ShaderFlagWord(shader);
            if ((flags & DigestFlags::kFloor) == 0)
                continue;
            EOrderTableData entry;
            entry.callback = AnimOrderTableCallback;
            entry.instance = this;
            // The entry points at the lights, the centre and the matrix inside this instance. They
            // follow it when it moves, but the entry must not be used after the instance is gone.
            entry.lights = &m_data.objectLights;
            entry.shader = shader;
            entry.flags = flags;
            entry.displayList = part.m_displayList;
            entry.position = &m_data.sphere.centre;
            const EMat4* palette = nullptr;
            int nodes = 0;
            if (ELevelDrawData::GetPalette(m_controller, palette, nodes))
            {
                // Controller and material flag share one word: the address is aligned, which
                // leaves its lowest bit free for m_matsInLists.
                entry.animController = reinterpret_cast<std::uintptr_t>(m_controller) | m_matsInLists;
            }
            else
                entry.modelMatrix = &m_drawMatrix;
            level->RegisterFloor(entry);
        }
    }
}

void EIStaticModel::Draw(ELevelDrawData& data)
{
    if (!m_data.model)
        return;
    ERLevel* level = GetLevel();
    if (m_data.flag && level && level->WallFadeState() == 2)
        return;
    // A faded instance sends each part to the order table. At full alpha only the parts marked
    // kAlwaysSorted go there and the rest draw at once.
    const bool translucent = GetInstAlpha() < 1.0f;
    data.ModelMatrix(&m_drawMatrix);
    ELights* lights = nullptr;
    // A shadow instance is drawn without lights, so both the draw data and the entries get none
    // from here.
    if (!IsShadow())
    {
        m_data.objectLights = ELights();
        CalcLights(m_data.sphere.centre, m_data.objectLights, false, false);
        lights = &m_data.objectLights;
        data.Lights(lights);
    }
    EOrderTableData entry;
    entry.modelMatrix = &m_drawMatrix;
    entry.lights = lights;
    entry.callback = AnimOrderTableCallback;
    entry.position = &m_data.sphere.centre;
    entry.instance = this;
    // The first digest decides for the whole model. Cloud lights replace the object's own in the
    // entries as well as in the draw data, so sorted and direct parts are lit alike.
    if (m_data.digestCount > 0 && (m_data.digests[0].shaderFlags & DigestFlags::kCloudLit))
    {
        ELightQueries* queries = level ? level->GetLightQueries() : nullptr;
        if (ELights* cloud = queries ? queries->GetCloudLights() : nullptr)
        {
            lights = cloud;
            entry.lights = cloud;
            data.ForceLights(cloud);
        }
    }
    bool first = true;
    for (int i = 0; i < m_data.digestCount; ++i)
    {
        const DigestGeomShaderPtr& digest = m_data.digests[i];
        if (translucent || (digest.shaderFlags & DigestFlags::kAlwaysSorted))
        {
            entry.displayList = digest.displayList;
            // The lowest bit carries m_matsInLists beside the controller's address; with no
            // controller the word is just that 0 or 1.
            entry.animController = reinterpret_cast<std::uintptr_t>(m_controller) | m_matsInLists;
            entry.shader = digest.shader;
            entry.sortKey = ShaderSortKey(digest.shader);
            entry.flags = digest.shaderFlags & DigestFlags::kLayer;
            InsertInOrderTable(entry);
            continue;
        }
        // Lights and matrix or controller are sent once, before the first part drawn directly. A
        // model whose parts are all sorted never gets here, since its entries carry that state
        // themselves.
        if (first)
        {
            first = false;
            if (lights)
                data.Lights(lights);
            if (m_controller)
                data.AnimController(m_controller, m_matsInLists);
            else
                data.ModelMatrix(&m_drawMatrix);
        }
        data.ChangeShader(digest.shader, 0);
        if (data.GetRC() && digest.displayList)
            data.GetRC()->DisplayList(digest.displayList);
    }
}

void EIStaticModel::AnimOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    // The cast holds only for entries made by this class, so no other kind of instance may
    // register this callback.
    auto* model = static_cast<EIStaticModel*>(entry->instance);
    data.ChangeShader(entry->shader, model ? model->GetModifiableColor() : 0u);
    const bool cloud =
        model && model->m_data.digestCount > 0 && (model->m_data.digests[0].shaderFlags & DigestFlags::kCloudLit) != 0;
    if (cloud)
        ELevelDrawData::FogOff();
    if (data.GetRC() && entry->displayList)
        data.GetRC()->DisplayList(static_cast<EDL*>(entry->displayList));
    // Called for cloud parts and others alike, so the next entry never starts with the fog still
    // off.
    ELevelDrawData::FogOn();
}

void EIStaticModel::DrawShadow(ELevelDrawData& data)
{
    if (!m_data.model)
        return;
    const EMat4* palette = nullptr;
    int nodes = 0;
    if (ELevelDrawData::GetPalette(m_controller, palette, nodes))
        data.AnimController(m_controller, m_matsInLists);
    else
        data.ModelMatrix(&m_drawMatrix);
    short location = 0;
    short room = 0;
    GetLocationId(location, room);
    if (room < 0)
        return;
    // In room 0 the shadow is drawn through the shadow light's projection. In any other room it is
    // flattened onto the ground and seen through the camera.
    if (room == 0)
        data.ViewMatrix(&data.GetShadowProjection());
    else
    {
        EVec3 light;
        CalcShadowLight(light, room);
        // A light in the ground plane casts no shadow on it.
        if (light.z == 0.0f)
            return;
        EMat4 flatten;
        flatten.Scale(EVec3(1.0f, 1.0f, 0.0f));
        // Slides each point along the light until z is 0. With the light (1, 0, -2) this entry is
        // 0.5, so a point at (0, 0, 4) lands on (2, 0, 0).
        flatten.m[2][0] = -light.x / light.z;
        flatten.m[2][1] = -light.y / light.z;
        flatten.m[2][2] = 0.0f;
        flatten.m[2][3] = 0.0f;
        if (data.GetWindow())
            flatten = flatten * data.GetWindow()->GetLookAt();
        m_unusedMatrix = flatten;
        if (data.GetRC())
            data.GetRC()->ViewMatrix(&m_unusedMatrix, 0, 0.0f);
        // The context was given its view directly, behind the draw data's back. Marking it dirty
        // keeps later draws from going on with the flattened view.
        data.DirtyViewMatrix();
    }
    DrawAsShadow(data);
}

void EIStaticModel::DrawAsShadow(ELevelDrawData& data)
{
    if (IsHidden() || !m_data.model)
        return;
    const EMat4* palette = nullptr;
    int nodes = 0;
    // Set here too, so that the method also works when it isn't reached through DrawShadow.
    if (ELevelDrawData::GetPalette(m_controller, palette, nodes))
        data.AnimController(m_controller, m_matsInLists);
    else
        data.ModelMatrix(&m_drawMatrix);
    for (int i = 0; i < m_data.digestCount; ++i)
    {
        const DigestGeomShaderPtr& digest = m_data.digests[i];
        if ((digest.shaderFlags & (DigestFlags::kFloor | DigestFlags::kNoShadow)) ||
            (digest.extraFlags & DigestFlags::kExtraNoShadow))
            continue;
        data.ChangeShaderShadow(digest.shader);
        if (data.GetRC() && digest.displayList)
            data.GetRC()->DisplayList(digest.displayList);
    }
}

namespace
{

bool NodeHidden(EAnimController* controller, int node)
{
    return controller->IsNodeHidden(node);
}

} // namespace

void EIStaticModel::DrawImmediate(ERC* rc, EAnimController* controller)
{
    if (!m_data.model || IsHidden() || !rc)
        return;
    // A part draws with its digest's shader, which carries the textures
    // put on this instance (a person's skin); the model's own is shared.
    int d = 0;
    for (int s = 0; s < m_data.model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = m_data.model->GetSubModel(s);
        // A submodel with a negative node index hangs on no node, so a controller can't hide it.
        const bool hidden = sub.GetNodeIndex() >= 0 && controller && NodeHidden(controller, sub.GetNodeIndex());
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            ERShader* shader = static_cast<ERShader*>(part.GetShader());
            if (!IsFloorPart(part) && d < m_data.digestCount)
            {
                if (m_data.digests[d].shader)
                    shader = m_data.digests[d].shader;
                // Moves on for hidden parts as well; leaving the loop early for them would give
                // the following parts the wrong shaders.
                ++d;
            }
            // Without its shader the part would wear the state of whatever
            // was drawn before it, so it waits for the shader.
            if (hidden || !part.m_displayList || !shader)
                continue;
            shader->Select(rc, GetModifiableColor());
            ESubModelDraw::DrawGeometry(part, rc);
        }
    }
}

void EIStaticModel::DrawImmediateNoShader(ERC* rc, EAnimController* controller)
{
    if (!m_data.model || IsHidden() || !rc)
        return;
    for (int s = 0; s < m_data.model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = m_data.model->GetSubModel(s);
        // A hidden submodel can be skipped outright here, because no digests are counted along
        // with the parts. The geometry wears whatever shader the caller has selected.
        if (sub.GetNodeIndex() >= 0 && controller && NodeHidden(controller, sub.GetNodeIndex()))
            continue;
        sub.DrawGeometry(rc);
    }
}

// Gives parts of this instance cloned shaders with another texture, so the shared model and other
// instances keep theirs. Parts whose model shader is altShaderId get alt, the rest get base.
void EIStaticModel::ReplaceBaseTexture(ERTexture* base, ERTexture* detail, unsigned int altShaderId, ERTexture* alt,
                                       ERenderPassReplaceTexture passes)
{
    ERModel* model = m_data.model;
    if (!model || !base || m_data.digestCount == 0)
        return;
    bool freedOnce = false;
    int d = 0;
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = model->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            ESubModelShader& part = sub.GetPart(p);
            if (IsFloorPart(part))
                continue;
            if (d >= m_data.digestCount)
                return;
            DigestGeomShaderPtr& digest = m_data.digests[d++];
            ERShader* source = digest.shader;
            // With a detail texture each part starts from the common skin shader instead of its
            // own, since the detail goes into a second texture slot.
            if (detail)
                source = GetSkinMultipassShader();
            if (!source || source->IsMultiShader() || source->IsMultiTextureShader())
                continue;
            ERTexture* wanted = part.GetShaderId() == altShaderId ? alt : base;
            ERTexture* current = source->GetTexture(0);
            // A part that already shows the wanted texture is left alone, so a repeated call
            // doesn't pile up clones.
            if (current && wanted && current->GetResId() == wanted->GetResId())
                continue;
            unsigned int id = 0;
            int n = 1;
            for (;;)
            {
                char name[12];
                Snprintf(name, sizeof name, "clone%i", n);
                name[sizeof name - 1] = 0;
                // The id comes from the name and the source's id: with clone1 and clone2 already
                // loaded for this source, clone3 is used.
                id = EChecksum::ComputeSymbol(name, source->GetResId());
                if (!_shaderman.IsLoaded(id))
                    break;
                if (++n < 100)
                    continue;
                // When all 99 names are taken, unreferenced shaders are freed and the count starts
                // again at 1. That happens once per call; a second time ends it, and parts already
                // changed keep their clones.
                if (freedOnce)
                    return;
                freedOnce = true;
                _shaderman.FreeUnreferencedResources();
                n = 1;
            }
            ERShader* clone = source->Clone(id);
            if (!clone)
                continue;
            // The manager's entry starts with the one reference the digest
            // keeps.
            auto* registered = static_cast<ERShader*>(_shaderman.AddResource(clone, id, true));
            // The manager may answer with another shader for the id. The fresh clone is then
            // dropped and that shader used, or the part left as it was if there is none.
            if (registered != clone)
            {
                clone->SafeDelete();
                if (!registered)
                    continue;
            }
            // The source may be the very shader released here, so its id and its clone had to be
            // taken before this.
            digest.Release();
            digest.shader = registered;
            switch (passes)
            {
            case kReplacePass1:
                registered->ReplaceTexture(wanted, 1);
                break;
            case kReplaceBoth:
                registered->ReplaceTexture(wanted, 0);
                registered->ReplaceTexture(wanted, 1);
                break;
            default:
                registered->ReplaceTexture(wanted, 0);
                break;
            }
            // Comes after the switch, so that the detail ends up in slot 1 even when kReplaceBoth
            // has just put the base texture there. Parts that got a different alt texture receive
            // no detail.
            if (wanted == base && detail)
                registered->ReplaceTexture(detail, 1);
        }
    }
}
