/*
 * Answers the generic calls of the simulation's trees by passing them on to the town, the person,
 * its record, the population manager and the interface. Most calls are thin: they look up the
 * owner of the data, pass the request on, and fall back to a neutral answer such as 0, false or -1
 * when that owner is absent. The longer ones bring people onto a lot, and share helpers that find
 * a lot's waypoints, convert between coordinate orders and place the person. The object holds no
 * state of its own and takes effect once it is installed as the generic call service.
 */
#include "simulation/person/primitives/PersonGenericCalls.h"

#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/person/ServiceNpcHook.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/WorldSpacePartition.h"
#include "simulation/world/traffic/WayPoint.h"
#include "simulation/world/traffic/WorldPathPlanner.h"

namespace
{

cXPerson* AsPerson(cXObject* object)
{
    return PersonCast(object);
}

// An appearance keeps at most this many characters of a name.
constexpr std::size_t kAppearanceNameLength = 32;
// The belly's morph region.
constexpr int kBellyMorphRegion = 6;

// Null for an id of 0 or below, for a family the town doesn't find, and while there is no
// neighborhood, so callers need only one test.
Family* FamilyOf(int id)
{
    Neighborhood* town = GetNeighborhood();
    return town && id > 0 ? town->GetFamily(id) : nullptr;
}

} // namespace

int PersonGenericCalls::GetSelectedFamilyID()
{
    return GetHouseholdServices().GetSelectedFamilyNumber();
}

bool PersonGenericCalls::FamilyExists(int id)
{
    return FamilyOf(id) != nullptr;
}

int PersonGenericCalls::CountFamilyMembers(int id)
{
    Family* family = FamilyOf(id);
    return family ? family->CountMembers() : 0;
}

bool PersonGenericCalls::MakeNewFreePlayFamily(int id)
{
    Neighborhood* town = GetNeighborhood();
    return town && id > 0 && town->MakeNewFreePlayFamily(id) != nullptr;
}

// Gives -1 when the town, the family or the record is missing; otherwise the answer is the town's
// own.
int PersonGenericCalls::AddToFamily(Neighbor* record, int family)
{
    Neighborhood* town = GetNeighborhood();
    Family* target = FamilyOf(family);
    if (!town || !target || !record)
        return -1;
    // Leaving a household without deleting it keeps the record's link to
    // it; a record going back there is not a member all the same.
    if (record->GetFamily() == target && !target->TestMember(record->GetGUID()))
        record->SetFamily(nullptr);
    return town->AddToFamily(record, target);
}

int PersonGenericCalls::RemoveFromFamily(Neighbor* record, bool deleteEmpty)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->RemoveFromFamily(record, deleteEmpty) : -1;
}

int PersonGenericCalls::GetNumModifiableFamilies()
{
    return static_cast<int>(NghResFile::GetNumModifiableFamilies());
}

cXObject* PersonGenericCalls::GetRecordPerson(Neighbor* record)
{
    return record ? record->GetPerson() : nullptr;
}

int PersonGenericCalls::GetTavType(cXObject* person)
{
    cXPerson* live = AsPerson(person);
    return live ? live->GetTavType() : 0;
}

// Copies the last name between the records' selectors, then to the live person's appearance if
// there is one. Without both selectors nothing is changed.
void PersonGenericCalls::CopyUserLastName(Neighbor* from, Neighbor* to, cXObject* person)
{
    ObjSelector* source = from ? from->GetSelector() : nullptr;
    ObjSelector* target = to ? to->GetSelector() : nullptr;
    if (!source || !target)
        return;
    const std::u16string name = source->GetUserLastName();
    target->SetUserLastName(name);
    cXPerson* live = AsPerson(person);
    // The selector gets the whole name, the appearance only its first 32 characters; a shorter
    // name goes over complete.
    if (ITavDescription* appearance = live ? live->GetNonCostumedTavDescription() : nullptr)
        SetTavLastName(*appearance, name.substr(0, kAppearanceNameLength));
}

unsigned int PersonGenericCalls::GetRecordGUID(Neighbor* record)
{
    return record ? static_cast<unsigned int>(record->GetGUID()) : 0;
}

bool PersonGenericCalls::MakePregnant(Neighbor* record, unsigned int father)
{
    return record && record->MakePregnant(static_cast<int>(father));
}

