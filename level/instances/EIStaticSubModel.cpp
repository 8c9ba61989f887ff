/*
 * Draws one sub-model of a large model by way of digests, one per shader part, and holds the masks
 * laid under a lot that shows a pool. Loading ends in SetupModel, which takes a reference on the
 * model and has BuildDigests fill the digest array that the drawing code indexes. Draw picks a
 * path from the first digest's flags: sky pieces follow the eye, floor pieces draw at once, and
 * the rest draw at once or go through the order table with a callback. For a sub-model with quad
 * trees, Draw also refreshes the list of visible shader indices, which DrawWithShadow later hands
 * on as its filter. The callbacks find the instance again through the entry, so the instance has
 * to live until the table has been drawn.
 */
#include "level/instances/EIStaticModel.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "level/instances/ELevelHooks.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "level/resource/LevelSource.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/shader/ENgcShader.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "render/model/EQuadTree.h"
#include "render/window/E3DWindow.h"

#include <algorithm>

namespace
{

// Sky pieces sort behind everything else.
const EVec3 s_vDistantPointToForceSkySortOrder(1000000.0f, 1000000.0f, 1000000.0f);

// Held as a plain pointer and not owned here. While it is null, Draw skips the lot lookup and
// draws flat lot parts without masks.
ELevelLotQueries* s_lotQueries = nullptr;

ELights s_noLights;

// The member pointer selects which light set to ask for. A missing level, query object or light
// set yields the one shared empty set, so callers can use the result without a null test; nobody
// should write to it.
ELights* LevelLights(ERLevel* level, ELights* (ELightQueries::*which)())
{
    ELightQueries* queries = level ? level->GetLightQueries() : nullptr;
    ELights* lights = queries ? (queries->*which)() : nullptr;
    return lights ? lights : &s_noLights;
}

// The ids are worked out once, on the first call, and then compared as numbers. A null shader is
// simply not a wave.
bool IsOceanWave(const ERShader* shader)
{
    static const unsigned int wave = EResourceManager::CalcId("BL_OCEANWAVE", true);
    static const unsigned int wave2 = EResourceManager::CalcId("BL_OCEANWAVE2", true);
    return shader && (shader->GetResId() == wave || shader->GetResId() == wave2);
}

bool IsFullAlpha(const ERShader* shader)
{
    static const unsigned int fullAlpha = EResourceManager::CalcId("GL_FULLALPHA", true);
    return shader && shader->GetResId() == fullAlpha;
}

// A multi-shader stands for whichever shader is current at the moment of the call; without a
// current one, the digest's own shader is used. The result may be null.
ERShader* DrawnShader(const DigestGeomShaderPtr& digest)
{
    if (digest.shader && digest.shader->IsMultiShader() && digest.shader->GetCurrentShader())
        return digest.shader->GetCurrentShader();
    return digest.shader;
}

void DrawList(ELevelDrawData& data, void* list)
{
    if (data.GetRC() && list)
        data.GetRC()->DisplayList(static_cast<EDL*>(list));
}

// The cast is unchecked: entries that reach these callbacks must carry an EIStaticSubModel or
// null, as Draw ensures by storing itself. Null gives colour 0.
unsigned int ColourOf(const EOrderTableData* entry)
{
    auto* sub = static_cast<EIStaticSubModel*>(entry->instance);
    return sub ? sub->GetModifiableColor() : 0u;
}

} // namespace

ELevelLotQueries* GetLevelLotQueries()
{
    return s_lotQueries;
}

void SetLevelLotQueries(ELevelLotQueries* queries)
{
    s_lotQueries = queries;
}

EIStaticSubModel::~EIStaticSubModel()
{
    Deallocate();
}

// Shared by the stream and file forms. Everything is read into locals first, so a failed read
// leaves the current model, index and sphere as they were. Any read version other than 0 reads no
// fields at all.
template <typename Source>
void EIStaticSubModel::ReadFields(Source& source)
{
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    unsigned int id = 0;
    int index = 0;
    EBoundSphere sphere;
    // The order has to match Write: model id, sub-model index, sphere.
    source >> id >> index >> sphere;
    if (LevelSource::Failed(source))
        return;
    Deallocate();
    m_data.modelId = id;
    m_subModelIndex = index;
    m_data.sphere = sphere;
    SetupModel();
}

