/*
 * Tests how a person turns: the choice of the turn animation, the measured length of that
 * animation and the facing as it moves frame by frame. An angle becomes a shuffle direction from
 * -5 to 5, the direction picks an animation and perhaps its mirror image, and the animation's
 * length gives a rotation rate. The follow mode and the animation state select the table and have
 * to be set before a turn is started. Flags on the animator then remember that the turn's track
 * has started, and they must be cleared before another turn can begin. Positive angles are
 * counter-clockwise and have negative directions.
 */
#include "tests/anim/person/PrimitiveFixture.h"

#include <cmath>

namespace
{

using animpersontest::AnimSpec;
using animpersontest::Id;
using animpersontest::Primitives;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegree = kPi / 180.0f;

// The steps are 22.5, 45, 90, 135 and 180 degrees, and an angle that equals a step moves on to the
// next one: 10 degrees takes the 22.5 turn, but exactly 22.5 takes the 45. At 180 there is no
// larger step, so it keeps its own.
TEST(ShuffleDirection, TheTurnAnimationIsChosenByTheNextLargerAngle)
{
    const struct
    {
        float delta;
        int direction;
        // The angle the chosen animation turns by, with the sign of delta and so opposite to the
        // direction's sign. It is at least as large as delta, and the rest has to be corrected
        // during the turn.
        float animationTurn;
    } cases[] = {
        {0.0f, 0, 0.0f},
        {kPi, -5, kPi},
        {-kPi, 5, -kPi},
        {10.0f * kDegree, -1, kPi / 8.0f},
        {-10.0f * kDegree, 1, -kPi / 8.0f},
        {kPi / 8.0f, -2, kPi / 4.0f},
        {kPi / 4.0f, -3, kPi / 2.0f},
        {kPi / 2.0f, -4, 3.0f * kPi / 4.0f},
        {3.0f * kPi / 4.0f, -5, kPi},
        {-kPi / 8.0f, 2, -kPi / 4.0f},
        {-kPi / 4.0f, 3, -kPi / 2.0f},
        {-kPi / 2.0f, 4, -3.0f * kPi / 4.0f},
        {-3.0f * kPi / 4.0f, 5, -kPi},
        {30.0f * kDegree, -2, kPi / 4.0f},
        {100.0f * kDegree, -4, 3.0f * kPi / 4.0f},
        {170.0f * kDegree, -5, kPi},
    };
    for (const auto& c : cases)
    {
        const int direction = SAnimator2::getShuffleDirFromDeltaDir(c.delta);
        EXPECT_EQ(direction, c.direction) << c.delta / kDegree;
        EXPECT_FLOAT_EQ(SAnimator2::GetAnimationTurnAngle(direction), c.animationTurn) << c.delta / kDegree;
    }
}

// Fixture for turns with animations of known length, so that durations and rates can be worked out
// by hand.
class Turning : public Primitives
{
protected:
    // Turn animations of 11 frames (a third of a second) and of 61 (two).
    std::vector<AnimSpec> Animations() override
    {
        // At 30 frames a second a length is the number of frames less one, divided by 30. The 31
        // frames of the arrival turn therefore last one second.
        return {{"stand_turn_small", 11, false, {}},
                {"stand_turn_90", 61, false, {}},
                {"arrive_turn_small", 31, false, {}}};
    }
    void SetUp() override
    {
        Primitives::SetUp();
        // Entries 29 and 31 serve the standing turns, 14 and 6 the arrival. Other directions have
        // no animation on purpose, so a test can see what happens when one is missing.
        Table(GlobalSkillTables::kStandardShared, {{29, Id("stand_turn_small")},
                                                   {31, Id("stand_turn_90")},
                                                   {14, Id("arrive_turn_small")},
                                                   {6, Id("stand_turn_90")}});
    }
};

// Ten degrees take the 22.5 degree animation, which turns 12.5 too far. Spread over its third of a
// second, the correction is -37.5 degrees a second. There is no separate animation for
// counter-clockwise, so the clockwise one is played mirrored.
TEST_F(Turning, ASmallCounterClockwiseTurnPlaysTheMirroredStandingTurnAndCorrectsTheRest)
{
    animator->SetFollow(1, SAnimator2::kFollowStartTurn);
    animator->SetAnimState(2);
    animator->SetFacing(0.5f);
    const float delta = 10.0f * kDegree;
    animator->initShuffleRotation(delta);
    EXPECT_EQ(animator->GetShuffleDir(), -1);
    EXPECT_EQ(animator->GetTurnStartFacing(), 0.5f);
    const float duration = 10.0f / 30.0f;
    EXPECT_FLOAT_EQ(animator->GetShuffleCorrectionRate(), (10.0f - 22.5f) * kDegree / duration);
    AnimRef anim;
    // Starts with the opposite of the expected answer, so the check shows that the call has
    // written it.
    bool mirrored = false;
    animator->getTurnSkillID(anim, -1, mirrored);
    EXPECT_EQ(anim.id, Id("stand_turn_small"));
    EXPECT_TRUE(mirrored);
}

// Durations are kept in two rows, 0 for a turn from standing and 1 for a turn from a walk. A
// direction and its mirror share one animation, so measuring either fills both, and the other row
// keeps its default of 0.7.
TEST_F(Turning, MeasuringOneDirectionFillsItsMirrorAndOnlyItsRow)
{
    animator->SetFollow(1, SAnimator2::kFollowStartTurn);
    animator->SetAnimState(2);
    animator->setRotationRateFromShuffleDir(-3, 0.0f);
    // Nothing plays, so the turn is one started from a walk: row 1.
    EXPECT_FLOAT_EQ(animator->GetTurnDuration(1, -3), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetTurnDuration(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetTurnDuration(0, 3), 0.7f);
    // The bit is 8 + direction + 11 * row, so row 1 with -3 and 3 gives bits 16 and 22. Comparing
    // the whole word also shows that nothing else was marked.
    EXPECT_EQ(animator->GetTurnDurationKnown(), (1 << (8 - 3 + 11)) | (1 << (8 + 3 + 11)));
    // An animation that cannot be had keeps the default and counts as known.
    animator->setRotationRateFromShuffleDir(4, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetTurnDuration(1, 4), 0.7f);
    EXPECT_TRUE(animator->GetTurnDurationKnown() & (1 << (8 + 4 + 11)));
    // With the idle track playing a standing turn measures row 0.
    ASSERT_NE(controller->SetTrackAnim(0x1, Id("stand_turn_small"), -1, 0.0f, nullptr), nullptr);
    // Without the idle track above this would count as a turn from a walk and go to row 1 again.
    animator->setRotationRateFromShuffleDir(3, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetTurnDuration(0, 3), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetTurnDuration(0, -3), 2.0f);
}

// The follow mode and state 3 switch to the arrival entries, so direction 1 gives another
// animation than at the start of a route. Direction 0 must clear the id, since the same AnimRef
// still holds the one found before.
TEST_F(Turning, TheEndOfARouteTurnsWithTheArrivalTable)
{
    animator->SetFollow(1, SAnimator2::kFollowEndTurn);
    animator->SetAnimState(3);
    AnimRef anim;
    bool mirrored = true;
    animator->getTurnSkillID(anim, 1, mirrored);
    EXPECT_EQ(anim.id, Id("arrive_turn_small"));
    EXPECT_FALSE(mirrored);
    animator->getTurnSkillID(anim, 0, mirrored);
    EXPECT_EQ(anim.id, 0u) << "no turn, no animation";
}

// The rate comes from the angle and the animation's length but has a lower limit of 22.5 degrees a
// second. The 10 degree arrival would give 10 and is raised to it, while 45 degrees in two seconds
// meets it exactly.
TEST_F(Turning, ASmallTurnWithALongAnimationPlaysFast)
{
    const struct
    {
        const char* name;
        int state;
        float delta;
        // Turns at the start of a route and in place play on track 0x4, the arrival turn on 0x8.
        eTrackFlags track;
        float rate;
        const char* anim;
    } cases[] = {
        {"start of a route", 2, kPi / 4.0f, 0x4, 6.9115043f, "stand_turn_90"},
        {"end of a route", 3, 10.0f * kDegree, 0x8, 6.9115043f, "arrive_turn_small"},
        {"the player's turn in place", 12, kPi / 4.0f, 0x4, 7.853982f, "stand_turn_90"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        controller->StopAllTracks();
        // Clears the mark that a turn has started. If it were left from the row before,
        // handleTurnAnimation would not start this row's track.
        animator->SetFlags(0);
        animator->SetFollow(1, c.state == 3 ? SAnimator2::kFollowEndTurn : SAnimator2::kFollowStartTurn);
        animator->SetAnimState(c.state);
        animator->initShuffleRotation(c.delta);
        // 45 degrees in the two seconds of the 90-degree turn, or 10 in the
        // second of the small arrival, is the least rate a turn takes.
        EXPECT_FLOAT_EQ(animator->GetRotationRate(), kPi / 8.0f);
        animator->handleTurnAnimation();
        const EACTrack* track = controller->GetTrackFromFlag(c.track);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->m_animId, Id(c.anim));
        EXPECT_TRUE(track->m_flags & 0x20000000u) << "counter-clockwise plays the turn mirrored";
        EXPECT_EQ(track->m_def.endMode, EAnimDef::kHold);
        // The track is sped up so that the animation keeps pace with the turn: 6.91 / 0.393 is
        // about 17.6 on a route, and 7.85 / 0.393 is 20 in place.
        EXPECT_FLOAT_EQ(track->m_speed, c.rate / animator->GetRotationRate());
        EXPECT_GT(track->m_speed, 17.0f) << "the animation plays many times faster";
        EXPECT_TRUE(animator->GetFlags() & SAnimator2::kTurnStarted);
        // The arrival turn alone sets this flag, which has to be taken back when its track ends.
        EXPECT_EQ((animator->GetFlags() & SAnimator2::kEndTurnTrack) != 0, c.state == 3);
        // Started once: a second frame leaves the track alone.
        controller->SetTrackSpeed(c.track, 1.0f);
        animator->handleTurnAnimation();
        EXPECT_FLOAT_EQ(controller->GetTrackFromFlag(c.track)->m_speed, 1.0f);
    }
}

// The callback gets the animator as a plain integer. A call with 0x2 changes nothing, while 0x1
// clears the turn's flag and leaves the player control as it was.
TEST_F(Turning, TheEndTurnTracksCleanUpEndsTheBlendBackToTheWalk)
{
    animator->SetFlags(SAnimator2::kEndTurnTrack | SAnimator2::kPlayerControl);
    SAnimator2::TrackCleanup(reinterpret_cast<std::uintptr_t>(animator), 0x2);
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kEndTurnTrack);
    SAnimator2::TrackCleanup(reinterpret_cast<std::uintptr_t>(animator), 0x1);
    EXPECT_EQ(animator->GetFlags(), SAnimator2::kPlayerControl);
}

// The arrival turn's track, once replaced or stopped, ends the turn: a flag
// left behind would keep a child's body at the facing the turn started from
// (a sleeper beside the bed, a watcher turned away from the set).
TEST_F(Turning, TheEndTurnTrackStoppedByTheControllerEndsTheTurn)
{
    for (const bool stopAll : {true, false})
    {
        SCOPED_TRACE(stopAll ? "all tracks stopped" : "the track replaced");
        controller->StopAllTracks();
        // Drops the started mark of the first pass, so that the second pass really starts a track
        // which can then be stopped.
        animator->SetFlags(SAnimator2::kPlayerControl);
        animator->SetFollow(1, SAnimator2::kFollowEndTurn);
        animator->SetAnimState(3);
        animator->initShuffleRotation(10.0f * kDegree);
        animator->handleTurnAnimation();
        ASSERT_TRUE(animator->GetFlags() & SAnimator2::kEndTurnTrack);
        if (stopAll)
            controller->StopAllTracks();
        else
            controller->StopTrack(0x8);
        // Nothing calls the clean-up by hand here; stopping the track is what makes the controller
        // run it.
        EXPECT_FALSE(animator->GetFlags() & SAnimator2::kEndTurnTrack);
        EXPECT_TRUE(animator->GetFlags() & SAnimator2::kPlayerControl);
    }
}

// From a multiplier of 2 the facing jumps to the target, whatever the frame time. State 3 of the
// locomotion is the exception: it neither jumps nor turns by rate, so its facing stays at 0.
TEST_F(Turning, AtTwiceTheSpeedEveryTurnEndsInOneFrame)
{
    const struct
    {
        int locomotion;
        int state;
        bool done;
    } cases[] = {
        {0, 2, true}, {1, 2, true}, {1, 12, true}, {2, 12, true}, {3, 2, false},
    };
    for (const float multiplier : {1.0f, 2.0f})
        for (const auto& c : cases)
        {
            animator->SetLocomotionState(c.locomotion);
            animator->SetAnimState(c.state);
            animator->SetTimeMultiplier(multiplier);
            animator->SetFacing(0.0f);
            // The arguments are the frame time, the target facing and the angle left. In 0.01
            // second even the fastest rate covers about 0.08 of the 2.5, so a finished turn can
            // come only from the jump.
            const bool done = animator->rotateAnimation(0.01f, 2.5f, 2.5f);
            const bool expected = multiplier >= 2.0f && c.done;
            EXPECT_EQ(done, expected) << c.locomotion << " " << c.state << " x" << multiplier;
            if (expected)
                EXPECT_EQ(animator->GetFacing(), 2.5f);
            else if (c.locomotion == 3)
                EXPECT_EQ(animator->GetFacing(), 0.0f) << "no turn by rate";
            else
                EXPECT_GT(animator->GetFacing(), 0.0f);
        }
}

TEST_F(Turning, ByRateTheFacingStepsTowardsTheTargetTheShortWayAndWraps)
{
    animator->SetLocomotionState(0);
    animator->SetAnimState(0);
    animator->SetFacing(3.0f);
    // From 3.0 to -3.0 counter-clockwise is about 0.28 the short way.
    const float delta = animator->getDeltaDirFromDesiredDir(-3.0f);
    EXPECT_NEAR(delta, 2.0f * kPi - 6.0f, 1e-5f);
    EXPECT_FALSE(animator->rotateAnimation(0.02f, -3.0f, delta));
    EXPECT_NEAR(animator->GetFacing(), 3.0f + 0.02f * 6.9115043f, 1e-5f);
    EXPECT_TRUE(animator->rotateAnimation(0.1f, -3.0f, animator->getDeltaDirFromDesiredDir(-3.0f)));
    EXPECT_EQ(animator->GetFacing(), -3.0f);
    EXPECT_EQ(animator->getDeltaDirFromDesiredDir(-3.00001f), 0.0f) << "below the threshold is no turn";
}

// An adult on land turns by rate, and 0.1 second would move the facing by about 0.69. A child's
// facing stays put while its turn animation plays.
TEST_F(Turning, AChildTurnsByItsAnimationOnLandToo)
{
    cXPerson* child = Spawned(61, Neighbor::kChild);
    auto* animatorOfChild = Animator(child);
    ASSERT_NE(dynamic_cast<ChildAnimator*>(animatorOfChild), nullptr);
    animatorOfChild->SetLocomotionState(0);
    animatorOfChild->SetAnimState(2);
    animatorOfChild->SetFacing(0.0f);
    animatorOfChild->SetRotationDone(false);
    // The track has to be playing, because without one a child would turn by rate as well.
    ASSERT_NE(animatorOfChild->GetAnimController()->SetTrackAnim(0x4, Id("stand_turn_90"), -1, 0.0f, nullptr), nullptr);
    EXPECT_FALSE(animatorOfChild->rotateAnimation(0.1f, 1.0f, 1.0f));
    EXPECT_EQ(animatorOfChild->GetFacing(), 0.0f) << "the animation turns the body, not the rate";
    EXPECT_FLOAT_EQ(animatorOfChild->GetMinWalkTurnRadius(), 0.12125f);
}

// A kite turns at 225 degrees a second, a person walking a route or past a door at 360, and the
// player's free states 12, 13 and 20 at 450. Everything else takes 396. The mode and the portal
// win over the animation state, as the second and third rows show.
TEST_F(Turning, TurnRatesByWhatThePersonDoes)
{
    const struct
    {
        int followMode;
        int portal;
        int state;
        int locomotion;
        float rate;
    } cases[] = {
        {0, 0, 0, 2, 3.9269909f}, {3, 0, 1, 0, 2.0f * kPi}, {0, 2, 3, 0, 2.0f * kPi}, {0, 0, 12, 0, 7.853982f},
        {0, 0, 13, 0, 7.853982f}, {0, 0, 20, 0, 7.853982f}, {0, 0, 2, 0, 6.9115043f}, {1, 0, 2, 0, 6.9115043f},
    };
    for (const auto& c : cases)
    {
        animator->SetFollow(0, c.followMode);
        animator->SetPortalMode(c.portal);
        animator->SetAnimState(c.state);
        animator->SetLocomotionState(c.locomotion);
        EXPECT_FLOAT_EQ(animator->GetTurnRate(), c.rate)
            << c.followMode << " " << c.portal << " " << c.state << " " << c.locomotion;
    }
}

} // namespace