// A missing record reads as 0, the same answer as a book with no progress.
short PersonGenericCalls::GetBookProgress(Neighbor* record, short book)
{
    return record ? record->GetBookProgress(book) : 0;
}

void PersonGenericCalls::SetBookProgress(Neighbor* record, short book, short progress)
{
    if (record)
        record->SetBookProgress(book, progress);
}

bool PersonGenericCalls::HasReadOnce(Neighbor* record, short book)
{
    return record && record->HasReadOnce(book);
}

void PersonGenericCalls::SetReadOnce(Neighbor* record, short book)
{
    if (record)
        record->SetReadOnce(book);
}

void PersonGenericCalls::AddComposition(Neighbor* record, short composition)
{
    if (record)
        record->AddComposition(composition);
}

bool PersonGenericCalls::KnowsComposition(Neighbor* record, short composition)
{
    return record && record->KnowsComposition(composition);
}

namespace
{

// Null when the in-game screens don't exist or have no action panel. The panel is looked up afresh
// on each call instead of being kept, so no pointer to it can go stale here.
UI::UpperLeftView* ActionPanel()
{
    InGameActionScreens* screens = GetInGameActionScreens();
    return screens ? screens->GetAction() : nullptr;
}

} // namespace

bool PersonGenericCalls::HasActionPanel()
{
    return ActionPanel() != nullptr;
}

void PersonGenericCalls::SetActionShaderId(unsigned int shader)
{
    if (UI::UpperLeftView* panel = ActionPanel())
        panel->SetActionShaderId(shader);
}

bool PersonGenericCalls::IsABook(unsigned int guid)
{
    // The leading :: is needed: without it the name would find this member, and the call would
    // recurse without end.
    return ::IsABook(guid);
}

// Copies the first five bytes of the book's row. The parameter is a reference to an array of
// exactly five, so a shorter buffer doesn't compile. When the book has no row the caller's array
// is left as it was.
bool PersonGenericCalls::GetBookData(short book, unsigned char (&row)[5])
{
    const ERQRow data = GetBookDataFromID(book);
    if (!data)
        return false;
    for (unsigned int i = 0; i < 5; ++i)
        row[i] = data.U8(i);
    return true;
}

// Without a record both outputs keep the values the caller gave them, so they should be set
// beforehand.
void PersonGenericCalls::SocializeWhileDrinkingAlone(Neighbor* record, short& kind, short& other)
{
    if (record)
        record->SocializeWhileDrinkingAlone(&kind, &other);
}

float PersonGenericCalls::GetLifetimeHappiness(Neighbor* record)
{
    return record ? record->GetLifetimeHappinessScore() : 0.0f;
}

void PersonGenericCalls::SetLifetimeHappiness(Neighbor* record, float score)
{
    if (record)
        record->SetLifetimeHappinessScore(score);
}

void PersonGenericCalls::OnDeath(Neighbor* record)
{
    if (record)
        record->OnDeath();
}

void PersonGenericCalls::SetBabyBiologicalFatherGuid(Neighbor* record, unsigned int guid)
{
    if (record)
        record->SetBabyBiologicalFatherGuid(static_cast<int>(guid));
}

// Flattens the belly in the appearance held by the person's selector, then carries the change to
// the outfit and the shown model.
void PersonGenericCalls::ResetPregnancyLook(cXObject* person)
{
    cXPerson* live = AsPerson(person);
    ITavDescription* appearance = live ? GetSelectorTavDescription(live->GetSelector()) : nullptr;
    if (!appearance)
        return;
    // The order matters: the appearance is changed first, so that the outfit data and the model
    // are refreshed from the new value. The model is updated only for a person that has a display
    // object.
    appearance->SetMorphTargetValue(kBellyMorphRegion, 0.0f);
    live->UpdateOutfitPersonData();
    PersonShellServices& shell = GetPersonShellServices();
    if (shell.HasDisplayObject(live))
        shell.UpdateTavModel(live);
}

// Does nothing for a record without a skill manager.
void PersonGenericCalls::AddSkillPoints(Neighbor* record, int skill, float points, bool useMultiplier,
                                        bool showProgress)
{
    if (Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(record))
        skills->AddSkillPoints(skill, points, useMultiplier, showProgress);
}

bool PersonGenericCalls::CanTakeClass(Neighbor* record, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(record);
    return skills && skills->CanTakeClass(skill);
}

