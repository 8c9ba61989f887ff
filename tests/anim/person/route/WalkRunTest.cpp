/*
 * Checks when a person walks or runs, how fast it moves and which animation shows it. Each test
 * sets up the fixture's person, animator and simulator, calls a step of the animator, then reads
 * the result back from the animator, the person's data or the animation controller. An automatic
 * run is started by determineWalkRunStyle, which leaves a marker on the person, and lasts until
 * EndAutoRun; UpdateNPCAutoRunState and the door handling work on that running state. Positions
 * and speeds are in sixteenths of a tile, while the distances given to determineWalkRunStyle are
 * in tiles.
 */
#include "tests/anim/person/RouteFixture.h"

#include "simulation/town/record/Neighbor.h"

namespace
{

using animpersontest::At;
using animpersontest::Id;
using animpersontest::Routes;

// Both limits are inclusive. A steered person runs from 4.0 tiles, wet or dry, and walks at 3.9. A
// tree-controlled person runs from 5.0 tiles in the rain, walks at 4.9, and in dry weather walks
// even 20 tiles.
TEST_F(Routes, AutoRunIsForThePlayersLongRoutesAndEverybodysInTheRain)
{
    const struct
    {
        const char* name;
        bool player;
        bool raining;
        float distance;
        int style;
    } cases[] = {
        {"steered, 4 tiles", true, false, 4.0f, SAnimator2::kStyleRun},
        {"steered, under 4 tiles", true, false, 3.9f, SAnimator2::kStyleWalk},
        {"steered in the rain, 4 tiles", true, true, 4.0f, SAnimator2::kStyleRun},
        {"tree-controlled, dry, far", false, false, 20.0f, SAnimator2::kStyleWalk},
        {"tree-controlled in the rain, 5 tiles", false, true, 5.0f, SAnimator2::kStyleRun},
        {"tree-controlled in the rain, under 5 tiles", false, true, 4.9f, SAnimator2::kStyleWalk},
    };
    for (const auto& c : cases)
    {
        animator->SetPlayerControl(c.player);
        // Global 2 is the rain switch for the animator's choice: 1 is rain, 0 is dry.
        simulator.SetGlobal(2, c.raining ? 1 : 0);
        // The marker is cleared first, so a 1 found below was set by this case's call and not left
        // by the case before.
        person->SetData(17, 0);
        // The choice is returned and also stored in the animator, and field 17 of the person
        // records the automatic run. All three must agree, or later steps would act on a different
        // style than the caller was told.
        EXPECT_EQ(animator->determineWalkRunStyle(c.distance), c.style) << c.name;
        EXPECT_EQ(animator->GetWalkRunStyle(), c.style) << c.name;
        EXPECT_EQ(person->GetData(17), c.style == SAnimator2::kStyleRun ? 1 : 0) << c.name << ": the marker";
        // The walk's end takes the marker back.
        EXPECT_EQ(animator->EndAutoRun(), c.style == SAnimator2::kStyleRun) << c.name;
        EXPECT_EQ(person->GetData(17), 0) << c.name;
    }
    simulator.SetGlobal(2, 0);
}

// The room decides: room 0 is outdoors and room 3 stands for indoors. A style that already fits
// its place is left alone, so kStyleRun2 is not turned into kStyleRun outdoors.
TEST_F(Routes, AnAutoRunningPersonWalksIndoorsAndRunsOutdoors)
{
    simulator.SetGlobal(2, 1);
    // Ten tiles in the rain pass the limit of 5, so this call starts the automatic run that the
    // cases below depend on.
    ASSERT_EQ(animator->determineWalkRunStyle(10.0f), SAnimator2::kStyleRun);
    const struct
    {
        const char* name;
        short room;
        int style;
        // The expected return value, which is not the same as a changed style: the custom walk
        // indoors returns true although the style stays as it was.
        bool changed;
        int after;
    } cases[] = {
        {"indoors a run becomes a walk", 3, SAnimator2::kStyleRun, true, SAnimator2::kStyleWalk},
        {"indoors a walk stays", 3, SAnimator2::kStyleWalk, false, SAnimator2::kStyleWalk},
        {"outdoors a walk becomes a run", 0, SAnimator2::kStyleWalk, true, SAnimator2::kStyleRun},
        {"outdoors the second run stays", 0, SAnimator2::kStyleRun2, false, SAnimator2::kStyleRun2},
        {"indoors the custom walk stays, and says so", 3, SAnimator2::kStyleCustomWalk, true,
         SAnimator2::kStyleCustomWalk},
    };
    for (const auto& c : cases)
    {
        person->SetData(kFieldRoom, c.room);
        animator->SetWalkRunStyle(c.style);
        EXPECT_EQ(animator->UpdateNPCAutoRunState(), c.changed) << c.name;
        EXPECT_EQ(animator->GetWalkRunStyle(), c.after) << c.name;
    }
    // Once the automatic run has ended, a walk outdoors stays a walk. The same room and style gave
    // a change in the third case, so the ended run is what makes the difference.
    animator->EndAutoRun();
    person->SetData(kFieldRoom, 0);
    animator->SetWalkRunStyle(SAnimator2::kStyleWalk);
    EXPECT_FALSE(animator->UpdateNPCAutoRunState()) << "only while auto-running";
    simulator.SetGlobal(2, 0);
}

// Braking from speed v to rest within t seconds is a deceleration of v / t and covers v * t / 2,
// which is the value of brake. At a distance d inside it the allowed speed is sqrt(2 * (v / t) *
// d): half of brake gives sqrt(v * v / 2), about 0.71 v, and a quarter gives 0.5 v.
TEST_F(Routes, NearTheLastPointTheSpeedFallsToArriveAlmostStill)
{
    const float v = animator->MovementVelocityOfStyle(0);
    const float t = 0.1f;
    const float brake = v * t / 2.0f;
    const float dt = 1.0f / 60.0f;
    // With four points in the list, node index 2 already brakes as the last one, while index 1
    // passes its point at full speed.
    person->GetDestList().assign({At(1, 1), At(2, 1), At(3, 1), At(3, 2)});
    const struct
    {
        const char* name;
        int node;
        // Stored in field 9 of the person. When set, the speed near the last point has a floor of
        // 0.3 v, so the person does not come to rest on the point.
        short keepPace;
        // Used as the portal mode. Mode 1 switches the braking off, even at distance 0.
        int door;
        float current;
        float distance;
        float use;
    } cases[] = {
        {"far away it speeds up", 2, 0, 0, 0.0f, 40.0f, v / t * dt},
        {"and never beyond the style's speed", 2, 0, 0, v, 40.0f, v},
        {"a faster person slows at half the rate", 2, 0, 0, 2.0f * v, 40.0f, 2.0f * v - v / t * dt / 2.0f},
        {"not the last point: no braking", 1, 0, 0, v, 0.5f, v},
        {"on the point it stands", 2, 0, 0, v, 0.0f, 0.0f},
        {"half way into the brake", 2, 0, 0, v, brake / 2.0f, std::sqrt(v * v / 2.0f) * 1.001f},
        {"keeping pace: never below 0.3", 2, 1, 0, v, 0.0f, 0.3f * v},
        {"keeping pace: the square root above it", 2, 1, 0, v, brake / 4.0f, 0.5f * v},
        {"at a door: full speed", 2, 1, 1, v, 0.0f, v},
    };
    for (const auto& c : cases)
    {
        animator->SetRouteNodeIndex(c.node);
        person->SetData(9, c.keepPace);
        animator->SetPortalMode(c.door);
        animator->SetUseSpeed(c.current);
        // The expected figure is capped at v as well, so the case that starts at 2 v expects v.
        // From a standstill one frame adds v / t * dt, which is v / 6 here.
        EXPECT_NEAR(animator->getUseSpeed(v, t, c.distance, dt), std::min(c.use, v), 1e-3f) << c.name;
    }
    animator->SetPortalMode(0);
}

// The free walk covers 32 sixteenths a second, so a frame of 1/60 second moves about 0.53. A frame
// of a full second would move 32 and is cut to 8, half a tile, so a long frame cannot carry the
// person far in one step.
TEST_F(Routes, AFreeMoveIsAtMostHalfATileAFrameAndStopsShortOfAWall)
{
    services.display = &display;
    const struct
    {
        const char* name;
        float frame;
        // In tiles along y; -1 leaves the way free.
        float wallAt;
        float moved;
    } cases[] = {
        {"a sixtieth of a second", 1.0f / 60.0f, -1.0f, 32.0f / 60.0f},
        {"a whole second is cut to 8", 1.0f, -1.0f, 8.0f},
        // The wall's surface less the radius lies at 6.15 tiles, 0.15 from
        // the start: the blocked move ends at 90 percent of that.
        {"into a wall", 1.0f, 6.6f, 0.9f * 0.15f * 16.0f},
    };
    for (const auto& c : cases)
    {
        const FTilePt start = At(5.5f, 6.0f);
        // The person's tile, the animator's position and its UpdatePos record are all set to the
        // same start. Otherwise the distance measured below would include what the previous case
        // moved.
        ASSERT_TRUE(person->Place(start, 1, nullptr, 0));
        animator->Teleport(EVec3(static_cast<float>(start.x), static_cast<float>(start.y), 0.0f));
        ASSERT_TRUE(animator->UpdatePos(EVec2(static_cast<float>(start.x), static_cast<float>(start.y))));
        // Facing -pi/2 walks along +y, the engine's first axis.
        animator->SetFacing(-animpersontest::kRoutePi / 2.0f);
        animator->SetAnimState(SAnimator2::kAnimStateFreeWalk);
        services.wallAt = c.wallAt;
        _dt = c.frame;
        animator->handleFreeMoveWalkRunAnimation();
        EXPECT_EQ(animator->GetWalkRunStyle(), SAnimator2::kStyleFreeWalk) << c.name;
        EXPECT_NEAR(animator->GetPos().y - static_cast<float>(start.y), c.moved, 0.05f) << c.name;
        EXPECT_NEAR(animator->GetPos().x, static_cast<float>(start.x), 1e-3f) << c.name;
        // The person's whole-number location follows the animator's fractional one by rounding. In
        // the wall case 96 + 2.16 gives 98.16, which is stored as 98.
        EXPECT_EQ(person->GetLocation().y, static_cast<int>(std::lround(animator->GetPos().y))) << c.name;
    }
    services.wallAt = -1.0f;
}

// A ghost has its own walk and run, and free styles share the animation of the plain ones. The run
// stop depends on where the walk cycle stands: 0.5 and 0.74 give the right stop, 0.1 and 0.75 the
// left, so the right one ends just before 0.75.
TEST_F(Routes, GhostsAndTheRunStopPickTheirOwnAnimations)
{
    const struct
    {
        const char* name;
        bool ghost;
        int style;
        const char* anim;
    } styles[] = {
        {"a walk", false, SAnimator2::kStyleWalk, "walk"},
        {"a run", false, SAnimator2::kStyleRun, "run"},
        {"the player's free walk", false, SAnimator2::kStyleFreeWalk, "walk"},
        {"a ghost's walk", true, SAnimator2::kStyleWalk, "ghost_walk"},
        {"a ghost's run", true, SAnimator2::kStyleRun, "ghost_run"},
        {"a ghost's free run", true, SAnimator2::kStyleFreeRun, "ghost_run"},
    };
    for (const auto& c : styles)
    {
        person->GetNeighbor()->SetIsGhost(c.ghost);
        ASSERT_EQ(person->IsGhost(), c.ghost) << c.name;
        animator->SetWalkRunStyle(c.style);
        AnimRef anim;
        animator->getWalkRunSkillID(anim);
        EXPECT_EQ(anim.id, Id(c.anim)) << c.name;
    }
    person->GetNeighbor()->SetIsGhost(false);

    Hold("walk");
    const struct
    {
        float position;
        const char* stop;
    } feet[] = {{0.1f, "run_stop_l"}, {0.5f, "run_stop_r"}, {0.74f, "run_stop_r"}, {0.75f, "run_stop_l"}};
    for (const auto& c : feet)
    {
        controller->StopAllTracks();
        // The stop is chosen from the position of this track, so a walk has to be playing before
        // handleRunStopAnimation is called.
        EACTrack* walk = controller->SetTrackAnim(0x2, Id("walk"), -1, 0.0f, nullptr);
        ASSERT_NE(walk, nullptr);
        controller->SetTrackPos(walk, c.position, true);
        // Every position enters the handler with this flag clear, whatever the row before left
        // behind.
        animator->SetFlags(animator->GetFlags() & ~0x800000u);
        animator->handleRunStopAnimation();
        EXPECT_EQ(animator->GetSkillAnim(), Id(c.stop)) << c.position;
        EXPECT_EQ(controller->GetTrackAnimId(0x1), Id(c.stop)) << c.position << ": it plays";
    }
}

// A motive's own walk replaces the walk only once it is served: one the
// loader has brought in during this frame may as well not be there yet on
// another machine.
TEST_F(Routes, AMotivesWalkIsWalkedOnlyOnceItsLoadIsServed)
{
    // The ghost's walk plays the motive's walk here, in entry 18, so the returned id tells which
    // of the two was chosen.
    Table(GlobalSkillTables::kStandardShared, {{20, Id("walk")}, {18, Id("ghost_walk")}});
    animator->SetWalkRunStyle(SAnimator2::kStyleMotiveWalkA);
    auto walked = [this] {
        AnimRef anim;
        animator->getWalkRunSkillID(anim);
        return anim.id;
    };
    EXPECT_EQ(walked(), Id("walk")) << "not loaded";
    ASSERT_FALSE(_animman.IsLoaded(Id("ghost_walk")));
    _animman.AddRefAsync(Id("ghost_walk"));
    // Flushing brings the animation into memory, and DrainFrame below marks the load as served.
    // Checking between the two calls separates being loaded from being usable.
    _pResLoader->FlushCommandQueue();
    ASSERT_TRUE(_animman.IsLoaded(Id("ghost_walk")));
    EXPECT_EQ(walked(), Id("walk")) << "in memory, not yet served";
    _pResLoader->DrainFrame();
    EXPECT_EQ(walked(), Id("ghost_walk"));
    // Gives back the reference taken by AddRefAsync.
    _animman.DelRef(Id("ghost_walk"), kDelRefDefault);
}

// Travel of 1.0 tile a second becomes 16 sixteenths. The run's 0.2 would be 3.2, which is not
// accepted, so its default of 74.88 stays, yet the entry still counts as measured.
TEST_F(Routes, SpeedsAreMeasuredFromTheWalkersNodeOnce)
{
    const struct
    {
        const char* name;
        int style;
        int entry;
        float speed;
    } cases[] = {
        {"the walk's node 1 travels 1.0 a second", SAnimator2::kStyleWalk, 0, 16.0f},
        {"the run's only 0.2: its default stays", SAnimator2::kStyleRun, 1, 74.88f},
    };
    for (const auto& c : cases)
    {
        animator->SetWalkRunStyle(c.style);
        animator->setMovementVelocityFromAnimation();
        EXPECT_FLOAT_EQ(animator->GetMovementVelocity(c.entry), c.speed) << c.name;
        // The speeds share one word of known bits with the turn durations, one bit for each entry.
        EXPECT_NE(animator->GetTurnDurationKnown() & static_cast<int>(SAnimator2::MovementVelocityBit(c.entry)), 0)
            << c.name << ": marked measured";
        // Measured once: a changed figure is kept.
        animator->SetMovementVelocity(c.entry, 1.0f);
        animator->setMovementVelocityFromAnimation();
        EXPECT_EQ(animator->GetMovementVelocity(c.entry), 1.0f) << c.name;
    }
}

} // namespace

