/*
 * Answers the wish conditions' questions about a person by asking the managers that own the facts:
 * relationships, town, lots, careers, skills, commodities and the household. Nothing is cached
 * here, so an answer holds for the moment of the call. A missing record, manager or live person
 * yields a neutral answer such as false, 0 or -1, and queries with an output parameter return
 * false and leave it untouched. People and objects are handed back as ids, with 0 for none.
 */
#include "simulation/life/wishes/TownWishQueries.h"

#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <vector>

using Simulation::Careers::GetPersonCareerManager;
using Simulation::Careers::PersonCareerManager;
using Simulation::Socializing::RelationshipManager;
using Simulation::Socializing::TavRelationships;
namespace LTR = Simulation::Socializing::LTR;
namespace STC = Simulation::Socializing::STC;

namespace
{

// Gives 0 for a null record, which lets the finders below pass on a manager's result without a
// check of their own.
short IdOf(const Neighbor* tav)
{
    return tav ? tav->GetID() : 0;
}

AbstractLot::ObjectPredicate PredicateOf(WishQueries::ObjectTest test)
{
    switch (test)
    {
    case WishQueries::kBroken:
        return &cXObject::IsBroken;
    case WishQueries::kDirty:
        return &cXObject::IsDirty;
    case WishQueries::kPuddleOrAsh:
        return &cXObject::IsPuddleOrAshPileObject;
    case WishQueries::kTrashPile:
        return &cXObject::IsTrashPile;
    }
    return nullptr;
}

// The group of an object kind's definition, through the kind that leads
// its group of kinds.
short GroupOfKind(int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* kind = folder ? folder->GetSelectorByGUID(guid) : nullptr;
    if (!kind)
        return 0;
    // The master's group speaks for its whole set of kinds; a kind without a master falls back to
    // its own definition.
    ObjSelector* master = folder->GetMasterSelector(kind);
    return (master ? master : kind)->GetDefinition().GetGroupID();
}

bool InventoryHoldsGroup(const InventoryItems* items, short group)
{
    if (!items)
        return false;
    for (int i = 0; i < items->CountItems(); ++i)
    {
        const InventoryItem* item = items->GetItem(i);
        // Tokens are passed over whatever their guid. Other items are compared by group, so a
        // different kind of the same group counts as a match.
        if (item && item->GetItemType() != InventoryItem::kToken && GroupOfKind(item->GetGuid()) == group)
            return true;
    }
    return false;
}

} // namespace

// A manager given to the constructor wins over the game's. The result can be null, so callers test
// it before use.
RelationshipManager* TownWishQueries::Relationships() const
{
    return mpRelationships ? mpRelationships : ::GetRelationshipManager();
}

// Relationships -------------------------------------------------------------

bool TownWishQueries::HasRelationshipSet(const Neighbor* tav)
{
    const RelationshipManager* manager = Relationships();
    return manager && tav && manager->GetTavRelationships(tav) != nullptr;
}

// The manager's state for the pair, or -1 when there is no manager, no tav or no relationship set
// for the tav.
int TownWishQueries::GetLTR(const Neighbor* tav, const Neighbor* other)
{
    const RelationshipManager* manager = Relationships();
    const TavRelationships* set = manager && tav ? manager->GetTavRelationships(tav) : nullptr;
    return set ? manager->GetCurrentLTR(set, other) : -1;
}

// Takes the same steps as GetLTR, with -1 for the same missing pieces.
int TownWishQueries::GetSTC(const Neighbor* tav, const Neighbor* other)
{
    const RelationshipManager* manager = Relationships();
    const TavRelationships* set = manager && tav ? manager->GetTavRelationships(tav) : nullptr;
    return set ? manager->GetCurrentSTC(set, other) : -1;
}

// The state number is cast to the manager's enum unchecked, so the caller must pass a value of
// LTR::Names. 0 means that nobody was found.
short TownWishQueries::FindTavWithLTR(const Neighbor* tav, int state)
{
    const RelationshipManager* manager = Relationships();
    return manager && tav ? IdOf(manager->GetTavWithLTR(tav, static_cast<LTR::Names>(state))) : 0;
}