void EIStaticSubModel::Read(EStream& stream)
{
    EInstance::Read(stream);
    ReadFields(stream);
}

void EIStaticSubModel::Load(EFile& file)
{
    EInstance::Load(file);
    ReadFields(file);
}

void EIStaticSubModel::Write(EStream& stream)
{
    EInstance::Write(stream);
    stream << m_data.modelId << m_subModelIndex << m_data.sphere;
}

void EIStaticSubModel::Deallocate()
{
    m_data.ReleaseModel();
}

// Releasing first lets this be called again without keeping an old reference. The id is read after
// the release, so ReleaseModel has to leave it in place.
void EIStaticSubModel::SetupModel()
{
    m_data.ReleaseModel();
    if (m_data.modelId == 0)
        return;
    m_data.model = static_cast<ERModel*>(_modelman.AddRef(m_data.modelId));
    BuildDigests();
}

// Digest p is built from shader part p, and the quad trees' shader indices are used directly as
// positions in this array. Skipping or reordering a part here would make Draw show the wrong
// pieces.
void EIStaticSubModel::BuildDigests()
{
    ERModel* model = m_data.model;
    m_data.FreeDigests();
    // An index the model does not have builds nothing.
    if (!model || m_subModelIndex < 0 || m_subModelIndex >= model->GetSubModelCount())
        return;
    ESubModel& sub = model->GetSubModel(m_subModelIndex);
    if (!m_data.AllocDigests(sub.GetShaderCount()))
        return;
    for (int p = 0; p < sub.GetShaderCount(); ++p)
    {
        ESubModelShader& part = sub.GetPart(p);
        part.SetSubModel(&sub);
        m_data.digests[p].Build(part, sub.GetNodeIndex());
    }
    ApplyModelFlags(*this, *model);
}

// The old digests go even when the model lacks this index. A negative index passes the test here
// but is turned away in BuildDigests.
void EIStaticSubModel::RebuildShaders()
{
    m_data.FreeDigests();
    if (m_data.model && m_data.model->GetSubModelCount() > m_subModelIndex)
        BuildDigests();
}

int EIStaticSubModel::VisibilityTest(E3DWindow& window)
{
    return window.Test(GetBounds());
}

const char* EIStaticSubModel::GetInstName(InstType& type)
{
    type = static_cast<InstType>(4);
    return m_data.model ? ERModel::GetResName() : "Unnamed Model";
}

// Also serves as the range check for both list functions below, which fetch the sub-model without
// testing the index again.
bool EIStaticSubModel::IsLevel() const
{
    ERModel* model = m_data.model;
    if (!model || m_subModelIndex < 0 || m_subModelIndex >= model->GetSubModelCount())
        return false;
    return model->GetSubModel(m_subModelIndex).GetTreeCount() > 0;
}

// The outputs are emptied before the level test, so a sub-model without trees gives empty lists,
// not stale ones. Draw pairs bounds[k] with out[k], so the two must stay in step.
void EIStaticSubModel::GetSubModelShaderIndexList(TArray<unsigned int>& out, E3DWindow* window, TArray<EBound3>* bounds)
{
    out.RemoveAll();
    if (bounds)
        bounds->RemoveAll();
    if (!IsLevel())
        return;
    ESubModel& sub = m_data.model->GetSubModel(m_subModelIndex);
    for (int t = 0; t < sub.GetTreeCount(); ++t)
    {
        if (const EQuadTree* tree = sub.GetTree(t).tree)
            tree->GetSMSListForFrustumVisibility(window, out, bounds);
    }
}

void EIStaticSubModel::GetSubModelShaderIndexList(TArray<unsigned int>& out, TArray<unsigned int>& filter,
                                                  E3DWindow* window, TArray<EVec3>& centres)
{
    out.RemoveAll();
    centres.RemoveAll();
    if (!IsLevel())
        return;
    ESubModel& sub = m_data.model->GetSubModel(m_subModelIndex);
    for (int t = 0; t < sub.GetTreeCount(); ++t)
    {
        if (const EQuadTree* tree = sub.GetTree(t).tree)
            tree->GetSMSListForFrustumVisibility(window, out, filter, centres);
    }
}

void EIStaticSubModel::DrawDigestNow(ELevelDrawData& data, const DigestGeomShaderPtr& digest)
{
    data.ChangeShader(digest.shader, m_data.modifiableColor);
    DrawList(data, digest.displayList);
}

