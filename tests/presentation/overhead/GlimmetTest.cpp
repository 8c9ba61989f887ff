// The selection marker: one update a frame, its scale with the zoom and
// the raise that keeps it from sinking, the fall that starts once, when it
// steps aside, its owner, its bob and its colour.
#include "presentation/overhead/Glimmet.h"
#include "engine/formats/graphics/ERModel.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/overhead/OverheadFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using namespace overheadtest;

// Puts the marker in a model world with a gem of known size. The services are a member, so they
// are installed before SetUp runs and stay installed until after TearDown.
class Marker : public modelworld::ModelWorld
{
protected:
    void SetUp() override
    {
        // The world comes first because AddModel puts the gem into it.
        ModelWorld::SetUp();
        // A box 3 high at model scale 0.5.
        mGem = AddModel(Glimmet::kModelName, Parts({"GEM"}, 0.5f));
        // The gem is registered by now, so the marker can find it under kModelName when it starts.
        Glimmet::StartupAll();
        mMarker = Glimmet::GetGlimmet();
    }
    void TearDown() override
    {
        // The marker goes before the world that holds the gem it shows.
        Glimmet::ShutdownAll();
        ModelWorld::TearDown();
    }

    // One frame of the interactors: target, update, and the frame's end.
    void Frame(const EVec3& target)
    {
        mMarker->SetTargetPos(&target);
        mMarker->Update(0);
        // Without this the next Update would count as a repeat within the same frame and leave the
        // marker where it is.
        mMarker->ClearFrameUpdateCount();
    }

    Services services;
    ERModel* mGem = nullptr;
    // Not owned by the fixture: Glimmet::ShutdownAll drops the marker, and the pointer must then
    // be fetched again.
    Glimmet* mMarker = nullptr;
};

// The second Update is counted but moves nothing, so the marker stays at (1, 2, 3) with a count of
// 2. Once the count is cleared, the next Update takes the target that was set in the meantime, (4,
// 5, 6).
TEST_F(Marker, MovesOnceAFrameWhoeverCallsIt)
{
    const EVec3 first(1.0f, 2.0f, 3.0f);
    const EVec3 second(4.0f, 5.0f, 6.0f);
    mMarker->SetTargetPos(&first);
    mMarker->Update(0);
    mMarker->SetTargetPos(&second);
    mMarker->Update(1);
    EXPECT_EQ(mMarker->GetPosition(), first);
    EXPECT_EQ(mMarker->GetFrameUpdates(), 2);
    mMarker->ClearFrameUpdateCount();
    mMarker->Update(0);
    EXPECT_EQ(mMarker->GetPosition(), second);
}

// The ratio and the director flag go in through the services; the scale is what the marker must
// show after one frame.
struct Zoom
{
    const char* name;
    float ratio;
    bool director;
    float scale;
};

class Zooms : public Marker, public testing::WithParamInterface<Zoom>
{
};

// The raise is half of the height the gem gains. At the farthest zoom the box of 3 at model scale
// 0.5 is 1.5 high, gains 1.5 * 1.25 = 1.875 and is raised by 0.9375. At scale 1 there is no raise.
TEST_P(Zooms, ScaleTheGemAndRaiseItByItsGrowth)
{
    const Zoom& zoom = GetParam();
    services.zoom = zoom.ratio;
    services.director = zoom.director;
    const EVec3 at(1.0f, 2.0f, 3.0f);
    Frame(at);
    EXPECT_FLOAT_EQ(mMarker->GetScale(), zoom.scale);
    const float box = mGem->GetBound().max.z - mGem->GetBound().min.z;
    // Pins the height that the raise is worked out from, so that a changed test model stops the
    // test here and not in the matrix checks.
    ASSERT_FLOAT_EQ(box, 3.0f);
    const float raise = zoom.scale > 1.0f ? 0.5f * 0.5f * box * (zoom.scale - 1.0f) : 0.0f;
    // Row 3 holds the translation and the diagonal holds the scale: at the farthest zoom m[2][2]
    // is 2.25 * 0.5 = 1.125.
    const EMat4& m = mMarker->GetModel()->GetMatrix();
    EXPECT_FLOAT_EQ(m.m[3][2], at.z + Glimmet::s_glimmetParms.m_baseHeight + raise);
    EXPECT_FLOAT_EQ(m.m[2][2], zoom.scale * 0.5f) << "scale times the model's scale";
}