namespace
{

// A turn that waits for its animation waits only while one plays: unshown,
// or without the animation, it turns by rate instead of never ending.
TEST_F(Turning, ASwimmingOrChildsTurnWaitsForItsAnimationOnlyWhileOnePlays)
{
    Hold("stand_turn_small");
    animator->SetLocomotionState(1);
    animator->SetAnimState(2);
    // At a multiplier of 2 the turn would end in one frame and hide whether the animation or the
    // rate moved the facing.
    animator->SetTimeMultiplier(1.0f);
    for (const bool playing : {true, false})
    {
        controller->StopAllTracks();
        if (playing)
        {
            ASSERT_NE(controller->SetTrackAnim(0x4, Id("stand_turn_small"), -1, 0.0f, nullptr), nullptr);
        }
        animator->SetFacing(0.0f);
        // False both times, but for different reasons: with the track playing the turn waits for
        // it, and without it 0.01 second by rate is far too short for an angle of 2.5.
        EXPECT_FALSE(animator->rotateAnimation(0.01f, 2.5f, 2.5f)) << playing;
        if (playing)
            EXPECT_EQ(animator->GetFacing(), 0.0f) << "the animation turns the swimmer";
        else
            EXPECT_GT(animator->GetFacing(), 0.0f) << "by rate";
    }
}

} // namespace
