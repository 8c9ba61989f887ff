/*
 * Drives two ray-manipulator tools over one small lot and checks the blueprint camera, the
 * placement grid, stick movement and the floor ray. The blueprint flags, the grid and the object
 * in hand are reached through static calls, so what one tool sets the other sees. Asking for
 * blueprint mode and applying it are separate steps: the flag is set first, and the camera follows
 * when a tool updates its camera mode. Movement tests feed commands to a tool, run one update and
 * then read the position, arrow or camera target. The expected values come from the lot's bound,
 * which runs from 3 to 13 on both world axes.
 */
#include "interactors/build/BlueprintInteractor.h"
#include "interactors/build/RayManipulator.h"

#include "engine/core/EEngine.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace InteractorModule;
using buildlot::BuildLot;

namespace
{

// A tool of the ray manipulator's own, that may say it holds an object.
class Tool : public RayManipulator
{
public:
    Tool() : RayManipulator(kBuildBuyDefaultManipulator) {}
    void OnCreate() override {}
    void OnDestroy() override {}
    void OnStart(const InteractorParams*) override {}
    void OnStop() override {}
    void PreDraw(InteractorVisualizer&) override {}
    void Draw(InteractorVisualizer&) override {}
    EVec3 GetObjectPos() const override { return GetRayIntersectPos(); }
    bool HasObjectInHand() const override { return holding; }
    // Writes the position directly, with no ray and no clamp, so a test can start the tool outside
    // the lot and see what Update makes of it.
    void Place(const EVec3& p) { position_ = p; }

    // Answers HasObjectInHand, which decides how a stick moves the view: the pan when false, the
    // glide towards the object when true.
    bool holding = false;
};

// The lot, a camera over its middle and a frame time.
class Blueprint : public BuildLot
{
protected:
    // Saves the global frame time and a copy of the camera's parameter record before changing
    // anything. The camera ends up at (8, -2, 8) looking at (8, 8, 0), and both tools get this
    // same camera, so one tool can take over a view the other has altered.
    Blueprint()
    {
        savedDt_ = _dt;
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        const EVec3 target(8.0f, 8.0f, 0.0f);
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.SetMode(ETavsCam::Ray);
        camera.UpdateWin();
        tool.SetCamera(&camera);
        other.SetCamera(&camera);
    }
    // The body runs before the members are destroyed, so the camera's record can still be reached
    // here.
    ~Blueprint() override
    {
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
    }

    ETavsCam camera;
    Tool tool;
    Tool other;

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
};

TEST_F(Blueprint, LeavingRestoresTheCameraOfTheFirstEntryButNotItsRotation)
{
    // A reference to the live record, not a copy: later reads of the zoom limit show what entering
    // and leaving blueprint mode did to it.
    TavsCameraParameters& params = *camera.GetParamsRecord();
    params.m_maxZoom = 30.0f;
    camera.SetTilt(35.0f);
    camera.SetRotAng(100.0f);
    // A unit vector (0.36 + 0.64 = 1) that differs from the straight up set later, so a restored
    // up can be told from one left behind.
    const EVec3 up(0.0f, 0.6f, 0.8f);
    camera.SetUp(up);

    BlueprintInteractor::SetBlueprintMode(true);
    tool.UpdateCameraMode(false);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Blueprint);
    EXPECT_EQ(params.m_maxZoom, BlueprintInteractor::kBlueprintMaxZoom);
    EXPECT_EQ(camera.GetTilt(), BlueprintInteractor::kBlueprintTilt);
    EXPECT_EQ(camera.GetRotAng(), 90.0f) << "aligned to the nearest world axis below";

    // The player tilts and turns the view, then switches tools.
    camera.SetTilt(60.0f);
    // Tilt 60 and this up belong to the blueprint view and must be gone after leaving; the
    // rotation of 180 set next must survive.
    camera.SetUp(EVec3(0.0f, 0.0f, 1.0f));
    camera.SetRotAng(180.0f);
    // The outgoing tool marks the change before the incoming one reapplies the mode, and
    // reapplying clears the mark. The camera saved at the first entry must not be overwritten
    // here, or leaving would give back a blueprint tilt instead of 35.
    tool.SetBlueprintModeInteractorChanging();
    other.CheckAndReapplyBlueprintMode();
    EXPECT_TRUE(BlueprintInteractor::GetIsBlueprintModeEnabled());
    EXPECT_FALSE(BlueprintInteractor::m_blueprintModeChangeInteractor);

