// The displayed lot: the town as the player sees it. It holds the level
// "Global" with every static world instance, the world lighting, the lot
// tree of the island, the display-instance manager of the simulated objects
// and one ambient and two directional lights per room of the active lot. It
// builds the scene when a house is entered, keeps its lighting in step with
// the clock each frame, moves vehicles, traffic, parties and animators, and
// draws the level.
#pragma once

#include "foundation/math/EVector.h"
#include "level/draw/ELevelDrawData.h"
#include "level/instances/EInstance.h"
#include "level/lights/LightingSequence.h"
#include "simulation/base/tree/GameTime.h"

#include <memory>

class E3DWindow;

class EIAmbLight;
class EIDirLight;
class EIObjectMan;
class ERC;
class ERLevel;
class LotsLayout;
class ERoom;
class RoomManager;
class WorldLighting;
class cXObject;

class EHouse
{
public:
    static constexpr int kHouseNames = 27;
    static constexpr char kLevelName[] = "Global";

    EHouse(const EVec2& position, int houseIndex, bool createObjectMan, bool skipInterior = false);
    ~EHouse();
    EHouse(const EHouse&) = delete;
    EHouse& operator=(const EHouse&) = delete;

    void Init();
    void BuildHouse();
    void Update();
    // The frame's visibility and fades through `window`, drawn or not: the
    // persons in view are seen. A frame no picture is taken of (`pictured`
    // false) skips what only drawing reads: the rooms' occlusion.
    void Cull(E3DWindow& window, bool pictured);
    void Draw(ERC* rc);
    void Cleanup();
    void ReCalcHouse();
    bool IsBuilt() const { return m_bBuilt; }
    bool IsInitialised() const { return m_bInitialised; }
    // The in-level flow pauses and resumes the lot's update.
    void SetInitialised(bool on) { m_bInitialised = on; }
    void SetNextWallMode();
    int GetWallMode() const { return m_wallMode; }
    // Only for the flow that restores a mode it kept.
    void SetWallMode(int mode) { m_wallMode = mode; }
    void SetTimeOfDayOverride(GameTime::TimeOfDay timeOfDay);
    int GetTimeOfDayOverride() const { return m_timeOfDayOverride; }
    // The wall manager of the active logical lot; null without one.
    ERoom* GetActiveWallManager() const;
    void InsertHouseObject(EOrderTableData* entry);
    void AddObject(cXObject* object);
    void RemoveObject(cXObject* object);
    void StartLoadingLevel();
    void OnLevelLoaded();
    bool IsLevelLoaded() const;
    const char* GetHouseName() const { return GetHouseNameText(m_houseIndex); }
    static const char* GetHouseNameText(int houseIndex);
    void DestroyWalls();
    // Destroys the floors and builds them again from the active lot.
    void RebuildFloors();

    LotsLayout* GetTownLayout() const { return m_pLotsLayout.get(); }
    ERLevel* GetCurrentERLevel() const { return m_pLevel; }
    WorldLighting* GetWorldLighting() const { return m_pWorldLighting; }
    EIObjectMan* GetObjectManager() const { return m_pObjectMan.get(); }

    void InitRoomLighting();
    void CleanUpRoomLights();
    void UpdateRoomAmbient(const Level::LightingEntry& entry) const;
    void UpdateRoomLights();
    void UpdateLightsIntensityScale(int roomId, EVec3 scale);
    static void LightLocation(unsigned int id, bool side, short& roomId, short& groupId);
    static bool VALIDROOMID(short id) { return static_cast<unsigned short>(id) <= 250; }

    int GetRoomCount() const { return m_roomCount; }
    float GetHour() const { return m_hour; }
    int GetHouseIndex() const { return m_houseIndex; }
    const EVec4& GetPosition() const { return m_position; }
    EIAmbLight* GetRoomAmbientLight(int room) const;
    EIDirLight* GetRoomDirLight(int index) const;
    bool HasRoomLightArrays() const { return m_ppRoomAmbientLights != nullptr; }
    // The entry the outdoor lights gave the rooms last.
    const Level::LightingEntry& GetLightingEntry() const { return m_lightingEntry; }
    const EOrderTableData& GetOrderTableData() const { return m_orderTableData; }
    // The room manager of the active logical lot; null without one.
    RoomManager* GetActiveRoomManager() const;

private:
    void ReportMissing(const char* what);
    void CountRooms();

    bool m_bSkipInterior = false;
    bool m_bUpdating = false;
    bool m_bInitialised = false;
    bool m_bBuiltOnce = false;
    bool m_bBuilt = false;
    // 1 walls up, fading; 2 walls down.
    int m_wallMode = 1;
    EIAmbLight** m_ppRoomAmbientLights = nullptr;
    EIDirLight** m_ppRoomDirLights = nullptr;
    int m_roomCount = 0;
    float m_hour = 0.0f;
    EVec4 m_position;
    int m_houseIndex = 0;
    EInstance m_houseInstance;
    EOrderTableData m_orderTableData;
    WorldLighting* m_pWorldLighting = nullptr;
    int m_timeOfDayOverride = -1;
    std::unique_ptr<LotsLayout> m_pLotsLayout;
    ERLevel* m_pLevel = nullptr;
    std::unique_ptr<EIObjectMan> m_pObjectMan;
    Level::CreatedLightingEntry m_lightingEntry;
};

// The game-wide globals' displayed lot, as the presentation reaches it; not
// owned.
EHouse* GetCurHouse();
void SetCurHouse(EHouse* house);
