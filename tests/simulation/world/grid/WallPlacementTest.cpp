#include "simulation/world/grid/WallPlacement.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 100; }
    int GetWorldLayoutHeight() const override { return 100; }
    bool IsMeshUnroutable(const EVec3& tile) const override { return tile.x == 15.0f; }
    bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& surface,
                           bool) const override
    {
        distance = from.z;
        surface = 0x10;
        return from.z <= maxDistance;
    }
};

// A world of 100 x 100 tiles with one lot on world tiles 80..97 x 10..29,
// the player's, written in lot text in lot-local tiles.
class Walls : public testing::Test
{
protected:
    void Build(const std::string& body)
    {
        std::string error;
        auto data = lottext::Build("lot 18 20\norigin 80 10\n" + body, error);
        ASSERT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(7, 80.0f, 10.0f, 98.0f, 30.0f);
        lot->SetTileDataSet(data);
        layout.AddLogicalLot(std::move(lot));
        layout.SetActiveLogicalLot(7);
        layout.SetPlayerLogicalLot(7);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
    }
    Walls() { SetWorldServices(&services); }
    ~Walls() override
    {
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }
    static FTilePt Centre(int x, int y) { return FTilePt{16 * x + 8, 16 * y + 8}; }
    static FTileRect Rect(int left, int top, int right, int bottom)
    {
        FTileRect r;
        r.SetWhole(left, top, right, bottom);
        return r;
    }

    Services services;
    LotsLayout layout;
};

TEST_F(Walls, SectWallCountsWallsStrictlyInside)
{
    // Local column 3 is world column 83: a door between world columns 82
    // and 83 on rows 12 and 13, and a wall there on rows 16 and 17.
    Build("wall 1 3 2 3 4 3\nwall 1 3 6 3 8\ndiagonal 1 10 10 up\nfence 1 5 2 5 4\n");
    const FTileRect doorway = Rect(82 * 16, 12 * 16, 84 * 16, 14 * 16);
    EXPECT_FALSE(SectWall(&doorway, 1)) << "a door does not cut the rectangle";
    const FTileRect walled = Rect(82 * 16, 16 * 16, 84 * 16, 18 * 16);
    EXPECT_TRUE(SectWall(&walled, 1));
    EXPECT_TRUE(GetFixedWorld()->SectWall(&walled, 1));
    // The wall on the rectangle's left edge lies on its border.
    const FTileRect onBorder = Rect(83 * 16, 16 * 16, 85 * 16, 18 * 16);
    EXPECT_FALSE(SectWall(&onBorder, 1));
    EXPECT_FALSE(SectWall(&walled, 2)) << "another level";
    // A fence counts like a wall.
    const FTileRect fenced = Rect(84 * 16, 12 * 16, 86 * 16, 13 * 16);
    EXPECT_TRUE(SectWall(&fenced, 1));
    // The diagonal of world tile (90, 20): inside a rectangle around its
    // centre, not in one that only touches its corner.
    const FTileRect around = Rect(90 * 16 + 4, 20 * 16 + 4, 90 * 16 + 12, 20 * 16 + 12);
    EXPECT_TRUE(SectWall(&around, 1));
    const FTileRect corner = Rect(90 * 16, 20 * 16, 90 * 16 + 8, 20 * 16 + 8);
    EXPECT_FALSE(SectWall(&corner, 1));
}

TEST_F(Walls, CheckWallFlagsTable)
{
    // World tiles: (82, 12) a wall on +y; (84, 12) a fence on +y; (86, 12) a
    // window on +y; (88, 12) a door on +y; (82, 16) a corner (-x and -y);
    // (90, 20) a diagonal; (97, 15) on the world's east edge.
    Build("wall 1 2 3 3 3\nfence 1 4 3 5 3\nwall 1 6 3 7 3 22\nwall 1 8 3 9 3 3\n"
          "wall 1 2 6 2 7\nwall 1 2 6 3 6\ndiagonal 1 10 10 up\n");
    struct Case
    {
        const char* name;
        int x, y, direction, flags;
        bool ok;
        int code;
    };
    const Case cases[] = {
        {"diagonal refused even with no flags", 90, 20, 0, 0, false, 7},
        {"diagonal allowed", 90, 20, 0, 0x80, true, 0},
        {"diagonal required and present", 90, 20, 0, 0xC0, true, 0},
        {"diagonal required and absent", 82, 12, 0, 0x40, false, 23},
        {"no flags on a plain tile", 84, 14, 0, 0, true, 0},
        {"wall behind", 82, 12, 0, 0x4, true, 0},
        {"fence behind", 84, 12, 0, 0x4, false, 22},
        {"fence behind where fences serve", 84, 12, 0, 0x1004, true, 0},
        {"window behind", 86, 12, 0, 0x4, true, 0},
        {"door behind", 88, 12, 0, 0x4, false, 22},
        {"wall behind missing", 84, 14, 0, 0x4, false, 6},
        {"turned round, the wall is in front", 82, 12, 4, 0x4, false, 6},
        {"turned round, front wall", 82, 12, 4, 0x1, true, 0},
        {"open behind with a wall there", 82, 12, 0, 0x400, false, 7},
        {"corner required", 82, 16, 0, 0x20, true, 0},
        {"corner required elsewhere", 82, 12, 0, 0x20, false, 4},
        {"corner refused", 82, 16, 0, 0x10, false, 5},
        {"front open at the east edge", 97, 15, 2, 0x100, false, 7},
        {"front open inside", 96, 15, 2, 0x100, true, 0},
    };
    for (const Case& c : cases)
    {
        cXObject::gPlacementError = -1;
        EXPECT_EQ(CheckWallFlags(Centre(c.x, c.y), 1, c.direction, c.flags), c.ok) << c.name;
        EXPECT_EQ(cXObject::gPlacementError, c.ok ? -1 : c.code) << c.name;
    }
    EXPECT_FALSE(GetFixedWorld()->CheckWallFlags(Centre(82, 16), 1, 0, 0x10));
}