    BlueprintInteractor::SetBlueprintMode(false);
    // The leave runs on the second tool although the first made the entry, so the saved camera
    // cannot belong to a single tool.
    other.UpdateCameraMode(false);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Ray);
    EXPECT_EQ(params.m_maxZoom, 30.0f);
    EXPECT_EQ(camera.GetTilt(), 35.0f);
    EXPECT_EQ(camera.GetUp().y, up.y);
    EXPECT_EQ(camera.GetUp().z, up.z);
    EXPECT_EQ(camera.GetRotAng(), 180.0f) << "the rotation stays as the player left it";
}

// A tool's start forces the camera's mode: with blueprint mode off it
// leaves a blueprint mode never entered, and the camera keeps its own up,
// tilt and zoom limit (restored from nothing, the up vector was zero and
// every ray through the view the same); started with blueprint mode on, the
// entry saves the camera, and leaving gives it back.
TEST_F(Blueprint, AForcedStartRestoresOnlyACameraItSaved)
{
    TavsCameraParameters& params = *camera.GetParamsRecord();
    params.m_maxZoom = 30.0f;
    camera.SetTilt(35.0f);
    const EVec3 up(0.0f, 0.6f, 0.8f);
    camera.SetUp(up);
    auto expectOwnCamera = [&](const char* when) {
        EXPECT_EQ(camera.GetMode(), ETavsCam::Ray) << when;
        EXPECT_EQ(params.m_maxZoom, 30.0f) << when;
        EXPECT_EQ(camera.GetTilt(), 35.0f) << when;
        EXPECT_EQ(camera.GetUp().y, up.y) << when;
        EXPECT_EQ(camera.GetUp().z, up.z) << when;
    };

    BlueprintInteractor::SetBlueprintMode(false);
    // The argument forces the mode to be applied even though the flag has not changed. Nothing has
    // been saved at this point, so there is nothing to restore.
    tool.UpdateCameraMode(true);
    expectOwnCamera("a forced start without blueprint mode");

    BlueprintInteractor::SetBlueprintMode(true);
    other.UpdateCameraMode(true);
    EXPECT_EQ(camera.GetTilt(), BlueprintInteractor::kBlueprintTilt);
    BlueprintInteractor::SetBlueprintMode(false);
    other.UpdateCameraMode(false);
    expectOwnCamera("leaving a blueprint mode a forced start entered");
    BlueprintInteractor::ResetBlueprintState();
}

// Quitting is a static call that is given no camera: it clears the request and the pending tool
// change, while the view keeps its blueprint mode and tilt.
TEST_F(Blueprint, QuittingBuildModeClearsTheFlagsAndLeavesTheCamera)
{
    BlueprintInteractor::SetBlueprintMode(true);
    tool.UpdateCameraMode(false);
    tool.SetBlueprintModeInteractorChanging();
    BlueprintInteractor::BlueprintNotifyQuittingBuildbuy();
    EXPECT_FALSE(BlueprintInteractor::m_blueprintMode);
    EXPECT_FALSE(BlueprintInteractor::m_lastBlueprintMode);
    EXPECT_FALSE(BlueprintInteractor::m_blueprintModeChangeInteractor);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Blueprint);
    EXPECT_EQ(camera.GetTilt(), BlueprintInteractor::kBlueprintTilt);
}

