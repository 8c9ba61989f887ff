#include "presentation/types/DisplayTypes.h"

#include "presentation/floors/EIFloor.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/EIWallPart.h"

namespace
{
std::vector<const ETypeInfo*> gOrder;

ETypeInfo* Note(ETypeInfo* record)
{
    gOrder.push_back(record);
    return record;
}
} // namespace

// One translation unit, so the order holds: a record refers to its base by
// address, so a class may come before its base. The person instance and the
// object models join here once they exist, in their places: ETav after
// EIWallPart; ITavsObjectModel, ITavsWallObjectModel,
// ITavsMultiTileObjectModel, ITavsCounterTopObject and IShrubObject after
// EIFloor.
ETypeInfo* gpTypeInfo_EIFenceWall = Note(EIFenceWall::RegisterType(0));
ETypeInfo* gpTypeInfo_EIWallPart = Note(EIWallPart::RegisterType(0));
ETypeInfo* gpTypeInfo_EIFloor = Note(EIFloor::RegisterType(0));
ETypeInfo* gpTypeInfo_IShellModel = Note(IShellModel::RegisterType(0));
ETypeInfo* gpTypeInfo_ITavInstance = Note(ITavInstance::RegisterType(0));

const std::vector<const ETypeInfo*>& GetDisplayTypes()
{
    return gOrder;
}
