// What a person answers about itself, its home and visits, its teleport, its
// reaction to weather damage, and the start and end of its animation.
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "simulation/base/common/SocialManager.h"
#include "simulation/base/common/WeatherDamage.h"
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cstddef>

namespace
{

// The answer of GetSpecies when the person's selector has no description.
constexpr int kSpeciesWithoutDescription = 11;
// As far down as an object's own ray looks for the ground.
constexpr float kSurfaceRayLength = 100.0f;
// The answer of GetTavType for a person without a record.
constexpr int kTavTypeWithoutRecord = 4;
constexpr int kDressFlagsEntry = 11;
// The kinds of object definition a person carries as a DC object, in the
// definition's sixth 16-bit field.
constexpr unsigned int kDefinitionKindOffset = 10;
constexpr short kDCKindFirst = 108;
// Both ends count: 108 and 109 are carried DC objects, 107 and 110 are not.
constexpr short kDCKindLast = 109;

// The town's record of a person's GUID; null without a town or record.
const Neighbor* RecordOfGUID(int guid)
{
    const Neighborhood* town = GetNeighborhood();
    return town ? town->FindNeighborByGUID(guid) : nullptr;
}

PersonShellServices s_defaultShell;
// Never null: installing null puts the default back, which is why the getter can hand out a
// reference.
PersonShellServices* s_shell = &s_defaultShell;

// Old person-data numbering to the current one: the first 37 entries kept
// their places, the rest are gone.
constexpr int kKeptOldEntries = 37;

} // namespace

PersonShellServices::~PersonShellServices() = default;

namespace
{
// A record's social manager is a cross-cast from its manager slot, asked
// for every person every tick. A manager of a final class says so
// (GetExactClass), and every manager of that class has its social part at
// the same offset: the first cast of such a class is remembered and the rest
// add the offset instead of walking the type descriptors.
Simulation::Socializing::SocialManager* SocialManagerOf(Neighbor* record)
{
    using Simulation::Socializing::SocialManager;
    // One class is remembered at a time, and the two values belong together. If the first manager
    // sits at 0x1000 and its social part at 0x1018, the offset is 0x18, and a manager of the same
    // class at 0x2000 answers 0x2018.
    static const void* s_knownClass = nullptr;
    static std::ptrdiff_t s_knownOffset = 0;
    NeighborManager* manager = record ? record->GetSocialManager() : nullptr;
    if (!manager)
        return nullptr;
    // A manager that names no exact class goes through the full cast every time.
    const void* exact = manager->GetExactClass();
    if (exact && exact == s_knownClass)
        return reinterpret_cast<SocialManager*>(reinterpret_cast<char*>(manager) + s_knownOffset);
    auto* social = dynamic_cast<SocialManager*>(manager);
    // A failed cast is not remembered, so a class without a social part can never be given an
    // offset.
    if (social && exact)
    {
        s_knownClass = exact;
        s_knownOffset = reinterpret_cast<char*>(social) - reinterpret_cast<char*>(manager);
    }
    return social;
}
} // namespace

// The key must not be null, as it is made into a string for the log before the text is looked up.
void PersonShellServices::ShowTutorialWindow(const char* key)
{
    log.Note(std::string("ShowTutorialWindow ") + key);
    const BString2 text = GetObjectShellServices().GetNewUIString(key, true);
    GetDialogServices().ShowTutorialWindow(text.c_str(), 1, CBFunctor1<int>());
}

// The call is logged even when the record has no social manager to leave with.
void PersonShellServices::LeaveConversation(Neighbor* record)
{
    log.Note("LeaveConversation");
    if (Simulation::Socializing::SocialManager* social = SocialManagerOf(record))
        social->LeaveConversation(true);
}

// The counter goes up on every call, whether or not there is a social manager to reset.
void PersonShellServices::ResetSocialEffectivenessUpdate(Neighbor* record)
{
    ++mSocialResets;
    if (Simulation::Socializing::SocialManager* social = SocialManagerOf(record))
        social->ResetSocialEffectivenessUpdate();
}

// Only logs the flags; the instance is not touched. The longest text is 17 characters, 8 hex
// digits and the terminator, 26 in all, so it fits the buffer.
void PersonShellServices::AddInstanceFlags(ITavInstance*, unsigned int flags)
{
    char text[32];
    Snprintf(text, sizeof text, "AddInstanceFlags %x", flags);
    log.Note(text);
}

