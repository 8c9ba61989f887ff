/*
 * Runs a simulation object from creation to deletion and keeps track of where it stands. The
 * kind's selector supplies definition, trees and names, while the object holds its own attributes,
 * slots and data fields. Placement is a tree of links: each object stores a parent ID and a site
 * index, and the parent's slot or the tile table stores the object's ID in return, so both ends
 * must change together. Reset, Cleanup and PostLoad rebuild state around those links, and the
 * global services do the work for display, sound and registry.
 */
#include "simulation/objects/object/cXObject.h"

#include "platform/os/OS.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/RoutingSlotsCache.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <algorithm>
#include <string>

// Read with sYDirTable under the same index: entries 0 to 7 step around the eight neighbouring
// tiles, starting at (0, -1) and going on to (1, -1) and (1, 0), and entry 8 is (0, 0), no step at
// all.
const int cXObject::sXDirTable[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
const int cXObject::sYDirTable[9] = {-1, -1, 0, 1, 1, 1, 0, -1, 0};
int cXObject::gPersonWidth = 6;
bool cXObject::sFreeWill = true;
bool cXObject::sFreeWillClassic = true;
BString2 cXObject::sLastUserTypedName;
unsigned int cXObject::sCameraAnimPending = 0;
bool cXObject::sbModalDialogDisplayed = false;
short cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
int cXObject::gPlacementError = 0;
cXObject* cXObject::gPlacementConflict = nullptr;

namespace
{
const unsigned int kTVGuids[6] = {0x1E2E9249, 0x1C635767, 0x1CB63CFC, 0x8D570158, 0x915D7D5E, 0x917721D8};

// A count read from a definition; a negative one holds nothing.
std::size_t Count(short value)
{
    // The sign is tested before the cast, since a negative short turned into size_t would become
    // an enormous vector size.
    return value > 0 ? static_cast<std::size_t>(value) : 0;
}
} // namespace

// Sizes the storage from the kind's definition. An attribute count of 0 stands for the default of
// 8, so 0 gives 8 attributes, 12 gives 12 and a negative count gives none. The slots, data fields
// and stack are not set up here but in Initialize.
cXObject::cXObject(ObjSelector* selector) : mpSelector(selector)
{
    CatalogCreatingInstance(selector);
    const ObjDefinition def = GetDef();
    const short attributes = def.Field(ObjDefinition::kAttrCountOffset);
    mAttributes.assign(attributes != 0 ? Count(attributes) : 8, 0);
    mStaticAttributes.assign(Count(def.Field(ObjDefinition::kStaticAttrCountOffset)), 0);
    // The semi-global attributes are named by string set 256 of the kind's
    // semi-global file: one attribute a name.
    if (selector && selector->mSemiGlobalNamespace != kNoObjectFile)
    {
        ConsoleAutoRefCount<QuickStringSet> names(new QuickStringSet);
        if (names->LoadRes(selector->mSemiGlobalNamespace, kSemiAttrNamesID) == 0 && names->size() > 0)
            mSemiAttributes.assign(static_cast<std::size_t>(names->size()), 0);
    }
    mObjectArray.assign(Count(def.Field(ObjDefinition::kArraySizeOffset)), 0);
    mpInventory = GetObjectTownServices().CreateInventory(this);
}

// Runs with mReleased set by DestroyObject. The selector is needed until CatalogDeletingInstance
// has balanced the CatalogCreatingInstance of the constructor, so it is cleared last.
cXObject::~cXObject()
{
    // Anything but DestroyObject would leave the registry, the streaming or
    // the display pointing at freed memory.
    if (!mReleased)
        OSPanic("object", 235, "QZ_DEBUG_BREAK");
    ObjectWorldServices& world = GetObjectWorldServices();
    world.ObjectBailingOut(this);
    DestroyInstance();
    ClearCachedObjectCatalogResource();
    CatalogDeletingInstance(mpSelector);
    if (mpInventory)
        GetObjectTownServices().DestroyInventory(mpInventory);
    world.SilenceSounds(mID);
    mpSelector = nullptr;
}

unsigned int cXObject::GetGUID() const
{
    return mpSelector ? mpSelector->GetGUID() : 0;
}

ObjDefinition cXObject::GetDef() const
{
    return mpSelector ? mpSelector->GetDefinition() : ObjDefinition();
}

// The footprint is asked of the selector, which has its own answer for it; the other offsets are
// read straight from the definition.
short cXObject::GetDefField(unsigned int offset) const
{
    if (offset == ObjDefinition::kFootprintOffset && mpSelector)
        return mpSelector->GetFootprintMask();
    return GetDef().Field(offset);
}

// An index outside the kind's attributes reads as 0, and SetAttr drops a write to one, so a tree
// with a bad index cannot touch other memory. The semi-global and static attributes follow the
// same rule.
short cXObject::GetAttr(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mAttributes.size()
               ? mAttributes[static_cast<std::size_t>(index)]
               : 0;
}

void cXObject::SetAttr(int index, short value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mAttributes.size())
        mAttributes[static_cast<std::size_t>(index)] = value;
}

short cXObject::GetSemiAttr(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mSemiAttributes.size()
               ? mSemiAttributes[static_cast<std::size_t>(index)]
               : 0;
}

void cXObject::SetSemiAttr(int index, short value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mSemiAttributes.size())
        mSemiAttributes[static_cast<std::size_t>(index)] = value;
}

