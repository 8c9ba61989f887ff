// The floor shading table on lots in the lot language: the strips a walk
// files, the stair openings, diagonal halves, the light grid's corners,
// the strip geometry and the build tools' preview limit.
#include "tests/presentation/floors/FloorFixture.h"

#include "foundation/math/EBound.h"

using namespace floortest;

namespace
{

// A 2 x 2 room at tiles (1..2, 1..2) of a 4 x 4 lot.
constexpr const char* kRoomWalls = "wall 1 1 1 3 1\nwall 1 1 1 1 3\nwall 1 3 1 3 3\nwall 1 1 3 3 3\n";

// The same room with its far corner tile (2, 2) cut by a diagonal: the
// inside half has wood (2), the outside half tiles (3); the ground around
// is tiles too.
constexpr const char* kDiagonalRoom = "lot 4 4\nfloor 1 0 0 4 4 3\nfloor 1 1 1 3 3 2\n"
                                      "wall 1 1 1 3 1\nwall 1 1 1 1 3\nwall 1 3 1 3 2\nwall 1 1 3 2 3\n"
                                      "diagonal 1 2 2 up 1 2 3\n";

struct StripCase
{
    const char* name;
    std::string lot;
    // Tiles (x, y) whose level-2 floor sits over a staircase on level 1.
    std::vector<std::pair<int, int>> stairs;
    const char* table;
};

class FloorStrips : public FloorWorld, public ::testing::WithParamInterface<StripCase>
{
};

TEST_P(FloorStrips, FileTheStripsOfEachPattern)
{
    const StripCase& c = GetParam();
    LogicalLot& built = Use(c.lot);
    for (const auto& [x, y] : c.stairs)
        services.objects[{x, y}] = {FloorTileObject{1, 1, 13, 0, 0}, FloorTileObject{2, 1, 13, 0, 0}};
    EFloorShdTblNode::BuildTable(*built.GetTileDataSet());
    EXPECT_EQ(Table(), c.table);
}

INSTANTIATE_TEST_SUITE_P(
    Lots, FloorStrips,
    ::testing::Values(
        // Outdoors, wood and tiles by turns: a strip per tile.
        StripCase{"EveryTileChanges",
                  "lot 1 4\nfloor 1 0 0 1 4 2\nfloor 1 0 1 1 2 3\nfloor 1 0 3 1 4 3\n",
                  {},
                  "2:1:0:0-0@0 2:1:0:2-2@0 3:1:0:1-1@0 3:1:0:3-3@0"},
        StripCase{"OnePatternOneRoom", "lot 1 4\nfloor 1 0 0 1 4 2\n", {}, "2:1:0:0-3@0"},
        // Grass: "EMPTY" (pattern 0) in the room, nothing outdoors.
        StripCase{"GrassIndoorsIsEmpty",
                  std::string("lot 4 4\nfloor 1 0 0 4 4 1\n") + kRoomWalls,
                  {},
                  "0:1:1:1-2@1 0:1:2:1-2@1"},
        // The middle tile of the upper floor is open over the stairs; the
        // floor below keeps its tile.
        StripCase{"StairOpening",
                  "lot 1 3\nlevels 2\nfloor 1 0 0 1 3 2\nfloor 2 0 0 1 3 2\n",
                  {{0, 1}},
                  "2:1:0:0-2@0 2:2:0:0-0@0 2:2:0:2-2@0"},
        // Row 2 meets the diagonal: wood runs into its inside half, tiles
        // start at its outside half, the flags complementary.
        StripCase{"DiagonalSplitsTheRow",
                  kDiagonalRoom,
                  {},
                  "2:1:1:1-2@1 2:1:2:1-2a@1 3:1:0:0-3@0 3:1:1:0-0@0 3:1:1:3-3@0 3:1:2:0-0@0 3:1:2:2b-3@0 "
                  "3:1:3:0-3@0"},
        // The other diagonal outdoors: tiles run into its +x-y half, the
        // wood of its -x+y half is a strip of one half tile (the diagonal cuts
        // the lot into two outdoor rooms).
        StripCase{"DownDiagonal",
                  "lot 1 3\nfloor 1 0 0 1 3 3\ndiagonal 1 0 1 down 1 2 3\n",
                  {},
                  "2:1:0:1a-1@1 3:1:0:0-1b@0 3:1:0:2-2@1"},
        // A pattern the floor set has no row for (the set has 4) is no floor.
        StripCase{"PatternPastTheFloorSet",
                  "lot 1 3\nfloor 1 0 0 1 3 2\nfloor 1 0 1 1 2 9\n",
                  {},
                  "2:1:0:0-0@0 2:1:0:2-2@0"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FloorStrips, InitPatchesTheGrassRowAndClearsTheLeadingWords)
{
    services.set.resize(200, FloorTile{5, 1, 0});
    services.set[197].lead = 99;
    Use("lot 1 1\n");
    EFloorShdTblNode::BuildTable(*lot->GetTileDataSet());
    EXPECT_EQ(services.set[0].shaderId, EResourceManager::CalcId("EMPTY", true));
    EXPECT_EQ(services.set[0].type, FloorTile::kGrassType);
    EXPECT_EQ(services.set[0].lead, 0u);
    EXPECT_EQ(services.set[197].lead, 0u);
    EXPECT_EQ(services.set[196].lead, 5u);
}

TEST_F(FloorStrips, WithoutAFloorSetNoTileHasAFloor)
{
    services.hasSet = false;
    EFloorShdTblNode::BuildTable(*Use("lot 2 2\nfloor 1 0 0 2 2 2\n").GetTileDataSet());
    EXPECT_EQ(Table(), "");
    EXPECT_EQ(EFloorShdTblNode::GetStripCount(), 0);
}

TEST_F(FloorStrips, ADiagonalSplitsItsCornersBetweenItsRooms)
{
    auto grid = std::make_unique<ELightGrid>();
    services.grid = grid.get();
    EFloorShdTblNode::BuildTable(*Use(kDiagonalRoom).GetTileDataSet());
    // The outdoors keeps no vertex lists; the room's corners show the split.
    auto room = [&](int x, int y) { return grid->GetVertexList(x, y, 1) != nullptr; };
    // The diagonal runs from corner (2, 3) to (3, 2): the room's half holds
    // corner (2, 2) and both ends, the outside's corner (3, 3).
    EXPECT_TRUE(room(2, 2));
    EXPECT_TRUE(room(3, 2));
    EXPECT_TRUE(room(2, 3));
    EXPECT_FALSE(room(3, 3));
    // Whole tiles give their room to their four corners.
    EXPECT_TRUE(room(1, 1));
    EXPECT_FALSE(room(0, 0));
    EXPECT_FALSE(room(4, 4));
}

struct VertexCountCase
{
    unsigned int first;
    unsigned int last;
    int vertices;
};

class StripVertexCounts : public FloorWorld, public ::testing::WithParamInterface<VertexCountCase>
{
};

TEST_P(StripVertexCounts, TwoPerBoundaryLessOnePerHalfTileEnd)
{
    const VertexCountCase& c = GetParam();
    Use("lot 1 8\n");
    EFloorStripInfo strip;
    strip.roomId = 0;
    strip.firstColumn = static_cast<std::uint16_t>(c.first);
    strip.lastColumn = static_cast<std::uint16_t>(c.last);
    StripLog rc;
    EFloorTileStrip out;
    EBound3 bounds;
    bool empty = true;
    ASSERT_TRUE(
        EFloorShdTblNode::BuildStrip(&rc, strip, EVec2(0.0f, 0.0f), &out, true, *lot->GetTileDataSet(), bounds, empty));
    EXPECT_EQ(out.vertexCount, c.vertices);
    EXPECT_EQ(rc.calls, std::vector<std::string>{"StripRef " + std::to_string(c.vertices)});
    EXPECT_EQ(out.info, strip);
    EFloorShdTblNode::FreeVertexData(out.vertices);
}

INSTANTIATE_TEST_SUITE_P(Ends, StripVertexCounts,
                         ::testing::Values(VertexCountCase{0, 3, 10}, VertexCountCase{0 | 0x4000, 3, 9},
                                           VertexCountCase{0, 3 | 0x8000, 9},
                                           VertexCountCase{2 | 0x8000, 3 | 0x4000, 4}, VertexCountCase{5, 5, 4}));

TEST_F(FloorStrips, AStripsVerticesRunAlongItsRowAtTheFloorHeight)
{
    // Lot origin (10, 20), house offset (100, 200): row 1, columns 2 and 3.
    Use("lot 3 5\norigin 10 20\n");
    EFloorStripInfo strip;
    strip.roomId = 0;
    strip.row = 1;
    strip.firstColumn = 2 | EFloorStripInfo::kHalfA;
    strip.lastColumn = 3;
    StripLog rc;
    EFloorTileStrip out;
    EBound3 bounds;
    bool empty = true;
    ASSERT_TRUE(EFloorShdTblNode::BuildStrip(&rc, strip, EVec2(100.0f, 200.0f), &out, false, *lot->GetTileDataSet(),
                                             bounds, empty));
    ASSERT_EQ(out.vertexCount, 5);
    const float z = lot->GetTileDataSet()->GetElevation() + 0.005f;
    // x = column + 20 + 200 - 0.5 + k, y = row + 10 + 100 -/+ 0.5.
    const std::vector<float> pos = {221.5f, 110.5f, z,      0,      222.5f, 110.5f, z,      0,      222.5f, 111.5f,
                                    z,      0,      223.5f, 110.5f, z,      0,      223.5f, 111.5f, z,      0};
    const std::vector<float> uv = {-1, 0, 0, 0, 0, 1, 1, 0, 1, 1};
    EXPECT_EQ(rc.lastPos, pos);
    EXPECT_EQ(rc.lastUv, uv);
    EXPECT_FALSE(rc.lastHasNormals);
    EXPECT_FALSE(empty);
    EXPECT_EQ(bounds.min, EVec3(221.5f, 110.5f, z));
    EXPECT_EQ(bounds.max, EVec3(223.5f, 111.5f, z));
    EFloorShdTblNode::FreeVertexData(out.vertices);
}

// A lot of rows x columns whose tiles change pattern at every column.
std::string Checkered(int rows, int columns)
{
    std::string text = "lot " + std::to_string(rows) + " " + std::to_string(columns) + "\n";
    for (int y = 0; y < columns; ++y)
        text += "floor 1 0 " + std::to_string(y) + " " + std::to_string(rows) + " " + std::to_string(y + 1) + " " +
                (y % 2 ? "3" : "2") + "\n";
    return text;
}

TEST_F(FloorStrips, ThePreviewRefusesFrom400Strips)
{
    EXPECT_TRUE(EIFloor::TestCreateFloors(*Use(Checkered(21, 19)).GetTileDataSet()));  // 399
    EXPECT_FALSE(EIFloor::TestCreateFloors(*Use(Checkered(20, 20)).GetTileDataSet())); // 400
    // Grass counts nothing, even in a room.
    EXPECT_TRUE(EIFloor::TestCreateFloors(*Use("lot 40 40\nfloor 1 0 0 40 40 1\n").GetTileDataSet()));
}

} // namespace
