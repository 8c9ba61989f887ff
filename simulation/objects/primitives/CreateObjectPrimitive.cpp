// Creating an object from a tree: choosing its kind, the tile it goes to
// relative to the running object, another object or nowhere, the tests that
// tile must pass, and what the new object is handed; and loading kinds' data
// ahead of use.
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/primitives/CreateObjectParam.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/BirthHook.h"
#include "simulation/objects/services/TreeWalkServices.h"

namespace
{

// Turns a create node's operands into a live object. TryCreateObject picks a kind, derives a
// target tile from the mode, tests the tile and then asks the registry for an object, which starts
// outside the world and is placed there or killed. The tile tests come first because a refusal at
// that stage has no object to undo. On success the new id replaces the frame's stack object, so
// later nodes act on the newcomer. TryPreloadObject uses the same folder preload call, so a tree
// can request a kind's data before creating it.
enum CreateError : short
{
    kErrMissingParameter = 8,
    kErrNoGUID = 12,
    kErrPassBoth = 55,
};

constexpr int kLocalsScope = 25;
constexpr int kNoWallTest = -1;

// One tile is 16 position units. A facing outside 0 to 7 is mapped to entry 8 of the direction
// tables, so the index stays within 0 to 8.
FTilePt OneTileToward(const FTilePt& from, int facing)
{
    const int d = facing >= 0 && facing < 8 ? facing : 8;
    return FTilePt{from.x + 16 * cXObject::sXDirTable[d], from.y + 16 * cXObject::sYDirTable[d]};
}

// A null kind matches whatever stands there, so one scan serves both occupancy flags. Kinds are
// compared by selector pointer, not by GUID.
bool TileHolds(const CTilePt& tile, const ObjSelector* kind)
{
    ObjectIterator it;
    for (it.init(tile, 0); *it; ++it)
        if (!kind || (*it)->GetSelector() == kind)
            return true;
    return false;
}

} // namespace

bool TryFindSafeLocForTav(cXObject* obj, FTilePt& pos, int level, cXObject* near, int flag)
{
    if (!obj)
        return false;
    WorldGrid& world = GetWorldGrid();
    const CTilePt centre(pos, 1);
    for (int i = 0; i < CTilePt::kDirectionCount; ++i)
    {
        const CTilePt& step = CTilePt::sDirections[i];
        const CTilePt beyond(centre.GetX() + 2 * step.GetX(), centre.GetY() + 2 * step.GetY(), 1);
        if (world.OutOfBounds(beyond))
            continue;
        // Whole tiles are added, so the offset inside the tile survives: from {40, 56} a step of
        // (1, 0) gives {56, 56}.
        const FTilePt at{pos.x + 16 * step.GetX(), pos.y + 16 * step.GetY()};
        if (obj->CanPlace(at, level, near, flag))
        {
            pos = at;
            return true;
        }
    }
    return false;
}

