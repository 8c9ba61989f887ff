/*
 * Drives the animator's tree primitives, TryAnimate and TryIdleAnimate, through whole skills,
 * idles and overlays, and checks the code each returns to the behaviour tree. For a skill 2 means
 * still playing, 0 that an event was delivered, 1 that it ended and -1 a tree error. Records name
 * animations by their number in the global table, which SetUp fills. With a display the notes and
 * the end come from the animation track, without one a timer takes over. A last fixture checks the
 * preloading of required animations.
 */
#include "tests/anim/person/PrimitiveFixture.h"

#include "simulation/objects/object/cXObject.h"

#include <algorithm>

namespace
{

using animpersontest::Animate;
using animpersontest::AnimSpec;
using animpersontest::Id;

constexpr int kSound = 5;
constexpr int kEvent = 6;
// Covers any index outside the tree's frame, whether a stack parameter is read or a local is
// written.
constexpr short kErrFrameIndex = 8;
constexpr short kErrNoObject = 23;
constexpr short kErrMissing = 66;

// Offers one animation with notes, two plain ones and one whose note track is missing. The table
// also has number 9, which names an animation that is not on the disc, for the error cases.
class AnimatePrimitive : public animpersontest::Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        return {
            // 1000 ms: an event note "7" at 100 ms, a sound at 1000 ms.
            {"eat", 30, false, {{100, kEvent, "7"}, {1000, kSound, "snd_bite"}}},
            {"wave", 30, false, {}},
            {"sit", 30, false, {}},
            {"mute", 30, false, {}, true},
        };
    }
    void SetUp() override
    {
        Primitives::SetUp();
        Table(GlobalSkillTables::kGlobal,
              {{1, Id("eat")}, {2, Id("wave")}, {3, Id("sit")}, {4, Id("mute")}, {9, Id("not_on_disc")}});
        // The flag is global and is raised by tree errors, so each test starts with it down.
        g_bTreeAssert = false;
    }
    // Plays animation 1 and has the value of its event written to local 1 of the tree's frame.
    static Animate Eat()
    {
        Animate record;
        record.index = 1;
        record.flags = Animate::kUseLocal;
        record.local = 1;
        return record;
    }
};

TEST_F(AnimatePrimitive, OnADisplayTheEventReachesTheTreeAndTheEndWaitsForTheTrack)
{
    Show();
    // The event at 100 ms interrupts the playing with a single 0, then the skill goes on to its
    // end. The sound at 1000 ms is no event and appears neither among the codes nor among the
    // delivered values.
    EXPECT_EQ(RunToEnd(Eat()), (std::vector<int>{2, 0, 2, 1}));
    EXPECT_EQ(locals, std::vector<short>{7});
    EXPECT_EQ(animator->GetDeliveredEvents(), std::vector<int>{7});
    EXPECT_EQ(person->GetError(), 0);
    EXPECT_FALSE(animator->GetSkillPlaying());
}

TEST_F(AnimatePrimitive, WithoutADisplayTheSkillEndsOnItsTimerAtItsLastNote)
{
    std::vector<int> codes;
    float elapsedAtEnd = -1.0f;
    // The limit of 40 ticks makes a skill that never ends fail at the check below instead of
    // looping for ever.
    for (int i = 0; i < 40; ++i)
    {
        // Read before the tick, so the value is the elapsed time on which the tick decided to end
        // the skill.
        const float before = animator->GetSkillElapsed();
        const int code = Tick(Eat());
        codes.push_back(code);
        if (code == 1)
        {
            elapsedAtEnd = before;
            break;
        }
    }
    ASSERT_EQ(codes.back(), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 0) << "the timer writes events, it does not stop for them";
    // The event's value has gone straight into the frame, although no code 0 told the tree about
    // it.
    EXPECT_EQ(frame.locals[1], 7);
    EXPECT_EQ(animator->GetDeliveredEvents(), std::vector<int>{7});
    // It ends in the tick after its elapsed time passed 1.0 s.
    EXPECT_GT(elapsedAtEnd, 1.0f);
    // The upper bound allows a single tick of 0.1 s past the last note, with a little room for
    // rounding.
    EXPECT_LT(elapsedAtEnd, 1.0f + 0.1f + 1e-4f);
}