TEST_F(Blueprint, GridSegmentsCoverTheBoundInPiecesOf64)
{
    // One segment spans at most 63 units between its first and last coordinate, so a width of 63
    // fits one column and 64 needs a second. In the last case 0.5 to 129.9 becomes 0 to 129, which
    // takes three columns, and a height of 64.5 becomes 64, which takes two rows.
    const struct
    {
        const char* name;
        EBound3 bound;
        int columns;
        int rows;
        int lastX1;
        int lastY1;
    } cases[] = {
        {"width 64", EBound3(EVec3(2.0f, 3.0f, 0.0f), EVec3(66.0f, 13.0f, 0.0f)), 2, 1, 66, 13},
        {"width 63", EBound3(EVec3(2.0f, 3.0f, 0.0f), EVec3(65.0f, 13.0f, 0.0f)), 1, 1, 65, 13},
        {"fractions truncate", EBound3(EVec3(0.5f, 0.0f, 0.0f), EVec3(129.9f, 64.5f, 0.0f)), 3, 2, 129, 64},
    };
    for (const auto& c : cases)
    {
        BluePrintGrid grid(c.bound);
        EXPECT_EQ(grid.GetColumns(), c.columns) << c.name;
        EXPECT_EQ(grid.GetRows(), c.rows) << c.name;
        // Stops the test on a wrong count, because the next line uses the count as an index.
        ASSERT_EQ(grid.GetSegmentCount(), c.columns * c.rows) << c.name;
        // The last segment holds the far corner, so its end must meet the bound's truncated
        // maximum on both axes.
        const GridSegment& last = grid.GetSegment(grid.GetSegmentCount() - 1);
        EXPECT_EQ(last.x1, c.lastX1) << c.name;
        EXPECT_EQ(last.y1, c.lastY1) << c.name;
        EXPECT_EQ(grid.GetSegment(0).x1 - grid.GetSegment(0).x0, std::min(63, c.lastX1 - grid.GetSegment(0).x0))
            << c.name;
    }
}

// The grid's texels over the 10 x 10 bound inside the lot's edge, a row a
// world y: '.' where the object in hand may go, '#' where it may not.
std::string GridPicture(const BluePrintGrid& grid)
{
    // Reads segment 0 alone, so the grid must consist of one segment. The first text line is the
    // lowest world y.
    std::string out;
    const GridSegment& s = grid.GetSegment(0);
    for (int v = s.y0; v < s.y1; ++v)
    {
        for (int u = s.x0; u < s.x1; ++u)
        {
            // Rows are kSide texels apart however narrow the segment is. With x0 and y0 at 3,
            // world (5, 9) is row 6, column 2, at index 6 * kSide + 2.
            const std::uint32_t texel =
                s.texels[static_cast<std::size_t>((v - s.y0) * GridSegment::kSide + (u - s.x0))];
            out += texel == BluePrintGrid::GetPaletteEntry(0) ? '.' : '#';
        }
        out += '\n';
    }
    return out;
}

TEST_F(Blueprint, GridTexelsShowWhereTheObjectInHandMayGo)
{
    // Two tiles no tool may edit, at world (5, 9) and (6, 9).
    GetFixedWorld()->SetFlags(CTilePt(9, 5, 1), 0x20);
    // CTilePt takes world y first, so this is x 6, y 9. Less the bound's minimum of 3 it lands in
    // column 3 of row 6, the second '#' in the chair's picture.
    GetFixedWorld()->SetFlags(CTilePt(9, 6, 1), 0x20);
    tool.EnableShowGrid(true);
    BluePrintGrid* grid = Interactor::GetBluePrintGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSegmentCount(), 1);

    cXObject* chair = Make(buildlot::kChair);
    BluePrintGrid::SetObjectInHand(chair);
    grid->BuildTextures();
    EXPECT_EQ(GridPicture(*grid), "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..##......\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n");
    // Building the textures uses up the pending change that setting the object raised.
    EXPECT_FALSE(BluePrintGrid::HasGridModeChanged());

    // Floor tiles need buildable ground: only the room's.
    BluePrintGrid::SetObjectInHand(Make(buildlot::kFloorTile));
    // The open patch is columns and rows 1 to 4, which is world tiles 4 to 7 on each axis.
    grid->BuildTextures();
    EXPECT_EQ(GridPicture(*grid), "##########\n"
                                  "#....#####\n"
                                  "#....#####\n"
                                  "#....#####\n"
                                  "#....#####\n"
                                  "##########\n"
                                  "##########\n"
                                  "##########\n"
                                  "##########\n"
                                  "##########\n");
    tool.EnableShowGrid(false);
    EXPECT_EQ(Interactor::GetBluePrintGrid(), nullptr);
}

TEST_F(Blueprint, TheGridIsRebuiltOnlyAfterANewObjectInHand)
{
    tool.EnableShowGrid(true);
    BluePrintGrid* grid = Interactor::GetBluePrintGrid();
    BluePrintGrid::SetObjectInHand(Make(buildlot::kChair));
    grid->BuildTextures();
    // Tile (3, 3) is the bound's lowest corner, the first character of the picture.
    GetFixedWorld()->SetFlags(CTilePt(3, 3, 1), 0x20);
    grid->BuildTextures();
    EXPECT_EQ(GridPicture(*grid)[0], '.') << "unchanged until the object in hand changes";
    // Setting the same object again still counts as a change, which is how a caller gets the grid
    // to take in altered tiles.
    BluePrintGrid::SetObjectInHand(BluePrintGrid::GetObjectInHand());
    grid->BuildTextures();
    EXPECT_EQ(GridPicture(*grid)[0], '#');
}

