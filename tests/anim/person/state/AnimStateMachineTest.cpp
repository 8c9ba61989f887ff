/*
 * Tests how the animator picks a person's locomotion and animation state and which animation the
 * state then starts. Locomotion comes from the surface under the person; the animation state comes
 * from the route and the playing tracks when the behaviour tree is in control, and from the
 * desired state and facing when the player steers. The update methods choose the state, and the
 * handlers start tracks for it, so many tests call the two by hand in that order. Tests stop all
 * tracks to stand for an animation that has run out. Animator, person data, services and
 * controller are shared by the steps of a test, so cases in a loop reset what they depend on.
 */
#include "tests/anim/person/PrimitiveFixture.h"

#include "simulation/base/objectdata/ObjectDataObjDefinition.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/SocialStandIns.h"

namespace
{

using animpersontest::AnimSpec;
using animpersontest::Id;
using animpersontest::Primitives;

// Index of the person data entry that keeps the locomotion state, next to the animator's own copy:
// 0 is walking, 1 swimming and 2 a kite.
constexpr int kLocomotion = cXPerson::kWaterStateEntry;
// The surface value that counts as water. Surface 2, used by the swimsuit test, is wet ground and
// 0 is dry land.
constexpr int kWater = 3;

// The events the persons report, by person.
class EventLog : public LifeServices
{
public:
    // The event's number is ignored, so the log counts reports for each object and does not tell
    // one kind of event from another.
    void NotifyEvent(int, cXObject* object) override { ++told[object]; }
    // Looking up a person who was never reported creates an entry of 0, so the tests can compare
    // the count without searching first. The keys are plain pointers and own nothing.
    std::map<const cXObject*, int> told;
};

// Fixture for the state tests. It adds the three parts of the clothes-change spin to an idle and
// two skill animations, and installs the event log as the life services for the length of each
// test.
class StateMachine : public Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        return {{"idle", 30, true, {}},        {"skill", 30, true, {}},      {"skill_idle", 30, true, {}},
                {"swirl_start", 6, false, {}}, {"swirl_loop", 30, true, {}}, {"swirl_end", 6, false, {}}};
    }
    // The base must be set up first, because the table and the held animations belong to its
    // world.
    void SetUp() override
    {
        Primitives::SetUp();
        SetLifeServices(&life);
        // Entries 97, 98 and 99 are where the spin's start, loop and end are looked up.
        Table(GlobalSkillTables::kStandardShared,
              {{97, Id("swirl_start")}, {98, Id("swirl_loop")}, {99, Id("swirl_end")}});
        for (const char* name : {"idle", "skill", "skill_idle", "swirl_start", "swirl_loop", "swirl_end"})
            Hold(name);
    }
    // Both global pointers are cleared before the base goes. The log is a member of this fixture,
    // and one test registers a direct interactor that lives on its own stack, so neither may stay
    // reachable for the next test.
    void TearDown() override
    {
        SetLifeServices(nullptr);
        InteractorModule::PersonInteractors::GetSingleton().SetDirectInteractor(nullptr);
        Primitives::TearDown();
    }
    // Placed on a tile: the surface decides from now on.
    void Place() { animator->SetPos(EVec3(40.0f, 40.0f, 0.0f)); }
    // Makes this the person the player steers. The control flag alone is not all of it: the
    // services and the world each keep their own selected person, and all three are set to agree.
    void Steer()
    {
        animator->SetPlayerControl(true);
        services.selected = person;
        world.selected = person;
    }
    int Topics(int topic) const
    {
        // The cast gives null if the manager is missing or of another type, and the count is then
        // 0. A test that expects no topics should therefore first make sure that a manager exists.
        const auto* social = dynamic_cast<const Simulation::Socializing::SocialManagerStandIn*>(
            person->GetNeighbor()->GetSocialManager());
        int n = 0;
        if (social)
            for (const auto& t : social->GetTopics())
                n += t.topic == topic ? 1 : 0;
        return n;
    }

    EventLog life;
};

