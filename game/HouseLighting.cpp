/*
 * Keeps one world lighting object for the running game and drives it from the clock. Create builds
 * it with two callbacks and the day/night table, Enter binds it to a level and feeds it that
 * level's lights, and Leave undoes the binding while the object lives on until Destroy. Each
 * Update turns the shown time into hours, refreshes the shared entry and hands that to the rooms'
 * lights before the grid is updated. The state is file-level, so Enter, Leave and Update do
 * nothing until Create has run.
 */
#include "game/HouseLighting.h"

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/text/Printf.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherManager.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"

#include <memory>

namespace HouseLighting
{

namespace
{

// Until the house presentation keeps its rooms' lighting groups, the grid
// knows the outdoors only.
constexpr int kRoomCount = 1;
constexpr char kDatabase[] = "WORLD";

std::unique_ptr<WorldLighting> gLighting;
Level::LightingSequence gDefault;
// Set before the read is tried, so a failed read is neither repeated nor reported again until
// Create makes a new lighting or Destroy runs.
bool gDefaultRead = false;
bool gHaveDefault = false;
Level::CreatedLightingEntry gEntry;
// The rooms' own lights; the demo's house keeps none yet.
std::vector<RoomLights> gRooms;
float gRoomDimmer = 0.0f;

// Returns false when there is no room manager or no room 0, and then leaves group untouched.
bool RoomZeroGroup(short& group)
{
    const RoomManager* rooms = RoomManager::GetRoomManager();
    const Room* room = rooms ? rooms->GetRoom(static_cast<unsigned char>(0)) : nullptr;
    if (!room)
        return false;
    group = room->GetLightingGroup();
    return true;
}

// A world position (tile y first) as the active lot's local tile point,
// tile x first: where it lies on the house's light grid.
EVec3 LotGridPosition(const EVec3& world)
{
    const cFixedWorld* grid = GetFixedWorld();
    const std::shared_ptr<TileDataSet> tiles = grid ? grid->GetTileDataSetFromActiveLot() : nullptr;
    if (!tiles)
        return world;
    // The axes swap here: with the origin at x 10, y 30, the world position (40, 25) becomes (25 -
    // 10, 40 - 30) = (15, 10). Height is dropped. Without an active lot the position comes back
    // unswapped.
    return EVec3(world.y - static_cast<float>(tiles->GetOriginX()), world.x - static_cast<float>(tiles->GetOriginY()),
                 0.0f);
}

// An override time set on the weather wins over the running clock, both for the set-up in Enter
// and for each Update.
GameTime ShownTime()
{
    WeatherManager* weather = WeatherManager::Get();
    return weather && weather->IsOverrideTime() ? weather->GetOverrideTime() : GameTime::Now();
}

} // namespace

const Level::LightingSequence* GetDefaultLightingSequence()
{
    if (!gDefaultRead)
    {
        gDefaultRead = true;
        auto* world = static_cast<ERQuickdata*>(_quickdataman.AddRef(kDatabase));
        EReadReason reason;
        gHaveDefault =
            world && world->IsLoaded() &&
            Level::ReadLightingSequence(&world->GetTables(), lightingformat::kDefaultSequence, gDefault, reason);
        if (!gHaveDefault)
            FaultPrintf("house: no day/night lighting table (%s); the lighting stays as it is\n",
                        world ? reason.GetText() : "no \"WORLD\" tables");
        // The reference goes back whether or not the read succeeded; later calls answer from
        // gDefault alone.
        if (world)
            _quickdataman.DelRef(world, kDelRefDefault);
    }
    return gHaveDefault ? &gDefault : nullptr;
}

WorldLighting* Create()
{
    if (!gLighting)
    {
        // A new house reads the table of the disc it is on.
        gDefaultRead = false;
        WorldLighting::SetOutsideGroupFn(RoomZeroGroup);
        WorldLighting::SetGridPositionFn(LotGridPosition);
        gLighting = std::make_unique<WorldLighting>();
        // This is the address of gDefault, or null when the table could not be read.
        gLighting->SetDayNightLightTable(GetDefaultLightingSequence());
        gLighting->SetSunYawOffset(0.0f);
        gEntry = Level::CreatedLightingEntry{};
    }
    return gLighting.get();
}

void Destroy()
{
    // The lighting goes first, because it was given a pointer to gDefault, which is reset below.
    gLighting.reset();
    WorldLighting::SetOutsideGroupFn(nullptr);
    WorldLighting::SetGridPositionFn(nullptr);
    // The next game reads its disc's table again.
    gDefaultRead = false;
    gHaveDefault = false;
    gDefault = Level::LightingSequence{};
    gRooms.clear();
    gRoomDimmer = 0.0f;
}

WorldLighting* Get()
{
    return gLighting.get();
}

const Level::LightingEntry& GetEntry()
{
    return gEntry;
}

float GetRoomLightsDimmer()
{
    return gRoomDimmer;
}

float ClockHours(int gameSeconds)
{
    short year, month, day, hour, minute, second;
    GameTime(gameSeconds).GetTimeParts(year, month, day, hour, minute, second);
    // For example, 18:30:36 gives 18 + 0.5 + 0.01 = 18.51.
    return static_cast<float>(hour) + static_cast<float>(minute) / 60.0f + static_cast<float>(second) / 3600.0f;
}

void Enter(ERLevel* level)
{
    if (!gLighting || !level)
        return;
    level->SetWorldLighting(gLighting.get());
    level->SetLightQueries(gLighting.get());
    // The cast picks the lights out of all the level's instances; Leave walks the same list to
    // remove them.
    for (int i = 0; i < level->GetNumInstances(); ++i)
        if (auto* light = dynamic_cast<EILight*>(level->GetInstance(i)))
            gLighting->InsertLight(light);
    gLighting->OutsideLightsInit(ClockHours(ShownTime().GetSeconds()), gEntry);
    gLighting->ResetLightLocations();
    gLighting->InitializeLightingGrid();
}

void Leave(ERLevel* level)
{
    if (!gLighting || !level)
        return;
    for (int i = 0; i < level->GetNumInstances(); ++i)
        if (auto* light = dynamic_cast<EILight*>(level->GetInstance(i)))
            gLighting->RemoveLight(light);
    // Cleared only if the level still points at this lighting, so one set by somebody else in the
    // meantime stays.
    if (level->GetLightQueries() == gLighting.get())
        level->SetLightQueries(nullptr);
    if (level->GetWorldLighting() == gLighting.get())
        level->SetWorldLighting(nullptr);
}

void UpdateRoomAmbient(const Level::LightingEntry& entry, std::vector<RoomLights>& rooms)
{
    for (RoomLights& room : rooms)
    {
        // A room lacking any of its three lights is skipped whole, never half lit.
        if (!room.ambient || !room.directional[0] || !room.directional[1])
            continue;
        room.ambient->SetColor(entry.ambient2Colour);
        // The multiplier scales the ambient light only: an intensity of 0.5 with a multiplier of
        // 1.5 gives 0.75, while the directional lights below take their factors as they are.
        room.ambient->SetIntensity(entry.ambient2Intensity * room.ambientMultiplier);
        for (int i = 0; i < 2; ++i)
        {
            room.directional[i]->SetColor(entry.ambient2Colour);
            room.directional[i]->SetDir(entry.fixedDirections[i]);
            room.directional[i]->SetIntensity(entry.fixedFactors[i]);
        }
    }
}

void UpdateRoomLights()
{
    if (gLighting)
        gRoomDimmer = gLighting->GetPointLightDimmer();
}

void Update()
{
    if (!gLighting)
        return;
    // This comes first, since the room lights below read gEntry and the dimmer from the lighting.
    gLighting->OutsideLightsUpdate(ClockHours(ShownTime().GetSeconds()), gEntry, true);
    UpdateRoomAmbient(gEntry, gRooms);
    UpdateRoomLights();
    gLighting->UpdateLightingEtc(kRoomCount);
}

} // namespace HouseLighting