TEST_F(Blueprint, AStickOfExactlyTwentyStepsOneWholeTile)
{
    const struct
    {
        float stick;
        bool wholeTile;
    } cases[] = {{20.0f, true}, {-20.0f, true}, {19.9f, false}, {-19.9f, false}};
    for (const auto& c : cases)
    {
        // A tile's centre: a whole step of either sign ends at 9.5 or 7.5 and keeps the fraction
        // at 0.5, which the checks below rely on.
        const EVec3 start(8.5f, 8.5f, 0.0f);
        tool.Place(start);
        tool.OnCommandUpdate(7, c.stick);
        tool.OnCommandUpdate(29, -2000.0f);
        tool.Update(1.0f / 60.0f);
        // Releases the stick so that its value does not carry into the next case.
        tool.OnCommandReleased(7);
        const EVec3 moved = tool.GetPosition() - start;
        const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y);
        if (c.wholeTile)
        {
            EXPECT_NEAR(distance, std::sqrt(2.0f), 1e-4f) << c.stick << ": a diagonal stick, one tile each way";
            EXPECT_EQ(std::fmod(tool.GetPosition().x, 1.0f), 0.5f) << c.stick;
        }
        else
        {
            EXPECT_GT(distance, 0.0f) << c.stick;
            EXPECT_NE(std::fmod(tool.GetPosition().x, 1.0f), 0.5f) << c.stick << ": not snapped to a tile";
        }
    }
}

TEST_F(Blueprint, OffScreenWithAnObjectInHandTheArrowSitsMidScreen)
{
    tool.SetNewArrowPosition(EVec2(100.0f, 50.0f));
    tool.OnCommandUpdate(29, -1000.0f);
    tool.holding = true;
    tool.Update(1.0f / 60.0f);
    EXPECT_EQ(tool.GetArrowPixels().x, 320.0f);
    EXPECT_EQ(tool.GetArrowPixels().y, 224.0f);
    // The pointer is far beyond the edge, yet with an object in hand that must not start an edge
    // pan.
    EXPECT_EQ(tool.GetEdgePan().x, 0.0f);
    EXPECT_EQ(host.cursorX, 320);
    EXPECT_EQ(host.cursorY, 224);
}

// Build/buy pauses the simulator, so its tools are updated with a game
// frame time of 0; the stick must move the view all the same: the pan with
// the pointer on screen, the glide towards an object in hand.
TEST_F(Blueprint, WithTheGameTimeStoppedTheStickStillMovesTheView)
{
    struct Case
    {
        const char* what;
        bool holding;
        float pointerX;
    } cases[] = {{"the pan", false, 0.2f}, {"the glide", true, -2000.0f}};
    for (const auto& c : cases)
    {
        const EVec3 start(8.0f, 8.0f, 0.0f);
        camera.SetTarget(start);
        tool.Place(EVec3(10.5f, 10.5f, 0.0f));
        tool.holding = c.holding;
        tool.OnCommandUpdate(29, c.pointerX);
        tool.OnCommandUpdate(30, 0.1f);
        tool.OnCommandUpdate(7, 0.8f);
        // The argument is the stopped game time, while the global _dt is still 1/60; the view has
        // to take its movement from the latter.
        tool.Update(0.0f);
        tool.OnCommandReleased(7);
        const EVec3 moved = camera.GetTarget() - start;
        EXPECT_GT(moved.x * moved.x + moved.y * moved.y, 1e-4f) << c.what;
        // With the global frame time at zero as well, the same stick must leave the target exactly
        // where it was.
        _dt = 0.0f;
        const EVec3 before = camera.GetTarget();
        tool.OnCommandUpdate(7, 0.8f);
        tool.Update(0.0f);
        tool.OnCommandReleased(7);
        EXPECT_EQ(camera.GetTarget().x, before.x) << c.what << ": no time, no move";
        // The next case needs a running frame time for its first check.
        _dt = 1.0f / 60.0f;
    }
}