// The idle handler may run while a tree's skill plays (the state machine
// finds no executing main track as the skill's track completes). For the
// special idle states these tables give no idle: the handler plays nothing
// and leaves the skill named, so the skill still ends.
TEST_F(AnimatePrimitive, AnIdleStateWithoutAnIdleLeavesThePlayingSkillToEnd)
{
    for (const short idleState : {1, 2})
    {
        person->SetPersonData(cXPerson::kIdleStateEntry, idleState);
        Show();
        Preload("sit");
        Animate sit;
        sit.index = 3;
        ASSERT_EQ(Tick(sit), 2) << "idle state " << idleState;
        // Called between two ticks of the same skill. If it cleared or replaced the skill's name,
        // the ticks that follow could not bring that skill to its end.
        animator->handleIdleAnimation();
        EXPECT_EQ(animator->GetSkillAnim(), Id("sit")) << "idle state " << idleState;
        EXPECT_EQ(RunToEnd(sit).back(), 1) << "idle state " << idleState;
        EXPECT_FALSE(animator->GetSkillPlaying()) << "idle state " << idleState;
    }
}

// Its notes would never arrive: it plays without them rather than holding
// the person's timed skills still for ever.
TEST_F(AnimatePrimitive, AnAnimationWhoseNoteTrackIsMissingPlaysWithoutNotes)
{
    Animate mute;
    mute.index = 4;
    // The same run as for any skill but without a 0, since there is no event to deliver.
    EXPECT_EQ(RunToEnd(mute), (std::vector<int>{2, 1}));
    EXPECT_FALSE(animator->IsAnyAnimPreloading());
    EXPECT_TRUE(animator->GetDeliveredEvents().empty());
    EXPECT_EQ(person->GetError(), 0);
}

TEST_F(AnimatePrimitive, ValueZeroWithoutSocialisationEndsAtOnce)
{
    Hold("wave");
    Animate wave;
    wave.index = 2;
    ASSERT_EQ(Tick(wave), 2);
    // Given a value first, so that the 0 found at the end shows that ending the skill reset this
    // entry.
    person->SetPersonData(3, 5);
    Animate off;
    off.index = 0;
    // Number 0 asks for no animation: the skill that is playing is stopped and the tree gets 1 in
    // the same tick.
    EXPECT_EQ(Tick(off), 1);
    EXPECT_FALSE(animator->GetSkillPlaying());
    EXPECT_EQ(animator->GetSkillAnim(), 0u);
    EXPECT_EQ(person->GetPersonData(3), 0);
}

TEST_F(AnimatePrimitive, PreloadOnlyStartsNothingAndSaysWhenTheAnimationHasArrived)
{
    Animate record;
    record.index = 2;
    record.flags = Animate::kPreloadOnly;
    const XPrimParam bytes = record.Bytes();
    const AnimateNewParam param(bytes);
    // In this mode 0 means that the animation is still on its way, not that an event was
    // delivered.
    EXPECT_EQ(animator->TryAnimate(&frame, &param), 0);
    _pResLoader->DrainFrame();
    // Draining the loader is followed by this check before the animator is asked again; the second
    // request then answers 1.
    animator->CheckAnimPreload();
    EXPECT_EQ(animator->TryAnimate(&frame, &param), 1);
    EXPECT_FALSE(animator->GetSkillPlaying());
    EXPECT_EQ(controller->GetTrackAnimId(SAnimator2::kSkillTrack), 0u);
}

TEST_F(AnimatePrimitive, ErrorsOfTheRecordAreTreeErrors)
{
    // With kStackVar the record's number selects a stack parameter. Number 5 lies outside the
    // frame; number 1 yields the value 3 but needs an object, and the frame has none. The other
    // two rows use the table directly: 9 is listed but not on the disc, 7 is not listed at all,
    // and both give the same error.
    const struct
    {
        const char* name;
        Animate record;
        short error;
    } cases[] = {
        {"a stack parameter outside the frame", {5, 0, 0, 1, Animate::kStackVar}, kErrFrameIndex},
        {"an object animation without an object", {1, 0, 0, 0, Animate::kStackVar}, kErrNoObject},
        {"an animation the disc does not hold", {9, 0, 0, 1, 0}, kErrMissing},
        {"an animation no table names", {7, 0, 0, 1, 0}, kErrMissing},
    };
    // The animation from the stack is parameter 1's; the frame's stack
    // object is none.
    frame.params[0] = 5;
    frame.params[1] = 3;
    frame.stackObject = 0;
    for (const auto& c : cases)
    {
        // The error and the flag are cleared for each row, so one left by the row before cannot
        // pass for this one's.
        person->ClearError();
        g_bTreeAssert = false;
        EXPECT_EQ(Tick(c.record), -1) << c.name;
        EXPECT_EQ(person->GetError(), c.error) << c.name;
        EXPECT_TRUE(g_bTreeAssert) << c.name;
    }
}

TEST_F(AnimatePrimitive, AnEventWithNowhereToGoIsError8)
{
    Show();
    Animate record = Eat();
    // The frame has no such local. Only the last code is checked below, because the skill may play
    // until its event at 100 ms comes due before the error appears.
    record.local = 5;
    EXPECT_EQ(RunToEnd(record).back(), -1);
    EXPECT_EQ(person->GetError(), kErrFrameIndex);
}

