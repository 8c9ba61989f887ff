// The layers' game hooks of the subsystems not built yet: the person's
// managers and tuning and the level's weather.
#pragma once

#include "game/GameStartup.h"

#include "simulation/base/common/SimServices.h"
#include "simulation/base/common/WeatherManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/influence/PassiveInfluenceTuning.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator2.h"
#include "simulation/person/primitives/PersonGenericCalls.h"
#include "simulation/person/primitives/PersonTreeWalk.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/person/services/PersonCommodityServices.h"
#include "simulation/person/services/PersonLifeServices.h"
#include "simulation/person/services/PersonSceneServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/person/services/PersonSimServices.h"
#include "simulation/person/services/PersonSocialServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/SocialStandIns.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/primitives/WorldObjectPrimitives.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/services/WorldHouseHooks.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXShell.h"
#include "simulation/world/shells/cXSwimmingPool.h"
#include "simulation/world/traffic/cXVehicle.h"

#include <vector>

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

// The level's part of each game: its weather, which holds what the trees
// set until the level subsystem drives it.
class LevelGameHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override
    {
        if (which != GameManager::kWeather)
            return nullptr;
        auto* weather = new WeatherManager;
        weather->Init();
        return weather;
    }
    void DestroyManager(GameManager which, void* manager) override
    {
        if (which == GameManager::kWeather)
            delete static_cast<WeatherManager*>(manager);
    }
};

} // namespace GameStandIns
