/*
 * Answers story questions through a replaceable StoryServices object, with a built-in default that
 * forwards to the story progression manager and the spawner. Tuning and action requests go through
 * Get, so they yield null before the manager exists instead of creating it.
 */
#include "simulation/life/story/StoryServices.h"

#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/services/PersonServices.h"

namespace Simulation
{
namespace StoryProgression
{

namespace
{
StoryServices s_defaultServices;
StoryServices* s_services = &s_defaultServices;
} // namespace

StoryServices::~StoryServices() = default;

const DemographicTuning* StoryServices::GetTuning(const std::string& key)
{
    StoryProgressionManager* manager = StoryProgressionManager::Get();
    return manager ? manager->GetTuning(key.c_str()) : nullptr;
}

StoryAction* StoryServices::CreateAction(const std::string& name)
{
    StoryProgressionManager* manager = StoryProgressionManager::Get();
    return manager ? manager->CreateAction(name) : nullptr;
}

void StoryServices::GetAllPeople(std::vector<Neighbor*>& out)
{
    out.clear();
    for (cXObject* person : GetSpawnerManager().GetSpawned())
        if (person && person->GetNeighbor())
            out.push_back(person->GetNeighbor());
}

unsigned int StoryServices::GetTotalNumTavs()
{
    // The concrete spawner keeps its own count; any other implementation is counted by listing its
    // spawned persons that have a neighbor.
    if (const auto* spawner = dynamic_cast<const SpawnerManager*>(&::GetSpawnerManager()))
        return spawner->GetTotalNumTavs();
    std::vector<Neighbor*> people;
    GetAllPeople(people);
    return static_cast<unsigned int>(people.size());
}

StoryServices& GetStoryServices()
{
    return *s_services;
}

void DestroyStoryProgression()
{
    StoryProgressionManager::Destroy();
}

void SetStoryServices(StoryServices* services)
{
    // Only the pointer is kept, so the caller's object must outlive its use here. Null restores
    // the default.
    s_services = services ? services : &s_defaultServices;
}

} // namespace StoryProgression
} // namespace Simulation