short TownWishQueries::FindTavWithSTC(const Neighbor* tav, int state)
{
    const RelationshipManager* manager = Relationships();
    return manager && tav ? IdOf(manager->GetTavWithSTC(tav, static_cast<STC::Names>(state))) : 0;
}

bool TownWishQueries::IsInRomanticRelationship(const Neighbor* tav)
{
    const RelationshipManager* manager = Relationships();
    return manager && tav && manager->IsInRomanticRelationship(manager->GetTavRelationships(tav));
}

int TownWishQueries::CountFriends(const Neighbor* tav)
{
    const RelationshipManager* manager = Relationships();
    return manager && tav ? manager->GetNumberOfFriends(manager->GetTavRelationships(tav)) : 0;
}

bool TownWishQueries::CanHaveRomance(const Neighbor* tav, const Neighbor* other)
{
    return tav && tav->CanHaveRomanceWith(other);
}

bool TownWishQueries::IsBloodRelated(const Neighbor* tav, const Neighbor* other)
{
    return tav && other && tav->IsBloodRelated(other);
}

// One-way: it asks whether `who` prefers the gender of `of`, so a mutual check takes a second call
// with the records swapped.
bool TownWishQueries::PrefersGenderOf(const Neighbor* who, const Neighbor* of)
{
    return who && of && who->IsPreferedGender(of->IsMale());
}

// Seeing, places and objects ------------------------------------------------

bool TownWishQueries::CanSee(const Neighbor* tav, const Neighbor* other)
{
    return tav && other && GetNeighborhoodServices().CanSeeTav(tav, other);
}

short TownWishQueries::FindVisibleTav(const Neighbor* tav, bool ghosts)
{
    const Neighborhood* town = GetNeighborhood();
    return town ? IdOf(town->FindNeighborSeenBy(tav, ghosts)) : 0;
}

bool TownWishQueries::IsGhost(const Neighbor* tav)
{
    return tav && tav->IsGhost();
}

bool TownWishQueries::IsDying(const Neighbor* tav)
{
    // The flag is a number in the person data; any value but 0 counts as dying.
    return tav && tav->GetNeighborPersonData(Neighbor::kDying) != 0;
}

bool TownWishQueries::OnSameLot(const Neighbor* tav, const Neighbor* other)
{
    // Both need a live person, since the lot is looked up from the person and not from the record.
    if (!tav || !other || !tav->GetPerson() || !other->GetPerson())
        return false;
    LifeServices& life = GetLifeServices();
    return life.GetCurrentLot(tav->GetPerson()) == life.GetCurrentLot(other->GetPerson());
}

// The lot the tav stands on answers what it can see there.
short TownWishQueries::FindVisibleObject(const Neighbor* tav, ObjectTest test)
{
    const cXObject* person = tav ? tav->GetPerson() : nullptr;
    if (!person)
        return 0;
    const int lot = GetLifeServices().GetCurrentLot(person);
    // Lot numbers of 0 or less are not looked up in the layout, and a person with such a number
    // sees no object.
    AbstractLot* node = lot > 0 ? GetLotsLayout().GetLot(lot) : nullptr;
    const cXObject* seen = node ? node->CanSeeObject(tav, PredicateOf(test)) : nullptr;
    return seen ? seen->GetID() : 0;
}

bool TownWishQueries::PossessesCategory(const Neighbor* tav, short category)
{
    return tav && tav->PossessObjectCategory(category);
}

// Adds up item counts rather than inventory slots: two entries of 3 and 2 items with the wished
// quality give 5.
int TownWishQueries::CountItemsOfQuality(const Neighbor* tav, int quality)
{
    if (!tav)
        return 0;
    const InventoryItems& items = const_cast<Neighbor*>(tav)->GetInventory();
    int count = 0;
    for (int i = 0; i < items.CountItems(); ++i)
        if (const InventoryItem* item = items.GetItem(i); item && item->GetQuality() == quality)
            count += item->GetCount();
    return count;
}