// GetCurrentLocomotionState is more than a getter: it works out the state from the surface, stores
// it in the person data and reports swimming. A person at the zero position counts as never placed
// and keeps its stored state on any surface.
TEST_F(StateMachine, TheLocomotionStateFollowsTheSurfaceOnceThePersonIsPlaced)
{
    const struct
    {
        const char* name;
        bool placed;
        short stored;
        int surface;
        bool selected;
        short serviceType;
        int expected;
        // Not simply a count of those who swim: service type 3 stays in state 0 on water and is
        // reported all the same, while the selected person with a kite keeps state 2 and is not.
        int toldSwimming;
    } cases[] = {
        {"never placed keeps the stored state on water", false, 0, kWater, false, 0, 0, 0},
        {"never placed keeps a kite", false, 2, 0, false, 0, 2, 0},
        {"land onto water starts swimming", true, 0, kWater, false, 0, 1, 1},
        {"swimming off the water walks", true, 1, 0, false, 0, 0, 0},
        {"a kite off the water walks", true, 2, 0, true, 0, 0, 0},
        {"a kite on water stays for the selected person", true, 2, kWater, true, 0, 2, 0},
        {"a kite swims for anyone else, who is told", true, 2, kWater, false, 0, 1, 1},
        {"service type 3 stays on land on water", true, 0, kWater, false, 3, 0, 1},
        {"another service type swims", true, 0, kWater, false, 2, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both copies of the state start equal, so a difference afterwards comes from the call and
        // not from the setup.
        person->SetPersonData(kLocomotion, c.stored);
        animator->SetLocomotionState(c.stored);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kServiceType, c.serviceType);
        services.surface = c.surface;
        services.selected = c.selected ? person : nullptr;
        // A default position is the zero vector, which marks the person as never placed.
        animator->SetPos(c.placed ? EVec3(40.0f, 40.0f, 0.0f) : EVec3());
        life.told.clear();
        EXPECT_EQ(animator->GetCurrentLocomotionState(), c.expected);
        EXPECT_EQ(person->GetPersonData(kLocomotion), c.expected);
        EXPECT_EQ(life.told[person], c.toldSwimming);
    }
}

// The topic belongs to the step from swimming to walking. Entering the water adds none, and a
// second call on land finds the state already 0, so the count stays at 1.
TEST_F(StateMachine, EnteringWaterPutsTheFireOutAndLeavingItGivesATopicOnce)
{
    // Without this call there may be no social manager to hold the topics that are counted below.
    person->GetNeighbor()->InitializeManagers();
    ASSERT_NE(person->GetNeighbor()->GetSocialManager(), nullptr);
    Place();
    person->SetIsBurning(true);
    services.surface = kWater;
    EXPECT_EQ(animator->GetCurrentLocomotionState(), 1);
    EXPECT_FALSE(person->IsBurning());
    EXPECT_EQ(Topics(76), 0);
    services.surface = 0;
    EXPECT_EQ(animator->GetCurrentLocomotionState(), 0);
    EXPECT_EQ(Topics(76), 1);
    EXPECT_EQ(animator->GetCurrentLocomotionState(), 0);
    EXPECT_EQ(Topics(76), 1) << "only the change adds it";
}

// The suit is value 2 in person data entry 2. The same value on the same dry ground is taken back
// in one case and kept in the other, so the animator has to go by who put it on and not by the
// value alone.
TEST_F(StateMachine, AnOutdoorPersonOnWetGroundWearsItsSwimsuitUntilItLeaves)
{
    Place();
    services.surface = 2;
    animator->GetCurrentLocomotionState();
    EXPECT_EQ(person->GetPersonData(2), 2);
    services.surface = 0;
    animator->GetCurrentLocomotionState();
    EXPECT_EQ(person->GetPersonData(2), 0) << "forced by the surface, so taken back";
    // Chosen by the person, the suit stays.
    person->SetPersonData(2, 2);
    animator->GetCurrentLocomotionState();
    EXPECT_EQ(person->GetPersonData(2), 2);
}