namespace
{

// Shown, the walk plays on the walk track at the ground speed over the
// walk's measured speed (16 sixteenths a second in this walk).
TEST_F(Routes, AShownWalkPlaysTheWalkAtTheGroundSpeedsPace)
{
    services.display = &display;
    // The first leg is four tiles long, so the walk can reach full speed well before the corner.
    Begin({At(3.5f, 5.5f), At(7.5f, 5.5f), At(7.5f, 4.5f)});
    bool walked = false;
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        // Frames spent in another state, such as a turn, are skipped. The walked flag makes the
        // test fail if no frame was ever checked.
        if (animator->GetAnimState() != SAnimator2::kAnimStateWalkRun)
            continue;
        walked = true;
        EXPECT_EQ(controller->GetTrackAnimId(SAnimator2::kWalkRunTrack), Id("walk")) << i;
        EXPECT_EQ(animator->GetSkillAnim(), Id("walk")) << i;
        EXPECT_NEAR(controller->GetTrackSpeed(SAnimator2::kWalkRunTrack),
                    animator->GetWalkRunIntensity() * animator->MovementVelocityOfStyle(0) / 16.0f, 1e-4f)
            << i;
    }
    EXPECT_TRUE(walked);
    EXPECT_FLOAT_EQ(animator->GetMovementVelocity(0), 16.0f);
    EXPECT_FLOAT_EQ(animator->GetWalkRunIntensity(), 1.0f) << "at full speed after half a second";
    animator->EndFollow();
}

} // namespace

