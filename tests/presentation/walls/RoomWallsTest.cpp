// The lot's wall manager on lots in the lot language: the runs each scan
// builds, the lookups, the build limits with their dry run, wall deletion
// with the doors in walls and the floors of diagonals, and the rooms'
// distances to the camera.
#include "presentation/walls/ERoom.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/walls/WallFixture.h"

#include "level/resource/ERLevel.h"
#include "simulation/objects/object/cXObject.h"

#include <sstream>

using namespace modelworld;
using namespace walltest;

namespace
{

std::string Tile(const CTilePt& t)
{
    return std::to_string(t.GetX()) + "," + std::to_string(t.GetY()) + "," + std::to_string(t.GetLevel());
}

// "start-end:parts" of each run of a list, in list order.
std::string Runs(const ERoomWallList& list)
{
    std::string out;
    for (const ERoomWall* run : list)
    {
        if (!out.empty())
            out += " ";
        out += Tile(run->GetStart()) + "-" + Tile(run->GetEnd()) + ":" + std::to_string(run->CountWalls());
    }
    return out;
}

// The segments of the fence parts of list 8, counted.
std::map<unsigned int, int> FenceSegments(const ERoom& room)
{
    std::map<unsigned int, int> out;
    for (const ERoomWall* run : room.GetList(ERoom::kFenceList))
        for (const EIWallPart* part : run->GetParts())
            ++out[part->GetSegments()];
    return out;
}

class RoomWalls : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        InitWallPresentation();
    }
    void TearDown() override
    {
        room.reset();
        lot.reset();
        ERLevel::SetWallpaperIdFn(nullptr);
        ModelWorld::TearDown();
    }

    ERoom& Build(const std::string& text, bool showWalls = true)
    {
        lot = MakeLot(text);
        EXPECT_TRUE(lot);
        scope.services.activeLot = lot.get();
        scope.services.shellExtDynWalls = showWalls;
        room = std::make_unique<ERoom>(lot.get());
        room->Init();
        return *room;
    }

    WallServicesScope scope;
    std::unique_ptr<LogicalLot> lot;
    std::unique_ptr<ERoom> room;
};

struct ScanCase
{
    const char* name;
    const char* lot;
    // The runs of lists 0 to 7.
    const char* lists[8];
    std::map<unsigned int, int> fences;
};

class RoomWallScans : public RoomWalls, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(RoomWallScans, BuildsTheRunsOfEachList)
{
    const ScanCase& c = GetParam();
    ERoom& built = Build(c.lot);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Runs(built.GetList(i)), c.lists[i]) << "list " << i;
    EXPECT_EQ(FenceSegments(built), c.fences);
}

