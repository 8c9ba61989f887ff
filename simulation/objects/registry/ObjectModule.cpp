/*
 * Holds the live simulation objects in a vector indexed by id minus one, with a small side array
 * for reserved ids, one status word per id, per-kind lists and a linked list that walks use.
 * Creation constructs an object, registers it under an id, then runs its set-up calls. Deletion
 * runs from KillObject through KillOutOfWorldObject to RemoveObject, which empties the cell before
 * the world services take the object. Ids are reused, so whatever remembers an id must drop it
 * when its object goes. Change counters are stamped on registration, removal, moves and tile
 * writes.
 */
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/base/common/KnownCast.h"

#include "foundation/math/EBound.h"
#include "foundation/text/Printf.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <algorithm>

namespace
{

// One count over every registry: a registry made where an earlier one stood
// never repeats the earlier one's count, so what was built from the earlier
// one's objects is not taken for its own.
unsigned int NextChange()
{
    // The increment comes first, so the first count handed out is 1.
    static unsigned int sChanges = 0;
    return ++sChanges;
}

} // namespace

namespace
{
// The low half of a status word is a signed 16-bit idle count; the high half holds the TavFlag
// bits.
constexpr unsigned int kStatusIdleMask = 0xFFFF;
constexpr int kFreshStatus = 0x0000FFFF; // idle -1, no person flags

// Removes every match and keeps the order of the rest; an absent item changes nothing. Callers
// with a SimObject list spell out T, because a cXObject pointer argument would make the deduction
// conflict.
template <typename T>
void EraseAll(std::vector<T>& list, T item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Gives null both for a null object and for one of another class, so callers test the result
// instead of the type first.
cXMTObject* AsMultiTile(cXObject* object)
{
    return dynamic_cast<cXMTObject*>(object);
}

// The range is half open: the id kFirstReservedID + kReservedCount is already outside it.
bool IsReservedId(int id)
{
    return id >= ObjectModule::kFirstReservedID && id < ObjectModule::kFirstReservedID + ObjectModule::kReservedCount;
}

// The ids of every part of a chain, lead first: deleting parts reshapes it.
std::vector<short> ChainIds(cXMTObject* lead)
{
    std::vector<short> ids;
    for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
        ids.push_back(part->GetID());
    return ids;
}
} // namespace

// The table is indexed by row first, then column. Negative world sizes are clamped to 0, since the
// cast to size_t would turn them into huge counts.
ObjectModule::ObjectModule()
{
    ObjectWorldServices& world = GetObjectWorldServices();
    const int rows = std::max(0, world.GetWorldRows());
    const int columns = std::max(0, world.GetWorldColumns());
    // Cells start at 0, an id GetXObjectFromID resolves to null.
    mpTiles = std::make_shared<TileTable>(static_cast<std::size_t>(rows),
                                          std::vector<short>(static_cast<std::size_t>(columns), 0));
    mTileTableId = NextChange();
    TilesChanged();
}

ObjectModule::~ObjectModule()
{
    Destroy();
    // Objects outside the registry vector (a failed Init never ran) are
    // still the registry's to end.
    while (mpHead)
    {
        cXObject* object = mpHead;
        // Unlink moves mpHead on, which is what ends this loop; it must come before the hand-over,
        // after which the object may be gone.
        Unlink(object);
        GetObjectWorldServices().RemoveDeletedObject(object);
    }
    // Cleared only while it still names this registry, so another one already installed in its
    // place stays.
    if (GetObjectModule() == this)
        SetObjectModule(nullptr);
}

ObjectModule* ObjectModule::Get()
{
    return KnownCast<ObjectModule>(GetObjectModule());
}

// A second call does nothing until Destroy has reset the flag.
void ObjectModule::Init()
{
    if (mInitialised)
        return;
    mRegistry.clear();
    std::fill(std::begin(mReserved), std::end(mReserved), nullptr);
    mStatus.clear();
    TilesChanged();
    mInitialised = true;
    LoadGlobalRoutingSlots();
}

void ObjectModule::Destroy()
{
    if (!mInitialised)
        return;
    // Everything goes, in id order: persons are not told about the portals
    // that go after the objects their trees still name, which are gone.
    mDestroying = true;
    // RemoveObject empties a cell but does not shrink the vector, so the index stays good while
    // objects go.
    for (std::size_t i = 0; i < mRegistry.size(); ++i)
    {
        if (mRegistry[i])
            RemoveObject(mRegistry[i]);
    }
    for (cXObject*& reserved : mReserved)
    {
        if (reserved)
        {
            // Not in the registry vector: RemoveObject leaves it, so it is
            // unlinked and handed over here.
            cXObject* object = reserved;
            reserved = nullptr;
            // For a reserved object this stamps the change counters and runs CleanupForDelete,
            // then returns at the id check; the two lines below do the rest.
            RemoveObject(object);
            Unlink(object);
            GetObjectWorldServices().RemoveDeletedObject(object);
        }
    }
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<cXObject*>().swap(mRegistry);
    std::vector<int>().swap(mStatus);
    TilesChanged();
    mDestroying = false;
    mInitialised = false;
}

void ObjectModule::LoadGlobalRoutingSlots()
{
    // Emptied before the checks, so a reload without a folder or a global namespace leaves no old
    // slots behind.
    mGlobalRoutingSlots.clear();
    ObjectFolder* folder = GetObjectFolder();
    if (!folder || folder->GetGlobNamespaceID() == kNoObjectFile)
        return;
    SlotLoader(folder->GetGlobNamespaceID())
        .Load(kGlobalRoutingSlotsID, nullptr, &mGlobalRoutingSlots, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Registration

short ObjectModule::GetNewId()
{
    // Finds the lowest free id from the start point. With ids 1, 2 and 4 taken it gives 3; with 1
    // to 4 taken it gives 5, one past the vector, which InternalAddObject then grows.
    std::size_t id = GetObjectWorldServices().GetGameState() == kHighIdGameState ? kHighIdStart : 1;
    while (id <= mRegistry.size() && mRegistry[id - 1])
        ++id;
    return static_cast<short>(id);
}

// The id goes both ways: 0 asks for a free id, kAnyReservedID for a reserved one, and it comes
// back as 0 when the object was not registered.
void ObjectModule::InternalAddObject(cXObject* object, short& id, bool append)
{
    if (!object)
    {
        id = 0;
        return;
    }
    mChanges = NextChange();
    mTileChanges = mChanges;
    if (id == 0)
        id = GetNewId();
    // Checked after GetNewId, so an id that came out negative from its cast to short is refused
    // too.
    if (id < 1)
    {
        id = 0;
        return;
    }
    if (id == kAnyReservedID)
    {
        // The last reserved id is the default; the loop replaces it with the first free one before
        // it.
        id = kFirstReservedID + kReservedCount - 1;
        for (int i = 0; i < kReservedCount - 1; ++i)
        {
            if (!mReserved[i])
            {
                id = static_cast<short>(kFirstReservedID + i);
                break;
            }
        }
    }
    if (IsReservedId(id))
    {
        mReserved[id - kFirstReservedID] = object;
    }
    else
    {
        // Both vectors grow together so that a cell and its status word share an index. With 3
        // cells and id 6, cells for 4, 5 and 6 are added, and GetNewId can later hand out 4 and 5.
        while (mRegistry.size() < static_cast<std::size_t>(id))
        {
            mRegistry.push_back(nullptr);
            mStatus.push_back(0);
        }
        // A taken id is refused: the holder stays, nothing is linked, and the caller sees 0.
        if (cXObject* holder = mRegistry[static_cast<std::size_t>(id) - 1])
        {
            // Composed for a debugger's eyes only.
            char message[256];
            Snprintf(message, sizeof message, "overwriting object [id %d] %s with object %s.\n", id, holder->GetName(),
                     object->GetName());
            (void)message;
            id = 0;
            return;
        }
        mRegistry[static_cast<std::size_t>(id) - 1] = object;
        // Written on each registration, so an object given a reused id does not inherit the idle
        // count or flags of the last holder.
        mStatus[static_cast<std::size_t>(id) - 1] = kFreshStatus;
    }
    object->SetID(id);

    // Decides the place in the list that walks from mpHead follow: the end, or ahead of
    // everything. In an empty list the object becomes both head and tail.
    if (append)
    {
        object->SetNext(nullptr);
        if (mpTail)
            mpTail->SetNext(object);
        else
            mpHead = object;
        mpTail = object;
    }
    else
    {
        object->SetNext(mpHead);
        mpHead = object;
        if (!mpTail)
            mpTail = object;
    }

    // The tests are exclusive, so an object enters at most one list here. A portal is listed only
    // if it has a tree at entry 15.
    if (object->IsPerson())
        mPersons.push_back(object);
    else if (object->IsVehicle())
        mVehicles.push_back(object);
    else if (object->IsShell())
        mShells.push_back(object);
    else if (object->IsPortal() && object->GetTreeID(15) != 0)
        mPortals.push_back(object);
}

// The id is a copy, so the caller learns the one chosen only from the return value. The house is
// told of the object only if registration worked.
short ObjectModule::AddObject(cXObject* object, short id, bool append)
{
    InternalAddObject(object, id, append);
    if (id != 0)
        PostAddObject(object);
    return id;
}

void ObjectModule::PostAddObject(cXObject* object)
{
    GetObjectWorldServices().HouseAddObject(object);
}

// The list has single links, so the predecessor is tracked from the head. An object that is not in
// the list leaves everything as it was.
void ObjectModule::Unlink(cXObject* object)
{
    cXObject* before = nullptr;
    for (cXObject* at = mpHead; at; before = at, at = at->GetNextObject())
    {
        if (at != object)
            continue;
        if (before)
            before->SetNext(at->GetNextObject());
        else
            mpHead = at->GetNextObject();
        // When the last object goes, the tail falls back to its predecessor, or to null if it
        // stood alone.
        if (mpTail == object)
            mpTail = before;
        object->SetNext(nullptr);
        return;
    }
}

// Takes an object out of all bookkeeping and hands it over. Callers must not touch the object
// afterwards.
void ObjectModule::RemoveObject(cXObject* object)
{
    if (!object)
        return;
    mChanges = NextChange();
    mTileChanges = mChanges;
    // Runs before the id check, so objects outside the vector get it as well.
    object->CleanupForDelete();
    const short id = object->GetID();
    if (id < 1 || static_cast<std::size_t>(id) > mRegistry.size() ||
        mRegistry[static_cast<std::size_t>(id) - 1] != object)
        return;
    // Emptied first, so look-ups made during the steps below no longer find the object.
    mRegistry[static_cast<std::size_t>(id) - 1] = nullptr;
    Unlink(object);
    // A queued id left behind would make the next flush kill whichever object was given that id
    // afterwards.
    EraseAll(mKillQueue, id);
    if (object->IsPerson())
        EraseAll<SimObject*>(mPersons, object);
    if (object->IsVehicle())
        EraseAll(mVehicles, object);
    if (object->IsShell())
        EraseAll(mShells, object);
    if (object->IsPortal())
    {
        // People are told only in normal play; Destroy sets mDestroying because their trees may
        // name objects already gone.
        if (!mDestroying)
            CleanupPeople(object);
        object->Cleanup(nullptr);
        EraseAll(mPortals, object);
    }
    if (!object->IsPerson() && !object->IsInWorld())
        EraseAll<SimObject*>(mOutOfWorld, object);
    GetObjectWorldServices().HouseRemoveObject(object);
    EnableBuyAndBuild(object);
    // Last, because every line above still reads the object.
    AddObjectsToDeleteList(object);
}

// Keeps mOutOfWorld in step with where the object is. Persons are not tracked there, and only
// mChanges is stamped, not mTileChanges.
void ObjectModule::ObjectPositionChanged(cXObject* object)
{
    mChanges = NextChange();
    if (!object || object->IsPerson())
        return;
    const bool listed = std::find(mOutOfWorld.begin(), mOutOfWorld.end(), object) != mOutOfWorld.end();
    if (listed && object->IsInWorld())
        EraseAll<SimObject*>(mOutOfWorld, object);
    else if (!listed && !object->IsInWorld() && GetXObjectFromID(object->GetID()) == object)
        mOutOfWorld.push_back(object);
}

// ---------------------------------------------------------------------------
// Lookups

SimObject* ObjectModule::GetObjectFromID(int id)
{
    return GetXObjectFromID(id);
}

// Ids count from 1, so id 1 is cell 0, and 0 or a negative id gives null. The reserved array is
// not consulted; GetObject does that.
cXObject* ObjectModule::GetXObjectFromID(int id) const
{
    if (id < 1 || static_cast<std::size_t>(id) > mRegistry.size())
        return nullptr;
    return mRegistry[static_cast<std::size_t>(id) - 1];
}

// Takes a reserved id or a raw index counted from 0, so GetObject(0) is the object with id 1.
// Passing an ordinary id gives its neighbour.
cXObject* ObjectModule::GetObject(int index) const
{
    if (IsReservedId(index))
        return mReserved[index - kFirstReservedID];
    // A raw index; anything outside the vector names nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= mRegistry.size())
        return nullptr;
    return mRegistry[static_cast<std::size_t>(index)];
}

// Empty cells count too, which makes this no measure of live objects: 5 cells with 2 empty and one
// reserved object give 6.
int ObjectModule::GetNumObjects()
{
    int count = static_cast<int>(mRegistry.size());
    for (cXObject* reserved : mReserved)
        count += reserved ? 1 : 0;
    return count;
}

// Compares selectors, so a GUID the folder does not know finds nothing. Of several matches the
// lowest ordinary id wins, and reserved objects come last.
cXObject* ObjectModule::GetObjectByGUID(int guid) const
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(guid) : nullptr;
    if (!selector)
        return nullptr;
    for (cXObject* object : mRegistry)
    {
        if (object && object->GetSelector() == selector)
            return object;
    }
    for (cXObject* object : mReserved)
    {
        if (object && object->GetSelector() == selector)
            return object;
    }
    return nullptr;
}

// Asks each person for its own GUID, so it needs no folder; the first match in registration order
// wins.
cXObject* ObjectModule::GetPersonByGUID(int guid) const
{
    for (SimObject* person : mPersons)
    {
        if (person->GetGUID() == static_cast<unsigned int>(guid))
            return static_cast<cXObject*>(person);
    }
    return nullptr;
}

// The pointer is compared and not read, so one to an object that is already gone can be asked
// about. Walking the list also covers reserved objects; null gives false.
bool ObjectModule::IsValidObject(const cXObject* object) const
{
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        if (at == object)
            return true;
    }
    return false;
}

SimObject* ObjectModule::GetFirstObject()
{
    return mpHead;
}

cXObject* ObjectModule::GetSelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

void ObjectModule::AdvanceSelectedPerson()
{
    GetObjectWorldServices().AdvanceSelectedPerson();
}

// ---------------------------------------------------------------------------
// Tiles

int ObjectModule::GetTileRows() const
{
    return static_cast<int>(mpTiles->size());
}

// Read from the first row, since the constructor gives every row the same length.
int ObjectModule::GetTileColumns() const
{
    return mpTiles->empty() ? 0 : static_cast<int>(mpTiles->front().size());
}

void ObjectModule::TilesChanged()
{
    mTileChanges = NextChange();
}

// Out-of-table tiles are ignored, and writing the id already there leaves both counters alone.
void ObjectModule::SetTileObjectID(const CTilePt& tile, short id)
{
    if (!IsTileInTable(tile.GetX(), tile.GetY()))
        return;
    short& entry = (*mpTiles)[static_cast<std::size_t>(tile.GetY())][static_cast<std::size_t>(tile.GetX())];
    if (entry == id)
        return;
    const auto portal = [this](short at) {
        const cXObject* object = GetXObjectFromID(at);
        return object && object->IsPortal();
    };
    // Must run before the write, as entry is a reference and would then hold the new id.
    // mTileChanges moves only when a portal leaves or arrives; mTileEntryChanges moves on every
    // real change.
    if (portal(entry) || portal(id))
        TilesChanged();
    entry = id;
    mTileEntryChanges = NextChange();
}

// ---------------------------------------------------------------------------
// Status words

int ObjectModule::GetIdleStatus(int id)
{
    if (!HasStatusWord(id))
        return 0;
    // The cast to short brings the sign back: a low half of 0xFFFF reads as -1, not 65535. An id
    // without a status word reads as 0.
    return static_cast<short>(static_cast<unsigned int>(mStatus[static_cast<std::size_t>(id) - 1]) & kStatusIdleMask);
}

void ObjectModule::SetIdleStatus(int id, int status)
{
    if (!HasStatusWord(id))
        return;
    int& word = mStatus[static_cast<std::size_t>(id) - 1];
    // Replaces the low half and keeps the flags: 0x0001FFFF with status 5 becomes 0x00010005.
    word = static_cast<int>((static_cast<unsigned int>(word) & ~kStatusIdleMask) |
                            (static_cast<unsigned int>(status) & kStatusIdleMask));
}

// The flag is shifted into the high half, so a flag of value 1 is bit 16 of the word.
bool ObjectModule::GetTavFlag(int id, TavFlag flag) const
{
    if (!HasStatusWord(id))
        return false;
    return (static_cast<unsigned int>(mStatus[static_cast<std::size_t>(id) - 1]) &
            (static_cast<unsigned int>(flag) << 16)) != 0;
}

void ObjectModule::SetTavFlag(int id, TavFlag flag, bool on)
{
    if (!HasStatusWord(id))
        return;
    unsigned int word = static_cast<unsigned int>(mStatus[static_cast<std::size_t>(id) - 1]);
    // Cleared first in either case, then set again if wanted. The work is done unsigned so that a
    // shift can reach bit 31.
    word &= ~(static_cast<unsigned int>(flag) << 16);
    if (on)
        word |= static_cast<unsigned int>(flag) << 16;
    mStatus[static_cast<std::size_t>(id) - 1] = static_cast<int>(word);
}

// Ends an idle early: the ticks left go into the frame's first parameter if its node is one with
// tree id 0. A negative count has nothing to pass on.
void ObjectModule::ClearIdleStatus(int id)
{
    cXObject* object = GetXObjectFromID(id);
    const int idle = GetIdleStatus(id);
    if (object && idle >= 0)
    {
        StackElem* frame = object->GetMainTavElem();
        BehaviorNode* node = nullptr;
        if (frame && frame->behavior && frame->behavior->GetNodeRef(frame->GetTreeID(), frame->node, &node) && node &&
            node->GetTreeID() == 0 && frame->params && frame->numParams > 0)
            // The sleeping primitive learns how long it had left; a frame
            // without parameters has no cell to take it.
            frame->params[0] = static_cast<short>(idle);
    }
    // Done even when no frame took the count. It must follow the read above, which needs the old
    // value.
    SetIdleStatus(id, kIdleCleared);
}

// ---------------------------------------------------------------------------
// Creation

cXObject* ObjectModule::ConstructObject(ObjSelector* selector, cXMTObject* lead)
{
    if (!selector)
        return nullptr;
    const ObjDefinition& def = selector->GetDefinition();
    const short type = def.GetType();
    if (def.IsSingleTile())
    {
        // Tested before the type, so a build mode type of 10 makes a shell whatever the type says.
        if (def.Field(ObjDefinition::kBuildModeTypeOffset) == 10)
            return GetObjectConstructor(ObjectClass::kShell)(selector, nullptr);
        switch (type)
        {
        case cXObject::kTypePerson:
            return GetObjectConstructor(ObjectClass::kPerson)(selector, nullptr);
        case 8:
        case 9:
            return nullptr;
        case 12:
            return GetObjectConstructor(ObjectClass::kVehicle)(selector, nullptr);
        default:
            return new cXObject(selector);
        }
    }
    const ObjDefinitionExtension extension = def.GetExtension();
    // Tested before the portal type, so a pool definition of that type still makes a pool.
    if (extension.IsValid() && extension.IsSwimmingPool())
        return GetObjectConstructor(ObjectClass::kSwimmingPool)(selector, lead);
    if (type == cXObject::kTypePortal)
        return GetObjectConstructor(ObjectClass::kPortal)(selector, lead);
    return new cXMTObject(selector, lead);
}

// Returns the new object's id, the lead's for a multi-tile group, or 0 if nothing was made. A
// group is made whole or not at all.
short ObjectModule::MakeNewOutOfWorldObject(ObjSelector* selector, const short* ids)
{
    if (!selector)
        return 0;
    if (!selector->mpOpenFile && selector->mpFolder)
        selector->mpFolder->OpenResFile(selector);
    const ObjDefinition& def = selector->GetDefinition();
    short result = 0;
    // The requested ids: each part takes the next while they are non-zero.
    const short* requested = ids;
    auto nextId = [&requested]() -> short {
        // The pointer stays on the closing 0, so later parts get 0, which asks for a free id. With
        // 12, 13, 0 and three parts the ids are 12, 13 and a new one.
        if (!requested || *requested == 0)
            return 0;
        return *requested++;
    };

    if (def.IsSingleTile())
    {
        cXObject* object = ConstructObject(selector, nullptr);
        if (!object)
            return 0;
        result = AddObject(object, nextId());
        if (result == 0)
        {
            // Never registered, so nobody else will end it.
            GetObjectWorldServices().RemoveDeletedObject(object);
            return 0;
        }
        // These calls follow registration, so the object has its id when they run.
        object->Initialize();
        object->PostInit();
        object->JustBorn();
        object->SetMiscFlag(cXObject::kMiscMadeOutOfWorld, true);
        object->Reset(true);
        object->SetData(kFieldCurrentValue, def.Field(ObjDefinition::kPriceOffset));
        SetTavFlag(result, kSimulated, true);
    }
    else
    {
        // Only the master definition describes the whole group; a single part's selector is
        // refused.
        if (!def.IsMasterObject())
            return 0;
        ObjectFolder* folder = selector->mpFolder ? selector->mpFolder : GetObjectFolder();
        if (!folder)
            return 0;
        bool failed = false;
        cXMTObject* lead = nullptr;
        cXMTObject* last = nullptr;
        ObjSelector* leadSelector = folder->GetLeadSelector(selector);
        // Captures lead by reference: it is null while the first part is constructed and set for
        // all that follow.
        auto build = [&](ObjSelector* part) {
            cXObject* made = ConstructObject(part, lead);
            cXMTObject* multi = AsMultiTile(made);
            short id = 0;
            if (multi && part->GetDefinition().IsSingleTile() == false)
                id = AddObject(multi, nextId());
            if (!multi || id == 0)
            {
                failed = true;
                if (made)
                {
                    // The failed part leaves the chain before it ends, so the clean-up of the
                    // lead's chain below does not run into it.
                    if (multi)
                        multi->RemoveFromChain();
                    GetObjectWorldServices().RemoveDeletedObject(made);
                }
                return;
            }
            multi->Initialize();
            multi->PostInit();
            multi->JustBorn();
            if (!lead)
                lead = multi;
            last = multi;
        };
        // Built first so the rest can join it. Without a lead selector, the first sub-part that
        // succeeds becomes the lead.
        if (leadSelector)
            build(leadSelector);
        for (int n = 0;; ++n)
        {
            ObjSelector* part = folder->GetNthSubSelector(selector, n);
            if (!part)
                break;
            // The enumeration may name the lead again; building it twice would add an extra part.
            if (lead && part == lead->GetSelector())
                continue;
            build(part);
        }
        if (failed || !lead)
        {
            // Killing the lead takes every part that was registered with it.
            if (lead)
                KillOutOfWorldObject(lead->GetID(), false);
            return 0;
        }
        // The price goes on the lead alone, so the group's value is not repeated per part.
        lead->SetData(kFieldCurrentValue, def.Field(ObjDefinition::kPriceOffset));
        // Called once, on the last part, when the whole chain exists.
        last->Reset(true);
        for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
        {
            part->SetMiscFlag(cXObject::kMiscMadeOutOfWorld, true);
            SetTavFlag(part->GetID(), kSimulated, true);
        }
        result = lead->GetID();
    }
    // Sent when the object or the whole group is complete, so a listener does not see half of one.
    if (result != 0)
        GlobalDispatch(kNewOutOfWorldObject, result);
    return result;
}

cXObject* ObjectModule::CreateNeighbor(Neighbor* record)
{
    ObjectTownServices& town = GetObjectTownServices();
    ObjSelector* selector = town.GetRecordSelector(record);
    // A null selector gives id 0, which resolves to null below. Past that check the selector is
    // known to be set.
    const short id = MakeNewOutOfWorldObject(selector, nullptr);
    cXObject* person = GetXObjectFromID(id);
    if (!person)
        return nullptr;
    // A record's kind comes from a save's GUID; one that names a chair must
    // not hand the chair out as the record's person.
    if (!person->IsPerson())
    {
        Printf("ObjectModule: the kind %08X of a person record makes no person\n", selector->GetGUID());
        KillOutOfWorldObject(id, false);
        return nullptr;
    }
    if (town.GetRecordServiceType(record) != 0)
        person->SetPersonData(kServicePersonDataIndex, kServicePersonDataValue);
    return person;
}

// ---------------------------------------------------------------------------
// Deletion

void ObjectModule::KillObject(short id)
{
    cXObject* object = GetXObjectFromID(id);
    if (!object)
        return;
    if (cXMTObject* multi = AsMultiTile(object); multi && multi->IsReallyMultiTile())
    {
        // All parts are marked and emptied before the first is removed, while the chain is still
        // whole.
        for (cXMTObject* part = multi->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        {
            part->SetBeingKilled(true);
            part->ExtractContainedTavs();
        }
    }
    else
    {
        object->SetBeingKilled(true);
        object->ExtractContainedTavs();
    }
    // Read now because Pickup may change them and the object may be gone by the time they are
    // used.
    const short scoreImpact = object->GetData(kFieldRoomScoreImpact);
    const short room = object->GetData(kFieldRoom);
    const short lot = object->GetData(kFieldLotID);
    ObjectWorldServices& world = GetObjectWorldServices();
    if (object->IsInWorld())
        world.RemoveObjectFromLotMap(object);
    object->Pickup();
    // Skipped while everything is being killed, so the house is not recalculated once per object.
    if (!mKillingAllBusy && (object->GetDefField(ObjDefinition::kFlagsOffset) & (2 | 4)) != 0 && world.HasHouse())
        world.ReCalcHouse();
    if (!IsKillingAllObjects() && world.HasHouse())
    {
        const short type = object->GetType();
        if (type == cXObject::kTypeStructure || type == cXObject::kTypePortal || type == cXObject::kTypeRoof)
            world.UpdateRoomStyles(object);
    }
    if (object->IsPortal() && lot != 0)
        world.ReinitLotPortals(lot);
    KillOutOfWorldObject(id, false);
    // Comes after the removal and uses only the saved values.
    if (scoreImpact != 0 && !mKillingAllBusy && lot != 0 && room != kNoRoom)
        world.RoomScoreChanged(lot, room);
}

// Outside callers pass false for part, which widens the kill to the whole group. True is for the
// recursion below and ends just the one object.
void ObjectModule::KillOutOfWorldObject(short id, bool part)
{
    cXObject* object = GetXObjectFromID(id);
    if (!object)
        return;
    if (!part && object->IsReallyMultiTile())
    {
        cXMTObject* multi = AsMultiTile(object);
        if (!multi->IsLeadObject())
        {
            // Starts again from the lead, since a walk from a middle part would miss those before
            // it.
            KillOutOfWorldObject(multi->GetFirstMultiTileObject()->GetID(), false);
            return;
        }
        // Every part is flagged before the first one goes, as ending one part may affect the
        // others.
        for (cXMTObject* at = multi; at; at = at->GetNextMultiTileObject())
            at->SetMiscFlag(cXObject::kMiscKeepStateThroughCleanup, true);
        for (short partId : ChainIds(multi))
            KillOutOfWorldObject(partId, true);
        return;
    }

    ObjectWorldServices& world = GetObjectWorldServices();
    // Sent while the id still resolves, so listeners can look the object up; the matching message
    // at the end comes when it no longer does.
    GlobalDispatch(Commander::kObjectAboutToBeDestroyed, id);
    object->SetMiscFlag(cXObject::kMiscKeepStateThroughCleanup, true);
    if (mpTutorialObject == object)
        mpTutorialObject = nullptr;
    bool deselect = false;
    if (world.GetSelectedPerson() == object)
    {
        world.AdvanceSelectedPerson();
        // True when there was nobody else to move to. The selection is then cleared after the
        // removal.
        deselect = world.GetSelectedPerson() == object;
    }
    // People let go of the object before it cleans up after itself.
    CleanupPeople(object);
    object->Cleanup(nullptr);
    for (int slot = 0; slot < object->CountObjectSlots(); ++slot)
    {
        // Contents go with their container, by the full KillObject, so a held object's own
        // contents follow in turn.
        if (cXObject* held = object->GetContainedObject(slot))
            KillObject(held->GetID());
    }
    object->HierSever();
    // Asked before the removal, while the pointer still names a live object.
    const bool pieMenuOnIt = world.GetPieMenuSelectedObject() == object;
    RemoveObject(object);
    // The object may be gone from here on.
    if (pieMenuOnIt)
        world.ClearPieMenuSelection();
    // Ids are reused, so a row left behind would pass to the next object with this id.
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        world.RemoveRelationshipRow(at, id);
    if (deselect)
        world.SetSelectedPerson(nullptr);
    GlobalDispatch(Commander::kObjectDestroyed, id);
}

bool ObjectModule::IsQueued(short id) const
{
    return std::find(mKillQueue.begin(), mKillQueue.end(), id) != mKillQueue.end();
}

// Puts a deletion off until KillQueueFlush. The queue holds ids, so an object that dies sooner is
// simply not found.
void ObjectModule::AddToKillQueue(short id, bool keepFlag)
{
    cXObject* object = GetXObjectFromID(id);
    if (!object)
        return;
    // A fixed group is queued under its lead, so naming two of its parts queues it once. A dynamic
    // one is queued as itself.
    if (cXMTObject* multi = AsMultiTile(object); multi && !multi->IsDynamic())
    {
        object = multi->GetFirstMultiTileObject();
        id = object->GetID();
    }
    int guard = 0;
    // A queued container takes its contents along, so they need no entry. The guard ends the climb
    // if containers form a loop.
    for (cXObject* container = object->GetContainer(); container && guard < 0x4000;
         container = container->GetContainer(), ++guard)
    {
        if (IsQueued(container->GetID()))
            return;
    }
    if (IsQueued(id))
        return;
    // Lifted at once, though the deletion itself waits.
    object->Pickup();
    object->SetMiscFlag(cXObject::kMiscKilledWithoutKeep, !keepFlag);
    mKillQueue.push_back(id);
}

void ObjectModule::KillQueueFlush()
{
    // Runs until the queue is empty, so deletions queued by a kill are done in the same flush.
    while (!mKillQueue.empty())
    {
        const short id = mKillQueue.front();
        // Taken off before the kill, because RemoveObject edits this queue as well.
        mKillQueue.erase(mKillQueue.begin());
        cXObject* object = GetXObjectFromID(id);
        if (!object)
            continue;
        // Must precede KillObject, which would otherwise treat the object as part of its group.
        if (cXMTObject* multi = AsMultiTile(object); multi && multi->IsDynamic())
            multi->RemoveFromDynamic();
        KillObject(id);
    }
}

void ObjectModule::KillAllObjects()
{
    ObjectWorldServices& world = GetObjectWorldServices();
    world.CancelAllLoadingRequests();
    mKillingAll = true;
    if (cXObject::sCameraAnimPending)
    {
        world.ReleaseCameraAnim();
        cXObject::sCameraAnimPending = 0;
    }
    // A full pass before any deletion, so each object's tree runs while the others still exist.
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        at->RunTree(cXObject::kEntryAllKilled, 0, nullptr);
    // Switches off the house and room score updates in KillObject, whose results would be outdated
    // by the next kill.
    mKillingAllBusy = true;
    // Restarts from the head each time, since one kill can take several objects and leave no next
    // pointer to trust.
    while (mpHead)
    {
        cXObject* head = mpHead;
        KillObject(head->GetID());
        if (mpHead == head)
        {
            // Not in the registry vector (a reserved id): it cannot be
            // killed by id, so it is ended here.
            Unlink(head);
            for (cXObject*& reserved : mReserved)
            {
                if (reserved == head)
                    reserved = nullptr;
            }
            world.RemoveDeletedObject(head);
        }
    }
    mKillingAllBusy = false;
    std::vector<cXObject*>().swap(mRegistry);
    TilesChanged();
    std::fill(std::begin(mReserved), std::end(mReserved), nullptr);
    std::vector<int>().swap(mStatus);
    world.RemoveMarkedSprites();
    world.FlushPassiveInfluences();
    world.CancelAllLoadingRequests();
    mKillingAll = false;
}

void ObjectModule::KillBoundedObjects(const EBound3& bound, bool inside, bool despawnPersons, bool teleportPersons)
{
    // By id, in list order: deleting one object takes the rest of its group
    // and what it holds with it, which are then found gone and skipped.
    std::vector<short> ids;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        ids.push_back(at->GetID());
    ObjectWorldServices& world = GetObjectWorldServices();
    for (short id : ids)
    {
        cXObject* object = GetXObjectFromID(id);
        if (!object)
            continue;
        const CTilePt tile = object->GetCTilePt();
        // An object without a tile has no place to compare with the box.
        if (tile.GetX() == -1 || tile.GetY() == -1)
            continue;
        const EVec3 position = object->GetLocationVec();
        const bool within = position.x >= bound.min.x && position.x <= bound.max.x && position.y >= bound.min.y &&
                            position.y <= bound.max.y && position.z >= bound.min.z && position.z <= bound.max.z;
        // With inside false the choice is reversed and everything beyond the box is handled.
        // Points on a face count as within.
        if (within != inside)
            continue;
        if (!object->IsPerson())
        {
            KillObject(id);
            continue;
        }
        // Despawning wins when both flags are set; with neither, persons are left alone.
        if (despawnPersons)
            world.DespawnTav(id, true);
        else if (teleportPersons)
        {
            object->SetLevel(1);
            world.TeleportPerson(object, position);
        }
    }
}

// Sees to it that every singleton kind of type kTypeNoAutonomy has an object, and kills extra
// ones.
void ObjectModule::UpdateTavObjects()
{
    // By id: a duplicate killed in one kind's pass is gone at once, and the
    // next kind's pass must not read it.
    std::vector<short> singletons;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        if (at->GetDefField(ObjDefinition::kSingletonOffset) != 0)
            singletons.push_back(at->GetID());
    }
    ObjectFolder* folder = GetObjectFolder();
    if (!folder)
        return;
    // Gathered before anything is made, so the folder's enumeration is finished by then.
    std::vector<ObjSelector*> kinds;
    for (ObjSelector* selector = folder->GetNextSelector(nullptr); selector;
         selector = folder->GetNextSelector(selector))
    {
        if (selector->GetDefinition().GetType() == cXObject::kTypeNoAutonomy &&
            selector->GetDefinition().Field(ObjDefinition::kSingletonOffset) != 0)
            kinds.push_back(selector);
    }
    for (ObjSelector* kind : kinds)
    {
        std::vector<short> found;
        for (short id : singletons)
        {
            // Reserved objects are in the list but not in the vector, so their ids need the other
            // look-up.
            const cXObject* object = IsReservedId(id) ? GetObject(id) : GetXObjectFromID(id);
            if (object && object->GetSelector() == kind)
                found.push_back(id);
        }
        if (found.empty())
            MakeNewOutOfWorldObject(kind, nullptr);
        // The first found in list order is kept. With 4, 9 and 12 found, 9 and 12 are killed.
        for (std::size_t i = 1; i < found.size(); ++i)
            KillObject(found[i]);
    }
}

// ---------------------------------------------------------------------------
// Per tick and broadcasts

int ObjectModule::PostTav(bool pausedAtAll)
{
    // Queued deletions wait while paused. Flushing before the selection check means a selected
    // person who dies here can be replaced in the same call.
    if (!pausedAtAll)
        KillQueueFlush();
    if (!GetSelectedPerson())
        AdvanceSelectedPerson();
    return 0;
}

void ObjectModule::DayChanged()
{
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        at->DayPassed();
}

// Returns 1 for a code it handles and 0 for others. A handled code gives 1 even when the object
// named is not found.
int ObjectModule::DoCommand(short code, int argument)
{
    switch (code)
    {
    case kReloadRoutingSlots:
        LoadGlobalRoutingSlots();
        return 1;
    case kRoomScoreChanged:
    {
        cXObject* object = GetXObjectFromID(argument);
        if (object && object->GetData(kFieldRoom) != kNoRoom)
            GetObjectWorldServices().RoomScoreChanged(object->GetData(kFieldLotID), object->GetData(kFieldRoom));
        return 1;
    }
    case kUpdateWallAdjacencies:
        UpdateWallAdjacencies();
        return 1;
    default:
        return 0;
    }
}

void ObjectModule::UpdateWallAdjacencies()
{
    // By id: an adjacency tree may delete objects.
    std::vector<short> ids;
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
        if (at->RequiresWallAdjacency())
            ids.push_back(at->GetID());
    for (short id : ids)
        if (cXObject* object = GetXObjectFromID(id))
            object->UpdateWallAdjacency();
}

void ObjectModule::ClearAwarenessOfObject(cXObject* object)
{
    for (std::size_t i = 0; i < mPersons.size(); ++i)
    {
        cXObject* person = static_cast<cXObject*>(mPersons[i]);
        // A person whose set-up is not finished is passed over.
        if (person->IsInitDone())
            GetObjectWorldServices().ForgetObject(person, object);
    }
}

void ObjectModule::CleanupPeople(cXObject* object)
{
    // Indexed with the size read each turn, so a Cleanup that changes mPersons leaves no dead
    // iterator.
    for (std::size_t i = 0; i < mPersons.size(); ++i)
    {
        cXObject* person = static_cast<cXObject*>(mPersons[i]);
        // A person being deleted is skipped here; KillOutOfWorldObject calls its own Cleanup next.
        if (person != object)
            person->Cleanup(object);
    }
}

// The same object may be listed more than once, but a single EnableBuyAndBuild removes all its
// entries.
void ObjectModule::DisableBuyAndBuild(cXObject* object)
{
    mBlockers.push_back(object);
}

void ObjectModule::EnableBuyAndBuild(cXObject* object)
{
    EraseAll(mBlockers, object);
}

// The first object keeps the place: a different one is refused until null releases it. The same
// object is accepted again, and KillOutOfWorldObject releases it on deletion.
bool ObjectModule::SetTutorialObject(cXObject* object)
{
    if (mpTutorialObject && object && object != mpTutorialObject)
        return false;
    mpTutorialObject = object;
    return true;
}

void ObjectModule::AddObjectsToDeleteList(cXObject* object)
{
    GetObjectWorldServices().RemoveDeletedObject(object);
}

// A level of 0 means all levels. Rooms are set in a first pass and trees run in a second, so a
// tree that looks at other objects finds their rooms up to date.
void ObjectModule::UpdateRooms(int level)
{
    ObjectWorldServices& world = GetObjectWorldServices();
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        // Applied to every object before the level filter, so those at 0 take part in an update of
        // level 1.
        if (at->GetLevel() == 0)
            at->SetLevel(1);
        if (level != 0 && at->GetLevel() != level)
            continue;
        // Only the low byte of the room id is kept, so an answer of -1 is stored as 255.
        at->SetData(kFieldRoom, static_cast<short>(world.ResolveRoomID(at->GetLocation(), at->GetLevel()) & 0xFF));
        // Persons learn the room they stand in before any room tree runs.
        if (at->IsPersonObject())
            at->UpdateCurrentRoom();
    }
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        if (level == 0 || at->GetLevel() == level)
            at->RunTree(7, 0, nullptr);
    }
}

