// The small primitives every object's trees use to pace themselves: waiting
// a number of ticks, removing an object, taking an object in, refreshing
// derived state, drawing a random number and a conditional stop; and the two
// requests to leave the house.
#include "simulation/base/tree/Commander.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

namespace
{

enum ControlError : short
{
    kErrRangeZero = 4,
    kErrUpdateArgument = 3,
    kErrBreakpoint = 62,
};

constexpr short kNoRoom = 251;
constexpr int kTransitionEntry = 43;
constexpr int kTransitionTemps = 6;

const XPrimParam& Block(const XPrimParam* params)
{
    static const XPrimParam kZeros{};
    return params ? *params : kZeros;
}

} // namespace

// Tells TryIdle whether the object may sleep through a wait. People, objects with a running
// countdown and objects with an active sprite slot have to be visited on every tick.
bool cXObject::AllowIdleOptimization()
{
    if (GetType() == kTypePerson || GetData(kFieldCountdown) != 0)
        return false;
    for (const SpriteSlot& slot : mSpriteSlots)
        if (slot.IsActive())
            return false;
    return true;
}

// The wait is counted in the frame's own parameter, so it lasts from one call to the next and uses
// the value up. Without sleeping, a parameter of 3 waits on three calls, going to 2, 1 and 0, and
// the fourth call returns true.
int cXObject::TryIdle(StackElem* frame, XPrimParam* params)
{
    const short index = Block(params).GetShort(0);
    if (!frame || index < 0 || index >= frame->numParams || !frame->params)
        return RaiseTreeError(kErrFrameIndex);
    short& remaining = frame->params[index];
    // The registry counted the wait down to its end while the object slept.
    if (GetIdleStatus() == 0)
    {
        // While the object slept its parameter kept the old count. It must be cleared here, or the
        // whole wait would begin again.
        remaining = 0;
        SetIdleStatus(ObjectModule::kIdleFresh);
    }
    if (remaining < 0)
        remaining = 0;
    if (remaining == 0)
        return kPrimTrue;
    if (AllowIdleOptimization())
        SetIdleStatus(remaining - 1);
    else
        --remaining;
    return kPrimWait;
}

int cXObject::TryKillObject(StackElem* frame, XPrimParam* params)
{
    short killed = -1;
    return TryKillObject(frame, params, &killed);
}

int cXObject::TryKillObject(StackElem* frame, XPrimParam* params, short* killedId)
{
    // The object queued itself on the tick before and the tree goes on.
    if (frame && frame->primitiveState == 1)
        return kPrimTrue;
    const XPrimParam& block = Block(params);
    const unsigned short whom = static_cast<unsigned short>(block.GetShort(0));
    const unsigned char flags = block.bytes[2];
    if (whom > 2)
        return RaiseTreeError(kErrScope);
    short id = 0;
    if (whom == 0)
        id = mID;
    else if (whom == 1)
        id = frame ? frame->stackObject : 0;
    // The ID is reported before the lookup, so the caller gets it even when no such object exists
    // and the node returns false.
    if (killedId)
        *killedId = id;
    cXObject* victim = GetObjectFromID(id);
    ObjectModule* registry = ObjectModule::Get();
    if (!victim || !registry)
        return kPrimFalse;
    // A person's persistent data is saved while the object still exists, before it enters the kill
    // queue.
    if (victim->IsPersonObject())
        GetObjectTownServices().SavePersistentData(victim);
    registry->AddToKillQueue(id, (flags & 0x2) == 0);
    // An object that removes itself from its main tree waits here, so its tree does not run on in
    // the meantime. Flag 0x1 skips the wait, and removing another object never waits.
    if (victim == this && TreeTav::IsExecutingInMainTav() && (flags & 0x1) == 0 && frame)
    {
        frame->primitiveState = 1;
        return kPrimWait;
    }
    return kPrimTrue;
}

int cXObject::TryGrab(StackElem*, XPrimParam* params)
{
    cXObject* grabbed = GetStackObject();
    if (!grabbed)
        return kPrimFalse;
    const int level = GetLevel();
    // The test comes first so that a refused position leaves the grabbed object where it was.
    if (!grabbed->CanPlace(mLocation, level, this, 0) || !grabbed->Place(mLocation, level, this, 0))
        return kPrimFalse;
    if (mpInstance)
    {
        unsigned short bits = 0x40 | 0x80;
        if (Block(params).bytes[0] == 1)
            bits |= 0x100;
        ObjectWorldServices& world = GetObjectWorldServices();
        int guard = 0;
        // The flags go to the grabbed object and down through the first child of each, so whatever
        // it carries is marked too. The guard ends the walk after 0x4000 steps should the links
        // ever form a loop.
        for (cXObject* at = grabbed; at && guard < 0x4000; at = at->HierGetChild(0), ++guard)
        {
            at->SetCurFlags(static_cast<unsigned short>(at->GetCurFlags() | bits));
            if (at->mpInstance)
                world.SetInstanceFlags(at->mpInstance, at->GetCurFlags());
        }
    }
    return kPrimTrue;
}