// The scale grows evenly with the ratio, 1 + 1.25 * ratio, so 0.5 gives 1.625. With the director
// in control even ratio 1 leaves it at 1.
INSTANTIATE_TEST_SUITE_P(Ratios, Zooms,
                         testing::Values(Zoom{"Nearest", 0.0f, false, 1.0f}, Zoom{"Farthest", 1.0f, false, 2.25f},
                                         Zoom{"Halfway", 0.5f, false, 1.625f},
                                         Zoom{"DirectorKeepsItSmall", 1.0f, true, 1.0f}),
                         [](const testing::TestParamInfo<Zoom>& row) { return row.param.name; });

TEST_F(Marker, FallStartsOnceForTheSameState)
{
    Frame(EVec3(1.0f, 1.0f, 2.0f));
    mMarker->SetState(kGlimmetMotionFall);
    EXPECT_EQ(mMarker->m_velocity, EVec3(0.0f, 0.0f, -3.0f));
    EXPECT_EQ(mMarker->m_acceleration, EVec3(0.0f, 0.0f, -9.0f));
    EXPECT_FLOAT_EQ(mMarker->m_further[0], 25.0f);
    // The interactors integrate it meanwhile.
    mMarker->m_velocity = EVec3(0.0f, 0.0f, -7.0f);
    // Asking for the state it is already in must not restart the fall: the speed stays at -7 and
    // does not jump back to -3.
    mMarker->SetState(kGlimmetMotionFall);
    EXPECT_EQ(mMarker->m_velocity, EVec3(0.0f, 0.0f, -7.0f));
    // Passing through another state ends the fall, so falling away starts afresh at -3.
    mMarker->SetState(kGlimmetMotionFollow);
    mMarker->SetState(kGlimmetMotionFallAway);
    EXPECT_EQ(mMarker->m_velocity, EVec3(0.0f, 0.0f, -3.0f));
}

struct Hidden
{
    const char* name;
    int overheadState;
    bool motiveFailure;
    bool drawn;
};

class Hides : public Marker, public testing::WithParamInterface<Hidden>
{
};

// The marker learns the state through the services, from the selected person to the tav registered
// for it. The lights sent to the log show whether it drew.
TEST_P(Hides, StepsAsideForTheMeterAndTheIcons)
{
    const Hidden& row = GetParam();
    Thing tav(true);
    FakeTav display;
    display.state = row.overheadState;
    services.tavs[&tav] = &display;
    services.selected = &tav;
    services.motiveFailure = row.motiveFailure;
    Frame(EVec3(1.0f, 1.0f, 1.0f));
    modelworld::CallLog rc;
    mMarker->Draw(&rc);
    EXPECT_EQ(!rc.lightsSent.empty(), row.drawn);
}

// States 0 and 7 leave the marker visible, while 1, 5, 8 and 10 hide it. Motive failure hides it
// even in state 0.
INSTANTIATE_TEST_SUITE_P(States, Hides,
                         testing::Values(Hidden{"Marker", 0, false, true}, Hidden{"MeterShown", 1, false, false},
                                         Hidden{"MeterLeaving", 5, false, false},
                                         Hidden{"MeterArriving", 8, false, false},
                                         Hidden{"IconInstead", 10, false, false},
                                         Hidden{"MarkerReturning", 7, false, true},
                                         Hidden{"MotiveFailure", 0, true, false}),
                         [](const testing::TestParamInfo<Hidden>& row) { return row.param.name; });

TEST_F(Marker, BelongsToOneOwnerAtATime)
{
    FakeTav first;
    FakeTav second;
    // SetUp has already made a marker, and the refusal below has to be seen without one. From here
    // mMarker is stale until the last line of the test.
    Glimmet::ShutdownAll();
    EXPECT_EQ(Glimmet::Instance(&first), nullptr) << "a stranger is refused";
    ASSERT_NE(Glimmet::GetGlimmet(), nullptr) << "but the marker now exists";
    first.GrabGlimmet();
    EXPECT_EQ(first.GetGlimmet(), Glimmet::GetGlimmet());
    EXPECT_EQ(second.GetGlimmet(), nullptr);
    // Grabbing takes the marker from its present owner without asking, so the first tav gets null
    // from now on.
    second.GrabGlimmet();
    EXPECT_EQ(first.GetGlimmet(), nullptr);
    EXPECT_EQ(Glimmet::GetCreateOwner(), &second);
    // Also clears the owner, which would otherwise point at a local tav after the test ends.
    Glimmet::ShutdownAll();
    EXPECT_EQ(Glimmet::GetGlimmet(), nullptr);
    EXPECT_EQ(Glimmet::GetCreateOwner(), nullptr) << "a new marker has no owner";
    mMarker = Glimmet::GetGlimmet();
}

