/*
 * Checks kite-surfing from the stick to the ground covered: which state a deflection asks for, how
 * carves are entered and left, which animation and track a state plays, and how thrust and drag
 * change the velocity. Most tests set a state or velocity by hand, run one step of the animator
 * and read the result, with _dt as the length of the frame. The last two cover the mileage kept in
 * the neighbour's record and the periodic timer that runs on the simulator's ticks.
 */
#include "tests/anim/person/RouteFixture.h"

#include "simulation/town/record/Neighbor.h"

#include <cmath>

namespace
{

using animpersontest::Id;
using animpersontest::kRoutePi;

// The selected person kite-surfs from (6, 7) facing +x; each frame it is
// put back there, so that only its velocity carries over.
class Kite : public animpersontest::Routes
{
protected:
    std::vector<animpersontest::AnimSpec> Animations() override
    {
        // The kite's animations are added to the route fixture's list, not put in its place, so
        // what that fixture sets up still finds its own.
        auto anims = Routes::Animations();
        for (const char* name : {"kite_idle", "kite_go", "ccw_start", "ccw", "ccw_end", "cw_start", "cw", "cw_end"})
            anims.push_back({name, 30, false, {}});
        return anims;
    }
    void SetUp() override
    {
        Routes::SetUp();
        Table(GlobalSkillTables::kStandardShared, {{88, Id("kite_idle")},
                                                   {89, Id("kite_go")},
                                                   {90, Id("ccw_start")},
                                                   {91, Id("ccw")},
                                                   {92, Id("ccw_end")},
                                                   {93, Id("cw_start")},
                                                   {94, Id("cw")},
                                                   {95, Id("cw_end")}});
        for (const char* name : {"kite_idle", "kite_go", "ccw_start", "ccw", "ccw_end", "cw_start", "cw", "cw_end"})
            Hold(name);
        // The direction goes in before the person is placed, and the animator is then moved to the
        // same spot with facing 0, so that person and animator agree on where the kite starts.
        person->SetData(kFieldDirection, 2);
        ASSERT_TRUE(person->Place(kStart, 1, nullptr, 0));
        animator->Teleport(EVec3(static_cast<float>(kStart.x), static_cast<float>(kStart.y), 0.0f));
        animator->SetFacing(0.0f);
        animator->SetLocomotionState(SAnimator2::kLocomotionKiteSurf);
        ASSERT_TRUE(animator->IsKiteSurfing());
    }
    void Glide(int state)
    {
        // The state has to be set first, because the position update takes thrust and drag from
        // it. The teleport afterwards undoes the movement but leaves the velocity, so hundreds of
        // frames can run without leaving the spot.
        animator->SetAnimState(state);
        animator->updateKiteSurfPosition();
        animator->Teleport(EVec3(static_cast<float>(kStart.x), static_cast<float>(kStart.y), 0.0f));
    }
    float Speed() const
    {
        const EVec3& v = animator->GetVelocity();
        return std::sqrt(v.x * v.x + v.y * v.y);
    }
    short Mileage() const { return person->GetNeighbor()->GetNbKiteSurfMilage(); }

