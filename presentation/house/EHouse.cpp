/*
 * Assembles the displayed lot from the level, the lighting, the lot tree, object instances, room
 * lights and floors, and drives them frame by frame. Init builds the interior; Update then moves
 * the clock, lights and actors, Cull and Draw show the result, and Cleanup takes it apart and
 * gives the level back. The room light arrays are sized and walked by m_roomCount, so the two must
 * change together. The level may arrive late, so methods test m_pLevel before use, and
 * OnLevelLoaded does the joining that the constructor could not.
 */
#include "presentation/house/EHouse.h"
#include "presentation/floors/EIFloor.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "foundation/text/Printf.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/lots/LotServices.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherManager.h"
#include "presentation/collision/NPCMgr.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/HouseServices.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/walls/ERoom.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/townlife/PartyManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "simulation/world/traffic/cXVehicle.h"

#include <algorithm>
#include <vector>

namespace
{

// Not owned. The constructor leaves it alone, so it must be set through SetCurHouse; the
// destructor clears it if it still names that house.
EHouse* gCurHouse = nullptr;

constexpr const char* kNames[EHouse::kHouseNames] = {
    "house 01", "house 02", "house 03", "house 04", "house 05", "house 06", "house 07", "house 08", "house 09",
    "house 10", "house 11", "house 12", "house 13", "house 14", "house 15", "house 16", "house 17", "house 18",
    "house 19", "house 20", "house 21", "house 22", "house 23", "house 24", "house 25", "house 26", "house 27"};

// The entry the lot's own order-table slot starts from.
constexpr int kHouseSortKey = 8192;

void FlushGraphics()
{
    if (_pGfx)
        _pGfx->Flush();
}

// The outdoors' lights report the lighting group of the active lot's room 0.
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
// tile x first: where it lies on the lot's light grid.
EVec3 LotGridPosition(const EVec3& world)
{
    const cFixedWorld* grid = GetFixedWorld();
    const std::shared_ptr<TileDataSet> tiles = grid ? grid->GetTileDataSetFromActiveLot() : nullptr;
    if (!tiles)
        return world;
    // World x runs along tile y, so the axes swap as the origin comes off: with origin (10, 20),
    // world (25, 13) gives (13 - 10, 25 - 20) = (3, 5).
    return EVec3(world.y - static_cast<float>(tiles->GetOriginX()), world.x - static_cast<float>(tiles->GetOriginY()),
                 0.0f);
}

// The simulator's clock in fractional hours: 13:30:36 gives 13 + 0.5 + 0.01 = 13.51. Without a
// simulator it is 0.
float ClockHours()
{
    const cSimulator* simulator = GetSimulator();
    if (!simulator)
        return 0.0f;
    return static_cast<float>(simulator->GetGlobal(cSimulator::kGlobalHour)) +
           static_cast<float>(simulator->GetGlobal(cSimulator::kGlobalMinute)) / 60.0f +
           static_cast<float>(simulator->GetGlobal(cSimulator::kGlobalSecond)) / 3600.0f;
}

// The level takes the lot's lighting: its own light instances go into the
// lighting's list and it answers the level's light queries.
void GiveLevelLighting(ERLevel* level, WorldLighting* lighting)
{
    level->SetWorldLighting(lighting);
    if (!lighting)
        return;
    level->SetLightQueries(lighting);
    for (int i = 0; i < level->GetNumInstances(); ++i)
        if (auto* light = dynamic_cast<EILight*>(level->GetInstance(i)))
            lighting->InsertLight(light);
}

// Undoes GiveLevelLighting while both objects still live, so the lighting's list keeps no
// instances of a released level. The two pointers are cleared only if they still name this
// lighting; one set since by another owner stays.
void TakeLevelLighting(ERLevel* level, WorldLighting* lighting)
{
    if (!lighting)
        return;
    for (int i = 0; i < level->GetNumInstances(); ++i)
        if (auto* light = dynamic_cast<EILight*>(level->GetInstance(i)))
            lighting->RemoveLight(light);
    if (level->GetLightQueries() == lighting)
        level->SetLightQueries(nullptr);
    if (level->GetWorldLighting() == lighting)
        level->SetWorldLighting(nullptr);
}

} // namespace

EHouse* GetCurHouse()
{
    return gCurHouse;
}

