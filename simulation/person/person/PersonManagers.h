// The person subsystem's side of the record's manager hook: a record's
// commodity, mood, moodlet and skill managers. Also the person subsystem's
// game singletons: the event bus, the commodity tuning, the moodlet
// definitions and the skill table.
#pragma once

#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/services/NeighborServices.h"

namespace Simulation
{

class PersonNeighborServices : public NeighborServices
{
public:
    PersonNeighborServices() { SetTraitsAreHeldBits(true); }
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
    // The records read the held traits in its place: a subclass that answers
    // otherwise turns SetTraitsAreHeldBits off.
    bool HasCommodity(const Neighbor* record, int kind) override;
    void AddCommodity(Neighbor* record, int kind) override;
    void RemoveAllTraits(Neighbor* record) override;
    void GetTraits(const Neighbor* record, std::vector<int>& traits) override;
};

// Installs the person subsystem's record services (once a game is set up).
void InstallPersonNeighborServices();
// The game singletons of the person subsystem: the bus, the commodity and
// passive influence tuning, the worlds' passive influence grid and the
// moodlet definitions and the skill table.
void InitPersonSingletons();
void ShutdownPersonSingletons();

} // namespace Simulation
