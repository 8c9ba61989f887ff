/*
 * Checks how the animator turns a person's position into a place in the engine's world: the ground
 * ray and step limits behind UpdatePos, the facing conversion, the matrix and bounds given to the
 * display, and whether positionCharacter evaluates the skeleton. The fixture supplies a flat
 * ground, a small walled lot and a callback that counts pose evaluations. UpdatePos settles the
 * height that positionCharacter then hands on, so it comes first. Animator positions count 16 to a
 * tile with x and y exchanged against the engine: (32, 48) becomes (3, 2).
 */
#include "tests/anim/person/PrimitiveFixture.h"

#include "render/window/E3DWindow.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/services/WorldServices.h"
#include "tools/lot/LotText.h"

#include <cmath>

namespace
{

using animpersontest::AnimSpec;
using animpersontest::Id;
using animpersontest::Primitives;
using animpersontest::TestInstance;

constexpr float kPi = 3.14159265358979323846f;

// The test level's ground under the lot: flat at `ground`, of the surface
// asked; every downward ray is noted.
class TestGround : public WorldServices
{
public:
    struct Ray
    {
        EVec3 from;
        float length;
    };
    // The plane has no edges, so only the height of `from` matters: from 0 over ground at -0.5 the
    // distance is 0.5. A ray that starts exactly on the ground hits at distance 0; one that starts
    // below the ground, or ends above it, misses.
    bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& flags,
                           bool) const override
    {
        // Noted before the outcome is known, so a ray that misses counts as a cast too.
        rays.push_back({from, maxDistance});
        if (from.z < ground || from.z - ground > maxDistance)
            return false;
        distance = from.z - ground;
        flags = 0;
        return true;
    }
    // The cases below use 0 for ordinary ground and 3 for water.
    int GetLotGroundSurfaceType(const EVec3&, float) const override { return surface; }
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }

    float ground = 0.0f;
    int surface = 0;
    // Mutable because the ray query that fills it is const.
    mutable std::vector<Ray> rays;
};

// Windows see what the test says they see.
std::set<const E3DWindow*> gSeeing;
// The sphere is ignored and only the window's address counts: a window listed in gSeeing sees
// everything, and any other sees nothing.
bool SeenBy(E3DWindow* window, const EBoundSphere&)
{
    return gSeeing.count(window) != 0;
}

int gComputes = 0;
// Installed as the controller's post-compute callback, so the count rises when a pose is evaluated
// and stays put when positionCharacter leaves the skeleton alone.
void CountCompute(std::uintptr_t, const EMat4&, ERCharacter*, EMat4*)
{
    ++gComputes;
}

