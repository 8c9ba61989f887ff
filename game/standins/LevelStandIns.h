// The stand-in level: flat ground under the level's lots, the world as the
// objects and the simulator see it, and the rooms of the scene.
#pragma once

#include "game/ETavsApp.h"
#include "game/GameDataServices.h"
#include "game/GameHouse.h"
#include "game/GamePlayer.h"
#include "game/GameStartup.h"
#include "game/display/GameCameraAnims.h"
#include "game/display/GameOverhead.h"
#include "game/display/GameStreaming.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "level/lots/LotServices.h"
#include "level/lots/WorldLayout.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/collision/CollisionMap.h"
#include "presentation/collision/CollisionServices.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonSceneServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldHouseHooks.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXSwimmingPool.h"

namespace GameStandIns
{

// Whoever changes what the house is worth, the loaded house's figures follow.
void ComputeLoadedHouseLotData();

// The world as the level answers it: the ground under a point is the shown
// level's terrain (flat at 0 under the town's lots); before a house shows a
// level, the ground is flat at 0.
class LevelWorldServices : public WorldServices
{
public:
    // A point resting on the ground still finds it.
    static constexpr float kGroundRaise = 0.5f;

    // The cars' and the lots' elevation: the shown level's ground within
    // `distance` below the point; flat at 0 before a level is shown.
    bool FindOuterLotIntersectionDown(const EVec3& from, float distance, float& height) const override
    {
        if (!GameHouse::GetLevel())
            return FlatGround(from, distance, height);
        float ground = 0.0f;
        if (!GameHouse::FindGroundDown(from, kGroundRaise, ground) || from.z - ground > distance)
            return false;
        height = ground;
        return true;
    }
    bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& surfaceFlags,
                           bool shellMode) const override
    {
        if (!GameHouse::GetLevel())
            return WorldServices::FindLotGroundDown(from, maxDistance, distance, surfaceFlags, shellMode);
        float ground = 0.0f;
        if (!GameHouse::FindGroundDown(from, kGroundRaise, ground) || from.z - ground > maxDistance)
            return false;
        distance = from.z > ground ? from.z - ground : 0.0f;
        surfaceFlags = 0;
        return true;
    }
    int GetLotGroundSurfaceType(const EVec3& from, float maxDistance) const override
    {
        if (!GameHouse::GetLevel())
            return 0;
        float ground = 0.0f;
        if (!GameHouse::FindGroundDown(from, kGroundRaise, ground) || from.z - ground > maxDistance)
            return 0;
        return GameHouse::GetGroundSurfaceType(from, kGroundRaise);
    }
    int GetWorldLayoutWidth() const override { return static_cast<int>(WorldLayout::GetInstance().GetRowExtent()); }
    int GetWorldLayoutHeight() const override { return static_cast<int>(WorldLayout::GetInstance().GetColExtent()); }
    // The player's lot's rooms were rebuilt.
    // Walls built or painted in play show once the displayed house has
    // rebuilt its walls, floors and lights from the edited lot.
    void RecalcHouse() override { _globals.RecalcHouse(); }
    void ComputeAndStoreLotData() override { ComputeLoadedHouseLotData(); }
    void ResetCollisionMap() override { CollisionMap::ResetCollisionMap(); }
    // The shown level's wall posts take the first mask's rectangle, and the
    // masks, read only for it, go.
    void ReleaseLevelMasks() override
    {
        EHouse* house = GetCurHouse();
        if (ERLevel* level = house ? house->GetCurrentERLevel() : nullptr)
            level->GiveMasksToWallPosts();
    }

private:
    static bool FlatGround(const EVec3& from, float distance, float& height)
    {
        if (from.z < 0.0f || from.z > distance)
            return false;
        height = 0.0f;
        return true;
    }
};

