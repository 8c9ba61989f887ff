/*
 * Pins the geometry of the shared WorldLayout: a grid of 64 by 64 chunks of 8 tiles, reached by
 * world position, by row and column, by short region name or by tile rectangle. The parameterised
 * suites compare the chunk pointers they get with those of the row and column lookup, which the
 * grid test in turn ties to tile coordinates. Rows run along tile x, yet a world position's y
 * selects the row, so the axes are easily swapped.
 */
#include "level/lots/WorldLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A world position and the chunk it must give. Its y picks the row and its x the column: {17, 130}
// gives row 130 / 8 = 16 and column 17 / 8 = 2.
struct ChunkAt
{
    const char* name;
    EVec3 worldPos;
    unsigned row;
    unsigned column;
};

class ChunkOfPosition : public testing::TestWithParam<ChunkAt>
{
};

// Positions are clamped onto the grid: outside it the border chunk answers.
TEST_P(ChunkOfPosition, IsTheClampedChunk)
{
    const WorldLayout& world = WorldLayout::GetInstance();
    const ChunkAt& c = GetParam();
    ELotChunk* chunk = world.GetLotChunk(c.worldPos);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk, world.GetLotChunk(static_cast<unsigned short>(c.row), static_cast<unsigned short>(c.column)));
}

// TooLarge has y at 512, one past the last tile: 512 / 8 is 64 and has to be brought back to 63.
// The name strings become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(WorldLayout, ChunkOfPosition,
                         testing::Values(ChunkAt{"Origin", {0.0f, 0.0f, 0.0f}, 0, 0},
                                         ChunkAt{"Negative", {-5.0f, -100.0f, 0.0f}, 0, 0},
                                         ChunkAt{"TooLarge", {900.0f, 512.0f, 0.0f}, 63, 63},
                                         ChunkAt{"WorldYIsTheRow", {17.0f, 130.0f, 0.0f}, 16, 2},
                                         ChunkAt{"NegativeXOnly", {-1.0f, 8.0f, 0.0f}, 1, 0}),
                         [](const testing::TestParamInfo<ChunkAt>& row) { return std::string(row.param.name); });

TEST(WorldLayout, TheGridIs64ChunksOf8TilesEachWay)
{
    const WorldLayout& world = WorldLayout::GetInstance();
    EXPECT_EQ(world.GetRowExtent(), 512u);
    EXPECT_EQ(world.GetColExtent(), 512u);
    EXPECT_EQ(world.GetRowCount(), 64u);
    EXPECT_EQ(world.GetColCount(), 64u);
    // Unlike positions, indices are not clamped: 64 is one past the last row or column and gives
    // null.
    EXPECT_EQ(world.GetLotChunk(64, 0), nullptr);
    EXPECT_EQ(world.GetLotChunk(0, 64), nullptr);
    ASSERT_NE(world.GetLotChunk(0, 0), nullptr);
    EXPECT_EQ(world.GetLotChunk(0, 0)->GetTileX(), 0u);
    EXPECT_EQ(world.GetLotChunk(0, 0)->GetTileY(), 0u);
    ASSERT_NE(world.GetLotChunk(63, 63), nullptr);
    EXPECT_EQ(world.GetLotChunk(63, 63)->GetTileX(), 504u);
    EXPECT_EQ(world.GetLotChunk(63, 63)->GetTileY(), 504u);
    // Rows run along tile x: chunk (2, 5) starts at tile x 16, tile y 40.
    EXPECT_EQ(world.GetLotChunk(2, 5)->GetTileX(), 16u);
    EXPECT_EQ(world.GetLotChunk(2, 5)->GetTileY(), 40u);
}

TEST(WorldLayout, RegionsAreNamedLotA01ToLotH08)
{
    NamingConvention name;
    name.SetParam(1, 'A');
    EXPECT_STREQ(name.GetName(), "Lot_A01");
    name.SetParam(8, 'H');
    EXPECT_STREQ(name.GetName(), "Lot_H08");
    const WorldLayout& world = WorldLayout::GetInstance();
    NamingConvention c5;
    c5.SetParam(5, 'C');
    // Lot_C05 covers rows 32 to 39 and columns 16 to 23.
    EXPECT_EQ(world.GetLotChunk(32, 16)->GetNameHash(), world.GetLotChunk(39, 23)->GetNameHash());
    // A region spans 8 chunks each way, so number 5 begins at row (5 - 1) * 8 = 32. Column 24
    // already belongs to letter D and row 40 to number 6.
    EXPECT_NE(world.GetLotChunk(32, 16)->GetNameHash(), world.GetLotChunk(32, 24)->GetNameHash());
    EXPECT_NE(world.GetLotChunk(32, 16)->GetNameHash(), world.GetLotChunk(40, 16)->GetNameHash());
}

struct ShortName
{
    const char* name;
    const char* text;
    int row; // -1: no chunk
    int column;
};

class ChunkOfShortName : public testing::TestWithParam<ShortName>
{
};