// Searches the world first, on the home lot of the selected person, then the tav's own inventory
// and its family's. Objects match by group, not by exact kind, and the first match ends the
// search.
bool TownWishQueries::AlreadyOwnsDesiredObject(const Neighbor* tav, short group)
{
    if (!tav)
        return false;
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    const Family* home = selected ? selected->GetFamily() : nullptr;
    const ObjectModule* registry = ObjectModule::Get();
    // House number 0 means a household without a house; the walk over the registry is then skipped
    // and the inventories alone decide.
    if (home && home->GetHouseNumber() != 0 && registry)
        for (const cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
            if (!object->IsPersonObject() && object->IsInWorld() &&
                object->GetData(kFieldLotID) == home->GetHouseNumber() &&
                GroupOfKind(static_cast<int>(object->GetGUID())) == group)
                return true;
    return InventoryHoldsGroup(&const_cast<Neighbor*>(tav)->GetInventory(), group) ||
           InventoryHoldsGroup(tav->GetFamilyInventory(), group);
}

bool TownWishQueries::SelectedPersonHasHome()
{
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    const Family* home = selected ? selected->GetFamily() : nullptr;
    return home && home->GetHouseNumber() != 0;
}

// Household money, traits and motives ----------------------------------------

bool TownWishQueries::GetFunds(const Neighbor* tav, int& funds)
{
    const Family* family = tav ? tav->GetFamily() : nullptr;
    if (!family)
        return false;
    // Written only after the null check, so a false result leaves the caller's variable as it was,
    // and funds of 0 stay distinct from having no family.
    funds = family->GetFunds();
    return true;
}

bool TownWishQueries::GetNetWorth(const Neighbor* tav, int& worth)
{
    Family* family = tav ? tav->GetFamily() : nullptr;
    if (!family)
        return false;
    worth = family->GetNetWorth();
    return true;
}

bool TownWishQueries::IsHouseholdRich(const Neighbor* tav)
{
    Family* family = tav ? tav->GetFamily() : nullptr;
    return family && family->IsRich();
}

// Searches the list of traits alone, where GetMotive reads the value of a commodity by its kind.
bool TownWishQueries::HasTrait(const Neighbor* tav, unsigned int kind)
{
    const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(tav);
    if (!commodities)
        return false;
    std::vector<Simulation::CommodityKind> traits;
    commodities->GetTraits(traits);
    return std::find(traits.begin(), traits.end(), static_cast<Simulation::CommodityKind>(kind)) != traits.end();
}

bool TownWishQueries::GetMotive(const Neighbor* tav, unsigned int kind, float& value)
{
    const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(tav);
    if (!commodities)
        return false;
    value = commodities->GetCommodity(static_cast<Simulation::CommodityKind>(kind));
    return true;
}

bool TownWishQueries::GetMood(const Neighbor* tav, int& mood)
{
    const Simulation::Mood::MoodManager* moods = tav ? Simulation::Mood::GetMoodManager(tav) : nullptr;
    if (!moods)
        return false;
    mood = moods->GetMoodValue();
    return true;
}

// Careers ---------------------------------------------------------------------

bool TownWishQueries::HasJob(const Neighbor* tav)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    return careers && !careers->IsUnemployed();
}

bool TownWishQueries::IsAtWork(const Neighbor* tav)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    return careers && careers->IsAtWork();
}

bool TownWishQueries::IsInCareer(const Neighbor* tav, int career)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    // The unemployed id is refused before the manager is asked, so a career wish cannot be met by
    // having no career.
    return careers && career != Simulation::Careers::CareerDataManager::cUnemployedCareerID &&
           careers->IsInCareer(career);
}

int TownWishQueries::GetCareerJobLevel(const Neighbor* tav, int career)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    return careers ? careers->GetCareerJobLevel(career) : 0;
}

// Skills and recipes ------------------------------------------------------------

bool TownWishQueries::HasSkill(const Neighbor* tav, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(tav);
    return skills && skills->GetSkill(skill);
}

// A skill the tav does not hold reads as level 0, as does a tav without a skill manager.
int TownWishQueries::GetSkillLevel(const Neighbor* tav, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(tav);
    const Simulation::Skills::Skill* held = skills ? skills->GetSkill(skill) : nullptr;
    return held ? held->GetCurrentLevel() : 0;
}

// Also 0 for a skill not held. Comparing level with maximum alone would then match 0 with 0, so a
// test for a finished skill needs HasSkill as well.
int TownWishQueries::GetSkillMaxLevel(const Neighbor* tav, int skill)
{
    const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(tav);
    const Simulation::Skills::Skill* held = skills ? skills->GetSkill(skill) : nullptr;
    return held ? held->GetMaximumLevel() : 0;
}

