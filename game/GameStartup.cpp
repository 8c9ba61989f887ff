#include "game/GameStartup.h"

#include "anim/data/ERAnim.h"

#include "game/CareerTexts.h"
#include "game/HouseFrame.h"
#include "game/standins/GameHooksStandIns.h"
#include "game/standins/LevelStandIns.h"
#include "game/standins/OpportunityStandIns.h"
#include "game/standins/ShellStandIns.h"
#include "game/standins/TownStandIns.h"

#include "foundation/text/Printf.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/common/WeatherManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/opportunities/OpportunityInstall.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "simulation/life/wishes/TownWishQueries.h"
#include "simulation/life/wishes/WishEventsView.h"
#include "simulation/life/wishes/WishesDatabase.h"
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
#include "simulation/social/services/SocialGameHooks.h"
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

#include <memory>

namespace
{

using namespace GameStandIns;

const GameStartup::LotPlace kLots[] = {{1, 8, 8, 24, 16}, {GameStartup::kCommunityLot, 8, 28, 24, 12}};

bool gInstalled = false;
LevelGameHooks gLevelHooks;
GameSceneServices gScene;
PersonGameHooks gPersonHooks;
LifeGameHooks gLifeHooks;
std::unique_ptr<WishesDatabase> gWishes;
WishEventsView gWishEventsView;
TownWishQueries gWishQueries;
TownPersonServices gTownPersons;
LevelWorldServices gLevel;
HeadlessGameServices gGameServices;
PersonSimServices gPersonSimServices;
PersonNeighborhoodServices gNeighborhoodServices;
GameObjectWorldServices gObjectWorld;
ObjectClassDataServices gObjectClassData;
TownCatalogServices gTownCatalog;
TownObjectServices gTownObjects;
std::unique_ptr<LotsLayout> gLayout;
GameHouseholdServices gHouseholds;
HeadlessCommodityServices gCommodityServices;
CareerTransportationServices gTransportation;
Simulation::Careers::CareerSimServices gCareerSimServices;
GameHouseServices gHouseServices;
GameMoodServices gMoodServices;
GameOpportunityServices gOpportunities;
CareerShellServices gCareerTexts;

} // namespace

// The player's household answers for the person the game's selection holds.
Neighbor* GameStandIns::GameHouseholdServices::GetSelectedRecord()
{
    return gObjectWorld.selected ? gObjectWorld.selected->GetNeighbor() : nullptr;
}

