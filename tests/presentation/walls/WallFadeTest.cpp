// The interest fade and the camera's wall fade: which fades the frame's
// scene switches on, when a run's walls go down, collision-only walls
// against the interest and the floor in front of them, force-faded parts
// and the shell's walls, and the pyramid's base when the director frames
// an object.
#include "presentation/walls/ERoom.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/walls/WallFixture.h"

#include "level/resource/ERLevel.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/objects/object/cXObject.h"

using namespace modelworld;
using namespace walltest;

namespace
{

// Room A (tiles 1..3 by 1..3) beside room B (4..6 by 1..3), the ground
// all around.
const char* const kTwoRooms = "lot 8 8\n"
                              "wall 1 1 1 7 1\nwall 1 1 4 7 4\nwall 1 1 1 1 4\nwall 1 4 1 4 4\nwall 1 7 1 7 4\n";

class WallFade : public ModelWorld
{
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        InitWallPresentation();
        lot = MakeLot(kTwoRooms);
        ASSERT_TRUE(lot);
        scope.services.activeLot = lot.get();
        g_wallFade = CameraWallFade();
    }
    void TearDown() override
    {
        parts.clear();
        room.reset();
        lot.reset();
        g_wallFade = CameraWallFade();
        g_pyramidFade.SetEnabled(true);
        g_lineFade.SetEnabled(true);
        ERLevel::SetWallpaperIdFn(nullptr);
        ModelWorld::TearDown();
    }

    EIWallPart* Part(int x, int y, TileWallsSegment segment)
    {
        TileWalls walls = lot->GetTileDataSet()->GetWallLayer().GetWallTile(CTilePt(x, y, 1));
        EXPECT_TRUE(walls.HasWall(segment));
        parts.push_back(std::make_unique<EIWallPart>(walls, segment, kSideNone, CTilePt(x, y, 1), lot.get()));
        return parts.back().get();
    }

    // A direct-control scene with the camera above the lot.
    static InterestFadeScene DirectScene(const EVec3& interest)
    {
        InterestFadeScene scene;
        scene.hasCamera = true;
        scene.eye = EVec3(2.5f, -6.0f, 8.0f);
        scene.lookDir = EVec3(0.0f, 1.0f, 0.0f);
        scene.hasInteractor = true;
        scene.interactorType = 0;
        scene.interactorPosition = interest;
        scene.infoPosition = EVec2(interest.x, interest.y);
        scene.infoExtents = EVec2(1.0f, 1.0f);
        return scene;
    }

    static EVec3 Centre(const EIWallPart& part)
    {
        const EBound3& b = part.GetBounds();
        return (b.min + b.max) * 0.5f;
    }

    WallServicesScope scope;
    std::unique_ptr<LogicalLot> lot;
    std::unique_ptr<ERoom> room;
    std::vector<std::unique_ptr<EIWallPart>> parts;
};

struct SceneCase
{
    const char* name;
    void (*change)(InterestFadeScene&);
    bool volumes;
    bool wallFade;
};

class InterestFadeScenes : public WallFade, public ::testing::WithParamInterface<SceneCase>
{
};

TEST_P(InterestFadeScenes, SwitchTheFades)
{
    InterestFadeScene scene = DirectScene(EVec3(2.5f, 2.5f, 0.0f));
    GetParam().change(scene);
    scope.services.scene = scene;
    SetupInterestFade();
    EXPECT_EQ(g_pyramidFade.IsEnabled(), GetParam().volumes);
    EXPECT_EQ(g_lineFade.IsEnabled(), GetParam().volumes);
    EXPECT_EQ(g_wallFade.IsEnabled(), GetParam().wallFade);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, InterestFadeScenes,
    ::testing::Values(SceneCase{"DirectControl", [](InterestFadeScene&) {}, true, true},
                      SceneCase{"LotIntro", [](InterestFadeScene& s) { s.lotIntro = true; }, false, true},
                      SceneCase{"LetterBox",
                                [](InterestFadeScene& s) {
                                    s.hasDirector = true;
                                    s.letterBox = true;
                                },
                                false, true},
                      SceneCase{"ClassicControl", [](InterestFadeScene& s) { s.interactorType = 1; }, true, false},
                      SceneCase{"NoInteractor", [](InterestFadeScene& s) { s.hasInteractor = false; }, true, true},
                      SceneCase{"OptionOff", [](InterestFadeScene& s) { s.wallFadeOption = false; }, true, false},
                      SceneCase{"NoCamera", [](InterestFadeScene& s) { s.hasCamera = false; }, true, false}),
    [](const ::testing::TestParamInfo<SceneCase>& row) { return row.param.name; });

