#include "tests/anim/person/PrimitiveFixture.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/services/WorldServices.h"
#include "tools/lot/LotText.h"

#include <cmath>

namespace
{

using animpersontest::AnimSpec;
using animpersontest::Id;
using animpersontest::Primitives;

constexpr float kPi = 3.14159265358979323846f;

// Flat ground everywhere.
class FlatGround : public WorldServices
{
public:
    bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& flags,
                           bool) const override
    {
        ++rays;
        if (from.z < 0.0f || from.z > maxDistance)
            return false;
        distance = from.z;
        flags = 0;
        return true;
    }
    int GetLotGroundSurfaceType(const EVec3&, float) const override { return 0; }
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }
    mutable int rays = 0;
};

FTilePt At(float tileX, float tileY)
{
    return FTilePt(static_cast<int>(tileX * 16.0f), static_cast<int>(tileY * 16.0f));
}

// A walk of one node: root still, its walker (node 1) 1.0 forward over 31
// frames, so 16 sixteenths a second.
const char* const kWalkText = "frames 31\nfps 30\nend loop\nradius 1\n"
                              "node\nrotation const 0 0 0 1\n"
                              "node\ntranslation keys bits 12\nkey 0 0 0 0\nkey 30 0 1 0\nend\n";
// A run whose walker barely moves: its speed is not measured.
const char* const kShuffleText = "frames 31\nfps 30\nend loop\nradius 1\n"
                                 "node\nrotation const 0 0 0 1\n"
                                 "node\ntranslation const 0 0.2 0\n";

// A lot of 12 by 16 tiles with one room from (2, 2) to (11, 12), flat, at 60
// frames a second.
class Routes : public Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        return {{"idle", 30, true, {}},       {"walk", 31, true, {}, false, kWalkText},
                {"run", 31, true, {}, false, kShuffleText},
                {"ghost_walk", 31, true, {}}, {"ghost_run", 31, true, {}},
                {"run_stop_l", 10, false, {}}, {"run_stop_r", 10, false, {}}};
    }
    void SetUp() override
    {
        SetWorldServices(&ground);
        cFixedWorld::CreateTheWorld();
        std::string error;
        auto data = lottext::Build("lot 12 16\n"
                                   "wall 1 2 2 11 2\nwall 1 2 12 11 12\nwall 1 2 2 2 12\nwall 1 11 2 11 12\n",
                                   error);
        ASSERT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(kLot, 0.0f, 0.0f, 12.0f, 16.0f);
        lot->SetTileDataSet(data);
        lot->GetRoomManager()->ComputeRooms();
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
        Primitives::SetUp();
        Table(GlobalSkillTables::kStandardShared, {{0, Id("idle")},
                                                   {20, Id("walk")},
                                                   {21, Id("run")},
                                                   {74, Id("ghost_walk")},
                                                   {73, Id("ghost_run")},
                                                   {49, Id("run_stop_l")},
                                                   {50, Id("run_stop_r")}});
        _dt = 1.0f / 60.0f;
        person->SetLevel(1);
        // A person stands on floors and on grass alike.
        person->SetData(kFieldPlacementFlags, 0x3);
        person->SetData(4, 0x1); // allowed heights: the floor
    }
    void TearDown() override
    {
        person->ClearRouteStack();
        Primitives::TearDown();
        SetTownLayout(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetWorldServices(nullptr);
    }
    // The person stands at the route's start facing `direction` and is
    // handed the route.
    void Begin(const std::vector<FTilePt>& points, short direction = 2)
    {
        person->SetData(kFieldDirection, direction);
        ASSERT_TRUE(person->Place(points[0], 1, nullptr, 0));
        animator->Teleport(EVec3(static_cast<float>(points[0].x), static_cast<float>(points[0].y), 0.0f));
        person->GetDestList().assign(points.begin(), points.end());
        const FTilePt goal = points.size() >= 2 ? points[points.size() - 2] : points[0];
        animator->BeginFollow(std::sqrt(static_cast<float>(goal.SquareDist(points[0]))) / 16.0f);
    }
    // Frames until the walk answers other than "still walking"; the modes
    // it passed through, in order.
    int Walk(int maxFrames = 2000)
    {
        modes.clear();
        frames = 0;
        int step = SAnimator::kStepMoved;
        while (step == SAnimator::kStepMoved && frames < maxFrames)
        {
            Frame();
            ++frames;
            if (modes.empty() || modes.back() != animator->GetFollowMode())
                modes.push_back(animator->GetFollowMode());
            step = animator->FollowOneStep();
        }
        return step;
    }
    static float Snap45(float angle) { return std::round(angle / (kPi / 4.0f)) * (kPi / 4.0f); }

    static constexpr short kLot = 4;
    FlatGround ground;
    LotsLayout layout;
    std::vector<int> modes;
    int frames = 0;
};

