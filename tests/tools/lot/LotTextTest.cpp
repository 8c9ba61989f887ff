/*
 * Checks lottext::Build, which turns a lot written as lines of text into tile data, or gives null
 * and an error. The first test builds one lot with every kind of statement and reads its layers
 * back tile by tile. The second feeds short texts with one mistake each and compares the whole
 * message, line number included.
 */
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

namespace
{

TEST(LotText, BuildsLayersWallsFencesAndDiagonals)
{
    std::string error;
    const auto data = lottext::Build("lot 6 5   # a small house\n"
                                     "levels 2\n"
                                     "origin 10 20\n"
                                     "floor 1 1 1 4 4 9\n"
                                     "flags 2 0 0 6 5 0x05\n"
                                     "wall 1 1 1 4 1\n"
                                     "wall 1 4 1 4 4 22\n"
                                     "fence 1 0 5 6 5\n"
                                     "fence 1 0 3 2 3 12\n"
                                     "wall 1 6 0 6 2\n"
                                     "diagonal 1 5 3 up 1 7 8\n"
                                     "diagonal 2 2 2 down\n",
                                     error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->GetXSize(), 6);
    EXPECT_EQ(data->GetLevels(), 2);
    EXPECT_EQ(data->GetOriginX(), 10);
    // A rectangle leaves out its far corner: 1 1 to 4 4 covers tiles 1 to 3 both ways, so (3, 3)
    // holds 9 and (4, 3) nothing. These layers count levels from 0, while the text counts them
    // from 1.
    EXPECT_EQ(data->GetFloorLayer().At(3, 3, 0), 9);
    EXPECT_EQ(data->GetFloorLayer().At(4, 3, 0), 0);
    EXPECT_EQ(data->GetFlagLayer().At(5, 4, 1), 0x05);
    // Only level 2 was given flags, so level 1 keeps the 0x01 a tile starts with.
    EXPECT_EQ(data->GetFlagLayer().At(5, 4, 0), 0x01);

    const CWallArray& walls = data->GetWallLayer();
    // A wall from (1, 1) to (4, 1) passes three tiles, x = 1 to 3. Both sides know of it: the tile
    // below the line as its north wall, the tile above as its south wall. No style was written,
    // which gives style 1. Wall tiles count levels from 1, unlike the other layers.
    for (int x = 1; x < 4; ++x)
    {
        EXPECT_EQ(walls.GetWallTile(CTilePt(x, 1, 1)).GetStyle(kWallNorth), 1u) << x;
        EXPECT_TRUE(walls.GetWallTile(CTilePt(x, 0, 1)).HasWall(kWallSouth)) << x;
    }
    // The wall on x = 4 is the east side of the tiles at x = 3, and 22 is its written style.
    EXPECT_EQ(walls.GetWallTile(CTilePt(3, 2, 1)).GetStyle(kWallEast), 22u);
    // On the lot's far sides the tile before the edge marks it, and no
    // tile beyond it keeps its style.
    EXPECT_TRUE(walls.GetWallTile(CTilePt(2, 4, 1)).HasWall(kWallSouth));
    EXPECT_EQ(walls.GetWallTile(CTilePt(2, 4, 1)).GetStyle(kWallSouth), 0u);
    EXPECT_TRUE(walls.GetWallTile(CTilePt(5, 1, 1)).HasWall(kWallEast));
    // The fence on y = 3 shows on both sides too: tile (1, 2) tells it from a wall, and tile (1,
    // 3) holds its style 12.
    EXPECT_TRUE(walls.GetWallTile(CTilePt(1, 2, 1)).HasFenceNotWall(kWallSouth));
    EXPECT_EQ(walls.GetWallTile(CTilePt(1, 3, 1)).GetStyle(kWallNorth), 12u);
    // The diagonal's two numbers after the style are the floors of its halves: 7 on the side
    // towards the origin, 8 on the far side.
    const TileWalls up = walls.GetWallTile(CTilePt(5, 3, 1));
    EXPECT_EQ(up.segments, static_cast<unsigned int>(kWallDiagonalA));
    EXPECT_EQ(up.GetFloorValue(kSideMinusXMinusY), 7u);
    EXPECT_EQ(up.GetFloorValue(kSidePlusXPlusY), 8u);
    EXPECT_TRUE(walls.GetWallTile(CTilePt(2, 2, 2)).HasWall(kWallDiagonalB));
}

TEST(LotText, RefusesWithTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Lines count from 1, and an empty text has no line to name. A lot has one level until
    // "levels" says more, which is why level 2 is refused. A wall and a diagonal on one tile are
    // refused in either order, at the later statement.
    for (const Case c :
         {Case{"floor 1 0 0 1 1 3\n", "line 1: the lot's size ('lot X Y') comes first"},
          Case{"lot 4 4\nlevels 5\n", "line 2: a lot has 1 to 4 levels"},
          Case{"lot 4 4\nwall 1 0 0 2 2\n", "line 2: a wall runs along one axis between two corners"},
          Case{"lot 4 4\nwall 1 0 0 0 5\n", "line 2: the wall leaves the lot"},
          Case{"lot 4 4\nwall 2 0 0 0 1\n", "line 2: level 2 is not one of the lot's"},
          Case{"lot 4 4\nfloor 1 0 0 5 1 3\n", "line 2: the rectangle is empty or leaves the lot"},
          Case{"lot 4 4\nfloor 1 0 0 1 1 300\n", "line 2: a cell holds 0 to 255"},
          Case{"lot 4 4\nfloor 1 0 0 1 x 3\n", "line 2: 'x' is not a number"},
          Case{"lot 4 4\nwall 1 1 0 1 2\ndiagonal 1 1 0 up\n",
               "line 3: the diagonal meets walls on its tile or a neighbour's diagonal"},
          Case{"lot 4 4\ndiagonal 1 1 1 up\nwall 1 1 1 2 1\n", "line 3: a wall meets the diagonal on tile (1, 1)"},
          Case{"lot 4 4\ndiagonal 1 1 1 sideways\n", "line 2: a diagonal is 'up' or 'down'"},
          Case{"lot 4 4\nroof 1\n", "line 2: unknown statement 'roof'"},
          Case{"lot 4 4\nfloor 1 0 0 1 1\n", "line 2: 'floor' needs 6 numbers"},
          Case{"lot 0 4\n", "line 1: a lot is 1 to 256 tiles on a side"},
          Case{"", "the lot's size ('lot X Y') comes first"}})
    {
        std::string error;
        EXPECT_EQ(lottext::Build(c.text, error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