// The first short picks this object or the stack object, the second the kind of refresh. The
// target is resolved before the kind is looked at, so a missing stack object is an error even for
// kind 0, which does nothing.
int cXObject::TryUpdate(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    const short whom = block.GetShort(0);
    cXObject* target = nullptr;
    if (whom == 0)
        target = this;
    else if (whom == 1)
    {
        target = GetStackObject();
        if (!target)
            return RaiseTreeError(kErrNoStackObjectData);
    }
    else
        return RaiseTreeError(kErrUpdateArgument);

    ObjectWorldServices& world = GetObjectWorldServices();
    switch (block.GetShort(1))
    {
    case 0:
        break;
    case 1:
        GlobalDispatch(ObjectModule::kRoomScoreChanged, target->GetID());
        break;
    case 2:
        // An object in no room has no room score to refresh, and the node still succeeds.
        if (target->GetData(kFieldRoom) != kNoRoom)
            world.RoomScoreChanged(target->GetData(kFieldLotID), target->GetData(kFieldRoom));
        break;
    case 3:
        if (target->mpInstance)
            world.SetObjOrient(target->mpInstance, target);
        break;
    case 4:
        if (world.HasHouse())
            world.ComputeAndStoreLotData();
        break;
    default:
        return RaiseTreeError(kErrUpdateArgument);
    }
    return kPrimTrue;
}

// The destination is resolved before a number is drawn, so a bad operand fails without calling
// SRand. InterpValue yields either a short or a float reference, which decides how the result is
// stored; with neither, the destination cannot be written and an error is raised.
int cXObject::TryRandom(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    const short destData = block.GetShort(0);
    const short destScope = block.GetShort(1);
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short current = 0;
    if (InterpValue(destScope, destData, &ref, &floatRef, &current, nullptr) != kPrimTrue)
        return kPrimError;
    short range = 0;
    if (InterpValue(block.GetShort(3), block.GetShort(2), nullptr, nullptr, &range, nullptr) != kPrimTrue)
        return kPrimError;
    if (range == 0)
        return RaiseTreeError(kErrRangeZero);
    const short value = static_cast<short>(SRand(static_cast<unsigned int>(static_cast<int>(range))));
    if (ref)
    {
        // A frame cell the reader handed out is written in place; any other
        // goes through its store's writer.
        if (short* cell = FindFrameCell(destScope, destData); cell && cell == ref)
            *cell = value;
        else
            InterpWriteValue(destScope, destData, &ref, value);
    }
    else if (floatRef)
        *floatRef = static_cast<float>(value);
    else
        return RaiseTreeError(kErrNotWritable);
    return kPrimTrue;
}

int cXObject::TryTreeBreak(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    short condition = 0;
    // The condition is read before the flags are looked at, so a bad operand fails the node even
    // when the flags rule out a stop.
    if (InterpValue(block.GetShort(1), block.GetShort(0), nullptr, nullptr, &condition, nullptr) != kPrimTrue)
        return kPrimError;
    const unsigned short flags = static_cast<unsigned short>(block.GetShort(2));
    // The tree stops only if the condition is nonzero, flag 0x2 is set and flag 0x1 is clear.
    // Flags of 2 stop it, while 0, 1 and 3 let it go on.
    if (condition != 0 && (flags & 0x1) == 0 && (flags & 0x2) != 0)
        return RaiseTreeError(kErrBreakpoint);
    return kPrimTrue;
}

// Fills in the shell's shared transition request; only kind 2 also calls the shell directly. The
// house argument counts for kind 5 alone, since the default case targets house 1, and the third
// argument is ignored.
void cXObject::TransitionToNewHouse(short house, short kind, short)
{
    ObjectShellServices& shell = GetObjectShellServices();
    HouseTransitionRequest& request = shell.GetHouseTransition();
    switch (kind)
    {
    case 2:
        request.mainMenu = true;
        shell.GotoMainMenu();
        break;
    case 3:
        request.pending = true;
        // Only a value of exactly 1 is reset; any other value, or a missing variable, is left
        // alone.
        if (short* var = GetObjectTownServices().GetNeighborhoodVarRef(1); var && *var == 1)
            *var = 0;
        break;
    case 5:
        request.changeHouse = true;
        request.targetHouse = house;
        request.pending = true;
        break;
    default:
        request.changeHouse = true;
        request.targetHouse = 1;
        request.reload = true;
        break;
    }
}

// Marks the records named in the first six temps, then files the same request as kind 5 of
// TransitionToNewHouse along with a transition ID. Any other kind does nothing at all.
void cXObject::TransitionToLot(short house, short kind, short transitionId)
{
    if (kind != 5)
        return;
    ObjectTownServices& town = GetObjectTownServices();
    ObjectShellServices& shell = GetObjectShellServices();
    std::vector<Neighbor*> records;
    town.GetAllRecords(records);
    // The entry is cleared on every record first, so that nobody marked for an earlier trip is
    // still marked for this one.
    for (Neighbor* record : records)
        town.SetRecordPersonData(record, kTransitionEntry, 0);
    const short current = shell.GetCurrentHouseNumber();
    for (int i = 0; i < kTransitionTemps; ++i)
    {
        // A temp that names no record is passed over.
        if (mTemps[i] <= 0)
            continue;
        if (Neighbor* record = town.GetRecordByPersonID(mTemps[i]))
            town.SetRecordPersonData(record, kTransitionEntry, current);
    }
    HouseTransitionRequest& request = shell.GetHouseTransition();
    request.changeHouse = true;
    request.targetHouse = house;
    request.pending = true;
    request.transitionId = transitionId;
    shell.SetSelectedFamilyHouseNumber(house);
}
