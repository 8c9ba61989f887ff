/*
 * Routes life events to the rewards handling first and then to the town progression, when there is
 * one, through one services object installed for the whole game.
 */
#include "simulation/life/townlife/TownLifeInstall.h"

#include "simulation/life/townlife/ServiceNpcFactory.h"
#include "simulation/life/townlife/TownProgressionManager.h"
#include "simulation/person/person/ServiceNpcHook.h"
#include "simulation/town/neighborhood/Globs.h"

namespace Simulation
{

void TownLifeServices::NotifyTownProgression(int event)
{
    RewardLifeServices::NotifyTownProgression(event);
    if (TownProgressionManager* progression = GetTownProgressionManager())
        progression->Notify(static_cast<TownProgressionManager::EEventType>(event));
}

void InstallTownLifeServices()
{
    // Static because SetLifeServices receives its address, which has to stay valid after this
    // function returns.
    static TownLifeServices life;
    SetLifeServices(&life);
    SetServiceNpcMaker(&ServiceNpcFactory::CreateInstance);
}

} // namespace Simulation