void ObjectModule::InvalidateAllRoutes()
{
    ObjectWorldServices& world = GetObjectWorldServices();
    for (std::size_t i = 0; i < mPersons.size(); ++i)
        world.InvalidateRoutes(static_cast<cXObject*>(mPersons[i]));
    world.DirtyAllPortalRoutes();
}

bool ObjectModule::IsFamilyMemberAwakeAndVisible()
{
    for (std::size_t i = 0; i < mPersons.size(); ++i)
    {
        if (GetObjectWorldServices().IsAwakeAndSelectable(static_cast<cXObject*>(mPersons[i])))
            return true;
    }
    return false;
}

// Needs a loaded neighborhood, then either author mode or at least 20 simulator ticks. Without a
// simulator only author mode allows it.
bool ObjectModule::IsSelectionSwitchingAllowed()
{
    ObjectWorldServices& world = GetObjectWorldServices();
    if (!world.IsNeighborhoodLoaded())
        return false;
    cSimulator* simulator = GetSimulator();
    return world.IsAuthorMode() || (simulator && simulator->GetTicks() >= 20);
}

void ObjectModule::TurnOffAllHighlights(unsigned int mode)
{
    // Indexed by mode. 5 is bits 1 and 4, 40 is bits 8 and 32, and 45 is both sets together, so
    // mode 2 clears what modes 0 and 1 clear.
    static const unsigned short kCleared[] = {5, 40, 45};
    if (mode >= std::size(kCleared))
        return;
    std::vector<cXObject*> loaded;
    GetObjectWorldServices().GetLoadedObjects(loaded);
    for (cXObject* object : loaded)
    {
        if (object)
            object->SetCurFlags(static_cast<unsigned short>(object->GetCurFlags() & ~kCleared[mode]));
    }
}

