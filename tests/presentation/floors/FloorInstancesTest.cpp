// The floor instances of a lot: which rooms get one, the merged outdoor
// rooms, the pool and strip limits, and the floor and ceiling passes.
#include "tests/presentation/floors/FloorFixture.h"

#include "level/draw/ELevelDrawData.h"
#include "render/window/EFadeVolumes.h"

using namespace floortest;

namespace
{

// A row of n one-tile rooms along y at x = 1, wood inside, grass outside.
std::string RoomRow(int n)
{
    std::string text = "lot 3 " + std::to_string(n + 2) + "\nfloor 1 0 0 3 " + std::to_string(n + 2) +
                       " 1\nfloor 1 1 1 2 " + std::to_string(n + 1) + " 2\n";
    text += "wall 1 1 1 1 " + std::to_string(n + 1) + "\nwall 1 2 1 2 " + std::to_string(n + 1) + "\n";
    for (int y = 1; y <= n + 1; ++y)
        text += "wall 1 1 " + std::to_string(y) + " 2 " + std::to_string(y) + "\n";
    return text;
}

// Room detection marks only room 0 outdoors; a room of another id is
// outdoors when its tiles carry the flag (a lot's saved flags).
void MarkOutdoors(LogicalLot& lot, unsigned char id)
{
    Room* room = lot.GetRoomManager()->GetRoom(id);
    ASSERT_TRUE(room);
    const std::vector<CTilePt> tiles = room->GetTiles();
    for (const CTilePt& t : tiles)
        lot.GetTileDataSet()->GetFlagLayer().At(t) |= TileDataSet::kFlagOutdoors;
    room->SetUsed(0);
    room->SetUsed(1);
    room->AbsorbNewRoomList(tiles);
    ASSERT_TRUE(room->IsOutside());
}

int Strips(const EIFloor& floor)
{
    int n = 0;
    for (const EFloorTileGroup* g = floor.GetGroups(); g; g = g->m_next)
        n += g->m_stripCount;
    return n;
}

class FloorInstances : public FloorWorld
{
protected:
    // Draws the floor of the room (as its ceiling when asked) into a log.
    void Draw(StripLog& rc, unsigned char room, bool asCeiling, float ceilingAlpha = 1.0f)
    {
        ELevelDrawData data;
        data.Setup(&rc, nullptr, EVec3(0.0f, 0.0f, 1.0f));
        auto found = EIFloor::GetFloors().find(room);
        EXPECT_NE(found, EIFloor::GetFloors().end()) << "room " << int(room);
        if (found == EIFloor::GetFloors().end())
            return;
        found->second->SetDrawAsCeiling(asCeiling);
        found->second->SetCeilingAlpha(ceilingAlpha);
        found->second->Draw(data);
    }
};

TEST_F(FloorInstances, AnOutdoorRoomIsDrawnByRoomZerosFloor)
{
    // The diagonal cuts the lot into two rooms, 0 and 1, both outdoors.
    MarkOutdoors(Use("lot 1 3\nfloor 1 0 0 1 3 3\ndiagonal 1 0 1 down 1 2 3\n"), 1);
    EIFloor::CreateFloors(nullptr);
    ASSERT_EQ(EIFloor::GetFloors().size(), 1u);
    EIFloor& floor = *EIFloor::GetFloors().at(0);
    ASSERT_EQ(floor.GetNumRoomID(), 1);
    EXPECT_EQ(floor.GetMergedRooms()[0], 1);
    // Every strip of both rooms, wood and tiles: two groups, one list each.
    EXPECT_EQ(Strips(floor), 3);
    EXPECT_EQ(graphics.lists, 2);
    EXPECT_EQ(graphics.modes, (std::vector<RCMode>{RC_RETAINED, RC_RETAINED}));
    EXPECT_EQ(graphics.open, 0);
    EXPECT_EQ(floor.GetFlags() & (EInstance::kInstRoomFloor | 0x200), EInstance::kInstRoomFloor);
    // The table is empty again, and the floors go with their lists.
    EXPECT_EQ(EFloorShdTblNode::GetNode(2).GetStrips().size(), 0u);
    EIFloor::DestroyFloors();
    EXPECT_EQ(graphics.destroyed, 2);
    EXPECT_FALSE(EIFloor::HasPool());
}

TEST_F(FloorInstances, ThePoolHoldsThirtySixFloors)
{
    Use(RoomRow(37));
    EIFloor::CreateFloors(nullptr);
    EXPECT_EQ(EIFloor::GetFloors().size(), 36u);
    EXPECT_EQ(EIFloor::GetAllocated(), 36);
    // A full pool answers null through the type record too.
    EXPECT_EQ(EIFloor::m_typeInfo.New(), nullptr);
    EXPECT_EQ(EIFloor::GetAllocated(), 36);
}

TEST_F(FloorInstances, TheBuildStopsAt649Strips)
{
    // 30 rows of 30 one-tile strips outdoors.
    std::string text = "lot 30 30\n";
    for (int y = 0; y < 30; ++y)
        text += "floor 1 0 " + std::to_string(y) + " 30 " + std::to_string(y + 1) + (y % 2 ? " 3\n" : " 2\n");
    Use(text);
    EIFloor::CreateFloors(nullptr);
    ASSERT_EQ(EIFloor::GetFloors().size(), 1u);
    EXPECT_EQ(Strips(*EIFloor::GetFloors().at(0)), EFloorShdTblNode::kMaxStrips);
}

TEST_F(FloorInstances, FloorsAboveTheCutAwayDrawNothing)
{
    Use("lot 1 2\nlevels 2\nfloor 1 0 0 1 2 2\nfloor 2 0 0 1 2 3\n");
    EIFloor::CreateFloors(nullptr);
    g_heightFade.Setup(EVec3(0.0f, 0.0f, 0.0f), 1);
    // Level 1's wood draws, level 2's tiles not.
    StripLog one;
    Draw(one, 0, false);
    EXPECT_EQ(one.calls, (std::vector<std::string>{"Alpha", "List"}));
    g_heightFade.Setup(EVec3(0.0f, 0.0f, 0.0f), 2);
    StripLog both;
    Draw(both, 0, false);
    EXPECT_EQ(both.calls, (std::vector<std::string>{"Alpha", "List", "Alpha", "List"}));
    g_heightFade = HeightFade();
}

struct CeilingCase
{
    const char* name;
    bool selected;
    int selectedRoom;
    float alpha;
    int tiles;
};

class Ceilings : public FloorInstances, public ::testing::WithParamInterface<CeilingCase>
{
};

TEST_P(Ceilings, DrawTheRoomsTilesOnlyWhenSeen)
{
    const CeilingCase& c = GetParam();
    Use(RoomRow(1));
    EIFloor::LoadCeilingShader();
    EIFloor::CreateFloors(nullptr);
    services.hasSelected = c.selected;
    services.selectedRoom = c.selectedRoom;
    StripLog rc;
    Draw(rc, 1, true, c.alpha);
    EXPECT_EQ(static_cast<int>(rc.strips.size()), c.tiles);
    if (c.tiles > 0)
    {
        EXPECT_EQ(rc.alphas, std::vector<float>{c.alpha});
        // The room's tile (1, 1): world x from tile y.
        EXPECT_EQ(rc.strips[0][0].position, EVec4(2.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(rc.strips[0][3].position, EVec4(1.0f, 2.0f, 0.0f, 1.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, Ceilings,
                         ::testing::Values(CeilingCase{"NobodySelected", false, 0, 1.0f, 1},
                                           CeilingCase{"SelectedIndoors", true, 1, 1.0f, 1},
                                           CeilingCase{"SelectedOutdoors", true, 0, 1.0f, 0},
                                           CeilingCase{"AlphaAtTheCutoff", false, 0, 0.05f, 0},
                                           CeilingCase{"AlphaAbove", false, 0, 0.06f, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FloorInstances, RoomZeroHasNoCeiling)
{
    Use("lot 1 2\nfloor 1 0 0 1 2 2\n");
    EIFloor::CreateFloors(nullptr);
    StripLog rc;
    Draw(rc, 0, true);
    EXPECT_TRUE(rc.strips.empty());
}

TEST_F(FloorInstances, AStairOpeningClosesOnlyTheSidesFacingACeiling)
{
    // A 3 x 3 room; stairs under (2, 2) and (2, 3) reach the ceiling.
    Use("lot 5 5\nfloor 1 0 0 5 5 2\nwall 1 1 1 4 1\nwall 1 1 1 1 4\nwall 1 4 1 4 4\nwall 1 1 4 4 4\n");
    for (auto [x, y] : {std::pair{2, 2}, std::pair{2, 3}})
        services.objects[{x, y}] = {FloorTileObject{1, 1, 13, 0, 0}};
    EIFloor::CreateFloors(nullptr);
    StripLog rc;
    Draw(rc, 1, true);
    // 7 ceiling tiles; (2, 2) shows its sides toward y - 1, x - 1 and
    // x + 1, (2, 3) those toward y + 1, x - 1 and x + 1.
    int quads = 0, walls = 0;
    for (const auto& strip : rc.strips)
        (strip[0].position.z == 0.0f && strip[2].position.z == 0.0f ? quads : walls)++;
    EXPECT_EQ(quads, 7);
    EXPECT_EQ(walls, 6);

    // Among stair tiles on every side, a tile shows nothing.
    services.objects.clear();
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            services.objects[{x, y}] = {FloorTileObject{1, 1, 13, 0, 0}};
    services.objects[{0, 2}] = services.objects[{4, 2}] = services.objects[{2, 0}] = services.objects[{2, 4}] =
        services.objects[{2, 2}];
    StripLog none;
    Draw(none, 1, true);
    int middle = 0;
    for (const auto& strip : none.strips)
        for (const EGEVert& v : strip)
            middle += v.position.x > 2.0f && v.position.x < 3.0f && v.position.y > 2.0f && v.position.y < 3.0f;
    EXPECT_EQ(middle, 0);
}

TEST_F(FloorInstances, TheSidesOfAnOpeningFollowTheirBits)
{
    StripLog rc;
    DrawCeilingToFloorFilling(&rc, CTilePt(2, 5, 1), 4 | 1);
    ASSERT_EQ(rc.strips.size(), 2u);
    const float h = TileDataSet::GetWallHeight() - TileDataSet::GetInteriorWallHeight();
    // Bit 4: (Y, X) to (Y + 1, X); bit 1: (Y + 1, X + 1) to (Y, X + 1).
    EXPECT_EQ(rc.strips[0][0].position, EVec4(5.0f, 2.0f, h, 1.0f));
    EXPECT_EQ(rc.strips[0][3].position, EVec4(6.0f, 2.0f, 0.0f, 1.0f));
    EXPECT_EQ(rc.strips[0][0].normal[1], 127);
    EXPECT_EQ(rc.strips[1][0].position, EVec4(6.0f, 3.0f, h, 1.0f));
    EXPECT_EQ(rc.strips[1][0].normal[1], -127);
}

} // namespace
