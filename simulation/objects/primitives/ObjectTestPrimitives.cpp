// The primitives that test objects and persons and pace a tree: the type
// test, the person coming through a door, the tutorial object, the two-tick
// user event, the distance and direction to the stack object, the existence
// and role tests, and waking the stack object from a wait.
#include "foundation/io/ByteOrder.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectPrimitiveServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <cmath>

namespace
{

// Codes handed to RaiseTreeError, whose result the primitive returns as its own, so raising one
// also ends the call.
enum TestError : short
{
    kErrRelationshipType = 20,
    kErrNoObject = 23,
    kErrTutorialOperation = 54,
};

// Bits of operand byte 7 in TryTestObjectType. They are tested in the order temps, family, store,
// so when several are set only the first in that order counts: 0x05 compares with the temps and
// ignores the family bit.
enum TypeTestFlag : unsigned char
{
    kTypeFamily = 0x01,
    kTypeStoreInTemps = 0x02,
    kTypeFromTemps = 0x04,
};

// Values of operand byte 3 in TryIsPersonInArea. A value outside this list lets everyone pass, the
// same as kFilterNone.
enum DoorFilter : unsigned char
{
    kFilterNone = 0,
    kFilterNonPrimary = 1,
    kFilterPrimary = 2,
    kFilterSelectedUnderControl = 3,
};

// The operand every from-object defaults to: the frame's stack object.
constexpr short kDefaultFromScope = 3;
constexpr short kDefaultFromData = 11;
constexpr unsigned short kDefaultDoorRadius = 28;
// The cosine of 30 degrees. A normalised dot product at or above it means two directions at most
// 30 degrees apart.
constexpr float kDoorCone = 0.866f;
constexpr short kOpcodeIdle = 0;
constexpr short kOpcodeWaitForInput = 17;
constexpr short kOpcodeIdleAnimation = 64;
constexpr short kScopeLocals = 25;
constexpr float kHalfPi = 1.57079632679489661923f;

// Lets the primitives read operands without a null test: a null block reads as all zeros. The zero
// block is static because a reference to it leaves the function.
const XPrimParam& Block(const XPrimParam* params)
{
    static const XPrimParam kZeros{};
    return params ? *params : kZeros;
}

bool PassesDoorFilter(cXObject* person, unsigned char filter)
{
    switch (filter)
    {
    case kFilterNonPrimary:
        return !person->IsPrimaryTav(0);
    case kFilterPrimary:
        return person->IsPrimaryTav(0);
    case kFilterSelectedUnderControl:
    {
        // At most one person can pass: the selected one, and only while a direct interactor exists
        // and is not autonomous. The existence test comes first, so autonomy is asked only of an
        // interactor that is there.
        ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
        return person == GetObjectWorldServices().GetSelectedPerson() && services.HasDirectInteractor() &&
               !services.IsDirectInteractorAutonomous();
    }
    default:
        return true;
    }
}

} // namespace

// Brings a direction into 0 to 7: -1 gives 7, 8 gives 0 and 3 stays 3. The 8 is added first
// because % keeps the sign of its left side, so the range holds only for inputs of -8 or more.
short cXObject::WrapDirection(int direction)
{
    return static_cast<short>((direction + 8) % 8);
}

// Resolves the operand to an object, then answers by the first mode bit that applies. An id
// without an object raises a tree error, while an object without a selector is plainly false in
// each mode. With no mode bit set, the GUID may match the object itself or its master selector.
int cXObject::TryTestObjectType(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    const unsigned int guid = ReadU32BE(block.bytes);
    short id = 0;
    if (InterpValue(block.GetSByte(6), block.GetShort(2), nullptr, nullptr, &id, nullptr) != kPrimTrue)
        return kPrimError;
    cXObject* object = GetObjectFromID(id);
    if (!object)
        return RaiseTreeError(kErrNoObject);
    ObjSelector* kind = object->GetSelector();
    if (!kind)
        return kPrimFalse;
    const unsigned char flags = block.bytes[7];
    if (flags & kTypeFromTemps)
    {
        // Temp 1 holds the high half and temp 2 the low half: 0x1234 and 0x5678 give 0x12345678.
        // The casts to unsigned short stop a negative temp from spreading its sign; a low half of
        // -1 must add 0xFFFF, not fill the high half with ones.
        const unsigned int wanted = (static_cast<unsigned int>(static_cast<unsigned short>(GetTemp(1))) << 16) |
                                    static_cast<unsigned short>(GetTemp(2));
        return object->GetGUID() == wanted ? kPrimTrue : kPrimFalse;
    }
    if (flags & kTypeFamily)
    {
        // The operand's GUID is looked up in the folder and the two family keys are compared. A
        // missing folder or an unknown GUID answers false rather than raising an error.
        ObjectFolder* folder = GetObjectFolder();
        ObjSelector* other = folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
        if (!other)
            return kPrimFalse;
        return kind->GetTypeFamilyKey() == other->GetTypeFamilyKey() ? kPrimTrue : kPrimFalse;
    }
    if (flags & kTypeStoreInTemps)
    {
        SetTemp(1, static_cast<short>(guid >> 16));
        SetTemp(2, static_cast<short>(guid & 0xFFFF));
        return kPrimTrue;
    }
    return object->GetGUID() == guid || kind->GetMasterSelector()->GetGUID() == guid ? kPrimTrue : kPrimFalse;
}

