/*
 * Implements the level's lights: their records, the bounds they reach, and the colour, range and
 * direction they give to lighting. Init leads to Setup, which turns position and falloff into
 * bounds that the level can file. Moving a point light raises a change flag shared by all lights
 * when its tile or room changes. A portal light takes its sides, place and strength from the
 * portal it is linked to, and gives light when the two sides are different rooms.
 */
#include "level/lights/EILight.h"

#include <cmath>
#include <limits>

bool EILight::m_haveLightsChanged = false;

namespace
{

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kPi = 3.14159265358979f;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// A tile coordinate, truncated toward zero; far outside the world (or not
// a number) it is pinned, which still counts as a tile of its own.
int TileOf(float coordinate)
{
    // The comparisons are negated so that NaN, which fails every comparison, takes the first
    // return. The limits lie inside the int range, as converting a float from outside it is
    // undefined.
    if (!(coordinate > -2.0e9f))
        return std::numeric_limits<int>::min();
    if (!(coordinate < 2.0e9f))
        return std::numeric_limits<int>::max();
    return static_cast<int>(coordinate);
}

float ClampedAcos(float cosine)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    return std::acos(cosine < -1.0f ? -1.0f : cosine > 1.0f ? 1.0f : cosine);
}

} // namespace

// --- the base light ----------------------------------------------------------

EILight::EILight()
{
    AddFlags(kInstLight);
}

void EILight::Read(EStream& stream)
{
    EInstance::Read(stream);
    // When HasOwnRecord answers false nothing more is read and the fields keep their values. Write
    // leaves these fields out while a LevelFileFormScope is open.
    if (!HasOwnRecord<EILight>())
        return;
    EStorable* related = nullptr;
    stream >> m_enabled >> m_firstFlag >> m_secondFlag >> m_intensity >> m_color >> related;
    m_related = related;
}

void EILight::Write(EStream& stream)
{
    EInstance::Write(stream);
    if (IsWritingLevelFileForm())
        return;
    stream << m_enabled << m_firstFlag << m_secondFlag << m_intensity << m_color << m_related;
}

void EILight::Init()
{
    EInstance::Init();
    Setup();
}

void EILight::SetUnbounded()
{
    EBound3 box;
    box.min = EVec3(-kLargest, -kLargest, -kLargest);
    box.max = EVec3(kLargest, kLargest, kLargest);
    SetBounds(box);
}

// Returns a light made with new for the caller to own; neither Init nor insertion in a level
// happens here. An unknown kind gives null before any of the common setters run.
EILight* EILight::CreateLight(const TavsLightInfo& info, const TavsLightInfoEx& placement)
{
    EILight* light = nullptr;
    switch (info.kind)
    {
    case TavsLightInfo::kPoint:
    {
        auto* point = new EIPointLight;
        point->SetLocalTransform(placement.transform);
        point->SetFalloff(point->GetFalloffStart(), point->GetFalloffEnd(), true);
        light = point;
        break;
    }
    case TavsLightInfo::kDirectional:
        light = new EIDirLight;
        break;
    case TavsLightInfo::kSpot:
        light = new EISpotLight;
        break;
    case TavsLightInfo::kAmbient:
        light = new EIAmbLight;
        break;
    default:
        return nullptr;
    }
    light->SetColor(info.colour);
    light->SetIntensity(info.intensity);
    light->m_firstFlag = true;
    light->Enable(true);
    light->SetRelatedObject(nullptr);
    light->UseScaleIntensity(false);
    return light;
}

// --- ambient and directional -------------------------------------------------

void EIAmbLight::LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour)
{
    direction = EVec3(0.0f, 0.0f, 0.0f);
    range = 0.0f;
    position = EVec3(0.0f, 0.0f, 0.0f);
    colour = m_color * m_intensity;
}

void EIAmbLight::CalcLightOnPoint(const EVec3&, EVec3& colour)
{
    colour = EVec3(0.0f, 0.0f, 0.0f);
    if (IsEnabled())
        colour = m_color * m_intensity;
}

void EIDirLight::Read(EStream& stream)
{
    EILight::Read(stream);
    if (HasOwnRecord<EIDirLight>())
        stream >> m_direction;
}

void EIDirLight::Write(EStream& stream)
{
    EILight::Write(stream);
    if (IsWritingLevelFileForm())
        return;
    stream << m_direction;
}

void EIDirLight::LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour)
{
    direction = m_direction;
    colour = m_color * m_intensity;
    range = 0.0f;
    position = EVec3(0.0f, 0.0f, 0.0f);
}

// --- point lights ------------------------------------------------------------

template <typename Source>
void EIPointLight::ReadFalloff(Source& source)
{
    source >> m_falloffStart >> m_falloffEnd >> m_falloffUsed;
}

void EIPointLight::Read(EStream& stream)
{
    EILight::Read(stream);
    if (!HasOwnRecord<EIPointLight>())
        return;
    stream >> m_position;
    ReadFalloff(stream);
}

void EIPointLight::Write(EStream& stream)
{
    EILight::Write(stream);
    if (IsWritingLevelFileForm())
        return;
    stream << m_position << m_falloffStart << m_falloffEnd << m_falloffUsed;
}