void SetCurHouse(EHouse* house)
{
    gCurHouse = house;
}

// The position is stored y first, so (3, 7) becomes (7, 3, 0, 0). A missing level or lot tree is
// reported but not fatal, and a level that finishes loading later is joined by OnLevelLoaded. No
// rooms, lights or floors are built here; that waits for Init.
EHouse::EHouse(const EVec2& position, int houseIndex, bool createObjectMan, bool skipInterior)
    : m_position(position.y, position.x, 0.0f, 0.0f), m_houseIndex(houseIndex)
{
    m_bSkipInterior = skipInterior;
    if (createObjectMan)
        m_pObjectMan = std::make_unique<EIObjectMan>(this);
    m_pLevel = static_cast<ERLevel*>(_levelman.AddRef(kLevelName));
    if (!m_pLevel)
        ReportMissing("the level \"Global\"");
    else if (_pEngine)
        _pEngine->SetCurrentLevel(m_pLevel);
    WorldLighting::SetOutsideGroupFn(RoomZeroGroup);
    WorldLighting::SetGridPositionFn(LotGridPosition);
    m_pWorldLighting = new WorldLighting();
    m_pWorldLighting->SetDayNightLightTable(GetHouseServices().GetHouseLightingSequence(m_houseIndex));
    m_pWorldLighting->SetSunYawOffset(0.0f);
    if (m_pLevel)
    {
        GiveLevelLighting(m_pLevel, m_pWorldLighting);
        m_pLevel->CreateLowLODMidLotInstances();
    }
    m_pLotsLayout = GetHouseServices().CreateLotsLayout(m_houseIndex, m_pWorldLighting);
    if (!m_pLotsLayout)
        ReportMissing("the lot tree");
    m_bUpdating = false;
    m_bBuilt = false;
    m_orderTableData.sortKey = kHouseSortKey;
    m_orderTableData.SetDefaults();
    m_orderTableData.sortKey = kHouseSortKey;
}

// Cleanup has to run first, because it removes the room lights and the level's lights from
// m_pWorldLighting, which is deleted right after.
EHouse::~EHouse()
{
    Cleanup();
    delete m_pWorldLighting;
    m_pWorldLighting = nullptr;
    WorldLighting::SetOutsideGroupFn(nullptr);
    WorldLighting::SetGridPositionFn(nullptr);
    m_pObjectMan.reset();
    m_pLotsLayout.reset();
    if (gCurHouse == this)
        gCurHouse = nullptr;
}

void EHouse::ReportMissing(const char* what)
{
    FaultPrintf("house: %s is missing; the displayed lot goes on without it\n", what);
}

RoomManager* EHouse::GetActiveRoomManager() const
{
    LogicalLot* lot = m_pLotsLayout ? m_pLotsLayout->GetActiveLogicalLot() : nullptr;
    return lot ? lot->GetRoomManager() : nullptr;
}

ERoom* EHouse::GetActiveWallManager() const
{
    return GetWallManagerOf(m_pLotsLayout ? m_pLotsLayout->GetActiveLogicalLot() : nullptr);
}

const char* EHouse::GetHouseNameText(int houseIndex)
{
    // A town of more houses than names keeps the last name.
    const int houses = std::min(GetHouseServices().GetNumHouses(), kHouseNames);
    // House numbers start at 1, the names at 0. The upper clamp precedes the lower one, so a town
    // with no houses (limit -1) still ends at 0. With 5 houses, number 9 gives 8, then 4, "house
    // 05".
    int index = houseIndex - 1;
    if (index > houses - 1)
        index = houses - 1;
    if (index < 0)
        index = 0;
    return kNames[index];
}

void EHouse::Init()
{
    BuildHouse();
    m_bBuiltOnce = true;
    m_bInitialised = true;
}

// Room ids index the light arrays directly, so the count is the highest id plus one, with slot 0
// for the outdoors: a highest id of 7 gives 8, even if some ids between have no room. Without a
// room manager it is 1. CleanUpRoomLights must run before this, as it walks the old arrays by the
// old count.
void EHouse::CountRooms()
{
    const RoomManager* rooms = GetActiveRoomManager();
    m_roomCount = (rooms ? rooms->GetMaxRoomId() : 0) + 1;
    if (m_pLevel)
        m_pLevel->SetRoomCount(m_roomCount);
}