// Without a record or family the answer is -1, which IsSelectableByPlayer relies on to keep two
// people without a household apart.
int PersonShellServices::GetHouseholdID(const Neighbor* record)
{
    return record && record->GetFamily() ? record->GetFamily()->GetFamilyNumber() : -1;
}

// Here 0 stands for no record or no family; GetHomeLot and MoveToMiddleOfLot take 0 or less as no
// home.
int PersonShellServices::GetHouseholdLotID(const Neighbor* record)
{
    return record && record->GetFamily() ? record->GetFamily()->GetHouseNumber() : 0;
}

bool PersonShellServices::IsLotOutOfTown(int lot)
{
    return LotsLayout::IsLotOutOfTown(lot);
}

PersonShellServices& GetPersonShellServices()
{
    return *s_shell;
}

// The pointer is kept but not owned, so the services must live until others are installed or null
// brings back the default.
void SetPersonShellServices(PersonShellServices* services)
{
    s_shell = services ? services : &s_defaultShell;
}

const int cXPerson::sOldPersondataIndexArray[kOldPersonDataCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};
// The table maps the kept entries onto themselves, so a change to the number of current entries
// must stop the build until the table is looked at again.
static_assert(cXPerson::kPersonDataCount == kKeptOldEntries);

// Index 36 stays 36, 37 gives -1, and so does an index outside the table. The second argument
// plays no part.
int cXPerson::TranslasteToNewPersonDataIndex(int index, bool)
{
    return index >= 0 && index < kOldPersonDataCount ? sOldPersondataIndexArray[index] : -1;
}

// Sleep is a state of the record, not of the live person, so a person without a record is never
// asleep.
bool cXPerson::IsSleeping() const
{
    return mpNeighbor && mpNeighbor->IsSleeping();
}

bool cXPerson::IsInRabbitHole() const
{
    return mpNeighbor && mpNeighbor->IsInRabbitHole();
}

// Whether the person is at work is left to the commodity services, and they are asked only when
// there is a record.
bool cXPerson::IsAtWork() const
{
    return mpNeighbor && Simulation::GetCommodityServices().IsAtWork(mpNeighbor);
}

int cXPerson::GetTavType() const
{
    return mpNeighbor ? mpNeighbor->GetTavType() : kTavTypeWithoutRecord;
}

bool cXPerson::IsChild() const
{
    return mpNeighbor && mpNeighbor->IsChild();
}

bool cXPerson::IsAdult() const
{
    return mpNeighbor && mpNeighbor->IsAdult();
}

bool cXPerson::IsElder() const
{
    return mpNeighbor && mpNeighbor->IsElder();
}

bool cXPerson::IsTavBuddy() const
{
    return mpNeighbor && mpNeighbor->IsTavBuddy();
}

int cXPerson::GetSpecies() const
{
    const ITavDescription* description = GetSelectorTavDescription(GetSelector());
    return description ? description->GetSpecies() : kSpeciesWithoutDescription;
}

// The description decides when there is one, then the record; with neither the person counts as
// male.
bool cXPerson::IsMale()
{
    if (const ITavDescription* description = GetSelectorTavDescription(GetSelector()))
        return description->GetGender() == ITavDescription::kGenderMale;
    return !mpNeighbor || mpNeighbor->IsMale();
}

bool cXPerson::IsPersonDying() const
{
    return mpNeighbor && mpNeighbor->GetNeighborPersonData(kRecordDyingEntry) != 0;
}

// AddRelatedActiveOpportunity and RemoveRelatedActiveOpportunity keep this record entry in step
// with the person's set of names.
bool cXPerson::IsTargetedByOpportunity() const
{
    return mpNeighbor && mpNeighbor->GetNeighborPersonData(kRecordTargetedEntry) != 0;
}

bool cXPerson::IsInVehicle() const
{
    return mpAnimator && mpAnimator->IsInVehicle();
}

// The HUD is told only when the hilite goes on or off, so the old value has to be read before the
// base class stores the new one. Masked values 0, 2, 1, 0 in turn attach once, at the 2, and
// detach once, at the last 0.
void cXPerson::SetHilite(int value)
{
    const int hilite = value & kMiscHiliteMask;
    const bool had = GetHilite() != 0;
    if (hilite != 0 && !had)
        AttachToHUD(true);
    else if (hilite == 0 && had)
        AttachToHUD(false);
    cXObject::SetHilite(hilite);
}