// Finds the first person, in GetNextTavID order, who stands near a portal and faces it. Temp 0 is
// both input and output: it brings the radius and takes the person's id, or 0 when the walk finds
// nobody. A tree that repeats the test must therefore set its radius again. The early exits leave
// temp 0 as it was.
int cXObject::TryIsPersonInArea(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    short doorId = 0;
    if (InterpValue(block.GetSByte(2), block.GetShort(0), nullptr, nullptr, &doorId, nullptr) != kPrimTrue)
        return kPrimError;
    cXObject* door = GetObjectFromID(doorId);
    // A door that vanished is no tree error: the tree just cannot go on.
    if (!door)
        return kPrimError;
    if (door->GetType() != kTypePortal)
        return kPrimFalse;
    const unsigned char filter = block.bytes[3];
    // The radius has to be read before the result overwrites temp 0. Zero selects the default of
    // 28, and the unsigned reading turns -1 into 65535 instead of a negative radius.
    const unsigned short radiusRaw = static_cast<unsigned short>(GetTemp(0));
    const float radius = radiusRaw == 0 ? kDefaultDoorRadius : radiusRaw;

    bool areaReady = false;
    float centreX = 0.0f;
    float centreY = 0.0f;
    int roomA = 0;
    int roomB = 0;
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    ObjectWorldServices& world = GetObjectWorldServices();
    int guard = 0;
    // An id of 0 ends the walk. The guard caps it at 0x4000 steps, so a chain of ids that never
    // returned to 0 could not hang the tree.
    for (short id = services.GetNextTavID(0); id != 0 && guard < 0x4000; id = services.GetNextTavID(id), ++guard)
    {
        cXObject* person = GetObjectFromID(id);
        if (!person || person->IsGhost() || !PassesDoorFilter(person, filter))
            continue;
        // The centre and the two rooms are the same for each person, so they are worked out once,
        // for the first one who passes the filter. A door without another side ends the test there
        // with false.
        if (!areaReady)
        {
            cXObject* otherSide = door->IsPortal() ? door->GetPortalOtherSide() : nullptr;
            if (!otherSide)
                return kPrimFalse;
            const FTilePt a = door->GetLocation();
            const FTilePt b = otherSide->GetLocation();
            // The centre lies midway between the two sides. Dividing as float keeps the half: 33
            // and 48 give 40.5.
            centreX = static_cast<float>(a.x + b.x) / 2.0f;
            centreY = static_cast<float>(a.y + b.y) / 2.0f;
            roomA = world.ResolveRoomID(a, door->GetLevel());
            roomB = world.ResolveRoomID(b, otherSide->GetLevel());
            areaReady = true;
        }
        if (person->GetLevel() != door->GetLevel())
            continue;
        const int room = world.ResolveRoomID(person->GetLocation(), person->GetLevel());
        // Either side of the door will do, but someone in a third room is skipped even if the
        // distance alone would fit.
        if (room != roomA && room != roomB)
            continue;
        const float dx = static_cast<float>(person->GetLocation().x) - centreX;
        const float dy = static_cast<float>(person->GetLocation().y) - centreY;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > radius)
            continue;
        // Someone closer to the centre than a person's width is accepted without the direction
        // tests. With a positive width this also keeps r away from zero in the divisions below.
        if (r >= static_cast<float>(gPersonWidth))
        {
            const int facing = door->GetDirection() & 7;
            const float axisX = static_cast<float>(sXDirTable[facing] * 16) / 16.0f;
            const float axisY = static_cast<float>(sYDirTable[facing] * 16) / 16.0f;
            // The cosine between the door's axis and the offset from the centre to the person.
            // Both signs pass, so either side of the door counts. With axis (1, 0), an offset of
            // (20, 0) gives 1 and passes, while (10, 10) gives about 0.71 and is skipped.
            const float c = (dx * axisX + dy * axisY) / r;
            if (c < kDoorCone && c > -kDoorCone)
                continue;
            const float h = person->GetAnimatorZRotation();
            const float ux = std::sin(h + kHalfPi);
            const float uy = std::cos(h + kHalfPi);
            // The offset is negated to point from the person to the centre, and only the positive
            // cone passes, so the person must look towards the door. At offset (20, 0), a rotation
            // of pi gives 1 and passes; a rotation of 0 gives -1 and fails.
            if ((-dx * ux - dy * uy) / r < kDoorCone)
                continue;
        }
        SetTemp(0, person->GetID());
        return kPrimTrue;
    }
    SetTemp(0, 0);
    return kPrimFalse;
}