INSTANTIATE_TEST_SUITE_P(
    Lots, RoomWallScans,
    ::testing::Values(
        // A gate (style 17) in a wall along x: one run on each face, the
        // gate's tile without a part.
        ScanCase{"Gate",
                 "lot 6 4\nwall 1 1 1 5 1\nwall 1 2 1 3 1 17\n",
                 {"1,0,1-4,0,1:3", "", "1,1,1-4,1,1:3", "", "", "", "", ""},
                 {}},
        // Two walls crossing at (3, 3): every face's run splits there,
        // though the segments go on.
        ScanCase{"Crossing",
                 "lot 6 6\nwall 1 1 3 5 3\nwall 1 3 1 3 5\n",
                 {"1,2,1-2,2,1:2 3,2,1-4,2,1:2", "2,1,1-2,2,1:2 2,3,1-2,4,1:2", "1,3,1-2,3,1:2 3,3,1-4,3,1:2",
                  "3,1,1-3,2,1:2 3,3,1-3,4,1:2", "", "", "", ""},
                 {}},
        // Three diagonals in a line make one run per half.
        ScanCase{"Diagonal",
                 "lot 5 5\ndiagonal 1 3 1 up\ndiagonal 1 2 2 up\ndiagonal 1 1 3 up\n",
                 {"", "", "", "", "3,1,1-1,3,1:3", "3,1,1-1,3,1:3", "", ""},
                 {}},
        ScanCase{"DiagonalDown",
                 "lot 5 5\ndiagonal 1 1 1 down\ndiagonal 1 2 2 down\n",
                 {"", "", "", "", "", "", "1,1,1-2,2,1:2", "1,1,1-2,2,1:2"},
                 {}},
        // Fences on all six segments: none from the faces on segments 1 and
        // 2, and a diagonal fence once per half.
        ScanCase{"Fences",
                 "lot 6 6\nfence 1 1 1 3 1\nfence 1 1 3 1 5\ndiagonal 1 4 4 up 2\ndiagonal 1 4 2 down 2\n",
                 {"", "", "", "", "", "", "", ""},
                 {{4, 2}, {8, 2}, {16, 2}, {32, 2}}},
        // A wall at the end of one row of the scan and one at the start of
        // the next are two runs.
        ScanCase{"RowEnds",
                 "lot 4 4\nwall 1 1 3 1 4\nwall 1 2 0 2 1\n",
                 {"", "0,3,1-0,3,1:1 1,0,1-1,0,1:1", "", "1,3,1-1,3,1:1 2,0,1-2,0,1:1", "", "", "", ""},
                 {}},
        ScanCase{"TwoStories",
                 "lot 4 4\nlevels 2\nwall 1 1 1 3 1\nwall 2 1 1 3 1\n",
                 {"1,0,1-2,0,1:2 1,0,2-2,0,2:2", "", "1,1,1-2,1,1:2 1,1,2-2,1,2:2", "", "", "", "", ""},
                 {}}),
    [](const ::testing::TestParamInfo<ScanCase>& row) { return row.param.name; });

TEST_F(RoomWalls, FindsPartsByTileSegmentSideAndStory)
{
    ERoom& built = Build("lot 4 4\nlevels 2\nwall 1 1 1 3 1\nwall 2 1 1 3 1\ndiagonal 1 2 3 up\n");
    EIWallPart* upper = built.GetWallFromTileAndSegment(kWallNorth, CTilePt(2, 1, 2));
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->GetTile().GetLevel(), 2);
    EXPECT_EQ(built.GetWallFromTileAndSegment(kWallNorth, CTilePt(3, 1, 1)), nullptr);
    EIWallPart* half = built.GetWallFromTileAndSegmentAndSide(kWallDiagonalA, kSideMinusXMinusY, CTilePt(2, 3, 1));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetSide(), kSideMinusXMinusY);
}

TEST_F(RoomWalls, TheActiveLotsManagerFindsTheOtherFace)
{
    lot = MakeLot("lot 4 4\nwall 1 1 1 3 1\ndiagonal 1 2 3 down\n");
    ASSERT_TRUE(lot);
    scope.services.activeLot = lot.get();
    scope.services.shellExtDynWalls = true;
    lot->ActivateLot();
    ERoom* manager = GetWallManagerOf(lot.get());
    ASSERT_NE(manager, nullptr);
    manager->Init();
    EIWallPart* north = manager->GetWallFromTileAndSegment(kWallNorth, CTilePt(2, 1, 1));
    ASSERT_NE(north, nullptr);
    EIWallPart* south = north->GetAdjacentWall();
    ASSERT_NE(south, nullptr);
    EXPECT_EQ(south->GetSegments(), kWallSouth);
    EXPECT_EQ(Tile(south->GetTile()), "2,0,1");
    EXPECT_EQ(south->GetAdjacentWall(), north);
    lot->DeactivateLot();
    EXPECT_EQ(GetWallManagerOf(lot.get()), nullptr);
}

