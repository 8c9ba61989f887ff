/*
 * Checks how a standing person's idle animation is chosen: the default idle with a long one now
 * and then, the impatient idle of a person who waits, the swimming idle, and the chance of a trait
 * idle. The fixture maps the shared table's indexes to made-up animations and leaves the three
 * long ones unloaded, so a test can watch them being asked for, loaded and played. Frame ends a
 * frame, and a finished load counts only after that.
 */
#include "tests/anim/person/PrimitiveFixture.h"

#include "foundation/math/EMath.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/town/services/NeighborServices.h"

namespace
{

using animpersontest::AnimSpec;
using animpersontest::Id;

// The value of person data entry 0 that marks a person as waiting.
constexpr int kWaiting = 3;

class Idles : public animpersontest::Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        // The default idle ends after 300 ms; the others are long enough
        // not to end while a test watches.
        return {
            {"idle", 9, false, {}},
            {"long_a", 90, false, {}},
            {"long_b", 90, false, {}},
            {"long_c", 90, false, {}},
            {"impatient", 90, true, {}},
            {"swim", 90, true, {}},
            {"impatient_start", 90, true, {}},
        };
    }
    void SetUp() override
    {
        // The neighbour services are in place before the base fixture starts, and TearDown takes
        // them away only after the base has finished.
        Simulation::InstallPersonNeighborServices();
        Primitives::SetUp();
        Table(GlobalSkillTables::kStandardShared, {{70, Id("idle")},
                                                   {67, Id("long_a")},
                                                   {68, Id("long_b")},
                                                   {69, Id("long_c")},
                                                   {66, Id("impatient")},
                                                   {65, Id("impatient_start")},
                                                   {83, Id("swim")}});
        // The long idles are deliberately not held here: they have to arrive through the
        // animator's own preload.
        Hold("idle");
        Hold("impatient");
        Hold("swim");
    }
    void TearDown() override
    {
        Primitives::TearDown();
        SetNeighborServices(nullptr);
    }
    unsigned int Playing() const
    {
        // A track that exists but is no longer active counts as nothing playing, which is reported
        // as 0.
        const EACTrack* track = controller->GetExecutingTrack();
        return track && track->IsActive() ? track->m_animId : 0;
    }
};

TEST_F(Idles, TheFifthDefaultChoiceChoosesALongIdleThatPlaysOnceItHasLoaded)
{
    animator->StartDefaultIdle();
    ASSERT_EQ(Playing(), Id("idle"));
    // The first four choices only count up; the fifth also picks a long idle from 67 to 69 and
    // starts its load.
    for (int choice = 1; choice <= 4; ++choice)
    {
        EXPECT_EQ(animator->selectRandomIdle(), 70) << choice;
        EXPECT_EQ(animator->GetLongIdlePending(), 0) << choice;
    }
    EXPECT_EQ(animator->selectRandomIdle(), 70) << "the fifth still plays the default idle";
    const int longIdle = animator->GetLongIdlePending();
    EXPECT_TRUE(longIdle >= 67 && longIdle <= 69) << longIdle;
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kLongIdlePreload);
    // The frame's end makes the load count, so the next choice can return the long idle and put
    // the counter back to 0.
    Frame();
    EXPECT_EQ(animator->selectRandomIdle(), longIdle);
    EXPECT_EQ(animator->GetIdleCount(), 0);
    EXPECT_EQ(animator->GetLongIdlePending(), 0);
    EXPECT_TRUE(animator->GetFlags() & SAnimator2::kLongIdlePlaying);
    EXPECT_EQ(animator->selectRandomIdle(), 70);
    EXPECT_EQ(animator->GetIdleCount(), 1) << "the count starts again";
}

// The loader may have the animation in memory before the frame ends (here a
// flush stands in for a fast loader thread); the person still waits for the
// frame's drain, so the day goes the same on a slow machine.
TEST_F(Idles, ALongIdleThatArrivesBeforeTheFrameEndsStillWaitsForTheFramesDrain)
{
    animator->StartDefaultIdle();
    for (int choice = 1; choice <= 5; ++choice)
        animator->selectRandomIdle();
    const int longIdle = animator->GetLongIdlePending();
    ASSERT_NE(longIdle, 0);
    _pResLoader->FlushCommandQueue();
    // The pick among the three is random, so its index is turned back into the animation's name.
    ASSERT_TRUE(_animman.IsLoaded(Id(longIdle == 67 ? "long_a" : longIdle == 68 ? "long_b" : "long_c")));
    EXPECT_EQ(animator->selectRandomIdle(), 70);
    EXPECT_EQ(animator->GetLongIdlePending(), longIdle);
    Frame();
    EXPECT_EQ(animator->selectRandomIdle(), longIdle);
}