void EIStaticSubModel::Draw(ELevelDrawData& data)
{
    ERModel* model = m_data.model;
    if (!model || m_data.digestCount == 0)
        return;
    ERLevel* level = GetLevel();
    // Either reason is enough to ask for sorting: an instance faded below full alpha, or the flag
    // set through SetAlwaysSort.
    const bool sort = GetInstAlpha() < 1.0f || m_data.flag != 0;
    const EMat4* scale = model->GetScaleMatrix();
    EOrderTableData entry;
    entry.instance = this;
    entry.lights = LevelLights(level, &ELightQueries::GetOuterLotLights);
    // Entries hold pointers, so the position and matrix given to them are members, statics or data
    // of the model and draw data, never locals of Draw, which would be gone when the table is
    // drawn.
    entry.position = &m_data.sphere.centre;
    entry.modelMatrix = scale;
    entry.callback = OrderTableCallback;
    data.Lights(entry.lights);

    // The first digest speaks for the whole sub-model: if it is sky or floor, all the others are
    // treated the same way.
    const unsigned int firstFlags = m_data.digests[0].shaderFlags;
    if (firstFlags & DigestFlags::kSky)
    {
        entry.lights = LevelLights(level, &ELightQueries::GetSkyLights);
        data.Lights(entry.lights);
        entry.callback = SkyOrderTableCallback;
        const E3DWindow* window = data.GetWindow();
        if (window)
            m_skyMatrix = SkyAroundEye(m_data.sphere, data.GetEye(), window->GetFarPlane());
        entry.modelMatrix = window ? &m_skyMatrix : &data.GetIdentity();
        entry.position = &s_vDistantPointToForceSkySortOrder;
        ELevelDrawData::FogOff();
        for (int i = 0; i < m_data.digestCount; ++i)
            DrawBeforeLevel(data, entry, m_data.digests[i], sort);
        ELevelDrawData::FogOn();
        return;
    }

    const bool levelPiece = IsLevel();
    TArray<EBound3> bounds;
    if (levelPiece)
        GetSubModelShaderIndexList(m_visible, data.GetWindow(), &bounds);
    // Tree indices come from the model's data, so each is checked against the digest count. With 5
    // digests, index 4 gives a digest and index 5 gives null, which the loops skip.
    auto listed = [&](int k) -> const DigestGeomShaderPtr* {
        const unsigned int index = m_visible[k];
        return index < static_cast<unsigned int>(m_data.digestCount) ? &m_data.digests[index] : nullptr;
    };

    // Floor pieces never enter the order table, even when the instance is faded or set to always
    // sort.
    if (firstFlags & DigestFlags::kFloor)
    {
        data.ModelMatrix(scale);
        if (levelPiece)
        {
            for (int k = 0; k < m_visible.GetSize(); ++k)
                if (const DigestGeomShaderPtr* digest = listed(k))
                    DrawDigestNow(data, *digest);
        }
        else
        {
            for (int i = 0; i < m_data.digestCount; ++i)
                DrawDigestNow(data, m_data.digests[i]);
        }
        return;
    }

    if (!levelPiece)
    {
        for (int i = 0; i < m_data.digestCount; ++i)
            DrawNormal(data, entry, m_data.digests[i], sort);
        return;
    }

    // The flat lot parts first, each over its lot's mask when the lot shows
    // a pool, then the rest.
    ELevelLotQueries* lots = GetLevelLotQueries();
    for (int k = 0; k < m_visible.GetSize(); ++k)
    {
        const DigestGeomShaderPtr* digest = listed(k);
        if (!digest || !digest->shader || !digest->shader->IsFlatLogicalLot())
            continue;
        ELevelPoolMask* pool = nullptr;
        EBound3 lotBound;
        if (lots && k < bounds.GetSize())
        {
            const EVec3 centre = bounds[k].Center();
            ELotUnder lot;
            if (lots->GetLogicalLotFromPosition(EVec2(centre.y, centre.x), lot) && lot.pool)
            {
                pool = lot.pool;
                lotBound = bounds[k];
                // Both heights are set to one value, making the mask a flat sheet just under the
                // lot: an elevation of 2.0 puts it at 1.995.
                lotBound.min.z = lotBound.max.z = lot.elevation + offsetz;
            }
        }
        if (pool)
            BeginDrawLogicalLotWithPool(data, lotBound, pool);
        DrawNormal(data, entry, *digest, sort);
        if (pool)
            EndDrawLogicalLotWithPool(data);
    }
    // The exact complement of the first pass, so no listed digest is drawn twice. Digests without
    // a shader land here.
    for (int k = 0; k < m_visible.GetSize(); ++k)
    {
        const DigestGeomShaderPtr* digest = listed(k);
        if (digest && !(digest->shader && digest->shader->IsFlatLogicalLot()))
            DrawNormal(data, entry, *digest, sort);
    }
}

