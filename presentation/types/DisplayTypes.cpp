/*
 * Registers eleven display classes as storable types while the globals are initialised, and keeps
 * their records in that order. Each initialiser calls a class's RegisterType with version 0 and
 * passes the record through Note, which appends it to the list that GetDisplayTypes hands out.
 */
#include "presentation/types/DisplayTypes.h"

#include "presentation/floors/EIFloor.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "presentation/tav/ETav.h"
#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/EIWallPart.h"

namespace
{
// Has to stay above the gpTypeInfo globals: within one file they are initialised from top to
// bottom, and Note needs the list to be constructed already.
std::vector<const ETypeInfo*> gOrder;

ETypeInfo* Note(ETypeInfo* record)
{
    gOrder.push_back(record);
    return record;
}
} // namespace

// One translation unit, so the order holds: a record refers to its base by
// address, so a class may come before its base.
ETypeInfo* gpTypeInfo_EIFenceWall = Note(EIFenceWall::RegisterType(0));
ETypeInfo* gpTypeInfo_EIWallPart = Note(EIWallPart::RegisterType(0));
ETypeInfo* gpTypeInfo_ETav = Note(ETav::RegisterType(0));
ETypeInfo* gpTypeInfo_EIFloor = Note(EIFloor::RegisterType(0));
ETypeInfo* gpTypeInfo_ITavsObjectModel = Note(ITavsObjectModel::RegisterType(0));
ETypeInfo* gpTypeInfo_ITavsWallObjectModel = Note(ITavsWallObjectModel::RegisterType(0));
ETypeInfo* gpTypeInfo_ITavsMultiTileObjectModel = Note(ITavsMultiTileObjectModel::RegisterType(0));
ETypeInfo* gpTypeInfo_ITavsCounterTopObject = Note(ITavsCounterTopObject::RegisterType(0));
ETypeInfo* gpTypeInfo_IShrubObject = Note(IShrubObject::RegisterType(0));
ETypeInfo* gpTypeInfo_IShellModel = Note(IShellModel::RegisterType(0));
ETypeInfo* gpTypeInfo_ITavInstance = Note(ITavInstance::RegisterType(0));

const std::vector<const ETypeInfo*>& GetDisplayTypes()
{
    return gOrder;
}