TEST_F(WallFade, TheInteractorsRoomsAndStory)
{
    // The interest in room A, the eye outside the lot.
    scope.services.scene = DirectScene(EVec3(2.5f, 2.5f, 0.0f));
    scope.services.scene.insideStory = 1;
    SetupInterestFade();
    EXPECT_NE(g_wallFade.GetInterestRoomID(), 0);
    EXPECT_EQ(g_wallFade.GetInterestRoomID(), lot->GetTileDataSet()->GetRoomLayer().GetValue(CTilePt(2, 2, 1)));
    EXPECT_EQ(g_wallFade.GetEyeRoomID(), 0);
    EXPECT_EQ(g_wallFade.GetStoryToDisplay(), 1);
    // Without tile data every room is 0.
    scope.services.activeLot = nullptr;
    SetupInterestFade();
    EXPECT_EQ(g_wallFade.GetInterestRoomID(), 0);
}

TEST_F(WallFade, AModelledRunGoesDownWheneverTheFadeActsOnIt)
{
    EIWallPart* between = Part(4, 2, kWallWest);
    ASSERT_NE(between->GetWallModelId(), 0u);
    std::vector<EIWallPart*> run{between};
    struct Case
    {
        bool enabled;
        unsigned char interestRoom;
        unsigned char eyeRoom;
        short story;
        EVec3 interest;
        bool down;
    };
    const EVec3 a(2.5f, 2.5f, 0.0f);
    const EVec3 far(40.0f, -30.0f, 0.0f);
    for (const Case& c : {Case{true, 1, 0, 1, a, true}, Case{true, 1, 0, 1, far, true}, Case{true, 0, 2, 1, a, true},
                          Case{true, 0, 0, 1, a, false}, Case{true, 1, 0, 2, a, false}, Case{false, 1, 1, 1, a, false}})
    {
        g_wallFade.Enable(c.enabled);
        g_wallFade.SetInterestRoomID(c.interestRoom);
        g_wallFade.SetEyeRoomID(c.eyeRoom);
        g_wallFade.SetStoryToDisplay(c.story);
        g_wallFade.SetInterest(c.interest);
        EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
        EXPECT_EQ(between->IsDown(), c.down)
            << c.enabled << " " << int(c.interestRoom) << " " << int(c.eyeRoom) << " story " << c.story;
    }
}

TEST_F(WallFade, ACollisionOnlyWallGoesDownOnlyWithTheInterestBehindItAndNoFloorInFront)
{
    EIWallPart* outer = Part(2, 1, kWallNorth);
    ASSERT_EQ(outer->GetWallModelId(), 0u);
    ASSERT_TRUE(outer->IsCollisionWallOnly());
    std::vector<EIWallPart*> run{outer};
    EVec3 n;
    outer->GetNormal(n);
    const EVec3 c = Centre(*outer);
    struct Case
    {
        const char* name;
        EVec3 interest;
        unsigned char floor;
        bool down;
    };
    for (const Case& k : {Case{"behind", c - n * 3.0f, 0, true}, Case{"behind, floor", c - n * 3.0f, 1, false},
                          Case{"in front", c + n * 3.0f, 0, false}, Case{"on the plane", c, 0, false}})
    {
        lot->GetTileDataSet()->GetFloorLayer().Clear(k.floor);
        g_wallFade.Enable(true);
        g_wallFade.SetInterestRoomID(1);
        g_wallFade.SetStoryToDisplay(1);
        g_wallFade.SetInterest(k.interest);
        EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
        EXPECT_EQ(outer->IsDown(), k.down) << k.name;
    }
}

