// The island's terrain compiler: leaf parts in quad trees by surface kind,
// the lots' flat pieces over a sunk terrain, the sea, the sky dome, and
// the texts and lots it refuses.
#include "tools/disc/level/TerrainCompiler.h"

#include "engine/formats/graphics/ERModel.h"
#include "render/model/EQuadTree.h"
#include "render/model/ESubModelDraw.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// 64 tiles, four cells of 32: grass but for one beach cell; a lot cell is 16
// tiles.
std::string Island(const std::string& extra = "")
{
    // The extra text lands right after the last kind row, so passing "k gx\n" makes a third kind
    // row instead of opening a new section.
    return "size 64\ndepth 1\nstep 16\nlotdepth 2\nsea -1 BL_OCEANWAVE\nflatlot GL_LOTGROUND\n"
           "kind g GL_GRASSA\nkind s GL_BEACHSAND01\n"
           "heights 2\nh 1 1\nh 1 3\nkinds\nk gg\nk gs\n" +
           extra;
}

std::vector<float> Heights(const tavsdisc::ModelPart& part)
{
    // Positions are flat x, y, z triples, so the heights stand at 2, 5, 8 and so on. The strips
    // are joined in order, and a vertex shared by two strips appears twice.
    std::vector<float> out;
    for (const tavsdisc::ModelStrip& strip : part.strips)
        for (std::size_t i = 2; i < strip.positions.size(); i += 3)
            out.push_back(strip.positions[i]);
    return out;
}

TEST(TerrainCompiler, CutsTheIslandIntoLeafPartsAndTheLotsIntoFlatPieces)
{
    tavsdisc::ModelDesc model;
    std::string error;
    // One lot on the cell (1, 1) of the lot cells: x and y 16..32.
    ASSERT_TRUE(tavsdisc::CompileTerrainText(Island(), {{16, 16, 16, 16}}, model, error)) << error;
    // Sub-model 0 holds the land and the lots, sub-model 1 the sea. Depth 1 cuts the land into 2 x
    // 2 cells, one part each, and the single lot adds the fifth part after them.
    ASSERT_EQ(model.subModels.size(), 2u);
    const tavsdisc::ModelSubModel& land = model.subModels[0];
    ASSERT_EQ(land.parts.size(), 5u);
    // A tree a shader: the kinds in the order met, then the lots'.
    ASSERT_EQ(land.trees.size(), 3u);
    EXPECT_EQ(land.trees[0].key, tavsdisc::ResourceId("GL_GRASSA"));
    EXPECT_EQ(land.trees[1].key, tavsdisc::ResourceId("GL_BEACHSAND01"));
    EXPECT_EQ(land.trees[2].key, tavsdisc::ResourceId("GL_LOTGROUND"));
    // Cell (1, 1) is the beach, upper right of the root.
    EXPECT_EQ(land.parts[3].shaderId, tavsdisc::ResourceId("GL_BEACHSAND01"));
    // The quadrant is counted inside the parent cell, here the root, while the place in the part
    // list runs over all the cells. That is why part 3 has quadrant 1.
    EXPECT_EQ(land.parts[3].quadrant, 1);
    EXPECT_EQ(land.parts[3].quadTreeDepth, 1u);
    // Two rows of two quads: two strips of six vertices, each with its list.
    ASSERT_EQ(land.parts[0].strips.size(), 2u);
    EXPECT_EQ(land.parts[0].strips[0].positions.size(), 18u);
    EXPECT_EQ(land.parts[0].strips[0].listVertexCount, 6u);

    // The lot lies flat at the ground of its centre (24, 24): 1 + 2 x 0.375^2.
    const tavsdisc::ModelPart& lot = land.parts[4];
    EXPECT_EQ(lot.shaderId, tavsdisc::ResourceId("GL_LOTGROUND"));
    EXPECT_EQ(lot.quadTreeDepth, 2u);
    // The lot cell (1, 1) is the upper right child of the land cell (0, 0), so its quadrant is 1
    // again, like the beach cell's, but one level deeper in the tree.
    EXPECT_EQ(lot.quadrant, 1);
    // The four corner heights 1, 1, 1 and 3 blend to 1 + 2uv. At 24 / 64 both u and v are 0.375,
    // which gives 1.28125 for the whole piece.
    const float elevation = 1.0f + 2.0f * 0.375f * 0.375f;
    for (float z : Heights(lot))
        EXPECT_FLOAT_EQ(z, elevation);
    // The terrain's vertex (16, 16) lies on the lot's corner, just below it.
    const tavsdisc::ModelStrip& row = land.parts[0].strips[1];
    // Without this flag the loop would pass without checking anything if no vertex stood at (16,
    // 16). Comparing floats with == works here because 16 is held exactly.
    bool found = false;
    for (std::size_t i = 0; i < row.positions.size(); i += 3)
        if (row.positions[i] == 16.0f && row.positions[i + 1] == 16.0f)
        {
            found = true;
            EXPECT_FLOAT_EQ(row.positions[i + 2], elevation - tavsdisc::kTerrainBelowLot);
        }
    EXPECT_TRUE(found);
    for (float z : Heights(model.subModels[1].parts[0]))
        EXPECT_EQ(z, -1.0f);

    // Loaded, the lot's tree finds its piece.
    ResourcePtr<ERModel> loaded = LoadModelBytes(tavsdisc::WriteModel(model));
    ASSERT_TRUE(loaded);
    ESubModel& sub = loaded->GetSubModel(0);
    ESubModelDraw draw;
    draw.CreateQuadTrees(sub);
    ASSERT_EQ(sub.GetTreeCount(), 3);
    TArray<unsigned int> parts;
    sub.GetTree(2).tree->GetSMSListForFrustumVisibility(nullptr, parts, nullptr);
    ASSERT_EQ(parts.GetSize(), 1);
    // The tree returns the part's index in the whole sub-model, 4, not its place among the lot
    // parts, which would be 0.
    EXPECT_EQ(parts[0], 4u);
    draw.ReleaseSubModel(sub);
}

