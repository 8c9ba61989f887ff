// Moving objects between places at once: a person snaps onto a slot or in
// front of the object it uses, a held object is put down or handed to
// another object's slot, and an object is put into a slot of a container.
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"

#include <cmath>

namespace
{

// Numbers handed to RaiseTreeError, beside the ones the class itself declares.
enum SnapError : short
{
    kErrNoContainer = 12,
    kErrNoObjectSlot = 32,
    kErrSnapMode = 36,
};

// The mode is the second short of the operand block. Modes 0, 3 and 4 all end in a routing slot
// and differ in where its number and the slot come from: 0 reads the number from a frame
// parameter, 3 and 4 take it from the block, and 4 looks in the registry's global slots instead of
// the stack object's own.
enum SnapMode : short
{
    kModeParamRoutingSlot = 0,
    kModeOnto = 1,
    kModeInFront = 2,
    kModeRoutingSlot = 3,
    kModeGlobalRoutingSlot = 4,
};

// Bits of the third short of the block. The wall test matters only when the snap ends in an object
// slot, and the push only when a person blocks a person.
enum SnapFlag : unsigned short
{
    kSnapBlend = 0x1,
    kSnapPushPerson = 0x2,
    kSnapWallTest = 0x4,
};

enum SnapOutcome : short
{
    kOutcomeNone = 0,
    kOutcomeAskedToMove = 1,
    kOutcomeOutOfWorld = 2,
};

// Data fields of the snapping object in which a failed snap leaves its reason and the ID of the
// object in the way.
constexpr int kFieldSnapOutcome = 52;
constexpr int kFieldSnapConflict = 54;
constexpr int kPlaceOutOfBounds = 1;
constexpr int kPlaceInTheWay = 11;
constexpr unsigned int kOlderLayoutSlot = 0x20000;
constexpr int kSurfaceWater = 2;
constexpr int kSurfaceDeepWater = 3;
// The ray starts 100 above the drop point and runs 200 down, so it also finds a surface up to 100
// below that point.
constexpr float kDropRayHeight = 100.0f;
constexpr float kDropRayLength = 200.0f;
constexpr float kPi = 3.14159265358979323846f;
// A container is handed its contents at no place of their own.
const FTilePt kNowhere{-1, -1};
constexpr int kContainedLevel = 1;

// A missing block reads as all zeros, which TrySnap takes as mode 0 with parameter 0 and no flags.
// The zeros are static, so the returned reference outlives the call.
const XPrimParam& Block(const XPrimParam* params)
{
    static const XPrimParam kZeros{};
    return params ? *params : kZeros;
}

// A slot's offset, in tiles in its object's frame, turned by the object's
// facing into sixteenths on the lot grid.
FTilePt TurnedSlotOffset(float x, float y, int facing)
{
    // Half a tile becomes 8 sixteenths before the turn. The turn is made in world space, so the
    // offset goes there and comes back.
    const EVec3 turned = IsoFracsToWorld(x * 16.0f, y * 16.0f, 0.0f) * ObjectRotationTf(facing);
    return WorldToIso(turned);
}

bool IsOlderLayout(const ObjectSlot& slot)
{
    return (slot.flags & kOlderLayoutSlot) != 0;
}

} // namespace

