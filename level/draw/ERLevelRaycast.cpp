// Where a ray meets the world outside the simulated objects: the lots'
// high-detail shells and the level's own geometry, the ground under a point
// with a per-caller cache, and the kind of surface a hit landed on.
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/resource/EResourceTypes.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EIStaticModel.h"
#include "level/instances/EInstance.h"
#include "level/instances/InstanceData.h"
#include "level/resource/ERLevel.h"
#include "render/model/RaycastLastHit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace
{

// Serves both as the starting distance of a cast and as the mark of a cache whose height was never
// filled in, so the two uses must share this one value.
constexpr float kNoHeight = 3.402823e38f;

// A small set of shader names compared by resource id. The ids are worked out on the first
// question and kept, so no name is hashed during static initialisation or again afterwards.
template <std::size_t N>
struct ShaderTable
{
    std::array<const char*, N> names;
    std::array<unsigned int, N> ids{};
    bool made = false;

    bool Has(unsigned int id)
    {
        if (!made)
        {
            for (std::size_t i = 0; i < N; ++i)
                ids[i] = EResourceManager::CalcId(names[i], true);
            made = true;
        }
        // Id 0 is turned away before the search, so a part without a shader never counts as a
        // member.
        return id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

ShaderTable<12> gWater{{"GL_WaterNoAlpha01", "GL_Water01", "GL_Water03", "GL_Water04", "GL_Water05", "GL_WaterOcean",
                        "GL_WaterOceanEntry", "GL_WaterOceanBlock", "GL_WaterCaustics03", "GL_AcquaTiles02",
                        "bl_OceanWave", "bl_Ocean"}};
ShaderTable<4> gSand{{"GL_BEACHSAND01", "BL_GRASSSANDA", "BL_SANDROCKA", "GL_BEACHSANDALPHA01"}};
ShaderTable<3> gWetSand{{"BL_SANDWETA", "BL_SANDWETROCKA", "GL_BEACHSANDWET01"}};

// The linear part of a matrix applied to a direction.
EVec3 TurnDirection(const EVec3& d, const EMat4& m)
{
    return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0], d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
            d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

// The inverses of the matrices the casts take into model space, kept by
// the matrix they invert: the level's instances and their models' scales
// stand still while people cast down through them every frame. A slot
// answers only for the very matrix it was made from, so an instance that
// moves (or another in its slot) is inverted afresh.
class Inverses
{
public:
    // The slot comes from the owner's address: 0x1000 shifted by four is 256, and 256 % 61 gives
    // slot 12. Two owners that share a slot only cost each other a new inversion, because the
    // whole matrix is compared before the stored answer is used. The inverse is meaningful only
    // when the result is true.
    bool Invert(const void* owner, const EMat4& matrix, EMat4& inverse)
    {
        Slot& slot = mSlots[(reinterpret_cast<std::uintptr_t>(owner) >> 4) % kSlots];
        if (!slot.used || std::memcmp(slot.matrix.m, matrix.m, sizeof matrix.m) != 0)
        {
            slot.matrix = matrix;
            // A matrix without an inverse is remembered as such, so the failed attempt isn't
            // repeated while the matrix stays the same.
            slot.invertible = slot.inverse.Invert(matrix);
            slot.used = true;
        }
        inverse = slot.inverse;
        return slot.invertible;
    }

private:
    static constexpr std::size_t kSlots = 61;
    struct Slot
    {
        EMat4 matrix;
        EMat4 inverse;
        bool invertible = false;
        bool used = false;
    };
    std::array<Slot, kSlots> mSlots{};
};
// Instance matrices and model scales have separate tables, so that the two lookups of one cast
// can't push each other out of a slot.
Inverses gInstanceInverses;
Inverses gScaleInverses;

bool UsableShell(const ELevelShell& shell)
{
    if (!shell.instance || !shell.highDetail)
        return false;
    InstanceData* data = shell.instance->GetInstanceData();
    return data && data->model;
}

} // namespace

bool IsWaterShader(unsigned int id)
{
    return gWater.Has(id);
}

bool IsSandShader(unsigned int id)
{
    return gSand.Has(id);
}

bool IsWetSandShader(unsigned int id)
{
    return gWetSand.Has(id);
}

// Answers 3 for water, 1 for sand, 2 for wet sand and 0 for everything else, including a record
// whose model isn't found. The indices are checked against the model as it is now, since the
// record may have been kept from an earlier cast.
int GetRaycastSurfaceType(const RaycastLastHit& hit)
{
    auto* model = static_cast<ERModel*>(_modelman.GetRef(static_cast<unsigned int>(hit.m_modelId)));
    if (!model)
        return 0;
    // A record from another model (or none) names no part of this one.
    if (hit.m_subModelIndex < 0 || hit.m_subModelIndex >= model->GetSubModelCount())
        return 0;
    ESubModel& sub = model->GetSubModel(hit.m_subModelIndex);
    if (hit.m_partIndex < 0 || hit.m_partIndex >= sub.GetShaderCount())
        return 0;
    const unsigned int s = sub.GetPart(hit.m_partIndex).GetShaderId();
    if (IsWaterShader(s))
        return 3;
    if (IsSandShader(s))
        return 1;
    if (IsWetSandShader(s))
        return 2;
    return 0;
}

// Casts a world ray against one submodel of one instance and hands the point back in world space.
// The incoming distance goes straight to the submodel's cast, so the caller must set it before the
// first candidate.
bool ERLevel::RaycastIntersection(EInstance* inst, const EVec3& origin, const EVec3& direction, EVec3& hit,
                                  float& distance, bool full, RaycastLastHit* last)
{
    InstanceData* data = inst ? inst->GetInstanceData() : nullptr;
    ERModel* model = data ? data->model : nullptr;
    if (!model)
        return false;
    float boxDistance = 0.0f;
    EVec3 boxPoint;
    // The cheap test in world space comes first and spares most misses the matrix work; its own
    // distance and point are thrown away.
    if (!inst->GetBounds().IntersectRay(origin, direction, boxDistance, boxPoint))
        return false;
    EMat4 w;
    inst->GetOrient(w);
    EMat4 toModel;
    if (!gInstanceInverses.Invert(inst, w, toModel))
        return false;
    const EMat4* scale = model->GetScaleMatrix();
    EMat4 fromScale;
    if (scale && !gScaleInverses.Invert(scale, *scale, fromScale))
        return false;
    // The direction turns with the origin, so that a rotated or scaled
    // instance is cast along the same world ray.
    EVec3 o = origin * toModel;
    EVec3 d = TurnDirection(direction, toModel);
    // A model point reaches the world through the scale and then w, so the way back undoes w first
    // and the scale second. The direction isn't brought back to unit length, so a given multiple
    // of it reaches the same point in both spaces.
    if (scale)
    {
        o = o * fromScale;
        d = TurnDirection(d, fromScale);
    }
    // An instance that stands for a single submodel is cast against that one; any other is cast
    // against submodel 0 alone.
    EIStaticSubModel* asSub = inst->AsStaticSubModel();
    const int index = asSub ? asSub->GetSubModelId() : 0;
    if (model->GetSubModelCount() == 0 || index < 0 || index >= model->GetSubModelCount())
        return false;
    EVec3 local;
    if (!model->GetSubModel(index).RaycastIntersection(o, o, d, local, distance, false, full, last))
        return false;
    // Written only after a hit, so that when several candidates share one record these ids stay
    // with the one that was hit.
    if (last)
    {
        last->m_modelId = static_cast<int>(model->GetResId());
        last->m_subModelIndex = index;
    }
    if (scale)
        local = local * *scale;
    hit = local * w;
    return true;
}

bool ERLevel::RaycastLevelIntersection(const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance, bool,
                                       RaycastLastHit* last)
{
    if (m_numInstances == 0)
        return false;
    distance = kNoHeight;
    bool any = false;
    // Hit and distance are shared by all candidates and a later success overwrites an earlier one.
    // The nearest hit wins only because the distance so far is passed into the next cast.
    auto test = [&](EInstance* candidate, int position) {
        if (!candidate || !RaycastIntersection(candidate, origin, direction, hit, distance, true, last))
            return;
        any = true;
        // The slot is a position in whichever list was walked, m_raycastInstances or m_instances,
        // so it can be read back only with the same choice of list.
        if (last)
            last->m_instanceSlot = position;
    };
    if (m_numRaycastInstances != 0)
    {
        for (int i = 0; i < m_numRaycastInstances; ++i)
            test(m_raycastInstances[i], i);
    }
    else
    {
        const int end = std::min(m_numOuterLotInstances, m_numInstances);
        // Skydomes and special instances come first in the array and are stepped over: with one
        // skydome and two specials the walk starts at 3. The smaller of the two counts keeps it
        // inside the array.
        for (int i = m_numSkydomes + m_numSpecialInstances; i < end; ++i)
        {
            if (m_instances[i] && m_instances[i]->AsStaticSubModel())
                test(m_instances[i], i);
        }
    }
    return any;
}

bool ERLevel::RaycastShellIntersection(const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance, bool,
                                       RaycastLastHit* last)
{
    ELevelSceneHooks& scene = GetLevelSceneHooks();
    if (!scene.HasHousePresentation())
        return false;
    distance = kNoHeight;
    // A vertical ray stays over one ground point, so the scene is asked for the one shell there
    // and the others aren't tried. The lookup takes y first and x second.
    if (direction.x == 0.0f && direction.y == 0.0f)
    {
        ELevelShell shell;
        if (!scene.GetShellUnder(EVec2(origin.y, origin.x), shell) || !UsableShell(shell))
            return false;
        return RaycastIntersection(shell.instance, origin, direction, hit, distance, true, last);
    }
    bool any = false;
    const int count = scene.GetShellCount();
    for (int i = 0; i < count; ++i)
    {
        ELevelShell shell;
        if (scene.GetShell(i, shell) && UsableShell(shell) &&
            RaycastIntersection(shell.instance, origin, direction, hit, distance, true, last))
            any = true;
    }
    return any;
}

bool ERLevel::FindOuterLotInteresection(const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance,
                                        RaycastLastHit* last, bool skipShells)
{
    // A shell hit ends the search without comparing it with the level's geometry, even if that
    // lies nearer. After a miss the level cast starts again from its own distance.
    if (!skipShells && RaycastShellIntersection(origin, direction, hit, distance, false, last))
        return true;
    return RaycastLevelIntersection(origin, direction, hit, distance, false, last);
}

bool ERLevel::FindOuterLotIntersectionDown(const EVec3& position, float raise, float& height, RaycastLastHit* cache,
                                           bool skipShells)
{
    ELevelSceneHooks& scene = GetLevelSceneHooks();
    if (!scene.HasHousePresentation())
        return false;
    if (cache)
    {
        const EVec3& p = cache->m_point;
        // Only x and y identify a cached answer. The z, the raise and skipShells take no part, so
        // queries that differ in those need caches of their own.
        const bool same = p.x == position.x && p.y == position.y && p.z != kNoHeight;
        const bool missedAtOrigin =
            p.x == 0.0f && p.y == 0.0f && !cache->m_valid && position.x == 0.0f && position.y == 0.0f;
        if (same || missedAtOrigin)
        {
            // A remembered miss leaves the caller's height as it was, just as a fresh miss does.
            if (cache->m_valid)
                height = p.z;
            return cache->m_valid;
        }
    }
    ERLevel* level = scene.GetHouseLevel();
    if (!level)
        level = this;
    EVec3 hit;
    float distance = kNoHeight;
    // Starting higher lets ground slightly above the point be found: from z 2 with a raise of 1
    // the ray starts at 3 and still meets ground at 2.5.
    const EVec3 from(position.x, position.y, position.z + raise);
    if (level->FindOuterLotInteresection(from, EVec3(0.0f, 0.0f, -1.0f), hit, distance, cache, skipShells))
    {
        height = hit.z;
        if (cache)
        {
            // The query's own x and y: the hit's can differ in the last bit
            // after the round trip through the instance's matrix, and the
            // cache would then never answer.
            cache->m_point = EVec3(position.x, position.y, hit.z);
            cache->m_valid = true;
        }
        return true;
    }
    if (cache)
    {
        // The mark for an unfilled height must go, or the next query at the same x and y would
        // fail the test above and cast again instead of answering with the remembered miss.
        if (cache->m_point.z == kNoHeight)
            cache->m_point.z = 0.0f;
        cache->m_point.x = position.x;
        cache->m_point.y = position.y;
        cache->m_valid = false;
    }
    return false;
}