// The fade keeps where each part's front cell lies; whatever moves that
// cell (the layer's storage copied, its levels made anew, the part turned)
// must be followed, as a cell written in place is.
TEST_F(WallFade, ACollisionOnlyWallFindsItsFrontFloorAgainWhenTheLayerOrThePartChanges)
{
    EIWallPart* outer = Part(2, 1, kWallNorth);
    ASSERT_TRUE(outer->IsCollisionWallOnly());
    std::vector<EIWallPart*> run{outer};
    CFloorArray& floor = lot->GetTileDataSet()->GetFloorLayer();
    auto downWithInterestBehind = [&] {
        EVec3 n;
        outer->GetNormal(n);
        g_wallFade.Enable(true);
        g_wallFade.SetInterestRoomID(1);
        g_wallFade.SetStoryToDisplay(1);
        g_wallFade.SetInterest(Centre(*outer) - n * 3.0f);
        EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
        return outer->IsDown();
    };
    // The one neighbour whose floor holds the wall up.
    auto frontCell = [&] {
        std::vector<CTilePt> holding;
        for (int x = 1; x <= 3; ++x)
            for (int y = 0; y <= 2; ++y)
            {
                floor.Clear(0);
                floor.At(x, y, 0) = 1;
                if (!downWithInterestBehind())
                    holding.push_back(CTilePt(x, y, 1));
            }
        floor.Clear(0);
        EXPECT_EQ(holding.size(), 1u);
        return holding.empty() ? CTilePt(-1, -1, 1) : holding.front();
    };
    const CTilePt front = frontCell();
    ASSERT_NE(front, CTilePt(2, 1, 1));
    EXPECT_TRUE(downWithInterestBehind());

    CFloorArray floored(floor.GetXSize(), floor.GetYSize(), floor.GetOriginX(), floor.GetOriginY(), floor.GetZSize());
    floored.Clear(1);
    floor.CopyFrom(floored);
    EXPECT_FALSE(downWithInterestBehind()) << "copied from a floored layer";
    const int levels = floor.GetZSize();
    floor.SetZSize(0);
    floor.SetZSize(levels);
    EXPECT_TRUE(downWithInterestBehind()) << "levels made anew, without floors";

    // Turned about its corner the part faces the other way: its front cell
    // is the one across its own tile.
    EMat4 orient;
    outer->GetOrient(orient);
    orient.PreRotateZ(3.14159265f);
    outer->SetOrient(orient);
    EXPECT_EQ(frontCell(), CTilePt(2 * 2 - front.GetX(), 2 * 1 - front.GetY(), 1)) << "turned";
}

TEST_F(WallFade, OneForceFadeOffPartTakesItsRunDownAndHidesTheShellsWalls)
{
    std::vector<EIWallPart*> run{Part(1, 1, kWallNorth), Part(2, 1, kWallNorth), Part(3, 1, kWallNorth)};
    std::unique_ptr<cXObject, void (*)(cXObject*)> shell(new cXObject(nullptr),
                                                         [](cXObject* o) { o->DestroyObject(); });
    lot->SetShell(shell.get());
    scope.services.shellWalls = {WallPosition{9, 9, 1, 1}};
    g_wallFade.Enable(true);
    g_wallFade.SetInterestRoomID(1);
    g_wallFade.SetStoryToDisplay(1);
    // The interest in front: nothing would fade on its own.
    EVec3 n;
    run[1]->GetNormal(n);
    g_wallFade.SetInterest(Centre(*run[1]) + n * 3.0f);
    EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
    for (EIWallPart* part : run)
        EXPECT_FALSE(part->IsDown());
    ASSERT_EQ(scope.services.shellVisible.size(), 3u);
    EXPECT_TRUE(scope.services.shellVisible[0].second);

    scope.services.shellVisible.clear();
    run[1]->SetForceFadeOff(true);
    EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
    for (EIWallPart* part : run)
        EXPECT_TRUE(part->IsDown());
    ASSERT_EQ(scope.services.shellVisible.size(), 3u);
    for (const auto& [at, visible] : scope.services.shellVisible)
    {
        EXPECT_FALSE(visible);
        EXPECT_EQ(at.segment, kWallNorth);
        EXPECT_EQ(at.y, 1);
    }
    lot->SetShell(nullptr);
}

