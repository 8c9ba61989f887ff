#include "game/GameStartup.h"

#include "game/HouseFrame.h"

#include "simulation/base/common/SimServices.h"
#include "simulation/base/common/WeatherManager.h"
#include "simulation/base/tree/cSimulator.h"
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

#include <memory>

namespace
{

const GameStartup::LotPlace kLots[] = {{1, 8, 8, 24, 16}};

// Whoever changes what the house is worth, the loaded house's figures follow.
void ComputeLoadedHouseLotData()
{
    if (House* house = GetHouse())
        house->ComputeAndStoreLotData();
}

// The simulator's daily recomputation of the lot data.
class GameHouseServices : public SimHouseServices
{
public:
    void ComputeAndStoreLotData() override { ComputeLoadedHouseLotData(); }
};

// The moodlets read the hour off the simulator's game clock.
class GameMoodServices : public Simulation::MoodServices
{
public:
    int GetCurrentHour() override
    {
        const cSimulator* simulator = GetSimulator();
        return simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
    }
};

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

// Until careers and story progression come, the population manager is the
// plain one: every person the registry registers is spawned.
class LifeGameHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override
    {
        if (which != GameManager::kSpawner)
            return nullptr;
        auto* spawner = new SpawnerManager;
        SetSpawnerManager(spawner);
        return spawner;
    }
    void DestroyManager(GameManager which, void* manager) override
    {
        if (which != GameManager::kSpawner)
            return;
        SetSpawnerManager(nullptr);
        delete static_cast<SpawnerManager*>(manager);
    }
};

// The town's keeping of the person records the persons reach; the records
// age and carry their pregnancies as the base services run them.
class TownPersonServices : public PersonTownServices
{
public:
    Neighbor* FindNeighbor(short id) override
    {
        Neighborhood* town = GetNeighborhood();
        return town ? town->FindNeighborByID(id) : nullptr;
    }
    // A person gone in play takes its record out of its household and the
    // town, and its destruction deletes the record.
    void RemoveNeighbor(Neighbor* record) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->RemoveNeighbor(record);
    }
    void RemoveFromFamily(Neighbor* record) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->RemoveFromFamily(record, false);
    }
    // Every tick of every person: run without the headless call log.
    void UpdateAge(Neighbor* record) override
    {
        if (record)
            record->UpdateAge();
    }
    void UpdatePregnancy(Neighbor* record) override
    {
        if (record)
            record->UpdatePregnancy();
    }
    void DeleteNeighbor(Neighbor* record) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->DeleteNeighbor(record);
    }
    void AddMoodlet(Neighbor* record, int moodlet, int origin) override
    {
        if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
            moodlets->AddElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet),
                                 static_cast<Simulation::Moodlets::Origin>(origin));
    }
    void RemoveMoodlet(Neighbor* record, int moodlet) override
    {
        if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
            moodlets->RemoveElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet));
    }
    void UpdateMoodlets(Neighbor* record, int elapsedSeconds) override
    {
        if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
            moodlets->UpdateMoodlets(elapsedSeconds);
    }
    void UpdateMood(Neighbor* record, float elapsedSeconds) override
    {
        if (auto* mood = Simulation::Mood::GetMoodManager(record))
            mood->UpdateMood(elapsedSeconds, false);
    }
    void HandlePassiveMoodlets(Neighbor* record,
                               const std::vector<Simulation::Moodlets::MoodletWithOrigin>& moodlets) override
    {
        if (auto* held = Simulation::Moodlets::GetMoodletManager(record))
            held->HandlePassiveMoodlets(moodlets);
    }
    void HandlePassiveActiveTopics(Neighbor*, const std::vector<unsigned int>&) override {}
    void HandlePassiveSkillIncrements(Neighbor*, const std::vector<Simulation::Skills::SkillIncrement>&, float) override
    {
    }
    void UpdateCommodities(Neighbor* record, int tick) override
    {
        if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
            commodities->UpdateCommodities(tick);
    }
    void AutoSatisfyCommodities(Neighbor* record) override
    {
        if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
            commodities->AutoSatisfyCommodities();
    }
    void ContinueInSchool(Neighbor*) override {}
    void GraduateFromSchool(Neighbor*) override {}
    void UpdateOpportunities(Neighbor*) override {}
    void UpdateOpportunityManager(Neighbor*) override {}
    void UpdateCareer(Neighbor*) override {}
    unsigned int NowSeconds() override
    {
        const cSimulator* simulator = GetSimulator();
        return simulator ? static_cast<unsigned int>(simulator->GetCurrentGameTime().GetSeconds()) : 0u;
    }
};