TEST_F(Marker, BobReversesEverySecondAndSpinStaysInItsEighth)
{
    // An eighth of a second is exact in binary, so eight frames add up to exactly 1 and the flip
    // frames can be compared exactly.
    services.dt = 0.125f;
    mMarker->SetBobbing(true);
    mMarker->SetRotating(true);
    std::vector<int> flips;
    int index = mMarker->GetModel()->GetBobIndex();
    for (int frame = 1; frame <= 35; ++frame)
    {
        Frame(EVec3());
        const float angle = mMarker->GetModel()->GetSpinAngle();
        EXPECT_GE(angle, GlimmetModel::kSpinLow - 1e-4f);
        EXPECT_LE(angle, GlimmetModel::kTwoPi + 1e-4f);
        if (mMarker->GetModel()->GetBobIndex() != index)
        {
            index = mMarker->GetModel()->GetBobIndex();
            flips.push_back(frame);
        }
    }
    // Eight frames reach one second but do not pass it. The ninth does, flips the bob and restarts
    // the timer, so flips are nine frames apart.
    EXPECT_EQ(flips, (std::vector<int>{9, 18, 27})) << "the timer restarts once past a second";
    // Half-way through a sweep the gem sits at the middle of its range.
    const float base = Glimmet::s_glimmetParms.m_baseHeight;
    // The first of these frames is number 36, which flips again; the other four add 0.5 seconds,
    // half of the new sweep.
    for (int frame = 0; frame < 5; ++frame)
        Frame(EVec3());
    EXPECT_NEAR(mMarker->GetModel()->GetCurrentHeight(), base, 1e-5f);
}

// A star look swaps in through a grow-and-shrink, settles at exactly its
// size, and after three seconds the gem swaps back.
TEST_F(Marker, StarLookSwapsInSettlesAndGivesWayAfterThreeSeconds)
{
    ERModel* star = AddModel(Glimmet::kStarModelName, Parts({"STAR"}));
    services.dt = 0.05f;
    mMarker->SetModelKind(2);
    float largest = 1.0f;
    // The three frame numbers stay at -1 until their event happens, and each event is looked for
    // only after the one before it.
    int starFrame = -1;
    int settledFrame = -1;
    int gemFrame = -1;
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame(EVec3());
        largest = std::max(largest, mMarker->GetSwapScale());
        ERModel* shown = mMarker->GetModel()->GetModel();
        if (starFrame < 0 && shown == star)
            starFrame = frame;
        // The exact comparison is meant: the scale must end on 1, not merely close to it.
        if (starFrame >= 0 && settledFrame < 0 && shown == star && mMarker->GetSwapScale() == 1.0f)
            settledFrame = frame;
        if (settledFrame >= 0 && gemFrame < 0 && shown == mGem)
            gemFrame = frame;
    }
    EXPECT_GT(largest, 1.2f);
    ASSERT_GT(starFrame, 0) << "the gem first grows and shrinks away";
    ASSERT_GT(settledFrame, starFrame);
    ASSERT_GT(gemFrame, settledFrame);
    // Half a second of slack covers the swaps. At 0.05 seconds a frame the star must last at least
    // 50 frames.
    EXPECT_GE((gemFrame - starFrame) * services.dt, 3.0f - 0.5f) << "the star stays about three seconds";
    EXPECT_EQ(mMarker->GetSwapScale(), 1.0f) << "and the gem settles again";
}

// The ambient light is 0.8 of the directional one: (0.2, 0.4, 1) gives (0.16, 0.32, 0.8). The
// player colour has a green of 1.99, so colours are not cut off at 1.
TEST_F(Marker, ColourLightsItAndItsAmbient)
{
    const EVec3 mood(0.2f, 0.4f, 1.0f);
    mMarker->SetColor(&mood);
    EXPECT_EQ(mMarker->GetLights().dirLights[0].colour, mood);
    EXPECT_EQ(mMarker->GetLights().ambient.colour, mood * 0.8f);
    mMarker->SetPlayerColor();
    EXPECT_EQ(mMarker->GetLights().dirLights[0].colour, EVec3(0.51f, 1.99f, 0.72f));
}

} // namespace