TEST_F(RoomWalls, WithoutAShellOrTheOptionNothingIsBuiltAndNothingIsFound)
{
    ERoom& built = Build("lot 6 6\nwall 1 1 1 5 1\nwall 1 1 1 1 5\ndiagonal 1 3 3 up\nfence 1 1 5 5 5\n", false);
    for (int i = 0; i < ERoom::kListCount; ++i)
        EXPECT_TRUE(built.GetList(i).empty()) << i;
    EXPECT_EQ(built.GetWallFromTileAndSegment(kWallNorth, CTilePt(2, 1, 1)), nullptr);
    EXPECT_EQ(built.GetNumWalls(0), 0);
    EXPECT_FALSE(built.IsRoomWallsOpaque(0, 0));
    EXPECT_FALSE(built.IsRoomRoofOpaque(0, 0));
    EXPECT_EQ(built.DrawWallpaperPreview(nullptr, 0, EVec2(0.0f, 0.0f)), 0);
    EXPECT_EQ(built.PreviewWallBuild(false), ERoom::kWithinLimits);

    // A shell object on the lot is enough.
    std::unique_ptr<cXObject, void (*)(cXObject*)> shell(new cXObject(nullptr),
                                                         [](cXObject* o) { o->DestroyObject(); });
    lot->SetShell(shell.get());
    built.Init();
    EXPECT_FALSE(built.GetList(2).empty());
    lot->SetShell(nullptr);
    built.Init();
}

// A row of one-tile rooms along x, each closed by walls.
std::string RoomRow(int rooms)
{
    std::ostringstream text;
    text << "lot " << rooms + 2 << " 3\nwall 1 1 1 " << rooms + 1 << " 1\nwall 1 1 2 " << rooms + 1 << " 2\n";
    for (int x = 1; x <= rooms + 1; ++x)
        text << "wall 1 " << x << " 1 " << x << " 2\n";
    return text.str();
}

// Single wall edges along x, every other tile of every other row.
std::string Dashes(int edges)
{
    std::ostringstream text;
    text << "lot 22 60\n";
    for (int i = 0; i < edges; ++i)
    {
        const int x = 1 + 2 * (i % 10);
        const int y = 2 + 2 * (i / 10);
        text << "wall 1 " << x << " " << y << " " << x + 1 << " " << y << "\n";
    }
    return text.str();
}

// Fence edges along x inside the lot's border tiles.
std::string FenceRows(int edges)
{
    std::ostringstream text;
    text << "lot 22 12\n";
    for (int i = 0; i < edges; ++i)
    {
        const int x = 1 + i % 20;
        const int y = 2 + i / 20;
        text << "fence 1 " << x << " " << y << " " << x + 1 << " " << y << "\n";
    }
    return text.str();
}

int LargestIndoorRoom(LogicalLot& lot)
{
    int largest = 0;
    for (const auto& [id, room] : lot.GetRoomManager()->GetRooms())
        if (room && room->GetUsed() != 0 && !room->IsOutside())
            largest = std::max<int>(largest, id);
    return largest;
}

TEST_F(RoomWalls, BuildLimits)
{
    // 70 rooms: too many by the largest id.
    Build(RoomRow(70), false);
    EXPECT_EQ(room->PreviewWallBuild(false), ERoom::kTooManyRooms);
    EXPECT_EQ(LargestIndoorRoom(*lot), 70);

    // 200 fence segments are too many for a fence build, 199 are not.
    Build(FenceRows(200));
    EXPECT_EQ(room->PreviewWallBuild(true), ERoom::kTooManyFences);
    Build(FenceRows(199));
    EXPECT_EQ(room->PreviewWallBuild(true), ERoom::kWithinLimits);

    // 250 single walls are 500 runs (a face each) on 500 tiles.
    Build(Dashes(250));
    EXPECT_EQ(ERoomWall::m_wallCount, 500);
    EXPECT_EQ(ERoomWall::m_tileCount, 500);
    std::vector<ERoomWall*> before = room->GetList(2);
    EXPECT_EQ(room->PreviewWallBuild(false), ERoom::kTooManyWalls);
    // The dry run leaves the built runs as they were.
    EXPECT_EQ(room->GetList(2), before);
    EXPECT_EQ(room->GetList(2).size(), 250u);
    Build(Dashes(249));
    EXPECT_EQ(room->PreviewWallBuild(false), ERoom::kWithinLimits);
}

TEST_F(RoomWalls, FiftyRoomsInUseAreTooMany)
{
    // 69 rooms pass the largest-id test but not the count of rooms in use;
    // 49 pass both.
    Build(RoomRow(69), false);
    EXPECT_EQ(LargestIndoorRoom(*lot), 69);
    EXPECT_EQ(room->PreviewWallBuild(false), ERoom::kTooManyRooms);
    Build(RoomRow(49), false);
    EXPECT_EQ(room->PreviewWallBuild(false), ERoom::kWithinLimits);
    Build(RoomRow(50), false);
    EXPECT_EQ(room->PreviewWallBuild(false), ERoom::kTooManyRooms);
}