namespace
{

// Through a door a tree-controlled auto-runner outdoors runs again at once.
TEST_F(Routes, PastADoorAnAutoRunnerOutdoorsRunsAgain)
{
    simulator.SetGlobal(2, 1);
    ASSERT_EQ(animator->determineWalkRunStyle(10.0f), SAnimator2::kStyleRun);
    // The automatic run goes on while the style is a walk, the situation of an auto-runner that
    // has been indoors.
    animator->SetWalkRunStyle(SAnimator2::kStyleWalk);
    person->SetData(kFieldRoom, 0);
    animator->SetPortalMode(1);
    animator->UpdatePortalMode();
    // The mode moves from 1 to 2 in the same call that restores the run, so style, track and skill
    // animation are right without waiting for a frame.
    EXPECT_EQ(animator->GetPortalMode(), 2);
    EXPECT_EQ(animator->GetWalkRunStyle(), SAnimator2::kStyleRun);
    EXPECT_EQ(controller->GetTrackAnimId(SAnimator2::kWalkRunTrack), Id("run"));
    EXPECT_EQ(animator->GetSkillAnim(), Id("run"));
    EXPECT_NE(animator->GetTurnDurationKnown() & 0x2, 0) << "the run's speed was measured";
    animator->EndAutoRun();
    simulator.SetGlobal(2, 0);
}

} // namespace