void EIPointLight::LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour)
{
    // A quarter of the falloff distance, which is where CalcFullIntensityLightOnPoint reaches a
    // factor of 1: an end of 8 gives a range of 2.
    range = GetFalloffEnd() * 0.25f;
    GetPosition(position);
    colour = m_color * m_intensity;
    const EVec3 scale = GetIntensityScale();
    // A scale of all zeros counts as no scale, so it does not black out the light. Otherwise each
    // channel is scaled by itself: (0.5, 1, 1) halves red alone.
    if (!(scale == EVec3(0.0f, 0.0f, 0.0f)) && !(scale == EVec3(1.0f, 1.0f, 1.0f)))
        colour = EVec3(colour.x * scale.x, colour.y * scale.y, colour.z * scale.z);
    direction = EVec3(0.0f, 0.0f, 0.0f);
}

void EIPointLight::CalcFullIntensityLightOnPoint(const EVec3& point, float& intensity)
{
    EVec3 d = point - m_position;
    // Height is ignored, so the distance is measured on the ground plane.
    d.z = 0.0f;
    const float distance = d.Mag();
    // An intensity of 0 is treated as 0.5 rather than as dark.
    intensity = m_intensity == 0.0f ? 0.5f : m_intensity;
    if (distance == 0.0f)
        return;
    float factor = 1.0f;
    if (m_falloffUsed)
    {
        // Falls with the square of the distance: with an end of 8, distance 4 gives 8 / 16 = 0.5
        // and a factor of 0.25. Distance 1 gives a factor of 4, which the cap below brings back to
        // 1 for an intensity of 1.
        const float ratio = m_falloffEnd / (4.0f * distance);
        factor = ratio * ratio;
    }
    intensity *= factor;
    if (intensity > 1.0f)
        intensity = 1.0f;
}

void EIPointLight::Setup()
{
    // The bounds follow position and falloff, so Setup has to run again after either changes for
    // the level to file the light where it now reaches.
    if (!m_falloffUsed)
    {
        SetUnbounded();
        return;
    }
    EVec3 position;
    GetPosition(position);
    EBound3 box;
    box.Compute(position, m_falloffEnd);
    SetBounds(box);
}

void EIPointLight::SetPosition(const EVec3& position)
{
    m_position = position;
    short location = 0;
    short room = 0;
    // The room comes from the registered side function, so that has to be registered before the
    // position is set.
    GetLocationId(location, room);
    const int tileX = TileOf(position.x);
    const int tileY = TileOf(position.y);
    // Moves within one tile and room are not reported: x going from 3.2 to 3.9 leaves the flag
    // alone, 3.9 to 4.1 raises it. The room is compared as well because it can change while the
    // tile does not.
    if (tileX != m_cachedTileX || tileY != m_cachedTileY || room != m_cachedRoom)
    {
        m_cachedTileX = tileX;
        m_cachedTileY = tileY;
        m_cachedRoom = room;
        m_haveLightsChanged = true;
    }
}

void EIPointAmbLight::Read(EStream& stream)
{
    EILight::Read(stream);
    if (HasOwnRecord<EIPointAmbLight>())
        stream >> m_position >> m_falloffStart >> m_falloffEnd >> m_falloffUsed;
}

void EIPointAmbLight::Write(EStream& stream)
{
    EILight::Write(stream);
    if (IsWritingLevelFileForm())
        return;
    stream << m_position << m_falloffStart << m_falloffEnd << m_falloffUsed;
}

void EIPointAmbLight::Setup()
{
    if (!m_falloffUsed)
    {
        SetUnbounded();
        return;
    }
    EBound3 box;
    box.Compute(m_position, m_falloffEnd);
    SetBounds(box);
}

// --- portal lights -----------------------------------------------------------

EIPortalPointLight::EIPortalPointLight()
{
    m_falloffStart = 0.0f;
    m_falloffEnd = c_outerRegular[0];
    m_falloffUsed = true;
    m_intensity = c_intensityRegular[0];
    m_flipped = false;
    m_enabled = true;
    SetPosition(EVec3(0.0f, 0.0f, 0.0f));
}

// The portal light's record is the point light's, but its class stores it
// under its own version: the point light's part is not its base's here.
void EIPortalPointLight::Read(EStream& stream)
{
    EILight::Read(stream);
    if (!HasOwnRecord<EIPortalPointLight>())
        return;
    EVec3 position;
    stream >> position;
    ReadFalloff(stream);
    // Goes through the setter so that the cached tile and room match the position just read.
    SetPosition(position);
}

void EIPortalPointLight::Write(EStream& stream)
{
    EILight::Write(stream);
    if (IsWritingLevelFileForm())
        return;
    EVec3 position;
    GetPosition(position);
    stream << position << m_falloffStart << m_falloffEnd << m_falloffUsed;
}

void EIPortalPointLight::SetPortal(EInstance* portal, bool flipped)
{
    // A null portal leaves the side functions, position and strength as they were last set. Update
    // uses the pointer again on each call, so the portal has to outlive the link.
    m_portal = portal;
    m_flipped = flipped;
    Update();
}

