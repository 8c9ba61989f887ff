/*
 * Exercises the base interactor and the free functions around it: stories, the world border,
 * pointer and stick axes, grid snapping, client notification, cursor moves, selection radius and
 * camera filter. InteractorTest installs its services, layout and host as globals before a test
 * and withdraws them in the opposite order, because they are its own members. CursorMoveTest needs
 * just a camera and the global frame time, which it saves and puts back. The tests of
 * InteractorBaseTest run without a world or a host. Many tests walk a table of cases and print the
 * failing row with the mismatch.
 */
#include "interactors/core/Interactor.h"

#include "engine/core/EEngine.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/interactors/core/TestInteractor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;

// Replaces just the two size queries. The border test depends on these numbers: its outermost
// inside positions are x = 19 and y = 15, one less than the width and the height.
class WorldOf20x16 : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 20; }
    int GetWorldLayoutHeight() const override { return 16; }
};

// A 20 x 16 world with one three-story player lot.
class InteractorTest : public testing::Test
{
protected:
    // The services and the layout are installed before CreateTheWorld, so the world is created
    // with both in place. The host comes last and is the first to go in TearDown.
    void SetUp() override
    {
        SetWorldServices(&services);
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 2.0f, 10.0f, 10.0f));
        // Index 0 is the lot just added. Its three stories set the limits the tests use: story 4
        // is refused and story 5 clamps to 3.
        layout.GetLogicalLotFromIndex(0)->InitTileDataSet(3);
        // From here the lot is named by the 1 it was built with, not by its index 0.
        layout.SetActiveLogicalLot(1);
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
        SetInteractorHost(&host);
    }
    // The globals were given addresses of this fixture's members, so each is withdrawn here,
    // before the members are destroyed. The world goes while the layout and the services are still
    // installed.
    void TearDown() override
    {
        SetInteractorHost(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }

    WorldOf20x16 services;
    LotsLayout layout;
    testsupport::RecordingInteractorHost host;
    testsupport::TestInteractor interactor;
};

