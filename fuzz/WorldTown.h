// The small town the world grid's fuzz target reads into, and the valid
// inputs its seeds are made of: two lots with floors, flags, edge walls and
// both diagonals on a 32 x 24 world.
#pragma once

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/base/chunk/FakeResFile.h"
#include "tools/dump/records/RecordBytes.h"

#include <memory>
#include <vector>

namespace worldtown
{

// Installs a 32 x 24 world with two lots and turns its contents into input bytes, either as one
// record of the current layout or as the resources of an older file. Constructing a Town sets the
// global services and layout and creates the world, and destroying it clears all three, so two of
// them must not overlap. Build puts the tiles in; Record and WriteLegacy write whatever the world
// holds when they are called.
constexpr int kVersions[] = {226, 133, 160};
// The older files' resources, in the order the fuzz input picks them.
constexpr int kLegacyIds[] = {11,     12,     8,      0x4000, 0x4001, 0x4002, 0x4003, 0x2000,
                              0x2001, 0x2002, 0x2003, 0x8000, 0x8001, 0x8002, 0x8003, 0x1000};

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 24; }
};

class Town
{
public:
    Town()
    {
        // The services and the layout are installed before the world is created, and the
        // destructor undoes the steps in reverse. The globals point at members of this object,
        // which is also why it cannot be copied.
        SetWorldServices(&services);
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 3.0f, 8.0f, 7.0f));
        layout.AddLogicalLot(std::make_unique<LogicalLot>(2, 12.5f, 10.0f, 16.5f, 14.0f));
        layout.SetActiveLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
    }
    ~Town()
    {
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    cFixedWorld& world() { return *GetFixedWorld(); }
    // Takes an index from 0, not the number given to the LogicalLot: Build uses 0 and 1. The
    // result is dereferenced unchecked, so the index must name an existing lot.
    LogicalLot& lot(int i) { return *layout.GetLogicalLotFromIndex(static_cast<unsigned int>(i)); }

    void Build()
    {
        // The tile data sets must exist before the layers below are reached through them.
        lot(0).InitTileDataSet(2);
        lot(1).InitTileDataSet(1);
        TileDataSet& a = *lot(0).GetTileDataSet();
        a.GetFloorLayer().Clear(5);
        a.GetFlagLayer().Clear(0x25);
        TileWalls edge;
        edge.AddWall(kWallWest | kWallSouth);
        edge.SetStyle(1, kWallWest);
        edge.SetStyle(13, kWallSouth);
        a.GetWallLayer().SetWallTile(CTilePt(2, 1, 1), edge);
        TileWalls diagonal;
        diagonal.AddWall(kWallDiagonalB);
        diagonal.SetFloorValue(9, 1);
        diagonal.SetFloorValue(10, 3);
        a.GetWallLayer().SetWallTile(CTilePt(4, 2, 2), diagonal);
        TileWalls other;
        other.AddWall(kWallDiagonalA);
        lot(1).GetTileDataSet()->GetWallLayer().SetWallTile(CTilePt(0, 3, 1), other);
    }

    std::vector<unsigned char> Record()
    {
        return records::CountAndWrite([&](ReconBuffer* buffer) { world().DoStream(buffer, 226); }).bytes;
    }

    // The resources of an older file of the version.
    void WriteLegacy(FakeResFile& file, int version)
    {
        // Of kVersions, 133 passes 1 and writes no story counts, while 160 passes 4 and writes
        // them too.
        world().WriteLayerInfo(&file, version >= 134 ? 4 : 1);
        if (version >= 155)
            cFixedWorld::WriteStoryCountInfo(&file, {{2, 3, 3}, {12, 10, 2}});
    }

    Services services;
    LotsLayout layout;
};

// Copies the block, so the result does not depend on the handle afterwards; the handle must not be
// null.
inline std::vector<unsigned char> Bytes(const Memory::HandleNode* handle)
{
    const auto* data = static_cast<const unsigned char*>(handle->data);
    return std::vector<unsigned char>(data, data + handle->size);
}

} // namespace worldtown