// Works out a destination, level, facing and perhaps a target slot from the mode, then leaves the
// checks and the move to the other TrySnap. A refused move answers false with the reason in the
// two outcome fields; a bad operand raises a tree error before those fields are touched.
int cXObject::TrySnap(StackElem* frame, XPrimParam* params)
{
    // Needed in each mode, the global one too: a global slot is still laid out around the stack
    // object.
    cXObject* stack = GetStackObject();
    if (!stack)
        return RaiseTreeError(kErrNoStackObjectData);
    const XPrimParam& block = Block(params);
    const short slotField = block.GetShort(0);
    const short mode = block.GetShort(1);
    const unsigned short flags = static_cast<unsigned short>(block.GetShort(2));

    FTilePt destination;
    int level = stack->GetLevel();
    // Facing starts as the object's own, so the in-front and onto modes move it without turning
    // it.
    int facing = GetDirection();
    cXObject* target = nullptr;
    int targetSlot = 0;
    bool ignoreRooms = false;
    switch (mode)
    {
    case kModeInFront:
        destination = stack->GetLocation();
        destination += FTilePt(stack->GetDirection() & 7);
        break;
    case kModeOnto:
        destination = stack->GetLocation();
        break;
    case kModeParamRoutingSlot:
    case kModeRoutingSlot:
    case kModeGlobalRoutingSlot:
    {
        int number = slotField;
        if (mode == kModeParamRoutingSlot)
        {
            // The block's number is an index here: with 2 in the block and 5 in parameter 2,
            // routing slot 5 is used.
            if (!frame || !frame->params || slotField < 0 || slotField >= frame->numParams)
                return RaiseTreeError(kErrFrameIndex);
            number = frame->params[slotField];
        }
        const RoutingSlot* slot = nullptr;
        if (mode == kModeGlobalRoutingSlot)
        {
            ObjectModule* registry = ObjectModule::Get();
            if (registry && number >= 0 && number < static_cast<int>(registry->GetGlobalRoutingSlots().size()))
                slot = &registry->GetGlobalRoutingSlots()[static_cast<std::size_t>(number)];
        }
        else if (number >= 0 && number < stack->GetNumRoutingSlots())
            slot = stack->GetRoutingSlot(number);
        // One check for both tables: a number outside its range leaves the pointer null.
        if (!slot)
            return RaiseTreeError(kErrObjectSlot);
        // Directions count in eighths of a turn and wrap: a stack object facing 6 with a snap
        // direction of 3 gives 9 & 7 = 1.
        if (slot->SnapsToDirection())
            facing = (stack->GetDirection() + slot->GetSnapDirection()) & 7;
        ignoreRooms = slot->GetIgnoreRooms();
        const int objectSlot = slot->GetObjectSlotIndex();
        // A routing slot may name an object slot. The object then goes into that slot of the stack
        // object, and the floor offsets further down are skipped.
        if (objectSlot >= 0)
        {
            const ObjectSlot* held = stack->GetObjectSlot(objectSlot);
            if (!held)
                return RaiseTreeError(kErrNoObjectSlot);
            destination = stack->GetLocation();
            // For a person in a slot of the older layout the destination includes the slot's
            // offset; otherwise it stays at the container's own location.
            if (IsOlderLayout(*held) && IsPersonObject())
                destination += TurnedSlotOffset(held->GetXOffset(), held->GetYOffset(), stack->GetDirection());
            target = stack;
            targetSlot = objectSlot;
            break;
        }
        cXObject* reference = stack;
        // Under the earlier rules, offset, level and facing are measured from the lead object of a
        // multi-tile group, not from the part on the stack.
        if (slot->UsesEarlierRoutingRules() && stack->IsMultiTile())
            if (cXObject* lead = stack->GetLeadObject())
                reference = lead;
        FTilePt base = reference->GetLocation();
        // A group that has not worked out its middle yet answers the zero
        // point; its own place is the better guess.
        if (slot->GetUseAverageObjectLocation())
            if (const FTilePt average = reference->GetAverageLocation(); average != FTilePt{})
                base = average;
        destination = base;
        destination += TurnedSlotOffset(slot->GetXOffset(), slot->GetYOffset(), reference->GetDirection());
        level = reference->GetLevel();
        // A negative value means the slot sets no facing, which keeps the one chosen so far.
        // Otherwise it replaces even the snap direction and is relative to the reference object.
        if (slot->GetFacingDirection() >= 0)
            facing = (reference->GetDirection() + slot->GetFacingDirection()) & 7;
        break;
    }
    default:
        return RaiseTreeError(kErrSnapMode);
    }

    // The differences are taken before the move, because placing the object overwrites the
    // location and direction they are measured from.
    float dx = 0.0f;
    float dy = 0.0f;
    float dfacing = 0.0f;
    if (flags & kSnapBlend)
    {
        dx = static_cast<float>(mLocation.x - destination.x);
        dy = static_cast<float>(mLocation.y - destination.y);
        dfacing = static_cast<float>(GetDirection() - facing);
        if (target)
            if (const ObjectSlot* held = target->GetObjectSlot(targetSlot))
            {
                float ox = held->GetXOffset() * 16.0f;
                float oy = held->GetYOffset() * 16.0f;
                CardinalRotateCoords(target->GetDirection(), ox, oy);
                dx += std::trunc(ox);
                dy += std::trunc(oy);
            }
    }

    // Cleared so that what is read after the call belongs to this attempt. A refusal by a wall
    // sets neither, and so ends with outcome 0 and conflict 0.
    gPlacementError = 0;
    gPlacementConflict = nullptr;
    const int result =
        TrySnap(destination, level, target, targetSlot, ignoreRooms, facing, (flags & kSnapWallTest) != 0);
    SetData(kFieldSnapOutcome, kOutcomeNone);
    if (result == kPrimTrue)
    {
        if ((flags & kSnapBlend) && IsPersonObject())
            BlendAnimatorMove(dx, dy, dfacing);
        return result;
    }
    // Kept in a local, so the ID stored below is that of the object that blocked this snap even if
    // MoveOutOfWay causes other placements.
    cXObject* conflict = gPlacementConflict;
    // MoveOutOfWay comes last in the condition because it acts: the other person is asked only
    // once all the rest holds. The snap still answers false, and outcome 1 tells the tree that the
    // way may clear.
    if (IsPersonObject() && (flags & kSnapPushPerson) && gPlacementError == kPlaceInTheWay && conflict &&
        conflict->IsPersonObject() && conflict->MoveOutOfWay(this))
        SetData(kFieldSnapOutcome, kOutcomeAskedToMove);
    if (GetData(kFieldSnapOutcome) == kOutcomeNone && gPlacementError == kPlaceOutOfBounds)
        SetData(kFieldSnapOutcome, kOutcomeOutOfWorld);
    SetData(kFieldSnapConflict, conflict ? conflict->GetID() : 0);
    return result;
}