TEST_F(Walls, TheWorldAnswersTheGridsOtherQuestions)
{
    Build("flags 1 5 5 6 6 16\n");
    cFixedWorld& world = *GetFixedWorld();
    EXPECT_EQ(world.GetLotIDAt(EVec3(85.5f, 12.0f, 0.0f)), 7);
    EXPECT_EQ(world.GetLotIDAt(EVec3(50.0f, 12.0f, 0.0f)), 0);
    EXPECT_TRUE(world.HasRoomManager(CTilePt(85, 12, 1)));
    EXPECT_FALSE(world.HasRoomManager(CTilePt(5, 12, 1)));
    // World tile (85, 15) is blocked for routing and its mesh is routable.
    EXPECT_TRUE(world.IsLocationGood(CTilePt(84, 15, 1), false, false));
    EXPECT_FALSE(world.IsLocationGood(CTilePt(85, 15, 1), false, false));
    EXPECT_TRUE(world.IsLocationGood(CTilePt(85, 15, 1), true, false));
    EXPECT_FALSE(world.IsLocationGood(CTilePt(98, 15, 1), true, false));
    float distance = 0.0f;
    unsigned int surface = 0;
    EXPECT_TRUE(world.FindOuterLotIntersectionDown(EVec3(85.0f, 12.0f, 3.0f), 100.0f, distance, surface, false));
    EXPECT_EQ(distance, 3.0f);
    EXPECT_EQ(surface, 0x10u);
}

// Rooms through the world: every lot's rooms, the player's lot rebuilt when
// walls are committed, and the room of a split tile.
TEST_F(Walls, RoomsThroughTheWorld)
{
    Build("wall 1 2 1 2 2\nwall 1 2 1 7 1\nwall 1 7 1 7 6\nwall 1 6 6 7 6\n"
          "diagonal 1 2 2 down\ndiagonal 1 3 3 down\ndiagonal 1 4 4 down\ndiagonal 1 5 5 down\n");
    cFixedWorld& world = *GetFixedWorld();
    world.ComputeRoomsOnAllLogicalLot();
    EXPECT_EQ(world.GetRoom(CTilePt(83, 13, 1)), 251);
    const unsigned char first = world.GetRoomIdFromPoint(CTilePt(83, 13, 1));
    EXPECT_TRUE(first == 0 || first == 1);
    EXPECT_EQ(world.GetRoomIdFromPoint(CTilePt(86, 12, 1)), 1);
    EXPECT_EQ(world.GetRoomIdFromPoint(CTilePt(5, 5, 1)), 0);
    EXPECT_EQ(world.ResolveRoomID(FTilePt{83 * 16 + 12, 13 * 16 + 2}, 1), 1);
    ASSERT_NE(world.GetRoomFromPosition(FTilePt{86 * 16, 12 * 16}, 1), nullptr);
    EXPECT_EQ(world.GetRoomFromPosition(FTilePt{86 * 16, 12 * 16}, 2), nullptr);
    EXPECT_EQ(world.GetRoomManagerFromPosition(EVec3(5.0f, 5.0f, 0.0f)), nullptr);
    EXPECT_FALSE(world.IsRoomConnectedToPortal(CTilePt(86, 12, 1), 1));
    EXPECT_TRUE(world.IsRoomConnectedToPortal(CTilePt(86, 12, 1), 0));

    // Taking a wall away and committing opens the room; undo closes it.
    world.PrepareWallUndoBuffer(nullptr);
    TileWalls walls = world.GetWall(CTilePt(86, 11, 1));
    walls.RemoveWall(kWallNorth);
    world.SetWall(CTilePt(86, 11, 1), walls);
    world.CommitWallChanges();
    EXPECT_EQ(world.GetRoomIdFromPoint(CTilePt(86, 12, 1)), 0);
    world.UndoWallChanges();
    EXPECT_EQ(world.GetRoomIdFromPoint(CTilePt(86, 12, 1)), 1);
    world.UndoWallChanges();
    EXPECT_EQ(world.GetRoomIdFromPoint(CTilePt(86, 12, 1)), 0);
}

} // namespace
