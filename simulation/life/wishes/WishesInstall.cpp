/*
 * Plugs wishes into the game's record and life services and passes the town's calls on to a
 * record's WishesManager. InstallWishesServices sets the two service objects, and from then on
 * CreateManager builds that manager when a record asks for the wishes kind. The calls that pass
 * something on look the manager up through GetPersonWishesManager and skip the wish part when it
 * returns null. The life service overrides run the careers' base call first and the wishes after
 * it.
 */
#include "simulation/life/wishes/WishesInstall.h"

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"

namespace Simulation
{

WishesManager* GetPersonWishesManager(Neighbor* record)
{
    // The cast yields null for a record without a manager as well as for one whose manager is of
    // another class, so callers need just one null test.
    return record ? dynamic_cast<WishesManager*>(record->GetWishesManager()) : nullptr;
}

NeighborManager* WishesNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    if (kind == NeighborManager::kWishes)
        return new WishesManager(record);
    return OpportunityNeighborServices::CreateManager(kind, record);
}

bool WishesNeighborServices::IsSelectedPerson(const Neighbor* record)
{
    // Without the null test a null record would count as selected whenever the selected record is
    // null too.
    return record && GetHouseholdServices().GetSelectedRecord() == record;
}

void WishesNeighborServices::UpdateWishes(Neighbor* record)
{
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->Update();
}

void WishesNeighborServices::SetLifetimeWish(Neighbor* record, int wish)
{
    WishesManager* wishes = GetPersonWishesManager(record);
    if (!wishes)
        return;
    const WishesDatabase* database = GetWishes();
    // The range is tested before the cast because ids are unsigned short: 66898 would otherwise
    // wrap round to 1362 and pick another wish.
    const Wishes::Event* found =
        database && wish > 0 && wish <= 0xFFFF ? database->GetLifetimeWish(static_cast<unsigned short>(wish)) : nullptr;
    wishes->GetLifeState().lifetimeWish = Wishes::LifetimeWish(found);
    wishes->GetLifeState().lifetimeWishCompleted = false;
}

void WishesLifeServices::SetRandomLifetimeWish(Neighbor* record)
{
    // The base call stands outside the null test, so the careers' part still happens for a record
    // without a wishes manager.
    CareerLifeServices::SetRandomLifetimeWish(record);
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->SetRandomLifetimeWish();
}

void WishesLifeServices::NotifyNewPartner(Neighbor* record, int partnerGuid)
{
    CareerLifeServices::NotifyNewPartner(record, partnerGuid);
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->NotifyNewPartner(partnerGuid);
}

void WishesLifeServices::WorkOrSchoolDayOver(Neighbor* record)
{
    CareerLifeServices::WorkOrSchoolDayOver(record);
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->WorkOrSchoolDayOverCb();
}

void WishesLifeServices::NotifySpouseDead(Neighbor* record, const Neighbor* dead)
{
    CareerLifeServices::NotifySpouseDead(record, dead);
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->NotifySpouseDead(dead);
}

void WishesLifeServices::NotifyJustBorn(Neighbor* record)
{
    CareerLifeServices::NotifyJustBorn(record);
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->NotifyJustBorn();
}

void WishesLifeServices::NotifySpouseChange(Neighbor* record, const Neighbor* spouse, bool married)
{
    CareerLifeServices::NotifySpouseChange(record, spouse, married);
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->NotifySpouseChange(spouse, married);
}

void InstallWishesServices()
{
    // Function statics are built once and last until the program ends, so the pointers handed over
    // stay valid and a second call sets the same two objects.
    static WishesNeighborServices neighbors;
    static WishesLifeServices life;
    SetNeighborServices(&neighbors);
    SetLifeServices(&life);
}

int NotifyPersonWishes(Neighbor* record, const Wishes::Notification& notification)
{
    WishesManager* wishes = GetPersonWishesManager(record);
    // The result is the number of wishes fulfilled, so 0 can also mean that the notification met
    // none.
    return wishes ? wishes->Notify(notification) : 0;
}

void InitPersonWishes(Neighbor* record)
{
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->ResetAllWishes();
}

void CleanUpPersonWishes(Neighbor* owner, short tavId)
{
    if (WishesManager* wishes = GetPersonWishesManager(owner))
        wishes->CleanUpWishesReferencingNeighbor(tavId);
}

void NotifyPersonBuyObject(Neighbor* record, short group, int value)
{
    if (WishesManager* wishes = GetPersonWishesManager(record))
        wishes->NotifyBuyObject(group, value);
}

int ChangePersonWishesTree(Neighbor* record)
{
    WishesManager* wishes = GetPersonWishesManager(record);
    return wishes ? wishes->ChangeWishesTree() : 0;
}

} // namespace Simulation