// Fire counts in state 0 alone: there the walks 18, 20 and 59 become 100 and the run 21 becomes
// 101, while turn 29 stays. Swimming replaces walks, runs, turns and stops by entries 78 to 86 and
// ignores the fire, as index 21 gives 85 either way. States 2 and 3 keep the index asked for.
TEST_F(StateMachine, WalksTurnsAndStopsTakeTheAnimationOfTheLocomotionState)
{
    const struct
    {
        int state;
        bool burning;
        int index;
        int expected;
    } cases[] = {
        {0, false, 18, 18}, {0, true, 18, 100}, {0, true, 20, 100}, {0, true, 59, 100}, {0, true, 21, 101},
        {0, true, 29, 29},  {1, false, 14, 78}, {1, false, 8, 79},  {1, false, 29, 79}, {1, false, 6, 80},
        {1, false, 31, 80}, {1, false, 17, 81}, {1, false, 33, 81}, {1, false, 4, 82},  {1, false, 35, 82},
        {1, false, 18, 84}, {1, false, 59, 84}, {1, false, 21, 85}, {1, false, 49, 86}, {1, false, 50, 86},
        {1, false, 7, 83},  {1, true, 21, 85},  {2, false, 29, 29}, {3, true, 18, 18},
    };
    for (const auto& c : cases)
    {
        animator->SetLocomotionState(c.state);
        person->SetIsBurning(c.burning);
        EXPECT_EQ(animator->GetLocomotionAnimIndex(c.index), c.expected)
            << "state " << c.state << " burning " << c.burning << " index " << c.index;
    }
}

