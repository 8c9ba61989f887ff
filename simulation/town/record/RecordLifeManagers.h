// A person record's opportunity and lifetime-reward managers until the
// life subsystem brings its own: each stores what it is told and answers
// from it. Nothing of them is saved; a record's save keeps no bytes for
// them, as it kept none for the stand-ins before.
#pragma once

#include "simulation/objects/services/RecordManagers.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <set>

namespace Simulation
{

namespace Opportunities
{

class StoredOpportunityManager : public NeighborManager, public OpportunityManager
{
public:
    StoredOpportunityManager() : NeighborManager(kOpportunity) {}

    // The answers the career subsystem would give, as set.
    void SetRequest(Neighbor* other, short answer) { mRequests[other] = answer; }
    void SetTargetInteraction(int targetType, unsigned char argument, short interaction)
    {
        mInteractions[{targetType, argument}] = interaction;
    }

    short HasOpportunityRequest(Neighbor* other) override;
    short HasOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*) override;
    short GetOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*, unsigned char) override;
    unsigned char GetTargetInteractionTime(int opportunity) override;
    void SetTargetInteractionTime(int opportunity, unsigned char time) override;
    int IsTargetInteractionDone(int opportunity) override;
    void SetTargetInteractionDone(int opportunity, bool done) override;

private:
    std::map<Neighbor*, short> mRequests;
    std::map<std::pair<int, int>, short> mInteractions;
    std::map<int, unsigned char> mTimes;
    std::set<int> mDone;
};

} // namespace Opportunities

class StoredLifetimeRewardManager : public NeighborManager, public LifetimeRewardManager
{
public:
    StoredLifetimeRewardManager() : NeighborManager(kLifetimeReward) {}
    void AddReward(unsigned short reward) { mRewards.insert(reward); }
    bool HasLifetimeReward(unsigned short reward) const override { return mRewards.count(reward) != 0; }

private:
    std::set<unsigned short> mRewards;
};

} // namespace Simulation
