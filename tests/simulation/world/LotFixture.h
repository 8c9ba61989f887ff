// A lot written in the lot language on world tiles 1..30 of a 32 x 32 world,
// and objects stood on its tiles: what the route and the walking tests share.
#pragma once

#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lottest
{

inline FTilePt Centre(int x, int y)
{
    return FTilePt{x * 16 + 8, y * 16 + 8};
}

struct GridInstaller
{
    explicit GridInstaller(ObjectWorldServices* grid) { SetObjectWorldServices(grid); }
    ~GridInstaller() { SetObjectWorldServices(nullptr); }
    GridInstaller(const GridInstaller&) = delete;
    GridInstaller& operator=(const GridInstaller&) = delete;
};

// The lot the text writes, on the world tiles from (x0, y0) to (x1, y1), made
// the player's and the active lot, and the world built over it.
inline void InstallLot(LotsLayout& layout, short lotId, const std::string& text, float x0, float y0, float x1, float y1)
{
    std::string error;
    auto data = lottext::Build(text, error);
    ASSERT_TRUE(data) << error;
    auto lot = std::make_unique<LogicalLot>(lotId, x0, y0, x1, y1);
    lot->SetTileDataSet(data);
    layout.AddLogicalLot(std::move(lot));
    layout.SetPlayerLogicalLot(lotId);
    layout.SetActiveLogicalLot(lotId);
    SetTownLayout(&layout);
    cFixedWorld::CreateTheWorld();
    ASSERT_NE(GetFixedWorld(), nullptr);
}

// A 30 x 30 lot with its origin at world tile (1, 1).
inline void BuildLot(LotsLayout& layout, short lotId, const std::string& statements, bool detectRooms)
{
    InstallLot(layout, lotId, "lot 30 30\norigin 1 1\n" + statements, 1.0f, 1.0f, 31.0f, 31.0f);
    if (testing::Test::HasFatalFailure())
        return;
    if (detectRooms)
        GetFixedWorld()->ComputeRoomsOnAllLogicalLot();
}

// Allowed on any floor at any height.
inline void Ready(cXObject* object)
{
    object->SetData(kFieldPlacementFlags, 0x3);
    object->SetData(4, static_cast<short>(0xFFFF));
    object->SetLevel(1);
}

inline void Stand(cXObject* object, int x, int y, short facing = 0)
{
    object->SetData(kFieldDirection, facing);
    object->SetLocation(Centre(x, y));
    FTileRect rect;
    object->ComputeRect(object->GetLocation(), &rect);
    object->SetRect(rect);
    object->SetElevation(0.0f);
    PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
    object->Place(&spec);
    object->SetData(kFieldRoom, static_cast<short>(GetFixedWorld()->GetRoom(CTilePt(x, y, 1))));
}

// An object the registry has just taken: initialised, readied and stood on
// the tile.
inline void Settle(cXObject* object, int x, int y, short facing = 0)
{
    object->Initialize();
    Ready(object);
    Stand(object, x, y, facing);
}

inline cXObject* Add(ObjectModule& registry, ObjSelector* selector, int x, int y, short facing = 0)
{
    cXObject* object = registry.ConstructObject(selector, nullptr);
    EXPECT_NE(registry.AddObject(object, 0), 0);
    Settle(object, x, y, facing);
    return object;
}

} // namespace lottest