// Adds to out without emptying it, and only the low 16 bits of the mask count.
void ObjectModule::GetObjectsWithCursorHighlight(unsigned int mask, std::vector<cXObject*>& out)
{
    std::vector<cXObject*> loaded;
    GetObjectWorldServices().GetLoadedObjects(loaded);
    for (cXObject* object : loaded)
    {
        if (object && (object->GetCurFlags() & mask & 0xFFFF) != 0)
            out.push_back(object);
    }
}

// ---------------------------------------------------------------------------
// Iteration

void ObjectIterator::init(cXObject* start, int type)
{
    mpStart = start;
    mpCurrent = start;
    mType = type;
}

void ObjectIterator::init(const CTilePt& tile, int type)
{
    ObjectModule* registry = ObjectModule::Get();
    // An empty tile or a missing registry gives a null start, so the iterator is at its end at
    // once.
    init(registry ? registry->GetXObjectFromID(registry->GetTileObjectID(tile)) : nullptr, type);
}

namespace
{
// The first object in a hierarchy slot from `from` on. Most slots are empty,
// and an empty one is not looked up in the registry: the room counts walk
// every object a tick. The registry's look-up leaves the slots as they are,
// so their end is read once.
cXObject* FirstChildFrom(const cXObject* object, int from)
{
    const std::vector<ObjectSlot>& slots = object->HierSlots();
    // A negative start counts as 0, so the cast cannot turn it into a huge index.
    const std::size_t first = from > 0 ? static_cast<std::size_t>(from) : 0;
    if (first >= slots.size())
        return nullptr;
    const ObjectSlot* const end = slots.data() + slots.size();
    for (const ObjectSlot* slot = slots.data() + first; slot != end; ++slot)
    {
        if (slot->occupant == 0)
            continue;
        if (cXObject* child = cXObject::GetObjectFromID(slot->occupant))
            return child;
    }
    return nullptr;
}
} // namespace