// The world as the objects see it: the stand-in level's size, the house,
// its rooms and door lists, and every object loaded.
class GameObjectWorldServices : public ObjectWorldServices
{
public:
    void FreeSpriteRenderer(cXObject* object) override { GameOverhead::FreeSpriteRenderer(object); }
    void RemoveMarkedSprites() override { GameOverhead::RemoveMarkedSprites(); }
    // An object that goes, or is reset, takes its sounds with it.
    void SilenceSounds(short objectId) override
    {
        if (cSoundPlayer* player = GetSoundPlayer())
            player->QuietBySourceID(objectId);
    }
    // An object ended without its clean-up (a reserved id at the kill-all)
    // must not leave its sprite behind it.
    // While a house streams, the streaming takes the object over and
    // destroys it once its display is gone; it may be in work or loaded.
    void RemoveDeletedObject(cXObject* object) override
    {
        if (object && object->CanDestroy())
            GameOverhead::FreeSpriteRenderer(object);
        if (ETavsApp* app = ETavsApp::Get(); app && object && IsWorldStreamingRunning())
            app->GetViewableRegionMgr().RemoveDeletedObject(object);
        else
            ObjectWorldServices::RemoveDeletedObject(object);
    }
    void ObjectBailingOut(cXObject* object) override
    {
        if (ETavsApp* app = ETavsApp::Get())
            app->GetViewableRegionMgr().ObjectBailingOut(object);
    }
    void CancelAllLoadingRequests() override
    {
        if (ETavsApp* app = ETavsApp::Get())
            app->GetStreamerMgr().CancelAllLoadingRequest();
    }
    int GetWorldColumns() override { return static_cast<int>(WorldLayout::GetInstance().GetColExtent()); }
    int GetWorldRows() override { return static_cast<int>(WorldLayout::GetInstance().GetRowExtent()); }
    // The world layout's chunks follow the registry.
    void HouseAddObject(cXObject* object) override { LevelLots::HouseAddObject(object); }
    void HouseRemoveObject(cXObject* object) override { LevelLots::HouseRemoveObject(object); }
    bool HasHouse() override { return GetHouse() != nullptr; }
    void ReCalcHouse() override
    {
        if (EHouse* house = _globals.GetCurHouse())
            house->ReCalcHouse();
    }
    // The objects' display instances are the displayed lot's.
    ITavInstance* AllocInstance(cXObject* object, int levelOfDetail) override
    {
        EIObjectMan* objects = Objects();
        return objects ? objects->AllocTavsObjectInstance(
                             object, static_cast<EIObjectMan::eLevelOfDetailInstance>(levelOfDetail))
                       : nullptr;
    }
    void RegisterInstance(ITavInstance* instance) override
    {
        if (EIObjectMan* objects = Objects(); objects && instance)
            objects->AddObject(instance, _globals.GetCurHouse()->GetCurrentERLevel());
    }
    void UnRegisterInstance(ITavInstance* instance) override
    {
        if (!instance)
            return;
        ERLevel* level = _globals.GetCurHouse() ? _globals.GetCurHouse()->GetCurrentERLevel() : nullptr;
        if (level)
            level->RemoveInstance(instance);
        instance->RemoveSubModelsFromHouse(level);
        if (EIObjectMan* objects = Objects())
            objects->RemoveObject(instance);
    }
    void AttachInstance(ITavInstance* instance, cXObject* object) override
    {
        if (!instance)
            return;
        instance->SetXOb(object);
        if (EIObjectMan* objects = Objects())
            objects->AttachObject(instance);
    }
    // The object has let its instance go: out of the level and the set,
    // then freed.
    void DestroyInstance(ITavInstance* instance) override
    {
        if (!instance)
            return;
        UnRegisterInstance(instance);
        instance->SafeDelete();
    }
    bool InstanceCanDestroy(ITavInstance* instance) override { return !instance || instance->CanDestroy(); }
    void SetInstanceFlags(ITavInstance* instance, unsigned short flags) override
    {
        if (instance)
            instance->SetCursFlags(flags);
    }
    void SetObjOrient(ITavInstance* instance, cXObject*) override
    {
        if (instance)
            instance->SetObjOrient();
    }
    static EIObjectMan* Objects()
    {
        EHouse* house = _globals.GetCurHouse();
        return house ? house->GetObjectManager() : nullptr;
    }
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
    void GetLoadedObjects(std::vector<cXObject*>& out) override { GetTickedObjects(out); }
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
    cXObject* GetSelectedPerson() override { return _globals.GetSelectedPerson(); }
    void SetSelectedPerson(cXObject* person) override { Select(person); }
    void RestoreSelectedPerson(cXObject* person) override { Select(person, true); }
    unsigned int GetPlayerSelectionGUID() override
    {
        Neighborhood* town = GetNeighborhood();
        const Neighbor* record = town ? town->FindNeighborByID(GetGameDataServices().GetSelectedNeighborID()) : nullptr;
        return record ? static_cast<unsigned int>(record->GetGUID()) : 0u;
    }
    void AdvanceSelectedPerson() override
    {
        ObjectModule* registry = ObjectModule::Get();
        Neighborhood* town = GetNeighborhood();
        const Family* family = town && playedHouse > 0 ? town->GetFamilyInHouse(playedHouse) : nullptr;
        if (!registry || !family)
            return;
        const cXObject* selected = _globals.GetSelectedPerson();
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
                Select(person);
                return;
            }
            if (!first)
                first = person;
            passed = passed || person == selected;
        }
        if (first)
            Select(first);
    }
    // The globals hold the selection (and name it in the simulator's global
    // and the town's variable, so that a saved game comes back with the
    // player's person selected); the camera and the marker follow it here.
    void Select(cXObject* object, bool restoring = false)
    {
        cXPerson* before = _globals.GetSelectedPerson();
        if (restoring)
            _globals.RestoreSelectedPerson(dynamic_cast<cXPerson*>(object));
        else
            _globals.SetSelectedPerson(dynamic_cast<cXPerson*>(object));
        cXPerson* after = _globals.GetSelectedPerson();
        if (after == before)
            return;
        if (after)
            GamePlayer::SwitchPerson();
        GameOverhead::SelectionChanged(after);
    }

    int playedHouse = 0;
};