TEST_F(Routes, AShortRouteOnlyTurnsToTheFinalFacingSnappedToEighths)
{
    const FTilePt start = At(5.5f, 5.5f);
    const struct
    {
        const char* name;
        FTilePt facingPoint;
        short direction;
        float facing;
    } cases[] = {
        {"a quarter turn", FTilePt(start.x, start.y - 16), 2, kPi / 2.0f},
        {"32 degrees snaps to 45", FTilePt(start.x + 16, start.y - 10), 2, kPi / 4.0f},
        {"already facing", FTilePt(start.x + 16, start.y), 2, 0.0f},
        {"a facing point on the final position keeps the facing", start, 4, -kPi / 2.0f},
    };
    for (const auto& c : cases)
    {
        Begin({start, start, c.facingPoint}, c.direction);
        ASSERT_EQ(Walk(), SAnimator::kStepArrived) << c.name;
        EXPECT_EQ(std::find(modes.begin(), modes.end(), SAnimator2::kFollowMiddle), modes.end())
            << c.name << ": no walking";
        EXPECT_EQ(person->GetLocation(), start) << c.name;
        EXPECT_FLOAT_EQ(animator->GetFacing(), c.facing) << c.name;
        EXPECT_FLOAT_EQ(animator->GetFacing(), Snap45(animator->GetFacing())) << c.name;
        EXPECT_TRUE(animator->EndFollow()) << c.name;
    }
}

TEST_F(Routes, ALongerRouteWithItsFirstTwoPointsEqualWalksTowardsTheThirdAtOnce)
{
    const FTilePt start = At(4.5f, 5.5f);
    const FTilePt goal = At(8.5f, 5.5f);
    // Facing away from the goal: no turn in place is asked for the zero
    // first segment, so the walk starts on the first frame.
    Begin({start, start, goal, At(8.5f, 9.5f)}, 6);
    Frame();
    EXPECT_EQ(animator->GetFollowMode(), SAnimator2::kFollowMiddle);
    EXPECT_EQ(animator->GetRouteNodeIndex(), 2);
    EXPECT_GT(animator->GetPos().x, static_cast<float>(start.x));
    EXPECT_FALSE(animator->EndFollow()) << "ended while walking";
    EXPECT_TRUE(animator->EndFollow()) << "a second end finds the walk over";
}

TEST_F(Routes, AWalkKeepsTheStyleSpeedAndBrakesOntoItsLastPoint)
{
    const FTilePt start = At(3.5f, 5.5f);
    const FTilePt goal = At(6.5f, 5.5f);
    Begin({start, goal, At(6.5f, 4.5f)});
    float fastest = 0.0f;
    float lastSpeed = 0.0f;
    int step = SAnimator::kStepMoved;
    int walkingFrames = 0;
    for (int i = 0; i < 1000 && step == SAnimator::kStepMoved; ++i)
    {
        const float before = animator->GetPos().x;
        Frame();
        if (animator->GetFollowMode() == SAnimator2::kFollowMiddle)
        {
            ++walkingFrames;
            fastest = std::max(fastest, animator->GetUseSpeed());
            lastSpeed = animator->GetUseSpeed();
            // The simulation's object follows the walk along the route.
            EXPECT_NEAR(static_cast<float>(person->GetLocation().x), animator->GetPos().x, 0.5f);
            EXPECT_LE(animator->GetPos().x - before, fastest / 60.0f + 1e-3f);
        }
        step = animator->FollowOneStep();
    }
    ASSERT_EQ(step, SAnimator::kStepArrived);
    const float v = animator->MovementVelocityOfStyle(0);
    EXPECT_FLOAT_EQ(fastest, v);
    // 48 sixteenths at 28.8 a second take 100 frames, a few more to speed up.
    EXPECT_GE(walkingFrames, 100);
    EXPECT_LE(walkingFrames, 106);
    EXPECT_GT(lastSpeed, 0.0f);
    EXPECT_LT(lastSpeed, v) << "braked onto the point";
    EXPECT_EQ(person->GetLocation(), goal);
    EXPECT_FLOAT_EQ(animator->GetFacing(), kPi / 2.0f);
    EXPECT_EQ(person->GetDirection(), 0);
    EXPECT_TRUE(animator->EndFollow());
    EXPECT_EQ(animator->GetFollowStatus(), 0);
}

