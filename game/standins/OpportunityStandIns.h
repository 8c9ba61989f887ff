// The opportunities' view of the headless game: the spawner stand-in spawns
// only the played household, but the game knows every person it loaded, the
// other households' waiting out of the world among them, and each of them
// may give requests.
#pragma once

#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"

#include <vector>

namespace GameStandIns
{

class GameOpportunityServices : public Simulation::Opportunities::OpportunityServices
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
