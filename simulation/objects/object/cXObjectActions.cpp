// Primitives that start work other than the next node: queueing an action on
// a person, naming the action being built or run, calling a tree by its name
// and scheduling a tree or an action for later game time.
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/InteractionHooks.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

namespace
{

enum ActionError : short
{
    kErrNoObject = 23,
    kErrEntryMissing = 22,
    kErrNoTreeTable = 31,
    kErrNoNameTable = 44,
    kErrNamedCall = 45,
    kErrPriority = 46,
    kErrLocalIndex = 52,
    kErrContinuationOnIdle = 75,
    kErrStringIndex = 99,
};

// A null block reads as all zeros, so the primitives need no null test of their own. In
// TryPushAction that means entry 0, parameter 0, priority code 0 and no flags. The static object
// outlives each call, so the returned reference stays valid.
const XPrimParam& Block(const XPrimParam* params)
{
    static const XPrimParam kZeros{};
    return params ? *params : kZeros;
}

// Priority codes of pushed actions; -1 for a code that names none.
int PriorityOfCode(unsigned char code, cXObject* runner)
{
    switch (code)
    {
    case 0:
        // Code 0 takes its priority from the object running the tree, not from the person who gets
        // the action. Callers reject a negative result, so a negative value in field 14 is refused
        // just like an unknown code.
        return runner->IsPersonObject() ? runner->GetPersonDataField(14) : 1;
    case 1:
        return 100;
    case 2:
        return 2;
    case 3:
        return 50;
    default:
        return -1;
    }
}

// A null object passes straight through, so callers look up an ID, take the leader and test for
// null once. A multi-tile object whose leader is not a cXObject stands in for itself.
cXObject* LeaderOf(cXObject* object)
{
    if (!object || !object->IsMultiTile())
        return object;
    cXObject* leader = dynamic_cast<cXObject*>(object->GetInteractionLeader());
    return leader ? leader : object;
}

// A name from string `index` of set `set` in the namespace; empty when the
// set or the string is missing. *missingSet tells which.
BString GetTreeName(unsigned int ns, unsigned short set, int index, bool* missingSet)
{
    *missingSet = true;
    ObjectDataFolder* folder = GetObjectDataFolder();
    // With no folder or no object file the selector stays null and the function returns with
    // *missingSet still true.
    NamespaceSelector* selector = folder && ns != kNoObjectFile ? folder->GetNamespaceSelector(ns) : nullptr;
    auto* strings = selector ? dynamic_cast<StringSet*>(selector->GetStringSet(static_cast<short>(set))) : nullptr;
    // A set the file does not hold reads as one without strings.
    if (!strings || strings->Count(0) == 0)
        return BString();
    *missingSet = false;
    // From here the set is known to hold strings, so an empty result means only that this string
    // is missing or blank. TryCallNamedTree answers false for that case, whereas a missing set can
    // raise an error.
    const char* text = strings->GetString(index, -1);
    return text ? BString(text) : BString();
}

} // namespace

// An object without an action queue counts as idle as soon as it has no current action.
bool cXObject::IsIdle()
{
    const InteractionQueue* queue = GetActionQueue();
    return !GetCurrentAction() && (!queue || queue->IsEmpty());
}

// The action is copied before it gets its unique ID, so the caller's object stays unchanged and
// may be a local that dies after the call. A null action, an object without a queue and a refusal
// by the queue all give false. The second argument is not used.
bool cXObject::AddAction(Interaction* action, bool)
{
    InteractionQueue* queue = GetActionQueue();
    if (!action || !queue)
        return false;
    Interaction queued(*action);
    queued.SetUniqueID();
    return queue->Enqueue(queued);
}

