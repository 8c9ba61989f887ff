// The person subsystem's side of the record's manager hook: a record's
// commodity, mood and moodlet managers are the real ones, and its skill
// manager is a small stand-in that keeps learning multipliers until the full
// manager comes. Also the person subsystem's game singletons: the event bus,
// the commodity tuning and the moodlet definitions.
#pragma once

#include "simulation/person/CommodityServices.h"
#include "simulation/town/NeighborServices.h"

namespace Simulation
{

// Keeps the learning multiplier of each skill, from 1.
class SkillManagerStandIn : public NeighborManager, public SkillMultiplierHolder
{
public:
    static constexpr int kSkills = 14;
    SkillManagerStandIn() : NeighborManager(kSkill) {}
    void ChangeSkillMultiplier(int skill, float change) override;
    float GetSkillMultiplier(int skill) const override;

private:
    float mMultipliers[kSkills] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class PersonNeighborServices : public NeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
    bool HasCommodity(const Neighbor* record, int kind) override;
    void AddCommodity(Neighbor* record, int kind) override;
    void RemoveAllTraits(Neighbor* record) override;
    void GetTraits(const Neighbor* record, std::vector<int>& traits) override;
};

// Installs the person subsystem's record services (once a game is set up).
void InstallPersonNeighborServices();
// The game singletons of the person subsystem: the bus, the commodity and
// passive influence tuning, the worlds' passive influence grid and the
// moodlet definitions.
void InitPersonSingletons();
void ShutdownPersonSingletons();

} // namespace Simulation
