// The iterator of the tree language: the element after the one a target
// operand holds, of one of seventeen kinds (objects, persons, parts of a
// group, neighbours of an object, careers, houses, inventory items, foods),
// optionally only among the objects of one lot.
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/primitives/SetToNextObjectSearch.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/TreeWalkServices.h"

#include <algorithm>

namespace
{

enum SetToNextError : short
{
    kErrLocalIndex = 8,
    kErrNoCentre = 10,
    kErrBadKind = 30,
    kErrNoCurrent = 51,
    kErrNoRecord = 56,
    kErrNoInventory = 77,
};

// The low five bits of operand byte 4. They can hold up to 31, so 17 to 31 can arrive and end in
// kErrBadKind.
enum SearchKind : int
{
    kAnyObject = 0,
    kPerson = 1,
    kNonPerson = 2,
    kGroupPart = 3,
    kOfType = 4,
    kNeighbor = 5,
    kField59 = 6,
    kNeighborOfType = 7,
    kSameTile = 8,
    kAdjacent = 9,
    kCareer = 10,
    kHouse = 11,
    kInventoryItem = 12,
    kOutOfWorld = 13,
    kFood = 14,
    kSpawned = 15,
    kSpawnedOfFamily = 16,
    // Must stay equal to the highest kind: the lot-limited search lets through only kinds up to
    // this one.
    kLastKind = 16,
};

constexpr int kDataField59 = 59;

// The tile steps of the adjacent-object walk, in its order.
constexpr int kAdjacentX[4] = {1, 0, -1, 0};
// Read in step with kAdjacentX: +x, +y, -x, then -y.
constexpr int kAdjacentY[4] = {0, 1, 0, -1};

// The tree's first parameter. Without one it is 0, so the walk then matches objects whose field 59
// is 0.
short FrameParam0(const StackElem* frame)
{
    return frame && frame->params && frame->numParams > 0 ? frame->params[0] : 0;
}

// Each temp goes through unsigned short first, so a negative low half isn't sign-extended over the
// high one: high 0x1234 and low -1 give 0x1234FFFF.
unsigned int GuidFromTemps(cXObject* self, int high, int low)
{
    return static_cast<unsigned int>(static_cast<unsigned short>(self->GetTemp(high))) << 16 |
           static_cast<unsigned short>(self->GetTemp(low));
}

// Where the last lot search found its object: the next call from that
// object resumes there instead of passing over every object before it. The
// list is only compared, never read, until it is one of the lot's lists.
struct ResumePoint
{
    const std::vector<cXObject*>* list = nullptr;
    std::size_t listIndex = 0;
    std::size_t index = 0;
    short id = 0;
};
// One point shared by all lot walks. When two walks alternate, each overwrites the other's point
// and the next call falls back to a full pass, which costs time but gives the same answer.
ResumePoint sResume;

} // namespace

// Decides whether an object counts for the kind in a lot search. Kinds without a case never match,
// so a lot-limited walk over them ends with nothing found.
bool SetToNextObjectSearch::Test(cXObject* object) const
{
    const bool lead = !mSkipNonLeads || object->IsInteractionTile(true);
    switch (mKind)
    {
    case kAnyObject:
        return lead;
    case kPerson:
        return object->IsPersonObject();
    case kNonPerson:
        return !object->IsPersonObject();
    case kOfType:
        // A null type matches nothing, so a GUID that resolves to no selector ends the walk.
        return mpType && object->GetSelector() == mpType && lead;
    case kNeighbor:
    case kNeighborOfType:
        return true;
    case kField59:
        return object->GetData(kDataField59) == FrameParam0(mpFrame) && lead;
    case kOutOfWorld:
        return !object->IsInWorld();
    case kSpawnedOfFamily:
    {
        TreeWalkServices& walk = GetTreeWalkServices();
        cXObject* selected = GetObjectWorldServices().GetSelectedPerson();
        // Family 0 stands for none. With nobody selected no person matches, not even one whose own
        // number is 0.
        const int family = selected ? walk.GetFamilyNumber(selected) : 0;
        return object->IsPersonObject() && family != 0 && walk.GetFamilyNumber(object) == family;
    }
    default:
        return false;
    }
}