TEST_F(AnimatePrimitive, AResumedSkillStartsAtItsCursorAndFiresNoEarlierNote)
{
    Show();
    Hold("eat");
    Preload("eat");
    // The cursor is in milliseconds while track positions are in seconds, so 500 shows up as 0.5
    // below. It has to be set before the skill is started, since it is the start that uses it.
    animator->SetRestoreSkill(Id("eat"), 500);
    const XPrimParam bytes = Eat().Bytes();
    const AnimateNewParam param(bytes);
    // Called directly instead of through a tick, so the position can be read before any time has
    // passed.
    EXPECT_EQ(animator->TryAnimate(&frame, &param), 2);
    EXPECT_FLOAT_EQ(controller->GetTrackPos(SAnimator2::kSkillTrack), 0.5f);
    EXPECT_EQ(animator->GetEventCursor(), 500);
    std::vector<int> codes = RunToEnd(Eat());
    EXPECT_EQ(codes.back(), 1);
    EXPECT_TRUE(animator->GetDeliveredEvents().empty()) << "the event at 100 ms lay before the cursor";
}

TEST_F(AnimatePrimitive, TheSkillStartsBackwardsFromItsEnd)
{
    Show();
    Hold("eat");
    Preload("eat");
    Animate record = Eat();
    record.flags |= Animate::kBackwards;
    const XPrimParam bytes = record.Bytes();
    const AnimateNewParam param(bytes);
    EXPECT_EQ(animator->TryAnimate(&frame, &param), 2);
    // The animation lasts 1000 ms, so its end is at 1.0 s, and the negative speed carries it from
    // there towards 0.
    EXPECT_FLOAT_EQ(controller->GetTrackPos(SAnimator2::kSkillTrack), 1.0f);
    EXPECT_LT(controller->GetTrackSpeed(SAnimator2::kSkillTrack), 0.0f);
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kSkillBackwards);
}

TEST_F(AnimatePrimitive, AnIdleAnimateWithoutAnAnimationRetagsWhatPlays)
{
    Hold("wave");
    const EACTrack* track = controller->SetTrackAnim(SAnimator2::kIdleTrack, Id("wave"), -1, -1.0f, nullptr);
    ASSERT_NE(track, nullptr);
    const eTrackFlags before = track->m_flags;
    XPrimParam bytes{};
    // Byte 1, the animation's number, stays 0, so the request names nothing to play.
    bytes.bytes[4] = 1;
    IdleAnimateParam param(bytes);
    EXPECT_EQ(animator->TryIdleAnimate(&frame, &param), 1);
    EXPECT_EQ(track->m_flags & kTrackMainIds, SAnimator2::kIdleSkillTrack);
    EXPECT_TRUE(track->m_flags & kTrackExecuting);
    // Only the bits that say which main track it is may change. The track goes on playing where it
    // was, with its other flags untouched.
    EXPECT_EQ(track->m_flags & ~kTrackMainIds, before & ~kTrackMainIds);
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kNoNewIdleAnim);
}

TEST_F(AnimatePrimitive, AnIdleAnimatePlaysItsAnimationLoopingOnTheIdleSkillTrack)
{
    Hold("wave");
    Preload("wave");
    XPrimParam bytes{};
    // Number 2 is "wave" in the global table.
    bytes.bytes[1] = 2;
    bytes.bytes[4] = 1;
    IdleAnimateParam param(bytes);
    EXPECT_EQ(animator->TryIdleAnimate(&frame, &param), 1);
    const EACTrack* executing = controller->GetExecutingTrack();
    ASSERT_NE(executing, nullptr);
    EXPECT_EQ(executing->m_animId, Id("wave"));
    EXPECT_EQ(executing->m_flags & kTrackMainIds, SAnimator2::kIdleSkillTrack);
    EXPECT_EQ(executing->m_def.endMode, EAnimDef::kLoop);
    EXPECT_EQ(animator->TryIdleAnimate(&frame, &param), 1) << "what plays already is not started again";
    // The same track object is still executing, so asking again neither restarts the loop nor
    // moves it to another track.
    EXPECT_EQ(controller->GetExecutingTrack(), executing);
}

