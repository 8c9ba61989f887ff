// A person record's social and wishes managers until the social and the
// wishes subsystems bring theirs: the social manager holds no conversation
// and keeps the topics it is given; the wishes manager keeps the events it
// hears and answers 0 to each.
#pragma once

#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <vector>

namespace Simulation::Socializing
{

class SocialManagerStandIn : public NeighborManager, public SocialManager
{
public:
    struct Topic
    {
        int topic = 0;
        Neighbor* about = nullptr;
    };
    SocialManagerStandIn() : NeighborManager(kSocial) {}
    void AddTopic(int topic, Neighbor* about) override { mTopics.push_back(Topic{topic, about}); }
    const std::vector<Topic>& GetTopics() const { return mTopics; }

private:
    std::vector<Topic> mTopics;
};

} // namespace Simulation::Socializing

namespace Simulation
{

class WishesManagerStandIn : public NeighborManager
{
public:
    WishesManagerStandIn() : NeighborManager(kWishes) {}
    int Notify(const Wishes::Notification& notification)
    {
        mHeard.push_back(notification);
        return 0;
    }
    // Nothing to change to yet.
    int ChangeWishesTree() { return 0; }
    const std::vector<Wishes::Notification>& GetHeard() const { return mHeard; }

private:
    std::vector<Wishes::Notification> mHeard;
};

} // namespace Simulation