class Placement : public Primitives
{
protected:
    std::vector<AnimSpec> Animations() override { return {{"idle", 30, true, {}}}; }
    void SetUp() override
    {
        SetWorldServices(&ground);
        cFixedWorld::CreateTheWorld();
        // A lot of 12 by 16 tiles with one closed room from (2, 2) to
        // (11, 12).
        std::string error;
        auto data = lottext::Build("lot 12 16\n"
                                   "wall 1 2 2 11 2\nwall 1 2 12 11 12\nwall 1 2 2 2 12\nwall 1 11 2 11 12\n",
                                   error);
        ASSERT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(kLot, 0.0f, 0.0f, 12.0f, 16.0f);
        lot->SetTileDataSet(data);
        // Rooms are worked out from the tile data, so the data set has to be attached first.
        // Without this step the indoor case would have no room to stand in.
        lot->GetRoomManager()->ComputeRooms();
        tiles = data.get();
        // The layout owns the lot from here on and `lot` is empty. The layout is a fixture member,
        // so it outlives each use the test makes of it.
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
        // The world, the lot and the town layout are in place before the base fixture starts; the
        // hook, the display and the callback below are set after it.
        Primitives::SetUp();
        EACRenderHooks hooks;
        hooks.sphereInWindow = &SeenBy;
        EAnimController::SetRenderHooks(hooks);
        // The set and the counter are globals that outlive a single test, so whatever an earlier
        // test left in them is dropped here.
        gSeeing.clear();
        gComputes = 0;
        services.display = &display;
        controller->SetPostComputeCallback(&CountCompute, 0);
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the base fixture goes while the layout
        // and world still stand. The render hooks are static and would otherwise keep calling
        // SeenBy in later tests, and the two null pointers end references to members of this
        // fixture.
        Primitives::TearDown();
        EAnimController::SetRenderHooks(EACRenderHooks{});
        SetTownLayout(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetWorldServices(nullptr);
    }
    // Placed outdoors (tile 14, 3 of the animator) and found its ground.
    void PlaceOutdoors()
    {
        // In the engine this is (3.5, 14.5), beyond the room's wall at lot y 12. The UpdatePos
        // after the teleport casts the ray that sets the elevation; with the default ground it
        // becomes 0.
        person->SetLevel(1);
        animator->Teleport(EVec3(14.5f * 16.0f, 3.5f * 16.0f, 0.0f));
        ASSERT_TRUE(animator->UpdatePos(EVec2(14.5f * 16.0f, 3.5f * 16.0f)));
    }
    // Something plays and the matrices are wanted: a pose can be computed.
    void Animate()
    {
        ASSERT_NE(controller->SetTrackAnim(0x1, Id("idle"), -1, 0.0f, nullptr), nullptr);
        controller->SetUpdateMatrixesAtAll(true);
        // Moves on one frame, so the positionCharacter calls of successive cases do not share a
        // frame number.
        ++_framecount;
    }

    static constexpr short kLot = 4;
    TestGround ground;
    LotsLayout layout;
    const TileDataSet* tiles = nullptr;
};

TEST_F(Placement, ATeleportChoosesTheLongRayFromTheGroundOrTheShortOneFromTheFeet)
{
    person->SetLevel(1);
    ground.ground = -0.5f;
    animator->Teleport(EVec3(32.0f, 48.0f, 0.0f));
    // Cleared after the teleport, so the count below covers UpdatePos alone.
    ground.rays.clear();
    ASSERT_TRUE(animator->UpdatePos(EVec2(32.0f, 48.0f)));
    ASSERT_EQ(ground.rays.size(), 1u);
    EXPECT_EQ(ground.rays[0].length, 100.0f);
    EXPECT_EQ(ground.rays[0].from, EVec3(3.0f, 2.0f, 0.0f)) << "the axes exchanged, from height 0";
    EXPECT_EQ(animator->GetElevation(), -8.0f) << "half a unit in sixteenths";
    EXPECT_EQ(person->GetElevation(), -8.0f);
    // Standing still casts nothing.
    ground.rays.clear();
    EXPECT_TRUE(animator->UpdatePos(EVec2(32.0f, 48.0f)));
    EXPECT_TRUE(ground.rays.empty());

    // With false the teleport keeps the elevation of -8, which is -0.5 in the engine. The short
    // ray starts there and meets the ground 0.25 lower, and -0.75 times 16 gives the -12 expected
    // below.
    ground.ground = -0.75f;
    animator->Teleport(64.0f, 48.0f, false);
    // The remembered ray position is no longer a real place, so the next UpdatePos cannot take the
    // person for standing still and has to cast again.
    EXPECT_EQ(animator->GetLastRaycastPos().x, -1.0f);
    ground.rays.clear();
    ASSERT_TRUE(animator->UpdatePos(EVec2(64.0f, 48.0f)));
    ASSERT_EQ(ground.rays.size(), 1u);
    EXPECT_EQ(ground.rays[0].length, 2.0f);
    EXPECT_EQ(ground.rays[0].from, EVec3(3.0f, 4.0f, -0.5f)) << "from the kept feet";
    EXPECT_EQ(animator->GetElevation(), -12.0f);

    // With true the height is forgotten as well; there are no known feet to start from, so the
    // next ray is the long one again.
    animator->Teleport(32.0f, 48.0f, true);
    EXPECT_EQ(animator->GetElevation(), SAnimator2::kUnknownHeight);
    ground.rays.clear();
    ASSERT_TRUE(animator->UpdatePos(EVec2(32.0f, 48.0f)));
    ASSERT_EQ(ground.rays.size(), 1u);
    EXPECT_EQ(ground.rays[0].length, 100.0f);
}

TEST_F(Placement, DirectionsAndFacingsConvertByEighthsOfATurn)
{
    // Between -pi and pi the stored value is 2 minus the whole eighths of a turn in the facing,
    // modulo 8. The fraction is cut off towards zero: 0.3 is 0.38 eighths and stays 2, and pi / 2
    // is two eighths and gives 0. The last two rows lie outside that range; -1.4 pi is -5.6
    // eighths, cut to -5, so 2 + 5 = 7.
    const struct
    {
        float facing;
        short stored;
    } cases[] = {
        {0.0f, 2},       {kPi / 2.0f, 0},  {kPi, 6},         {-kPi, 6},         {-kPi / 2.0f, 4},
        {kPi / 4.0f, 1}, {-kPi / 4.0f, 3}, {3 * kPi / 4, 7}, {-3 * kPi / 4, 5}, {0.3f, 2},
        {kPi / 8.0f, 2}, {-1.4f * kPi, 7}, {3.0f * kPi, 0},
    };
    for (const auto& c : cases)
    {
        animator->setPersonDirection(c.facing);
        EXPECT_EQ(person->GetDirection(), c.stored) << c.facing;
    }
    // Going back, the angle is 2 - d eighths: 0 gives pi / 2 and 4 gives -pi / 2. Direction 7
    // would be -5/4 pi and comes back as 3/4 pi.
    for (short d = 0; d < 8; ++d)
    {
        person->SetData(kFieldDirection, d);
        const float angle = animator->getPersonDirection();
        // The small slack lets -pi itself pass the strict comparison, since direction 6 yields
        // exactly that.
        EXPECT_GT(angle, -kPi - 1e-6f) << d;
        EXPECT_LE(angle, kPi) << d;
        animator->setPersonDirection(angle);
        EXPECT_EQ(person->GetDirection(), d) << "round trip";
    }
    person->SetData(kFieldDirection, 6);
    EXPECT_FLOAT_EQ(animator->getPersonDirection(), -kPi) << "only below -pi wraps";
}

TEST_F(Placement, AStepTooHighIsRefusedUnlessFastForwardingSomeoneElse)
{
    // The rows bracket the limits from both sides: between 0.8 and 0.85 on ordinary ground, and
    // between 0.9 and 0.96 on water. Both faster speeds appear, the higher one with the person
    // selected.
    const struct
    {
        const char* name;
        float step;
        int surface;
        int speed;
        bool selected;
        bool accepted;
    } cases[] = {
        {"a step of 0.8 is taken", 0.8f, 0, cSimulator::kSpeedNormal, false, true},
        {"0.85 is too high", 0.85f, 0, cSimulator::kSpeedNormal, false, false},
        {"but not on water", 0.9f, 3, cSimulator::kSpeedNormal, false, true},
        {"where 0.96 is", 0.96f, 3, cSimulator::kSpeedNormal, false, false},
        {"fast forward takes it", 1.5f, 0, cSimulator::kSpeedFast, false, true},
        {"but not for the selected person", 1.5f, 0, cSimulator::kSpeedFastest, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Speed, selection and ground go back to neutral before the placement, so the starting
        // height is 0 in each row and no earlier row's drop or exemption carries over.
        simulator.SetSpeed(cSimulator::kSpeedNormal);
        services.selected = nullptr;
        ground.ground = 0.0f;
        ground.surface = 0;
        PlaceOutdoors();
        // The ground falls away under feet standing at 0. Even the drop of 1.5 is within the 2
        // units of the short ray, so a refusal comes from the height limit and not from a ray that
        // found nothing.
        ground.ground = -c.step;
        ground.surface = c.surface;
        simulator.SetSpeed(c.speed);
        services.selected = c.selected ? person : nullptr;
        const float x = 15.5f * 16.0f;
        EXPECT_EQ(animator->UpdatePos(EVec2(x, 3.5f * 16.0f)), c.accepted);
        EXPECT_EQ(animator->GetPos().x, c.accepted ? x : 14.5f * 16.0f) << "a refused step stays put";
    }
    simulator.SetSpeed(cSimulator::kSpeedNormal);
}

TEST_F(Placement, APersonCarryingABabyFindsNoGroundInWater)
{
    cXPerson* baby = Spawned(62, Neighbor::kBaby);
    PlaceOutdoors();
    ASSERT_NE(person->GetObjectSlot(0), nullptr);
    person->GetObjectSlot(0)->occupant = baby->GetID();
    // The height stays at 0, so no step limit is involved. An empty-handed person may enter water,
    // as the step cases show, which leaves the baby in slot 0 as the reason for the refusal.
    ground.surface = 3;
    EXPECT_FALSE(animator->UpdatePos(EVec2(15.5f * 16.0f, 3.5f * 16.0f)));
    ground.surface = 0;
    // The target differs from both the placement and the refused step, so this is not answered as
    // standing still.
    EXPECT_TRUE(animator->UpdatePos(EVec2(15.0f * 16.0f, 3.5f * 16.0f)));
    // The slot is emptied so that the person no longer refers to the baby when the fixture is
    // taken down.
    person->GetObjectSlot(0)->occupant = 0;
}

TEST_F(Placement, AnUnspawnedPersonLeavesTheGroundAlone)
{
    PlaceOutdoors();
    spawner.UnregisterTav(person);
    ground.rays.clear();
    // Asked for a place far from the last ray, so being close to it cannot be what keeps the ray
    // from being cast.
    animator->UpdateRaycastElevations(EVec2(16.0f, 16.0f));
    EXPECT_TRUE(ground.rays.empty());
    EXPECT_EQ(animator->GetLastRaycastPos().x, 14.5f * 16.0f) << "not noted either";
}

TEST_F(Placement, TheModelStandsOnTheStoryUpstairsAndALittleHigherIndoors)
{
    display.hasModel = true;
    // Tile (5.5, 5.5) is inside the closed room, while 14.5 lies past its wall at 12. Indoors the
    // model stands 0.05 above the ray's hit: -0.3 becomes -0.25.
    const struct
    {
        const char* name;
        float x, y; // animator tiles
        int level;
        float z;
    } cases[] = {
        {"outdoors on the ground", 14.5f, 3.5f, 1, -0.3f},
        {"indoors on the ground floor", 5.5f, 5.5f, 1, -0.25f},
        {"upstairs, whatever the ray found", 5.5f, 5.5f, 2, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        person->SetLevel(static_cast<short>(c.level));
        animator->SetPos(EVec3(c.x * 16.0f, c.y * 16.0f, 0.0f));
        ground.ground = -0.3f;
        animator->Teleport(c.x * 16.0f, c.y * 16.0f, true);
        animator->UpdatePos(EVec2(c.x * 16.0f, c.y * 16.0f));
        animator->positionCharacter();
        // Above level 1 the height is the layout's for that story, and the ground at -0.3 plays no
        // part. The tile is built with y first because the lot's axes are exchanged against the
        // animator's.
        const float expected = c.level > 1 ? layout.GetElevatedHeightOfStory(CTilePt(c.y, c.x, c.level)) : c.z;
        EXPECT_FLOAT_EQ(display.orient.m[3][2], expected);
    }
}

TEST_F(Placement, TheDisplayIsHandedTheWorldMatrixAndBounds)
{
    display.hasModel = true;
    display.hasShadow = true;
    display.scale = 2.0f;
    person->SetLevel(1);
    animator->Teleport(EVec3(14.0f * 16.0f, 3.0f * 16.0f, 0.0f));
    ground.ground = -0.5f;
    ASSERT_TRUE(animator->UpdatePos(EVec2(14.0f * 16.0f, 3.0f * 16.0f)));
    animator->SetFacing(kPi / 2.0f);
    animator->positionCharacter();
    const EMat4& m = display.orient;
    // Rows are the model's axes and the last row is the position. A quarter turn sends x to y and
    // y to -x, and the scale of 2 lengthens the axes but not the position: (14, 3) in tiles
    // becomes (3, 14) at ground height -0.5.
    const float expected[4][3] = {{0.0f, 2.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {3.0f, 14.0f, -0.5f}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-6f) << r << " " << c;
    EXPECT_EQ(display.orients, 1);
    const EBoundSphere& s = display.sphere;
    EXPECT_EQ(display.bounds.min, s.centre - EVec3(s.radius, s.radius, s.radius));
    EXPECT_EQ(display.bounds.max, s.centre + EVec3(s.radius, s.radius, s.radius));
    ASSERT_EQ(display.shadows, 1);
    // The shadow box reaches three radii from the centre to each side, but its height runs from 0
    // to 1 whatever the ground, here -0.5.
    EXPECT_EQ(display.shadowBounds.min, EVec3(s.centre.x - 3 * s.radius, s.centre.y - 3 * s.radius, 0.0f));
    EXPECT_EQ(display.shadowBounds.max, EVec3(s.centre.x + 3 * s.radius, s.centre.y + 3 * s.radius, 1.0f));

    // Without a person model the scale does not count; an invisible person
    // casts no shadow.
    display.hasModel = false;
    person->GetNeighbor()->SetNeighborPersonData(Neighbor::kStateFlags, Neighbor::kFlagInvisible);
    animator->positionCharacter();
    EXPECT_NEAR(display.orient.m[0][1], 1.0f, 1e-6f);
    // Still the one shadow from the first call; the second call added none.
    EXPECT_EQ(display.shadows, 1);
}

TEST_F(Placement, TheSkeletonIsEvaluatedOnlyWhenThePersonCanBeSeen)
{
    E3DWindow main;
    E3DWindow pip;
    services.win = &main;
    services.pip = &pip;
    PlaceOutdoors();
    // Each row after the first switches on just one reason to evaluate, so every reason is shown
    // to be enough by itself.
    const struct
    {
        const char* name;
        bool forced;
        bool selected;
        std::vector<const E3DWindow*> seeing;
        bool evaluated;
    } cases[] = {
        {"off screen", false, false, {}, false},
        {"forced", true, false, {}, true},
        {"selected", false, true, {}, true},
        {"in the main window", false, false, {&main}, true},
        {"in the picture-in-picture", false, false, {&pip}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Animate();
        gSeeing = std::set<const E3DWindow*>(c.seeing.begin(), c.seeing.end());
        animator->SetRotationDone(c.forced);
        services.selected = c.selected ? person : nullptr;
        // Zeroed right before the call, so only evaluations made by positionCharacter are counted.
        gComputes = 0;
        animator->positionCharacter();
        EXPECT_EQ(gComputes, c.evaluated ? 1 : 0);
    }
}

// The head slot answers where the posed head stands in the world (what the
// overhead marker and another tav's look aim at), not the person's feet;
// the body centre slot likewise. The rig's head rests at (0, 2, 0), its
// spine at (0, 1, 0).
TEST_F(Placement, TheHeadAndBodyCentreSlotsAnswerTheirNodesInTheWorld)
{
    PlaceOutdoors();
    animator->SetBoneIndex(SAnimator2::kHead, 4);
    animator->SetBoneIndex(SAnimator2::kBodyCentre, 1);
    Animate();
    // No window sees the person in this test, so without forcing it positionCharacter would skip
    // the skeleton and there would be no posed nodes to ask for.
    animator->SetRotationDone(true);
    animator->positionCharacter();
    ASSERT_EQ(gComputes, 1);
    const EMat4& placed = animator->GetWorldMatrix();
    EVec3 head;
    EVec3 centre;
    ASSERT_TRUE(animator->GetBonePos(SAnimator2::kHead, head));
    ASSERT_TRUE(animator->GetBonePos(SAnimator2::kBodyCentre, centre));
    // Points are row vectors, so the rest position goes on the left of the world matrix.
    const EVec3 restHead = EVec3(0.0f, 2.0f, 0.0f) * placed;
    const EVec3 restCentre = EVec3(0.0f, 1.0f, 0.0f) * placed;
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(head[c], restHead[c], 1e-4f) << c;
        EXPECT_NEAR(centre[c], restCentre[c], 1e-4f) << c;
    }
}

TEST_F(Placement, AWallBetweenTheCameraAndThePersonHidesItUnlessItWalks)
{
    E3DWindow main;
    // The camera at x 10 of the engine, looking along -x at the person.
    main.SetLookAt(EVec3(10.0f, 14.5f, 2.0f), EVec3(3.5f, 14.5f, 2.0f), EVec3(0.0f, 0.0f, 1.0f));
    services.win = &main;
    gSeeing = {&main};
    PlaceOutdoors();
    // The person stands at engine x 3.5 and the camera at x 10, both at y 14.5. The wall at x 6
    // and the window at x 8 both cross the line between them.
    TestInstance wall(EBound3(EVec3(6.0f, 10.0f, 0.0f), EVec3(6.2f, 20.0f, 3.0f)));
    TestInstance window(EBound3(EVec3(8.0f, 10.0f, 0.0f), EVec3(8.2f, 20.0f, 3.0f)));
    window.window = true;
    services.instances = {&window};
    // The walls are gathered into a static array that is kept between calls. After the instances
    // change it has to be marked dirty, or the old list would go on being used.
    SAnimator2::SetWallArrayDirty();
    animator->SetRotationDone(false);
    Animate();
    animator->positionCharacter();
    EXPECT_EQ(gComputes, 1) << "a window hides nothing";

    services.instances = {&window, &wall};
    SAnimator2::SetWallArrayDirty();
    const struct
    {
        const char* name;
        int followMode;
        bool opaque;
        bool evaluated;
    } cases[] = {
        {"standing behind the wall", 0, true, false},
        {"walking behind it", 3, true, true},
        {"behind a see-through wall", 0, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Changed without marking the array dirty, so opacity must be looked up when the wall is
        // tested and not when it is gathered.
        wall.opaque = c.opaque;
        animator->SetFollow(c.followMode == 3 ? 1 : 0, c.followMode);
        // A forced evaluation would happen behind any wall, so it is switched off again in each
        // row.
        animator->SetRotationDone(false);
        Animate();
        gComputes = 0;
        animator->positionCharacter();
        EXPECT_EQ(gComputes, c.evaluated ? 1 : 0);
    }
    // The last row left the wall see-through; it must be opaque again for the search below to find
    // it.
    wall.opaque = true;
    EXPECT_EQ(SAnimator2::s_wallPartArray.size(), 1u) << "windows are not kept";
    float t = 0.0f;
    // From the camera at x 10 the ray goes down the x axis, enters the wall at 6.2 and leaves it
    // at 6, so the distance is 10 - 6 = 4 and not 3.8.
    EXPECT_EQ(animator->FindClosestWall(EVec3(-1.0f, 0.0f, 0.0f), t, &main, 100.0f), &wall);
    EXPECT_FLOAT_EQ(t, 4.0f) << "where the ray leaves the wall";
    EXPECT_EQ(animator->FindClosestWall(EVec3(-1.0f, 0.0f, 0.0f), t, &main, 1.0f), nullptr) << "too far away";
}

TEST_F(Placement, AFreeMoveIntoAWallEndsOnItsSurface)
{
    services.wallAt = 5.0f; // at x' = lot y 5
    EVec3 start(16.0f, 3.0f * 16.0f, 0.0f);
    EVec3 end(16.0f, 6.0f * 16.0f, 0.0f);
    EXPECT_TRUE(animator->CheckCollision(start, end));
    // The wall is at tile 5 and the move stops 0.45 of a tile before it: 16 * 4.55 = 72.8. The end
    // point is changed in place, and only along the direction that was blocked.
    EXPECT_FLOAT_EQ(end.y, 16.0f * (5.0f - 0.45f));
    EXPECT_FLOAT_EQ(end.x, 16.0f);
    EXPECT_EQ(services.environmentTests, 2) << "a sliding test, then one without";

    // With no wall in the way the end point must come back exactly as it was given.
    services.wallAt = -1.0f;
    EVec3 free(16.0f, 6.0f * 16.0f, 0.0f);
    EXPECT_FALSE(animator->CheckCollision(start, free));
    EXPECT_EQ(free, EVec3(16.0f, 6.0f * 16.0f, 0.0f));
}

TEST_F(Placement, WithoutAWindowOrWallsNothingOccludes)
{
    EVec3 centre(1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(animator->IsTavOccluded(nullptr, centre));
    E3DWindow main;
    main.SetLookAt(EVec3(10.0f, 1.0f, 2.0f), EVec3(0.0f, 1.0f, 2.0f), EVec3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(animator->IsTavOccluded(&main, centre));
    // The centre is passed by reference and its z comes back as 2 instead of 0, so a caller that
    // still needs the original point has to keep a copy.
    EXPECT_EQ(centre.z, 2.0f) << "the test looks at the person's chest";
}

} // namespace