// Operation 0 makes this object the tutorial object. Operation 1 clears it, but only while this
// object holds the role, so one object cannot clear another's. Without a registry both answer
// false.
int cXObject::TryTutorial(StackElem*, XPrimParam* params)
{
    ObjectModule* registry = ObjectModule::Get();
    switch (Block(params).bytes[0])
    {
    case 0:
        return registry && registry->SetTutorialObject(this) ? kPrimTrue : kPrimFalse;
    case 1:
        if (!registry || registry->GetTutorialObject() != this)
            return kPrimFalse;
        return registry->SetTutorialObject(nullptr) ? kPrimTrue : kPrimFalse;
    default:
        return RaiseTreeError(kErrTutorialOperation);
    }
}

// Steps through primitiveState over repeated calls: state 0 waits, state 1 waits again, and state
// 2 finishes with true. The state advances before the checks, so the missing stack object is
// reported on the second call, not the first. Without a frame there is nowhere to keep the state
// and it finishes at once.
int cXObject::TryUserEvent(StackElem* frame, XPrimParam* params)
{
    if (!frame)
        return kPrimTrue;
    const XPrimParam& block = Block(params);
    switch (frame->primitiveState)
    {
    case 0:
        frame->primitiveState = 1;
        return kPrimWait;
    case 1:
    {
        frame->primitiveState = 2;
        if (!GetStackObject())
            return RaiseTreeError(kErrNoObject);
        // The timeout is read for its errors only; the event has no window.
        const bool fromLocal = (block.bytes[4] & 0x10) != 0;
        if (fromLocal)
        {
            short timeout = 0;
            if (InterpValue(kScopeLocals, block.GetShort(0), nullptr, nullptr, &timeout, nullptr) != kPrimTrue)
                return kPrimError;
        }
        return kPrimWait;
    }
    default:
        return kPrimTrue;
    }
}

TreeTav::ActionResult cXObject::HandleBreakpoint(StackElem* frame, BehaviorNode* node)
{
    return TreeTav::HandleBreakpoint(frame, node);
}

// Writes the distance from the chosen object to the frame's stack object into a temp. If either
// object is missing the result is -1 and still true, so a tree has to test for -1 itself.
int cXObject::TryDistanceTo(StackElem* frame, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    // As unsigned, a negative index becomes large (-1 is 65535), so the one comparison limits it
    // to 0 through 7.
    const unsigned short destination = static_cast<unsigned short>(block.GetShort(0));
    if (destination > 7)
        return RaiseTreeError(kErrTempIndex);
    const bool fromGiven = (block.bytes[2] & 0x1) != 0;
    const bool sixteenths = (block.bytes[2] & 0x2) != 0;
    const short fromScope = fromGiven ? block.GetSByte(3) : kDefaultFromScope;
    const short fromData = fromGiven ? block.GetShort(2) : kDefaultFromData;
    short fromId = 0;
    if (InterpValue(fromScope, fromData, nullptr, nullptr, &fromId, nullptr) != kPrimTrue)
        return kPrimError;
    cXObject* from = GetObjectFromID(fromId);
    cXObject* to = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    if (!from || !to)
    {
        SetTemp(destination, -1);
        return kPrimTrue;
    }
    const float distance = sixteenths ? from->CalcShortDistanceIn16thsOfTiles(to) : from->CalcShortDistance(to);
    // The fraction is dropped, not rounded: 3.9 is stored as 3.
    SetTemp(destination, static_cast<short>(static_cast<int>(distance)));
    return kPrimTrue;
}

