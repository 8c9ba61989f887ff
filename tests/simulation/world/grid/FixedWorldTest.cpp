/*
 * Exercises the world grid over a town of two small lots: its size and bounds, the tile reads and
 * writes it passes to the lot under a tile, wall and floor undo, and its answers when there is no
 * lot. The fixture installs the services and the layout as globals, creates the world on top of
 * them, and takes them down in reverse. Tests write through the world and read back through it or
 * straight from a lot's TileDataSet. World tiles count levels from 1, while the layers are indexed
 * from the lot's own corner and from level 0.
 */
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"

#include <gtest/gtest.h>

namespace
{

// Only authorMode varies. QueriesReadTheLotsLayers flips it midway, so the edit check has to ask
// again each time instead of remembering an earlier answer.
class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 100; }
    int GetWorldLayoutHeight() const override { return 120; }
    bool IsAuthorMode() const override { return authorMode; }
    // Code 7 is the only grass, so the neutral floor 0 of a tile without data does not count as
    // grass.
    bool IsGrassFloor(unsigned int code) const override { return code == 7; }
    bool authorMode = false;
};

// A town of two lots: lot 1 on tiles 10..17 x 20..25 (two levels, active and
// the player's), and lot 2 with fractional bounds whose last column has no
// tile data.
class World : public testing::Test
{
protected:
    World()
    {
        // Services and layout go in before CreateTheWorld, because the new world takes its 100 x
        // 120 size from them.
        SetWorldServices(&services);
        auto one = std::make_unique<LogicalLot>(1, 10.0f, 20.0f, 18.0f, 26.0f);
        one->InitTileDataSet(2);
        // The data is cut to whole tiles: 44 - 40 gives columns 40..43. Tile 44 still lies below
        // the bound 44.5, so it is on the lot but has no cell.
        auto two = std::make_unique<LogicalLot>(2, 40.5f, 40.0f, 44.5f, 44.0f);
        two->InitTileDataSet(1);
        layout.AddLogicalLot(std::move(one));
        layout.AddLogicalLot(std::move(two));
        layout.SetActiveLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
    }
    ~World() override
    {
        // The world goes first, while the layout and services it was built on are still installed;
        // the members themselves die after this body.
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }
    cFixedWorld& world() { return *GetFixedWorld(); }

    Services services;
    LotsLayout layout;
};

TEST_F(World, TakesTheLayoutsSizeAndServesAsTheGrid)
{
    EXPECT_EQ(world().GetXSize(), 100);
    EXPECT_EQ(world().GetYSize(), 120);
    EXPECT_EQ(&GetWorldGrid(), static_cast<WorldGrid*>(&world()));
    ASSERT_NE(world().GetInfluenceMap(), nullptr);
    EXPECT_EQ(world().GetInfluenceMap()->GetWidth(), 100);
    EXPECT_EQ(world().GetPassiveInfluenceMap(), nullptr);

    // A width of 7 is too small and a height of 121 exceeds the layout's 120. A refused call
    // leaves the old size in place.
    EXPECT_FALSE(world().SetSize(7, 50, false));
    EXPECT_FALSE(world().SetSize(50, 121, false));
    EXPECT_EQ(world().GetXSize(), 100);
    // Asking for the size already set succeeds without rebuilding the influence map, so the
    // pointer stays the same; a real change gives a map of the new size.
    const WorldInfluenceMap* before = world().GetInfluenceMap();
    EXPECT_TRUE(world().SetSize(100, 120, false));
    EXPECT_EQ(world().GetInfluenceMap(), before);
    EXPECT_TRUE(world().SetSize(8, 9, false));
    EXPECT_EQ(world().GetInfluenceMap()->GetHeight(), 9);
}

TEST_F(World, BoundsTests)
{
    // For a world 100 wide the three limits nest: the grid holds x 0..98, the bounds 1..97 and the
    // building area 2..97. The low side has one more margin tile than the high side.
    struct Case
    {
        int x;
        bool outOfBounds, outOfGrid, outOfBuilding;
    };
    for (const Case c : {Case{0, true, false, true}, Case{1, false, false, true}, Case{2, false, false, false},
                         Case{97, false, false, false}, Case{98, true, false, true}, Case{99, true, true, true},
                         Case{-1, true, true, true}})
    {
        const CTilePt t(c.x, 5, 1);
        EXPECT_EQ(world().OutOfBounds(t), c.outOfBounds) << c.x;
        EXPECT_EQ(world().OutOfGrid(t), c.outOfGrid) << c.x;
        EXPECT_EQ(world().OutOfBuildingBounds(t, false), c.outOfBuilding) << c.x;
    }
    // Fine coordinates have 16 units to a tile: y -1 is already off the grid, and y 16 is tile 1,
    // the first one in bounds.
    EXPECT_TRUE(world().OutOfBounds(FTilePt{5 * 16, -1}));
    EXPECT_FALSE(world().OutOfBounds(FTilePt{5 * 16, 16}));
}

