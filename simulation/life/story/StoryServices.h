// What story progression's measurements and descriptions ask of the game around
// them: the tuning and the actions the story-progression manager holds,
// and every person the spawner knows. Without a manager there is no tuning
// and no action; the persons are the spawned ones.
#pragma once

#include <string>
#include <vector>

class Neighbor;

namespace Simulation
{
namespace StoryProgression
{

class DemographicTuning;
class StoryAction;

class StoryServices
{
public:
    virtual ~StoryServices();
    // The manager's tuning of a measurement; null when it has none.
    virtual const DemographicTuning* GetTuning(const std::string& key);
    // A new action of that name, the caller's; null for an unknown name.
    virtual StoryAction* CreateAction(const std::string& name);
    // The records of every person the spawner knows, spawned or waiting
    // out of the world.
    virtual void GetAllPeople(std::vector<Neighbor*>& out);
    // How many tavs the spawner knows.
    virtual unsigned int GetTotalNumTavs();
};

StoryServices& GetStoryServices();
// Null restores the default.
void SetStoryServices(StoryServices* services);
// Ends the run's story-progression manager, when there is one.
void DestroyStoryProgression();

} // namespace StoryProgression
} // namespace Simulation
