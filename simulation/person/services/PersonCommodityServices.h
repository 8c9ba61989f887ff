// The person subsystem's answers to a record's commodities about its live
// person: where it stands, whether it rides or chooses for itself, what its
// autonomy says of home and bed time, and the record's pregnancy. The rest
// (careers, rewards, the game shell) keeps the defaults until its owner
// answers.
#pragma once

#include "simulation/person/services/CommodityServices.h"

namespace Simulation
{

class PersonCommodityServices : public CommodityServices
{
public:
    bool NeedToReturnHome(const Neighbor* owner) override;
    int ShouldBeInBedSinceWhen(const Neighbor* owner) override;
    bool IsHome(const Neighbor* owner) override;
    bool IsInVehicle(const Neighbor* owner) override;
    bool IsAutonomous(const Neighbor* owner) override;
    // Standing on no lot, or on the town between lots, is off a logical lot.
    bool IsOnLogicalLot(const Neighbor* owner) override;
    bool ShouldDecayHungerAndBladderFasterForPregnancy(const Neighbor* owner) override;
};

} // namespace Simulation