short cXObject::GetStaticAttr(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mStaticAttributes.size()
               ? mStaticAttributes[static_cast<std::size_t>(index)]
               : 0;
}

void cXObject::SetStaticAttr(int index, short value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mStaticAttributes.size())
        mStaticAttributes[static_cast<std::size_t>(index)] = value;
}

short cXObject::GetDepreciationThreshold() const
{
    return GetDefField(76);
}

short cXObject::GetTreeID(ObjEntryPoint entry) const
{
    return GetTreeID(static_cast<int>(entry));
}

short cXObject::GetTreeID(int entry) const
{
    return mpSelector ? mpSelector->GetTreeID(entry) : 0;
}

bool cXObject::IsMultiTile() const
{
    return mpSelector && !GetDef().IsSingleTile();
}

Behavior* cXObject::GetBehavior()
{
    return mpSelector ? mpSelector->mpBehavior : nullptr;
}

// Only marks the object, here and in the registry. The repair waits for HandleError, so the object
// is not reset from inside the call that failed. The code passed in is not used.
void cXObject::Error(short)
{
    SetMiscFlag(kMiscTreeErrorPending, true);
    if (SimObjectModule* registry = GetObjectModule())
        registry->SetTavFlag(mID, SimObjectModule::kTavFlagCheckError, true);
}

// Reading clears the mark, so a second call without a new tag in between answers false.
bool cXObject::HaveGraphicsBeenTagged()
{
    const bool tagged = mGraphicsTagged;
    mGraphicsTagged = false;
    return tagged;
}

// The master selector's definition is used where there is one, so the parts of a multi-tile object
// all answer with the type of the whole.
short cXObject::GetBuildModeType() const
{
    const ObjSelector* master = mpSelector && mpSelector->mpMaster ? mpSelector->mpMaster : mpSelector;
    return master ? master->GetDefinition().Field(ObjDefinition::kBuildModeTypeOffset) : 0;
}

bool cXObject::IsFromCatalog() const
{
    return GetDefField(78) != 0 || GetDefField(80) != 0 || GetDefField(ObjDefinition::kBuildModeTypeOffset) != 0;
}

const char* cXObject::GetName() const
{
    return mpSelector ? mpSelector->mName.c_str() : "";
}

ObjectFolder* cXObject::GetFolder() const
{
    return mpSelector ? mpSelector->mpFolder : nullptr;
}

bool cXObject::IsTVObject() const
{
    const unsigned int guid = GetGUID();
    for (unsigned int tv : kTVGuids)
    {
        if (guid == tv)
            return true;
    }
    return false;
}

// Positions are held in sixteenths of a tile and returned in tiles: x = 40 gives 2.5. The
// elevation is scaled by the same 1/16, written as 0.0625.
EVec3 cXObject::GetLocationVec() const
{
    return {static_cast<float>(mLocation.x) / 16.0f, static_cast<float>(mLocation.y) / 16.0f, mElevation * 0.0625f};
}

// Same values as GetLocationVec with x and y exchanged; mixing the two orders mirrors a position
// across the diagonal.
EVec3 cXObject::GetLocationVecWorldOrder() const
{
    const EVec3 tiles = GetLocationVec();
    return {tiles.y, tiles.x, tiles.z};
}

// ID 0 means no object throughout the links and slots, so it gives null without a lookup. Null
// also comes back when the ID belongs to something that is not a cXObject.
cXObject* cXObject::GetObjectFromID(short id)
{
    SimObjectModule* registry = GetObjectModule();
    SimObject* object = registry && id != 0 ? registry->GetObjectFromID(id) : nullptr;
    return object ? object->AsXObject() : nullptr;
}

cXObject* cXObject::GetAnimForwardPerson() const
{
    cXObject* target = GetObjectFromID(mAnimForwardTarget);
    return target && target->IsPerson() ? target : nullptr;
}

int cXObject::GetIdleStatus() const
{
    SimObjectModule* registry = GetObjectModule();
    return registry ? registry->GetIdleStatus(mID) : 0;
}

void cXObject::SetIdleStatus(int count)
{
    if (SimObjectModule* registry = GetObjectModule())
        registry->SetIdleStatus(mID, count);
}

void cXObject::EnableTav(bool on)
{
    if (SimObjectModule* registry = GetObjectModule())
        registry->SetTavFlag(mID, SimObjectModule::kTavFlagSimulated, on);
}

// The setting lives twice, in the static and in simulator global 30, and both must agree; change
// it through here. Without a simulator only the static is set. SetFreeWillClassic does the same
// with global 47.
void cXObject::SetFreeWill(bool on)
{
    sFreeWill = on;
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(30, on ? 1 : 0);
}

void cXObject::SetFreeWillClassic(bool on)
{
    sFreeWillClassic = on;
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(47, on ? 1 : 0);
}

// Answers a dialog from outside. It counts only while WaitForModalAnswer has marked one as
// displayed; otherwise the code is dropped, so it cannot answer a later dialog.
void cXObject::SetOverrideDialogReturnCode(int code)
{
    if (!sbModalDialogDisplayed)
        return;
    overrideDialogReturnCode = static_cast<short>(code);
    const unsigned short asDelivered = static_cast<unsigned short>(code);
    // Only 0 and 1 end the modal state; another code is stored but leaves the dialog marked as
    // displayed. The test is on the low 16 bits, as stored: 65536 arrives as 0 and ends it.
    if (asDelivered == 0 || asDelivered == 1)
        sbModalDialogDisplayed = false;
}