// Returns the first match strictly after the current object. With ids 5, 9, 12 and current 9, 5 is
// passed over, 9 sets the started flag, and 12 is the first one tested.
bool SetToNextObjectSearch::SearchFrom(const std::vector<cXObject*>* list, std::size_t from)
{
    for (std::size_t i = from; i < list->size(); ++i)
    {
        // Lists may hold null slots.
        cXObject* object = (*list)[i];
        if (!object)
            continue;
        if (!mStarted)
        {
            // The current object itself is skipped as well. If it is the last in its list, the
            // flag stays set and the next list is tested from its first object.
            mStarted = object->GetID() == mCurrent;
            continue;
        }
        if (Test(object))
        {
            mpFound = object;
            mpFoundList = list;
            mFoundIndex = i;
            return true;
        }
    }
    return false;
}

bool FindObjectListIf(LogicalLot* lot, SetToNextObjectSearch& search)
{
    // Kept between calls: a walk asks for the lists once a step.
    static std::vector<const std::vector<cXObject*>*> lists;
    // The vector outlives the call; clearing drops the old pointers but keeps the storage.
    lists.clear();
    GetTreeWalkServices().GetObjects(lot, lists);
    std::size_t first = 0;
    std::size_t from = 0;
    // An object stands in one list at most, so when the current object is
    // where the last search left it, every object before it would only be
    // passed over.
    const std::size_t k = sResume.listIndex;
    // Each test guards the next: list index, then list identity, then slot index, then a non-null
    // slot, and last the id, which fails if another object now stands there. Any mismatch leaves
    // the ordinary pass from the first list.
    if (!search.mStarted && sResume.id == search.mCurrent && k < lists.size() && lists[k] == sResume.list &&
        sResume.index < lists[k]->size() && (*lists[k])[sResume.index] &&
        (*lists[k])[sResume.index]->GetID() == search.mCurrent)
    {
        first = k;
        // The search begins one past the current object, so it won't meet it; the started flag has
        // to be set by hand.
        from = sResume.index + 1;
        search.mStarted = true;
    }
    for (std::size_t at = first; at < lists.size(); ++at)
    {
        // The resume index belongs to the first list searched; later lists start at 0.
        if (search.SearchFrom(lists[at], at == first ? from : 0))
        {
            // The caller writes this id to its target, so the next step of the same walk arrives
            // with it as current and can resume here.
            sResume = {lists[at], at, search.mFoundIndex, search.mpFound->GetID()};
            return true;
        }
    }
    // The walk is over, so nothing is left to resume.
    sResume = {};
    return false;
}