TEST_F(World, TilesOffEveryLotAnswerNeutrallyAndTakeNoWrites)
{
    // Off every lot, on a lot's missing column, and above a lot's levels.
    for (const CTilePt t : {CTilePt(5, 5, 1), CTilePt(44, 41, 1), CTilePt(12, 22, 3)})
    {
        // Writes come first and reads after, so a write that landed anywhere reachable from this
        // tile would show in the answers below.
        TileWalls w;
        w.AddWall(kWallWest);
        world().SetWall(t, w);
        world().SetFlags(t, 0x20);
        EXPECT_EQ(world().SetFloor(t, 9), 0);
        EXPECT_EQ(world().GetFloor(t), 0);
        EXPECT_EQ(world().GetWall(t).segments, 0u);
        EXPECT_FALSE(world().HasWalls(t));
        EXPECT_EQ(world().GetRoom(t), 0);
        EXPECT_EQ(world().ResolveRoomID(t.ToFTilePt(), t.GetLevel()), 0);
        EXPECT_EQ(world().GetFlags(t), 0u);
        // The neutral answers are not all "no": a tile without data is outside and placeable, yet
        // neither buildable nor editable.
        EXPECT_TRUE(world().IsOutside(t));
        EXPECT_TRUE(world().IsPlaceable(t));
        EXPECT_FALSE(world().IsBuildable(t));
        EXPECT_FALSE(world().MayEditTile(t));
        EXPECT_FALSE(world().IsGrassAt(t));
    }
    // Being on a lot goes by its rectangle, not by its data, so the missing column 44 counts as
    // inside although every read there was neutral.
    EXPECT_FALSE(world().IsInsideLogicalLot(CTilePt(5, 5, 1)));
    EXPECT_TRUE(world().IsInsideLogicalLot(CTilePt(44, 41, 1)));
    EXPECT_EQ(world().GetLotLevelCount(CTilePt(5, 5, 1)), 0);
    EXPECT_EQ(world().GetLotLevelCount(CTilePt(11, 21, 1)), 2);
    // Nothing reached the lots' cells.
    for (int i = 0; i < 2; ++i)
    {
        // Walks the cells directly instead of through the world, which would catch a write that
        // was clamped or shifted onto some other tile.
        const TileDataSet& data = *layout.GetLogicalLotFromIndex(static_cast<unsigned int>(i))->GetTileDataSet();
        for (int l = 0; l < data.GetLevels(); ++l)
            for (int x = 0; x < data.GetXSize(); ++x)
                for (int y = 0; y < data.GetYSize(); ++y)
                {
                    EXPECT_EQ(data.GetFloorLayer().At(x, y, l), 0);
                    EXPECT_EQ(data.GetFlagLayer().At(x, y, l), 0);
                    EXPECT_EQ(data.GetWallLayer().At(x, y, l).bytes[0], 0);
                }
    }
}

TEST_F(World, QueriesReadTheLotsLayers)
{
    const CTilePt t(12, 22, 2);
    // SetFloor returns the floor it replaced: 0 on the first call, 7 on the second.
    EXPECT_EQ(world().SetFloor(t, 7), 0);
    EXPECT_EQ(world().SetFloor(t, 7), 7);
    EXPECT_TRUE(world().IsGrassAt(t));
    world().SetFlags(t, TileDataSet::kFlagBuildable | TileDataSet::kFlagRoofed);
    EXPECT_TRUE(world().IsBuildable(t));
    EXPECT_TRUE(world().HasRoof(t));
    EXPECT_FALSE(world().IsOutside(t));
    EXPECT_TRUE(world().MayEditTile(t));
    // The not-editable flag overrides the buildable one, and also makes the tile unplaceable.
    world().SetFlags(t, TileDataSet::kFlagBuildable | TileDataSet::kFlagNotEditable);
    EXPECT_FALSE(world().MayEditTile(t));
    EXPECT_FALSE(world().IsBuildable(t));
    EXPECT_FALSE(world().IsPlaceable(t));
    // Author mode lifts the edit ban both from a flagged tile and from a tile on no lot at all.
    services.authorMode = true;
    EXPECT_TRUE(world().MayEditTile(t));
    EXPECT_TRUE(world().MayEditTile(CTilePt(5, 5, 1)));

    // A wall belongs to the edge two tiles share, so the east wall of (12, 22) is also the west
    // wall of (13, 22), with the same style.
    TileWalls w;
    w.AddWall(kWallEast);
    w.SetStyle(1, kWallEast);
    world().SetWall(t, w);
    EXPECT_TRUE(world().HasWalls(CTilePt(13, 22, 2)));
    EXPECT_EQ(world().GetWall(CTilePt(13, 22, 2)).GetStyle(kWallWest), 1u);
    EXPECT_EQ(GetWorldGrid().GetWall(t).segments, static_cast<unsigned int>(kWallEast));
    EXPECT_EQ(world().GetTileDataSetFromTile(t), layout.GetLogicalLotFromID(1)->GetTileDataSet());
    EXPECT_EQ(world().GetTileDataSetFromTile(CTilePt(5, 5, 1)), nullptr);
    EXPECT_EQ(world().GetWallLayer(), &layout.GetLogicalLotFromID(1)->GetTileDataSet()->GetWallLayer());
}