// Anyone but the selected person is autonomous. The selected one is so only when a direct
// interactor exists and says so.
bool cXPerson::IsAutonomous()
{
    if (!IsSelected())
        return true;
    const InteractorModule::PersonControl* direct = InteractorModule::PlayerDirectInteractor();
    return direct && direct->IsAutonomous();
}

void cXPerson::SetIdlePlayerTavAutonomous()
{
    InteractorModule::PersonControl* direct = InteractorModule::PlayerDirectInteractor();
    if (GetObjectWorldServices().GetSelectedPerson() == this && direct)
        direct->SetAutonomous();
}

// Only player 0, or -1, can have a primary person. A primary ID of 0 means none, so a person whose
// record ID is 0 does not match by accident.
bool cXPerson::IsPrimaryTav(int player)
{
    if (player != -1 && player != 0)
        return false;
    const short primary = GetPersonShellServices().GetPrimaryNeighborID(player);
    return primary != 0 && primary == mPersonData[kRecordIdEntry];
}

// The mode is read off the current action's name, which must be the whole word in either case:
// "Greet" matches, while "Greeting" fails on its length.
bool cXPerson::IsPlayerInSocialMode()
{
    static constexpr char kGreet[] = "greet";
    Interaction* current = GetCurrentAction();
    const BString2& name = current->GetName(false);
    const auto length = static_cast<std::size_t>(name.length());
    if (length == 0 || length != sizeof kGreet - 1)
        return false;
    const unsigned short* text = name.c_str();
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned short unit = text[i];
        // Only A to Z are folded, 'G' (71) becoming 'g' (103); other units must match as they are.
        const unsigned short lower = unit >= 'A' && unit <= 'Z' ? static_cast<unsigned short>(unit + 32) : unit;
        if (lower != static_cast<unsigned short>(kGreet[i]))
            return false;
    }
    return true;
}

bool cXPerson::IsCarryingDCObject() const
{
    // The held object is the occupant of slot 0, where an occupant of 0 means empty hands.
    const ObjectSlot* held = GetObjectSlot(0);
    const cXObject* object = held && held->occupant != 0 ? GetObjectFromID(held->occupant) : nullptr;
    if (!object)
        return false;
    const short kind = object->GetDefField(kDefinitionKindOffset);
    return kind >= kDCKindFirst && kind <= kDCKindLast;
}

// The object on top of the stack is in control; with an empty stack it is the person itself.
cXObject* cXPerson::GetControllingObject()
{
    return mObjectStack.empty() ? this : mObjectStack.back().object;
}

void cXPerson::SetAwareOfObjectKilled(cXObject* object)
{
    if (mpAnimator)
        mpAnimator->SetAwareOfObjectKilled(object);
}

void cXPerson::ChangeCurrentOutfit(short outfit)
{
    if (mPersonData[kOutfitEntry] != outfit)
        mPersonData[kOutfitEntry] = outfit;
}

// The dress sets do not run in the order of the outfit numbers: set 1 gives outfit 4 and set 4
// gives outfit 2. A set outside the table gives 0.
short cXPerson::OutfitForDressSet(int dressSet)
{
    static constexpr short kOutfits[] = {0, 4, 5, 6, 2};
    return dressSet >= 0 && dressSet < 5 ? kOutfits[dressSet] : 0;
}

// Without a description the outfit entry keeps its value instead of falling back to 0.
void cXPerson::UpdateOutfitPersonData()
{
    if (const ITavDescription* description = GetSelectorTavDescription(GetSelector()))
        mPersonData[kOutfitEntry] = OutfitForDressSet(description->GetCurrentDressSet());
}

void cXPerson::ForceLocation()
{
    if (mpAnimator)
        mpAnimator->SnapToGrid();
    // The water state is cleared even when there is no animator to snap.
    mPersonData[kWaterStateEntry] = 0;
}

