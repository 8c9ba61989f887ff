/*
 * Puts lifetime rewards into the running game: it creates the reward manager for that one kind,
 * passes other kinds on to the wishes services it extends, and answers multiplier and threshold
 * queries from the record's manager.
 */
#include "simulation/life/rewards/RewardInstall.h"

#include "simulation/life/rewards/PersonLifetimeRewardManager.h"

namespace Simulation
{

NeighborManager* RewardNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    if (kind == NeighborManager::kLifetimeReward)
        return new PersonLifetimeRewardManager(record);
    return WishesNeighborServices::CreateManager(kind, record);
}

float RewardLifeServices::GetLifetimeRewardThreshold(const Neighbor* record)
{
    if (const PersonLifetimeRewardManager* rewards = GetPersonLifetimeRewardManager(record))
        return static_cast<float>(rewards->GetLowestRewardCost());
    return WishesLifeServices::GetLifetimeRewardThreshold(record);
}

void InstallRewardServices()
{
    // Static, because the setters are given only pointers: the objects must outlive this call, and
    // a second call installs the same two.
    static RewardNeighborServices neighbors;
    static RewardLifeServices life;
    SetNeighborServices(&neighbors);
    SetLifeServices(&life);
}

float GetRewardModifier(const Neighbor* record, CommodityKind kind, float change)
{
    const PersonLifetimeRewardManager* rewards = GetPersonLifetimeRewardManager(record);
    return rewards ? rewards->GetCommodityModifier(kind, change) : 1.0f;
}

} // namespace Simulation