TEST_F(RoomWalls, HasSegmentOfASingleTileRun)
{
    Build("lot 4 4\nwall 1 1 1 2 1\nwall 1 1 3 4 3\n");
    ERoomWall single(kWallNorth, lot.get(), kSideNone, CTilePt(1, 1, 1), false);
    EXPECT_TRUE(single.HasSegment(kWallNorth, CTilePt(1, 1, 1), CTilePt(1, 1, 1)));
    EXPECT_FALSE(single.HasSegment(kWallNorth, CTilePt(1, 1, 1), CTilePt(2, 1, 1)));
    EXPECT_FALSE(single.HasSegment(kWallSouth, CTilePt(1, 1, 1), CTilePt(1, 1, 1)));
    // A longer run holds its first tile too.
    const ERoomWall* run = room->GetList(2).back();
    EXPECT_TRUE(run->HasSegment(kWallNorth, CTilePt(1, 3, 1), CTilePt(3, 3, 1)));
    EXPECT_FALSE(run->HasSegment(kWallNorth, CTilePt(1, 3, 1), CTilePt(3, 3, 2)));
}

TEST_F(RoomWalls, DeletingWalls)
{
    // A door (style 3) on (2, 1)'s north edge with its door object, and a
    // plain wall along y.
    Build("origin 10 20\nlot 6 6\nwall 1 1 1 4 1\nwall 1 2 1 3 1 3\nwall 1 4 3 4 5\n");
    const std::shared_ptr<TileDataSet>& tiles = lot->GetTileDataSet();
    WallTileObject door;
    door.portal = true;
    door.kindPortal = true;
    door.guid = 0x1234;
    door.id = 7;
    door.placement = 1;
    scope.services.objects[{12, 21}] = {WallTileObject{}, door};

    TileWalls walls = tiles->GetWallLayer().GetWallTile(CTilePt(2, 1, 1));
    EXPECT_EQ(ERoom::DeleteWallAtTile(tiles, CTilePt(12, 21, 1), walls, kWallNorth), 0x1234);
    EXPECT_TRUE(tiles->GetWallLayer().GetWallTile(CTilePt(2, 1, 1)).HasWall(kWallNorth));
    int guid = 0;
    EXPECT_TRUE(ERoom::KillArchitecturalObject(tiles.get(), CTilePt(2, 1, 1), kWallNorth, guid, true));
    EXPECT_EQ(guid, 0x1234);
    EXPECT_EQ(scope.services.killed, std::vector<int>{7});
    // Facing a quarter turn away, the door covers another edge.
    scope.services.objects[{12, 21}][1].direction = 2;
    EXPECT_FALSE(ERoom::KillArchitecturalObject(tiles.get(), CTilePt(2, 1, 1), kWallNorth, guid, false));
    EXPECT_EQ(guid, 0);

    // The run along y goes from the world; the door's run keeps the door.
    room->DeleteERoomWallContainingSegment(kWallWest, CTilePt(4, 3, 1), CTilePt(4, 4, 1));
    for (int y : {3, 4})
        EXPECT_FALSE(tiles->GetWallLayer().GetWallTile(CTilePt(4, y, 1)).HasWall(kWallWest)) << y;
    // A segment that is none of the six does nothing.
    room->DeleteERoomWallContainingSegment(static_cast<TileWallsSegment>(3), CTilePt(1, 1, 1), CTilePt(1, 1, 1));
    EXPECT_TRUE(tiles->GetWallLayer().GetWallTile(CTilePt(1, 1, 1)).HasWall(kWallNorth));
}