void EHouse::BuildHouse()
{
    FlushGraphics();
    if (m_bBuiltOnce)
        Cleanup();
    if (m_pObjectMan)
        m_pObjectMan->PostLoad();
    if (m_pLevel)
        m_pLevel->ClearWallIndexSaves();
    // InitRoomLighting sizes its arrays from the count, so CountRooms comes first. A house that
    // skips its interior gets neither room lights nor floors here.
    if (!m_bSkipInterior)
    {
        CountRooms();
        InitRoomLighting();
        RebuildFloors();
    }
    m_bBuilt = true;
    if (WorldPathPlanner* planner = WorldPathPlanner::GetInstance())
        planner->Init();
    if (!GetHouseServices().IsAuthorMode())
        TrafficManager::GetInstance().CreateTraffic();
}

void EHouse::Cleanup()
{
    TrafficManager::GetInstance().DestroyTraffic();
    // Nothing may still stream into the level or onto its objects once they
    // are taken out of it.
    GetHouseServices().CancelAllLoadingRequests();
    if (m_pObjectMan)
        m_pObjectMan->RemoveObjectsFromHouse(m_pLevel);
    CleanUpRoomLights();
    DestroyWalls();
    EIFloor::DestroyFloors();
    if (m_pWorldLighting)
        m_pWorldLighting->InitializeLightingGrid();
    m_bBuilt = false;
    m_bBuiltOnce = false;
    m_bInitialised = false;
    if (!m_pLevel)
        return;
    ERLevel* level = m_pLevel;
    // The member goes null first, so code reached during the release finds no level in this house;
    // the local copy carries it to DelRef. The lighting lets go of the level's lights before that
    // call, since it may drop the last reference.
    m_pLevel = nullptr;
    TakeLevelLighting(level, m_pWorldLighting);
    if (_pEngine)
        _pEngine->ClearCurrentLevel(level);
    _levelman.DelRef(level, kDelRefDefault);
}

void EHouse::ReCalcHouse()
{
    if (!IsBuilt())
        return;
    FlushGraphics();
    // Must precede the reset of m_roomCount below: the lights are freed by walking up to that
    // count, and with 0 they would leak and stay in the lighting's list.
    CleanUpRoomLights();
    DestroyWalls();
    m_roomCount = 0;
    if (m_pLevel)
        m_pLevel->ClearWallIndexSaves();
    if (ERoom* walls = GetActiveWallManager())
        walls->Init();
    if (!m_bSkipInterior)
    {
        if (m_pWorldLighting)
            m_pWorldLighting->ResetLightLocations();
        CountRooms();
        InitRoomLighting();
        RebuildFloors();
    }
    if (m_pObjectMan)
        m_pObjectMan->ReOrientHouse(false);
    SAnimator2::SetWallArrayDirty();
}

EIAmbLight* EHouse::GetRoomAmbientLight(int room) const
{
    return m_ppRoomAmbientLights && room >= 0 && room < m_roomCount ? m_ppRoomAmbientLights[room] : nullptr;
}

// The index is 2 * room + side, with side 0 or 1, so room 3 has 6 and 7. Room 0 and ids without a
// room give null.
EIDirLight* EHouse::GetRoomDirLight(int index) const
{
    return m_ppRoomDirLights && index >= 0 && index < 2 * m_roomCount ? m_ppRoomDirLights[index] : nullptr;
}

void EHouse::InitRoomLighting()
{
    CleanUpRoomLights();
    // At least one slot, and the trailing parentheses zero both arrays, so room 0 and ids without
    // a room stay null; the cleanup and the ambient update test for that.
    const int count = std::max(m_roomCount, 1);
    m_ppRoomAmbientLights = new EIAmbLight*[count]();
    m_ppRoomDirLights = new EIDirLight*[2 * count]();
    const RoomManager* rooms = GetActiveRoomManager();
    for (int i = 1; i < m_roomCount; ++i)
    {
        if (!rooms || !rooms->GetRoom(static_cast<unsigned char>(i)))
            continue;
        auto place = [&](EILight* light) {
            light->Init();
            // The room number is the id that LightLocation later gets back and turns into a room
            // and a lighting group.
            light->RegisterThisSideFn(static_cast<unsigned int>(i), LightLocation);
            if (m_pWorldLighting)
                m_pWorldLighting->InsertLight(light);
        };
        m_ppRoomAmbientLights[i] = new EIAmbLight();
        place(m_ppRoomAmbientLights[i]);
        for (int side = 0; side < 2; ++side)
        {
            m_ppRoomDirLights[2 * i + side] = new EIDirLight();
            place(m_ppRoomDirLights[2 * i + side]);
        }
    }
    if (!m_pWorldLighting)
        return;
    m_pWorldLighting->OutsideLightsInit(m_hour, m_lightingEntry);
    UpdateRoomAmbient(m_lightingEntry);
    m_pWorldLighting->ResetLightLocations();
    m_pWorldLighting->InitializeLightingGrid();
}

