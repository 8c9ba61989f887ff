// The person subsystem's side of the record's manager hook: a record's
// commodity manager is the real one, and its moodlet and skill managers are
// small stand-ins that keep moodlet ids and learning multipliers until the
// full managers come. Also the person subsystem's game singletons: the
// event bus and the commodity tuning.
#pragma once

#include "simulation/person/CommodityServices.h"
#include "simulation/town/NeighborServices.h"

#include <set>

namespace Simulation
{

// Keeps which moodlets a record has.
class MoodletManagerStandIn : public NeighborManager, public MoodletQuery
{
public:
    MoodletManagerStandIn() : NeighborManager(kMoodlet) {}
    bool HasElement(int moodlet) const override { return mMoodlets.count(moodlet) != 0; }
    void AddElement(int moodlet) { mMoodlets.insert(moodlet); }
    void RemoveElement(int moodlet) { mMoodlets.erase(moodlet); }

private:
    std::set<int> mMoodlets;
};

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
// passive influence tuning, and the worlds' passive influence grid.
void InitPersonSingletons();
void ShutdownPersonSingletons();

} // namespace Simulation
