// Trees test and change how two persons stand with each other. The two are
// named by relationship targets and resolved to their person records; the
// relationship itself is the town's.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/objects/services/ObjectTownServices.h"

namespace
{

// Where the id for one side of the pair comes from. A kind outside these four leaves the id at 0,
// and the lookup that follows decides the outcome.
enum TargetKind : unsigned char
{
    kTargetMe = 0,
    kTargetStackObject = 1,
    kTargetLocal = 2,
    kTargetTemp = 3,
};

enum Operation : unsigned char
{
    kOpTest = 0,
    kOpSetLiking = 1,
    kOpGetLiking = 2,
    // Older trees wrote the test this way.
    kOpTestOld = 0xFF,
};

// Highest predicate number handed to TestRelationship; 0 and anything above 9 make the test false.
constexpr int kLastPredicate = 9;

} // namespace

// Turns one target into a person record. The record pointer is cleared first, so it is non-null
// exactly when the result is kPrimTrue; each failure goes through RaiseTreeError.
int cXObject::GetNeighborFromRelationshipTarget(StackElem* frame, unsigned char kind, unsigned char data,
                                                unsigned char byRecordId, Neighbor** out)
{
    *out = nullptr;
    // The running object is used directly, so byRecordId makes no difference for this kind.
    if (kind == kTargetMe)
    {
        if (!IsPersonObject())
            return RaiseTreeError(cXObject::kErrNotAPerson);
        *out = GetNeighbor();
        return *out ? kPrimTrue : RaiseTreeError(cXObject::kErrNoPersonRecord);
    }
    short id = 0;
    if (kind == kTargetStackObject)
        id = frame ? frame->stackObject : 0;
    else if (kind == kTargetLocal)
    {
        if (!frame || data >= frame->GetNbLocals())
            return RaiseTreeError(cXObject::kErrNoSuchLocal);
        id = frame->locals[data];
    }
    else if (kind == kTargetTemp)
    {
        if (data >= kTempCount)
            return RaiseTreeError(cXObject::kErrTempIndex);
        id = GetTemp(data);
    }
    // The same number is read either as a person ID of the town's records or as an object ID,
    // which must then belong to a living person object.
    if (byRecordId)
        *out = GetObjectTownServices().GetRecordByPersonID(id);
    else
    {
        cXObject* person = GetObjectFromID(id);
        if (!person || !person->IsPersonObject())
            return RaiseTreeError(cXObject::kErrNotAPerson);
        *out = person->GetNeighbor();
    }
    return *out ? kPrimTrue : RaiseTreeError(cXObject::kErrNoPersonRecord);
}

// Bytes 0-1 name the first person and 2-3 the second; byte 6 says for both how an id is read. Byte
// 4 is a wanted state, 5 a predicate, 7 the operation, 8 the local with the new liking, and 9
// allows a missing relationship to be made.
int cXObject::TryRelationship(StackElem* frame, XPrimParam* params)
{
    if (!params)
        return kPrimFalse;
    const std::uint8_t* b = params->bytes;
    Neighbor* first = nullptr;
    Neighbor* second = nullptr;
    if (GetNeighborFromRelationshipTarget(frame, b[0], b[1], b[6], &first) != kPrimTrue ||
        GetNeighborFromRelationshipTarget(frame, b[2], b[3], b[6], &second) != kPrimTrue)
        return kPrimError;

    ObjectSocialServices& social = GetObjectSocialServices();
    const unsigned char operation = b[7] == kOpTestOld ? static_cast<unsigned char>(kOpTest) : b[7];
    // Asked with false, so testing or reading creates nothing; only kOpSetLiking asks again with
    // true.
    const bool exists = social.GetRelationship(first, second, false);
    switch (operation)
    {
    case kOpTest:
        // A non-zero state wins over the predicate: with byte 4 at 3 and byte 5 at 2, the state is
        // compared with 3 and the predicate is ignored.
        if (b[4] != 0)
            return exists && social.GetRelationshipState(first, second) == b[4] ? kPrimTrue : kPrimFalse;
        if (b[5] == 0 || b[5] > kLastPredicate)
            return kPrimFalse;
        return social.TestRelationship(first, second, b[5]) ? kPrimTrue : kPrimFalse;
    case kOpSetLiking:
    {
        if (!exists && b[9] == 0)
            return kPrimFalse;
        // The local is checked before a relationship is made for it, so a
        // refused change leaves no new relationship behind.
        if (!frame || b[8] >= frame->GetNbLocals())
            return RaiseTreeError(cXObject::kErrNoSuchLocal);
        if (!exists && !social.GetRelationship(first, second, true))
            return kPrimFalse;
        social.UpdateLiking(first, second, static_cast<float>(frame->locals[b[8]]));
        return kPrimTrue;
    }
    case kOpGetLiking:
        // Without a relationship temp 0 becomes 0, so a tree can't tell that from a liking of 0 by
        // this operation alone.
        SetTemp(0, exists ? static_cast<short>(social.GetLiking(first, second)) : 0);
        return kPrimTrue;
    default:
        return kPrimFalse;
    }
}