void EHouse::CleanUpRoomLights()
{
    if (!m_ppRoomAmbientLights)
        return;
    // The light leaves the lighting's list before the delete, or the list would keep a dangling
    // pointer.
    auto drop = [this](EILight* light) {
        if (!light)
            return;
        if (m_pWorldLighting)
            m_pWorldLighting->RemoveLight(light);
        delete light;
    };
    for (int i = 1; i < m_roomCount; ++i)
    {
        drop(m_ppRoomAmbientLights[i]);
        drop(m_ppRoomDirLights[2 * i]);
        drop(m_ppRoomDirLights[2 * i + 1]);
    }
    delete[] m_ppRoomAmbientLights;
    delete[] m_ppRoomDirLights;
    m_ppRoomAmbientLights = nullptr;
    m_ppRoomDirLights = nullptr;
}

// Spreads one lighting entry over the rooms. The ambient intensity is scaled by the room's own
// multiplier, so 0.5 with 0.8 gives 0.4; the two directional lights share the ambient colour but
// take fixed directions and factors 0 and 1 unscaled. A room lacking one of its three lights is
// left as it is.
void EHouse::UpdateRoomAmbient(const Level::LightingEntry& entry) const
{
    if (!m_ppRoomAmbientLights)
        return;
    const RoomManager* rooms = GetActiveRoomManager();
    for (int i = 1; i < m_roomCount; ++i)
    {
        EIAmbLight* ambient = m_ppRoomAmbientLights[i];
        EIDirLight* first = m_ppRoomDirLights[2 * i];
        EIDirLight* second = m_ppRoomDirLights[2 * i + 1];
        const Room* room = rooms ? rooms->GetRoom(static_cast<unsigned char>(i)) : nullptr;
        if (!ambient || !first || !second || !room)
            continue;
        ambient->SetIntensity(entry.ambient2Intensity * room->GetAmbientLightMultiplier());
        ambient->SetColor(entry.ambient2Colour);
        first->SetColor(entry.ambient2Colour);
        first->SetDir(entry.fixedDirections[0]);
        first->SetIntensity(entry.fixedFactors[0]);
        second->SetColor(entry.ambient2Colour);
        second->SetDir(entry.fixedDirections[1]);
        second->SetIntensity(entry.fixedFactors[1]);
    }
}

// Passes changed intensity scales on to the lights. The scale and its dirty flag sit on the room
// whose id is the group number, so the first used room of a group does the work and clears the
// flag, and the rest of that group find nothing to do. Group 0 also scales the sun and moon.
void EHouse::UpdateRoomLights()
{
    RoomManager* rooms = GetActiveRoomManager();
    if (!rooms)
        return;
    for (const auto& [id, room] : rooms->GetRooms())
    {
        Room* group = rooms->GetRoom(static_cast<unsigned char>(room->GetLightingGroup()));
        if (!room->GetUsed() || !group || !group->IsRoomIntensityScaleDirty())
            continue;
        const EVec3 scale = group->GetRoomIntensityScale();
        if (group->GetID() == 0 && m_pWorldLighting)
        {
            m_pWorldLighting->GetSun()->SetIntensityScale(scale);
            m_pWorldLighting->GetMoon()->SetIntensityScale(scale);
        }
        UpdateLightsIntensityScale(group->GetID(), scale);
        group->ClearRoomIntensityScaleDirty();
    }
}