int cXObject::WaitForModalAnswer()
{
    sbModalDialogDisplayed = true;
    return kPrimStop;
}

short cXObject::TakeDialogAnswer()
{
    // The answer is handed out once. Putting kNoDialogAnswer back keeps the next dialog from
    // picking up this one's answer.
    const short answer = overrideDialogReturnCode;
    overrideDialogReturnCode = kNoDialogAnswer;
    return answer;
}

// ---------------------------------------------------------------------------
// Life cycle

namespace
{
short Global(int index)
{
    cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetGlobal(index) : 0;
}

bool AuthorMode()
{
    return GetObjectWorldServices().IsAuthorMode();
}

// Null for the last part and also for an object that is not a cXMTObject, so a walk over the parts
// ends in both cases.
cXObject* NextPartOf(cXObject* part)
{
    cXMTObject* multi = dynamic_cast<cXMTObject*>(part);
    return multi ? multi->GetNextMultiTileObject() : nullptr;
}
} // namespace

// Returns 1 only when the tree ran and succeeded. A kind without a tree for the entry gives 0, the
// same as a failed run, so a caller that must tell them apart asks GetTreeID first, as Cleanup
// does.
int cXObject::RunTree(int entry, short param, short* params)
{
    const short tree = GetTreeID(entry);
    if (tree == 0)
        return 0;
    return RunCheckTree(GetBehavior(), param, tree, params) ? 1 : 0;
}

// Gives a new object its empty state, out of the world. It must come before Reset, PostLoad or any
// placement, since those use the slots and data fields made here.
void cXObject::Initialize()
{
    mpSyncObject = nullptr;
    mSyncWait = 0.0f;
    mWaitingForSync = false;
    TreeTav::Initialize(GetDefField(ObjDefinition::kStackSizeOffset), mTemps);
    // Known from the kind, before a reset or a load fills the stack: an
    // object read back from a save is never reset, and one whose kind has no
    // main tree would otherwise count its empty stack as a lost main tree on
    // every tick, where the same object made in play waits.
    SetNoMainTreeTav(GetTreeID(kEntryMain) == 0);
    mObjectSlots.clear();
    // Hierarchy slot 0 is the place on top of the object, which every object has. The kind's own
    // slots follow it, so it must exist before LoadSlots; GetObjectSlot counts on this when it
    // adds 1.
    mObjectSlots.emplace_back();
    LoadSlots();
    mData.Initialize(this);
    // Minus 16 is one whole tile below zero: shifted right by 4 it gives tile (-1, -1).
    mLocation = FTilePt{-16, -16};
    SetLevel(1);
    if (ObjectModule* registry = ObjectModule::Get())
        registry->ObjectPositionChanged(this);
    mObjectArray.assign(Count(GetDefField(ObjDefinition::kArraySizeOffset)), 0);
    mAnimForwardTarget = 0;
    mDialogType = 0;
    mDialogValue = -1;
    mInitDone = true;
}

void cXObject::Reset(bool runMain)
{
    mpSyncObject = nullptr;
    mSyncWait = 0.0f;
    mWaitingForSync = false;
    // The site has to be read before HierSever, which wipes the parent and index fields it is
    // built from. It is used further down to put the object back in the same slot or tile.
    HierarchySite site(this);
    HierSever();
    const bool placedByPlayer = GetWasPlacedByPlayer();

    // A reset starts the object over but keeps where it stands, its value
    // and when it was made.
    static const int kKept[] = {kFieldRoom,        kFieldDirection,    kFieldCurrentValue,
                                kFieldCreatedYear, kFieldCreatedMonth, kFieldCreatedDay,
                                kFieldCreated24,   kFieldCreated21,    kFieldKept67};
    short kept[std::size(kKept)];
    for (std::size_t i = 0; i < std::size(kKept); ++i)
        kept[i] = GetData(kKept[i]);
    mData.Reset();
    // Back into the cells they came from: a field kept only in the object's
    // own map (67) cannot be written the ordinary way. A shared cell was not
    // touched by the reset, so writing its value back changes nothing.
    for (std::size_t i = 0; i < std::size(kKept); ++i)
    {
        short* cell = mData[kKept[i]];
        if (cell != OrvikVariableSet::InvalidReference())
            *cell = kept[i];
    }
    SetData(kFieldObjectID, mID);
    SetData(kFieldDefinitionCopy, GetDefField(kDefinitionCopyOffset));
    SetWasPlacedByPlayer(placedByPlayer);

    std::fill(mAttributes.begin(), mAttributes.end(), short{0});
    std::fill(mSemiAttributes.begin(), mSemiAttributes.end(), short{0});
    std::fill(std::begin(mTemps), std::end(mTemps), short{0});

    const short mainTree = GetTreeID(kEntryMain);
    SetNoMainTreeTav(mainTree == 0);
    TreeTav::Reset(GetBehavior(), mainTree);

    // Both ends of the link are written again, now that the data fields have been cleared. The
    // PlacementSpec below reads those links, so it has to be built after this step.
    HierSetSite(&site);
    PlacementSpec spec(this);
    SetData(kFieldContainerID, spec.container ? spec.container->GetID() : short{0});
    SetData(kFieldSlotNumber, static_cast<short>(spec.container ? spec.slot : -1));

    // Age is worked out from the creation date, so this needs the kept creation fields already
    // restored.
    UpdateAge();
    SetIdleStatus(ObjectModule::kIdleFresh);
    GetObjectWorldServices().RemoveFromPassiveInfluences(this);
    if (cSimulator* simulator = GetSimulator())
        simulator->RemoveAllForListener(static_cast<std::uint16_t>(mID));

    // Parts of a multi-tile object stop here: their init and main trees are not run by this
    // function, and their flags are not updated.
    if (IsMultiTile())
        return;
    // Init runs in author mode too. The after-init tree and the first run of the main tree are for
    // live play only.
    RunTree(kEntryInit, 0, nullptr);
    if (!AuthorMode())
    {
        RunTree(kEntryAfterInit, 0, nullptr);
        if (runMain && mainTree != 0)
            Simulate(0);
    }
    UpdateTavFlags();
}

