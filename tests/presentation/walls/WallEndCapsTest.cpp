// Which model a wall segment gets: its ends against the walls around it,
// the turn of its edge, the door and window rows chosen by the portals in
// it, and where the wall manager cuts runs.
#include "presentation/walls/WallEndCaps.h"
#include "tests/presentation/walls/WallFixture.h"

#include "engine/resource/EResourceManager.h"

#include <numbers>

using namespace walltest;

namespace
{

// Builds small lots from text, asks ChooseWallModel or a split test about one tile, and compares
// the answer with a table or a literal. Expected ids are computed from the name WallModelName
// gives for a row and variant, so a failure can be read as a name. A WallServicesScope has to be
// alive while a model is chosen, as the objects on tiles and author mode come from its fake
// services. Choosing may also rewrite the style in the TileWalls it is given, which is why the
// door and window tests check the style after the model.
unsigned int ModelId(int row, int variant)
{
    return EResourceManager::CalcId(WallModelName(row, variant).c_str(), true);
}

struct EndCapCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    // The lot text without its size line; the test puts "lot 8 8" in front.
    const char* lot;
    int x, y;
    // One bit of the tile's wall mask: 1, 2 and 8 are straight edges here, 16 is a diagonal.
    unsigned int segment;
    // Stays 0 for straight edges. On a diagonal it names the half: with the same neighbour, side 1
    // of segment 16 gives variant 5 and side 3 gives 4.
    unsigned int side;
    // 0 is joined at both ends, 4 capped right, 5 capped left, 6 capped at both, 8 extended over a
    // crossing wall. "wall 1 2 4 5 4" covers edge 8 of tiles (2, 3), (3, 3) and (4, 3), so these
    // get 4, 0 and 5.
    int variant;
};

// Tile (3, 3) of an 8 by 8 lot unless a case says otherwise. A wall on
// edge 8 of tile (x, y) is the run from corner (x, y + 1) to (x + 1, y + 1).
const EndCapCase kEndCapCases[] = {
    {"LoneWallIsCappedAtBothEnds", "wall 1 3 4 4 4", 3, 3, 8, 0, 6},
    {"UShapeIsJoinedAtBothEnds", "wall 1 3 4 4 4\nwall 1 4 3 4 4\nwall 1 3 3 3 4", 3, 3, 8, 0, 0},
    {"MiddleOfThreeIsJoined", "wall 1 2 4 5 4", 3, 3, 8, 0, 0},
    {"PlusXEndOfThreeHasItsLeftCapped", "wall 1 2 4 5 4", 4, 3, 8, 0, 5},
    {"MinusXEndOfThreeHasItsRightCapped", "wall 1 2 4 5 4", 2, 3, 8, 0, 4},
    {"FreeEndExtendsOverTheWallAcrossTheEdge", "wall 1 3 4 4 4\nwall 1 4 4 4 5", 3, 3, 8, 0, 8},
    {"AFenceJoinsNothing", "wall 1 3 4 4 4\nfence 1 4 3 4 4", 3, 3, 8, 0, 6},
    {"WallAtTheLotBorderIsCapped", "wall 1 0 8 1 8", 0, 7, 8, 0, 6},
    {"LoneDiagonalIsCapped", "diagonal 1 3 3 up", 3, 3, 16, 1, 6},
    {"DiagonalRunJoinsTowardsItsNeighbour", "diagonal 1 3 3 up\ndiagonal 1 2 4 up", 3, 3, 16, 1, 5},
    {"DiagonalsOtherHalfUsesItsOwnTest", "diagonal 1 3 3 up\ndiagonal 1 2 4 up", 3, 3, 16, 3, 4},
    {"LoneEdgeOneWallIsCapped", "wall 1 3 3 3 4", 3, 3, 1, 0, 6},
    {"EdgeTwoJoinsEdgeOneAtItsCorner", "wall 1 3 3 4 3\nwall 1 3 3 3 4", 3, 3, 2, 0, 4},
};