// For example, with a far plane of 1000, an eye at height 60, and a dome centred at height 10 with
// radius 2000, above is 50 and the radius becomes (950 - 50) / 1.1, about 818. The drop is about
// 82, so radius, drop and height add up to 950. The base lies near -72.
EMat4 EIStaticSubModel::SkyAroundEye(const EBoundSphere& dome, const EVec3& eye, float farPlane)
{
    // A dome placed at the world's origin lies beyond the far plane of a
    // camera anywhere on the island, and the picture shows the clear colour
    // where it was clipped. It moves with the eye instead, so that it is
    // always the same distance away, shrunk to lie wholly within the far
    // plane, its rim sunk below the eye's horizon so that the sea, cut off
    // by the far plane before it reaches the horizon, meets sky and never
    // the clear colour.
    EMat4 m;
    // Written as negated comparisons so that NaN is caught too, before the division by the dome's
    // radius.
    if (!(dome.radius > 0.0f) || !(farPlane > 0.0f))
        return m;
    const float above = std::max(eye.z - dome.centre.z, 0.0f);
    // The farthest point of the dome from the eye is its top: the radius,
    // the rim's drop and the eye's height above the horizon together.
    float radius = (kSkyFarShare * farPlane - above) / (1.0f + kSkyRimDrop);
    // A very high eye would drive the radius towards zero or below, so it is held at a quarter of
    // the usable distance, 237.5 for a far plane of 1000. The dome's own radius is applied last
    // and wins, so the dome is never enlarged.
    radius = std::min(std::max(radius, kSkyFarShare * farPlane * 0.25f), dome.radius);
    const float base = std::min(eye.z, dome.centre.z) - kSkyRimDrop * radius;
    // The order matters: the centre goes to the origin first, so that scaling does not shift the
    // dome, and only then is it moved to the eye.
    m.Translate(EVec3(-dome.centre.x, -dome.centre.y, -dome.centre.z));
    m.PostScale(radius / dome.radius);
    m.PostTranslate(EVec3(eye.x, eye.y, base));
    return m;
}

// Unlike DrawNormal, this sorts without asking whether sorting is enabled, keeps the digest's own
// shader even if it is a multi-shader, and keeps the callback the caller put in the entry. Pieces
// drawn at once get colour 0 instead of the instance's colour.
void EIStaticSubModel::DrawBeforeLevel(ELevelDrawData& data, EOrderTableData& entry, const DigestGeomShaderPtr& digest,
                                       bool sort)
{
    if (sort || (digest.shaderFlags & DigestFlags::kAlwaysSorted))
    {
        entry.displayList = digest.displayList;
        entry.animController = 0;
        entry.shader = digest.shader;
        entry.flags = digest.shaderFlags;
        entry.sortKey = ShaderSortKey(digest.shader);
        InsertInOrderTable(entry);
        return;
    }
    data.ModelMatrix(entry.modelMatrix);
    data.ChangeShader(digest.shader, 0);
    DrawList(data, digest.displayList);
}

// The caller's entry is reused for digest after digest, so each field that varies, the callback
// included, is set again here. A piece drawn at once runs the same callback as a sorted one, so
// both routes share their drawing code. With sorting disabled, translucent pieces are drawn at
// once too.
void EIStaticSubModel::DrawNormal(ELevelDrawData& data, EOrderTableData& entry, const DigestGeomShaderPtr& digest,
                                  bool sort)
{
    entry.displayList = digest.displayList;
    entry.animController = 0;
    entry.shader = DrawnShader(digest);
    entry.flags = digest.shaderFlags;
    entry.callback = (digest.shaderFlags & DigestFlags::kFacing) ? FaceOrderTableCallback : OrderTableCallback;
    if ((sort || (digest.shaderFlags & DigestFlags::kAlwaysSorted)) && data.IsSortEnabled())
    {
        entry.sortKey = ShaderSortKey(entry.shader);
        InsertInOrderTable(entry);
        return;
    }
    data.ModelMatrix(entry.modelMatrix);
    entry.callback(data, &entry);
}

