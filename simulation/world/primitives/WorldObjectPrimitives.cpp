/*
 * Answers the object primitives' questions about room shelter and guids by looking up world and
 * household data, through one shared instance that is installed once.
 */
#include "simulation/world/primitives/WorldObjectPrimitives.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"

// Goes from the object's position to its lot, then to that lot's room record. On false neither
// output is written; either pointer may be null.
bool WorldObjectPrimitives::GetRoomShelter(cXObject* object, int room, bool* enclosed, bool* roofed)
{
    // Negatives are refused before the casts, which would turn -1 into a large unsigned number.
    if (!object || room < 0 || !VALIDROOMID(static_cast<unsigned int>(room)))
        return false;
    const LotsLayout* layout = GetTownLayout();
    const EVec3 at = object->GetLocationVec();
    LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y)) : nullptr;
    RoomManager* rooms = lot ? lot->GetRoomManager() : nullptr;
    const Room* record = rooms ? rooms->GetRoom(static_cast<unsigned char>(room)) : nullptr;
    if (!record || record->GetUsed() == 0)
        return false;
    if (enclosed)
        *enclosed = !record->IsOutside();
    if (roofed)
        *roofed = false;
    return true;
}

bool WorldObjectPrimitives::GuidIsOk(unsigned int guid)
{
    return GetHouseholdServices().GuidIsOk(static_cast<int>(guid));
}

void InstallWorldObjectPrimitives()
{
    static WorldObjectPrimitives primitives;
    SetObjectPrimitiveServices(&primitives);
}
