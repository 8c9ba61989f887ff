// A person record's social and wishes managers until the social and the
// wishes subsystems bring theirs: the social manager holds no conversation
// and keeps the topics it is given; the wishes manager keeps the events it
// hears and answers 0 to each. Both keep only the latest kKept entries, so
// that a long run does not fill the heap; the wishes manager also counts
// every event it heard.
#pragma once

#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <cstddef>
#include <vector>

namespace Simulation
{

inline constexpr std::size_t kStandInKept = 4096;

// Appends to a stand-in's list, dropping its older half once it holds
// kStandInKept entries.
template <class T>
void KeepLatest(std::vector<T>& list, const T& entry)
{
    if (list.size() >= kStandInKept)
        list.erase(list.begin(), list.begin() + kStandInKept / 2);
    list.push_back(entry);
}

} // namespace Simulation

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
    void AddTopic(int topic, Neighbor* about) override { KeepLatest(mTopics, Topic{topic, about}); }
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
        KeepLatest(mHeard, notification);
        ++mHeardCount;
        return 0;
    }
    // Nothing to change to yet.
    int ChangeWishesTree() { return 0; }
    const std::vector<Wishes::Notification>& GetHeard() const { return mHeard; }
    long long GetHeardCount() const { return mHeardCount; }

private:
    std::vector<Wishes::Notification> mHeard;
    long long mHeardCount = 0;
};

} // namespace Simulation