TEST(TerrainCompiler, ALotNeverLiesBelowTheSea)
{
    tavsdisc::ModelDesc model;
    std::string error;
    // The ground is 0 everywhere and the sea stands at 2, so the ground at the lot's centre would
    // put it under water. It comes out at 2.5 instead, half a unit above the sea. With depth 0 the
    // land is one part, which makes the lot part 1.
    const std::string sunk = "size 64\ndepth 0\nstep 32\nsea 2 S\nflatlot L\nkind g G\nheights 2\nh 0 0\nh 0 0\n"
                             "kinds\nk g\n";
    ASSERT_TRUE(tavsdisc::CompileTerrainText(sunk, {{0, 0, 8, 8}}, model, error)) << error;
    for (float z : Heights(model.subModels[0].parts[1]))
        EXPECT_FLOAT_EQ(z, 2.5f);
}

// One refused input and its full message. The name becomes part of the test's name, so it must be
// unique and hold just letters, digits and underscores.
struct BadTerrain
{
    const char* name;
    std::string text;
    std::vector<tavsdisc::TerrainLot> lots;
    const char* error;
};

class TerrainRefusal : public testing::TestWithParam<BadTerrain>
{
};

TEST_P(TerrainRefusal, SaysWhy)
{
    tavsdisc::ModelDesc model;
    std::string error;
    EXPECT_FALSE(tavsdisc::CompileTerrainText(GetParam().text, GetParam().lots, model, error));
    // The whole message is compared, so a change of wording or of number format in the compiler
    // has to be made in the rows below as well.
    EXPECT_EQ(error, GetParam().error);
}