TEST_F(RoomWalls, RemovingADiagonalGivesItsTileTheHalfsFloor)
{
    struct Case
    {
        const char* shape;
        TileWallsSegment segment;
        unsigned char floor;
    };
    for (const Case& c : {Case{"up", kWallDiagonalA, 5}, Case{"down", kWallDiagonalB, 6}})
    {
        Build(std::string("lot 5 5\ndiagonal 1 2 2 ") + c.shape + " 1 5 6\n");
        const std::shared_ptr<TileDataSet>& tiles = lot->GetTileDataSet();
        tiles->GetFloorLayer().SetValue(CTilePt(2, 2, 1), 255);
        TileWalls walls = tiles->GetWallLayer().GetWallTile(CTilePt(2, 2, 1));
        EXPECT_EQ(ERoom::DeleteWallAtTile(tiles, CTilePt(2, 2, 1), walls, c.segment), 0);
        EXPECT_EQ(tiles->GetFloorLayer().GetValue(CTilePt(2, 2, 1)), c.floor) << c.shape;
        EXPECT_FALSE(tiles->GetWallLayer().GetWallTile(CTilePt(2, 2, 1)).HasDiagonal()) << c.shape;
    }
}

TEST_F(RoomWalls, RoomDistanceToTheCameraAndItsFadeFactor)
{
    ERoom& built = Build("lot 6 6\nwall 1 1 1 5 1\nwall 1 1 4 5 4\nwall 1 1 1 1 4\nwall 1 5 1 5 4\n");
    const ERoomWallList* runs = built.GetRoomWalls(1);
    ASSERT_NE(runs, nullptr);
    EIWallPart* part = runs->front()->GetParts().front();
    const EMat4& m = part->GetDrawMatrix();
    const EVec3 at(m.m[3][0], m.m[3][1], m.m[3][2]);

    // No part visible: the far distance and no fade.
    scope.services.hasCamera = true;
    scope.services.cameraEye = at;
    built.CalShortDistToCam(0);
    EXPECT_EQ(built.GetRoomOcclude(1)->distSq[0], 10000.0f);
    EXPECT_EQ(built.GetRoomOcclude(1)->fade[0], 0.0f);

    struct Case
    {
        float distSq;
        float fade;
    };
    part->SetVisible(true);
    for (const Case& c : {Case{200.0f, 1.0f}, Case{100.0f, 1.0f}, Case{250.0f, 0.5f}, Case{300.0f, 0.0f}})
    {
        scope.services.cameraEye = EVec3(at.x, at.y, at.z + std::sqrt(c.distSq));
        built.CalShortDistToCam(0);
        EXPECT_NEAR(built.GetRoomOcclude(1)->distSq[0], c.distSq, 0.01f);
        EXPECT_NEAR(built.GetRoomOcclude(1)->fade[0], c.fade, 0.001f) << c.distSq;
    }
    // Without a camera no part is near.
    scope.services.hasCamera = false;
    built.CalShortDistToCam(0);
    EXPECT_EQ(built.GetRoomOcclude(1)->distSq[0], 10000.0f);
}

TEST_F(RoomWalls, WallStateAndOpacity)
{
    ERoom& built = Build("lot 6 6\nwall 1 1 1 5 1\nwall 1 1 4 5 4\nwall 1 1 1 1 4\nwall 1 5 1 5 4\n"
                         "fence 1 1 5 5 5\n");
    built.SetWallState(2);
    for (int i = 0; i < 8; ++i)
        for (ERoomWall* run : built.GetList(i))
            for (EIWallPart* part : run->GetParts())
                EXPECT_TRUE(part->IsDown());
    // Fences are not switched.
    for (ERoomWall* run : built.GetList(ERoom::kFenceList))
        EXPECT_FALSE(run->GetParts().front()->IsDown());
    built.CalAllRoomOpaque(0);
    EXPECT_FALSE(built.IsRoomWallsOpaque(1, 0));
    built.SetWallState(1);
    built.CalAllRoomOpaque(0);
    EXPECT_TRUE(built.IsRoomWallsOpaque(1, 0));
    EXPECT_FALSE(built.IsRoomWallsOpaque(77, 0));
}