// What walking under direct control and the routing views see of the game:
// the shown house's level, the town's population manager, the lots' story
// heights and the debug options of the globals' table (a name the table
// lacks stays the services' own).
class GameCollisionServices : public CollisionServices
{
public:
    bool IsDebugOptionOn(const char* name) const override
    {
        return ::IsDebugOptionOn(name) || CollisionServices::IsDebugOptionOn(name);
    }
    void SetDebugOption(const char* name, bool on) override
    {
        if (!::SetDebugOption(name, on))
            CollisionServices::SetDebugOption(name, on);
    }
    ERLevel* GetCurrentLevel() const override { return GameHouse::GetLevel(); }
    void GetSpawnedPeople(std::vector<cXPerson*>& out) const override
    {
        if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
            spawner->GetSpawnedPeople(out);
    }
    void GetReservedPeople(std::vector<cXPerson*>& out) const override
    {
        if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
            spawner->GetReservedPeople(out);
    }
    float GetInsideHeightFromGroundOfStory(const CTilePt& tile) const override
    {
        const LotsLayout* layout = GameStartup::GetLevelLayout();
        return layout ? layout->GetInsideHeightFromGroundOfStory(tile) : 0.0f;
    }
};

// The simulator's daily recomputation of the lot data.
class GameHouseServices : public SimHouseServices
{
public:
    void ComputeAndStoreLotData() override { ComputeLoadedHouseLotData(); }
};

// What the primitives of rooms, weather and animation see of the game: the
// rooms of the object's lot, the game's weather and the persons' animation
// tables. There are no display models headless.
class GameSceneServices : public PersonSceneServices
{
public:
    // Only a vehicle has a radius of its own to be in range by.
    bool IsObjectInViewingRange(cXObject* object) override
    {
        ETavsApp* app = ETavsApp::Get();
        return app && app->GetViewableRegionMgr().IsObjectInViewingRange(object);
    }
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
    WeatherControl* GetWeatherManager() override { return ::GetWeatherManager(); }
    ETavsCam* GetPlayerCamera() override { return _globals.GetCam(); }
    void SetCameraNoiseSetting(int setting) override
    {
        if (ETavsCam* camera = _globals.GetCam())
            camera->SetActiveNoiseSetting(setting);
    }
    unsigned int LookupCameraAnim(unsigned int ns, int index) override { return GameCameraAnims::Lookup(ns, index); }
    bool IsCameraAnimLoaded(unsigned int id) override { return GameCameraAnims::IsLoaded(id); }
    void RequestCameraAnim(unsigned int id) override { GameCameraAnims::Request(id); }
    void ReleaseCameraAnim(unsigned int id) override { GameCameraAnims::Release(id); }
};

} // namespace GameStandIns
