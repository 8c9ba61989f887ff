/*
 * Passes the house's and game singletons' requests on to the fixed world, the player's room
 * manager, the world services and the path planner. It keeps no state and looks its target up on
 * every call, so a world created or destroyed in between is picked up. Where a lookup yields null,
 * the call does nothing or returns 0.
 */
#include "simulation/world/services/WorldHouseHooks.h"

#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

void WorldHouseHooks::CreateTheWorld()
{
    cFixedWorld::CreateTheWorld();
}

void WorldHouseHooks::DestroyTheWorld()
{
    cFixedWorld::DestroyTheWorld();
}

int WorldHouseHooks::LoadWorld(iResFile* file, int version)
{
    cFixedWorld* world = GetFixedWorld();
    return world ? world->Load(file, version) : 0;
}

int WorldHouseHooks::SaveWorld(iResFile* file, int version)
{
    cFixedWorld* world = GetFixedWorld();
    return world ? world->Save(file, version) : 0;
}

int WorldHouseHooks::ComputeArchValue()
{
    cFixedWorld* world = GetFixedWorld();
    bool unused = false;
    // The flag that ComputeArchValue fills in is dropped; only the value is passed on.
    return world ? world->ComputeArchValue(&unused) : 0;
}

void WorldHouseHooks::ComputeRoomsOnAllLogicalLot()
{
    if (cFixedWorld* world = GetFixedWorld())
        world->ComputeRoomsOnAllLogicalLot();
}

void WorldHouseHooks::ComputeRooms()
{
    if (RoomManager* rooms = RoomManager::GetRoomManager())
        rooms->ComputeRooms();
}

void WorldHouseHooks::UpdateRoomsData()
{
    if (RoomManager* rooms = RoomManager::GetRoomManager())
        rooms->UpdateRoomsData();
}

void WorldHouseHooks::AllRoomsLightingChanged()
{
    if (RoomManager* rooms = RoomManager::GetRoomManager())
        rooms->AllRoomsLightingChanged();
}

void WorldHouseHooks::RoomScoreChanged(int room)
{
    if (RoomManager* rooms = RoomManager::GetRoomManager())
        rooms->RoomScoreChanged(room);
}

void WorldHouseHooks::RecalcHouse()
{
    GetWorldServices().RecalcHouse();
}

void WorldHouseHooks::DestroySingletons()
{
    WorldPathPlanner::DestroySingleton();
}

void InstallWorldHouseHooks()
{
    // Static because both registrations receive its address, which has to stay valid after this
    // function returns. Calling again registers the same object.
    static WorldHouseHooks hooks;
    SetHouseWorld(&hooks);
    SetGameHooks(GameSubsystem::kWorld, &hooks);
}