TEST_F(RoomWalls, ARoofIsOpaqueWhenAWholeInstanceCoversTheRoomsRuns)
{
    // The runs of room 1 start and end on tiles 1..3 by 1..3; world x
    // follows tile y.
    ERoom& built = Build("lot 6 6\nwall 1 1 1 4 1\nwall 1 1 4 4 4\nwall 1 1 1 1 4\nwall 1 4 1 4 4\n");
    ERLevel level;
    scope.services.level = &level;
    auto* roof = new EInstance;
    roof->SetBounds(EBound3(EVec3(0.5f, 0.5f, 3.0f), EVec3(4.5f, 4.5f, 4.0f)));
    ASSERT_TRUE(level.AppendInstance(roof));
    struct Case
    {
        const char* name;
        float alpha;
        EBound3 bounds;
        bool opaque;
    };
    for (const Case& c : {Case{"covers", 1.0f, EBound3(EVec3(0.5f, 0.5f, 3.0f), EVec3(4.5f, 4.5f, 4.0f)), true},
                          Case{"see-through", 0.9f, EBound3(EVec3(0.5f, 0.5f, 3.0f), EVec3(4.5f, 4.5f, 4.0f)), false},
                          Case{"too short", 1.0f, EBound3(EVec3(0.5f, 0.5f, 3.0f), EVec3(2.5f, 4.5f, 4.0f)), false}})
    {
        roof->SetInstAlpha(c.alpha);
        roof->SetBounds(c.bounds);
        built.CalRoofOpaque(0);
        EXPECT_EQ(built.IsRoomRoofOpaque(1, 0), c.opaque) << c.name;
    }
    scope.services.level = nullptr;
}

TEST_F(RoomWalls, WallpaperPreviewDrawsTheRoomsModelledRuns)
{
    // Rooms A (1..3 by 1..3) and B (4..6 by 1..3) under a shell: only the
    // wall between them has models; the outer walls are collision-only.
    lot = MakeLot("lot 8 5\nwall 1 1 1 7 1\nwall 1 1 4 7 4\nwall 1 1 1 1 4\nwall 1 4 1 4 4\nwall 1 7 1 7 4\n");
    ASSERT_TRUE(lot);
    scope.services.activeLot = lot.get();
    std::unique_ptr<cXObject, void (*)(cXObject*)> shell(new cXObject(nullptr),
                                                         [](cXObject* o) { o->DestroyObject(); });
    lot->SetShell(shell.get());
    room = std::make_unique<ERoom>(lot.get());
    room->Init();
    const int roomA = lot->GetTileDataSet()->GetRoomLayer().GetValue(CTilePt(2, 2, 1));
    CallLog rc;
    EXPECT_EQ(room->DrawWallpaperPreview(&rc, static_cast<unsigned short>(roomA), EVec2(0.0f, 0.0f)), 3);
    EXPECT_EQ(rc.calls, (std::vector<std::string>{"MatrixId", "TriStrip 4"}));
    ASSERT_EQ(rc.strip.size(), 4u);
    // A quad the wall's height over three tiles, its top edge green.
    EXPECT_NEAR(rc.strip[0].position.z - rc.strip[2].position.z, TileDataSet::GetInteriorWallHeight(), 1e-5f);
    EXPECT_EQ(rc.strip[1].uv.x, 3.0f);
    EXPECT_EQ(rc.strip[0].colour[1], 127);
    EXPECT_EQ(rc.strip[3].colour[0], 128);
    // A room without runs draws nothing.
    CallLog none;
    EXPECT_EQ(room->DrawWallpaperPreview(&none, 99, EVec2(0.0f, 0.0f)), 0);
    EXPECT_EQ(none.calls, std::vector<std::string>{"MatrixId"});
    room.reset();
    lot->SetShell(nullptr);
}

struct CountingFtor : ERoomWallFtor
{
    void operator()(TileWalls, unsigned int segment, const CTilePt& world) override
    {
        calls.push_back(Tile(world) + ":" + std::to_string(segment));
    }
    std::vector<std::string> calls;
};

TEST_F(RoomWalls, ForAllLotWallsVisitsEverySegmentInWorldTiles)
{
    Build("origin 10 20\nlot 3 3\nwall 1 1 1 2 1\ndiagonal 1 2 2 up\n");
    CountingFtor ftor;
    ERoom::ForAllLotWalls(ftor, lot.get());
    EXPECT_EQ(ftor.calls, (std::vector<std::string>{"11,20,1:8", "11,21,1:2", "12,22,1:16"}));
}

} // namespace