bool PersonGenericCalls::HasCommodityManager(cXObject* person)
{
    cXPerson* live = AsPerson(person);
    return live && live->GetCommodityManager();
}

// False covers three cases: the object is no person, the person has no commodity manager, or the
// manager lacks this commodity.
bool PersonGenericCalls::HasCommodity(cXObject* person, int id)
{
    cXPerson* live = AsPerson(person);
    Simulation::CommodityManager* commodities = live ? live->GetCommodityManager() : nullptr;
    return commodities && commodities->HasCommodity(static_cast<Simulation::CommodityKind>(id));
}

void PersonGenericCalls::UpdateCommodity(cXObject* person, int id, float value, bool fromFull)
{
    cXPerson* live = AsPerson(person);
    if (Simulation::CommodityManager* commodities = live ? live->GetCommodityManager() : nullptr)
        commodities->UpdateCommodity(static_cast<Simulation::CommodityKind>(id), value, fromFull);
}

bool PersonGenericCalls::ShouldBeInBed(cXObject* person)
{
    cXPerson* live = AsPerson(person);
    return live && live->GetFBA().ShouldBeInBed();
}

void PersonGenericCalls::ShowActionSlidingBar(cXObject* person, bool on)
{
    if (cXPerson* live = AsPerson(person))
        live->ShowActionSlidingBar(on);
}

void PersonGenericCalls::ShowActionIconProgress(cXObject* person, bool on)
{
    if (cXPerson* live = AsPerson(person))
        live->ShowActionIconProgress(on);
}

void PersonGenericCalls::CancelLastAction(cXObject* person)
{
    if (cXPerson* live = AsPerson(person))
        live->CancelLastAction();
}

void PersonGenericCalls::UseCustomQueueIcon(cXObject* person, unsigned int icon)
{
    if (cXPerson* live = AsPerson(person))
        live->UseCustomQueueIcon(icon);
}

// Merges the given family's worth and belongings into the selected family. Gives -1 if either
// family is missing, 1 if the inventories were merged, and 0 if they were not.
int PersonGenericCalls::CombineAssets(int family)
{
    Family* from = FamilyOf(family);
    Family* into = FamilyOf(GetSelectedFamilyID());
    if (!from || !into)
        return -1;
    // With funds of 5000 and a net worth of 12000 the selected family ends at 17000. The money is
    // added before the inventories are tried, so an answer of 0 still means the funds have
    // changed, and repeating the call would add them again.
    into->SetFunds(into->GetFunds() + from->GetNetWorth(), nullptr);
    InventoryItems* target = into->GetFamilyInventory();
    return target && target->MergeInventories(from->GetFamilyInventory()) ? 1 : 0;
}

bool PersonGenericCalls::ActiveFamilyHasToken(short token)
{
    // The token is looked up only when the active family has an inventory.
    return InventoryItems::GetActiveFamilyInventory() && InventoryItems::GetTokenFromID(token);
}

namespace
{

// The list belongs to the logical lot and is not a copy, so the pointer is good only as long as
// that lot is. Null when the lot has no logical lot.
LotWaypointList* WaypointsOf(int lot)
{
    LogicalLot* logical = GetLotsLayout().GetLogicalLotFromID(lot);
    return logical ? &logical->GetLotWaypointList() : nullptr;
}

// Places go to the spawner in the presentation's order, tile y first, as
// the teleport that brings a person in reads them; its stand-in puts the
// person there at once.
void PlaceAsSpawned(cXObject* person, const EVec3& position)
{
    // The old place has to be read before SetLocation overwrites it, because the lot registration
    // at the end compares against it.
    const EVec3 before = person->GetLocationVec();
    // The position is in tiles with y first, and a tile has 16 steps: {12.5, 3.0} becomes x = 48,
    // y = 200.
    person->SetLocation(FTilePt{static_cast<int>(position.y * 16.0f), static_cast<int>(position.x * 16.0f)});
    person->Place(person->GetLocation(), 1, nullptr, -1);
    // The lot it arrives on takes it in now, as a load would find it there;
    // otherwise it would stand on the lot without belonging to it until it
    // first walked across a lot's edge.
    person->UpdateAndRegisterLot(before, false);
}

// Swaps x and y and leaves z alone. PlaceAsSpawned swaps them back, so each position handed to it
// must pass through here exactly once or the person lands at mirrored coordinates.
EVec3 PresentationOrder(const EVec3& tiles)
{
    return {tiles.y, tiles.x, tiles.z};
}

} // namespace

