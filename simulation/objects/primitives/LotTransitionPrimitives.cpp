// Moving persons between lots, listening for controller input: two small
// primitives of the instruction set.
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/TreeWalkServices.h"

namespace
{
// Takes persons from one lot to another and registers objects that listen for controller input. A
// lot transition has two halves, told apart by byte 2 of the block: leaving settles who travels,
// saves some globals and starts the move, and arriving puts the travellers' ids into temps 0 to 5.
// The halves are linked by the transition type kept in the shell services and by field 43 of each
// person's data. The listener primitive checks its objects first, then adds or removes entries in
// the simulator.
constexpr int kTravellingFrom = 43;
constexpr int kTransitionID = 46;
constexpr int kArrivingTemps = 6;
constexpr int kLotTransitionType = 3;
constexpr int kLoneTravellerTransitionType = 4;
// Simulator globals copied into neighbourhood variables 21 to 25.
constexpr int kCopiedGlobals[] = {0, 1, 5, 7, 8};
constexpr int kFirstCopyVariable = 21;

constexpr short kErrListener = 23;
constexpr short kErrListenerPerson = 28;
constexpr short kErrNoInputTree = 101;
constexpr int kInputEntry = 33;

short* PersonData(Neighbor* record)
{
    return record ? GetObjectTownServices().GetRecordPersonData(record) : nullptr;
}

// The controller command of an event number.
std::uint32_t InputCommand(int event)
{
    // Events 1 and 2 give 5 and 6, events 3 to 6 give 1 to 4, and any other number gives 0. The
    // listener calls pass the event number along with the command.
    switch (event)
    {
    case 1:
        return 5;
    case 2:
        return 6;
    case 3:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        return 0;
    }
}
} // namespace

int cXObject::TryLotTransition(StackElem*, XPrimParam* params)
{
    ObjectTownServices& town = GetObjectTownServices();
    ObjectShellServices& shell = GetObjectShellServices();
    TreeWalkServices& walk = GetTreeWalkServices();
    // Unpacks a one-byte operand into scope and index, then reads its value.
    auto read = [this](unsigned char packed, short* value) {
        short scope = 0;
        short index = 0;
        GetShortComboValue(packed, &scope, &index);
        return InterpValue(scope, index, nullptr, nullptr, value, nullptr) == kPrimTrue;
    };

    if (params->bytes[2] != 0)
    {
        // Cleared first, so unused temps read 0 and a tree can tell where the list of travellers
        // ends.
        for (int i = 0; i < kArrivingTemps; ++i)
            SetTemp(i, 0);
        if (shell.GetTransitionType() == kLoneTravellerTransitionType)
        {
            SetTemp(0, shell.GetTransitioningNeighborID());
        }
        else
        {
            int found = 0;
            // Ids are walked until 0 comes back or six travellers are found; a seventh is left
            // out. With two travellers, temps 0 and 1 hold their ids and 2 to 5 stay 0.
            for (short id = walk.GetNextNeighborID(0); id != 0 && found < kArrivingTemps;
                 id = walk.GetNextNeighborID(id))
            {
                const short* data = PersonData(town.GetRecordByPersonID(id));
                if (data && data[kTravellingFrom] != 0)
                    SetTemp(found++, id);
            }
        }
        if (const short selected = shell.GetSelectedNeighborID())
            shell.SetGameDataSelectedNeighborID(selected);
        return kPrimTrue;
    }

    short destination = 0;
    if (!read(params->bytes[0], &destination))
        return kPrimError;
    // The traveller is the person in temp 0, else the selected neighbor, else the player's primary
    // one. The last is tried only when no neighbor is selected, not when the selected one has no
    // record.
    Neighbor* traveller = GetTemp(0) != 0 ? town.GetRecordByPersonID(GetTemp(0)) : nullptr;
    if (!traveller)
    {
        if (const short selected = shell.GetSelectedNeighborID())
        {
            shell.SetGameDataSelectedNeighborID(selected);
            traveller = town.GetRecordByPersonID(selected);
        }
        else
        {
            traveller = town.GetRecordByPersonID(shell.GetPlayerPrimaryNeighborID());
        }
    }
    for (short id = walk.GetNextNeighborID(0); id != 0; id = walk.GetNextNeighborID(id))
    {
        Neighbor* record = town.GetRecordByPersonID(id);
        // Field 43 is what the arriving half searches for, so marks left on others would bring
        // them along. The traveller's own field is not touched.
        if (record && record != traveller)
            town.SetRecordPersonData(record, kTravellingFrom, 0);
    }
    const short* data = PersonData(traveller);
    // Without a traveller or person data the transition id is 0.
    const short transitionId = data ? data[kTransitionID] : static_cast<short>(0);
    short kind = 0;
    if (!read(params->bytes[1], &kind))
        return kPrimError;
    if (const cSimulator* simulator = GetSimulator())
    {
        for (int i = 0; i < 5; ++i)
            if (short* variable = town.GetNeighborhoodVarRef(kFirstCopyVariable + i))
                *variable = simulator->GetGlobal(kCopiedGlobals[i]);
    }
    shell.SetTransitionType(kLotTransitionType);
    // Must come before TransitionToLot, while the current house number is still that of the lot
    // being left.
    shell.SetPreviousLot(shell.GetCurrentHouseNumber());
    TransitionToLot(destination, kind, transitionId);
    return kPrimTrue;
}