int cXObject::TryCreateObject(StackElem* frame, XPrimParam* params)
{
    // Missing operands read as zeros: no flags and GUID 0, which ends in kErrNoGUID below.
    static const XPrimParam kZeros{};
    const CreateObjectParam param(params ? *params : kZeros);
    ObjectFolder* folder = GetObjectFolder();
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return kPrimFalse;
    ObjSelector* selector = nullptr;
    // The order sets the precedence: the neighbour flag beats the temps, and both make the GUID in
    // the operands irrelevant.
    if (param.Has(CreateObjectParam::kCreateNeighbor))
        selector = GetTreeWalkServices().GetNeighborSelector(frame ? frame->stackObject : 0);
    else if (param.GetUseGUID())
    {
        // Temps are signed, so each half passes through unsigned short. Otherwise a negative low
        // half would overwrite the high one: temps 0x1234 and -1 must give 0x1234FFFF.
        const unsigned int guid = static_cast<unsigned int>(static_cast<unsigned short>(GetTemp(1))) << 16 |
                                  static_cast<unsigned short>(GetTemp(2));
        selector = folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
    }
    else if (param.GetGUID() == CreateObjectParam::kNewUserPersonGUID)
        selector = folder ? folder->CreateNewUserSelector(true) : nullptr;
    else if (param.GetGUID() == 0)
        return RaiseTreeError(kErrNoGUID);
    else
        selector = folder ? folder->GetSelectorByGUID(static_cast<int>(param.GetGUID())) : nullptr;
    if (!selector)
        return kPrimFalse;
    // Outside the main Tav the creation goes on even when the preload is not finished. No object
    // exists yet, so the node can run again after the wait.
    if (folder && !folder->ForceDataPreload(selector, false) && TreeTav::IsExecutingInMainTav())
        return kPrimWait;

    const int mode = param.GetMode();
    cXObject* stackObject = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    // Modes 1, 2 and 5 keep these defaults, the running object's own spot; 1 and 2 also name it as
    // the neighbour for placement.
    FTilePt position = mLocation;
    int level = GetLevel();
    int roomLimit = ObjectModule::kNoRoom;
    int wallDirection = kNoWallTest;
    cXObject* near = nullptr;
    switch (mode)
    {
    case 0:
        position = OneTileToward(mLocation, GetDirection());
        break;
    case 1:
    case 2:
        near = this;
        break;
    case 3:
    case 4:
        if (!stackObject)
            return kPrimFalse;
        position = mode == 3 ? OneTileToward(stackObject->GetLocation(), stackObject->GetDirection())
                             : stackObject->GetLocation();
        level = stackObject->GetLevel();
        // Both stack object modes tie the new object to this room, so a tile in front that lies in
        // another room is refused.
        roomLimit = stackObject->GetData(kFieldRoom);
        if (mode == 4)
            near = stackObject;
        break;
    case 5:
        break;
    case 6:
        // This is tile (-1, -1). Mode 6 skips the bounds test and the placement, so the object
        // stays out of the world.
        position = FTilePt{-16, -16};
        level = 1;
        break;
    case 7:
    case 8:
    {
        short id = 0;
        if (mode == 7)
        {
            if (!frame || !frame->params || frame->numParams < 1)
                return RaiseTreeError(kErrMissingParameter);
            id = frame->params[0];
        }
        else
        {
            // The index is a signed byte: 0xFF reads as -1 and is refused.
            const int local = param.GetLocalIndex();
            if (!frame || !frame->locals || local < 0 || local >= frame->numLocals)
                return RaiseTreeError(kErrMissingParameter);
            id = frame->locals[local];
        }
        cXObject* other = GetObjectFromID(id);
        if (!other)
            return kPrimFalse;
        position = other->GetLocation();
        level = other->GetLevel();
        break;
    }
    case 9:
    {
        short turn = 0;
        if (InterpValue(kLocalsScope, static_cast<short>(param.GetLocalIndex()), nullptr, nullptr, &turn, nullptr) !=
            kPrimTrue)
            return kPrimError;
        int x = 0;
        int y = -1;
        CardinalRotateCoords(GetDirection() + turn, x, y);
        position = FTilePt{mLocation.x + 16 * x, mLocation.y + 16 * y};
        // The wall test looks back at the running object: facing 2 with turn 4 puts the tile
        // toward 6 and tests direction 2.
        wallDirection = (GetDirection() + turn + 4) % 8;
        break;
    }
    default:
        // No position is defined for other modes.
        return kPrimFalse;
    }

    const CTilePt tile(position, level);
    if (param.Has(CreateObjectParam::kFailOnSameType) && TileHolds(tile, selector))
        return kPrimFalse;
    if (param.Has(CreateObjectParam::kFailOnAnyObject) && TileHolds(tile, nullptr))
        return kPrimFalse;
    WorldGrid& world = GetWorldGrid();
    if (mode != 6)
    {
        if (world.OutOfBounds(tile) || (world.GetFlags(tile) & WorldGrid::kTileBlocked) != 0)
            return kPrimFalse;
        if (roomLimit != ObjectModule::kNoRoom && (world.ResolveRoomID(position, level) & 0xFF) != roomLimit)
            return kPrimFalse;
    }
    if (wallDirection != kNoWallTest && (GetWallBlockFlagsAtTile(tile, wallDirection) & 0x1) != 0)
        return kPrimFalse;

    const short id = registry->MakeNewOutOfWorldObject(selector, nullptr);
    cXObject* created = id != 0 ? GetObjectFromID(id) : nullptr;
    if (!created)
        return kPrimFalse;
    // The bound of four ends the loop when turning never reaches the wanted facing.
    if (param.Has(CreateObjectParam::kFaceStackObject) && stackObject)
        for (int turns = 0; turns < 4 && created->GetDirection() != stackObject->GetDirection(); ++turns)
            created->Turn(1);
    if (mode != 6)
    {
        auto* group = dynamic_cast<cXMTObject*>(created);
        const bool dynamic = group && group->IsDynamic();
        // A dynamic group is put at the tile centre: {37, 50} becomes {40, 56}.
        if (dynamic)
            position = FTilePt{(position.x & ~15) | 8, (position.y & ~15) | 8};
        // Persons alone get the search around the tile, which moves position to the spot found.
        // Any other refusal kills the new object, which would otherwise linger outside the world.
        if (!created->CanPlace(position, level, near, 0) &&
            !(created->IsPersonObject() && TryFindSafeLocForTav(created, position, level, near, 0)))
        {
            registry->KillObject(id);
            return kPrimFalse;
        }
        created->Place(position, level, near, 0);
        if (dynamic)
            group->MergeInPlace();
    }
    if (param.Has(CreateObjectParam::kCreateNeighbor) && GetTreeWalkServices().IsVisitor(created))
    {
        Behavior* behavior = created->GetBehavior();
        const short tree = behavior ? behavior->GetTreeIDByName("init visitor") : 0;
        if (tree != 0)
            created->RunOneTickTree(behavior, created->GetID(), tree, nullptr);
    }
    // The object is made and placed by now, and stays.
    if (param.Has(CreateObjectParam::kPassIDs) && param.GetPassTemp0())
        return RaiseTreeError(kErrPassBoth);
    if (StackElem* first = created->GetStack().GetNthFrame(0);
        first && (param.Has(CreateObjectParam::kPassIDs) || param.GetPassTemp0()))
    {
        if (first->params && first->numParams > 0)
            first->params[0] = param.GetPassTemp0() ? GetTemp(0) : mID;
        // This must read the frame before the new id overwrites its stack object below.
        if (param.Has(CreateObjectParam::kPassIDs) && frame)
            first->stackObject = frame->stackObject;
    }
    if (frame)
        frame->stackObject = id;
    // A person bringing a baby into the world: the town keeps the records.
    if (created->IsBaby() && IsPerson())
        GetBirthHook().OnBirth(this, created);
    return kPrimTrue;
}

int cXObject::TryPreloadObject(StackElem*, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const PreloadObjectParam param(params ? *params : kZeros);
    ObjectFolder* folder = GetObjectFolder();
    if (!folder)
        return kPrimFalse;
    // Unloading ignores the GUID and frees whatever the folder counts as unused.
    if (param.GetUnload())
    {
        folder->FreeUnusedData();
        return kPrimTrue;
    }
    ObjSelector* selector =
        param.GetGUID() != 0 ? folder->GetSelectorByGUID(static_cast<int>(param.GetGUID())) : nullptr;
    if (!selector)
        return kPrimFalse;
    return folder->ForceDataPreload(selector, false) ? kPrimTrue : kPrimWait;
}
