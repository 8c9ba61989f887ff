// The primitives that reach a person's record beyond its data: what one
// person remembers of another, opportunities, careers and lifetime rewards.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/RecordManagers.h"

namespace
{

constexpr short kErrMemoryValue = 20;
constexpr short kErrOpportunityID = 116;
constexpr short kErrOperation = 118;

// Gives callers a block of zeros when the node has no parameters, so they can read any byte
// without a null test. A zero block selects operation 0.
const XPrimParam& Block(const XPrimParam* params)
{
    static const XPrimParam kZeros{};
    return params ? *params : kZeros;
}

// Checks only the upper bound, so the index passed in must not be negative.
bool HasLocal(const StackElem* frame, int index)
{
    return frame && frame->locals && index < frame->numLocals;
}

} // namespace

// Checks the participants, then the value's operand, then the memory index, and raises the first
// error met. A get answers 0 and a find -1, written to the operand; a set is checked but stores
// nothing.
int cXObject::TryMemory(StackElem* frame, XPrimParam* params)
{
    enum Operation
    {
        kGet = 0,
        kSet = 1,
        kFind = 4,
    };
    const XPrimParam& block = Block(params);
    const int operation = block.bytes[0];
    const int participants = block.bytes[1];
    const int flags = block.bytes[3];
    const int local = block.bytes[4];
    const bool recordIds = (flags & 0x2) != 0;

    // No memory store stands behind this primitive, but the participants are
    // checked as a store would need them, so trees fail where they would.
    if (participants == 0 || participants == 1)
    {
        if (recordIds && !IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        if (!recordIds)
        {
            cXObject* stack = GetStackObject();
            if (!stack)
                return RaiseTreeError(kErrNoStackObjectData);
            if (!stack->IsPersonObject() || !IsPersonObject())
                return RaiseTreeError(kErrNotAPerson);
        }
    }
    else if (participants == 2 || participants == 3)
    {
        // Needed in both cases, since the local holds either an object ID or a record ID.
        if (!HasLocal(frame, local))
            return RaiseTreeError(cXObject::kErrNoSuchLocal);
        if (!recordIds)
        {
            cXObject* other = GetObjectFromID(frame->locals[local]);
            cXObject* stack = GetStackObject();
            if (!other || !stack)
                return RaiseTreeError(kErrNoStackObjectData);
            if (!other->IsPersonObject() || !stack->IsPersonObject())
                return RaiseTreeError(kErrNotAPerson);
        }
    }

    const short scope = block.GetSByte(5);
    const short data = block.GetShort(3);
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short value = 0;
    if (InterpValue(scope, data, &ref, &floatRef, &value, nullptr) != kPrimTrue)
        return kPrimError;
    // A get or find writes its answer back, so the operand must have resolved to a short cell; a
    // set only reads it.
    if ((operation == kGet || operation == kFind) && !ref)
        return RaiseTreeError(kErrNotWritable);

    int index = block.bytes[2];
    // The byte is then the number of a temporary that holds the index: with 3 in the byte and 5 in
    // temp 3, the index is 5. The number is checked before the read, the index itself after it.
    if ((flags & 0x1) != 0)
    {
        if (index >= kTempCount)
            return RaiseTreeError(kErrTempIndex);
        index = GetTemp(index);
    }
    // A find does not use the index, so any value is let through for it.
    if (operation != kFind && (index < 0 || index > 7))
        return RaiseTreeError(kErrMemoryValue);

    if (operation == kSet && (value < 0 || value > 7))
        return RaiseTreeError(kErrMemoryValue);
    if (operation != kGet && operation != kFind)
        return kPrimTrue;
    const short answer = operation == kGet ? 0 : -1;
    // If the operand is a cell of the frame, the answer goes straight into it; comparing with ref
    // makes sure it is the cell InterpValue resolved. Everything else goes through
    // InterpWriteValue.
    if (short* cell = FindFrameCell(scope, data); cell && cell == ref)
        *cell = answer;
    else if (InterpWriteValue(scope, data, &ref, answer) != kPrimTrue)
        return kPrimError;
    return kPrimTrue;
}

// The byte arguments are decoded and checked for all operations before the switch, so a bad
// temporary number is refused before the manager is asked or changed.
int cXObject::TryOpportunityControl(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    Neighbor* record = GetNeighbor();
    ObjectTownServices& town = GetObjectTownServices();
    Simulation::Opportunities::OpportunityManager* manager =
        record ? town.GetRecordOpportunityManager(record) : nullptr;
    if (!manager)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);
    // Numbers from 8 up stop here, which leaves the switch's default to operation 7 alone.
    const int operation = block.bytes[0];
    if (operation >= 8)
        return RaiseTreeError(kErrOperation);

    // Bytes 1 to 4 may name temporaries; a number past the eight is refused
    // rather than read beyond them.
    auto temp = [&](int byte, short* out) {
        if (block.bytes[byte] >= kTempCount)
            return false;
        *out = GetTemp(block.bytes[byte]);
        return true;
    };
    const bool fromTemps = block.bytes[5] != 0;
    short first = block.bytes[1];
    short second = block.bytes[2];
    // With the flag set, bytes 1 and 2 name the temporaries that hold the arguments; otherwise
    // they are the arguments themselves.
    if (fromTemps && (!temp(1, &first) || !temp(2, &second)))
        return RaiseTreeError(kErrTempIndex);
    // Only the low byte is passed on, so 258 from a temporary arrives as 2.
    const unsigned char argument2 = static_cast<unsigned char>(second & 0xFF);
    const int result = block.bytes[4];
    const bool writesResult = operation == 0 || operation == 2 || operation == 3 || operation == 4;
    // Byte 4 names the temporary for the answer. It is checked only for the operations that write
    // one, so the others may hold anything there.
    if (writesResult && result >= kTempCount)
        return RaiseTreeError(kErrTempIndex);
    short third = 0;
    // Operations 3 and 5 always take a third value from the temporary named by byte 3; operation 7
    // does so only when byte 7 is set, and otherwise uses byte 3 as the value.
    if ((operation == 3 || operation == 5 || (operation == 7 && block.bytes[7] != 0)) && !temp(3, &third))
        return RaiseTreeError(kErrTempIndex);
    if (operation >= 4 && first >= Simulation::Opportunities::kOpportunityCount)
        return RaiseTreeError(kErrOpportunityID);

    // May be null. Operation 0 refuses that, while 2 and 3 hand the pointer on as it is.
    cXObject* stack = GetStackObject();
    switch (operation)
    {
    case 0:
    {
        if (!stack)
            return RaiseTreeError(kErrNoStackObjectData);
        if (!stack->IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        Neighbor* other = stack->GetNeighbor();
        Simulation::Opportunities::OpportunityManager* theirs =
            other ? town.GetRecordOpportunityManager(other) : nullptr;
        if (!theirs)
            return RaiseTreeError(cXObject::kErrNoPersonRecord);
        // The question goes to the stack person's manager and is about this person's record, not
        // the other way round. An answer of 0 returns false and leaves the result temporary
        // untouched.
        const short answer = theirs->HasOpportunityRequest(record);
        if (answer == 0)
            return kPrimFalse;
        SetTemp(result, answer);
        return kPrimTrue;
    }
    case 1:
        return kPrimTrue;
    case 2:
    case 3:
    {
        const short answer = operation == 2 ? manager->HasOpportunityTargetInteraction(first, argument2, stack)
                                            : manager->GetOpportunityTargetInteraction(
                                                  first, argument2, stack, static_cast<unsigned char>(third & 0xFF));
        if (answer == 0)
            return kPrimFalse;
        SetTemp(result, answer);
        return kPrimTrue;
    }
    case 4:
        SetTemp(result, manager->GetTargetInteractionTime(first));
        return kPrimTrue;
    case 5:
        manager->SetTargetInteractionTime(first, static_cast<unsigned char>(third & 0xFF));
        return kPrimTrue;
    case 6:
        return manager->IsTargetInteractionDone(first) != 0 ? kPrimTrue : kPrimFalse;
    default:
        manager->SetTargetInteractionDone(first, (block.bytes[7] != 0 ? third : block.bytes[3]) != 0);
        return kPrimTrue;
    }
}

// Works on the stack object's careers, not this object's. Operation 0 takes two passes: the first
// puts up the selection and returns the wait, a later one finds the answer pending and collects
// it.
int cXObject::TryCareerControl(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    cXObject* stack = GetStackObject();
    if (!stack)
        return RaiseTreeError(kErrNoStackObjectData);
    ObjectTownServices& town = GetObjectTownServices();
    Neighbor* record = nullptr;
    // With byte 2 set the record is found by the object's ID and no person test is made; a failed
    // lookup ends in the missing record error below.
    if (block.bytes[2] != 0)
        record = town.GetRecordByPersonID(stack->GetID());
    else if (!stack->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    else
        record = stack->GetNeighbor();
    Simulation::Careers::CareerManager* careers = record ? town.GetRecordCareerManager(record) : nullptr;
    if (!careers)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);

    const int operation = block.bytes[0];
    // Must come before the switch, or the pass that should collect the answer would open the
    // selection again. Only operation 0 takes a pending answer.
    if (operation == 0 && IsDialogAnswerPending())
    {
        const short answer = TakeDialogAnswer();
        // Only answer 1 fills temps 0 to 2 with career, level and part-time choice; after another
        // answer they keep their old values. The answer itself is the node's result.
        if (answer == 1)
        {
            SetTemp(0, static_cast<short>(careers->GetCareerIDSelected()));
            SetTemp(1, static_cast<short>(careers->GetJobLevelSelected()));
            SetTemp(2, static_cast<short>(careers->GetPartTimeSelected()));
        }
        return answer;
    }

    // Chooses between the school career and the ordinary one for operations 1, 3 and 5. Values
    // other than 1 mean the ordinary one.
    const bool school = block.bytes[5] == 1;
    switch (operation)
    {
    case 0:
    {
        // A selection with nothing to offer is refused at once; its answer
        // must find the dialog up, or the tree would wait for ever.
        const int waiting = WaitForModalAnswer();
        if (block.bytes[3] != 0)
            careers->SelectCareer(GetTemp(0));
        else
            careers->SelectCareer();
        return waiting;
    }
    case 1:
        careers->LeaveCareer(block.bytes[1], school);
        return kPrimTrue;
    case 2:
        return careers->AtWorkUpdate();
    case 3:
        careers->UpdateJobLevel(GetTemp(0), school);
        return kPrimTrue;
    case 4:
        careers->AddSchoolGrade(block.bytes[4]);
        return kPrimTrue;
    case 5:
        // The career held on the same side, school or ordinary, is left before the new one is
        // joined; one on the other side stays.
        if (careers->GetCareerID(school) != Simulation::Careers::cUnemployedCareerID)
            careers->LeaveCareer(0, school);
        careers->JoinCareer(GetTemp(0), GetTemp(1), school);
        return kPrimTrue;
    default:
        return RaiseTreeError(kErrOperation);
    }
}

// A person without a record or a reward manager simply has no reward and gets false, where
// TryCareerControl raises an error for a missing record.
int cXObject::TryHasLifetimeReward(StackElem*, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    cXObject* stack = GetStackObject();
    if (!stack)
        return RaiseTreeError(kErrNoStackObjectData);
    if (!stack->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    Neighbor* record = stack->GetNeighbor();
    const Simulation::LifetimeRewardManager* rewards =
        record ? GetObjectTownServices().GetRecordLifetimeRewardManager(record) : nullptr;
    // The cast keeps reward numbers above 32767 positive: a stored -1 is looked up as 65535.
    return rewards && rewards->HasLifetimeReward(static_cast<unsigned short>(block.GetShort(0))) ? kPrimTrue
                                                                                                 : kPrimFalse;
}