// The target comes from a frame slot, while the person who receives the action is the frame's
// stack object. This object only runs the node: it supplies the temps, the priority for code 0 and
// the context for InterpValue. Every check comes before AddAction, so a node that raises an error
// has queued nothing.
int cXObject::TryPushAction(StackElem* frame, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    const unsigned char entryByte = block.bytes[0];
    const unsigned char targetIndex = block.bytes[1];
    const unsigned char flags = block.bytes[3];
    if (!frame)
        return RaiseTreeError(kErrFrameIndex);

    short targetId = 0;
    // Flag 0x02 decides whether byte 1 indexes the frame's locals or its parameters. Either way
    // the index is checked against the matching count before the read.
    if (flags & 0x02)
    {
        if (targetIndex >= frame->numLocals || !frame->locals)
            return RaiseTreeError(kErrLocalIndex);
        targetId = frame->locals[targetIndex];
    }
    else
    {
        if (targetIndex >= frame->numParams || !frame->params)
            return RaiseTreeError(kErrFrameIndex);
        targetId = frame->params[targetIndex];
    }
    // Any tile of a multi-tile object may be named, but the action is made on the leader, whose
    // tree table is the one searched below.
    cXObject* target = LeaderOf(GetObjectFromID(targetId));
    if (!target)
        return RaiseTreeError(kErrNoObject);

    int entry = entryByte;
    // Flag 0x40 makes byte 0 the number of a temp that holds the entry. With byte 0 at 3 and
    // mTemps[3] at 12, entry 12 is used; without the flag it is entry 3.
    if (flags & 0x40)
    {
        if (entryByte >= kTempCount)
            return RaiseTreeError(kErrTempIndex);
        entry = mTemps[entryByte];
    }
    ITreeTable* table = target->GetTreeTab();
    if (!table)
        return RaiseTreeError(kErrNoTreeTable);
    // The entry is looked up now so that a bad index fails in the node that gave it, not later
    // when the person starts the action.
    if (!table->GetEntryByIndex(entry))
        return RaiseTreeError(kErrEntryMissing);

    cXObject* person = GetObjectFromID(frame->stackObject);
    if (!person)
        return RaiseTreeError(kErrNoStackObjectData);
    if (person->GetType() != kTypePerson || !person->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);

    const int priority = PriorityOfCode(block.bytes[2], this);
    if (priority < 0)
        return RaiseTreeError(kErrPriority);

    Interaction action(person, target, entry, priority);
    if (flags & 0x80)
    {
        // The first argument tells the action whether the person is autonomous. The other three
        // come from operand pairs, with the scope in bytes 5 to 7 and the data in shorts 4 to 6,
        // read in this object's context. One failed read ends the node before anything is queued.
        short values[Interaction::kStackArgs] = {static_cast<short>(person->IsAutonomous() ? 1 : 0), 0, 0, 0};
        for (int i = 0; i < 3; ++i)
            if (InterpValue(block.bytes[5 + i], block.GetShort(4 + i), nullptr, nullptr, &values[1 + i], nullptr) !=
                kPrimTrue)
                return kPrimError;
        action.SetStackVars(values);
    }
    action.SetCarryNameOver((flags & 0x08) != 0);
    if (flags & 0x01)
    {
        const unsigned char iconIndex = block.bytes[4];
        // The icon index always refers to locals, even when flag 0x02 is clear and the target came
        // from a parameter.
        if (iconIndex >= frame->numLocals || !frame->locals)
            return RaiseTreeError(kErrLocalIndex);
        action.SetIconObject(GetObjectFromID(frame->locals[iconIndex]));
    }
    action.SetContinuation((flags & 0x04) != 0);
    action.SetPushToHead((flags & 0x10) != 0);
    action.SetRunAsSub((flags & 0x20) != 0);
    // A continuation needs something to continue, so it is refused for a person with no current
    // action and an empty queue. The test must stay ahead of AddAction, which would itself fill
    // the queue.
    if (action.GetContinuation() && person->IsIdle())
        return RaiseTreeError(kErrContinuationOnIdle);
    return person->AddAction(&action, false) ? kPrimTrue : kPrimFalse;
}

// These are the situations in which MakeNewActionString may have a place for the text. Keep the
// two in step: a new destination there needs a matching condition here, or TryMakeActionString
// returns before reaching it.
bool cXObject::IsAllowedToMakeActionString()
{
    return GetInteractionHooks().IsMenuInProgress() || GetObjectWorldServices().IsMenuInProgress() ||
           TreeTav::IsExecutingInMainTav();
}

