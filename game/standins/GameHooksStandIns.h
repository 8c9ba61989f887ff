// The layers' game hooks of the subsystems not built yet: the person's
// managers and tuning.
#pragma once

#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/rewards/RewardManager.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/world/services/WorldHouseHooks.h"

namespace GameStandIns
{

// The person subsystem's part of both layers: its tuning loads with the
// services, its event bus and moodlet table with each game.
class PersonGameHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override
    {
        return which == GameManager::kEvent ? Simulation::Events::CreateEventManager() : nullptr;
    }
    void DestroyManager(GameManager which, void*) override
    {
        if (which == GameManager::kEvent)
            Simulation::Events::DestroyEventManager();
    }
    void BuildTable(GameTable table) override
    {
        if (table == GameTable::kMoodlets)
            Simulation::Moodlets::MoodletManager::CreateMoodletTable();
    }
    void ReleaseTable(GameTable table) override
    {
        if (table == GameTable::kMoodlets)
            Simulation::Moodlets::MoodletManager::DestroyMoodletTable();
    }
    void LoadTuning(GameTuning tuning) override
    {
        if (tuning == GameTuning::kCommodity)
            Simulation::CommodityTuning::Initialize();
        else if (tuning == GameTuning::kPassiveInfluence)
        {
            Simulation::PassiveInfluenceTuning::GetInstance().Initialize();
            // Worlds made from here on carry the passive influence grid.
            Simulation::PassiveInfluenceMap::InstallFactory();
        }
    }
};

} // namespace GameStandIns