// Finishes an object read from a save. Position comes first, then any reset the kind asks for, and
// the load tree last, so that tree sees the object already placed and repaired. It receives the
// transition as its first parameter.
void cXObject::PostLoad(int, int transition)
{
    if (GetLevel() == 0)
        SetLevel(1);
    // The record holds no elevation: setting a placed object where it
    // already stands rebuilds it with the rest of the derived state. One out
    // of the world has none to rebuild, and its saved footprint stays as it
    // was written.
    if (IsInWorld())
        SetLocation(GetLocation(), GetLevel());
    else if (ObjectModule* registry = ObjectModule::Get())
        registry->ObjectPositionChanged(this);
    const bool needsReset = mpSelector && mpSelector->mNeedsReset;
    // A placeholder kind is cleaned up but gets no init trees; those run only when the kind is
    // marked as needing a reset.
    if (needsReset || IsPlaceholderKind(mpSelector))
    {
        if (ObjectModule* registry = ObjectModule::Get())
            registry->CleanupPeople(this);
        Cleanup(nullptr);
        if (needsReset)
        {
            RunTree(kEntryInit, 0, nullptr);
            if (!AuthorMode())
                RunTree(kEntryAfterInit, 0, nullptr);
        }
    }
    if (!AuthorMode())
    {
        short params[4] = {static_cast<short>(transition), 0, 0, 0};
        RunTree(kEntryLoad, 0, params);
    }
    UpdateTavFlags();
}

// Brings the object back to a usable state after an error, a load or an interrupted use. It acts
// only when called with null; a call naming an object does nothing. The kind's cleanup tree does
// the work if it has one, otherwise the object is picked up, reset and put back.
void cXObject::Cleanup(cXObject* who)
{
    if (who)
        return;
    auto clearUse = [](cXObject* object) {
        object->SetData(kFieldInUse, 0);
        object->SetFlag(kFieldFlags, kFlagOccupied, false);
    };
    if (GetTreeID(kEntryCleanup) == 0)
    {
        clearUse(this);
        FTilePt location;
        int level = 0;
        cXObject* container = nullptr;
        short slot = -1;
        bool inWorld = false;
        // Taken before Pickup, because afterwards the object no longer knows its container, slot
        // or tile, and Place below needs them.
        GetPlacementInfo(&location, &level, &container, &slot, &inWorld);
        Pickup();
        // With this flag set the object is left picked up, with its state as it was: neither the
        // reset nor the return to its place happens.
        if (!GetMiscFlag(kMiscKeepStateThroughCleanup))
        {
            Reset(true);
            if (inWorld)
                Place(location, level, container, slot);
        }
    }
    else if (IsReallyMultiTile())
    {
        const short mainTree = GetTreeID(kEntryMain);
        // The whole object is cleaned from its lead part onwards, whichever part was called. Use
        // marks are cleared on every part, but only parts with a cleanup tree of their own run one
        // and have their stack reset.
        for (cXObject* part = GetLeadObject(); part; part = NextPartOf(part))
        {
            clearUse(part);
            if (part->GetTreeID(kEntryCleanup) != 0)
            {
                part->RunTree(kEntryCleanup, 0, nullptr);
                part->TreeTav::Reset(GetBehavior(), mainTree);
            }
        }
    }
    else
    {
        clearUse(this);
        RunTree(kEntryCleanup, 0, nullptr);
        TreeTav::Reset(GetBehavior(), GetTreeID(kEntryMain));
    }
    SetIdleStatus(ObjectModule::kIdleFresh);
    GetObjectWorldServices().SilenceSounds(mID);
    if (ObjectModule* registry = ObjectModule::Get(); registry && registry->GetTutorialObject() == this)
        registry->SetTutorialObject(nullptr);
}

// Stamps the current simulator time as the creation time. The fields named 24 and 21 hold the hour
// and the minute. Reset keeps all five, so an object's age survives it.
void cXObject::JustBorn()
{
    SetData(kFieldCreatedYear, Global(cSimulator::kGlobalYear));
    SetData(kFieldCreatedMonth, Global(cSimulator::kGlobalMonth));
    SetData(kFieldCreatedDay, Global(cSimulator::kGlobalDay));
    SetData(kFieldCreated24, Global(cSimulator::kGlobalHour));
    SetData(kFieldCreated21, Global(cSimulator::kGlobalMinute));
}

void cXObject::DayPassed()
{
    UpdateAge();
    ApplyDepreciation();
}