TEST_P(ChunkOfShortName, IsTheRegionsFirstChunk)
{
    const WorldLayout& world = WorldLayout::GetInstance();
    const ShortName& c = GetParam();
    ELotChunk* chunk = world.GetLotChunk(c.text);
    if (c.row < 0)
    {
        EXPECT_EQ(chunk, nullptr);
        return;
    }
    EXPECT_EQ(chunk, world.GetLotChunk(static_cast<unsigned short>(c.row), static_cast<unsigned short>(c.column)));
}

// H8 is the last region, at (8 - 1) * 8 = 56 both ways. The number in Huge does not fit in 32 bits
// and must not wrap into the valid range of 1 to 8.
INSTANTIATE_TEST_SUITE_P(WorldLayout, ChunkOfShortName,
                         testing::Values(ShortName{"C5", "C5", 32, 16}, ShortName{"C05", "C05", 32, 16},
                                         ShortName{"A1", "A1", 0, 0}, ShortName{"H8", "H8", 56, 56},
                                         ShortName{"BeyondTheGridLetter", "I1", -1, 0},
                                         ShortName{"BeyondTheGridNumber", "A9", -1, 0},
                                         ShortName{"NumberZero", "A0", -1, 0}, ShortName{"NoNumber", "C", -1, 0},
                                         ShortName{"NotANumber", "Cx", -1, 0}, ShortName{"Lowercase", "c5", -1, 0},
                                         ShortName{"Empty", "", -1, 0}, ShortName{"Huge", "A99999999999", -1, 0}),
                         [](const testing::TestParamInfo<ShortName>& row) { return std::string(row.param.name); });

TEST(WorldLayout, ANullShortNameGivesNoChunk)
{
    EXPECT_EQ(WorldLayout::GetInstance().GetLotChunk(static_cast<const char*>(nullptr)), nullptr);
}

TEST(WorldLayout, RemovingAnObjectListedTwiceRemovesBoth)
{
    ELotChunk chunk("Lot_A01", 0, 0);
    // Made-up addresses with no object behind them: the chunk may store and compare these pointers
    // but must not follow them.
    auto* a = reinterpret_cast<cXObject*>(std::uintptr_t{0x1000});
    auto* b = reinterpret_cast<cXObject*>(std::uintptr_t{0x2000});
    chunk.AddObject(a);
    chunk.AddObject(b);
    chunk.AddObject(a);
    ASSERT_EQ(chunk.GetObjects().size(), 3u);
    // b lies between the two entries for a, so removal has to go on past the first match and keep
    // what does not match.
    chunk.RemoveObject(a);
    ASSERT_EQ(chunk.GetObjects().size(), 1u);
    EXPECT_EQ(chunk.GetObjects()[0], b);
}

// The far edge of tiles is exclusive. chunks holds row and column pairs in the order GetLotChunks
// must return them, since whole vectors are compared.
struct Rectangle
{
    const char* name;
    EBound3 tiles;
    std::vector<std::pair<unsigned, unsigned>> chunks;
};

class ChunksOfRectangle : public testing::TestWithParam<Rectangle>
{
};

// Only the chunks of the sample points (x0 + 8i, y0 + 8j) are returned.
TEST_P(ChunksOfRectangle, AreThoseOfTheSamplePoints)
{
    const WorldLayout& world = WorldLayout::GetInstance();
    std::vector<ELotChunk*> out;
    world.GetLotChunks(out, GetParam().tiles);
    std::vector<ELotChunk*> expected;
    for (const auto& [row, column] : GetParam().chunks)
        expected.push_back(world.GetLotChunk(static_cast<unsigned short>(row), static_cast<unsigned short>(column)));
    EXPECT_EQ(out, expected);
}

// X4To12Y0To8 samples x 4 alone, as 12 is the far edge, so row 1 is left out although tiles 8 to
// 11 lie in it. TheDemoHouseLot samples x 8, 16, 24 and y 8, 16: rows 1 to 3, columns 1 and 2.
// ClippedAtTheFarEdge samples x 500 and 508, rows 62 and 63; 516 would be off the grid.
INSTANTIATE_TEST_SUITE_P(
    WorldLayout, ChunksOfRectangle,
    testing::Values(Rectangle{"X4To12Y0To8", {{4, 0, 0}, {12, 8, 0}}, {{0, 0}}},
                    Rectangle{
                        "TheDemoHouseLot", {{8, 8, 1}, {32, 24, 1}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
                    Rectangle{"ClippedAtTheOrigin", {{-20, -20, 0}, {4, 4, 0}}, {{0, 0}}},
                    Rectangle{"ClippedAtTheFarEdge", {{500, 508, 0}, {600, 600, 0}}, {{62, 63}, {63, 63}}},
                    Rectangle{"Empty", {{10, 10, 0}, {10, 20, 0}}, {}}),
    [](const testing::TestParamInfo<Rectangle>& row) { return std::string(row.param.name); });

} // namespace