// Sets no model matrix itself; on the direct route DrawNormal has done so just before. Fog goes
// off for ocean waves only and must come back on for whatever is drawn next.
void EIStaticSubModel::OrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    const bool noFog = IsOceanWave(entry->shader);
    if (noFog)
        ELevelDrawData::FogOff();
    data.ChangeShader(entry->shader, ColourOf(entry));
    DrawList(data, entry->displayList);
    if (noFog)
        ELevelDrawData::FogOn();
}

void EIStaticSubModel::SkyOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    data.ChangeShader(entry->shader, ColourOf(entry));
    DrawList(data, entry->displayList);
}

// Turns the piece about its position to face the camera: move the position to the origin, rotate,
// move back. The transpose of the view matrix undoes the camera's rotation.
void EIStaticSubModel::FaceOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    const EVec3 at = entry->position ? *entry->position : EVec3();
    EMat4 m = entry->modelMatrix ? *entry->modelMatrix : EMat4();
    m.PostTranslate(EVec3(-at.x, -at.y, -at.z));
    EMat4 turn;
    if (data.GetWindow())
        turn.Transpose(data.GetWindow()->GetLookAt());
    // Transposing moves the view's translation into the last column. It is cleared, and the bottom
    // row reset, so that only the rotation is left.
    for (int r = 0; r < 3; ++r)
        turn.m[r][3] = 0.0f;
    turn.SetRow(3, EVec3(), 1.0f);
    m = m * turn;
    m.PostTranslate(at);
    // The matrix belongs to this one piece, so the model matrix is marked dirty straight after it
    // is forced, before later draws set their own.
    data.ForceModelMatrix(&m);
    data.DirtyModelMatrix();
    data.ChangeShader(entry->shader, ColourOf(entry));
    DrawList(data, entry->displayList);
}

void EIStaticSubModel::DrawWireFrame(ERC* rc)
{
    if (!rc || !m_data.model || m_subModelIndex < 0 || m_subModelIndex >= m_data.model->GetSubModelCount())
        return;
    rc->ModelMatrixId();
    m_data.model->GetSubModel(m_subModelIndex).DrawWireFrame(rc);
}

void EIStaticSubModel::DrawWithShadow(ELevelDrawData& data, EMat4& shadowMatrix, float alpha)
{
    DrawWithShadow(data, shadowMatrix, nullptr, alpha);
}

// No shader is changed per digest: the shadow texture, its matrix and the alpha are set once, and
// the bare display lists are drawn under them. Sky digests and those with the full-alpha shader
// receive no shadow.
void EIStaticSubModel::DrawWithShadow(ELevelDrawData& data, EMat4& shadowMatrix, E3DWindow* window, float alpha)
{
    ERModel* model = m_data.model;
    if (!model)
        return;
    ERC* rc = data.GetRC();
    data.Lights(LevelLights(GetLevel(), &ELightQueries::GetOuterLotLights));
    data.ModelMatrix(model->GetScaleMatrix());
    ENgcShader::SetShadowAlpha(alpha);
    if (rc)
    {
        rc->Texture(_pGfx ? _pGfx->GetShadowMapTexture() : nullptr, 0);
        rc->Texture(nullptr, 1);
        rc->TextureMatrix(&shadowMatrix, static_cast<ETCTransformSource>(0), false, false, 0);
    }
    auto receives = [](const DigestGeomShaderPtr& digest) {
        return !(digest.shaderFlags & DigestFlags::kSky) && !IsFullAlpha(digest.shader);
    };
    if (IsLevel())
    {
        TArray<unsigned int> shown;
        TArray<EVec3> centres;
        // The filter is the list left by the last Draw, so this pass relies on Draw having run
        // first for the current view.
        GetSubModelShaderIndexList(shown, m_visible, window, centres);
        for (int k = 0; k < shown.GetSize(); ++k)
        {
            const unsigned int index = shown[k];
            if (index < static_cast<unsigned int>(m_data.digestCount) && receives(m_data.digests[index]))
                DrawList(data, m_data.digests[index].displayList);
        }
        return;
    }
    for (int i = 0; i < m_data.digestCount; ++i)
    {
        if (receives(m_data.digests[i]))
            DrawList(data, m_data.digests[i].displayList);
    }
}

