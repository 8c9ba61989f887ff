// Story progression's view of the headless game: the spawner stand-in
// spawns only the played household, but the town's measurements count
// every person the game loaded, the households waiting out of the world
// among them.
#pragma once

#include "simulation/life/story/StoryServices.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"

#include <vector>

namespace GameStandIns
{

class GameStoryServices : public Simulation::StoryProgression::StoryServices
{
public:
    void GetAllPeople(std::vector<Neighbor*>& out) override
    {
        out.clear();
        ObjectModule* registry = ObjectModule::Get();
        if (!registry)
            return;
        for (SimObject* object : registry->GetPersonList())
            if (auto* person = dynamic_cast<cXPerson*>(object); person && person->GetNeighbor())
                out.push_back(person->GetNeighbor());
    }
};

} // namespace GameStandIns