// Counts full months only. Created in year 2, month 11, day 20 and seen in year 4, month 2, day
// 10: years 2, months -9, then -10 as the day is not reached, then borrowing a year gives 1 year
// and 2 months. The fields get 1 and 14, the second being the total in months.
void cXObject::UpdateAge()
{
    int years = Global(cSimulator::kGlobalYear) - GetData(kFieldCreatedYear);
    int months = Global(cSimulator::kGlobalMonth) - GetData(kFieldCreatedMonth);
    if (Global(cSimulator::kGlobalDay) - GetData(kFieldCreatedDay) < 0)
        --months;
    if (months < 0)
    {
        months += 12;
        --years;
    }
    SetData(kFieldAgeYears, static_cast<short>(years));
    SetData(kFieldAgeMonths, static_cast<short>(months + 12 * years));
}

void cXObject::ApplyDepreciation()
{
    ObjDefinition def = GetDef();
    if (IsMultiTile())
    {
        // Only the lead part loses value, by the numbers of the master's definition. Without this
        // test a four-part object would be charged once for each part.
        if (GetLeadObject() != this)
            return;
        if (!mpSelector || !mpSelector->mpMaster)
            return;
        def = mpSelector->mpMaster->GetDefinition();
    }
    if (def.Field(kNoDepreciationOffset) != 0 || Global(cSimulator::kGlobalNoInitialDepreciation) != 0)
        return;
    const int value = GetData(kFieldCurrentValue);
    const short initial = def.Field(kInitialDepreciationOffset);
    // An object still at its full price takes the initial drop, later days the daily one. With
    // price 1000, initial 150, daily 40 and limit 400, the value goes 1000, 850, 810 and so on;
    // from 410 it stops at 400, not 370.
    const int drop =
        value == def.Field(ObjDefinition::kPriceOffset) && initial != 0 ? initial : def.Field(kDailyDepreciationOffset);
    SetData(kFieldCurrentValue, static_cast<short>(std::max<int>(value - drop, def.Field(kDepreciationLimitOffset))));
}

void cXObject::ClearAttributes()
{
    const short count = GetDefField(ObjDefinition::kAttrCountOffset);
    mAttributes.assign(count != 0 ? Count(count) : 8, 0);
}

void cXObject::HandleError()
{
    if (!GetMiscFlag(kMiscTreeErrorPending))
        return;
    // Cleared before the cleanup, so that an error raised by a tree run during it can set the mark
    // again and be handled on the next call.
    SetMiscFlag(kMiscTreeErrorPending, false);
    if (GetError() != 0)
    {
        if (ObjectModule* registry = ObjectModule::Get())
            registry->CleanupPeople(this);
        Cleanup(nullptr);
    }
}

// The one way to delete an object: it sets the mark the destructor checks. The object must come
// from new, and no pointer to it may be used after this call.
void cXObject::DestroyObject()
{
    mInitDone = false;
    mReleased = true;
    delete this;
}

void cXObject::CleanupForDelete()
{
    if (ObjectModule* registry = ObjectModule::Get())
        registry->ClearAwarenessOfObject(this);
    GetObjectWorldServices().FreeSpriteRenderer(this);
    GetObjectWorldServices().RemoveFromPassiveInfluences(this);
}

bool cXObject::CanDestroy()
{
    return !mpInstance || GetObjectWorldServices().InstanceCanDestroy(mpInstance);
}

// Prepares the datasets and asks the world for a display instance, which SetInstance must then be
// given to take effect. People get null here and hold no dataset. An object named chair uses the
// dataset chair_0.
ITavInstance* cXObject::AllocInstance(int levelOfDetail)
{
    if (mpSelector && mpSelector->GetIsPerson())
        return nullptr;
    ObjectWorldServices& world = GetObjectWorldServices();
    // A second allocation (a new level of detail swapped in while the old
    // instance still draws) takes its reference before the first is
    // released, so the dataset both share never drops to nothing between.
    const std::string dataset = std::string(GetName()) + "_0";
    EResource* fresh = world.AddRefDataset(dataset.c_str());
    if (mpDataset)
        world.DelRefDataset(mpDataset);
    mpDataset = fresh;
    // Taken once and kept across level-of-detail swaps; DestroyInstance gives it back.
    if (IsTVObject() && !mpTvChannels)
        mpTvChannels = world.AddRefDataset(kTvChannelsDataset);
    return world.AllocInstance(this, levelOfDetail);
}

void cXObject::RegisterInstance(ITavInstance* instance)
{
    if (GetObjectWorldServices().HasHouse())
        GetObjectWorldServices().RegisterInstance(instance);
}

void cXObject::SetInstance(ITavInstance* instance)
{
    if (!instance)
    {
        DestroyInstance();
    }
    else if (mpInstance && mpInstance != instance)
    {
        // A swap: the old instance goes, the datasets taken for the new one
        // by AllocInstance stay with it.
        ITavInstance* old = mpInstance;
        // The pointer is dropped before the call, so nothing reached from the destruction finds a
        // dying instance on this object. DestroyInstance does likewise.
        mpInstance = nullptr;
        GetObjectWorldServices().DestroyInstance(old);
    }
    GetObjectWorldServices().AttachInstance(instance, this);
    mpInstance = instance;
}

void cXObject::UnRegisterInstance(ITavInstance* instance)
{
    if (instance)
        GetObjectWorldServices().UnRegisterInstance(instance);
}

