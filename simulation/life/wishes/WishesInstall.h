// The wishes' part of a game: each record's wishes manager in place of the
// town's stand-in, the record's wish calls into it, and what the town sends
// a record's wishes.
#pragma once

#include "simulation/life/opportunities/OpportunityInstall.h"

class Neighbor;

namespace Wishes
{
struct Notification;
}

namespace Simulation
{

class WishesManager;

// The record's own wishes manager, or null where it has another (a record
// made before the wishes were installed keeps the town's stand-in).
WishesManager* GetPersonWishesManager(Neighbor* record);

class WishesNeighborServices : public Opportunities::OpportunityNeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
    // The person the player's household has selected, whose wishes are shown.
    bool IsSelectedPerson(const Neighbor* record) override;
    void UpdateWishes(Neighbor* record) override;
    // The lifetime wish of that id in the wishes resource, not completed;
    // an id the resource lacks leaves the record without one.
    void SetLifetimeWish(Neighbor* record, int wish) override;
};

// The life rules' wish calls reach the record's manager, after the careers'
// answers and the notes the base keeps.
class WishesLifeServices : public Careers::CareerLifeServices
{
public:
    void SetRandomLifetimeWish(Neighbor* record) override;
    void NotifyNewPartner(Neighbor* record, int partnerGuid) override;
    void NotifySpouseDead(Neighbor* record, const Neighbor* dead) override;
    void NotifyJustBorn(Neighbor* record) override;
    void NotifySpouseChange(Neighbor* record, const Neighbor* spouse, bool married) override;
    void WorkOrSchoolDayOver(Neighbor* record) override;
};

// Installs the record and life services above (after the opportunities' and
// the careers' own).
void InstallWishesServices();

// What the town's seams do with a record's wishes; nothing for a record
// without a wishes manager of its own.
int NotifyPersonWishes(Neighbor* record, const Wishes::Notification& notification);
void InitPersonWishes(Neighbor* record);
void CleanUpPersonWishes(Neighbor* owner, short tavId);
void NotifyPersonBuyObject(Neighbor* record, short group, int value);
int ChangePersonWishesTree(Neighbor* record);

} // namespace Simulation