class EndCaps : public testing::TestWithParam<EndCapCase>
{
protected:
    WallServicesScope scope;
};

TEST_P(EndCaps, ChoosesTheVariantOfBothEnds)
{
    const EndCapCase& c = GetParam();
    auto lot = MakeLot(std::string("lot 8 8\n") + c.lot);
    ASSERT_TRUE(lot);
    const CTilePt tile(c.x, c.y, 1);
    TileWalls walls = lot->GetTileDataSet()->GetWallLayer().GetWallTile(tile);
    // Stops a case whose lot text and segment disagree, which would otherwise test the ends of a
    // wall that is not there.
    ASSERT_TRUE(walls.HasWall(c.segment)) << "the fixture's wall is not on segment " << c.segment;
    const WallModelChoice choice = ChooseWallModel(tile, walls, c.segment, c.side, lot->GetTileDataSet());
    EXPECT_EQ(choice.variant, c.variant);
    // 0x30 covers the diagonal bits 16 and 32, whose models are in row -1; 8 & 0x30 is 0, so a
    // straight plain wall uses row 0.
    const int row = (c.segment & 0x30) ? -1 : 0;
    EXPECT_EQ(choice.modelId, ModelId(row, c.variant)) << WallModelName(row, c.variant);
}

INSTANTIATE_TEST_SUITE_P(Lots, EndCaps, testing::ValuesIn(kEndCapCases),
                         [](const testing::TestParamInfo<EndCapCase>& c) { return std::string(c.param.name); });

TEST(WallType, FlagsThatCannotAriseGiveTheJoinedModel)
{
    // Indexed by the four end flags. Flag 4 alone caps the right end (4) and flag 8 the left (5),
    // so 12 caps both (6). Combinations such as 5 or 15 fall back to 0, the joined model.
    const int expected[16] = {0, 2, 3, 1, 4, 0, 8, 0, 5, 7, 0, 0, 6, 0, 0, 0};
    for (int flags = 0; flags < 16; ++flags)
        EXPECT_EQ(GetWallType(static_cast<unsigned char>(flags)), expected[flags]) << flags;
    // A value beyond the sixteen flag combinations must give the joined model as well.
    EXPECT_EQ(GetWallType(0xFF), 0);
}

TEST(WallType, TheTurnFollowsTheTestIndex)
{
    WallServicesScope scope;
    // With no walls and no tile data the turn can depend on segment and side only.
    TileWalls walls;
    const struct
    {
        unsigned int segment, side;
        // A whole number of quarter turns, negated: 0, 1, 3, 4 and 7 in these rows. It is not
        // reduced to one circle, so segment 16 on side 1 expects -2 pi and not 0.
        float angle;
    } cases[] = {
        {1, 0, 0.0f},
        {2, 0, -std::numbers::pi_v<float> / 2},
        {8, 0, -3 * std::numbers::pi_v<float> / 2},
        {16, 1, -2 * std::numbers::pi_v<float>},
        {32, 3, -7 * std::numbers::pi_v<float> / 2},
    };
    for (const auto& c : cases)
    {
        const WallModelChoice choice = ChooseWallModel(CTilePt(1, 1, 1), walls, c.segment, c.side, nullptr);
        EXPECT_FLOAT_EQ(choice.angle, c.angle) << c.segment << " side " << c.side;
    }
}

class Openings : public testing::Test
{
protected:
    // A wall of the style on edge 8 of (3, 3) between two rooms.
    void Build(WallStyle style)
    {
        // The style is the last number of the wall command. The wall stands alone, so both of its
        // ends are capped whatever row is chosen.
        lot = MakeLot("lot 8 8\nwall 1 3 4 4 4 " + std::to_string(style));
        ASSERT_TRUE(lot);
        walls = lot->GetTileDataSet()->GetWallLayer().GetWallTile(CTilePt(3, 3, 1));
        ASSERT_EQ(walls.GetStyle(8), style);
    }
    // Passes the member walls, so a style changed by one call is what the next call and the test's
    // own checks see.
    WallModelChoice Choose() { return ChooseWallModel(CTilePt(3, 3, 1), walls, 8, 0, lot->GetTileDataSet()); }