// Visits a parent before its children and goes down before sideways. If A holds B and C, and B
// holds D, the order is A, B, D, C, then null.
ObjectIterator& ObjectIterator::operator++()
{
    if (!mpCurrent)
        return *this;
    if (cXObject* child = FirstChildFrom(mpCurrent, 0))
    {
        mpCurrent = child;
        return *this;
    }
    // A tree from a save could loop; no walk is longer than the registry.
    for (int guard = 0; guard < 0x10000; ++guard)
    {
        if (mpCurrent == mpStart)
            break;
        // Only the parent and the slot are wanted: the rest of the site (its
        // bounds and level) costs as much again on a walk of every room.
        cXObject* parent = mpCurrent->HierGetParent();
        if (!parent)
            break;
        // The object's own field says which slot of the parent it sits in, so the search for a
        // sibling begins one slot later.
        if (cXObject* sibling = FirstChildFrom(parent, mpCurrent->GetData(kFieldHierarchySite) + 1))
        {
            mpCurrent = sibling;
            return *this;
        }
        // No sibling is left here, so the search goes on one level up, from the parent's own slot.
        mpCurrent = parent;
    }
    mpCurrent = nullptr;
    return *this;
}

// A GUID of 0, or one no person has, passes null on as the selection. The persons must be
// registered before this is called.
void ObjectModule::SelectPlayerTavs(bool restoring)
{
    ObjectWorldServices& world = GetObjectWorldServices();
    const unsigned int guid = world.GetPlayerSelectionGUID();
    cXObject* person = guid != 0 ? GetPersonByGUID(static_cast<int>(guid)) : nullptr;
    if (restoring)
        world.RestoreSelectedPerson(person);
    else
        world.SetSelectedPerson(person);
}