// Makes all its refusals before Place, so a false answer leaves the object where it was and facing
// as before. After Place come the facing and then the animator, which has to follow both.
int cXObject::TrySnap(const FTilePt& destination, int level, cXObject* target, int targetSlot, bool ignoreRooms,
                      int facing, bool wallTest)
{
    WorldGrid& world = GetWorldGrid();
    if (!ignoreRooms)
    {
        CTilePt to(destination, level);
        if (world.OutOfBounds(to))
        {
            gPlacementError = kPlaceOutOfBounds;
            return kPrimFalse;
        }
        CTilePt from = GetCTilePt();
        // Walls count only between two different tiles, or levels, of the world. An object that is
        // out of the world now has no tile to cross from, and a shift within one tile crosses
        // none.
        if (!world.OutOfBounds(from) && !(from == to && from.GetLevel() == to.GetLevel()) &&
            IsWallBlockInDirection(from, to))
            return kPrimFalse;
    }
    if (!CanPlace(destination, level, target, targetSlot))
        return kPrimFalse;
    if (target && wallTest)
    {
        // ComputeRect is given no facing, so the new one is set for the call and the old one put
        // back before the result is looked at.
        const short before = GetDirection();
        SetData(kFieldDirection, static_cast<short>(facing));
        FTileRect rect;
        ComputeRect(target->GetLocation(), &rect);
        SetData(kFieldDirection, before);
        if (world.SectWall(&rect, target->GetLevel()))
        {
            SetData(kFieldSnapConflict, 0);
            return kPrimFalse;
        }
    }
    Place(destination, level, target, targetSlot);
    SetData(kFieldDirection, static_cast<short>(facing));
    // A slot with a free position keeps the animator's facing as it is. Slot 0 is not looked up
    // and counts as not free.
    bool freePosition = false;
    if (target && targetSlot != 0)
    {
        const ObjectSlot* slot = target->GetObjectSlot(targetSlot);
        if (!slot)
            return RaiseTreeError(kErrNoObjectSlot);
        freePosition = slot->IsFreePos();
    }
    if (GetType() == kTypePerson && !freePosition)
        ResetAnimatorToDirection();
    // The animator keeps its own position: without this it would go on
    // drawing the person where it stood before the snap (a sleeper beside
    // the bed it lies in).
    if (GetType() == kTypePerson)
        SnapAnimatorToGrid();
    return kPrimTrue;
}

int cXObject::TryDrop(StackElem*, XPrimParam*)
{
    return TryDrop();
}

// Puts the content of slot 0 one tile ahead, on this object's own level. It answers false when
// nothing is held, the place is refused or water forbids it. An odd facing is lowered by one
// first, so 3 becomes 2 and 7 becomes 6.
int cXObject::TryDrop()
{
    cXObject* held = GetContainedObject(0);
    if (!held)
        return kPrimFalse;
    FTilePt destination = mLocation;
    destination += FTilePt(GetDirection() & 7);
    const int level = GetLevel();
    if (!held->CanPlace(destination, level, nullptr, -1))
        return kPrimFalse;
    if (!held->IsInteractableInWater())
    {
        // Two different tests: the surface this object is on refuses both kinds of water, while
        // the ray at the destination refuses deep water alone. A ray that hits nothing refuses
        // nothing.
        const int surface = GetCurrentSurfaceType();
        if (surface == kSurfaceWater || surface == kSurfaceDeepWater)
            return kPrimFalse;
        EVec3 start = destination.ToWorldSpace3();
        start.z += kDropRayHeight;
        float distance = 0.0f;
        unsigned int hit = 0;
        if (GetWorldGrid().FindOuterLotIntersectionDown(start, kDropRayLength, distance, hit, false) &&
            hit == static_cast<unsigned int>(kSurfaceDeepWater))
            return kPrimFalse;
    }
    // Things are put down square to the grid.
    if (const short facing = held->GetDirection(); facing & 1)
        held->SetData(kFieldDirection, static_cast<short>(facing - 1));
    held->Place(destination, level, nullptr, -1);
    return kPrimTrue;
}