TEST_F(World, UndoingWallsTwiceRestoresThem)
{
    const CTilePt t(12, 22, 1);
    TileWalls first;
    first.AddWall(kWallNorth);
    world().SetWall(t, first);
    // The buffer holds the walls as they are now, with the north wall and without the diagonal
    // added next.
    world().PrepareWallUndoBuffer(nullptr);
    TileWalls second;
    second.AddWall(kWallDiagonalA);
    world().SetWall(CTilePt(15, 23, 1), second);

    // Undo exchanges the live walls with the buffer, which is why a second call works as a redo
    // and brings the diagonal back.
    world().UndoWallChanges();
    EXPECT_FALSE(world().GetWall(CTilePt(15, 23, 1)).HasDiagonal());
    EXPECT_TRUE(world().GetWall(t).HasWall(kWallNorth));
    world().UndoWallChanges();
    EXPECT_TRUE(world().GetWall(CTilePt(15, 23, 1)).HasWall(kWallDiagonalA));
    EXPECT_TRUE(world().GetWall(t).HasWall(kWallNorth));
    world().DestroyWallUndoBuffer();
    EXPECT_EQ(world().GetWallUndoBuffer(), nullptr);
    // Without a buffer, undo leaves the walls alone.
    world().UndoWallChanges();
    EXPECT_TRUE(world().GetWall(CTilePt(15, 23, 1)).HasWall(kWallDiagonalA));

    world().SetFloor(t, 3);
    // Floors follow the same exchange: 4 goes back to 3, then returns to 4.
    world().PrepareFloorUndoBuffer();
    world().SetFloor(t, 4);
    world().UndoFloorChanges();
    EXPECT_EQ(world().GetFloor(t), 3);
    world().UndoFloorChanges();
    EXPECT_EQ(world().GetFloor(t), 4);
}

TEST_F(World, InsideLevelIsTheGroundOutsideRooms)
{
    TileDataSet& data = *layout.GetLogicalLotFromID(1)->GetTileDataSet();
    // Local cell (2, 2, 1) is world tile (12, 22) on level 2. Height 3.5 lies on that level, but
    // only a tile with a room there answers 2; its neighbour without one falls back to 1.
    data.GetRoomLayer().At(2, 2, 1) = 4;
    EXPECT_EQ(data.GetInsideLevelFromHeight(EVec3(12.5f, 22.5f, 3.5f)), 2);
    EXPECT_EQ(data.GetInsideLevelFromHeight(EVec3(13.5f, 22.5f, 3.5f)), 1);
    EXPECT_EQ(data.GetBounds().second, CTilePt(7, 5, 0));
    // World bounds are inclusive: origin 10 plus 8 columns ends at 17, and origin 20 plus 6 rows
    // at 25.
    const auto world = data.GetWorldBounds();
    EXPECT_EQ(world.first, CTilePt(10, 20, 1));
    EXPECT_EQ(world.second, CTilePt(17, 25, 2));
    EXPECT_EQ(world.second.GetLevel(), 2);
}

TEST(WorldWithoutHouse, FindsNoLot)
{
    cFixedWorld world(50, 50);
    EXPECT_EQ(world.GetXSize(), 0); // beyond the empty world layout
    EXPECT_EQ(world.GetLogicalLotFromTile(CTilePt(1, 1, 1)), nullptr);
    EXPECT_EQ(world.GetWallLayer(), nullptr);
    EXPECT_EQ(world.GetFloor(CTilePt(1, 1, 1)), 0);
    // With no lot there is nothing to copy or exchange; these calls only have to return.
    world.UndoWallChanges();
    world.PrepareFloorUndoBuffer();
    world.UndoFloorChanges();
}

// Without a level a ray down meets flat ground of surface 0.
TEST(WorldWithoutHouse, RaysDownMeetFlatGround)
{
    cFixedWorld world(50, 50);
    float distance = -1.0f;
    unsigned int surface = 7;
    // The ray starts at height 100 and may run 200, so it meets the ground after 100 and
    // overwrites the preset surface 7.
    EXPECT_TRUE(world.FindOuterLotIntersectionDown(EVec3{3.0f, 4.0f, 100.0f}, 200.0f, distance, surface, false));
    EXPECT_FLOAT_EQ(distance, 100.0f);
    EXPECT_EQ(surface, 0u);
    // A reach of 50 stops short of the ground, and a start at -1 is already below it.
    EXPECT_FALSE(world.FindOuterLotIntersectionDown(EVec3{3.0f, 4.0f, 100.0f}, 50.0f, distance, surface, false));
    EXPECT_FALSE(world.FindOuterLotIntersectionDown(EVec3{3.0f, 4.0f, -1.0f}, 50.0f, distance, surface, false));
}

} // namespace