TEST_F(AnimatePrimitive, OverlaysAreKeyedByAnimationAndMirroring)
{
    Hold("wave");
    // The overlay byte is the command, 1 to start and 2 to stop, and the top bit of byte 3 asks
    // for the mirrored form. Each of these calls returns 1 at once; an overlay does not keep the
    // tree waiting.
    auto overlay = [&](bool mirrored, unsigned char byte8) {
        Animate record;
        record.index = 2;
        record.overlay = byte8;
        record.byte3 = mirrored ? 0x80 : 0;
        const XPrimParam bytes = record.Bytes();
        const AnimateNewParam param(bytes);
        return animator->TryAnimate(&frame, &param);
    };
    EXPECT_EQ(overlay(false, 1), 1);
    EXPECT_EQ(overlay(true, 1), 1);
    const int plain = animator->GetOverlayTrackindex(Id("wave"), false);
    const int mirrored = animator->GetOverlayTrackindex(Id("wave"), true);
    ASSERT_GE(plain, 0);
    ASSERT_GE(mirrored, 0);
    EXPECT_NE(plain, mirrored);
    EXPECT_TRUE(controller->GetOverlayTrack(mirrored)->m_flags & kTrackMirrored);
    EXPECT_FALSE(controller->GetOverlayTrack(plain)->m_flags & kTrackMirrored);
    EXPECT_EQ(overlay(false, 1), 1);
    EXPECT_EQ(animator->GetOverlayTrackindex(Id("wave"), false), plain) << "no second track";
    // Stops the plain form only. The mirrored one has a key of its own and must play on.
    EXPECT_EQ(overlay(false, 2), 1);
    EXPECT_FALSE(animator->OverlayAnimPlaying(Id("wave"), false));
    EXPECT_TRUE(animator->OverlayAnimPlaying(Id("wave"), true));
}

TEST_F(AnimatePrimitive, WithEveryOverlayTrackBusyAnOverlayStartsNothing)
{
    Hold("eat");
    Hold("wave");
    ASSERT_TRUE(animator->StartOverlay(Id("eat"), nullptr));
    const int eatTrack = animator->GetOverlayTrackindex(Id("eat"), false);
    // Every track that is still free is filled with "wave", so the next overlay finds no room,
    // however many tracks the controller has.
    for (int n = 0; n < controller->GetOverlayTrackCount(); ++n)
    {
        if (controller->GetOverlayTrack(n)->IsActive())
            continue;
        EACTrack* track = controller->SetTrackAnim(controller->GetOverlayTrackFlag(n), Id("wave"), -1, -1.0f, nullptr);
        ASSERT_NE(track, nullptr);
        controller->SetTrackIntensity(track, 1.0f, true);
    }
    XPrimParam bytes{};
    bytes.bytes[3] = 0x80;
    const AnimateNewParam mirrored(bytes);
    // Mirrored "eat" is not the same overlay as the plain one already playing, so it would need a
    // track of its own. With none free the start is refused, and no other overlay is pushed out or
    // turned into the mirrored form.
    EXPECT_FALSE(animator->StartOverlay(Id("eat"), &mirrored));
    EXPECT_EQ(animator->GetOverlayTrackindex(Id("eat"), true), -1);
    EXPECT_EQ(controller->GetOverlayTrack(eatTrack)->m_animId, Id("eat")) << "what played keeps its track";
    EXPECT_FALSE(controller->GetOverlayTrack(eatTrack)->m_flags & kTrackMirrored);
}

} // namespace

namespace
{

// A disc holding one required animation of the adults and one of the
// children, and none of the babies'.
class RequiredAnimations : public animpersontest::Primitives
{
protected:
    // Two names are enough to show that the list is loaded across age groups, and that names this
    // disc lacks are passed over.
    std::vector<AnimSpec> Animations() override { return {{"A_MALE_RUN", 30, true, {}}, {"C_RUN", 30, true, {}}}; }
};

TEST_F(RequiredAnimations, PreloadingThemHoldsEveryOneTheDiscHas)
{
    animator->PreloadAnimations();
    if (_pResLoader)
        _pResLoader->DrainFrame();
    for (const char* name : {"A_MALE_RUN", "C_RUN"})
    {
        EXPECT_TRUE(_animman.IsLoaded(Id(name))) << name;
        EResource* loaded = _animman.GetRef(Id(name));
        ASSERT_NE(loaded, nullptr) << name;
        // Still 1 after the lookup, so GetRef leaves the count alone and the single reference is
        // the one taken by the preload. That is why one DelRef for each name settles the account
        // at the end.
        EXPECT_EQ(loaded->GetNumRefs(), 1) << name;
    }
    EXPECT_FALSE(_animman.IsLoaded(Id("b2o_cry_loop1_y")));
    // The animator itself waits for none of them.
    EXPECT_FALSE(animator->IsAnyAnimPreloading());
    // The references are the program's for good; the test gives them back
    // before its disc goes.
    for (const char* name : {"A_MALE_RUN", "C_RUN"})
        _animman.DelRef(Id(name), kDelRefDefault);
}

} // namespace