// The animator's plain description comes first and the selector's is the fallback. The overload
// below follows the same order, so change both together.
const ITavDescription* cXPerson::GetNonCostumedTavDescription() const
{
    if (const ITavDescription* plain = mpAnimator ? mpAnimator->GetNonCostumedTavDescription() : nullptr)
        return plain;
    return GetSelectorTavDescription(GetSelector());
}

ITavDescription* cXPerson::GetNonCostumedTavDescription()
{
    if (ITavDescription* plain = mpAnimator ? mpAnimator->GetNonCostumedTavDescription() : nullptr)
        return plain;
    return GetSelectorTavDescription(GetSelector());
}

Simulation::CommodityManager* cXPerson::GetCommodityManager() const
{
    return Simulation::GetCommodityManager(mpNeighbor);
}

bool cXPerson::Place(const FTilePt& loc, int level, cXObject* container, int slot)
{
    const bool placed = cXObject::Place(loc, level, container, slot);
    // The room is refreshed whether or not the placing worked.
    UpdateCurrentRoom();
    return placed;
}

void cXPerson::Turn(int steps)
{
    cXObject::Turn(steps);
    // The animation copies the person's direction, so it has to follow the base class's turn.
    if (mpAnimator)
        mpAnimator->setAnimationDirectionToPersonDirection();
}

// More than a question: unless free placement is off, it clears the shared placement error and
// conflict before the base class checks, and may turn the person.
bool cXPerson::UserCanPickup()
{
    if (!GetPersonShellServices().IsFreePlacement())
        return false;
    gPlacementError = 0;
    gPlacementConflict = nullptr;
    const short direction = GetDirection();
    if ((direction & 1) != 0)
    {
        // A person is picked up facing an even direction: clearing the lowest bit turns 3 into 2
        // and 1 into 0, and the animation is brought along.
        SetData(kFieldDirection, static_cast<short>(direction & ~1));
        if (mpAnimator)
            mpAnimator->setAnimationDirectionToPersonDirection();
    }
    return cXObject::UserCanPickup();
}

// Null without a record, a household lot or a logical lot of that ID; the last is tested before
// the lot itself is fetched.
AbstractLot* cXPerson::GetHomeLot() const
{
    if (!mpNeighbor)
        return nullptr;
    const int lot = GetPersonShellServices().GetHouseholdLotID(mpNeighbor);
    LotsLayout& lots = GetLotsLayout();
    if (lot <= 0 || !lots.GetLogicalLotFromID(lot))
        return nullptr;
    return lots.GetLot(lot);
}

bool cXPerson::IsHome()
{
    AbstractLot* home = GetHomeLot();
    if (!home)
        return false;
    PersonShellServices& shell = GetPersonShellServices();
    // A spawned person must be on the home lot and in a room other than 0, though on a lot out of
    // town the room does not matter. One not spawned is home when the spawner keeps it in limbo on
    // that lot.
    if (GetSpawnerManager().IsTavSpawned(this))
        return GetCurrentLot() == home && (mCurrentRoom != 0 || shell.IsLotOutOfTown(home->GetLogicalLotID()));
    return GetSpawnerManager().GetLimboTavLot(static_cast<unsigned int>(GetID())) == home;
}

// A service NPC never visits, and nobody is a visitor on a public lot. Elsewhere the lot is
// compared with the home, so a person without a home is a visitor on any other lot, but not where
// there is no lot at all. Without an object the person's own lot counts.
bool cXPerson::IsVisitor(cXObject* object)
{
    if (mpNeighbor && mpNeighbor->IsServiceNPC())
        return false;
    AbstractLot* lot = object ? GetLotsLayout().GetLotAt(object->GetLocationVec()) : GetCurrentLot();
    if (lot && lot->IsPublic())
        return false;
    return lot != GetHomeLot();
}

bool cXPerson::IsSelectableByPlayer()
{
    if (!IsInWorld())
        return false;
    PersonShellServices& shell = GetPersonShellServices();
    cXObject* selected = GetObjectWorldServices().GetSelectedPerson();
    // With nobody selected there is no household to compare with, so being native decides.
    if (!selected)
        return shell.IsNative(this);
    const int theirs = shell.GetHouseholdID(selected->GetNeighbor());
    const int ours = shell.GetHouseholdID(mpNeighbor);
    // Both must have a household: without the tests for -1, two people with none would compare as
    // equal.
    return theirs != -1 && ours != -1 && theirs == ours;
}