TEST_F(Idles, AWaitingPersonTurnsImpatientInTheFrameItsWaitPassesThreeSeconds)
{
    person->SetPersonData(0, kWaiting);
    int impatientFrame = -1;
    int passedFrame = -1;
    for (int frameNo = 0; frameNo < 50; ++frameNo)
    {
        // The timer is read on both sides of the call because the call itself moves it on; the
        // frame in which it goes past 3 is the one that must switch the animation.
        const bool before = animator->GetIdleTimer() > 3.0f;
        animator->handleIdleAnimation();
        if (!before && animator->GetIdleTimer() > 3.0f)
            passedFrame = frameNo;
        if (impatientFrame < 0 && Playing() == Id("impatient"))
            impatientFrame = frameNo;
        if (impatientFrame >= 0)
        {
            EXPECT_EQ(Playing(), Id("impatient")) << "it keeps it while it waits, frame " << frameNo;
        }
        Frame();
    }
    ASSERT_GE(passedFrame, 0);
    EXPECT_EQ(impatientFrame, passedFrame);
}

TEST_F(Idles, ASwimmingPersonGetsTheSwimmingIdleAndNoOptionalIdle)
{
    person->SetPersonData(cXPerson::kWaterStateEntry, 1);
    animator->SetLocomotionState(1);
    // A long overdue optional idle and a burning person are both set up, and swimming must win
    // over both.
    animator->SetOptionalIdleTimer(100.0f);
    person->SetIsBurning(true);
    animator->handleIdleAnimation();
    EXPECT_EQ(Playing(), Id("swim"));
    EXPECT_EQ(animator->GetIdleState(), 5);
    EXPECT_EQ(animator->GetOptionalIdleLoaded(), 0);
    int optional = 0;
    EXPECT_FALSE(animator->SelectOptionalIdle(optional));
    Preload("swim");
    AnimRef anim;
    EXPECT_EQ(animator->SelectAlgorithmicIdle(anim), 1);
    EXPECT_EQ(anim.id, Id("swim"));
    person->SetIsBurning(false);
}

TEST_F(Idles, TheTraitChanceIsDrawnOnlyAfterTheWaitInTheNormalState)
{
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(person->GetNeighbor());
    ASSERT_NE(commodities, nullptr);
    commodities->AddCommodity(Simulation::kFirstTrait);
    ASSERT_EQ(commodities->GetTraitCount(), 1);
    // A draw below the chance, found from the seed.
    unsigned int seed = 1;
    // The draw succeeds below 0.2, about one seed in five, so the search ends soon.
    for (;; ++seed)
    {
        SetRndfSeed(seed);
        if (Rndf() < 0.2f)
            break;
    }
    const struct
    {
        const char* name;
        float waited;
        short state;
        bool drawn;
    } cases[] = {
        {"before the wait is over", 9.0f, 0, false},
        {"in a special idle state", 10.5f, 1, false},
        {"after the wait", 10.5f, 0, true},
    };
    for (const auto& c : cases)
    {
        animator->StopAllTracks();
        animator->SetOptionalIdleTimer(c.waited - 0.1f);
        person->SetPersonData(0, c.state);
        // Each case starts from the seed whose first draw succeeds. A case that leaves no trait
        // idle pending was therefore held back by its wait or its state, not by bad luck.
        SetRndfSeed(seed);
        animator->handleIdleAnimation();
        EXPECT_EQ(animator->GetTraitIdlePending(), c.drawn) << c.name;
        if (c.drawn)
        {
            // After the draw the timer restarts between -5 and 0, so the next wait is up to five
            // seconds longer and persons do not fall into step.
            EXPECT_LE(animator->GetOptionalIdleTimer(), 0.0f) << c.name;
            EXPECT_GE(animator->GetOptionalIdleTimer(), -5.0f) << c.name;
        }
        else if (c.state == 0)
        {
            // Without a draw the timer keeps what it had, about 9, instead of restarting.
            EXPECT_GT(animator->GetOptionalIdleTimer(), 8.0f) << c.name;
        }
        Frame();
    }
}

} // namespace