int cXObject::TryMakeActionString(StackElem* frame, XPrimParam* params)
{
    // With nowhere to put a name the node still succeeds, so the tree follows the same branch
    // whether or not the text is wanted.
    if (!IsAllowedToMakeActionString())
        return kPrimTrue;
    const XPrimParam& block = Block(params);
    const short tableId = block.GetShort(0);
    int index = block.bytes[4];
    if (block.GetShort(1) & 0x1)
    {
        short value = 0;
        if (InterpValue(block.GetSByte(5), block.GetShort(3), nullptr, nullptr, &value, nullptr) != kPrimTrue)
            return kPrimError;
        // The operand counts from zero but strings count from one, so a value of 0 picks string 1
        // and a value of 4 picks string 5.
        index = value + 1;
    }

    QuickStringSet strings;
    Behavior* behavior = frame ? frame->behavior : nullptr;
    if (behavior)
    {
        strings.LoadLocRes(behavior->GetNamespaceID(), tableId);
        // The semi-global file is a fallback for the whole table, not for single strings. If the
        // private table holds even one string, an index beyond its end is an error.
        if (strings.Count(0) == 0)
            strings.LoadLocRes(behavior->GetSemiGlobalNamespaceID(), tableId);
    }
    // An index equal to the count is valid because strings start at 1. Index 0 also passes, but no
    // string is read for it and the text stays empty.
    if (index < 0 || index > strings.Count(0))
        return RaiseTreeError(kErrStringIndex);

    bool gendered = false;
    // Only a person with a town record can switch this on; for everything else the plain form of
    // the string is requested.
    if (IsPersonObject())
        if (short* cells = GetObjectTownServices().GetRecordPersonData(GetNeighbor()))
            gendered = cells[39] != 0;
    BString2 text;
    if (index >= 1)
        if (const unsigned short* found = strings.GetLocString(index, gendered))
            text = found;

    short personId = 0;
    ObjSelector* selector = nullptr;
    ParseUIString(text, frame, &personId, &selector, false, gendered);
    short values[Interaction::kStackArgs] = {};
    // When parsing yields a person ID, that ID is the first stack value and the other three stay
    // zero. Otherwise the action gets the stack object and temps 0 to 2.
    if (personId != 0)
        values[0] = personId;
    else
    {
        values[0] = frame ? frame->stackObject : 0;
        values[1] = mTemps[0];
        values[2] = mTemps[1];
        values[3] = mTemps[2];
    }
    MakeNewActionString(text, values, frame, GetData(50), 0, false);
    return kPrimTrue;
}

// The text goes to the first destination that applies: the hooks' menu, the world's menu, then the
// current action's name. The menus must be asked first, or building a menu while the main machine
// runs could rename the action in progress. If none applies, or the object is not a person in the
// last case, the text is dropped.
void cXObject::MakeNewActionString(const BString2& text, const short* stackValues, StackElem* frame, short flags,
                                   unsigned int a, bool b)
{
    ObjectWorldServices& world = GetObjectWorldServices();
    if (InteractionHooks& hooks = GetInteractionHooks(); hooks.IsMenuInProgress())
        hooks.MakeNewMenuItem(text, stackValues, frame, flags, a, b);
    else if (world.IsMenuInProgress())
        world.MakeNewMenuItem(text, stackValues, frame, flags, a, b);
    else if (TreeTav::IsExecutingInMainTav() && IsPersonObject())
        SetCurrentActionText(text);
}