void cXPerson::MoveToMiddleOfLot()
{
    PersonShellServices& shell = GetPersonShellServices();
    const int lotId = shell.GetHouseholdLotID(mpNeighbor);
    LotsLayout* town = GetTownLayout();
    if (!mpNeighbor || lotId <= 0 || !town)
        return;
    const LogicalLot* lot = town->GetLogicalLotFromID(lotId);
    if (!lot)
        return;
    // An unspawned person outside the active household is not put on a tile; only its lot ID
    // changes.
    if (!GetSpawnerManager().IsTavSpawned(this) && shell.GetHouseholdID(mpNeighbor) != shell.GetActiveHouseholdID())
    {
        SetData(kFieldLotID, static_cast<short>(lot->GetLogicalLotID()));
        return;
    }
    // The middle is cut to a whole tile: a lot from 10 to 21 has its middle at 15.5 and starts the
    // search at 15.
    const int centreX = static_cast<int>((lot->GetMinX() + lot->GetMaxX()) * 0.5f);
    const int centreY = static_cast<int>((lot->GetMinY() + lot->GetMaxY()) * 0.5f);
    FTilePt tile = FTilePt::Tile(centreX, centreY);
    FindGoodLocationParams params;
    params.SetStartLocation(tile, 1);
    params.SetStayInRoom(false);
    params.SetPreferEmptyTiles(true);
    params.SetRoomMustBeConnectedWithPortal(true);
    // When the search finds nothing, the middle tile itself is still tried; if that cannot take
    // the person either, the person stays where it was.
    FTilePt found = tile;
    if (FindGoodLocation(params, &found))
        tile = found;
    tile.CenterOnTile();
    if (CanPlace(tile, 1, nullptr, 0))
        Place(tile, 1, nullptr, 0);
}

// Adds to the list without clearing it, and passes over caregivers whose record the town does not
// find.
void cXPerson::GetCaregivers(std::vector<const Neighbor*>& out) const
{
    for (int id : mCaregivers)
        if (const Neighbor* record = RecordOfGUID(id))
            out.push_back(record);
}

int cXPerson::GetCurrentSurfaceType()
{
    return GetWorldGrid().GetRaycastSurfaceType(GetLocationVec(), kSurfaceRayLength);
}

void cXPerson::ClearCaregivers()
{
    // A caregiver's record drops this person from the set as it lets go.
    const std::vector<int> caregivers(mCaregivers.begin(), mCaregivers.end());
    if (const Neighborhood* town = GetNeighborhood(); town && mpNeighbor)
        for (int id : caregivers)
            if (Neighbor* caregiver = town->FindNeighborByGUID(id))
                caregiver->RemoveBabyUnderCare(mpNeighbor);
    // Also drops the IDs whose record was not found, or all of them when there is no town or this
    // person has no record.
    mCaregivers.clear();
}

// One caregiver is enough, but it must have a live person on this lot that is not being killed.
// The excepted record does not count, so a caller can ask about the others.
bool cXPerson::HasACaregiverOnTheLot(const Neighbor* except)
{
    AbstractLot* here = GetCurrentLot();
    for (int id : mCaregivers)
    {
        const Neighbor* record = RecordOfGUID(id);
        if (!record || record == except)
            continue;
        auto* caregiver = PersonCast(record->GetPerson());
        if (caregiver && !caregiver->IsBeingKilled() && caregiver->GetCurrentLot() == here)
            return true;
    }
    return false;
}

// Walks the whole object list on each call. A spot belongs to the home by where it stands, not by
// any link to the household.
void cXPerson::GetParkingLots(std::vector<cXObject*>& out) const
{
    AbstractLot* home = GetHomeLot();
    ObjectModule* registry = ObjectModule::Get();
    if (!home || !registry)
        return;
    for (cXObject* at = registry->GetFirstXObject(); at; at = at->GetNextObject())
        if (at->GetGUID() == kParkingSpotGUID && GetLotsLayout().GetLotAt(at->GetLocationVec()) == home)
            out.push_back(at);
}

cXObject* cXPerson::GetParkedVehicle() const
{
    std::vector<cXObject*> spots;
    GetParkingLots(spots);
    // The first spot holding a vehicle wins; a spot holding something else is passed over here,
    // yet GetFreeParkingLot does not count it as free.
    for (cXObject* spot : spots)
        if (cXObject* held = spot->GetContainedObject(0); held && held->IsVehicle())
            return held;
    return nullptr;
}

