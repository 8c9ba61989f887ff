/*
 * Checks the search for a free tile around a start point, both the order in which it visits tiles
 * and the tile it finally answers. A fake world grid notes each tile it is asked about, so
 * refusing all tiles lays the whole walk open. The other tests leave tiles free and change one
 * condition at a time: a taken tile, a room, the cursor, or the need for a portal.
 */
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using Tiles = std::vector<std::pair<int, int>>;

// Starts with a comma because it continues a list of objects begun elsewhere. The guid 8704 is the
// 0x2200 used below.
const char* kKinds = R"(,
    {"name": "crate", "definitions": [{"id": 1, "guid": 8704}]})";

class FindGoodLocation : public testing::Test
{
protected:
    FindGoodLocation()
    {
        // The module is installed before the registry starts and before any object is made, and it
        // is taken out only after Destroy has run.
        SetObjectModule(&registry);
        registry.Init();
        crate = registry.ConstructObject(catalog.Guid(0x2200), nullptr);
        EXPECT_NE(registry.AddObject(crate, 0), 0);
        crate->Initialize();
        // The crate needs both of these fields to be accepted on an ordinary tile. Field 4 set to
        // 0 makes its own placement test refuse everywhere, which a later test uses.
        crate->SetData(kFieldPlacementFlags, 0x3);
        crate->SetData(4, 1);
    }
    ~FindGoodLocation() override
    {
        registry.Destroy();
        SetObjectModule(nullptr);
    }

    // Every tile refused, so the walk shows its order through the tiles it
    // asks the world about.
    Tiles Walk(int direction, FTilePt start, size_t count)
    {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                grid.At(x, y).editable = false;
        FindGoodLocationParams params;
        params.SetStartLocation(start, 1);
        params.SetDirection(direction);
        // The editable marks cleared above only count when the search asks for editable tiles.
        params.SetEditableTilesOnly(true);
        FTilePt found{};
        EXPECT_FALSE(crate->FindGoodLocation(params, &found));
        // Cut to the first tiles asked about, or fewer if the walk was shorter. The grid keeps the
        // full list, which grows from call to call until a test clears it.
        return Tiles(grid.asked.begin(), grid.asked.begin() + static_cast<long>(std::min(count, grid.asked.size())));
    }

    regtest::World world;
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    cXObject* crate = nullptr;
};

TEST_F(FindGoodLocation, SpiralStartsWest)
{
    // Direction -1 is the spiral. Its legs are 1 west, 1 south, 2 east, 2 north, then 3 west, so
    // (7, 7) is followed by (6, 7).
    EXPECT_EQ(Walk(-1, FTilePt{8 * 16 + 8, 8 * 16 + 8}, 10),
              (Tiles{{8, 8}, {7, 8}, {7, 9}, {8, 9}, {9, 9}, {9, 8}, {9, 7}, {8, 7}, {7, 7}, {6, 7}}));
}

struct AxisCase
{
    const char* name;
    int direction;
    Tiles first;
};

class FindGoodLocationAxes : public FindGoodLocation, public testing::WithParamInterface<AxisCase>
{
};

TEST_P(FindGoodLocationAxes, EachAxisInItsOrder)
{
    const Tiles walked = Walk(GetParam().direction, FTilePt{8 * 16 + 8, 8 * 16 + 8}, 5);
    EXPECT_EQ(walked, GetParam().first);
    // The walk never leaves its row or column.
    for (const auto& [x, y] : grid.asked)
        EXPECT_TRUE(GetParam().direction % 4 == 0 ? x == 8 : y == 8) << x << "," << y;
}

// The walk swings between both sides at growing distance and tries the named side first. North
// from row 8 gives 7, 9, 6, 10.
INSTANTIATE_TEST_SUITE_P(Table, FindGoodLocationAxes,
                         testing::Values(AxisCase{"North", 0, {{8, 8}, {8, 7}, {8, 9}, {8, 6}, {8, 10}}},
                                         AxisCase{"East", 2, {{8, 8}, {9, 8}, {7, 8}, {10, 8}, {6, 8}}},
                                         AxisCase{"South", 4, {{8, 8}, {8, 9}, {8, 7}, {8, 10}, {8, 6}}},
                                         AxisCase{"West", 6, {{8, 8}, {7, 8}, {9, 8}, {6, 8}, {10, 8}}}),
                         [](const testing::TestParamInfo<AxisCase>& row) { return row.param.name; });

