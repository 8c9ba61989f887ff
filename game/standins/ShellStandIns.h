// The game shell's stand-ins: nobody plays, free will is on and the
// moodlets read the simulator's clock.
#pragma once

#include "game/GameStartup.h"
#include "game/GameTextServices.h"

#include "simulation/base/common/SimServices.h"
#include "simulation/base/common/WeatherManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/traits/TraitServices.h"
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

#include "game/standins/LevelStandIns.h"

namespace GameStandIns
{

// The persons answer for their motives. Nobody plays the headless game: its
// debug option "stress_test_app_autonomy" is on, so the selected person
// chooses for itself like the others.
class HeadlessCommodityServices : public Simulation::TraitCommodityServices
{
public:
    bool StressTestAppAutonomy() override { return true; }
    bool IsAtWork(const Neighbor* record) override
    {
        const Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
        return careers && careers->IsAtWork();
    }
};

// A car of a career's transport took its person on board.
class CareerTransportationServices : public TransportationServices
{
public:
    void SignalCarpoolEntered(const Neighbor* record) override
    {
        if (Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record))
            careers->SignalCarpoolEntered();
    }
    bool IsAtWork(const Neighbor* record) override
    {
        const Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
        return careers && careers->IsAtWork();
    }
};

// Free will on, no person selected, no player's controller.
class HeadlessGameServices : public SimGameServices
{
public:
    unsigned char GetFreeWill() override { return 1; }
    void GetLoadedObjects(std::vector<SimObject*>& out) override { AllObjects(out); }
    // A simulator set up afresh forgets an answer still pending from before.
    void SetOverrideDialogReturnCode(short code) override { cXObject::overrideDialogReturnCode = code; }
};

// The moodlets read the hour off the simulator's game clock and their texts
// off the game's language tables.
class GameMoodServices : public Simulation::MoodServices
{
public:
    unsigned int GetFemaleStringKey(unsigned int key) override { return GetGameTextServices().GetFemaleStringKey(key); }
    const unsigned short* GetString(unsigned int key) override { return GetGameTextServices().GetString(key, false); }
    const unsigned short* GetLocalizedString(const char* key) override { return GetGameTextServices().GetString(key); }
    int GetCurrentHour() override
    {
        const cSimulator* simulator = GetSimulator();
        return simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
    }
};

} // namespace GameStandIns
