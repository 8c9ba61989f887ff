// The animate primitive's background-idle and FX behaviours: neither plays a
// skill; both answer the tree at once once their animation is there.
#include "tests/anim/person/PrimitiveFixture.h"

namespace
{

using animpersontest::Animate;
using animpersontest::AnimSpec;
using animpersontest::Id;

constexpr int kStdDefaultIdle = 70;

class AnimateBehaviours : public animpersontest::Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        return {{"idle", 30, true, {}}, {"sparkle", 30, false, {}}, {"glow", 30, false, {}}};
    }
    void SetUp() override
    {
        Primitives::SetUp();
        Table(GlobalSkillTables::kGlobal, {{1, Id("sparkle")}, {2, Id("glow")}});
        Table(GlobalSkillTables::kStandardShared, {{kStdDefaultIdle, Id("idle")}});
        g_bTreeAssert = false;
    }
    static Animate Background(short value)
    {
        Animate record;
        record.index = value;
        record.flags = 0x1; // behaviour 1
        return record;
    }
    static Animate Fx(short index, bool backwards = false)
    {
        Animate record;
        record.index = index;
        record.byte3 = 1; // extended behaviour 1: behaviour 4
        record.flags = backwards ? Animate::kBackwards : 0;
        return record;
    }
    // Ticks until the primitive stops waiting for a load.
    int TickPastLoad(const Animate& record)
    {
        int code = 2;
        for (int i = 0; i < 4 && code == 2; ++i)
            code = Tick(record);
        return code;
    }
    const EACTrack* Track(eTrackFlags flag) const { return controller->GetTrackFromFlag(flag); }
};

TEST_F(AnimateBehaviours, TheBackgroundIdlePlaysTheDefaultIdleOnTheIdleTrackWithoutASkill)
{
    EXPECT_EQ(Tick(Background(1)), 2) << "the idle is loaded first";
    EXPECT_EQ(TickPastLoad(Background(1)), 1);
    const EACTrack* idle = Track(SAnimator2::kIdleTrack);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_animId, Id("idle"));
    EXPECT_EQ(idle->m_def.endMode, EAnimDef::kLoop);
    EXPECT_EQ(animator->GetSkillAnim(), Id("idle")) << "the idle names the animation it plays";
    EXPECT_FALSE(animator->GetSkillPlaying());

    // While the idle plays, the background answers at once and chooses no
    // other idle: the choice would count towards a long idle.
    const int chosen = animator->GetIdleCount();
    EXPECT_EQ(Tick(Background(1)), 1);
    EXPECT_EQ(animator->GetIdleCount(), chosen);
    EXPECT_EQ(Track(SAnimator2::kIdleTrack), idle);
    EXPECT_EQ(idle->m_animId, Id("idle"));

    // Value 0 hands the idle back to the idle handling.
    animator->SetIdleInitialized(true);
    EXPECT_EQ(Tick(Background(0)), 1);
    EXPECT_FALSE(animator->GetIdleInitialized());
    EXPECT_EQ(person->GetError(), 0);
}

TEST_F(AnimateBehaviours, AnFxAnimationPlaysOnTheFxTrackKeptToItsNodeAndStopsAtValueZero)
{
    Preload("sparkle");
    ASSERT_EQ(Tick(Fx(1)), 1);
    const EACTrack* fx = Track(SAnimator2::kFXTrack);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->m_animId, Id("sparkle"));
    EXPECT_FLOAT_EQ(controller->GetTrackIntensity(SAnimator2::kFXTrack), 1.0f);
    EXPECT_EQ(fx->Factor(57), 1.0f);
    for (int node : {0, 53, 56, 58})
        EXPECT_EQ(fx->Factor(node), 0.0f) << node;
    EXPECT_EQ(animator->GetFXAnim(), Id("sparkle"));
    EXPECT_FALSE(animator->GetSkillPlaying()) << "an FX animation is no skill";
    EXPECT_EQ(animator->GetSkillAnim(), 0u);

    EXPECT_EQ(Tick(Fx(0)), 1);
    EXPECT_FLOAT_EQ(controller->GetTrackIntensity(SAnimator2::kFXTrack), 0.0f);
    EXPECT_EQ(animator->GetFXAnim(), 0u);
    EXPECT_EQ(person->GetError(), 0);
}

// Started in the tick its animation arrived, while the animator's time still
// stands, a backwards animation keeps its direction once time runs again.
TEST_F(AnimateBehaviours, AnFxAnimationStartsBackwardsFromItsEndAndANewOneReplacesIt)
{
    Preload("sparkle");
    Preload("glow");
    ASSERT_EQ(animator->GetTimeMultiplier(), 0.0f) << "the frame that served the load";
    ASSERT_EQ(Tick(Fx(1, true)), 1);
    ASSERT_GT(animator->GetTimeMultiplier(), 0.0f);
    ASSERT_NE(Track(SAnimator2::kFXTrack), nullptr);
    EXPECT_LT(Track(SAnimator2::kFXTrack)->m_speed, 0.0f);
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kFxBackwards);

    ASSERT_EQ(Tick(Fx(2)), 1);
    EXPECT_EQ(Track(SAnimator2::kFXTrack)->m_animId, Id("glow"));
    EXPECT_GT(Track(SAnimator2::kFXTrack)->m_speed, 0.0f);
    EXPECT_FALSE(animator->GetFlags() & SAnimator2::kFxBackwards);
    EXPECT_EQ(animator->GetFXAnim(), Id("glow"));
}

TEST_F(AnimateBehaviours, AnFxAnimationTheDiscDoesNotHoldIsAMissingAnimation)
{
    Table(GlobalSkillTables::kGlobal, {{1, Id("not_on_disc")}});
    EXPECT_EQ(Tick(Fx(1)), -1);
    EXPECT_EQ(person->GetError(), 66);
    EXPECT_FALSE(controller->IsTrackValid(SAnimator2::kFXTrack));
}

} // namespace