// Modes 0 and 1 get their answer within one call. Modes 2 and 3 set primitiveState to 1 and return
// kPrimContinue, so the node is entered again and answers from the last result. That resume test
// must stay ahead of everything else, or the second entry would start the tree again.
int cXObject::TryCallNamedTree(StackElem* frame, XPrimParam* params)
{
    if (!frame)
        return RaiseTreeError(kErrNamedCall);
    // The tree this node pushed has returned.
    if (frame->primitiveState == 1)
        return GetLastResult() ? kPrimTrue : kPrimFalse;

    const XPrimParam& block = Block(params);
    const unsigned short setId = static_cast<unsigned short>(block.GetShort(0));
    const short scope = block.GetShort(1);
    const int index = block.bytes[4];
    const unsigned char mode = block.bytes[5];

    Behavior* behavior = frame->behavior;
    const unsigned int privateNs = behavior ? behavior->GetNamespaceID() : kNoObjectFile;
    const unsigned int semiNs = behavior ? behavior->GetSemiGlobalNamespaceID() : kNoObjectFile;
    unsigned int first = kNoObjectFile;
    unsigned int second = kNoObjectFile;
    bool hasSecond = false;
    // Scopes 1 to 3 name one namespace and have no fallback. Any other scope follows the class of
    // the running tree: a private tree looks in its private file and then the semi-global one, a
    // semi-global tree the other way round, and a tree of another class raises an error.
    switch (scope)
    {
    case 1:
        first = Behavior::GetGlobNamespaceID();
        break;
    case 2:
        first = semiNs;
        break;
    case 3:
        first = privateNs;
        break;
    default:
        switch (Behavior::GetTreeClass(frame->GetTreeID()))
        {
        case Behavior::kPrivateClass:
            first = privateNs;
            second = semiNs;
            hasSecond = true;
            break;
        case Behavior::kSemiGlobalClass:
            first = semiNs;
            second = privateNs;
            hasSecond = true;
            break;
        default:
            return RaiseTreeError(kErrNamedCall);
        }
        break;
    }

    bool missing = true;
    BString name = GetTreeName(first, setId, index, &missing);
    // The second lookup overwrites the flag, so it describes the last namespace tried.
    if (name.length() == 0 && hasSecond)
        name = GetTreeName(second, setId, index, &missing);
    if (name.length() == 0)
    {
        // A missing name normally just answers false. It becomes an error only if the set itself
        // was missing and TreeTav is set to break on that.
        if (missing && TreeTav::BreakOnCallTreeStringFailure())
            return RaiseTreeError(kErrNoNameTable);
        return kPrimFalse;
    }

    cXObject* stackObject = GetObjectFromID(frame->stackObject);
    // Mode 3 finds its behavior by the GUID in the temps, so it alone can run without a stack
    // object.
    if (!stackObject && mode != 3)
        return RaiseTreeError(kErrNoStackObjectData);

    switch (mode)
    {
    case 0:
    case 1:
    {
        Behavior* own = stackObject->GetBehavior();
        // Tree ID 0 stands for "no such name", and an object without a behavior is treated the
        // same way.
        const short tree = own ? own->GetTreeIDByName(name.c_str()) : 0;
        if (tree == 0)
            return kPrimFalse;
        // Both modes run the stack object's tree with the stack object's ID. They differ only in
        // the machine that executes it: this object in mode 0, the stack object in mode 1.
        TreeTav* machine = mode == 0 ? static_cast<TreeTav*>(this) : stackObject;
        return machine->RunCheckTree(own, stackObject->GetID(), tree, nullptr) ? kPrimTrue : kPrimFalse;
    }
    case 2:
    {
        Behavior* own = stackObject->GetBehavior();
        const short tree = own ? own->GetTreeIDByName(name.c_str()) : 0;
        if (tree == 0)
            return kPrimFalse;
        if (!GosubObjectTree(stackObject, nullptr, tree, false, false))
            return kPrimFalse;
        // The resume word is set only once the call has been pushed, so a failed call leaves the
        // node fresh.
        frame->primitiveState = 1;
        return kPrimContinue;
    }
    case 3:
    {
        // Temp 6 is the high half and temp 7 the low half: 0x1234 and 0xABCD give 0x1234ABCD.
        // Without the unsigned short casts a negative low half would be sign-extended and
        // overwrite the high half with ones.
        const unsigned int guid = (static_cast<unsigned int>(static_cast<unsigned short>(mTemps[6])) << 16) |
                                  static_cast<unsigned short>(mTemps[7]);
        Behavior* other = GetKindBehavior(guid);
        if (!other)
            return RaiseTreeError(kErrNamedCall);
        if (other->GetTreeIDByName(name.c_str()) == 0)
            return kPrimFalse;
        if (RunTree(other, mID, name.c_str(), nullptr) == 0)
            return kPrimFalse;
        // The node runs again at once and answers from its resume word.
        frame->primitiveState = 1;
        // The tree has already run and succeeded, so the result is set here for the second entry
        // to report as true.
        mLastResult = true;
        return kPrimContinue;
    }
    default:
        return RaiseTreeError(kErrNamedCall);
    }
}