    WallServicesScope scope;
    // Bound to a member of scope, so scope has to be declared before it.
    FakeWallServices& services = scope.services;
    std::unique_ptr<LogicalLot> lot;
    TileWalls walls;
    const int kBothCapped = 6;
    // Only the addresses of masterA and masterB are used, as two distinct identities for the
    // objects placed on tiles.
    int masterA = 0;
    int masterB = 0;
};

TEST_F(Openings, DoorWithoutAnObjectKeepsItsStyleAndShowsThePlainWall)
{
    Build(3);
    const WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(0, kBothCapped));
    EXPECT_FALSE(choice.door);
    EXPECT_EQ(walls.GetStyle(8), 3u);
}

TEST_F(Openings, DoorWithOnlyAnOrdinaryObjectBecomesAPlainWall)
{
    Build(3);
    // An object that is no portal is enough to turn style 3 into 1; with no object at all, as in
    // the test before, the style stays 3.
    services.objects[{3, 3}] = {WallTileObject{false, 0, &masterA}};
    const WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(0, kBothCapped));
    EXPECT_FALSE(choice.door);
    EXPECT_EQ(walls.GetStyle(8), 1u);
}

TEST_F(Openings, DoorTakesTheRowOfThePortalsCustomStyle)
{
    Build(3);
    // The portal comes second, so the search has to go on past an ordinary object.
    services.objects[{3, 3}] = {WallTileObject{false, 0, &masterB}, WallTileObject{true, 2, &masterA}};
    const WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(3, kBothCapped)) << "custom style 2 is the double door";
    EXPECT_TRUE(choice.door);
    EXPECT_EQ(walls.GetStyle(8), 3u);
}

TEST_F(Openings, APortalNamingNoOpeningRowShowsThePlainWall)
{
    Build(3);
    // Custom style 4 has no door row, so the model falls back to row 0 although a portal is
    // present.
    services.objects[{3, 3}] = {WallTileObject{true, 4, &masterA}};
    const WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(0, kBothCapped));
    EXPECT_FALSE(choice.door);
}

TEST_F(Openings, WindowFindsItsTwinOnTheAdjacentTilePastOtherObjects)
{
    Build(22);
    services.objects[{3, 3}] = {WallTileObject{true, 2, &masterA}, WallTileObject{false, 0, &masterB}};
    // Edge 8 of (3, 3) is shared with (3, 4), so the twin lies there. It has the same master and
    // custom style but another place in the list, so comparing the lists position by position
    // would miss it.
    services.objects[{3, 4}] = {WallTileObject{false, 0, &masterB}, WallTileObject{true, 2, &masterA}};
    const WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(7, kBothCapped)) << "custom style 2 is the half-height window";
    EXPECT_TRUE(choice.window);
    EXPECT_EQ(walls.GetStyle(8), 22u);
}

TEST_F(Openings, WindowWithoutItsTwinEndsOnTheLastObject)
{
    Build(22);
    // Tile (3, 4) is left empty, so the portal has no twin, and the ordinary object after it is
    // the last one looked at.
    services.objects[{3, 3}] = {WallTileObject{true, 2, &masterA}, WallTileObject{false, 0, &masterB}};
    WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(0, kBothCapped));
    EXPECT_FALSE(choice.window);
    EXPECT_EQ(walls.GetStyle(8), 22u) << "outside author mode the style stays";

    // The first call left the style at 22, so the second starts from the same window and only the
    // mode differs.
    services.authorMode = true;
    choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(0, kBothCapped));
    EXPECT_EQ(walls.GetStyle(8), 1u) << "in author mode a window without its portal becomes a plain wall";
}