bool PersonGenericCalls::IsValidLot(int lot)
{
    return GetLotsLayout().IsValidLot(lot);
}

bool PersonGenericCalls::HasLogicalLot(int lot)
{
    return GetLotsLayout().GetLogicalLotFromID(lot) != nullptr;
}

bool PersonGenericCalls::GetClosestEntrancePoint(int lot, EVec3& out)
{
    LotWaypointList* waypoints = WaypointsOf(lot);
    // The call brings no position of its own, so closest is measured from the origin of the world.
    const WayPoint* closest = waypoints ? waypoints->GetClosestEntrancePoint(EVec3{0.0f, 0.0f, 0.0f}) : nullptr;
    if (!closest)
        return false;
    // The output is written only on success; on false the caller's value is untouched.
    out = closest->GetPosition();
    return true;
}

bool PersonGenericCalls::GetMainEntrancePoint(int lot, EVec3& out)
{
    LotWaypointList* waypoints = WaypointsOf(lot);
    const WayPoint* entrance = waypoints ? waypoints->GetMainEntrancePoint() : nullptr;
    if (!entrance)
        return false;
    out = entrance->GetPosition();
    return true;
}

// The exit is the first waypoint linked to the main entrance, not a point stored for itself.
bool PersonGenericCalls::GetMainExitPoint(int lot, EVec3& out)
{
    LotWaypointList* waypoints = WaypointsOf(lot);
    const WayPoint* entrance = waypoints ? waypoints->GetMainEntrancePoint() : nullptr;
    // An entrance without links has to be refused here, since front() on an empty list is
    // undefined.
    if (!entrance || entrance->GetLinks().empty())
        return false;
    out = entrance->GetLinks().front()->GetPosition();
    return true;
}

// Brings the service person of this type for this lot to the target, reusing the one already
// assigned where possible and making one otherwise. The result is kPrimTrue on every path, so the
// caller can't tell from it whether anyone came.
int PersonGenericCalls::CallServiceNPC(cXObject* target, Neighbor* caller, int type, int lot)
{
    Neighborhood* town = GetNeighborhood();
    SpawnerManager& spawner = GetSpawnerManager();
    cXObject* service = nullptr;
    // Every person the population manager knows, by id: its own list, not
    // the default's, which a game's manager leaves empty.
    for (short id = spawner.GetNextTavID(0); id != 0 && !service; id = spawner.GetNextTavID(id))
    {
        cXObject* person = cXObject::GetObjectFromID(id);
        const Neighbor* record = person ? person->GetNeighbor() : nullptr;
        if (record && record->GetServiceNPCType() == type && record->GetServiceNPCAssignedLotID() == lot)
            service = person;
    }
    // One that is already in the world is left where it is, with no new target or place.
    if (service && service->IsInWorld())
        return TreeTav::kPrimTrue;
    // A found person whose age type is 32 is not reused. It is unregistered while it still exists,
    // then deleted, and the pointer is cleared so that the block below makes a replacement.
    if (service && town && service->GetNeighbor()->GetAgeType() == 32)
    {
        spawner.UnregisterTav(service);
        town->DeleteCharacter(service->GetNeighbor());
        service = nullptr;
    }
    if (!service)
    {
        const Simulation::ServiceNpcMaker maker = Simulation::GetServiceNpcMaker();
        // The maker has to return a person with a record, because the record is used straight
        // away. With no maker installed, or none made, the call ends quietly.
        service = maker ? maker(type, caller) : nullptr;
        if (!service)
            return TreeTav::kPrimTrue;
        // The assigned lot is what the search above matches on, so the next call for this type and
        // lot can find this person again.
        service->GetNeighbor()->SetServiceNPCAssignedLotID(static_cast<short>(lot));
    }
    Neighbor* record = service->GetNeighbor();
    service->SetPersonData(81, target->GetID());
    // The target's own place is the fallback; the lot's main entrance replaces it when there is
    // one.
    EVec3 position = PresentationOrder(target->GetLocationVec());
    LotWaypointList* waypoints = WaypointsOf(lot);
    if (const WayPoint* entrance = waypoints ? waypoints->GetMainEntrancePoint() : nullptr)
        position = PresentationOrder(entrance->GetPosition());
    // The lot restriction is set before the person is placed, and it is registered with the
    // spawner only once it stands at its position.
    record->RestrictToLot(lot, 1);
    PlaceAsSpawned(service, position);
    spawner.RegisterTav(service, false);
    return TreeTav::kPrimTrue;
}