// All five results are written without a check, so none of the pointers may be null.
void ObjectModule::ComputeStats(int* valueA, int* valueB, bool* hasKind1, bool* hasKind9, bool* outsideTile)
{
    *valueA = 0;
    *valueB = 0;
    *hasKind1 = false;
    *hasKind9 = false;
    *outsideTile = false;
    ObjectWorldServices& world = GetObjectWorldServices();
    for (cXObject* at = mpHead; at; at = at->GetNextObject())
    {
        // Read before the skips below, so objects left out of the totals still count for these two
        // flags.
        const short kind = at->GetData(59);
        if (kind == 1)
            *hasKind1 = true;
        else if (kind == 9)
            *hasKind9 = true;
        if (at->GetType() == cXObject::kTypeNoAutonomy)
            continue;
        // Only the lead of a group goes on, so its value is added once and not once per part.
        if (at->IsReallyMultiTile() && at->GetLeadObject() != at)
            continue;
        if (!*outsideTile && at->IsInWorld() && at->IsFromCatalog() &&
            (world.GetTileFlags(at->GetCTilePt()) & 0x20) == 0)
            *outsideTile = true;
        // Each object adds to one total at most: A if eviction deletes it, otherwise B if its
        // build mode type is neither 0 nor 4.
        if (world.IsDeletedByEvict(at))
            *valueA += at->GetCurrentValue();
        else if (at->GetBuildModeType() != 0 && at->GetBuildModeType() != 4)
            *valueB += at->GetCurrentValue();
    }
}