TransportationMgr& cXPerson::GetTransportationMgr()
{
    // Made on first use and owned by the person. The record is handed over only then, so this
    // getter does not pass on a later change of record.
    if (!mpTransportation)
    {
        mpTransportation = std::make_unique<TransportationMgr>();
        mpTransportation->SetNeighbor(GetNeighbor());
    }
    return *mpTransportation;
}

cXObject* cXPerson::GetFreeParkingLot() const
{
    std::vector<cXObject*> spots;
    GetParkingLots(spots);
    for (cXObject* spot : spots)
        if (!spot->GetContainedObject(0))
            return spot;
    return nullptr;
}

void cXPerson::AddRelatedActiveOpportunity(unsigned int name)
{
    // The record is marked only when the set goes from empty to its first name; further names
    // leave it alone.
    if (mRelatedOpportunities.empty() && mpNeighbor)
        mpNeighbor->SetNeighborPersonData(kRecordTargetedEntry, 1);
    mRelatedOpportunities.insert(name);
}

void cXPerson::RemoveRelatedActiveOpportunity(unsigned int name)
{
    mRelatedOpportunities.erase(name);
    // Tested after the erase, so with two names the first removal keeps the mark and the second
    // clears it.
    if (mRelatedOpportunities.empty() && mpNeighbor)
        mpNeighbor->SetNeighborPersonData(kRecordTargetedEntry, 0);
}

// False does not always mean refused. If actions remain after the cancel, the request stays
// pending and a later DoTeleport can finish it; until then another Teleport is turned away and
// leaves the first request as it was.
bool cXPerson::Teleport(EVec3 position, bool swapAxes, bool reset, bool unused, bool stayInRoom, AbstractLot* lot,
                        bool connectedWithPortal)
{
    if (mTeleportData.pending)
        return false;
    CancelAllActions();
    mTeleportData = TeleportData{true, position, swapAxes, reset, unused, stayInRoom, lot, connectedWithPortal};
    return DoTeleport();
}

// Carries out the stored request once the action queue is empty. With nothing pending it answers
// true, so it can be called at any time.
bool cXPerson::DoTeleport()
{
    if (!mTeleportData.pending)
        return true;
    if (mActionQueue.Count() > 0)
        return false;
    // The routes and the place in the shared search queue go.
    RemoveAllFromRoutingQueue(this);
    mDestList.clear();
    // Cleared before a place is looked for, so a teleport that finds nowhere to stand is not tried
    // again by itself.
    mTeleportData.pending = false;

    if (mPersonData[kOutfitEntry] == 1)
        ChangeCurrentOutfit(0);
    else if (mPersonData[kDressFlagsEntry] != 0)
        mPersonData[kDressFlagsEntry] = 0;

    // The fraction is dropped, so 12.9 becomes tile 12; with the axes swapped, the position's y
    // gives the tile's first coordinate.
    const auto wholeX = static_cast<int>(mTeleportData.position.x);
    const auto wholeY = static_cast<int>(mTeleportData.position.y);
    FTilePt tile = mTeleportData.swapAxes ? FTilePt::Tile(wholeY, wholeX) : FTilePt::Tile(wholeX, wholeY);
    FindGoodLocationParams params;
    params.SetStartLocation(tile, 1);
    params.SetStayInRoom(mTeleportData.stayInRoom);
    params.SetRoom(static_cast<unsigned char>(mCurrentRoom));
    params.SetPreferEmptyTiles(true);
    // A lot ID of 0 goes to the search when the request named no lot.
    params.SetLot(mTeleportData.lot ? mTeleportData.lot->GetLogicalLotID() : 0);
    params.SetRoomMustBeConnectedWithPortal(mTeleportData.connectedWithPortal);
    FTilePt found = tile;
    if (FindGoodLocation(params, &found))
    {
        tile = found;
        tile.CenterOnTile();
    }
    // Nowhere to stand: the person stays, and the caller learns so.
    if (!CanPlace(tile, 1, nullptr, 0))
        return false;

    if (mTeleportData.reset)
    {
        // The flag is up only for the cleanup and then gets its old value back, before the reset
        // runs.
        const bool wasSet = GetMiscFlag(kMiscKilledWithoutKeep);
        SetMiscFlag(kMiscKilledWithoutKeep, true);
        if (ObjectModule* registry = ObjectModule::Get())
            registry->CleanupPeople(this);
        Cleanup(nullptr);
        SetMiscFlag(kMiscKilledWithoutKeep, wasSet);
        Reset(true);
    }
    if (mpAnimator)
    {
        // The animator takes a position 16 times the tile's world coordinates, at height 0: 2.5
        // becomes 40.
        const EVec2 world = tile.ToWorldSpace2Inverted();
        mpAnimator->Teleport(EVec3(world.x * 16.0f, world.y * 16.0f, 0.0f));
    }
    // The camera follows only when the person who jumped is the selected one.
    if (GetObjectWorldServices().GetSelectedPerson() == this)
        GetPersonShellServices().CenterCameraOnSelected();
    GetPersonShellServices().LeaveConversation(mpNeighbor);
    if (mpNeighbor)
        mpNeighbor->SetIsSleeping(false);
    Place(tile, 1, nullptr, 0);
    // Put down on a tile, a sitter is out of its chair and stands: still
    // counted as sitting, its next route would look for a chair to get up
    // from and fail for good.
    if (mPersonData[kIdleStateEntry] == kIdleSitting)
        mPersonData[kIdleStateEntry] = 0;
    SetTeleportOnNextInteraction(true);
    return true;
}

