// The shelter the object tests read from the room an object stands in, and
// the kinds a household keeps when it is evicted.
#include "simulation/world/primitives/WorldObjectPrimitives.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Gives each test one walled room on an 8 x 8 lot, with the primitives' services reading it
// through the global layout.
class WorldPrimitives : public regtest::Registry
{
protected:
    WorldPrimitives()
    {
        std::string error;
        // A walled room from tile 2 to 6 in the middle of an open lot.
        auto data = lottext::Build("lot 8 8\nfloor 1 0 0 8 8 1\nwall 1 2 2 6 2\nwall 1 2 6 6 6\n"
                                   "wall 1 2 2 2 6\nwall 1 6 2 6 6\n",
                                   error);
        // EXPECT, because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 8.0f, 8.0f);
        lot->SetTileDataSet(data);
        // The room layer is read right after this, and before the lot is moved into the layout,
        // which leaves the local pointer empty.
        lot->GetRoomManager()->ComputeRooms();
        room = lot->GetTileDataSet()->GetRoomLayer().At(4, 4, 0);
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
        InstallWorldObjectPrimitives();
    }
    ~WorldPrimitives() override
    {
        // Both globals are cleared while layout still exists.
        SetObjectPrimitiveServices(nullptr);
        SetTownLayout(nullptr);
    }
    cXObject* At(int x, int y)
    {
        cXObject* object = Add(regtest::kVase);
        // The centre of the tile in sixteenths: tile (4, 4) becomes (72, 72).
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        return object;
    }

    LotsLayout layout;
    int room = 0;
};

TEST_F(WorldPrimitives, ARoomInUseEnclosesAndTheOutsideDoesNot)
{
    // 0 is the number of the outside, so a room numbered 0 would make both halves of the test the
    // same.
    ASSERT_NE(room, 0);
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    cXObject* inside = At(4, 4);
    // Both flags start at the opposite of what is expected, so a call that wrote nothing would
    // fail.
    bool enclosed = false;
    bool roofed = true;
    ASSERT_TRUE(services.GetRoomShelter(inside, room, &enclosed, &roofed));
    EXPECT_TRUE(enclosed);
    EXPECT_FALSE(roofed) << "the tile's roof flag decides";
    cXObject* outside = At(0, 0);
    enclosed = true;
    ASSERT_TRUE(services.GetRoomShelter(outside, 0, &enclosed, &roofed));
    EXPECT_FALSE(enclosed);
    EXPECT_FALSE(services.GetRoomShelter(inside, 99, &enclosed, &roofed)) << "a room the lot does not keep";
    EXPECT_FALSE(services.GetRoomShelter(inside, 300, &enclosed, &roofed));
    // Tile (20, 20) is outside the 8 x 8 lot, so even a valid room number finds no shelter.
    EXPECT_FALSE(services.GetRoomShelter(At(20, 20), room, &enclosed, &roofed)) << "off every lot";
}

TEST_F(WorldPrimitives, TheKindsKeptOnEvictionAreNotWorthAnything)
{
    ObjectPrimitiveServices& services = GetObjectPrimitiveServices();
    // A kept kind answers false, and all others true, even one deleted on eviction.
    EXPECT_FALSE(services.GuidIsOk(0x37edd197));
    EXPECT_FALSE(services.GuidIsOk(0x711cb03c));
    EXPECT_TRUE(services.GuidIsOk(0xb6fb9ebc)) << "deleted on eviction, not kept";
    EXPECT_TRUE(services.GuidIsOk(regtest::kVase));
}

} // namespace
