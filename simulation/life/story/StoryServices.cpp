#include "simulation/life/story/StoryServices.h"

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

void StoryServices::GetAllPeople(std::vector<Neighbor*>& out)
{
    out.clear();
    for (cXObject* person : GetSpawnerManager().GetSpawned())
        if (person && person->GetNeighbor())
            out.push_back(person->GetNeighbor());
}

StoryServices& GetStoryServices()
{
    return *s_services;
}

void SetStoryServices(StoryServices* services)
{
    s_services = services ? services : &s_defaultServices;
}

} // namespace StoryProgression
} // namespace Simulation
