// The rewards' part of a game: each record's lifetime rewards in place of
// the town's stand-in, the motive multipliers they give, and the threshold
// from which a reward is in reach.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/wishes/WishesInstall.h"

class Neighbor;

namespace Simulation
{

class RewardNeighborServices : public WishesNeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
};

class RewardLifeServices : public WishesLifeServices
{
public:
    // The cheapest reward's cost, for a record with lifetime rewards.
    float GetLifetimeRewardThreshold(const Neighbor* record) override;
};

// Installs the record and life services above (after the wishes').
void InstallRewardServices();

// The multiplier of a change of the record's motive; 1 without rewards.
float GetRewardModifier(const Neighbor* record, CommodityKind kind, float change);

} // namespace Simulation