// The shell draws the house's inside walls as well as the parts' models: a
// lowered modelled run takes the shell's pieces of it down too, or the wall
// the fade lowered would stand on in the shell. So does a run whose model
// was given up to a shell that turned out to draw it: the wall between two
// rooms stays one the fade lowers, not one it treats as an outside wall,
// which stands wherever there is floor in front of it.
TEST_F(WallFade, TheShellsPiecesOfALoweredModelledRunGoDownWithIt)
{
    std::unique_ptr<cXObject, void (*)(cXObject*)> shell(new cXObject(nullptr),
                                                         [](cXObject* o) { o->DestroyObject(); });
    lot->SetShell(shell.get());
    scope.services.shellWalls = {WallPosition{9, 9, 1, 1}};
    // A floored house: in front of every wall lies floor.
    lot->GetTileDataSet()->GetFloorLayer().Clear(1);
    g_wallFade.Enable(true);
    g_wallFade.SetStoryToDisplay(1);
    g_wallFade.SetInterest(EVec3(2.5f, 2.5f, 0.0f));
    for (const bool givenUp : {false, true})
    {
        EIWallPart* between = Part(4, 2, kWallWest);
        ASSERT_NE(between->GetWallModelId(), 0u);
        if (givenUp)
            between->DeallocateWallModel();
        std::vector<EIWallPart*> run{between};
        for (const unsigned char roomId : {1, 0})
        {
            scope.services.shellVisible.clear();
            g_wallFade.SetInterestRoomID(roomId);
            EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
            ASSERT_EQ(scope.services.shellVisible.size(), 1u);
            EXPECT_EQ(between->IsDown(), roomId != 0) << givenUp;
            EXPECT_EQ(scope.services.shellVisible[0].second, !between->IsDown()) << givenUp << " " << int(roomId);
        }
    }
    lot->SetShell(nullptr);
}

// A line of sight crosses an upright wall between its ends and heights, and
// nowhere else; a lowered part, a door and a part seen from behind (unless
// the shell draws it) let the line through.
TEST(WallSight, ALineCrossesAWallOnlyBetweenItsEndsAndHeights)
{
    const EVec3 a(0.0f, -0.5f, 0.0f);
    const EVec3 b(0.0f, 0.5f, 0.0f);
    struct Case
    {
        const char* name;
        EVec3 from;
        EVec3 to;
        bool crosses;
        float nearest = 0.0f;
    };
    for (const Case& c : {
             Case{"through the middle", EVec3(-2.0f, 0.0f, 1.6f), EVec3(2.0f, 0.1f, 1.0f), true},
             Case{"through near an end", EVec3(-2.0f, 0.45f, 1.0f), EVec3(2.0f, 0.45f, 1.0f), true},
             Case{"beside its end", EVec3(-2.0f, 0.8f, 1.0f), EVec3(2.0f, 0.6f, 1.0f), false},
             Case{"over its top", EVec3(-2.0f, 0.0f, 5.0f), EVec3(2.0f, 0.0f, 3.0f), false},
             Case{"under its foot", EVec3(-2.0f, 0.0f, -1.0f), EVec3(2.0f, 0.0f, -1.0f), false},
             Case{"stopping short of it", EVec3(-2.0f, 0.0f, 1.0f), EVec3(-0.1f, 0.0f, 1.0f), false},
             Case{"along it", EVec3(0.0f, -2.0f, 1.0f), EVec3(0.0f, 2.0f, 1.0f), false},
             Case{"parallel beside it", EVec3(-1.0f, -2.0f, 1.0f), EVec3(-1.0f, 2.0f, 1.0f), false},
             Case{"beyond the near plane", EVec3(-2.0f, 0.0f, 1.0f), EVec3(2.0f, 0.0f, 1.0f), true, 0.4f},
             Case{"before the near plane", EVec3(-2.0f, 0.0f, 1.0f), EVec3(2.0f, 0.0f, 1.0f), false, 0.6f},
         })
        EXPECT_EQ(SightCrossesWall(c.from, c.to, a, b, 0.0f, 2.7f, c.nearest), c.crosses) << c.name;
}