bool TownWishQueries::KnowsAllRecipes(const Neighbor* tav)
{
    return tav && tav->HasLearnedAllRecipes();
}

int TownWishQueries::CountKnownRecipes(const Neighbor* tav)
{
    return tav ? tav->GetNumberOfKnownRecipes() : 0;
}

int TownWishQueries::CountRecipes()
{
    return Neighbor::GetMaxNumberOfRecipe();
}

bool TownWishQueries::KnowsRecipe(const Neighbor* tav, int recipe)
{
    return tav && tav->HasRecipe(static_cast<short>(recipe));
}

// The lifetime wish -------------------------------------------------------------

namespace
{
// The cast gives null both for a record without wishes and for a manager of another type, and the
// callers treat the two alike.
const Simulation::WishesManager* WishesOf(const Neighbor* tav)
{
    return tav ? dynamic_cast<const Simulation::WishesManager*>(tav->GetWishesManager()) : nullptr;
}
} // namespace

// 0 stands both for a tav without a wishes manager and for one whose lifetime wish is not set.
unsigned short TownWishQueries::GetLifetimeWishId(const Neighbor* tav)
{
    const Simulation::WishesManager* wishes = WishesOf(tav);
    return wishes ? wishes->GetLifeState().lifetimeWish.GetEventId() : 0;
}

// The tav's own wishes know; a record without them asks its household's
// answer.
bool TownWishQueries::IsLifetimeWishComplete(const Neighbor* tav)
{
    if (const Simulation::WishesManager* wishes = WishesOf(tav))
        return wishes->GetLifeState().lifetimeWishCompleted;
    return tav && GetHouseholdServices().IsLifetimeWishCompleted(const_cast<Neighbor*>(tav));
}

// The live person ------------------------------------------------------------

namespace
{

// The person in the world behind a record. The queries below check the result, since a record may
// have no live person.
cXPerson* LivePerson(const Neighbor* tav)
{
    return tav ? PersonCast(tav->GetPerson()) : nullptr;
}

} // namespace

bool TownWishQueries::IsAsleep(const Neighbor* tav)
{
    const cXPerson* person = LivePerson(tav);
    return person && person->IsSleeping();
}

int TownWishQueries::GetCurrentLotType(const Neighbor* tav)
{
    cXPerson* person = LivePerson(tav);
    const AbstractLot* lot = person ? person->GetCurrentLot() : nullptr;
    return lot ? lot->GetLotKind() : 0;
}

bool TownWishQueries::IsOnHomeLot(const Neighbor* tav)
{
    cXPerson* person = LivePerson(tav);
    const AbstractLot* home = person ? person->GetHomeLot() : nullptr;
    // Home is tested for null first; without that, two null lots would compare equal and a person
    // with no home and no lot would count as at home.
    return home && person->GetCurrentLot() == home;
}

bool TownWishQueries::IsAlone(const Neighbor* tav)
{
    cXPerson* person = LivePerson(tav);
    // Room 0 and an unknown room both answer false before the lot is looked at.
    if (!person || person->GetCurrentRoom() == 0 || person->GetCurrentRoom() == cXPerson::kNoRoomKnown)
        return false;
    const AbstractLot* lot = person->GetCurrentLot();
    // The list covers the whole lot and not just the room: two listed tavs in different rooms
    // already mean company.
    return lot && lot->GetTavList().size() < 2;
}

// The schedule is the career data's to judge; without that data nobody is expected at work.
bool TownWishQueries::ShouldBeAtWork(const Neighbor* tav)
{
    const Simulation::Careers::CareerDataManager* careers = GetCareerDataManager();
    return careers && careers->ShouldBeAtWork(tav);
}

// Counts on the home lot of the selected person, who must be live; otherwise the count is 0.
int TownWishQueries::CountHomeFurnitureOfGroup(short group)
{
    const cXPerson* person = LivePerson(GetHouseholdServices().GetSelectedRecord());
    const AbstractLot* home = person ? person->GetHomeLot() : nullptr;
    return home ? home->GetCountOfFurnitureObjectsFromGroup(group) : 0;
}