// The block holds two pairs of source and value: first the slot of this object to take from, then
// the slot of the stack object to put into. Shorts 0, 2, 1, 0 with 3 in parameter 0 move the
// content of slot 2 into the other's slot 3.
int cXObject::TryDropOnto(StackElem* frame, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    int values[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const short source = block.GetShort(2 * i);
        const short value = block.GetShort(2 * i + 1);
        // Source 0 means the value is the slot number itself; any other source makes it a
        // parameter index.
        if (source == 0)
        {
            values[i] = value;
            continue;
        }
        if (!frame || !frame->params || value < 0 || value >= frame->numParams)
            return RaiseTreeError(kErrFrameIndex);
        values[i] = frame->params[value];
    }
    if (!GetObjectSlot(values[0]))
        return RaiseTreeError(kErrObjectSlot);
    cXObject* stack = GetStackObject();
    if (!stack)
        return RaiseTreeError(kErrNoStackObjectData);
    cXObject* held = GetContainedObject(values[0]);
    // Nothing in the slot is an ordinary false for the tree, while a slot that does not exist is
    // an error.
    if (!held)
        return kPrimFalse;
    if (!held->CanPlace(kNowhere, kContainedLevel, stack, values[1]))
        return kPrimFalse;
    held->Place(kNowhere, kContainedLevel, stack, values[1]);
    return kPrimTrue;
}

// Object, container and slot are each named by an operand: bytes 0-1 and 2 give the object's index
// and scope, bytes 4-5 and 6 the container's, and byte 7 packs both for the slot number.
int cXObject::TrySnapObject(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    short objectId = -1;
    short containerId = -1;
    short slotNumber = -1;
    if (InterpValue(block.GetSByte(2), block.GetShort(0), nullptr, nullptr, &objectId, nullptr) != kPrimTrue)
        return kPrimError;
    if (InterpValue(block.GetSByte(6), block.GetShort(2), nullptr, nullptr, &containerId, nullptr) != kPrimTrue)
        return kPrimError;
    short slotScope = 0;
    short slotIndex = 0;
    GetShortComboValue(block.bytes[7], &slotScope, &slotIndex);
    if (InterpValue(slotScope, slotIndex, nullptr, nullptr, &slotNumber, nullptr) != kPrimTrue)
        return kPrimError;
    cXObject* object = GetObjectFromID(objectId);
    if (!object)
        return RaiseTreeError(kErrNoSuchObject);
    cXObject* container = GetObjectFromID(containerId);
    if (!container)
        return RaiseTreeError(kErrNoContainer);
    const ObjectSlot* slot = container->GetObjectSlot(slotNumber);
    if (!slot)
        return RaiseTreeError(kErrObjectSlot);
    if (!object->CanPlace(kNowhere, kContainedLevel, container, slotNumber))
        return kPrimFalse;
    object->Place(kNowhere, kContainedLevel, container, slotNumber);

    const int f = container->GetDirection();
    // A facing is an eighth of a turn, so 2 is a right angle: an offset of (1, 0) then becomes (0,
    // 16) sixteenths. Fractions are cut toward zero.
    const float angle = static_cast<float>(f) * kPi / 4.0f;
    const float xOffset = slot->GetXOffset();
    const float yOffset = slot->GetYOffset();
    FTilePt position = container->GetLocation();
    position.x += static_cast<int>(std::trunc((xOffset * std::cos(angle) - yOffset * std::sin(angle)) * 16.0f));
    position.y += static_cast<int>(std::trunc((xOffset * std::sin(angle) + yOffset * std::cos(angle)) * 16.0f));
    if (object->IsPersonObject())
    {
        // Location and direction are set before the animator is snapped, since it takes its place
        // from them.
        object->SetLocation(position, container->GetLevel());
        object->SetData(kFieldDirection, static_cast<short>(((slot->direction + f + 8) % 8 + 8) % 8));
        object->SnapAnimatorToGrid();
        return kPrimTrue;
    }
    const int d = xOffset == 0.0f && yOffset == 0.0f ? 0 : position.GetApproximateDirection(container->GetLocation());
    int value = slot->direction;
    if (value == kFacingObject || value == kFacingAny)
        value = d;
    else if (value == kFacingAway)
        value = d + 4;
    // The double remainder keeps negative sums in 0 to 7: -3 gives 5, and 9 gives 1.
    object->SetData(kFieldDirection, static_cast<short>(((value + f) % 8 + 8) % 8));
    return kPrimTrue;
}