int cXObject::TryListenForInput(StackElem*, XPrimParam* params)
{
    const short listenerIndex = params->GetShort(0);
    const short personIndex = params->GetShort(1);
    const short personScope = params->bytes[4];
    const short listenerScope = params->bytes[5];
    const bool turnOffThis = (params->bytes[6] & 0x1) != 0;
    const bool turnOffAll = (params->bytes[6] & 0x2) != 0;
    const int event = params->bytes[7];

    // Reads an object id from an operand that must name a cell.
    auto readObject = [this](short scope, short index) -> cXObject* {
        const short* ref = nullptr;
        float* floatRef = nullptr;
        short id = 0;
        // A readable value with no cell behind it is refused as well.
        if (InterpValue(scope, index, &ref, &floatRef, &id, nullptr) != kPrimTrue || !ref)
            return nullptr;
        return GetObjectFromID(id);
    };
    cXObject* listener = readObject(listenerScope, listenerIndex);
    if (!listener)
        return RaiseTreeError(kErrListener);
    // The listener needs a tree at entry 33; this is checked for turning off too.
    if (listener->GetTreeID(kInputEntry) == 0)
        return RaiseTreeError(kErrNoInputTree);
    cXObject* person = nullptr;
    // Turning off everything concerns the listener alone, so the person operand is not read and
    // may hold anything.
    if (!turnOffAll)
    {
        person = readObject(personScope, personIndex);
        if (!person || !person->IsPersonObject())
            return RaiseTreeError(kErrListenerPerson);
    }
    cSimulator* simulator = GetSimulator();
    const auto listenerId = static_cast<std::uint16_t>(listener->GetID());
    const auto personId = static_cast<std::uint16_t>(person ? person->GetID() : 0);
    const std::uint32_t command = InputCommand(event);
    // Tested first, so with both bits set only the single entry for person id 0 is removed.
    if (turnOffThis)
    {
        if (simulator)
            simulator->RemoveListener(listenerId, personId, command, static_cast<short>(event));
        return kPrimTrue;
    }
    if (turnOffAll)
    {
        // Turning off gives true even without a simulator, while adding gives false then.
        if (simulator)
            simulator->RemoveAllForListener(listenerId);
        return kPrimTrue;
    }
    if (!simulator || simulator->AddListener(listenerId, personId, command, static_cast<short>(event)) == 0)
        return kPrimFalse;
    return kPrimTrue;
}