// The two lots of shared_cell do not overlap, yet both lie within the 16-tile cell (0, 0), and a
// cell takes one lot. In off_the_island the lot ends at 60 + 8 = 68, past 64. A step of 48 does
// not divide a cell of 64. The texts of no_sea and lot_depth have no heights either, so those two
// checks must come before any complaint about missing rows.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TerrainRefusal,
    testing::Values(
        BadTerrain{"shared_cell",
                   Island(),
                   {{0, 0, 8, 8}, {10, 2, 4, 4}},
                   "lots 0 and 1 share the lot cell (0, 0) of 16.000000 tiles; a deeper lotdepth parts them"},
        BadTerrain{"off_the_island",
                   Island(),
                   {{60, 0, 8, 8}},
                   "lot 0 at 60.000000, 0.000000 of 8.000000 x 8.000000 tiles does not lie on the island of "
                   "64.000000"},
        BadTerrain{"short_row", "heights 3\nh 1 2\n", {}, "line 2: a row of 2 heights, 3 expected"},
        BadTerrain{"extra_kind_row", Island("k gx\n"), {}, "the kinds have 3 rows, 2 expected"},
        BadTerrain{"kind_letter",
                   "size 64\ndepth 0\nstep 32\nsea 0 S\nflatlot L\nheights 2\nh 0 0\nh 0 0\nkinds\nk q\n",
                   {},
                   "kind row 0 names the unknown kind 'q'"},
        BadTerrain{"step",
                   "size 64\ndepth 0\nstep 48\nsea 0 S\nflatlot L\nkind g G\nheights 2\nh 0 0\nh 0 0\n"
                   "kinds\nk g\n",
                   {},
                   "step 48.000000 must divide the cells of 64.000000 tiles at most 128 times"},
        BadTerrain{"no_sea", "size 64\ndepth 0\nstep 32\n", {}, "the terrain has no sea"},
        BadTerrain{"lot_depth",
                   "size 64\ndepth 2\nlotdepth 1\nstep 8\nsea 0 S\nflatlot L\n",
                   {},
                   "lotdepth 1 is above depth 2"}),
    [](const testing::TestParamInfo<BadTerrain>& row) { return std::string(row.param.name); });

TEST(TerrainCompiler, TakesTheLogicalLotsAndRabbitHolesOfTheLotTable)
{
    const std::string source = R"({"tables": [{"name": "LotData", "rows": [
        {"kind": "LogicalLot", "originX": 8, "originY": 72, "width": 24, "height": 16},
        {"kind": "District", "originX": 0, "originY": 0, "width": 64, "height": 32},
        {"kind": "RabbitHole", "originX": 72, "originY": 8, "width": 16, "height": 16}]}]})";
    std::vector<tavsdisc::TerrainLot> lots;
    std::string error;
    ASSERT_TRUE(tavsdisc::ReadTerrainLots(source, lots, error)) << error;
    // Two of the three rows remain because the District row is passed over without an error.
    ASSERT_EQ(lots.size(), 2u);
    // World order: x along the tiles' y.
    EXPECT_EQ(lots[0].x, 72.0f);
    EXPECT_EQ(lots[0].y, 8.0f);
    // The sizes swap together with the origin: the table's 24 x 16 becomes 16 x 24. Swapping just
    // one of the pairs would turn the lot on its spot.
    EXPECT_EQ(lots[0].width, 16.0f);
    EXPECT_EQ(lots[0].height, 24.0f);
    EXPECT_EQ(lots[1].x, 8.0f);
    EXPECT_FALSE(tavsdisc::ReadTerrainLots(R"({"tables": []})", lots, error));
    EXPECT_EQ(error, "the table source has no \"LotData\" table");
    EXPECT_FALSE(tavsdisc::ReadTerrainLots("not json", lots, error));
}

TEST(TerrainCompiler, TheSkyIsAHalfSphereOfRingStrips)
{
    tavsdisc::ModelDesc model;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileSkyText("dome 100 2 4 GL_SKYDOME\n", model, error)) << error;
    ASSERT_EQ(model.subModels[0].parts[0].strips.size(), 2u);
    const std::vector<float> z = Heights(model.subModels[0].parts[0]);
    // The top ring reaches the radius and the lowest one ends at height 0. A relative float
    // comparison allows almost no rounding near zero, so the lower end gets an absolute tolerance.
    EXPECT_FLOAT_EQ(*std::max_element(z.begin(), z.end()), 100.0f);
    EXPECT_NEAR(*std::min_element(z.begin(), z.end()), 0.0f, 1e-4f);
    EXPECT_FALSE(tavsdisc::CompileSkyText("dome 100 0 4 S\n", model, error));
    EXPECT_EQ(error, "line 1: dome needs a radius above 0, 1 to 64 rings, 3 to 256 segments and a shader");
}

} // namespace