TEST_F(Openings, WindowOnAnEmptyTileShowsThePlainWall)
{
    Build(22);
    // Author mode alone does not rewrite the style: with no object on the tile it stays 22, unlike
    // the window above that ended on an ordinary object.
    services.authorMode = true;
    const WallModelChoice choice = Choose();
    EXPECT_EQ(choice.modelId, ModelId(0, kBothCapped));
    EXPECT_EQ(walls.GetStyle(8), 22u);
}

TEST(SplitTests, StraightRunsStopAtACrossingWall)
{
    TileWalls walls;
    CTilePt tile(0, 0, 1);
    walls.segments = 2;
    // Styles are indexed by bit position, so segment 2 has its style in slot 1 and segment 1 in
    // slot 0.
    walls.styles[1] = 1;
    EXPECT_TRUE(SplitWallTopLeft(walls, tile, nullptr));
    EXPECT_TRUE(SplitWallBottomRight(walls, tile, nullptr));
    // Segment 2 cuts the top left and bottom right runs only; the other two tests answer to
    // segment 1, set further down.
    EXPECT_FALSE(SplitWallTopRight(walls, tile, nullptr));
    walls.styles[1] = 2;
    EXPECT_FALSE(SplitWallTopLeft(walls, tile, nullptr)) << "a fence does not cut a wall run";
    walls.segments = 1;
    walls.styles[0] = 1;
    EXPECT_TRUE(SplitWallTopRight(walls, tile, nullptr));
    EXPECT_TRUE(SplitWallBottomLeft(walls, tile, nullptr));
    // Pins the order of the table, which is read by index: slot 4 has to be the horizontal
    // diagonal test.
    EXPECT_EQ(_WallSplitTestFnTab[4], &SplitWallHorizDiag);
}

TEST(SplitTests, DiagonalRunsLookAtTheTwoTilesOfTheSharedCornerAndNothingOutsideTheLot)
{
    const struct
    {
        const char* lot;
        int x, y;
        bool horizontal;
        bool split;
    } cases[] = {
        {"diagonal 1 2 1 down", 1, 1, true, true},  // A = (x + 1, y) holds a 32
        {"diagonal 1 1 0 down", 1, 1, true, true},  // B = (x, y - 1) holds a 32
        {"diagonal 1 2 1 up", 1, 1, true, false},   // a 16 there does not cut a 16 run
        {"diagonal 1 0 1 up", 1, 1, false, true},   // A = (x - 1, y) holds a 16
        {"diagonal 1 1 0 up", 1, 1, false, true},   // B = (x, y - 1) holds a 16
        {"diagonal 1 3 0 down", 3, 0, true, false}, // both tiles outside the lot
        {"diagonal 1 0 0 up", 0, 0, false, false},  // both tiles outside the lot
    };
    for (const auto& c : cases)
    {
        auto lot = MakeLot(std::string("lot 4 4\n") + c.lot);
        ASSERT_TRUE(lot);
        // Left empty, since the answer has to come from the neighbouring tiles in the lot.
        TileWalls walls;
        CTilePt tile(c.x, c.y, 1);
        // For the horizontal test at (3, 0), A is (4, 0) and B is (3, -1), both outside the 4 by 4
        // lot, so the result is false. The 32 on (3, 0) itself does not count either.
        const bool split =
            c.horizontal ? SplitWallHorizDiag(walls, tile, lot.get()) : SplitWallVertDiag(walls, tile, lot.get());
        EXPECT_EQ(split, c.split) << c.lot << " at " << c.x << "," << c.y;
    }
    TileWalls walls;
    CTilePt tile(1, 1, 1);
    EXPECT_FALSE(SplitWallHorizDiag(walls, tile, nullptr)) << "no lot, no walls";
}

} // namespace