// Reads the current element from the target operand, works out the lot limit and the type, then
// lets one of three paths find the next element: the neighbour-of-type loop, the lot search or the
// switch. kPrimTrue means the target holds the next element and kPrimFalse that there is none.
// What the target holds after kPrimFalse depends on the kind: some walks write 0, others leave it
// unchanged.
int cXObject::TrySetToNext(StackElem* frame, XPrimParam* params)
{
    // A missing block reads as zeros: any object, no lot limit, and the frame's stack-object id as
    // target.
    static const XPrimParam kZeros{};
    const SetToNextParam param(params ? *params : kZeros);
    const short scope = param.GetTargetOwner();
    const short index = param.GetTargetData();
    const short* ref = nullptr;
    float* floatRef = nullptr;
    short current = 0;
    // Frame cells are looked up first; other operands go through InterpValue. Either way ref ends
    // up at the cell that will be written.
    if (short* cell = FindFrameCell(scope, index))
        current = *(ref = cell);
    else if (InterpValue(scope, index, &ref, &floatRef, &current, nullptr) != kPrimTrue)
        return kPrimError;
    // A value with no short cell behind it can't take the result, so it is refused before the
    // search.
    if (!ref)
        return RaiseTreeError(kErrNotWritable);
    // The frame cell is looked up again at each write and used directly only if it is still the
    // one read at the start; otherwise the write goes through InterpWriteValue.
    auto write = [&](short value) {
        if (short* cell = FindFrameCell(scope, index); cell && cell == ref)
            *cell = value;
        else
            InterpWriteValue(scope, index, &ref, value);
    };

    TreeWalkServices& walk = GetTreeWalkServices();
    ObjectModule* registry = ObjectModule::Get();
    const int kind = param.GetSearchType();
    // The out-of-world walk ignores the leads-only flag.
    const bool skip = param.GetSkipNonLeads() && kind != kOutOfWorld;

    // Kept apart from lot: limited with a null lot means that a limit was asked for but no lot was
    // found, which must end in false and not in a search of everything.
    bool limited = false;
    LogicalLot* lot = nullptr;
    switch (param.GetLotLimit())
    {
    case 1:
        limited = true;
        lot = walk.GetLotAt(GetLocationVec());
        break;
    case 2:
        // The house number is a person's, so this limit needs a person as the running object.
        if (!IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        limited = true;
        lot = walk.GetLogicalLotFromID(walk.GetHouseNumber(this));
        break;
    case 3:
    {
        const short* lotRef = nullptr;
        short lotId = 0;
        if (InterpValue(param.GetSpecificLotTargetOwner(), param.GetSpecificLotTargetData(), &lotRef, nullptr, &lotId,
                        nullptr) != kPrimTrue)
            return kPrimError;
        limited = true;
        lot = lotRef ? walk.GetLogicalLotFromID(lotId) : nullptr;
        break;
    }
    default:
        break;
    }

    ObjSelector* type = nullptr;
    if (kind == kOfType || kind == kNeighborOfType)
    {
        // Temp 1 holds the high half here and temp 2 the low half; the inventory walk takes them
        // the other way round.
        const unsigned int guid = param.GetGUIDFromTemps() ? GuidFromTemps(this, 1, 2) : param.GetGUID();
        if (kind == kOfType)
            if (ObjectFolder* folder = GetObjectFolder())
                type = folder->GetSelectorByGUID(static_cast<int>(guid));
        if (kind == kNeighborOfType)
        {
            // The kind of every visited record is compared by GUID.
            for (;;)
            {
                if (limited && !lot)
                    return kPrimFalse;
                const short next = walk.GetNextNeighborID(current);
                // Each visited id is written, including ones then rejected, so on success the
                // target already holds the match and at the end it holds 0.
                write(next);
                if (next == 0)
                    return kPrimFalse;
                current = next;
                cXObject* person = walk.GetNeighborPerson(next);
                ObjSelector* kindOf = walk.GetNeighborSelector(next);
                // A neighbour with no person object has no location to compare, so a lot limit
                // passes it over.
                if (limited && (!person || walk.GetLotAt(person->GetLocationVec()) != lot))
                    continue;
                if (kindOf && kindOf->GetGUID() == guid)
                    return kPrimTrue;
            }
        }
    }

    // kNeighbor filters by lot in its own loop below, and unknown kinds go on to kErrBadKind.
    if (limited && kind != kNeighbor && kind <= kLastKind)
    {
        if (!lot)
            return kPrimFalse;
        // Current 0, negative or past the registry starts at once.
        const bool started =
            current < 1 || !registry || current > static_cast<short>(std::min(registry->GetNumObjects(), 0x7FFF));
        // The registry count is capped at 0x7FFF before its cast to short; a count of 40000 would
        // otherwise turn negative and make each step start the walk over.
        SetToNextObjectSearch search(started, current, kind, skip, type, frame, this);
        if (FindObjectListIf(lot, search))
        {
            write(search.mpFound->GetID());
            return kPrimTrue;
        }
        // With 0 in the target, the next call starts a new walk at the lot's first object.
        write(0);
        return kPrimFalse;
    }

    switch (kind)
    {
    case kAnyObject:
    case kNonPerson:
    case kField59:
    case kOutOfWorld:
    {
        if (!registry)
            return kPrimFalse;
        cXObject* at = registry->GetFirstXObject();
        // Zero starts at the first object. An id that no longer resolves ends the walk instead of
        // restarting it, since its place in the chain is lost.
        if (current != 0)
        {
            cXObject* from = GetObjectFromID(current);
            if (!from)
                return kPrimFalse;
            at = from->GetNextObject();
        }
        for (; at; at = at->GetNextObject())
        {
            const bool lead = !skip || at->IsInteractionTile(true);
            bool match = false;
            if (kind == kAnyObject)
                match = lead;
            else if (kind == kNonPerson)
                match = at->GetType() != kTypePerson && lead;
            else if (kind == kField59)
                match = at->GetData(kDataField59) == FrameParam0(frame) && lead;
            else
                match = at->IsInWorld();
            if (match)
            {
                write(at->GetID());
                return kPrimTrue;
            }
        }
        // The target isn't written here, so it still holds the last object found.
        return kPrimFalse;
    }
    case kPerson:
    case kSpawned:
    {
        // The service gives 0 after the last person; writing it ends the walk and also sets the
        // target up for a new one.
        const short next = kind == kPerson ? walk.GetNextTavID(current) : walk.GetNextSpawnedTavID(current);
        write(next);
        return next != 0 ? kPrimTrue : kPrimFalse;
    }
    case kGroupPart:
    {
        cXObject* start = GetObjectFromID(current);
        if (!start)
        {
            write(0);
            return kPrimFalse;
        }
        auto* group = dynamic_cast<cXMTObject*>(start);
        // An object that isn't in a group of several tiles counts as its own next part: the result
        // is true and the id stays the same.
        if (!group || !group->IsReallyMultiTile())
        {
            write(start->GetID());
            return kPrimTrue;
        }
        cXMTObject* part = group;
        do
        {
            cXMTObject* next = part->GetNextMultiTileObject();
            // The walk is a ring: from the last part it goes on to the first, so in a group A, B,
            // C the part after C is A.
            part = next ? next : part->GetFirstMultiTileObject();
            if (!part)
            {
                write(0);
                return kPrimFalse;
            }
            // Back at the start with only leads asked for: the start is the
            // group's one lead, and there is no next one.
            if (skip && part == group)
                break;
            if (!skip || part->IsInteractionTile(false))
            {
                write(part->GetID());
                return kPrimTrue;
            }
        } while (part != group);
        // Only the leads-only walk gets here, because without that flag the first step always
        // returns. The target is left unchanged.
        return kPrimFalse;
    }
    case kOfType:
    {
        const int count = registry ? registry->GetNumObjects() : 0;
        // Object ids are slot numbers plus one, so current used as a slot is already the one after
        // it: id 3 sits in slot 2 and the scan starts at slot 3. The unsigned comparison sends 0,
        // negative and too large ids back to slot 0, while the last id starts at count and so ends
        // the walk.
        const int start = static_cast<unsigned int>(current - 1) >= static_cast<unsigned int>(count) ? 0 : current;
        // An unresolved type stops the loop before its first slot, and the target becomes 0.
        for (int slot = start; type && slot < count; ++slot)
        {
            cXObject* object = registry->GetObject(slot);
            if (object && object->GetSelector() == type && (!skip || object->IsInteractionTile(true)))
            {
                write(static_cast<short>(slot + 1));
                return kPrimTrue;
            }
        }
        write(0);
        return kPrimFalse;
    }
    case kNeighbor:
    {
        if (limited && !lot)
            return kPrimFalse;
        for (;;)
        {
            const short next = walk.GetNextNeighborID(current);
            write(next);
            if (next == 0)
                return kPrimFalse;
            // Without a limit the first neighbour is the answer; with one, the loop goes on until
            // one stands on the lot or the ids run out.
            if (!limited)
                return kPrimTrue;
            cXObject* person = walk.GetNeighborPerson(next);
            if (person && walk.GetLotAt(person->GetLocationVec()) == lot)
                return kPrimTrue;
            current = next;
        }
    }
    case kSameTile:
    {
        // The current object supplies the tile, so this walk can't start from 0; an id that names
        // no object is an error, not an end.
        if (current == 0)
            return kPrimFalse;
        cXObject* from = GetObjectFromID(current);
        if (!from)
            return RaiseTreeError(kErrNoCurrent);
        if (!from->IsInWorld())
            return kPrimFalse;
        std::vector<cXObject*> here;
        // The tile's objects are copied to a vector so that the walk can wrap round.
        ObjectIterator it;
        for (it.init(from->GetCTilePt(), 0); *it; ++it)
            here.push_back(*it);
        std::size_t at = 0;
        while (at < here.size() && here[at] != from)
            ++at;
        // A full turn from the object after the current one back to it.
        for (std::size_t step = 1; step <= here.size(); ++step)
        {
            // With A, B, C on the tile and B current, the order is C, A, B. Without the leads-only
            // flag B itself can be the answer, so an object alone on its tile finds itself.
            cXObject* object = here[(at + step) % here.size()];
            if (object == from && skip)
                return kPrimFalse;
            if (object->GetLevel() != from->GetLevel() || (skip && !object->IsInteractionTile(true)))
                continue;
            write(object->GetID());
            return kPrimTrue;
        }
        return kPrimFalse;
    }
    case kAdjacent:
    {
        const int local = param.GetLocalIndex();
        if (!frame || !frame->locals || local >= frame->numLocals)
            return RaiseTreeError(kErrLocalIndex);
        // The centre comes from a local and stays fixed, while the target operand moves round it.
        cXObject* centre = GetObjectFromID(frame->locals[local]);
        if (!centre)
            return RaiseTreeError(kErrNoCentre);
        const CTilePt middle = centre->GetCTilePt();
        int direction = 0;
        if (cXObject* from = GetObjectFromID(current))
        {
            // The direction after the one the current object lies in.
            const CTilePt tile = from->GetCTilePt();
            // An object one step in +y matches d = 1, so the walk goes on at direction 2, which is
            // -x. One in -y gives 4 and ends the walk. A current object that isn't on one of the
            // four tiles leaves direction at 0.
            for (int d = 0; d < 4; ++d)
                if (tile.GetX() - middle.GetX() == kAdjacentX[d] && tile.GetY() - middle.GetY() == kAdjacentY[d])
                    direction = d + 1;
        }
        WorldGrid& world = GetWorldGrid();
        for (; direction < 4; ++direction)
        {
            const CTilePt tile(static_cast<short>(middle.GetX() + kAdjacentX[direction]),
                               static_cast<short>(middle.GetY() + kAdjacentY[direction]), middle.GetLevel());
            // Tiles past the edge of the grid are passed over before the registry is asked about
            // them.
            if (world.OutOfGrid(tile) || !registry)
                continue;
            // The object registered for the tile is tried first and must share the centre's room.
            // The tile's other objects follow, with this one left out so that it isn't considered
            // twice.
            cXObject* root = GetObjectFromID(registry->GetTileObjectID(tile));
            if (root && root->GetData(kFieldRoom) == centre->GetData(kFieldRoom) &&
                (!skip || root->IsInteractionTile(true)))
            {
                write(root->GetID());
                return kPrimTrue;
            }
            ObjectIterator it;
            for (it.init(tile, 0); *it; ++it)
            {
                cXObject* object = *it;
                if (object == root || object->GetLevel() != middle.GetLevel() ||
                    (skip && !object->IsInteractionTile(true)))
                    continue;
                write(object->GetID());
                return kPrimTrue;
            }
        }
        return kPrimFalse;
    }
    case kCareer:
    {
        if (!walk.HasCareerData())
            return kPrimFalse;
        const int count = walk.GetNumCareers();
        int at = 0;
        while (at < count && walk.GetCareerIDByIndex(at) != current)
            ++at;
        // A current value that is no career's ID starts at the first career, so a tree can begin
        // with any such value.
        if (at == count)
        {
            if (count == 0)
                return kPrimFalse;
            write(static_cast<short>(walk.GetCareerIDByIndex(0)));
            return kPrimTrue;
        }
        // After the last career the walk ends with the target unchanged, so another call gives
        // false again.
        if (at + 1 >= count)
            return kPrimFalse;
        write(static_cast<short>(walk.GetCareerIDByIndex(at + 1)));
        return kPrimTrue;
    }
    case kHouse:
    {
        const int count = walk.GetNumNeighborHouses();
        if (count == 0)
            return kPrimFalse;
        // Zero asks for the first house.
        if (current == 0)
        {
            write(static_cast<short>(walk.GetNeighborHouseByIndex(0)));
            return kPrimTrue;
        }
        for (int at = 0; at < count; ++at)
            if (walk.GetNeighborHouseByIndex(at) == current)
            {
                // Houses form a ring: with 4, 7 and 9, the one after 9 is 4. From a listed house
                // this always succeeds, so a tree has to notice for itself when it is back where
                // it began.
                write(static_cast<short>(walk.GetNeighborHouseByIndex((at + 1) % count)));
                return kPrimTrue;
            }
        return kPrimFalse;
    }
    case kInventoryItem:
    {
        // The inventory is that of the frame's stack object, not of the running object.
        cXObject* holder = frame ? GetObjectFromID(frame->stackObject) : nullptr;
        if (!holder)
            return RaiseTreeError(kErrNoStackObjectData);
        TreeWalkServices::InventoryLookup lookup = TreeWalkServices::InventoryLookup::kFound;
        // The selection is the same two bits of byte 4 that other kinds read as GUID-from-temps
        // and leads-only: 0x4C is kind 12 with selection 2.
        InventoryItems* items = walk.GetInventory(holder, param.GetInventorySelection(), lookup);
        // Having no household is an ordinary end of the walk; a missing record or inventory is an
        // error.
        if (lookup == TreeWalkServices::InventoryLookup::kNoHousehold)
            return kPrimFalse;
        if (lookup == TreeWalkServices::InventoryLookup::kNoRecord)
            return RaiseTreeError(kErrNoRecord);
        if (!items || lookup != TreeWalkServices::InventoryLookup::kFound)
            return RaiseTreeError(kErrNoInventory);
        // The target holds an item index and the search begins one past it, so a walk starts from
        // -1. Temp 2 is the high half of the GUID and temp 1 the low.
        const int next = walk.GetObjectItemIndex(items, GuidFromTemps(this, 2, 1), current + 1);
        if (next < 0 || next >= 0xFFFF)
            return kPrimFalse;
        write(static_cast<short>(next));
        return kPrimTrue;
    }
    case kFood:
    {
        const FoodResultTable foods;
        if (!foods.IsValid() || foods.Count() == 0)
            return kPrimFalse;
        unsigned int row = 0;
        // Here -1 asks for the first row; 0 is looked up like any other food ID.
        if (current != -1)
        {
            const int at = foods.FindFood(current);
            // An unknown food ends the walk just as the last row does, with the target unchanged.
            if (at < 0 || static_cast<unsigned int>(at) + 1 >= foods.Count())
                return kPrimFalse;
            row = static_cast<unsigned int>(at) + 1;
        }
        write(foods.GetFoodID(row));
        return kPrimTrue;
    }
    case kSpawnedOfFamily:
    {
        cXObject* selected = GetObjectWorldServices().GetSelectedPerson();
        // With nobody selected the family is 0 and nobody can match, so the loop runs through the
        // spawned persons and leaves 0 in the target.
        const int family = selected ? walk.GetFamilyNumber(selected) : 0;
        for (;;)
        {
            const short next = walk.GetNextSpawnedTavID(current);
            // Written before the family test, so a match is already in the target when the loop
            // returns.
            write(next);
            if (next == 0)
                return kPrimFalse;
            cXObject* person = GetObjectFromID(next);
            if (person && family != 0 && walk.GetFamilyNumber(person) == family)
                return kPrimTrue;
            current = next;
        }
    }
    default:
        return RaiseTreeError(kErrBadKind);
    }
}