// Releases the datasets along with the instance, which is why a swap in SetInstance does not go
// through here. A second call finds no instance and does nothing.
void cXObject::DestroyInstance()
{
    if (!mpInstance)
        return;
    ObjectWorldServices& world = GetObjectWorldServices();
    ITavInstance* instance = mpInstance;
    mpInstance = nullptr;
    if (mpTvChannels)
    {
        world.DelRefDataset(mpTvChannels);
        mpTvChannels = nullptr;
    }
    if (mpDataset)
    {
        world.DelRefDataset(mpDataset);
        mpDataset = nullptr;
    }
    world.DestroyInstance(instance);
}

// ---------------------------------------------------------------------------
// Containment

PlacementSpec::PlacementSpec(const FTilePt& loc, int lvl, cXObject* holder, int slotIndex)
    : valid(true), location(loc), container(holder), slot(holder ? slotIndex : -1), level(lvl)
{
    // Something in a holder's slot stands where the holder stands, so the given location is
    // replaced. If the holder lacks that slot, the location passed in is kept.
    if (holder && holder->GetObjectSlot(slotIndex))
        location = holder->GetLocation();
}

PlacementSpec::PlacementSpec(cXObject* object)
{
    object->GetPlacementSpec(this);
}

// Converts a container slot to a hierarchy index, which is one higher because index 0 is the top
// of the object: slot 0 becomes 1 and slot 2 becomes 3. No slot stays -1.
HierarchySite::HierarchySite(const PlacementSpec* spec)
    : valid(spec->valid), location(spec->location), parent(spec->container),
      index(spec->slot != -1 ? spec->slot + 1 : -1), level(spec->level)
{
}

HierarchySite::HierarchySite(cXObject* object)
{
    object->HierGetSite(this);
}

// Unlike PlacementSpec, this takes the hierarchy index itself, with no 1 added: 0 means on top of
// the parent, as Place uses it. The parent must not be null, since its level is read.
HierarchySite::HierarchySite(cXObject* parentObject, const FTilePt& loc, int slotIndex)
    : valid(true), location(loc), parent(parentObject), index(slotIndex), level(parentObject->GetLevel())
{
}

bool cXObject::IsTileInBounds() const
{
    ObjectModule* registry = ObjectModule::Get();
    // The shift drops the part within a tile: 37 falls in tile 2, and the -16 of an object out of
    // the world in tile -1.
    return registry && registry->IsTileInTable(mLocation.x >> 4, mLocation.y >> 4);
}

void cXObject::HierGetSite(HierarchySite* site)
{
    site->parent = GetObjectFromID(GetData(kFieldParentID));
    site->valid = IsTileInBounds();
    site->index = GetData(kFieldHierarchySite);
    site->location = mLocation;
    site->level = GetLevel();
}

// Writes both ends of the link. The index field then reads -1 for an object on a tile or nowhere,
// 0 for one on top of another, and 1 or more for one in a slot. An occupant already there is
// overwritten, so it must be severed first, as Place does. The object's location is not changed
// here.
void cXObject::HierSetSite(const HierarchySite* site)
{
    if (!site->valid)
    {
        HierSever();
        return;
    }
    if (site->parent)
    {
        // A site from a tree or a save may name a slot the parent lacks.
        if (site->index < 0 || site->index >= site->parent->HierCountSlots())
        {
            HierSever();
            return;
        }
        site->parent->mObjectSlots[static_cast<std::size_t>(site->index)].occupant = mID;
        SetData(kFieldHierarchySite, static_cast<short>(site->index));
        SetData(kFieldParentID, site->parent->GetID());
        return;
    }
    if (ObjectModule* registry = ObjectModule::Get())
        registry->SetTileObjectID(CTilePt(site->location, site->level), mID);
    SetData(kFieldHierarchySite, -1);
    SetData(kFieldParentID, 0);
}

void cXObject::HierSever()
{
    HierarchySite site(this);
    if (site.parent)
    {
        // The slot is emptied only while it still names this object. If another has taken it over
        // since, clearing it would lose that one's link.
        if (site.index >= 0 && site.index < site.parent->HierCountSlots() &&
            site.parent->mObjectSlots[static_cast<std::size_t>(site.index)].occupant == mID)
            site.parent->mObjectSlots[static_cast<std::size_t>(site.index)].occupant = 0;
    }
    else if (site.valid)
    {
        if (ObjectModule* registry = ObjectModule::Get())
            registry->SetTileObjectID(CTilePt(site.location, site.level), 0);
    }
    SetData(kFieldParentID, 0);
    SetData(kFieldHierarchySite, -1);
}

cXObject* cXObject::HierGetObject(const HierarchySite* site)
{
    if (!site->valid)
        return nullptr;
    if (site->parent)
        return site->parent->HierGetChild(site->index);
    // The tile table is asked for levels 1 to 4 only; another level counts as holding nothing.
    ObjectModule* registry = ObjectModule::Get();
    if (!registry || site->level < 1 || site->level > 4)
        return nullptr;
    return registry->GetXObjectFromID(registry->GetTileObjectID(CTilePt(site->location, site->level)));
}

cXObject* cXObject::HierGetParent() const
{
    return GetObjectFromID(GetData(kFieldParentID));
}

cXObject* cXObject::HierGetChild(int index) const
{
    if (index < 0 || index >= HierCountSlots())
        return nullptr;
    return GetObjectFromID(mObjectSlots[static_cast<std::size_t>(index)].occupant);
}