void EIPortalPointLight::Update()
{
    if (!m_portal)
        return;
    // A flipped light stands on the portal's other side, so its two sides are exchanged. This
    // comes first because GetLocationId and SetPosition below ask the function just registered.
    if (m_flipped)
    {
        RegisterThisSideFn(m_portal->GetOtherSideContext(), m_portal->GetOtherSideFn());
        RegisterOtherSideFn(m_portal->GetThisSideContext(), m_portal->GetThisSideFn());
    }
    else
    {
        RegisterThisSideFn(m_portal->GetThisSideContext(), m_portal->GetThisSideFn());
        RegisterOtherSideFn(m_portal->GetOtherSideContext(), m_portal->GetOtherSideFn());
    }
    EMat4 orient;
    m_portal->GetOrient(orient);
    const EVec3 offset(0.0f, m_flipped ? -_portalOffset : _portalOffset, 0.0f);
    const EVec3 position = offset * orient;
    short location = 0;
    short room = 0;
    GetLocationId(location, room);
    // Room 0 takes the first value of each pair and every other room the second.
    const int index = room == 0 ? 0 : 1;
    switch (m_portal->GetPortalSize())
    {
    case 1:
        m_falloffEnd = c_outerRegular[index];
        m_intensity = c_intensityRegular[index];
        break;
    case 2:
        m_falloffEnd = c_outerSmall[index];
        m_intensity = c_intensitySmall[index];
        break;
    case 3:
        m_falloffEnd = c_outerLarge[index];
        m_intensity = c_intensityLarge[index];
        break;
    // Any other size keeps the distance and intensity already set.
    default:
        break;
    }
    SetPosition(position);
}

void EIPortalPointLight::LightingParameters(EVec3& direction, float& range, EVec3& position, EVec3& colour)
{
    range = GetFalloffEnd() * 0.25f;
    GetPosition(position);
    direction = EVec3(0.0f, 0.0f, 0.0f);
    short location = 0;
    short thisRoom = 0;
    short otherLocation = 0;
    short otherRoom = 0;
    GetLocationId(location, thisRoom);
    GetOtherSide(otherLocation, otherRoom);
    // Black when both sides report the same room, the same test that IsEnabled makes. With no side
    // functions registered the rooms are 0 and -1, so the light still counts.
    colour = thisRoom != otherRoom ? m_color * m_intensity : EVec3(0.0f, 0.0f, 0.0f);
}

void EIPortalPointLight::Setup()
{
    EIPointLight::Setup();
}

bool EIPortalPointLight::IsEnabled()
{
    short location = 0;
    short thisRoom = 0;
    short otherLocation = 0;
    short otherRoom = 0;
    GetLocationId(location, thisRoom);
    GetOtherSide(otherLocation, otherRoom);
    return otherRoom != thisRoom && m_enabled;
}

// --- spot lights -------------------------------------------------------------

EISpotLight::EISpotLight() : m_innerAngle(Radians(30.0f)), m_outerAngle(Radians(45.0f)) {}

void EISpotLight::Read(EStream& stream)
{
    // The cosines that Setup derives from the angles are not in the record, so Setup has to run
    // after a read.
    EILight::Read(stream);
    if (HasOwnRecord<EISpotLight>())
        stream >> m_direction >> m_position >> m_falloffStart >> m_falloffEnd >> m_innerAngle >> m_outerAngle >>
            m_falloffUsed;
}

void EISpotLight::Write(EStream& stream)
{
    EILight::Write(stream);
    if (IsWritingLevelFileForm())
        return;
    stream << m_direction << m_position << m_falloffStart << m_falloffEnd << m_innerAngle << m_outerAngle
           << m_falloffUsed;
}

void EISpotLight::Setup()
{
    EBound3 box;
    if (m_falloffUsed)
        box.Compute(m_position, m_falloffEnd);
    else
    {
        box.min = EVec3(-kLargest, -kLargest, -kLargest);
        box.max = EVec3(kLargest, kLargest, kLargest);
    }
    // An axis the cone cannot reach along (or against) ends at the light.
    const float limit = m_outerAngle * 0.5f + Radians(90.0f);
    // The dot product serves as the cosine of the angle between an axis and the light, so
    // m_direction has to be of unit length. An outer angle of 45 degrees gives a limit of 112.5. A
    // light pointing straight down is 180 degrees from +z, so the top of the box becomes the
    // light's height, while x and y, at 90 degrees, stay as they were.
    for (int i = 0; i < 3; ++i)
    {
        EVec3 unit(0.0f, 0.0f, 0.0f);
        unit[i] = 1.0f;
        if (ClampedAcos(unit * m_direction) >= limit)
            box.max[i] = m_position[i];
        else if (ClampedAcos(-unit * m_direction) >= limit)
            box.min[i] = m_position[i];
    }
    SetBounds(box);
    // The angles span the whole cone, so half of each is used: 30 and 45 degrees give about 0.966
    // and 0.924.
    m_cosInner = std::cos(m_innerAngle * 0.5f);
    m_cosOuter = std::cos(m_outerAngle * 0.5f);
}