// The run finds its shell pieces once and then only sets their flags, until
// the shell's pieces change (their stamp moves) or the lot's origin does.
TEST_F(WallFade, TheShellPiecesARunFoundAreFoundAgainWhenTheShellOrTheOriginChanges)
{
    std::vector<EIWallPart*> run{Part(1, 1, kWallNorth), Part(2, 1, kWallNorth), Part(3, 1, kWallNorth)};
    std::unique_ptr<cXObject, void (*)(cXObject*)> shell(new cXObject(nullptr),
                                                         [](cXObject* o) { o->DestroyObject(); });
    lot->SetShell(shell.get());
    FakeWallServices& services = scope.services;
    services.shellWalls = {WallPosition{9, 9, 1, 1}};
    services.shellStamp = 5;
    // Pieces behind the first two parts only; the third has none.
    const WallPosition first{1, 1, 1, kWallNorth};
    const WallPosition second{2, 1, 1, kWallNorth};
    services.shellFlags = {{first, 1}, {second, 1}};
    g_wallFade.Enable(true);
    g_wallFade.SetInterestRoomID(1);
    g_wallFade.SetStoryToDisplay(1);
    EVec3 n;
    run[1]->GetNormal(n);
    g_wallFade.SetInterest(Centre(*run[1]) + n * 3.0f);
    auto frame = [&](bool forceOff) {
        run[1]->SetForceFadeOff(forceOff);
        EIWallPart::DoFadeCollisonWallList(g_wallFade, run);
    };

    frame(true);
    EXPECT_EQ(services.shellFound.size(), 3u);
    EXPECT_EQ(services.shellFlags[first], 0);
    EXPECT_EQ(services.shellFlags[second], 0);
    // The next frames look nothing up, yet the flags follow the fade.
    frame(false);
    frame(false);
    EXPECT_EQ(services.shellFound.size(), 3u);
    EXPECT_EQ(services.shellFlags[first], 1);
    EXPECT_EQ(services.shellFlags[second], 1);
    EXPECT_TRUE(services.shellVisible.empty());

    // Rebuilt pieces: the old flags are no longer the shell's.
    services.shellFlags = {{first, 1}, {WallPosition{3, 1, 1, kWallNorth}, 1}};
    services.shellStamp = 6;
    services.shellFound.clear();
    frame(true);
    EXPECT_EQ(services.shellFound.size(), 3u);
    EXPECT_EQ(services.shellFlags[first], 0);
    EXPECT_EQ((services.shellFlags[WallPosition{3, 1, 1, kWallNorth}]), 0);

    // The same tiles moved in the world: the pieces are looked up where
    // the parts now stand.
    const std::shared_ptr<TileDataSet> moved = std::make_shared<TileDataSet>(8, 8, 10, 20, 1, CTilePt(0, 0, 1));
    const std::shared_ptr<TileDataSet> before = lot->GetTileDataSet();
    lot->SetTileDataSet(moved);
    services.shellFound.clear();
    frame(true);
    lot->SetTileDataSet(before);
    ASSERT_EQ(services.shellFound.size(), 3u);
    EXPECT_EQ(services.shellFound[0], (WallPosition{11, 21, 1, kWallNorth}));

    // Without a stamp the services set each wall by its position.
    services.shellStamp = 0;
    frame(false);
    EXPECT_EQ(services.shellVisible.size(), 3u);
    lot->SetShell(nullptr);
}

TEST_F(WallFade, ClassicControlLeavesEveryRunUpAndDirectControlLowersThem)
{
    scope.services.shellExtDynWalls = true;
    scope.services.displayedLot = true;
    scope.services.hasCamera = true;
    room = std::make_unique<ERoom>(lot.get());
    room->Init();
    auto countDown = [&]() {
        int down = 0;
        for (int i = 0; i < 8; ++i)
            for (ERoomWall* run : room->GetList(i))
                for (EIWallPart* part : run->GetParts())
                    down += part->IsDown() ? 1 : 0;
        return down;
    };
    InterestFadeScene scene = DirectScene(EVec3(2.5f, 2.5f, 0.0f));
    scene.interactorType = 1;
    scope.services.scene = scene;
    SetupInterestFade();
    room->UpdateWallFade(0);
    EXPECT_EQ(countDown(), 0);

    scope.services.scene = DirectScene(EVec3(2.5f, 2.5f, 0.0f));
    SetupInterestFade();
    room->UpdateWallFade(0);
    EXPECT_GT(countDown(), 0);
    // Walls-down mode stops the switching; the runs keep their states.
    scope.services.wallMode = 2;
    room->SetWallState(2);
    const int down = countDown();
    scope.services.scene = DirectScene(EVec3(2.5f, 2.5f, 0.0f));
    scope.services.scene.interactorType = 1;
    SetupInterestFade();
    room->UpdateWallFade(0);
    EXPECT_EQ(countDown(), down);
}