// Sends a guest to the host's home lot or current lot and sets its needs so that it comes over. An
// invitee without a record is ignored, and the answer is still kPrimTrue.
int PersonGenericCalls::InviteTavOver(cXObject* selected, cXObject* invitee, bool homeLot)
{
    Neighbor* record = invitee->GetNeighbor();
    if (!record)
        return TreeTav::kPrimTrue;
    LifeServices& life = GetLifeServices();
    const int home = life.GetHomeLot(selected);
    // The home lot is used only when asked for and when the host has one; a home of 0 falls back
    // to the lot the host is on.
    const int lot = homeLot && home != 0 ? home : life.GetCurrentLot(selected);
    record->RestrictToLot(lot, 3);
    SpawnerManager& spawner = GetSpawnerManager();
    if (spawner.IsTavSpawned(invitee))
    {
        // A guest already in the world is not moved: its actions are cancelled, which frees it to
        // follow the wishes set below.
        life.CancelAllActions(invitee);
    }
    else
    {
        // The population manager's stand-in keeps no expected places: the
        // visitor comes from a waypoint near the host, or where the host is.
        const EVec3 host = selected->GetLocationVec();
        EVec3 position = PresentationOrder(host);
        const WorldPathPlanner* planner = WorldPathPlanner::GetInstance();
        const WorldSpacePartition* partition = planner ? planner->GetSpacePartition() : nullptr;
        // The waypoint search takes the host's place in simulation order; only the chosen result
        // is swapped for the spawner.
        if (const WayPoint* near =
                partition ? partition->GetRandomWayPoint(host, false, 4, 70.0f, 100.0f, nullptr, 25) : nullptr)
            position = PresentationOrder(near->GetPosition());
        PlaceAsSpawned(invitee, position);
        spawner.RegisterTav(invitee, false);
    }
    cXPerson* guest = AsPerson(invitee);
    Simulation::CommodityManager* commodities = guest ? guest->GetCommodityManager() : nullptr;
    // The marker at the lot's entrance draws the guest there first: its
    // wish for the invitation outweighs every other need until it arrives.
    AbstractLot* invited = lot > 0 ? GetLotsLayout().GetLot(lot) : nullptr;
    // The tests run left to right, so a marker is added only for a guest that can hold the wish.
    // The wish in turn is added only if the marker was, or it would draw the guest to nothing.
    if (commodities && invited && GetAutonomyServices().AddInvitationObject(invited))
    {
        commodities->AddCommodity(Simulation::kMotiveInvitation);
        commodities->SetCommodity(Simulation::kMotiveInvitation, -100.0f);
    }
    // The visit commodity is set to 100 whether or not a marker could be placed.
    if (commodities)
        commodities->SetCommodity(Simulation::kMotiveVisit, 100.0f);
    return TreeTav::kPrimTrue;
}

// Gives 0 when there is no event manager. The parameter bundle is a temporary that lasts only
// until Notify returns, so a listener must not keep its address.
int PersonGenericCalls::NotifyEvent(int event, int value, StackElem* frame, XPrimParam* params, cXObject* object)
{
    Simulation::Events::EventManager* events = Simulation::Events::GetEventManager();
    if (!events)
        return 0;
    return events->Notify(static_cast<Simulation::Events::EventID>(event), static_cast<unsigned int>(value),
                          Simulation::Events::EventNotifyParams{frame, params, object});
}

void InstallPersonGenericCalls()
{
    // The static object is built on the first call and lives until the program ends, so the
    // installed pointer stays valid. Calling this again installs the same object.
    static PersonGenericCalls services;
    SetGenericCallServices(&services);
}

// Passengers are passed by a reference that can be changed, so the caller's list may differ
// afterwards. Nothing happens if the selected object is not a person.
void PersonGenericCalls::PickUpAndGoto(cXObject* selected, const EVec3& destination,
                                       std::vector<VehiclePassenger>& passengers)
{
    if (auto* person = PersonCast(selected))
        person->GetTransportationMgr().PickUpAndGoto(destination, passengers);
}