TEST_F(InteractorTest, ClampActualStoryKeepsTheStoryOnTheLot)
{
    // Each row is the story set and the story expected after the clamp. Values below the ground
    // story rise to 1, 5 drops to the top story 3, and stories 1 to 3 pass unchanged.
    const int cases[][2] = {{0, 1}, {-2, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    for (const auto& c : cases)
    {
        interactor.SetActualStory(c[0]);
        interactor.ClampActualStoryToLot();
        EXPECT_EQ(interactor.GetActualStory(), c[1]) << c[0];
    }
}

TEST_F(InteractorTest, StoryChangeOffTheLotPlaysTheRefusalAndKeepsStoryAndHeight)
{
    // The height of 7 serves as a marker: a refused change has to leave it alone, while the
    // accepted change further down replaces it.
    interactor.SetPosition(EVec3(4.5f, 4.5f, 7.0f));
    // One story just below the lot, one negative and one just above its third story. Each has to
    // be refused with one sound of its own, hence the three equal entries expected below.
    for (int story : {0, -1, 4})
        interactor.OnChangeStory(story);
    EXPECT_EQ(interactor.GetActualStory(), 1);
    EXPECT_EQ(interactor.GetPosition().z, 7.0f);
    EXPECT_EQ(host.sounds, (std::vector<std::string>(3, "UI_OUT_OF_BOUNDS")));

    // An accepted change moves the height to that of the new story and plays nothing, so the sound
    // count stays at the three refusals.
    interactor.OnChangeStory(2);
    EXPECT_EQ(interactor.GetActualStory(), 2);
    EXPECT_EQ(interactor.GetPosition().z, GetElevatedHeightOfStory(interactor));
    EXPECT_EQ(host.sounds.size(), 3u);
}

// Positions in the outermost ring of tiles count as outside, but the limits themselves are inside:
// with a width of 20, x = 1.0 and x = 19.0 are in while 0.5 and 19.5 are out. With a height of 16,
// y = 15.0 is in and 15.1 is out.
TEST_F(InteractorTest, PositionOutsideWorldIncludesTheBorderTile)
{
    const struct
    {
        EVec3 at;
        bool outside;
    } cases[] = {{{0.5f, 5, 0}, true}, {{1.0f, 5, 0}, false},  {{19.0f, 5, 0}, false}, {{19.5f, 5, 0}, true},
                 {{5, 0.9f, 0}, true}, {{5, 15.0f, 0}, false}, {{5, 15.1f, 0}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPosOutsideWorld(c.at), c.outside) << c.at.x << "," << c.at.y;
}

// Commands 29 and 30 feed the pointer's x and y, and 7 the x of the move stick. Each release must
// clear its own axis, so the others are given distinct non-zero values first.
TEST(InteractorBaseTest, ReleasingAPointerAxisZeroesOnlyThatAxis)
{
    testsupport::TestInteractor interactor;
    interactor.OnCommandUpdate(29, 0.4f);
    interactor.OnCommandUpdate(30, -0.6f);
    interactor.OnCommandUpdate(7, 0.5f);
    interactor.OnCommandReleased(29);
    EXPECT_EQ(interactor.GetPointerX(), 0.0f);
    EXPECT_EQ(interactor.GetPointerY(), -0.6f);
    EXPECT_EQ(interactor.GetMoveStick().x, 0.5f);
    interactor.OnCommandReleased(7);
    EXPECT_EQ(interactor.GetMoveStick().x, 0.0f);
}

// The point (3.7, 5.2) lies in tile (3, 5). The corner snap rounds to the nearest corner, (4, 5),
// but the second-axis edge snap takes x down to 3.0, the low edge of the tile, and centres y at
// 5.5.
TEST(InteractorBaseTest, SnapTypesPlaceTheCursorOnTheGrid)
{
    const struct
    {
        IMSnapType type;
        EVec3 want;
    } cases[] = {{kSnapNone, {3.7f, 5.2f, 2}},
                 {kSnapTileCentre, {3.5f, 5.5f, 2}},
                 {kSnapGridCorner, {4.0f, 5.0f, 2}},
                 {kSnapEdgeSecondAxis, {3.0f, 5.5f, 2}},
                 {kSnapEdgeFirstAxis, {3.5f, 5.0f, 2}}};
    for (const auto& c : cases)
    {
        // The result goes to a separate vector, so even kSnapNone has to write all three
        // coordinates, the height included.
        EVec3 out;
        SnapPositionToTile(EVec3(3.7f, 5.2f, 2.0f), out, c.type);
        EXPECT_FLOAT_EQ(out.x, c.want.x) << c.type;
        EXPECT_FLOAT_EQ(out.y, c.want.y) << c.type;
        EXPECT_EQ(out.z, 2.0f) << c.type;
    }
}

// Depends on the camera manager holding no camera, which is why the tests below that set one put
// the former one back.
TEST(InteractorBaseTest, WithoutACameraTheSelectionRadiusIsZeroAndInputIsBlocked)
{
    testsupport::TestInteractor interactor;
    EXPECT_EQ(interactor.GetSelectionRadius(), 0.0f);
    EXPECT_TRUE(Interactor::BlockInteractorUpdate());
}

TEST(InteractorBaseTest, NotifyClientStampsStateAndClientWord)
{
    // Static storage lets the lambda write to it without a capture.
    static Interactor::CallbackData seen;
    Interactor::InteractorParams params;
    params.clientData = 0xBEEF;
    params.callback = [](const Interactor::CallbackData* data) { seen = *data; };
    Interactor::CallbackData data;
    // The data is handed over with neither field filled in here. The state has to come from the
    // first argument and the client word from the params.
    Interactor::NotifyClient(kNotifyToolStarted, data, params);
    EXPECT_EQ(seen.state, kNotifyToolStarted);
    EXPECT_EQ(seen.clientData, 0xBEEFu);
}

TEST_F(InteractorTest, StoryQueriesFindTheLotInTileOrder)
{
    // The lot covers tiles 2..12 along both axes of a 20 x 16 world: only a
    // point whose world y lies on it finds it.
    LotsLayout wide;
    wide.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 0.0f, 4.0f, 16.0f));
    wide.GetLogicalLotFromIndex(0)->InitTileDataSet(3);
    wide.SetPlayerLogicalLot(1);
    SetTownLayout(&wide);
    interactor.SetPosition(EVec3(10.0f, 3.0f, 0.0f));
    // The layout takes world y first: the interactor's point (10, 3) is asked for as (3, 10). In
    // the order (10, 3) it would miss this lot, which is narrow on one axis and long on the other.
    EXPECT_NE(wide.GetLogicalLotPtrFromPosition(EVec2(3.0f, 10.0f)), nullptr);
    EXPECT_EQ(wide.GetLogicalLotPtrFromPosition(EVec2(10.0f, 3.0f)), nullptr);
    // A height far above the lot makes the answer differ from the ground story. The check for more
    // than 1 keeps the equality before it from passing on a ground story alone.
    interactor.SetPosition(EVec3(10.0f, 3.0f, 1000.0f));
    EXPECT_EQ(GetStoryFromHeight(interactor), wide.GetLogicalLotFromIndex(0)->GetStoryFromHeight(1000.0f));
    EXPECT_GT(GetStoryFromHeight(interactor), 1);
}

// A camera looking along world +y from its eye, in ray mode, where it
// leaves the cursor wherever a move puts it.
class CursorMoveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Look(EVec3(0.0f, 1.0f, 0.0f));
        camera.SetMode(ETavsCam::Ray);
        savedDt = _dt;
    }
    void TearDown() override { _dt = savedDt; }
    // Puts the eye ten units behind the target and five above it. Looking along +y, the eye is at
    // (5, -5, 5) and the target at (5, 5, 0).
    void Look(const EVec3& along)
    {
        const EVec3 target(5.0f, 5.0f, 0.0f);
        camera.SetPos(target - along * 10.0f + EVec3(0.0f, 0.0f, 5.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
    }

    ETavsCam camera;
    // The frame time is a global that the smooth-move test overwrites, so SetUp keeps its value
    // here for TearDown.
    float savedDt = 0.0f;
};

// With corner snapping a move is a whole tile whatever the deflection, so a stick of -0.2 still
// goes from 3 to 2. With centre snapping it is 1.42 tiles along the stick's direction and then a
// snap: 2.3 becomes 3.72, and the centre of that tile is 3.5. A diagonal spreads the 1.42 over
// both axes, about one tile each, so (2.3, 4.7) reaches (3.5, 5.5).
TEST_F(CursorMoveTest, OneTileMovesStepByTheStickTurnedWithTheCamera)
{
    const float c30 = std::cos(0.5236f);
    const float s30 = std::sin(0.5236f);
    const struct
    {
        const char* name;
        EVec3 along;
        EVec2 stick;
        IMSnapType type;
        EVec3 from;
        EVec2 want;
    } cases[] = {
        {"corners: 30 degrees off an axis moves both", {0, 1, 0}, {c30, s30}, kSnapGridCorner, {3.2f, 4.9f, 0}, {4, 6}},
        {"corners: straight along x", {0, 1, 0}, {1, 0}, kSnapGridCorner, {3.0f, 5.0f, 0}, {4, 5}},
        {"corners: a small stick still takes a whole tile", {0, 1, 0}, {-0.2f, 0}, kSnapGridCorner, {3, 5, 0}, {2, 5}},
        {"corners: a camera looking along +x turns the stick", {1, 0, 0}, {1, 0}, kSnapGridCorner, {3, 5, 0}, {3, 4}},
        {"centres: 1.42 tiles then the centre again",
         {0, 1, 0},
         {1, 0},
         kSnapTileCentre,
         {2.3f, 4.7f, 0},
         {3.5f, 4.5f}},
        {"centres: a diagonal reaches the next diagonal tile",
         {0, 1, 0},
         {1, 1},
         kSnapTileCentre,
         {2.3f, 4.7f, 0},
         {3.5f, 5.5f}},
        {"edges only snap", {0, 1, 0}, {1, 0}, kSnapEdgeSecondAxis, {2.3f, 4.7f, 0}, {2.0f, 4.5f}},
        {"no snap leaves the cursor", {0, 1, 0}, {1, 0}, kSnapNone, {2.3f, 4.7f, 0}, {2.3f, 4.7f}},
    };
    for (const auto& c : cases)
    {
        // Set again for each row, since one row turns the camera to look along +x, where a stick
        // to the right means -y.
        Look(c.along);
        // The move changes the cursor and takes the stick by a modifiable argument, so both are
        // copied out of the constant row.
        EVec3 cursor = c.from;
        EVec2 stick = c.stick;
        MoveCursorOneTileAlongCameraTargetVector(cursor, stick, &camera, c.type);
        EXPECT_NEAR(cursor.x, c.want.x, 1e-4f) << c.name;
        EXPECT_NEAR(cursor.y, c.want.y, 1e-4f) << c.name;
    }
}

// The distance is the squared stick, with its sign kept, times speed times frame time. At speed 4
// a full stick for 0.05 s gives 0.2, and a stick of -0.5 gives -0.25 * 4 * 0.05 = -0.05. A frame
// of 0.5 s is cut to 0.1 s, which gives 0.4. The squared stick is also written back to the caller.
TEST_F(CursorMoveTest, SmoothMovesSquareTheStickAndTakeAtMostATenthOfASecond)
{
    const struct
    {
        const char* name;
        EVec2 stick;
        float dt;
        EVec2 want;
        EVec2 squared;
    } cases[] = {
        {"a full stick for 0.05 s", {1, 0}, 0.05f, {5.2f, 5.0f}, {1, 0}},
        {"a half stick moves a quarter as far", {0, -0.5f}, 0.05f, {5.0f, 4.95f}, {0, -0.25f}},
        {"a long frame counts as 0.1 s", {1, 0}, 0.5f, {5.4f, 5.0f}, {1, 0}},
        {"a centred stick changes nothing", {0, 0}, 0.05f, {5.0f, 5.0f}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        _dt = c.dt;
        EVec3 cursor(5.0f, 5.0f, 1.0f);
        EVec2 stick = c.stick;
        MoveCursorAlongCameraTargetVector(cursor, stick, &camera, 4.0f);
        EXPECT_NEAR(cursor.x, c.want.x, 1e-4f) << c.name;
        EXPECT_NEAR(cursor.y, c.want.y, 1e-4f) << c.name;
        EXPECT_EQ(cursor.z, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(stick.x, c.squared.x) << c.name;
        EXPECT_FLOAT_EQ(stick.y, c.squared.y) << c.name;
    }
    EVec3 cursor(5.0f, 5.0f, 0.0f);
    EVec2 stick(1.0f, 0.0f);
    // The frame time is still 0.05 s from the last row, so with a camera this stick would have
    // moved x to 5.2.
    MoveCursorAlongCameraTargetVector(cursor, stick, nullptr, 4.0f);
    EXPECT_EQ(cursor.x, 5.0f) << "without a camera nothing moves";
}

// The radius runs in a straight line from 0.35 at the smallest zoom to 1.0 at the largest, so
// halfway gives 0.35 + 0.65 / 2 = 0.675. Asking for twice the largest zoom still gives 1.0.
TEST_F(CursorMoveTest, SelectionRadiusGrowsWithTheFirstCamerasZoom)
{
    CameraManager& cameras = *CameraManager::GetSingleton();
    // The manager is shared by all tests in the process, so its former camera is kept and put back
    // at the end.
    ETavsCam* before = cameras.GetCamera();
    cameras.SetCamera(&camera);
    const TavsCameraParameters& params = *camera.GetParamsRecord();
    testsupport::TestInteractor interactor;
    const float min = params.GetMinZoom();
    const float max = params.GetMaxZoom();
    const struct
    {
        float zoom;
        float radius;
    } cases[] = {{min, 0.35f}, {max, 1.0f}, {(min + max) * 0.5f, 0.675f}, {max * 2.0f, 1.0f}};
    for (const auto& c : cases)
    {
        camera.SetZoom(c.zoom);
        EXPECT_NEAR(interactor.GetSelectionRadius(), c.radius, 1e-5f) << c.zoom;
    }
    cameras.SetCamera(before);
}

TEST_F(CursorMoveTest, CameraFilterNeedsTheManagersSessionForThePlayer)
{
    CameraManager& cameras = *CameraManager::GetSingleton();
    ETavsCam* before = cameras.GetCamera();
    cameras.SetCamera(&camera);
    // A known starting value: after the refused calls below the filter id must still be 0.
    camera.SetControllerFilterId(0);
    EXPECT_FALSE(SetCameraFilter(0)) << "no manager yet";
    InteractorManager::InteractorParams params{1, 2};
    InteractorManager::GetSingleton()->Initialize(params);
    EXPECT_FALSE(SetCameraFilter(1)) << "one player: no session for the second";
    EXPECT_FALSE(ClearCameraFilter(-1));
    EXPECT_EQ(camera.GetControllerFilterId(), 0u);
    // Player 0 has a session by now, so the missing camera is what makes the next call fail.
    cameras.SetCamera(nullptr);
    EXPECT_FALSE(SetCameraFilter(0)) << "no camera";
    // Removes the manager again, so a later test also begins without one, and then gives back the
    // former camera.
    InteractorManager::DestroySingleton();
    cameras.SetCamera(before);
}
