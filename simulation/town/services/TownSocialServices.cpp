/*
 * Answers relationship, family and wish questions by passing them to the town's relationships, the
 * neighbour records or the neighbourhood services. The liking and state calls go straight through,
 * while TestRelationship first turns a predicate number into the matching question. NotifyWishes
 * repacks an event and sends it either to a group in the town or to one neighbour found by id.
 */
#include "simulation/town/services/TownSocialServices.h"

#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/SocialStandIns.h"

#include <algorithm>
#include <vector>

namespace
{

// The numbers that callers pass to TestRelationship. They start at 1 and run on, so kFriends is 2
// and kSiblings is 9; inserting a name in the middle would shift the meaning of those after it.
enum Predicate
{
    kEnemies = 1,
    kFriends,
    kRomantic,
    kExes,
    kBloodRelated,
    kBabyInCare,
    kParentOf,
    kChildOf,
    kSiblings,
};

} // namespace

bool TownSocialServices::GetRelationship(Neighbor* a, Neighbor* b, bool create)
{
    return GetTownRelationships().GetRelationship(a, b, create);
}

int TownSocialServices::GetRelationshipState(Neighbor* a, Neighbor* b)
{
    return GetTownRelationships().GetState(a, b);
}

float TownSocialServices::GetLiking(Neighbor* a, Neighbor* b)
{
    return GetTownRelationships().GetLiking(a, b);
}

bool TownSocialServices::UpdateLiking(Neighbor* a, Neighbor* b, float delta)
{
    return GetTownRelationships().UpdateLiking(a, b, delta);
}

bool TownSocialServices::TestRelationship(Neighbor* a, Neighbor* b, int predicate)
{
    // The family cases call methods on a or b directly, so both must exist before the switch.
    if (!a || !b)
        return false;
    TownRelationships& relationships = GetTownRelationships();
    switch (predicate)
    {
    // The predicates are matched by name to TownRelationships' own values, so the two sets of
    // numbers need not agree.
    case kEnemies:
        return relationships.Test(a, b, TownRelationships::kEnemies);
    case kFriends:
        return relationships.Test(a, b, TownRelationships::kFriends);
    case kRomantic:
        return relationships.Test(a, b, TownRelationships::kRomantic);
    case kExes:
        return relationships.Test(a, b, TownRelationships::kExes);
    case kBloodRelated:
        // Blood ties count only between two who already have a relationship. Passing false for
        // create keeps the test from making one.
        return relationships.GetRelationship(a, b, false) && a->IsBloodRelated(b);
    // Here a is the carer and b the baby, so swapping the arguments asks a different question.
    case kBabyInCare:
    {
        std::vector<Neighbor*> babies;
        a->GetBabiesIAmCurrentlyResponsibleFor(babies);
        return std::find(babies.begin(), babies.end(), b) != babies.end();
    }
    case kParentOf:
        return a->IsParentTo(b);
    // The mirror of kParentOf: a is the child of b when b is a parent to a.
    case kChildOf:
        return b->IsParentTo(a);
    case kSiblings:
        return a->IsSiblingTo(b);
    default:
        return false;
    }
}

Simulation::Socializing::SocialManager* TownSocialServices::GetSocialManager(Neighbor* record)
{
    // A manager such as SocialManagerStandIn inherits SocialManager beside NeighborManager, so the
    // interface is looked up at run time. A manager without it gives null.
    return record ? dynamic_cast<Simulation::Socializing::SocialManager*>(record->GetSocialManager()) : nullptr;
}

// The audience is either one of the group codes or a neighbour's id. The result tells whether the
// event had somewhere to go, and the listeners' reply comes back in answer, which is 0 unless one
// is given.
bool TownSocialServices::NotifyWishes(short audience, const Wishes::ObjectNotification& sent, int* answer)
{
    *answer = 0;
    Wishes::Notification notification;
    notification.id = static_cast<short>(sent.id);
    notification.param = sent.target;
    notification.value = sent.number;
    Neighborhood* town = GetNeighborhood();
    switch (audience)
    {
    // A group is a valid audience even without a town: the result is still true, with the answer
    // 0.
    case kAllNeighbors:
        *answer = town ? town->NotifyAllNeighbors(notification) : 0;
        return true;
    case kAllPersons:
        *answer = town ? town->NotifyAllPersons(notification) : 0;
        return true;
    case kAllResidents:
        *answer = town ? town->NotifyAllResidents(notification) : 0;
        return true;
    default:
        break;
    }
    Neighbor* record = town ? town->FindNeighborByID(audience) : nullptr;
    // An id that finds no record, or a record without a wishes manager, returns false; this is how
    // a caller tells it from a listener that answered 0.
    if (!record || !record->GetWishesManager())
        return false;
    *answer = GetNeighborhoodServices().NotifyWishes(record, notification);
    return true;
}

int TownSocialServices::ChangeWishesTree(Neighbor* record)
{
    return record ? GetNeighborhoodServices().ChangeWishesTree(record) : 0;
}