// Links the object in at the bottom of whatever is at the site. With a cup in table slot 0,
// placing a tray there takes the cup off, puts the tray at index 1 of the table and the cup at
// index 0 of the tray. The valid branch does not clear an old site, so the object must be off it
// beforehand.
void cXObject::Place(PlacementSpec* spec)
{
    if (spec->valid)
    {
        HierarchySite site(spec);
        cXObject* there = HierGetObject(&site);
        if (there == this)
            return;
        if (there)
            there->HierSever();
        HierSetSite(&site);
        if (there)
        {
            HierarchySite onTop(this, site.location, 0);
            there->HierSetSite(&onTop);
        }
        return;
    }
    // An invalid spec takes the object out. The site is read before severing, so that what stood
    // on top can drop into the place left free, keeping the rest of the stack linked.
    HierarchySite remembered(this);
    HierSever();
    if (cXObject* above = HierGetChild(0))
    {
        above->HierSever();
        above->HierSetSite(&remembered);
    }
}

namespace
{
// Down through the objects this one is stacked on.
cXObject* Bottom(const cXObject* object)
{
    const cXObject* bottom = object;
    // Index 0 means on top of the parent, so the walk goes on until an object sits in a slot or on
    // a tile. The guard ends it if damaged links form a loop.
    for (int guard = 0; guard < 0x4000 && bottom->GetData(kFieldHierarchySite) == 0; ++guard)
    {
        const cXObject* below = bottom->HierGetParent();
        if (!below)
            break;
        bottom = below;
    }
    return const_cast<cXObject*>(bottom);
}
} // namespace

// Describes the place of the whole stack, not just of this object. For a cup on a tray in shelf
// slot 2, the bottom is the tray with index 3, so the container is the shelf and the slot is 2.
// The result holds hierarchy index minus one, the reverse of the HierarchySite conversion.
void cXObject::GetPlacementSpec(PlacementSpec* spec)
{
    spec->valid = IsTileInBounds();
    spec->location = spec->valid ? mLocation : FTilePt{-16, -16};
    spec->level = GetLevel();
    cXObject* bottom = Bottom(this);
    short index = bottom->GetData(kFieldHierarchySite);
    if (index == 0)
    {
        // Stacked on nothing: a root after all.
        bottom->SetData(kFieldHierarchySite, -1);
        index = -1;
    }
    spec->container = index > 0 ? GetObjectFromID(bottom->GetData(kFieldParentID)) : nullptr;
    spec->slot = spec->container ? index - 1 : -1;
}

void cXObject::GetPlacementInfo(FTilePt* location, int* level, cXObject** container, short* slot, bool* inWorld)
{
    PlacementSpec spec(this);
    *location = spec.location;
    *level = spec.level;
    *container = spec.container;
    *slot = static_cast<short>(spec.slot);
    *inWorld = spec.valid;
}

cXObject* cXObject::GetPrevObjectSibling() const
{
    // The object directly beneath this one in a stack; one in a slot or on a tile has none.
    return GetData(kFieldHierarchySite) == 0 ? HierGetParent() : nullptr;
}

cXObject* cXObject::GetContainer() const
{
    return GetObjectFromID(Bottom(this)->GetData(kFieldParentID));
}

bool cXObject::IsContained()
{
    return PlacementSpec(this).container != nullptr;
}

short cXObject::GetContainerID()
{
    cXObject* container = PlacementSpec(this).container;
    return container ? container->GetID() : short{0};
}

int cXObject::GetContainedSlotNum()
{
    return PlacementSpec(this).slot;
}

ObjectSlot* cXObject::GetObjectSlot(int slot)
{
    // Counts the kind's own slots from 0 and adds 1 to skip the place on top. The pointer goes
    // stale when Initialize rebuilds the slot vector, so do not keep it.
    return slot >= 0 && slot < CountObjectSlots() ? &mObjectSlots[static_cast<std::size_t>(slot) + 1] : nullptr;
}

const ObjectSlot* cXObject::GetObjectSlot(int slot) const
{
    return slot >= 0 && slot < CountObjectSlots() ? &mObjectSlots[static_cast<std::size_t>(slot) + 1] : nullptr;
}

cXObject* cXObject::GetContainedObject(int slot) const
{
    const ObjectSlot* held = GetObjectSlot(slot);
    return held ? GetObjectFromID(held->occupant) : nullptr;
}

void cXObject::LoadSlots()
{
    const short id = GetDefField(ObjDefinition::kSlotResIDOffset);
    if (id == 0 || !mpSelector)
        return;
    std::vector<RoutingSlot> routing;
    // The kind's own file comes first, and the semi-global file is tried only when that load
    // fails. Routing slots go into a cache shared by objects with the same two namespaces and slot
    // ID, rather than into the object.
    if (!SlotLoader(mpSelector->mNamespace).Load(id, &mObjectSlots, &routing, &mSpriteSlots, this) &&
        mpSelector->mSemiGlobalNamespace != 0 && mpSelector->mSemiGlobalNamespace != kNoObjectFile)
        SlotLoader(mpSelector->mSemiGlobalNamespace).Load(id, &mObjectSlots, &routing, &mSpriteSlots, this);
    RoutingSlotsCache::Instance().AddRoutingSlots(mpSelector->mNamespace, mpSelector->mSemiGlobalNamespace, id,
                                                  routing);
}

