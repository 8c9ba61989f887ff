/*
 * Ties an instance to its level: it reads and writes the stored record, hands bounds, removal and
 * order-table requests to the level, and works out the lights and shadow direction falling on the
 * instance. The light code asks the level's light queries about a room, which CalcLights finds
 * through the registered side functions, and finds no lights without a level or a light grid. A
 * per-thread flag tells writers when the level-file form is wanted, and one shared shader
 * reference is kept for the skins.
 */
#include "level/instances/EInstance.h"

#include "engine/resource/EResourceTypes.h"
#include "foundation/math/EBoundTreeNode.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "level/resource/LevelLayout.h"

namespace
{

// More grid lights than any cell lists; the rest would not change a shadow.
constexpr int kMaxGridLights = 64;

} // namespace

namespace
{

thread_local bool tWritingFileForm = false;

} // namespace

bool IsWritingLevelFileForm()
{
    return tWritingFileForm;
}

LevelFileFormScope::LevelFileFormScope() : mWas(tWritingFileForm)
{
    tWritingFileForm = true;
}

LevelFileFormScope::~LevelFileFormScope()
{
    // Restores the former value rather than false, so closing an inner scope leaves an outer one
    // in force.
    tWritingFileForm = mWas;
}

EInstance::EInstance()
{
    m_alpha = 1.0f;
}

EInstance::~EInstance()
{
    // Derived parts are already destroyed here, so a virtual call the level makes on this instance
    // reaches EInstance's version.
    RemoveFromLevel();
}

template <typename Source>
void EInstance::ReadRecord(Source& source)
{
    const unsigned short version = m_typeInfo.GetReadVersion();
    // A record newer than this code knows is not read at all, and the fields keep their values.
    if (version > LevelLayout::kInstanceVersion)
        return;
    EStorable* level = nullptr;
    EBoundTreeNode* parent = nullptr;
    source >> m_id >> level;
    ReadReference(source, parent);
    source >> m_flags >> m_bounds;
    m_storedLevel = level;
    m_parentNode = parent;
    if (version == 0)
    {
        // Version 0 records end in extra words, which are read and dropped so that the source
        // stands at the next item.
        for (int i = 0; i < LevelLayout::kInstanceVersion0ExtraWords; ++i)
        {
            unsigned int ignored = 0;
            source >> ignored;
        }
    }
}

void EInstance::Read(EStream& stream)
{
    EStorable::Read(stream);
    ReadRecord(stream);
}

void EInstance::Load(EFile& file)
{
    EStorable::Load(file);
    ReadRecord(file);
}

void EInstance::Write(EStream& stream)
{
    EStorable::Write(stream);
    // The order has to match ReadRecord. The level written is the one the instance is in, not the
    // stored reference.
    stream << m_id << static_cast<EStorable*>(m_level) << m_parentNode << m_flags << m_bounds;
}

const char* EInstance::GetInstName(InstType& type)
{
    type = kInstTypeUnnamed;
    return "Unnamed inst type";
}

void EInstance::SetBounds(const EBound3& box)
{
    if (m_level)
        m_level->SetBounds(this, box);
    else
        m_bounds = box;
}

void EInstance::RemoveFromLevel()
{
    if (m_level)
        m_level->RemoveInstance(this);
}

void EInstance::InsertInOrderTable(EOrderTableData& entry)
{
    if (m_level)
        m_level->InsertInOrderTable(entry);
}

ELightQueries* EInstance::GetLightQueries() const
{
    return m_level ? m_level->GetLightQueries() : nullptr;
}

void EInstance::GetLocationId(short& location, short& room)
{
    if (m_thisSideFn)
        m_thisSideFn(m_thisSideContext, false, location, room);
    else
    {
        location = 0;
        room = 0;
    }
}

void EInstance::GetOtherSide(short& location, short& room)
{
    if (m_otherSideFn)
        m_otherSideFn(m_otherSideContext, false, location, room);
    else
    {
        // Differs from the 0 that GetLocationId falls back to, so with neither function registered
        // the two sides count as different rooms.
        location = -1;
        room = -1;
    }
}

void EInstance::ResetLocation()
{
    short location = 0;
    short room = 0;
    if (m_thisSideFn)
        m_thisSideFn(m_thisSideContext, true, location, room);
    if (m_otherSideFn)
        m_otherSideFn(m_otherSideContext, true, location, room);
}