// A live person learns its record through its person data, which the save
// keeps, so the person finds its record again after a load.
class PersonNeighborhoodServices : public NeighborhoodServices
{
public:
    void SetPersonNeighbor(cXObject* object, Neighbor* record) override
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person || !record)
            return;
        person->SetPersonData(cXPerson::kRecordIdEntry, record->GetID());
        if (!record->GetPerson())
        {
            person->SetNeighbor(record);
            record->SetPerson(person);
            record->InitializeManagers();
        }
    }
    short GetPersonNeighborID(cXObject* object) override
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        return person ? person->GetPersonData(cXPerson::kRecordIdEntry) : 0;
    }
    // Until the wishes come, the notifications are kept for the report.
    int NotifyWishes(Neighbor* record, const Wishes::Notification& notification) override
    {
        if (record)
            Simulation::KeepLatest(notes, GameStartup::WishNote{record->GetID(), notification.id, notification.param});
        // The record's own wishes hear it too.
        return NeighborhoodServices::NotifyWishes(record, notification);
    }
    void MoveToMiddleOfLot(cXObject* object) override
    {
        if (auto* person = dynamic_cast<cXPerson*>(object))
            person->MoveToMiddleOfLot();
    }
    void ResetSpawnedPersonsAwareness() override
    {
        for (cXObject* object : GetSpawnerManager().GetSpawned())
            if (auto* person = dynamic_cast<cXPerson*>(object); person && person->GetAnimator())
                person->GetAnimator()->ResetAwarenessManager();
    }
    std::vector<GameStartup::WishNote> notes;
};

// The stand-in level: flat ground at height 0 everywhere on the world.
class LevelWorldServices : public WorldServices
{
public:
    bool FindOuterLotIntersectionDown(const EVec3& from, float distance, float& height) const override
    {
        if (from.z < 0.0f || from.z > distance)
            return false;
        height = 0.0f;
        return true;
    }
    bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& surfaceFlags,
                           bool) const override
    {
        if (from.z < 0.0f || from.z > maxDistance)
            return false;
        distance = from.z;
        surfaceFlags = 0;
        return true;
    }
    int GetWorldLayoutWidth() const override { return GameStartup::kWorldTiles; }
    int GetWorldLayoutHeight() const override { return GameStartup::kWorldTiles; }
    // The player's lot's rooms were rebuilt.
    void ComputeAndStoreLotData() override { ComputeLoadedHouseLotData(); }
};

// Every object of the registry: headless, every region is loaded.
template <class Object>
void AllObjects(std::vector<Object*>& out)
{
    ObjectModule* registry = ObjectModule::Get();
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object; object = object->GetNextObject())
        out.push_back(object);
}

// The persons answer for their motives. Nobody plays the headless game: its
// debug option "stress_test_app_autonomy" is on, so the selected person
// chooses for itself like the others.
class HeadlessCommodityServices : public Simulation::PersonCommodityServices
{
public:
    bool StressTestAppAutonomy() override { return true; }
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

// The world as the objects see it: the stand-in level's size, the house,
// its rooms and door lists, and every object loaded.
class GameObjectWorldServices : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return GameStartup::kWorldTiles; }
    int GetWorldRows() override { return GameStartup::kWorldTiles; }
    bool HasHouse() override { return GetHouse() != nullptr; }
    // The object update primitive's recomputation.
    void ComputeAndStoreLotData() override { ComputeLoadedHouseLotData(); }
    void ReinitLotPortals(int logicalLot) override
    {
        LotsLayout* layout = GameStartup::GetLevelLayout();
        if (LogicalLot* lot = layout ? layout->GetLogicalLotFromID(logicalLot) : nullptr)
            lot->InitPortals();
    }
    int ResolveRoomID(const FTilePt& point, int level) override
    {
        const cFixedWorld* world = GetFixedWorld();
        return world ? world->ResolveRoomID(point, level) : 0;
    }
    void GetLoadedObjects(std::vector<cXObject*>& out) override { AllObjects(out); }
    bool IsNeighborhoodLoaded() override { return GetNeighborhood() != nullptr; }
    bool IsPersonOf(cXObject* person, const Neighbor* record) override
    {
        return person && record && record->GetPerson() == person;
    }
    bool IsAwakeAndSelectable(cXObject* person) override
    {
        // Without a selected person, the members of the household living on
        // the player's lot are the ones the player could pick.
        auto* live = dynamic_cast<cXPerson*>(person);
        if (!live || live->IsSleeping() || !live->IsInWorld())
            return false;
        if (live->IsSelectableByPlayer())
            return true;
        LotsLayout* layout = GameStartup::GetLevelLayout();
        LogicalLot* lot = layout ? layout->GetPlayerLogicalLot() : nullptr;
        Neighborhood* town = GetNeighborhood();
        Family* family = lot && town ? town->GetFamilyInHouse(lot->GetLogicalLotID()) : nullptr;
        return family && GetPersonShellServices().GetHouseholdID(live->GetNeighbor()) == family->GetFamilyNumber();
    }
    unsigned int GetTileFlags(const CTilePt& tile) override
    {
        const cFixedWorld* world = GetFixedWorld();
        return world ? world->GetFlags(tile) : 0u;
    }
    // The player's selection steps through the members of the household of
    // the house played, in the registry's order.
    cXObject* GetSelectedPerson() override { return selected; }
    void SetSelectedPerson(cXObject* person) override { selected = person; }
    void AdvanceSelectedPerson() override
    {
        ObjectModule* registry = ObjectModule::Get();
        Neighborhood* town = GetNeighborhood();
        const Family* family = town && playedHouse > 0 ? town->GetFamilyInHouse(playedHouse) : nullptr;
        if (!registry || !family)
            return;
        cXObject* first = nullptr;
        bool passed = selected == nullptr;
        for (SimObject* object : registry->GetPersonList())
        {
            auto* person = dynamic_cast<cXPerson*>(object);
            Neighbor* record = person ? person->GetNeighbor() : nullptr;
            if (!record || record->GetFamily() != family || !person->IsInWorld())
            {
                passed = passed || object == selected;
                continue;
            }
            if (passed && person != selected)
            {
                selected = person;
                return;
            }
            if (!first)
                first = person;
            passed = passed || person == selected;
        }
        if (first)
            selected = first;
    }

    cXObject* selected = nullptr;
    int playedHouse = 0;
};

