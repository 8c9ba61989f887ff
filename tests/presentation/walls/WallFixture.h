// Lots in the lot language with their rooms detected, and wall services
// that hold the objects on tiles, the wall set, the shell's walls, the
// interactor's story and two light sets as a test sets them.
#pragma once

#include "presentation/walls/WallServices.h"
#include "presentation/walls/WallTables.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace walltest
{

// Turns lot text into a LogicalLot with its rooms computed, and supplies wall services whose
// answers are plain public fields. A test keeps a WallServicesScope alive, sets fields on its
// services, runs the wall code and then reads what the fake recorded, such as shell walls switched
// or looked up. The scope fills the wall tables and installs the fake through a global setter, so
// one scope should be alive at a time.
inline std::unique_ptr<LogicalLot> MakeLot(const std::string& text)
{
    std::string error;
    std::shared_ptr<TileDataSet> data = lottext::Build(text, error);
    EXPECT_TRUE(data) << error;
    // The expectation above records the parser's error but does not stop the test, so callers have
    // to check for null.
    if (!data)
        return nullptr;
    auto lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, static_cast<float>(data->GetXSize()),
                                            static_cast<float>(data->GetYSize()));
    lot->SetTileDataSet(data);
    // Needs the tile data set on the line before, as rooms are found from its walls.
    lot->GetRoomManager()->ComputeRooms();
    return lot;
}

class FakeWallServices : public WallServices
{
public:
    ERLevel* GetDisplayedLevel() override { return level; }
    LogicalLot* GetActiveLot() override { return activeLot; }
    bool IsRenderShellExtDynWalls() override { return shellExtDynWalls; }
    bool IsAuthorMode() override { return authorMode; }
    // A shell exists as soon as shellWalls has an entry. A test that wants a shell matching none
    // of its walls lists one far off, such as tile (9, 9).
    bool HasShellModel(LogicalLot*) override { return !shellWalls.empty(); }
    bool IsShellWall(LogicalLot*, const WallPosition& at) override
    {
        for (const WallPosition& p : shellWalls)
            if (p == at)
                return true;
        return false;
    }
    bool GetInteractorStory(int& story) override
    {
        // Written even when the result is false; a story of 0 or less means there is no
        // interactor.
        story = interactorStory;
        return interactorStory > 0;
    }
    void GetObjectsOnTile(const CTilePt& tile, std::vector<WallTileObject>& out) override
    {
        // Looks up x and y only, so the level is ignored. A tile without an entry leaves out as
        // the caller passed it.
        auto it = objects.find({tile.GetX(), tile.GetY()});
        if (it != objects.end())
            out = it->second;
    }
    const std::vector<unsigned int>* GetWallSetWallpapers() override { return hasWallSet ? &wallSet : nullptr; }
    bool HasDisplayedLot() override { return displayedLot; }
    int GetDisplayedWallMode() override { return wallMode; }
    bool GetCameraEye(EVec3& eye) override
    {
        eye = cameraEye;
        return hasCamera;
    }
    void SetShellWallVisible(LogicalLot*, const WallPosition& at, bool visible) override
    {
        shellVisible.emplace_back(at, visible);
    }
    unsigned long long GetShellWallsStamp(LogicalLot*) override { return shellStamp; }
    unsigned char* FindShellWallFlag(LogicalLot*, const WallPosition& at) override
    {
        // Failed lookups are recorded too, so the size of shellFound counts searches and not hits.
        shellFound.push_back(at);
        auto it = shellFlags.find(at);
        // Points into the map. Adding entries keeps it valid, but assigning a new map does not, so
        // a test that replaces shellFlags has to change shellStamp before the next fade.
        return it == shellFlags.end() ? nullptr : &it->second;
    }
    void KillObject(int id) override { killed.push_back(id); }
    bool GetInterestFadeScene(InterestFadeScene& out) override
    {
        out = scene;
        return true;
    }
    // The two light queries ignore the position and return different sets, so a test can tell
    // which one was asked.
    void CalcLights4(EInstance&, const EVec3&, ELights& out) override { out = first; }
    void GetLightsAtLocation(ERLevel*, const EVec3&, float, int, ELights& out) override { out = second; }

    ERLevel* level = nullptr;
    // Not owned: the test keeps the lot alive for as long as it is set here.
    LogicalLot* activeLot = nullptr;
    bool shellExtDynWalls = false;
    bool authorMode = false;
    std::vector<WallPosition> shellWalls;
    // A shell with pieces' flags under a stamp (0: none, SetShellWallVisible
    // is called instead) and the positions looked up.
    unsigned long long shellStamp = 0;
    std::map<WallPosition, unsigned char> shellFlags;
    std::vector<WallPosition> shellFound;
    int interactorStory = 0;
    std::map<std::pair<int, int>, std::vector<WallTileObject>> objects;
    bool hasWallSet = false;
    std::vector<unsigned int> wallSet;
    ELights first;
    ELights second;
    bool displayedLot = false;
    int wallMode = 1;
    bool hasCamera = false;
    EVec3 cameraEye;
    std::vector<std::pair<WallPosition, bool>> shellVisible;
    std::vector<int> killed;
    InterestFadeScene scene;
};

// Installs the fake services and the wall tables for one test.
class WallServicesScope
{
public:
    WallServicesScope()
    {
        InitWallTables();
        SetWallServices(&services);
    }
    // Runs before the services member is destroyed, so the global never points at a dead object.
    ~WallServicesScope() { SetWallServices(nullptr); }
    // A copy would clear the installed services when it was destroyed, while the first scope was
    // still in use.
    WallServicesScope(const WallServicesScope&) = delete;
    WallServicesScope& operator=(const WallServicesScope&) = delete;

    FakeWallServices services;
};

} // namespace walltest