TEST_F(FindGoodLocation, BorderStartIsMovedIn)
{
    // (2, 3) lies in tile (0, 0) and (248, 640) in tile (15, 40). On this grid of 16 by 16 both
    // are pulled inside the border ring, to 1 and 14.
    EXPECT_EQ(Walk(-1, FTilePt{2, 3}, 1), (Tiles{{1, 1}}));
    grid.asked.clear();
    EXPECT_EQ(Walk(-1, FTilePt{15 * 16 + 8, 40 * 16}, 1), (Tiles{{14, 14}}));
}

TEST_F(FindGoodLocation, UnknownDirectionIsRefusedAtOnce)
{
    // Only -1 and the four even directions from 0 to 6 are known. For any of these the search
    // fails before it asks about a single tile.
    for (int direction : {1, 3, 5, 7, 8, -2})
    {
        grid.asked.clear();
        EXPECT_TRUE(Walk(direction, FTilePt{8 * 16 + 8, 8 * 16 + 8}, 1).empty()) << direction;
    }
}

TEST_F(FindGoodLocation, AnswersTheTileCentreNearestTheStart)
{
    FindGoodLocationParams params;
    // (50, 61) lies in tile (3, 3), whose centre is 3 * 16 + 8 = 56 on both axes. The position
    // inside the tile doesn't reach the answer.
    params.SetStartLocation(FTilePt{3 * 16 + 2, 3 * 16 + 13}, 1);
    FTilePt found{};
    ASSERT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{56, 56}));

    // A taken tile is passed over for its west neighbour, and a tile of
    // another room for the next one.
    cXObject* box = registry.ConstructObject(catalog.Guid(0x2200), nullptr);
    EXPECT_NE(registry.AddObject(box, 0), 0);
    box->Initialize();
    box->SetLocation(FTilePt{56, 56});
    PlacementSpec spec(box->GetLocation(), 1, nullptr, -1);
    box->Place(&spec);
    // The box holds (3, 3) and the west neighbour (2, 3) is now in another room, so the spiral's
    // third tile, (2, 4), is the answer. Asking for room 4 turns this round and picks (2, 3).
    grid.At(2, 3).room = 4;
    ASSERT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{2 * 16 + 8, 4 * 16 + 8}));
    params.SetRoom(4);
    ASSERT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{2 * 16 + 8, 3 * 16 + 8}));
}

TEST_F(FindGoodLocation, NoStartUsesTheCursorOrTheMiddle)
{
    FindGoodLocationParams params;
    FTilePt out{};
    // The parameters report that no start was set, and the search then chooses one itself: tile
    // (8, 8) without a cursor, the cursor's tile once there is one.
    EXPECT_FALSE(params.GetStartLocation(&out));
    EXPECT_EQ(params.GetLevel(), 1);
    FTilePt found{};
    ASSERT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{8 * 16 + 8, 8 * 16 + 8}));
    grid.cursor = FTilePt{5 * 16, 6 * 16};
    ASSERT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{5 * 16 + 8, 6 * 16 + 8}));
}

TEST_F(FindGoodLocation, PortalRoomsSkipTheObjectsOwnTest)
{
    // The crate may stand at no height, so its own test refuses everywhere.
    crate->SetData(4, 0);
    FindGoodLocationParams params;
    params.SetStartLocation(FTilePt{56, 56}, 1);
    FTilePt found{};
    EXPECT_FALSE(crate->FindGoodLocation(params, &found));
    // With this set, the object's own test is left out, so the same tile that was refused above is
    // accepted.
    params.SetRoomMustBeConnectedWithPortal(true);
    EXPECT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{56, 56}));
    // With a room manager, the room must reach a portal.
    grid.roomManager = true;
    // The start and its west neighbour share room 2. While no room reaches a portal the search
    // finds nothing; once room 2 is listed, the start tile itself is the answer.
    grid.At(3, 3).room = 2;
    grid.At(2, 3).room = 2;
    params.SetRoom(2);
    EXPECT_FALSE(crate->FindGoodLocation(params, &found));
    grid.portalRooms = {2};
    EXPECT_TRUE(crate->FindGoodLocation(params, &found));
    EXPECT_EQ(found, (FTilePt{56, 56}));
}

} // namespace