// The town's households; the player's household answers for the selected
// person's record.
class GameHouseholdServices : public TownHouseholdServices
{
public:
    Neighbor* GetSelectedRecord() override;
    // Recipes and compositions follow the record's skill levels.
    int GetSkillLevel(Neighbor* record, int skill) override
    {
        const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(record);
        return skills ? skills->GetCurrentLevel(skill) : 0;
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

// What the primitives of rooms, weather and animation see of the game: the
// rooms of the object's lot, the game's weather and the persons' animation
// tables. There are no display models headless.
class GameSceneServices : public PersonSceneServices
{
public:
    bool HasRoom(cXObject* object, int room) override
    {
        LotsLayout* layout = GameStartup::GetLevelLayout();
        LogicalLot* lot = layout && object ? layout->GetLogicalLotFromID(object->GetData(kFieldLotID)) : nullptr;
        return lot && lot->GetRoomManager()->GetRoom(static_cast<short>(room)) != nullptr;
    }
    void SetRoomIntensityScale(cXObject*, int room, bool allOthers, float scale) override
    {
        RoomManager::SetRoomIntensityScale(room, allOthers, scale);
    }
    void SetRoomIntensityColorScale(cXObject*, int room, bool allOthers, int channel, float scale) override
    {
        RoomManager::SetRoomIntensityColorScale(room, allOthers, channel, scale);
    }
    WeatherManager* GetWeatherManager() override { return ::GetWeatherManager(); }
};

bool gInstalled = false;
LevelGameHooks gLevelHooks;
GameSceneServices gScene;
PersonGameHooks gPersonHooks;
LifeGameHooks gLifeHooks;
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
GameHouseServices gHouseServices;
GameMoodServices gMoodServices;

Neighbor* GameHouseholdServices::GetSelectedRecord()
{
    return gObjectWorld.selected ? gObjectWorld.selected->GetNeighbor() : nullptr;
}

} // namespace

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
    InstallPersonGenericCalls();
    SetPersonTownServices(&gTownPersons);
    Simulation::SetCommodityServices(&gCommodityServices);
    Simulation::SetMoodServices(&gMoodServices);
    SetGameHooks(GameSubsystem::kPerson, &gPersonHooks);
    SetGameHooks(GameSubsystem::kLife, &gLifeHooks);
    SetGameHooks(GameSubsystem::kLevel, &gLevelHooks);
    SetObjectSceneServices(&gScene);
    SimServices services = GetSimServices();
    services.house = &gHouseServices;
    services.person = &gPersonSimServices;
    services.game = &gGameServices;
    SetSimServices(services);
}

void StartServices()
{
    InstallSubsystems();
    Globs::Startup();
    // Until the wishes arrive, the wish events the demo's trees send come
    // from the object database.
    if (ObjectFolder* folder = GetObjectFolder())
        GetWishesDatabase().LoadEvents(folder->GetObjectsDatabase());
}

void StopServices()
{
    EndGame();
    GetWishesDatabase().Clear();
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