int cXObject::GetNumRoutingSlots() const
{
    // Once the object has routing slots of its own, they replace the shared ones completely, here
    // and in GetRoutingSlot; the two sets are not merged.
    if (!mRoutingSlots.empty())
        return static_cast<int>(mRoutingSlots.size());
    if (!mpSelector)
        return 0;
    return RoutingSlotsCache::Instance().GetNumRoutingSlots(mpSelector->mNamespace, mpSelector->mSemiGlobalNamespace,
                                                            GetDefField(ObjDefinition::kSlotResIDOffset));
}

const RoutingSlot* cXObject::GetRoutingSlot(int index) const
{
    if (!mRoutingSlots.empty())
        return index >= 0 && static_cast<std::size_t>(index) < mRoutingSlots.size()
                   ? &mRoutingSlots[static_cast<std::size_t>(index)]
                   : nullptr;
    if (!mpSelector)
        return nullptr;
    return RoutingSlotsCache::Instance().GetRoutingSlot(mpSelector->mNamespace, mpSelector->mSemiGlobalNamespace,
                                                        GetDefField(ObjDefinition::kSlotResIDOffset), index);
}

void cXObject::SetRoutingSlot(int index, const RoutingSlot& slot)
{
    if (mRoutingSlots.empty())
        mRoutingSlots.push_back(slot);
    else if (index >= 0 && static_cast<std::size_t>(index) < mRoutingSlots.size())
        mRoutingSlots[static_cast<std::size_t>(index)] = slot;
}

SpriteSlot* cXObject::GetSpriteSlot()
{
    return mSpriteSlots.empty() ? nullptr : &mSpriteSlots.front();
}

SpriteSlot* cXObject::GetSpriteSlot(unsigned int n)
{
    return n < mSpriteSlots.size() ? &mSpriteSlots[n] : nullptr;
}

// Reaches people held at any depth through the slots: a person gets Cleanup, anything else is
// searched in turn. Each slot is looked up afresh, as a cleanup may have changed what is held.
void cXObject::ExtractContainedTavs()
{
    for (int slot = 0; slot < CountObjectSlots(); ++slot)
    {
        cXObject* held = GetContainedObject(slot);
        if (!held)
            continue;
        if (held->IsPerson())
            held->Cleanup(nullptr);
        else
            held->ExtractContainedTavs();
    }
}

void cXObject::TavObjectPlaced(cXObject* object, ITavInstance*)
{
    if (!object || object->IsPerson())
        return;
    int guard = 0;
    for (cXObject* at = object; at && guard < 0x4000; at = at->GetContainedObject(0), ++guard)
    {
        // Clears bits 6 and 7 and keeps the rest, so 0xE5 becomes 0x25, then passes the result to
        // the display instance if there is one. The loop repeats this for what sits in slot 0 of
        // each object, with a guard against looped links.
        at->SetCurFlags(static_cast<unsigned short>(at->GetCurFlags() & ~0xC0u));
        if (at->mpInstance)
            GetObjectWorldServices().SetInstanceFlags(at->mpInstance, at->GetCurFlags());
    }
}

bool cXObject::IsInteractionLeader() const
{
    return !IsMultiTile() || GetDefField(ObjDefinition::kLeadValueOffset) <= 0;
}

// True as soon as one interaction in the table is neither manual-only nor debug-only. Parts that
// do not lead are refused, so a multi-tile object is not offered once for each part.
bool cXObject::CanChooseAutonomously() const
{
    if (GetType() == kTypeNoAutonomy || !IsInteractionLeader() || !mpSelector)
        return false;
    // The kind's table may not be attached yet: asking for it attaches it.
    const ITreeTable* table = GetTreeTab();
    if (!table)
        return false;
    for (int i = 0; i < table->CountEntries(); ++i)
    {
        const ITreeTableEntry* entry = table->GetNthEntry(i);
        if (entry && !entry->GetManualOnly() && !entry->GetDebugOnly())
            return true;
    }
    return false;
}

// Copies two answers into the registry, which keeps them by object ID. They do not follow by
// themselves: call this again after a change that affects either one.
void cXObject::UpdateTavFlags()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    registry->SetTavFlag(mID, ObjectModule::kIndependent, TavIndependent());
    registry->SetTavFlag(mID, ObjectModule::kAutonomous, CanChooseAutonomously());
}

// Counts places by their slot 0 and returns the first free one, or null when all are taken. In a
// bed with two leading parts, one held by the neighbour's person, total is 2, free is 1, mine is
// true and the other part is returned.
cXObject* cXObject::GetBedAvailability(int& free, int& total, bool& mine, const Neighbor* neighbor)
{
    mine = false;
    auto holdsTheirs = [neighbor](const cXObject* place) {
        cXObject* held = place->GetContainedObject(0);
        return held && held->IsPerson() && GetObjectWorldServices().IsPersonOf(held, neighbor);
    };
    if (!IsReallyMultiTile())
    {
        total = 1;
        free = GetContainedObject(0) ? 0 : 1;
        return free ? this : nullptr;
    }
    free = 0;
    total = 0;
    cXObject* first = nullptr;
    for (cXObject* part = GetLeadObject(); part; part = NextPartOf(part))
    {
        // Parts that do not lead belong to a place already counted, so counting them would make
        // one bed look like several.
        if (!part->IsInteractionLeader())
            continue;
        ++total;
        if (!part->GetContainedObject(0))
        {
            ++free;
            if (!first)
                first = part;
        }
        else if (holdsTheirs(part))
            mine = true;
    }
    return first;
}