// Scales the lights that the grid lists for one room. The directional ones stop at kMaxDirLights,
// and the portal and point ranges exclude their end index: first 4 and end 6 scale lights 4 and 5,
// equal bounds none. Slots may hold no light.
void EHouse::UpdateLightsIntensityScale(int roomId, EVec3 scale)
{
    if (roomId < 0 || roomId > m_roomCount || !m_pWorldLighting)
        return;
    const ELightGrid& grid = m_pWorldLighting->GetLightGrid();
    const ELightGrid::RoomData& data = grid.GetRoomData(roomId);
    auto rescale = [&](EILight* light) {
        if (!light)
            return;
        light->SetIntensityScale(scale);
        light->UseScaleIntensity(true);
    };
    rescale(data.ambient.light);
    for (int i = 0; i < data.dirCount && i < ELightGrid::kMaxDirLights; ++i)
        rescale(data.directional[i].light);
    for (int i = data.portalFirst; i < data.portalEnd; ++i)
        rescale(grid.GetLightData(i).light);
    for (int i = data.pointFirst; i < data.pointEnd; ++i)
        rescale(grid.GetLightData(i).light);
}

// Tells a room light or a floor where it lies. Both results start as the id itself, so an id
// without a room, or a call without a room manager, reports a group equal to the id.
void EHouse::LightLocation(unsigned int id, bool, short& roomId, short& groupId)
{
    roomId = static_cast<short>(id);
    groupId = static_cast<short>(id);
    const RoomManager* rooms = RoomManager::GetRoomManager();
    const Room* room = rooms && VALIDROOMID(static_cast<short>(id)) ? rooms->GetRoom(static_cast<short>(id)) : nullptr;
    if (room)
        groupId = room->GetLightingGroup();
}

// The light function is set before CreateFloors because the floors register it with their room
// ids. Clearing the flag keeps Update from rebuilding again next frame.
void EHouse::RebuildFloors()
{
    EIFloor::m_bRebuildFloors = false;
    EIFloor::DestroyFloors();
    EIFloor::SetLightLocationFn(&EHouse::LightLocation);
    EIFloor::CreateFloors(this);
}

void EHouse::Update()
{
    if (!m_pLevel || !m_bInitialised)
        return;
    if (EIFloor::m_bRebuildFloors)
        RebuildFloors();
    m_bUpdating = true;
    WeatherManager* weather = WeatherManager::Get();
    if (weather && weather->IsOverrideTime())
    {
        m_hour = weather->GetOverrideTimeInHours();
        weather->Update(weather->GetOverrideTime());
    }
    else
    {
        m_hour = ClockHours();
        if (weather)
            weather->Update(GameTime::Now());
    }
    // An override of -1 means none. It changes the hour of the outside lights alone; m_hour and
    // the weather keep the running time.
    const float hour = m_timeOfDayOverride == -1
                           ? m_hour
                           : GameTime::ComputeHourFromTimeOfDay(static_cast<GameTime::TimeOfDay>(m_timeOfDayOverride));
    if (m_pWorldLighting)
    {
        m_pWorldLighting->OutsideLightsUpdate(hour, m_lightingEntry, true);
        // Switched by the draw alone, the lamps would come on after the
        // first night frame's cull and that frame would show them dark; a
        // frame that is not drawn would not switch them at all.
        m_pWorldLighting->UpdateOutdoorLights(m_roomCount);
    }
    UpdateRoomAmbient(m_lightingEntry);
    UpdateRoomLights();
    m_pLevel->Update();
    TrafficManager::GetInstance().Update();
    Simulation::PartyManager::GetInstance().Update();
    GetHouseServices().UpdateViewableRegion();
    // Cars and spawned people stand still in a pause, while the steps above, such as lights, level
    // and traffic, run on.
    const cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    if (simulator && !simulator->IsPausedAtAll() && registry)
    {
        // A car's trip may end it: work on a copy of the list, whose storage
        // stays from frame to frame.
        static std::vector<cXObject*> vehicles;
        vehicles.assign(registry->GetVehicleList().begin(), registry->GetVehicleList().end());
        for (cXObject* object : vehicles)
            if (auto* car = KnownCast<cXVehicle>(object); car && registry->IsValidObject(car))
                car->Update();
        static std::vector<cXPerson*> people;
        // The static list still holds last frame's people; without this they would be walked again
        // when there is no town spawner.
        people.clear();
        if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
            spawner->GetSpawnedPeople(people);
        for (cXPerson* person : people)
        {
            if (!registry->IsValidObject(person))
                continue;
            // A person with a display instance has its animator run by it.
            if (!person->GetITavInstance() && person->GetAnimator())
                person->GetAnimator()->Update();
            if (person->HasTransportationMgr())
                person->GetTransportationMgr().Update();
        }
    }
    GetHouseServices().PollMemoryLevels();
    m_bUpdating = false;
}