// Works out what gets past the armour for each damage type and answers whether anything did. At
// level 1, armour of 100 lets 60 of 160 through, while 255 stops everything. At level 2 the full
// stop is 510, so armour of 255 lets 45 of 300 through. Every type is written, zeros too, so the
// result needs no values beforehand.
bool cXPerson::ComputeWeatherDamage(const Weather::DamageEvent& event, const Weather::Armor& armor, int level,
                                    Weather::DamageEvent* damage)
{
    bool any = false;
    for (int type = 0; type < Weather::kDamageTypeCount; ++type)
    {
        const int amount = armor.amounts[type] >= level * 255
                               ? 0
                               : std::max(0, static_cast<int>(event.amounts[type]) - armor.amounts[type]);
        damage->amounts[type] = static_cast<short>(amount);
        any = any || amount > 0;
    }
    return any;
}

void cXPerson::ApplyDamage(const Weather::DamageEvent& event, int level)
{
    PersonShellServices& shell = GetPersonShellServices();
    // Damage shows on the description and the model, so a person lacking either takes none.
    if (!GetSelectorTavDescription(GetSelector()) || !shell.HasDisplayObject(this))
        return;
    Weather::Armor armor;
    CalcArmorAgainstDamage(event, armor);
    Weather::DamageEvent damage;
    if (!ComputeWeatherDamage(event, armor, level, &damage))
        return;
    const int flags = shell.ApplyDescriptionDamage(this, GetPersonRecordID(), damage, 1);
    // The model is rebuilt only when the answer has one of its two lowest bits set.
    if ((flags & 0x3) != 0)
        shell.UpdateTavModel(this);
}

void cXPerson::DoInitializeAnimations()
{
    // Child is asked first, then baby; everyone else, elders included, gets the adult rig.
    const char* rigName = IsChild() ? "CURIG_CONSOLE" : IsBaby() ? "BABY" : "AURIG_CONSOLE";
    const unsigned int rig = EResourceManager::CalcId(rigName, true);
    PersonShellServices& shell = GetPersonShellServices();
    const unsigned int current = shell.GetControllerRig(this);
    // The controller is rebuilt only when it has no rig or another one, as after a change of age;
    // otherwise it is kept and just its speed is set back to 1.
    if (current == 0 || current != rig)
    {
        shell.ShutdownController(this);
        shell.InitController(this, rig);
    }
    shell.SetControllerSpeed(this, 1.0f);
}

void cXPerson::DoShutdownAnimations()
{
    // The animator lets go of its monitored track while the controller still exists; the preloaded
    // animations go only after the controller is shut down.
    if (mpAnimator)
        mpAnimator->DetachMonitoredTrack();
    GetPersonShellServices().ShutdownController(this);
    if (mpAnimator)
        mpAnimator->ClearPreloadedAnims();
}