// One node has two forms. With flag 0x04 clear it schedules a tree on the object; with it set, it
// schedules an interaction for a person and needs the extra checks further down. In both, the
// alarm gets the same due time twice.
int cXObject::TryAddTreeAlarm(StackElem* frame, XPrimParam* params)
{
    const XPrimParam& block = Block(params);
    const unsigned char flags = block.bytes[1];
    const bool fromLocals = (flags & 0x02) != 0;
    if (!frame)
        return RaiseTreeError(kErrFrameIndex);
    // A parameter or local of the frame; false after raising the error.
    auto readSlot = [&](unsigned char index, short* out) {
        // The one flag covers both slots this node reads, so the object and the person come either
        // both from locals or both from parameters.
        const int count = fromLocals ? frame->numLocals : frame->numParams;
        const short* cells = fromLocals ? frame->locals : frame->params;
        if (index >= count || !cells)
        {
            RaiseTreeError(fromLocals ? short{kErrLocalIndex} : short{kErrFrameIndex});
            return false;
        }
        *out = cells[index];
        return true;
    };

    short objectId = 0;
    if (!readSlot(block.bytes[0], &objectId))
        return kPrimError;
    short treeId = block.GetShort(5);
    if (flags & 0x01)
    {
        // The unsigned cast turns a negative index into a large one, so the single upper bound
        // rejects both ends.
        const unsigned short temp = static_cast<unsigned short>(treeId);
        if (temp >= kTempCount)
            return RaiseTreeError(kErrTempIndex);
        treeId = mTemps[temp];
    }
    cXObject* object = LeaderOf(GetObjectFromID(objectId));
    if (!object)
        return RaiseTreeError(kErrNoObject);
    AlarmManager* alarms = GetAlarmManager();

    GameTime due = GameTime::Now();
    if ((flags & 0x04) == 0)
    {
        due.AddTime(0, 0, block.bytes[6], block.bytes[7], block.bytes[8], block.bytes[9]);
        // Without an alarm manager nothing is scheduled, yet the node still succeeds.
        if (alarms)
            alarms->AddTreeAlarm(false, due, due, object->GetID(), treeId);
        return kPrimTrue;
    }

    ITreeTable* table = object->GetTreeTab();
    if (!table)
        return RaiseTreeError(kErrNoTreeTable);
    // In this form treeId is an index into the object's tree table, not a tree ID, and it is
    // checked now instead of when the alarm comes due.
    if (!table->GetEntryByIndex(treeId))
        return RaiseTreeError(kErrEntryMissing);
    short personId = 0;
    if (!readSlot(block.bytes[4], &personId))
        return kPrimError;
    cXObject* person = GetObjectFromID(personId);
    // A person who no longer exists is not an error: the node succeeds and adds no alarm.
    if (!person)
        return kPrimTrue;
    if (!person->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    const unsigned char code = block.bytes[3];
    // Code 0 is stricter here than in TryPushAction: a runner that is not a person is refused,
    // where PriorityOfCode alone would give 1.
    if (code == 0 && !IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    const int priority = PriorityOfCode(code, this);
    if (priority < 0)
        return RaiseTreeError(kErrPriority);
    short iconObject = 0;
    if (flags & 0x08)
    {
        const unsigned char iconIndex = block.bytes[2];
        if (iconIndex >= frame->numLocals || !frame->locals)
            return RaiseTreeError(kErrLocalIndex);
        iconObject = frame->locals[iconIndex];
    }
    due.AddTime(0, block.bytes[5], block.bytes[6], block.bytes[7], block.bytes[8], block.bytes[9]);
    // The record holds IDs and plain values, not pointers, because the objects may be gone by the
    // due time. The object's ID is that of the leader, which can differ from the one read from the
    // frame.
    InteractionAlarmParam record;
    record.personId = personId;
    record.entryIndex = treeId;
    record.objectId = object->GetID();
    record.priority = static_cast<short>(priority);
    // The fifth value: the alarm's interaction takes it as its stack object.
    record.stackObjectId = iconObject;
    record.continuation = (flags & 0x10) != 0;
    record.pushToHead = (flags & 0x40) != 0;
    record.runAsSub = (flags & 0x80) != 0;
    record.carryNameOver = (flags & 0x20) != 0;
    if (alarms)
        alarms->AddInteractionAlarm(false, due, due, record);
    return kPrimTrue;
}