TEST_F(Routes, APointCloserThanTwoSixteenthsIsPassedWithoutMoving)
{
    const FTilePt start = At(5.5f, 5.5f);
    Begin({start, FTilePt(start.x + 1, start.y + 1), FTilePt(start.x + 1, start.y - 15)});
    // The first frame finds the ground under the teleported person.
    Frame();
    ground.rays = 0;
    ASSERT_EQ(Walk(), SAnimator::kStepArrived);
    EXPECT_NE(std::find(modes.begin(), modes.end(), SAnimator2::kFollowMiddle), modes.end());
    EXPECT_EQ(ground.rays, 0) << "no step was taken";
}

TEST_F(Routes, OffEveryLotThePersonIsPlacedWithoutATestUntilTheEnd)
{
    // A wall across the route's end off the lot: the end cannot be taken,
    // the way there can.
    const FTilePt start = At(14.5f, 3.5f);
    const FTilePt goal = At(16.5f, 3.5f);
    Begin({start, goal, At(17.5f, 3.5f)});
    ASSERT_EQ(Walk(), SAnimator::kStepArrived);
    EXPECT_EQ(person->GetLocation(), goal);
}

TEST_F(Routes, ARefusedFinalPlacementArrivesOnlyWithinAPersonsWidth)
{
    const struct
    {
        const char* name;
        float row;
        float offset;
        int answer;
    } cases[] = {
        {"5 sixteenths short arrives", 5.5f, 5.0f, SAnimator::kStepArrived},
        {"6 sixteenths short fails", 8.5f, 6.0f, SAnimator::kStepFailed},
    };
    for (const auto& c : cases)
    {
        const FTilePt goal = At(7.5f, c.row);
        Begin({At(5.5f, c.row), goal, At(8.5f, c.row)});
        ASSERT_EQ(Walk(), SAnimator::kStepArrived) << c.name;
        // The person may stand nowhere now; its animation is left short
        // of the final point.
        person->SetData(4, 0);
        animator->SetPos(static_cast<float>(goal.x) - c.offset, static_cast<float>(goal.y));
        EXPECT_EQ(animator->FollowOneStep(), c.answer) << c.name;
        EXPECT_TRUE(animator->EndFollow());
        person->SetData(4, 0x1);
    }
}

TEST_F(Routes, TwoRoutesThroughADoorKeepPaceAndSkipTheTurnInPlace)
{
    CTilePt tile(At(5.5f, 5.5f), 1);
    person->GetRouteStack().push_back(std::make_shared<XRoute>(person, &tile, false));
    person->GetRouteStack().push_back(std::make_shared<XRoute>(person, &tile, false));
    const FTilePt start = At(4.5f, 14.5f);
    const FTilePt door = At(6.5f, 14.5f);
    ASSERT_TRUE(person->Place(start, 1, nullptr, 0));
    animator->Teleport(EVec3(static_cast<float>(start.x), static_cast<float>(start.y), 0.0f));
    // The person counts as in the room while its route ends outside it:
    // the leg leads through the room's door.
    person->SetData(kFieldRoom, static_cast<short>(GetFixedWorld()->GetRoom(CTilePt(At(5.5f, 5.5f), 1))));
    ASSERT_NE(person->GetData(kFieldRoom), 0);
    person->GetDestList().assign({start, door, At(6.5f, 15.5f)});
    animator->BeginFollow(2.0f);
    EXPECT_EQ(animator->GetPortalMode(), 1);
    // At the door the walk keeps its full speed, even where it would keep
    // only some of it.
    person->SetData(9, 1);
    animator->SetRouteNodeIndex(1);
    animator->SetUseSpeed(animator->MovementVelocityOfStyle(0));
    const float v = animator->MovementVelocityOfStyle(0);
    EXPECT_FLOAT_EQ(animator->getUseSpeed(v, 0.1f, 0.5f, 1.0f / 60.0f), v);
    animator->SetRouteNodeIndex(0);
    ASSERT_EQ(Walk(), SAnimator::kStepArrived);
    EXPECT_TRUE(animator->EndFollow());
    EXPECT_EQ(animator->GetPortalMode(), 1) << "the door state stands for the next leg";
    // The next leg, outside: no turn in place even facing away.
    person->SetData(kFieldRoom, 0);
    person->SetData(kFieldDirection, 6);
    person->GetDestList().assign({door, At(8.5f, 14.5f), At(8.5f, 15.5f)});
    animator->BeginFollow(3.0f);
    EXPECT_EQ(animator->GetPortalMode(), 2);
    Frame();
    EXPECT_EQ(animator->GetFollowMode(), SAnimator2::kFollowMiddle) << "walked on at once";
    EXPECT_EQ(animator->GetPortalMode(), 0) << "walking ends the door state";
    EXPECT_FALSE(animator->EndFollow());
    EXPECT_EQ(animator->GetPortalMode(), 0);
}

} // namespace