// The fades are set up before the level culls, and Draw skips its own setup when the cull ran this
// frame. A pictured view takes UpdateWallFade, as Draw does; the others take FadeWalls.
void EHouse::Cull(E3DWindow& window, bool pictured)
{
    if (!m_pLevel)
        return;
    SetupInterestFade();
    if (ERoom* walls = GetActiveWallManager())
    {
        if (pictured)
            walls->UpdateWallFade(0);
        else
            walls->FadeWalls(0);
    }
    m_pLevel->Cull(&window);
}

void EHouse::Draw(ERC* rc)
{
    if (!m_pLevel)
        return;
    // The frame's cull set the fades up already.
    if (!m_pLevel->IsCulledThisFrame())
    {
        SetupInterestFade();
        if (ERoom* walls = GetActiveWallManager())
            walls->UpdateWallFade(0);
    }
    if (m_pWorldLighting)
        m_pWorldLighting->UpdateLightingEtc(m_roomCount);
    m_pLevel->Draw(rc);
    if (GetHouseServices().GetDebugOption("objects_debug_draw"))
        if (ObjectModule* registry = ObjectModule::Get())
            for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
                if (!object->GetITavInstance())
                    object->DebugDraw(rc);
    NPCMgr::Draw(rc);
}

void EHouse::SetNextWallMode()
{
    // Toggles between 1 and 2; a value other than 1 goes to 1. Mode 2 also hides the ceilings
    // through the height fade, even without a wall manager, whereas the level's fade state changes
    // only with one.
    m_wallMode = m_wallMode == 1 ? 2 : 1;
    g_heightFade.SetCeilingForceInvisible(m_wallMode == 2);
    if (ERoom* walls = GetActiveWallManager())
    {
        walls->SetWallState(m_wallMode);
        if (m_pLevel)
            m_pLevel->SetWallFadeState(m_wallMode);
    }
    FlushGraphics();
}

void EHouse::SetTimeOfDayOverride(GameTime::TimeOfDay timeOfDay)
{
    // The object models keep the light state this switches; until they
    // exist no instance has lights to save or restore.
    m_timeOfDayOverride = timeOfDay;
}

void EHouse::InsertHouseObject(EOrderTableData* entry)
{
    if (!m_pLevel || !entry)
        return;
    // Overwrites whatever instance the entry had, so that in the level it stands for this house;
    // it then points at a member of the house.
    entry->instance = &m_houseInstance;
    m_pLevel->InsertHouseObject(entry);
}

void EHouse::AddObject(cXObject* object)
{
    LevelLots::HouseAddObject(object);
}

void EHouse::RemoveObject(cXObject* object)
{
    LevelLots::HouseRemoveObject(object);
}

void EHouse::StartLoadingLevel()
{
    _levelman.AddRefAsync(kLevelName);
}

// Ends what StartLoadingLevel began. The house holds one reference, the one Cleanup drops, so a
// level it already has makes the second one surplus. Otherwise the constructor's steps are
// repeated here: engine, lighting, mid-lot instances. If the level is not there yet, nothing
// changes.
void EHouse::OnLevelLoaded()
{
    auto* level = static_cast<ERLevel*>(_levelman.GetRef(kLevelName));
    if (!level)
        return;
    if (m_pLevel)
    {
        // The reference taken to start loading stays with the level held.
        _levelman.DelRef(level, kDelRefDefault);
        return;
    }
    m_pLevel = level;
    if (_pEngine)
        _pEngine->SetCurrentLevel(level);
    GiveLevelLighting(level, m_pWorldLighting);
    level->CreateLowLODMidLotInstances();
}

bool EHouse::IsLevelLoaded() const
{
    return _levelman.IsLoaded(kLevelName);
}

void EHouse::DestroyWalls()
{
    if (m_pWorldLighting)
        m_pWorldLighting->ResetLightLocations();
}