// A frame nobody looks at fades the walls as a drawn one does, and leaves
// the rooms' occlusion, which only drawing reads, as it stood.
TEST_F(WallFade, AnUndrawnFrameLowersTheSameWallsAndLeavesTheRoomsOcclusion)
{
    scope.services.shellExtDynWalls = true;
    scope.services.displayedLot = true;
    scope.services.hasCamera = true;
    auto states = [&](ERoom& walls) {
        std::vector<bool> down;
        for (int i = 0; i < 8; ++i)
            for (ERoomWall* run : walls.GetList(i))
                for (EIWallPart* part : run->GetParts())
                    down.push_back(part->IsDown());
        return down;
    };
    struct Case
    {
        const char* name;
        int interactorType;
    };
    for (const Case& c : {Case{"direct control lowers runs", 0}, Case{"classic control leaves them up", 1}})
    {
        InterestFadeScene scene = DirectScene(EVec3(2.5f, 2.5f, 0.0f));
        scene.interactorType = c.interactorType;
        scope.services.scene = scene;
        ERoom drawn(lot.get());
        drawn.Init();
        SetupInterestFade();
        drawn.UpdateWallFade(0);
        ERoom undrawn(lot.get());
        undrawn.Init();
        SetupInterestFade();
        ASSERT_TRUE(undrawn.FadeWalls(0)) << c.name;
        EXPECT_EQ(states(undrawn), states(drawn)) << c.name;
        for (int id : {1, 2})
        {
            ASSERT_NE(undrawn.GetRoomOcclude(id), nullptr) << c.name << " room " << id;
            EXPECT_FALSE(undrawn.IsRoomWallsOpaque(id, 0)) << c.name << " room " << id;
        }
        // The drawn frame found a room whose walls all stand.
        if (c.interactorType == 1)
        {
            EXPECT_TRUE(drawn.IsRoomWallsOpaque(1, 0) || drawn.IsRoomWallsOpaque(2, 0)) << c.name;
        }
    }
    // Without a camera there is nothing to fade for.
    scope.services.hasCamera = false;
    ERoom walls(lot.get());
    walls.Init();
    EXPECT_FALSE(walls.FadeWalls(0));
}

TEST_F(WallFade, TheDirectorsFramedObjectSpansThePyramid)
{
    EInstance framed;
    struct Case
    {
        const char* name;
        bool inControl;
        EVec3 object;
        EVec3 translation;
        bool pointTest;
        float minHeight;
    };
    for (const Case& k :
         {Case{"near", true, EVec3(5.0f, 5.0f, 0.0f), EVec3(6.5f, 3.0f, 0.0f), false, 0.25f},
          Case{"far", true, EVec3(5.0f, 5.0f, 0.0f), EVec3(8.0f, 5.0f, 0.0f), true, 0.25f},
          Case{"player's camera", false, EVec3(5.0f, 5.0f, 0.0f), EVec3(6.0f, 5.0f, 0.0f), true, 1.75f}})
    {
        InterestFadeScene scene = DirectScene(EVec3(1.0f, 1.0f, 0.0f));
        scene.lookDir = EVec3(1.0f, 0.0f, 0.0f);
        scene.hasSelected = true;
        scene.actedOn = &framed;
        scene.actedOnBounds = EBound3(k.object - EVec3(0.5f, 0.5f, 0.0f), k.object + EVec3(0.5f, 0.5f, 1.0f));
        scene.hasDirector = true;
        scene.directorInControl = k.inControl;
        scene.hasOffsetMatrix = true;
        scene.offsetMatrix.m[3][0] = k.translation.x;
        scene.offsetMatrix.m[3][1] = k.translation.y;
        scope.services.scene = scene;
        SetupInterestFade();
        const InterestFadeFrame& frame = GetLastInterestFade();
        EXPECT_EQ(frame.pointTest, k.pointTest) << k.name;
        EXPECT_EQ(g_pyramidFade.GetMinFadeHeight(), k.minHeight) << k.name;
        EXPECT_EQ(g_pyramidFade.GetAlphaMin(), 0.5f);
        if (!k.pointTest)
        {
            // dir = (look.y, -look.x) = (0, -1): the translation (y 3) lies
            // further along it than the object (y 5), so the object is p0.
            EXPECT_EQ(frame.p0.x, k.object.x);
            EXPECT_EQ(frame.p0.y, k.object.y);
            EXPECT_EQ(frame.p1.x, k.translation.x);
            EXPECT_EQ(frame.p1.y, k.translation.y);
            EXPECT_EQ(frame.centre.x, (k.object.x + k.translation.x) * 0.5f);
        }
        else
        {
            // The interactor's record spans the base: a unit across dir.
            EXPECT_EQ(frame.p0.x, 1.0f) << k.name;
            EXPECT_EQ(frame.p0.y, 1.5f) << k.name;
            EXPECT_EQ(frame.p1.y, 0.5f) << k.name;
        }
    }
}

} // namespace
