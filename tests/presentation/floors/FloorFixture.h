// Lots in the lot language with their rooms detected, the floor set of the
// tests (0 the patched "EMPTY", 1 grass, 2 wood, 3 tiles), floor services
// that hold them with the objects on tiles, and a graphics device whose
// contexts note the strips they record.
#pragma once

#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceManager.h"
#include "level/lights/ELightGrid.h"
#include "presentation/floors/EFloorShdTblNode.h"
#include "presentation/floors/EIFloor.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/floors/FloorSet.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tests/level/instances/ModelWorld.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace floortest
{

// Returns null, with a failure recorded, when the text does not build. EXPECT is used since ASSERT
// cannot return from a function with a result.
inline std::unique_ptr<LogicalLot> MakeLot(const std::string& text)
{
    std::string error;
    std::shared_ptr<TileDataSet> data = lottext::Build(text, error);
    EXPECT_TRUE(data) << error;
    if (!data)
        return nullptr;
    // The lot lies at the origin and is as large as its tile data. The data must be set before
    // ComputeRooms, which finds the rooms in it.
    auto lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, static_cast<float>(data->GetXSize()),
                                            static_cast<float>(data->GetYSize()));
    lot->SetTileDataSet(data);
    lot->GetRoomManager()->ComputeRooms();
    return lot;
}

// A row's index is the pattern number that a lot's floor lines name: a floor line ending in 2 lays
// wood. Each row gives lead, shader id and type.
inline std::vector<FloorTile> TestFloorSet()
{
    using modelworld::Id;
    return {
        {7, 0, 0}, {1, Id("FLOOR_GRASS"), FloorTile::kGrassType}, {2, Id("FLOOR_WOOD"), 0}, {3, Id("FLOOR_TILES"), 0}};
}

// Answers every query from its public fields, so a test can change the selection or the objects
// between two draws without building the floors again.
class FakeFloorServices : public FloorServices
{
public:
    LogicalLot* GetActiveLot() override { return lot; }
    ELightGrid* GetLightGrid() override { return grid; }
    // Hands out the fake's own vector, so a change made through the pointer lasts for the rest of
    // the test.
    std::vector<FloorTile>* GetFloorSet() override { return hasSet ? &set : nullptr; }
    void GetObjectsOnTile(const CTilePt& tile, std::vector<FloorTileObject>& out) override
    {
        // Looks up by x and y alone, so objects are found whatever the tile's level. A tile
        // without an entry leaves out untouched.
        auto it = objects.find({tile.GetX(), tile.GetY()});
        if (it != objects.end())
            out = it->second;
    }
    bool GetSelectedTavRoom(int& room) override
    {
        // The room is written even when nobody is selected; the result tells whether it counts.
        room = selectedRoom;
        return hasSelected;
    }
    bool IsHouseDisplayed() override { return houseDisplayed; }
    float GetRainBlend() override { return rain; }

    LogicalLot* lot = nullptr;
    ELightGrid* grid = nullptr;
    bool hasSet = true;
    std::vector<FloorTile> set = TestFloorSet();
    std::map<std::pair<int, int>, std::vector<FloorTileObject>> objects;
    bool hasSelected = false;
    int selectedRoom = 0;
    bool houseDisplayed = false;
    float rain = 0.0f;
};