// --- lot and pool masks ---------------------------------------------------------

namespace
{

EGEVert MaskVert(float x, float y, float z)
{
    EGEVert v{};
    v.position = EVec4(x, y, z, 1.0f);
    for (std::int32_t& word : v.colour)
        word = 0x000000FF;
    return v;
}

} // namespace

// The corners run in zigzag order, so four vertices make the two triangles of the rectangle. Only
// max.z is used for the height.
void DrawLogicalLotMask(ERC* rc, const EBound3& b)
{
    if (!rc)
        return;
    const EGEVert verts[4] = {MaskVert(b.min.x, b.min.y, b.max.z), MaskVert(b.min.x, b.max.y, b.max.z),
                              MaskVert(b.max.x, b.min.y, b.max.z), MaskVert(b.max.x, b.max.y, b.max.z)};
    rc->TriStrip(verts, 4);
}

// Covers the lot except for a hole at the pool. Outer and inner corners alternate around the ring,
// and the first pair is repeated to close it: 10 vertices give 8 triangles, two for each side. The
// pool has to lie inside the lot, and the lot's height is used throughout.
void DrawPoolMask(ERC* rc, const EBound3& lot, const EBound3& pool)
{
    if (!rc)
        return;
    const float z = lot.max.z;
    const EGEVert verts[10] = {MaskVert(lot.min.x, lot.min.y, z), MaskVert(pool.min.x, pool.min.y, z),
                               MaskVert(lot.min.x, lot.max.y, z), MaskVert(pool.min.x, pool.max.y, z),
                               MaskVert(lot.max.x, lot.max.y, z), MaskVert(pool.max.x, pool.max.y, z),
                               MaskVert(lot.max.x, lot.min.y, z), MaskVert(pool.max.x, pool.min.y, z),
                               MaskVert(lot.min.x, lot.min.y, z), MaskVert(pool.min.x, pool.min.y, z)};
    rc->TriStrip(verts, 10);
}

// Must be paired with EndDrawLogicalLotWithPool, since coplanar mode and the last depth test stay
// in force for the lot part drawn in between. Without a context or a pool it returns before
// touching any state.
void BeginDrawLogicalLotWithPool(ELevelDrawData& data, const EBound3& lot, ELevelPoolMask* pool)
{
    ERC* rc = data.GetRC();
    if (!rc || !pool)
        return;
    rc->ZTest(true, 2, 0, 0);
    rc->Stencil(0, 0, 0);
    rc->AlphaTest(true, 5, 0.5f, 0);
    rc->Texture(nullptr, 0);
    rc->Texture(nullptr, 1);
    rc->ModelMatrixId();
    rc->DisableGeometryModes(8);
    rc->SetBlendMode(2, 2, 2, 0, 0.0f, 0);
    rc->SetCombineMode(0, 0);
    _ngcRenderer.SetCoPlanarMode(false);
    rc->EnableGeometryModes(6);
    DrawLogicalLotMask(rc, lot);
    rc->DisableGeometryModes(6);
    _ngcRenderer.SetCoPlanarMode(true);
    EBound3 poolBound = pool->GetBounds();
    // The hole is made 0.6 smaller on each side, so the ring reaches a little under the pool's
    // edge: a pool from 10 to 20 leaves a hole from 10.6 to 19.4. The pool's own mask is then
    // drawn within the same coplanar mask pass.
    poolBound.min += EVec3(0.6f, 0.6f, 0.0f);
    poolBound.max -= EVec3(0.6f, 0.6f, 0.0f);
    _ngcRenderer.BeginDrawCoPlanarMask();
    DrawPoolMask(rc, lot, poolBound);
    pool->DrawMask(data);
    _ngcRenderer.EndDrawCoPlanarMask();
    rc->ZTest(true, 4, 0, 0);
}

// Coplanar mode is switched off even without a context; the depth test returns to the setting
// Begin started with.
void EndDrawLogicalLotWithPool(ELevelDrawData& data)
{
    _ngcRenderer.SetCoPlanarMode(false);
    if (ERC* rc = data.GetRC())
        rc->ZTest(true, 2, 0, 0);
}
