/*
 * Collects the moodlets, topics and skill gains that passive influences offer at the person's tile
 * and passes them to the town services, while the item picked by the map goes back to the caller.
 * Only skill gains depend on the time since the last check.
 */
#include "simulation/person/autonomy/AwarenessManager.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"

namespace Simulation
{

namespace
{

constexpr float kSecondsPerHour = 3600.0f;

} // namespace

PassiveInfluenceItem* AwarenessManager::PassiveInfluenceAwarenessCheck(cXPerson* person, int tick, int& lastTick)
{
    // A first check or a clock that went backwards counts as no time.
    const int elapsed = lastTick < 0 || tick < lastTick ? 0 : tick - lastTick;
    // Stored before the early return, so time spent without an influence system is not paid out as
    // skill later.
    lastTick = tick;
    if (!PassiveInfluenceSystem::s_passiveInfluenceSystem)
        return nullptr;
    std::vector<Moodlets::MoodletWithOrigin> moodlets;
    std::vector<ActiveTopicNumber> topics;
    std::vector<Skills::SkillIncrement> skills;
    const FTilePt location = person->GetLocation();
    PassiveInfluenceItem* chosen =
        PassiveInfluenceMap::NotifySimulator(person, location.x / 16, location.y / 16, moodlets, topics, skills);
    PersonTownServices& town = GetPersonTownServices();
    Neighbor* record = person->GetNeighbor();
    town.HandlePassiveMoodlets(record, moodlets);
    town.HandlePassiveActiveTopics(record, topics);
    const float hours = static_cast<float>(elapsed) * static_cast<float>(cSimulator::kSecondsPerTick) / kSecondsPerHour;
    town.HandlePassiveSkillIncrements(record, skills, hours);
    return chosen;
}

} // namespace Simulation