namespace GameStartup
{

const LotPlace* FindLotPlace(int house)
{
    for (const LotPlace& place : kLots)
        if (place.house == house)
            return &place;
    return nullptr;
}

void InstallSubsystems()
{
    if (gInstalled)
        return;
    gInstalled = true;
    // The engine's managers make the animation layer's resources.
    InstallAnimResourceFactories();
    // The game runs for months: its stand-ins keep only their latest calls.
    CallLog::SetKeptCalls(4096);
    // From the bottom up: the object classes' data (behaviours among them),
    // the town's services for the object classes, then the world's, then
    // the persons'.
    SetObjectDataServices(&gObjectClassData);
    SetObjectWorldServices(&gObjectWorld);
    InstallTownServices(&gTownCatalog, &gTownObjects);
    SetNeighborhoodServices(&gNeighborhoodServices);
    SetHouseholdServices(&gHouseholds);
    SharedOptionsManager::InstallSaveCacheHooks();
    InstallWorldHouseHooks();
    SetWorldServices(&gLevel);
    InstallWorldObjectPrimitives();
    cXPortal::InstallPortalClass();
    cXVehicle::InstallVehicleClass();
    cXShell::InstallShellClass();
    cXSwimmingPool::InstallSwimmingPoolClass();
    Simulation::InstallPersonNeighborServices();
    Simulation::InstallPersonSocialServices();
    cXPerson::InstallPersonClass();
    cXPerson::InstallAutonomyHooks(true);
    InstallPersonTreeWalk();
    InstallPersonLifeServices();
    // The careers' record and life services take over from the persons'.
    Simulation::Careers::InstallCareerServices();
    // Each record's opportunity manager comes from the opportunities.
    Simulation::Opportunities::InstallOpportunityServices();
    Simulation::Opportunities::SetOpportunityServices(&gOpportunities);
    // The lifetime rewards take the records' last manager over.
    Simulation::InstallRewardServices();
    SetTransportationServices(&gTransportation);
    // The careers' text tokens.
    SetObjectShellServices(&gCareerTexts);
    InstallPersonGenericCalls();
    SetPersonTownServices(&gTownPersons);
    Simulation::SetCommodityServices(&gCommodityServices);
    Simulation::SetMoodServices(&gMoodServices);
    SetGameHooks(GameSubsystem::kPerson, &gPersonHooks);
    Simulation::Socializing::InstallSocialServices();
    SetGameHooks(GameSubsystem::kLife, &gLifeHooks);
    SetGameHooks(GameSubsystem::kLevel, &gLevelHooks);
    SetObjectSceneServices(&gScene);
    SimServices services = GetSimServices();
    services.house = &gHouseServices;
    services.person = &gPersonSimServices;
    services.game = &gGameServices;
    services.career = &gCareerSimServices;
    SetSimServices(services);
}

void StartServices()
{
    InstallSubsystems();
    Globs::Startup();
    // The game-wide wishes live from here to the services' end; a missing or
    // refused resource leaves a game without wishes, and says why.
    gWishes = std::make_unique<WishesDatabase>();
    if (!gWishes->IsLoaded())
        FaultPrintf("Tavs: the wishes could not be read (%s); the game goes on without them\n",
                    gWishes->GetLoadReason().GetText());
    SetWishes(gWishes.get());
    SetObjectWishEvents(&gWishEventsView);
    SetWishQueries(&gWishQueries);
}

void StopServices()
{
    EndGame();
    SetObjectWishEvents(nullptr);
    SetWishQueries(nullptr);
    SetWishes(nullptr);
    gWishes.reset();
    Globs::Shutdown();
}

void StartGame(int house)
{
    // The level's layout exists before the house, whose world grid sizes
    // itself by it.
    gLayout = std::make_unique<LotsLayout>();
    if (const LotPlace* place = FindLotPlace(house))
    {
        gLayout->AddLogicalLot(std::make_unique<LogicalLot>(
            house, static_cast<float>(place->originX), static_cast<float>(place->originY),
            static_cast<float>(place->originX + place->width), static_cast<float>(place->originY + place->height),
            CTilePt(place->originX, place->originY, 1)));
        gLayout->SetActiveLogicalLot(house);
        gLayout->SetPlayerLogicalLot(house);
    }
    // The workplaces' lot, where the carpools drive.
    if (const LotPlace* place = FindLotPlace(kCommunityLot); place && house != kCommunityLot)
        gLayout->AddLogicalLot(std::make_unique<LogicalLot>(
            kCommunityLot, static_cast<float>(place->originX), static_cast<float>(place->originY),
            static_cast<float>(place->originX + place->width), static_cast<float>(place->originY + place->height),
            CTilePt(place->originX, place->originY, 1)));
    SetTownLayout(gLayout.get());
    SetLotsLayout(gLayout.get());
    Globs::InitGameSingletons();
}

void EndGame()
{
    HouseFrame::Cleanup();
    gObjectWorld.selected = nullptr;
    gObjectWorld.playedHouse = 0;
    gNeighborhoodServices.notes.clear();
    Globs::ResetGameSingletons();
    SetLotsLayout(nullptr);
    SetTownLayout(nullptr);
    gLayout.reset();
}

void EnterHouse(int house)
{
    ObjectModule* registry = ObjectModule::Get();
    Neighborhood* town = GetNeighborhood();
    const LotPlace* place = FindLotPlace(house);
    if (!registry || !town || !place)
        return;
    Family* family = town->GetFamilyInHouse(house);
    gObjectWorld.playedHouse = house;
    // Every person the house brought back finds its record by its kind.
    for (SimObject* object : registry->GetPersonList())
        if (auto* person = dynamic_cast<cXPerson*>(object); person && !person->GetNeighbor())
            town->LoadPersistentData(person);
    // The household's persons the house file does not hold yet come in at
    // the lot's corner.
    if (family)
        for (int i = 0; i < family->CountMembers(); ++i)
        {
            Neighbor* record = GUIDToNeighbor(family->GetIndexedMember(i)->guid);
            if (!record || (record->GetPerson() && record->GetPerson()->IsInWorld()))
                continue;
            cXObject* person = record->GetPerson() ? record->GetPerson() : registry->CreateNeighbor(record);
            if (!person)
                continue;
            town->LoadPersistentData(person);
            person->SetLocation(FTilePt{(place->originX + 1 + i) * 16 + 8, (place->originY + 1) * 16 + 8});
            person->Place(person->GetLocation(), 1, nullptr, -1);
        }
    // The population manager's stand-in spawns the household: its persons
    // are simulated in full.
    if (family)
        for (int i = 0; i < family->CountMembers(); ++i)
        {
            Neighbor* record = GUIDToNeighbor(family->GetIndexedMember(i)->guid);
            if (record && record->GetPerson() && !GetSpawnerManager().IsTavSpawned(record->GetPerson()))
                GetSpawnerManager().RegisterTav(record->GetPerson(), false);
        }
    // Each person learns the lot it stands on.
    for (SimObject* object : registry->GetPersonList())
        if (auto* person = dynamic_cast<cXPerson*>(object))
            person->UpdateAndRegisterLot(person->GetLocationVec(), true);
    SettleObjectsOnLots();
    // The player has a person selected from the moment the house is entered:
    // the first tick already tests the player's own interactions against it.
    // A saved game names the person it was saved with; a new game, or one
    // whose person is gone, takes the household's first.
    if (!registry->GetSelectedPerson())
    {
        const cSimulator* simulator = GetSimulator();
        const short id = simulator ? simulator->GetGlobal(cSimulator::kGlobalSelectedPerson) : short{0};
        auto* saved = dynamic_cast<cXPerson*>(id != 0 ? registry->GetXObjectFromID(id) : nullptr);
        Neighbor* record = saved ? saved->GetNeighbor() : nullptr;
        if (saved && saved->IsInWorld() && record && family && record->GetFamily() == family)
            gObjectWorld.SetSelectedPerson(saved);
        else
            registry->AdvanceSelectedPerson();
    }
    HouseFrame::BuildHouse();
}

LotsLayout* GetLevelLayout()
{
    return gLayout.get();
}

const std::vector<WishNote>& GetWishNotes()
{
    return gNeighborhoodServices.notes;
}

void SettleObjectsOnLots()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!gLayout || !registry)
        return;
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
    {
        if (object->IsPerson() || !object->IsInWorld())
            continue;
        const EVec3 at = object->GetLocationVec();
        const LogicalLot* lot = gLayout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
        object->SetData(kFieldLotID, static_cast<short>(lot ? lot->GetLogicalLotID() : 0));
    }
    for (int i = 0; i < gLayout->GetNumLogicalLots(); ++i)
        gLayout->GetLogicalLotFromIndex(static_cast<unsigned>(i))->InitPortals();
}

} // namespace GameStartup