void EInstance::CalcLights(const EVec3& pos, ELights& out, bool otherSide, bool outdoors)
{
    short location = 0;
    short room = 0;
    if (!outdoors)
    {
        if (otherSide)
            GetOtherSide(location, room);
        else
            GetLocationId(location, room);
    }
    if (room < 0)
        room = 0;
    ELightQueries* queries = GetLightQueries();
    const ELightRoomData* data = queries ? queries->GetRoomData(room) : nullptr;
    out.ambient.colour = data && data->hasAmbient ? data->ambient : EVec3(0.0f, 0.0f, 0.0f);
    out.numDirLights = 0;
    const int dirLights = data ? data->numDirLights : 0;
    for (int i = 0; i < dirLights && i < ELightRoomData::kMaxDirLights && i < ELights::kMaxDirLights; ++i)
        out.dirLights[out.numDirLights++] = data->dirLights[i];
    // Cleared before the early return, so outside a level the caller gets black ambient and no
    // lights.
    out.numPointLights = 0;
    if (!queries)
        return;
    // The sphere static models answer is their instance data's own.
    EBoundSphere sphere;
    GetBoundSphere(sphere);
    queries->GetPointLightsAtLocation(pos, sphere.radius, room, out);
}

void EInstance::CalcShadowLight(EVec3& out, short room)
{
    if (room < 0)
        return;
    ELightQueries* queries = GetLightQueries();
    const ELightRoomData* data = queries ? queries->GetRoomData(room) : nullptr;
    const int strongest = data ? data->strongestDirLight : -1;
    if (strongest >= 0 && strongest < data->numDirLights && strongest < ELightRoomData::kMaxDirLights)
        out = data->dirLights[strongest].direction * data->dirIntensities[strongest];
    else
    {
        // Without a usable strongest light, the direction comes from the grid lights around the
        // centre of the bounds, taken at height 0.
        EVec3 p = m_bounds.Center();
        p.z = 0.0f;
        if (m_shadowInterpolated)
            ShadowDirAtPointWeighted(p, out, room);
        else
            ShadowDirAtPoint(p, out, room);
    }
    TruncateLightDirection(out);
}

namespace
{

// A grid light's push on the shadow direction at p, scaled by factor.
void AddShadowLight(ELightQueries& queries, int index, float factor, const EVec3& p, EVec3& out)
{
    ELightSlot slot;
    if (!queries.GetLightSlot(index, slot) || slot.position.z < 0.0f)
        return;
    const EVec3 d = p - slot.position;
    const float squared = d * d;
    if (squared <= 0.0f)
        return;
    // The push is as long as intensity * factor * radius / distance: with the first two at 1 and a
    // radius of 4 it is 2 at distance 2 and 1 at distance 4. The return above keeps a zero
    // distance out of the division.
    out += d * (CalcColorIntensity(slot.colour) * factor * slot.radius / squared);
}

} // namespace

void EInstance::ShadowDirAtPoint(const EVec3& p, EVec3& out, int room)
{
    out = EVec3(0.0f, 0.0f, 0.0f);
    ELightQueries* queries = GetLightQueries();
    if (!queries)
        return;
    int indices[kMaxGridLights];
    int count = queries->GetLightsAtLocation(p, room, indices, kMaxGridLights);
    if (count > kMaxGridLights)
        count = kMaxGridLights;
    for (int i = 0; i < count; ++i)
        AddShadowLight(*queries, indices[i], 1.0f, p, out);
}

void EInstance::ShadowDirAtPointWeighted(const EVec3& p, EVec3& out, int room)
{
    out = EVec3(0.0f, 0.0f, 0.0f);
    ELightQueries* queries = GetLightQueries();
    if (!queries)
        return;
    ELightWeight weights[ELightQueries::kMaxWeights];
    queries->GetLightWeightsAtLocation(p, room, weights);
    for (const ELightWeight& pair : weights)
    {
        if (pair.index == -1)
            break;
        AddShadowLight(*queries, pair.index, pair.weight, p, out);
    }
}

void EInstance::TruncateLightDirection(EVec3& v)
{
    // The downward bias gives a direction even when no light contributed: (0, 0, 0) becomes (0, 0,
    // -0.8) and then (0, 0, -1). A result that is exactly level is tipped to z = -0.2, after which
    // its length is no longer 1.
    v.z -= 0.8f;
    v.Normalize();
    if (v.z == 0.0f)
        v.z = -0.2f;
}

void ExpandBoundingBox(EBound3& box)
{
    const EVec3 points[2] = {EVec3(box.min.x - 0.5f, box.min.y - 0.5f, box.min.z),
                             EVec3(box.max.x + 0.5f, box.max.y + 0.5f, box.max.z)};
    box.Add(points, 2);
}

namespace
{

// Taken once and kept, as the skins ask for it often.
bool sSkinTaken = false;
EResource* sSkin = nullptr;

} // namespace

ERShader* GetSkinMultipassShader()
{
    // The flag, not the pointer, records the attempt, so a failed lookup is remembered too and not
    // repeated until the release.
    if (!sSkinTaken)
    {
        sSkinTaken = true;
        sSkin = _shaderman.AddRef("MultiPassSkin");
    }
    return static_cast<ERShader*>(sSkin);
}

void ReleaseSkinMultipassShader()
{
    if (sSkin)
        _shaderman.DelRef(sSkin, kDelRefDefault);
    sSkin = nullptr;
    sSkinTaken = false;
}
