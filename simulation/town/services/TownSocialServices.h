// The town's side of what the relationship, socialising and wish
// primitives ask: the town's relationships and family ties, each record's
// social manager, and wish events sent through the town.
#pragma once

#include "simulation/objects/services/ObjectSocialServices.h"

class TownSocialServices : public ObjectSocialServices
{
public:
    bool GetRelationship(Neighbor* a, Neighbor* b, bool create) override;
    int GetRelationshipState(Neighbor* a, Neighbor* b) override;
    float GetLiking(Neighbor* a, Neighbor* b) override;
    bool UpdateLiking(Neighbor* a, Neighbor* b, float delta) override;
    bool TestRelationship(Neighbor* a, Neighbor* b, int predicate) override;
    Simulation::Socializing::SocialManager* GetSocialManager(Neighbor* record) override;
    bool NotifyWishes(short audience, const Wishes::ObjectNotification& notification, int* answer) override;
    int ChangeWishesTree(Neighbor* record) override;
};