// A context that notes what a floor records and draws.
class StripLog : public ERC
{
public:
    // Positions take four floats per vertex and texture coordinates two, so n = 3 copies 12 and 6.
    // Each call overwrites the last one's data.
    void TriStripRef(int n, const float* pos, const float* uv, const unsigned char*, const signed char* normals,
                     const unsigned char*, short**, bool) override
    {
        calls.push_back("StripRef " + std::to_string(n));
        lastPos.assign(pos, pos + 4 * n);
        lastUv.assign(uv, uv + 2 * n);
        lastHasNormals = normals != nullptr;
    }
    void TriStrip(const EGEVert* verts, int n) override
    {
        calls.push_back("TriStrip " + std::to_string(n));
        // Copies the vertices, so they can be checked after the caller's buffer is gone.
        strips.emplace_back(verts, verts + n);
    }
    void DisplayList(EDL*) override { calls.push_back("List"); }
    void SetAlpha(float alpha) override
    {
        calls.push_back("Alpha");
        alphas.push_back(alpha);
    }
    void Stencil(int a, int b, int c) override
    {
        calls.push_back("Stencil " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }

    // All kinds of call in one list, in the order made, so a test can check that an alpha is set
    // before its list is drawn.
    std::vector<std::string> calls;
    std::vector<float> alphas;
    std::vector<float> lastPos;
    std::vector<float> lastUv;
    bool lastHasNormals = false;
    std::vector<std::vector<EGEVert>> strips;
};

// Retained contexts note their strips; closing one hands out a list that
// only counts.
class FloorGraphics : public EGraphics
{
public:
    // The context lives until Close deletes it; open is back at 0 when every context has been
    // closed.
    ERC* Open(RCMode mode) override
    {
        modes.push_back(mode);
        auto* rc = new StripLog;
        ++open;
        return rc;
    }
    EDL* Close(ERC* rc) override
    {
        auto* log = static_cast<StripLog*>(rc);
        // Counts every logged call, alphas and stencils included, not strips alone.
        closedStrips.push_back(static_cast<int>(log->calls.size()));
        delete log;
        --open;
        ++lists;
        // A made-up handle, different for each list: 0x1010, then 0x1020. It points at no object,
        // so it may be compared and handed back but not dereferenced.
        return reinterpret_cast<EDL*>(static_cast<std::uintptr_t>(0x1000 + 0x10 * lists));
    }
    // Overriding one overload hides the base's others, which the using line below brings back.
    void Destroy(EDL*) override { ++destroyed; }
    using EGraphics::Destroy;

    std::vector<RCMode> modes;
    std::vector<int> closedStrips;
    int open = 0;
    int lists = 0;
    int destroyed = 0;
};

// Installs the services, the graphics and the floor and ceiling shaders
// for one test and clears the table's state after it.
class FloorWorld : public modelworld::ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        for (const char* name : {"EMPTY", "FLOOR_GRASS", "FLOOR_WOOD", "FLOOR_TILES", "CEILING"})
            AddShader(name, 0);
        // Kept so that TearDown can put the global device back.
        mSavedGfx = _pGfx;
        _pGfx = &graphics;
        SetFloorServices(&services);
    }
    void TearDown() override
    {
        // Must come first: destroying the floors releases their lists through _pGfx, which still
        // has to be the fake device here.
        EIFloor::DestroyFloors();
        EFloorShdTblNode::EmptyTable();
        EIFloor::UnloadCeilingShader();
        SetFloorServices(nullptr);
        _pGfx = mSavedGfx;
        ModelWorld::TearDown();
    }

    // The fixture owns the lot and the services only point to it. A second call frees the first
    // lot, so references from the earlier call end there.
    LogicalLot& Use(const std::string& text)
    {
        lot = MakeLot(text);
        services.lot = lot.get();
        return *lot;
    }

    FakeFloorServices services;
    FloorGraphics graphics;
    std::unique_ptr<LogicalLot> lot;

private:
    EGraphics* mSavedGfx = nullptr;
};

// Every filed strip as "pattern:level:row:first-last@room", the half-tile
// flags as a trailing 'a' (0x4000) or 'b' (0x8000) on a column.
inline std::string Column(unsigned int value)
{
    // The flags share the value with the column number, so they are masked off first: 0x4003
    // prints as "3a".
    std::string out = std::to_string(value & EFloorStripInfo::kColumnMask);
    if (value & EFloorStripInfo::kHalfA)
        out += "a";
    if (value & EFloorStripInfo::kHalfB)
        out += "b";
    return out;
}

// Goes by pattern, then by the order of filing. "2:1:0:0-4@0" is pattern 2 on level 1, row 0,
// columns 0 to 4, room 0; an empty table gives an empty string.
inline std::string Table()
{
    std::string out;
    for (int p = 0; p < EFloorShdTblNode::kNodes; ++p)
        for (const EFloorStripInfo& s : EFloorShdTblNode::GetNode(p).GetStrips())
        {
            if (!out.empty())
                out += " ";
            out += std::to_string(p) + ":" + std::to_string(s.level) + ":" + std::to_string(s.row) + ":" +
                   Column(s.firstColumn) + "-" + Column(s.lastColumn) + "@" + std::to_string(s.roomId);
        }
    return out;
}

} // namespace floortest