// Unlike TryDistanceTo, a missing object is a tree error here, and the result can go to any
// writable operand. The destination is resolved first, so a bad one fails before either object is
// looked up.
int cXObject::TryDirectionTo(StackElem* frame, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    const short destData = block.GetShort(0);
    const short destScope = block.GetShort(1);
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short current = 0;
    if (InterpValue(destScope, destData, &ref, &floatRef, &current, nullptr) != kPrimTrue)
        return kPrimError;
    const bool fromGiven = (block.bytes[4] & 0x1) != 0;
    const short fromScope = fromGiven ? block.GetSByte(5) : kDefaultFromScope;
    const short fromData = fromGiven ? block.GetShort(3) : kDefaultFromData;
    short fromId = 0;
    if (InterpValue(fromScope, fromData, nullptr, nullptr, &fromId, nullptr) != kPrimTrue)
        return kPrimError;
    cXObject* from = GetObjectFromID(fromId);
    if (!from)
        return RaiseTreeError(kErrNoObject);
    cXObject* to = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    if (!to)
        return RaiseTreeError(kErrNoStackObjectData);
    const short value = WrapDirection(from->GetLocation().GetApproximateDirection(to->GetLocation()));
    // InterpValue yields a read-only pointer. When FindFrameCell returns that same address the
    // value is stored directly; otherwise InterpWriteValue does the write. A float destination
    // takes the direction as a float, and an operand with neither pointer cannot be written.
    if (ref)
    {
        if (short* cell = FindFrameCell(destScope, destData); cell && cell == ref)
            *cell = value;
        else if (InterpWriteValue(destScope, destData, &ref, value) != kPrimTrue)
            return kPrimError;
    }
    else if (floatRef)
        *floatRef = static_cast<float>(value);
    else
        return RaiseTreeError(kErrNotWritable);
    return kPrimTrue;
}

// The third operand short picks the question. An id without an object is an ordinary false, or a
// count of 0 in case 4, and an unknown question is false too.
int cXObject::TryCheckObject(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    short id = -1;
    if (InterpValue(block.GetShort(1), block.GetShort(0), nullptr, nullptr, &id, nullptr) != kPrimTrue)
        return kPrimError;
    cXObject* object = GetObjectFromID(id);
    const bool person = object && object->IsPersonObject();
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    const bool selected = object && object == GetObjectWorldServices().GetSelectedPerson();
    auto answer = [](bool yes) { return yes ? kPrimTrue : kPrimFalse; };
    switch (block.GetShort(2))
    {
    case 0:
        return answer(person && selected && services.HasDirectInteractor() && !services.IsDirectInteractorAutonomous());
    case 1:
        return answer(object != nullptr);
    case 2:
        return answer(person);
    case 3:
        // Asks by id alone, so the answer does not depend on an object having been found for it.
        return answer(GetObjectTownServices().GetRecordByPersonID(id) != nullptr);
    case 4:
    {
        // Temp 0 brings the relationship type, 1 to 9, and takes the count back. An object that is
        // no person counts 0, but the type is checked first and can still raise the error.
        const short type = GetTemp(0);
        if (type < 1 || type > 9)
            return RaiseTreeError(kErrRelationshipType);
        short count = 0;
        if (person)
            count = static_cast<short>(GetObjectTownServices().CountRelationshipsOfType(object->GetNeighbor(), type));
        SetTemp(0, count);
        return kPrimTrue;
    }
    case 5:
        return answer(person && selected && !services.HasDirectInteractor());
    case 6:
        return answer(object && object->IsInWorld());
    default:
        return kPrimFalse;
    }
}

// Ends a wait by changing what the sleeper's current node is counting on, without moving its tree.
// A sleeper with no current node, or one at another opcode, is left alone and the answer is still
// true.
int cXObject::TryNotifyStackObject(StackElem*, XPrimParam*)
{
    cXObject* sleeper = GetStackObject();
    if (!sleeper)
        return RaiseTreeError(kErrNoStackObjectData);
    StackElem* waiting = sleeper->GetCurElem();
    BehaviorNode* node = nullptr;
    if (!waiting || !waiting->behavior || !waiting->behavior->GetNodeRef(waiting->GetTreeID(), waiting->node, &node) ||
        !node)
        return kPrimTrue;
    const short opcode = node->GetOpcode();
    if (opcode == kOpcodeIdle || opcode == kOpcodeWaitForInput)
    {
        // The node's first operand names the frame parameter to zero. With four parameters,
        // operand 2 clears params[2], while 4 or -1 raises the frame index error before anything
        // is written.
        const short index = node->GetOperands()->GetShort(0);
        if (index < 0 || index >= waiting->numParams || !waiting->params)
            return RaiseTreeError(kErrFrameIndex);
        waiting->params[index] = 0;
        if (opcode == kOpcodeIdle)
            sleeper->SetIdleStatus(0);
    }
    else if (opcode == kOpcodeIdleAnimation)
    {
        if (!sleeper->IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        sleeper->SetIdleLoopCount(0);
    }
    return kPrimTrue;
}