// The upper edge is exclusive and the lower inclusive: x 40 ends between 12.999 and 13, so it
// still falls in tile 12, while y -3 ends at exactly 3.
TEST_F(Blueprint, TheCursorStaysStrictlyInsideTheLot)
{
    tool.Place(EVec3(40.0f, -3.0f, 0.0f));
    tool.OnCommandUpdate(29, -2000.0f);
    tool.Update(1.0f / 60.0f);
    const EBound3 bound = tool.GetBound();
    EXPECT_LT(tool.GetPosition().x, bound.max.x);
    EXPECT_GT(tool.GetPosition().x, bound.max.x - 0.001f);
    EXPECT_EQ(tool.GetPosition().y, bound.min.y);
}

TEST_F(Blueprint, TheBoundIsTheLotInWorldOrderDeflatedByATile)
{
    // The lot grid takes world y first: this lot is wider along world x.
    LotsLayout wide;
    // The lot covers y 2 to 10 and x 4 to 14; a tile off each side gives x 5 to 13 and y 3 to 9.
    wide.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 4.0f, 10.0f, 14.0f));
    wide.SetPlayerLogicalLot(1);
    SetTownLayout(&wide);
    EBound3 b = tool.GetBound();
    EXPECT_EQ(b.min.x, 5.0f);
    EXPECT_EQ(b.min.y, 3.0f);
    EXPECT_EQ(b.max.x, 13.0f);
    EXPECT_EQ(b.max.y, 9.0f);
    tool.SetDeflateBound(false);
    b = tool.GetBound();
    EXPECT_EQ(b.min.x, 4.0f);
    EXPECT_EQ(b.max.y, 10.0f);
    // Puts the fixture's layout back before the local one, registered by address, goes out of
    // scope.
    SetTownLayout(&layout);
}

TEST_F(Blueprint, ChargingTakesFromTheSelectedPersonsHouseholdOnly)
{
    tool.ChargeUser(300);
    EXPECT_EQ(family.GetFunds(), 1000) << "nobody selected";
    SelectPerson();
    tool.ChargeUser(300);
    EXPECT_EQ(family.GetFunds(), 700);
    // A charge is subtracted, so a negative one adds: 700 - (-50) = 750.
    tool.ChargeUser(-50);
    EXPECT_EQ(family.GetFunds(), 750) << "a refund";
}

} // namespace

namespace
{

// The ray from the camera through the arrow onto the floor of the story.
TEST_F(Blueprint, TheRayMeetsTheStorysFloorInsideTheLot)
{
    const struct
    {
        const char* name;
        EVec3 at;
        EVec3 hit;
    } cases[] = {
        {"on the lot", EVec3(8.0f, 8.0f, 0.0f), EVec3(8.0f, 8.0f, 0.0f)},
        {"off the lot, on the world: clamped to the lot", EVec3(15.0f, 8.0f, 0.0f), EVec3(13.0f, 8.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        // The small y offset keeps the view from being exactly vertical, where it would be
        // parallel to the up vector and leave the camera's sideways axis undefined.
        camera.SetPos(c.at + EVec3(0.0f, -0.01f, 12.0f), c.at, EVec3(0.0f, 0.0f, 1.0f));
        camera.UpdateWin();
        tool.ResetCursor();
        tool.CastRay();
        const EVec3 hit = tool.GetRayIntersectPos();
        // The arrow's pixel is not quite the window's middle.
        EXPECT_NEAR(hit.x, c.hit.x, 0.05f) << c.name;
        EXPECT_NEAR(hit.y, c.hit.y, 0.05f) << c.name;
        EXPECT_EQ(hit.z, 0.0f) << c.name << ": the story's inside height";
        // A hit that had to be clamped, from x 15 to 13, still counts as valid.
        EXPECT_TRUE(tool.CurrentHitPointisValid()) << c.name;
    }
}

TEST_F(Blueprint, ANewRayManipulatorHasNoValidHitYet)
{
    // No camera is set and no ray is cast, so both the invalid hit and the centred arrow must come
    // from construction. The arrow is held as a fraction of the window here, not in pixels.
    Tool fresh;
    EXPECT_FALSE(fresh.CurrentHitPointisValid());
    EXPECT_EQ(fresh.GetArrowPos().x, 0.5f);
    EXPECT_EQ(fresh.GetArrowPos().y, 0.5f);
}

} // namespace