// While a route is followed its mode decides, and the tracks are looked at when the follow status
// is 0. Mode 0 on a route changes nothing, so state 5 stays 5.
TEST_F(StateMachine, TheTreeChoosesTheStateByFollowModeThenByTheExecutingTrack)
{
    const struct
    {
        const char* name;
        int followStatus;
        int followMode;
        const char* playing; // on its track
        eTrackFlags track;
        // Differs from the expected state in every row but the one that keeps it, so a call that
        // did nothing would be noticed.
        int before;
        int expected;
    } cases[] = {
        {"walking", 1, 3, nullptr, 0, 0, 1},
        {"turning to start", 1, 1, nullptr, 0, 0, 2},
        {"turning at the end", 1, 4, nullptr, 0, 0, 3},
        {"no mode keeps the state", 1, 0, nullptr, 0, 5, 5},
        {"nothing plays", 0, 0, nullptr, 0, 5, 0},
        {"the idle track plays", 0, 0, "idle", 0x1, 5, 0},
        {"a skill plays", 0, 0, "skill", 0x10, 0, 5},
        {"a skill idles on track 5", 0, 0, "skill_idle", 0x20, 0, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A track left from the row before would be the executing one and would decide the state
        // of this row.
        controller->StopAllTracks();
        if (c.playing)
        {
            ASSERT_NE(controller->SetTrackAnim(c.track, Id(c.playing), -1, 0.0f, nullptr), nullptr);
        }
        animator->SetFollow(c.followStatus, c.followMode);
        animator->SetAnimState(c.before);
        animator->setAnimationState();
        EXPECT_EQ(animator->GetAnimState(), c.expected);
    }
}

// Directions are steps of 45 degrees with 2 at facing 0. At facing 0 the person already stands as
// stored and the state is kept; at 1.0 it has to turn, which is state 3.
TEST_F(StateMachine, FollowModeFiveTurnsOnlyWhenTheStoredDirectionDiffers)
{
    person->SetData(kFieldDirection, 2); // facing 0
    animator->SetFollow(1, 5);
    animator->SetAnimState(0);
    animator->SetFacing(0.0f);
    animator->setAnimationState();
    EXPECT_EQ(animator->GetAnimState(), 0);
    animator->SetFacing(1.0f);
    animator->setAnimationState();
    EXPECT_EQ(animator->GetAnimState(), 3);
}

// With nothing asked a steered person stands in state 9, and field 2 of its data makes it busy,
// state 8. State 10 lasts while person data 0 is 0; any of the other values tried here ends it and
// makes the direct interactor autonomous.
TEST_F(StateMachine, APlayerSteeredPersonStandsOrIsBusyAndTheImpatientIdleEndsByTheIdleState)
{
    Steer();
    animator->SetAnimState(0);
    animator->setAnimationState();
    EXPECT_EQ(animator->GetAnimState(), 9);
    // This goes through SetData and is not the entry 2 of SetPersonData that holds the outfit.
    person->SetData(2, 1);
    animator->setAnimationState();
    EXPECT_EQ(animator->GetAnimState(), 8);
    person->SetData(2, 0);

    InteractorModule::PersonControl direct;
    InteractorModule::PersonInteractors::GetSingleton().SetDirectInteractor(&direct);
    for (short idle : {0, 1, 2})
    {
        // An earlier pass may have switched autonomy on, so it is switched off before each value
        // is tried.
        direct.SetAutonomous(false);
        person->SetPersonData(0, idle);
        animator->SetAnimState(10);
        // Desired and current state both start at 10, since leaving has to change both. With the
        // desired one left at 10 the person would be asked straight back into it.
        animator->SetDesiredAnimState(10);
        animator->setAnimationState();
        const bool leaves = idle != 0;
        EXPECT_EQ(animator->GetAnimState(), leaves ? 9 : 10) << idle;
        EXPECT_EQ(animator->GetDesiredAnimState(), leaves ? 9 : 10) << idle;
        EXPECT_EQ(direct.IsAutonomous(), leaves) << idle;
    }
}

// Steering holds while there is neither a route nor a skill on track 0x10. Each is tried alone,
// and taking the player control away is enough without them.
TEST_F(StateMachine, ASkillOnTheSkillTrackOrARouteHandsThePersonBackToTheTree)
{
    Steer();
    EXPECT_FALSE(animator->IsSimulatorControlled());
    animator->SetFollow(1, 3);
    EXPECT_TRUE(animator->IsSimulatorControlled());
    animator->SetFollow(0, 0);
    ASSERT_NE(controller->SetTrackAnim(0x10, Id("skill"), -1, 0.0f, nullptr), nullptr);
    EXPECT_TRUE(animator->IsSimulatorControlled());
    controller->StopAllTracks();
    animator->SetPlayerControl(false);
    EXPECT_TRUE(animator->IsSimulatorControlled());
}

// One call makes one transition. A run that is let go passes through the run stop, state 11, while
// a walk goes straight to standing, and a turn that is already at its target goes on to the
// desired state in the same call.
TEST_F(StateMachine, FreeMoveTransitions)
{
    Steer();
    const struct
    {
        const char* name;
        int state;
        int desired;
        float facing; // asked; kNoFacing for none
        int expected;
    } cases[] = {
        {"a facing equal to the current one takes the next state at once", 9, 13, 0.0f, 13},
        {"the same with standing asked stands", 12, 9, 0.0f, 9},
        {"letting go of a run stops it", 14, 9, SAnimator2::kNoFacing, 11},
        {"a walk whose track is not blending out simply stands", 13, 9, SAnimator2::kNoFacing, 9},
        {"the run stop ends when nothing plays", 11, 9, SAnimator2::kNoFacing, 9},
        {"asked to walk from standing", 9, 13, SAnimator2::kNoFacing, 13},
        {"asked to run", 9, 14, SAnimator2::kNoFacing, 14},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows starting in states 11 and 13 depend on this: the run stop may end because no
        // track plays, and the walk has no track that is blending out.
        controller->StopAllTracks();
        animator->SetFacing(0.0f);
        animator->SetAnimState(c.state);
        animator->SetDesiredAnimState(c.desired);
        animator->SetDesiredFacing(c.facing);
        animator->updateFreeMoveState();
        EXPECT_EQ(animator->GetAnimState(), c.expected);
        EXPECT_EQ(animator->GetFacing(), 0.0f);
    }
}

// The first call both enters state 12 and takes a first step, so the facing is already between 0
// and 1 after it. At the end the facing is set to exactly 1.0 and the request is cleared, or the
// next frame would turn again.
TEST_F(StateMachine, AFacingAskedFromStandingStartsAShuffleTurnThatEndsInTheNextState)
{
    Steer();
    animator->SetAnimState(9);
    animator->SetDesiredAnimState(9);
    animator->SetFacing(0.0f);
    animator->SetDesiredFacing(1.0f);
    animator->updateFreeMoveState();
    EXPECT_EQ(animator->GetAnimState(), 12);
    EXPECT_GT(animator->GetFacing(), 0.0f);
    EXPECT_LT(animator->GetFacing(), 1.0f);
    // The limit of 20 steps makes a turn that never arrives fail the checks below instead of
    // hanging the test.
    for (int step = 0; step < 20 && animator->GetAnimState() == 12; ++step)
        animator->updateFreeMoveState();
    EXPECT_EQ(animator->GetAnimState(), 9);
    EXPECT_EQ(animator->GetFacing(), 1.0f);
    EXPECT_EQ(animator->GetDesiredFacing(), SAnimator2::kNoFacing);
    EXPECT_EQ(animator->GetTurnStartFacing(), 1.0f);
    // Facing 1.0 rounds to direction 1 (45 degrees counter-clockwise of 2).
    EXPECT_EQ(person->GetDirection(), 1);
}

TEST_F(StateMachine, APersonCarryingADirectControlObjectWalksWhenAskedToRun)
{
    // The vase becomes an object the player carries under direct control.
    auto block = std::make_unique<ObjDefinitionBlock>(Kind(regtest::kVase)->GetDefinition());
    // The bytes are changed before the block is handed over, and the definition is replaced before
    // the vase is added, so the object is created from the changed kind.
    block->Bytes()[10] = 0;
    block->Bytes()[11] = 108;
    Kind(regtest::kVase)->SetOwnedDefinition(std::move(block));
    cXObject* vase = Add(regtest::kVase);
    ASSERT_NE(person->GetObjectSlot(0), nullptr);
    // A slot holds the object's id and not a pointer; 0 means that the slot is empty.
    person->GetObjectSlot(0)->occupant = vase->GetID();
    ASSERT_TRUE(person->IsCarryingDCObject());
    Steer();
    // The wish to run is lowered to a walk both on the direct way from standing and when a
    // finished turn takes its next state.
    const struct
    {
        const char* name;
        int state;
        float facing;
    } cases[] = {
        {"from standing", 9, SAnimator2::kNoFacing},
        {"at the end of a turn", 12, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        animator->SetFacing(0.0f);
        animator->SetAnimState(c.state);
        animator->SetDesiredAnimState(14);
        animator->SetDesiredFacing(c.facing);
        animator->updateFreeMoveState();
        EXPECT_EQ(animator->GetAnimState(), 13);
    }
    person->GetObjectSlot(0)->occupant = 0;
    // The desired state is still 14 from the loop, so emptying the slot is all it takes for the
    // same request to give a run.
    animator->SetAnimState(9);
    animator->updateFreeMoveState();
    EXPECT_EQ(animator->GetAnimState(), 14) << "empty-handed it runs";
}

// The states go from 9 through 25, 26 and 27 back to 9. The start and the end wait for their
// animation to run out, while the loop waits for the display to finish changing the outfit,
// whatever is playing.
TEST_F(StateMachine, TheClothesChangeSpinsThroughItsThreeAnimations)
{
    Steer();
    services.display = &display;
    display.changingOutfit = true;
    animator->SetAnimState(9);
    ASSERT_TRUE(animator->UseSwirlingStates());
    animator->updateSwirlState();
    EXPECT_EQ(animator->GetAnimState(), 25);
    // updateSwirlState only moves the state; the track is started by this separate call.
    animator->handleSwirlAnimation();
    ASSERT_NE(controller->GetExecutingTrack(), nullptr);
    EXPECT_EQ(controller->GetExecutingTrack()->m_animId, Id("swirl_start"));
    // The start is not over yet.
    animator->updateSwirlState();
    EXPECT_EQ(animator->GetAnimState(), 25);
    controller->StopAllTracks();
    animator->updateSwirlState();
    EXPECT_EQ(animator->GetAnimState(), 26);
    animator->handleSwirlAnimation();
    EXPECT_EQ(controller->GetExecutingTrack()->m_animId, Id("swirl_loop"));
    animator->updateSwirlState();
    EXPECT_EQ(animator->GetAnimState(), 26) << "still changing";
    display.changingOutfit = false;
    animator->updateSwirlState();
    EXPECT_EQ(animator->GetAnimState(), 27);
    EXPECT_TRUE(animator->UseSwirlingStates()) << "the spin ends on its own";
    controller->StopAllTracks();
    animator->updateSwirlState();
    EXPECT_EQ(animator->GetAnimState(), 9);
    EXPECT_FALSE(animator->UseSwirlingStates());
}

// An empty destination list must end the route at once, as there is no point left to walk to and a
// status of 1 would keep the person routing.
TEST_F(StateMachine, ARouteWithoutPointsEndsTheFollowing)
{
    animator->SetFollow(1, 3);
    person->GetDestList().clear();
    animator->updateMovementState();
    EXPECT_EQ(animator->GetFollowStatus(), 0);
    EXPECT_FALSE(animator->IsRouting());
}

// The controller has its own flag for player control, so it must be switched in both directions
// along with the animator's.
TEST_F(StateMachine, PlayerControlReachesTheController)
{
    animator->SetPlayerControl(true);
    EXPECT_TRUE(controller->GetFlags() & EAnimController::kPlayerControl);
    animator->SetPlayerControl(false);
    EXPECT_FALSE(controller->GetFlags() & EAnimController::kPlayerControl);
}

// Includes -1 and 30 so that both ends of the range are tried. With all tracks stopped first, any
// track found afterwards would have been started by the handler.
TEST_F(StateMachine, AStateBeyondTheTableDoesNothing)
{
    controller->StopAllTracks();
    for (int state : {4, 6, 21, 24, 30, -1})
    {
        animator->SetAnimState(state);
        animator->handleAnimState();
        EXPECT_EQ(controller->GetExecutingTrack(), nullptr) << state;
    }
}

} // namespace

namespace
{

// The handlers pick what a display shows: without one the frame leaves the
// controller as it was; with one the spin of a clothes change starts.
TEST_F(StateMachine, TheFrameRunsTheStateHandlersOnlyForAPersonWithADisplay)
{
    Steer();
    display.changingOutfit = true;
    // The state is set by hand and stays a spin state for both calls, so the display is the one
    // thing that differs between them.
    animator->SetAnimState(25);
    ASSERT_TRUE(animator->UseSwirlingStates());
    controller->StopAllTracks();
    services.display = nullptr;
    animator->updateRenderAnimation();
    EXPECT_EQ(controller->GetExecutingTrack(), nullptr) << "no display: no handler ran";

    services.display = &display;
    animator->updateRenderAnimation();
    ASSERT_NE(controller->GetExecutingTrack(), nullptr) << "with a display the state's handler starts its animation";
    EXPECT_EQ(controller->GetExecutingTrack()->m_animId, Id("swirl_start"));
}

} // namespace