    // Positions are in sixteenths of a tile: 96 / 16 = 6 and 112 / 16 = 7.
    static constexpr FTilePt kStart{96, 112};
};

TEST_F(Kite, ThrustSettlesAtItsTopSpeedAndPlaysTheAnimationsAtIt)
{
    const struct
    {
        const char* name;
        int state;
        float speed;
        // Playback follows the speed as a share of the full 250, so 125 plays at 0.5.
        float playback;
    } cases[] = {
        {"full thrust", 14, 250.0f, 1.0f},
        {"half thrust", 13, 125.0f, 0.5f},
    };
    _dt = 0.1f;
    for (const auto& c : cases)
    {
        animator->SetVelocity(EVec3());
        // A track has to be playing, since the playback speed is read from the executing one.
        controller->SetTrackAnim(0x2, Id("kite_go"), -1, -1.0f, nullptr);
        float last = 0.0f;
        // 600 frames of a tenth of a second give the speed a minute to settle, which it does
        // gradually as drag catches up with thrust.
        for (int i = 0; i < 600; ++i)
        {
            Glide(c.state);
            ASSERT_GE(Speed(), last) << c.name << ": it only gathers speed";
            last = Speed();
        }
        EXPECT_NEAR(Speed(), c.speed, c.speed * 0.001f) << c.name;
        EXPECT_NEAR(controller->GetTrackSpeed(kTrackExecuting), c.playback, 0.001f) << c.name;
        EXPECT_NEAR(animator->GetVelocity().y, 0.0f, 1e-3f) << c.name << ": along the facing";
    }
}

TEST_F(Kite, SidewaysIsBrakedHarderAndACoastStopsDead)
{
    // No thrust and the base drag: moving sideways loses 3.125 times as
    // much speed as moving forwards.
    _dt = 0.01f;
    animator->SetVelocity(EVec3(100.0f, 0.0f, 0.0f));
    Glide(SAnimator2::kAnimStateImpatientIdle);
    const float forwardLoss = 100.0f - Speed();
    // The facing is along x, so this velocity is purely sideways. In a hundredth of a second it
    // loses 0.5 of its 100, where the forward one lost 0.16: 0.5 / 0.16 = 3.125.
    animator->SetVelocity(EVec3(0.0f, 100.0f, 0.0f));
    Glide(SAnimator2::kAnimStateImpatientIdle);
    const float sidewaysLoss = 100.0f - Speed();
    EXPECT_NEAR(sidewaysLoss / forwardLoss, 3.125f, 1e-3f);

    // Released (state 9), twice the drag: 0.32 of the speed a second, until
    // the velocity is so small that it is made exactly zero.
    _dt = 0.1f;
    animator->SetVelocity(EVec3(1.0f, 0.0f, 0.0f));
    Glide(SAnimator2::kAnimStatePlayerIdle);
    EXPECT_NEAR(Speed(), 1.0f - 0.032f, 1e-5f);
    int count = 0;
    // The square of the speed has to fall below 0.001, a speed of about 0.032. At a factor of
    // 0.968 a frame that takes a little over a hundred frames; the limit of 1000 only keeps a
    // velocity that does not die from hanging the test.
    while (Speed() != 0.0f && count < 1000)
    {
        const float before = Speed();
        Glide(SAnimator2::kAnimStatePlayerIdle);
        ++count;
        // A speed that is left must still be at or above the cutoff, and a stop must come in the
        // very frame whose drag would have taken it below, neither sooner nor later.
        if (Speed() != 0.0f)
            EXPECT_GE(Speed() * Speed(), 0.001f);
        else
            EXPECT_LT(before * before * (1.0f - 0.032f) * (1.0f - 0.032f), 0.001f);
    }
    EXPECT_EQ(animator->GetVelocity(), EVec3());
}

// The stick asks for a carve from pi / 12 off the facing on; a carve goes
// through its start state, is held, and is left through its end state.
TEST_F(Kite, CarvesAreEnteredAndLeftThroughTheirStartAndEndStates)
{
    const float twelfth = kRoutePi / 12.0f;
    const struct
    {
        const char* name;
        float angle;
        float deflection;
        bool nearWall;
        // 9 is the rest state, 13 half and 14 full thrust, 16 and 19 the held carves to either
        // side. Full thrust needs full deflection and no wall near: 0.99 gives 13.
        int desired;
    } asks[] = {
        {"at rest", SAnimator2::kNoFacing, 0.0f, false, 9},
        {"pi / 12 counter-clockwise", twelfth, 1.0f, false, 16},
        {"20 degrees counter-clockwise", 20.0f * kRoutePi / 180.0f, 1.0f, false, 16},
        {"pi / 12 clockwise", -twelfth, 1.0f, false, 19},
        {"just short of a carve, fully", twelfth * 0.99f, 1.0f, false, 14},
        {"ahead, at 0.99", 0.0f, 0.99f, false, 13},
        {"ahead, fully, by a wall", 0.0f, 1.0f, true, 13},
    };
    for (const auto& a : asks)
        EXPECT_EQ(animator->GetKiteSurfDesiredState(a.angle, a.deflection, a.nearWall), a.desired) << a.name;

    // Held 20 degrees counter-clockwise: 15 until the start has played, then
    // 16; released: 17 until the end has played, then 9.
    const struct
    {
        const char* name;
        int desired;
        bool played; // the executing track has completed
        int state;
    } steps[] = {
        {"asked", 16, false, 15},
        {"the start plays", 16, false, 15},
        {"the start has played", 16, true, 16},
        {"held", 16, false, 16},
        {"released", 9, false, 17},
        {"the end plays", 9, false, 17},
        {"the end has played", 9, true, 9},
        {"the other side", 19, false, 18},
        {"the other start has played", 19, true, 19},
        {"straight back", 16, false, 15},
    };
    animator->SetAnimState(9);
    // The steps form one chain, each starting from the state the one before left. The last asks
    // for the opposite carve while 19 is held and goes straight to 15, without passing through the
    // end state 20.
    for (const auto& s : steps)
    {
        // A fresh track each step starts out incomplete, so a step counts as played only where the
        // table says so.
        controller->SetTrackAnim(0x8, Id("ccw_start"), -1, -1.0f, nullptr);
        if (s.played)
            controller->GetExecutingTrack()->m_complete = 1;
        animator->SetDesiredAnimState(s.desired);
        animator->updateKiteSurfFreeMoveState();
        EXPECT_EQ(animator->GetAnimState(), s.state) << s.name;
    }
    // With no animation playing, a start or end state counts as played.
    controller->StopAllTracks();
    // Without this rule a start state whose animation is missing would wait for ever; here 15
    // moves on to 16 at once.
    animator->SetAnimState(15);
    animator->SetDesiredAnimState(16);
    animator->updateKiteSurfFreeMoveState();
    EXPECT_EQ(animator->GetAnimState(), 16);
}

TEST_F(Kite, EachStatePlaysItsAnimationOnItsTrack)
{
    const struct
    {
        int state;
        const char* anim;
        eTrackFlags track;
    } cases[] = {{9, "kite_idle", 0x1},  {13, "kite_go", 0x2}, {14, "kite_go", 0x2},
                 {15, "ccw_start", 0x8}, {16, "ccw", 0x8},     {17, "ccw_end", 0x8},
                 {18, "cw_start", 0x8},  {19, "cw", 0x8},      {20, "cw_end", 0x8}};
    for (const auto& c : cases)
    {
        // The tracks are cleared so that what executes afterwards was started by this state and
        // not by the row before.
        controller->StopAllTracks();
        animator->SetAnimState(c.state);
        animator->handleKiteSurfAnimation();
        const EACTrack* executing = controller->GetExecutingTrack();
        ASSERT_NE(executing, nullptr) << c.state;
        EXPECT_EQ(executing->m_animId, Id(c.anim)) << c.state;
        // The track's flags are tested for the bit, not for equality, as other bits may be set
        // beside it.
        EXPECT_TRUE(executing->m_flags & c.track) << c.state;
    }
    controller->StopAllTracks();
    animator->SetAnimState(11);
    animator->handleKiteSurfAnimation();
    EXPECT_EQ(controller->GetExecutingTrack(), nullptr) << "states outside the kite's play nothing";
}

TEST_F(Kite, TheDistanceCoveredIsMileageUnlessThePersonCannotBePlaced)
{
    _dt = 0.1f;
    animator->SetVelocity(EVec3(100.0f, 0.0f, 0.0f));
    animator->SetAnimState(SAnimator2::kAnimStateImpatientIdle);
    const short before = Mileage();
    animator->updateKiteSurfPosition();
    // 100 less the drag's 1.6, a tenth of a second: 9 whole sixteenths.
    EXPECT_EQ(Mileage(), before + 9);
    // The step is 98.4 * 0.1 = 9.84 sixteenths: the mileage drops the fraction and counts 9, while
    // the place is rounded to 10.
    EXPECT_EQ(person->GetLocation(), FTilePt(kStart.x + 10, kStart.y)) << "placed on the nearest sixteenth";

    // Nowhere to stand: back where the frame began, stopped, no mileage.
    person->SetData(4, 0);
    const EVec3 start = animator->GetPos();
    animator->updateKiteSurfPosition();
    EXPECT_EQ(animator->GetPos(), start);
    EXPECT_EQ(animator->GetVelocity(), EVec3());
    EXPECT_EQ(Mileage(), before + 9);
    person->SetData(4, 0x1);
}

// The kite's periodic interaction falls due every five game minutes; a jump
// of the clock is worked off one period a frame.
TEST_F(Kite, AClockJumpIsWorkedOffOnePeriodAFrame)
{
    constexpr int kPeriod = 5 * cSimulator::TICKS_PER_MINUTE;
    simulator.SetTicks(1000);
    animator->EnterKiteSurfingMode();
    // The state holds the tick from which the next period is counted, at first the tick of
    // entering.
    EXPECT_EQ(animator->GetKiteSurfState(), 1000);
    simulator.SetTicks(1000 + kPeriod - 1);
    animator->UpdateKiteSurfingLoop();
    EXPECT_EQ(animator->GetKiteSurfState(), 1000) << "not yet due";
    // The clock is now three periods and one tick on. Each call moves the stored tick by one
    // period, so the first three calls catch up and the fourth, only one tick past, changes
    // nothing.
    simulator.SetTicks(1000 + 3 * kPeriod + 1);
    for (int i = 1; i <= 4; ++i)
    {
        animator->UpdateKiteSurfingLoop();
        EXPECT_EQ(animator->GetKiteSurfState(), 1000 + std::min(i, 3) * kPeriod) << i;
    }
}

} // namespace
