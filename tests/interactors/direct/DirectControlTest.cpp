// Direct control on the pointer's small lot: the stick's walk, run and
// carving states, the idle hand-over to the autonomy, the queue emptied after
// a tav switch, the pause and the selection cone.
#include "anim/person/core/SAnimator2.h"
#include "interactors/pointer/DirectInteractor.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/interactors/ray/PointedLot.h"
#include "tests/simulation/world/LotFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace raytest;
using InteractorModule::DirectInteractor;

// Bare animators: enough for the wishes the interactor hands over.
class BareAnimator : public SAnimator2
{
public:
    void DrawCensor(ERC*) override {}
    // One speed for every style, so no animation data is needed.
    float GetMovementVelocityFromStyle(int) const override { return 1.0f; }
};
class BareAnimators : public SAnimatorFactory
{
public:
    SAnimator* CreateAnimator(int) override { return new BareAnimator(); }
};

// Adds to the pointed lot what direct control needs: a simulator, a source of animators and a
// camera. The factory and the camera are reached through globals that point at this fixture's
// members.
class DirectLot : public PointedLot
{
protected:
    DirectLot()
    {
        simulator.SetSpeedForMAKandCAP();
        simulator.SetGlobal(cSimulator::kGlobalFreeWill, 1);
        // Has to be in place before AddSteeredPerson asks the person to create its animator.
        SAnimatorFactory::Set(&animators);
        camera.Init();
        CameraManager::GetSingleton()->SetCamera(&camera);
    }
    // This body runs before the members are destroyed, so neither the camera manager nor the
    // factory global is left pointing at a dead object.
    ~DirectLot() override
    {
        CameraManager::GetSingleton()->SetCamera(nullptr);
        SAnimatorFactory::Set(nullptr);
    }

    // The selected person, standing at (x, y) facing `facing` (0 faces +y),
    // with an animator that takes direct control.
    cXPerson* AddSteeredPerson(float x = 5.5f, float y = 5.5f, float facing = 0.0f)
    {
        cXPerson* person = AddSelectedPerson();
        person->SetHilite(0x2);
        // The tile point takes y first and counts in sixteenths of a tile. For x = 8.5 and y = 5.5
        // it is (88, 136).
        person->SetLocation(FTilePt(static_cast<int>(y * 16.0f), static_cast<int>(x * 16.0f)));
        person->CreateSAnimator();
        SAnimator2* animator = Animator(person);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the null case is stepped over below.
        EXPECT_NE(animator, nullptr);
        if (animator)
        {
            // The animator keeps the tile order too.
            animator->SetPos(EVec3(y * 16.0f, x * 16.0f, 0.0f));
            animator->SetFacing(facing);
            // Standing is the known starting state from which the tests watch the wishes change.
            animator->SetAnimState(DirectInteractor::kStateStand);
        }
        return person;
    }
    // Null when the person has no animator or has one of another type.
    static SAnimator2* Animator(cXPerson* person) { return dynamic_cast<SAnimator2*>(person->GetAnimator()); }
    // Another tav a tile ahead of one steered at (5.5, 5.5) facing +y, both
    // spawned in the town.
    cXPerson* AddTavAheadOf(cXPerson* steered)
    {
        // Returns null if the object made is not a person. The failure is recorded here, and the
        // calling test has to stop on the null itself.
        auto* ahead = dynamic_cast<cXPerson*>(AddObject(kTav));
        EXPECT_NE(ahead, nullptr);
        if (!ahead)
            return nullptr;
        ahead->SetLocation(FTilePt(static_cast<int>(6.5f * 16.0f), static_cast<int>(5.5f * 16.0f)));
        // The highlight pass looks through the spawner's tavs, so both have to be registered
        // before it can meet them.
        spawner.RegisterTav(steered, true);
        spawner.RegisterTav(ahead, true);
        return ahead;
    }
    // Asks the manager for direct control, updates it once with no time passing, and then takes
    // the interactor from player 0's slot. The result is null if another type sits there, which
    // the callers check.
    DirectInteractor* StartDirect()
    {
        InteractorModule::Interactor::InteractorParams params;
        params.type = InteractorModule::kDirectControl;
        params.player = 0;
        EXPECT_TRUE(manager->ChangeActiveInteractor(&params));
        manager->Update(0.0f);
        return dynamic_cast<DirectInteractor*>(manager->GetPlayerInteractor(0, InteractorModule::kDirectControl));
    }

    cSimulator simulator;
    BareAnimators animators;
    ETavsCam camera;
};

TEST(DirectControlStick, TheDeflectionWalksOrRunsAndAWallAheadAlwaysWalks)
{
    const struct
    {
        bool centred;
        float deflection;
        bool nearWall;
        int state;
    } rows[] = {
        {false, 0.99f, false, DirectInteractor::kStateWalk}, {false, 0.995f, false, DirectInteractor::kStateRun},
        {false, 1.0f, true, DirectInteractor::kStateWalk},   {false, 0.3f, true, DirectInteractor::kStateWalk},
        {true, 0.5f, false, DirectInteractor::kStateStand},  {false, 0.0f, false, DirectInteractor::kStateStand},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DirectInteractor::AnimStateForStick(row.centred, row.deflection, row.nearWall), row.state)
            << row.deflection << (row.nearWall ? " near a wall" : "");
}

// Turns are in radians, and 15 degrees is about 0.2618. At that value the board carves, while
// 0.26, about 14.9 degrees, leaves it running. A positive turn carves left and a negative one
// right. Without deflection it stands however far it turns.
TEST(DirectControlStick, ABoardCarvesPastFifteenDegreesOfTurn)
{
    const struct
    {
        float deflection;
        float turn;
        int state;
    } rows[] = {
        {1.0f, 0.27f, DirectInteractor::kStateTurnLeft},   {1.0f, -0.27f, DirectInteractor::kStateTurnRight},
        {0.5f, 0.2618f, DirectInteractor::kStateTurnLeft}, {1.0f, 0.26f, DirectInteractor::kStateRun},
        {0.5f, -0.1f, DirectInteractor::kStateWalk},       {0.0f, 0.27f, DirectInteractor::kStateStand},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DirectInteractor::KiteSurfAnimStateForStick(row.deflection, row.turn, false), row.state)
            << row.deflection << " turning " << row.turn;
}

TEST_F(DirectLot, TheStickBecomesTheAnimatorsWishAndLettingGoStands)
{
    cXPerson* person = AddSteeredPerson();
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    SAnimator2* animator = Animator(person);
    // A value that cannot pass for the camera's own ratio, so the equality below shows that the
    // update copied it over.
    animator->SetCameraZoomRatio(-1.0f);
    // Command 22 drives the stick. The value is stored by the command and turned into a wish for
    // the animator by the next Update, so each change below is followed by one.
    direct->OnCommandUpdate(22, 1.0f);
    direct->Update(0.1f);
    EXPECT_EQ(direct->GetControlStatus(), DirectInteractor::kFreeMove);
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateRun);
    EXPECT_EQ(animator->GetCameraZoomRatio(), camera.GetCurZoomRatio()) << "the steering camera's zoom";
    EXPECT_NE(animator->GetDesiredFacing(), DirectInteractor::kNoFacing);
    direct->OnCommandUpdate(22, 0.5f);
    direct->Update(0.1f);
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateWalk);
    // Letting go has to take back the facing as well as the motion; otherwise the animator would
    // keep turning towards the last direction.
    direct->OnCommandReleased(22);
    direct->Update(0.1f);
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateStand);
    EXPECT_EQ(animator->GetDesiredFacing(), DirectInteractor::kNoFacing);

    // A queued action keeps the person busy: the stick is not passed on.
    ASSERT_TRUE(Queue(person, AddObject(kDesk), kWork));
    // A full stick would ask for a run, as it did above. The wish stays at standing because the
    // update stops at the busy person.
    direct->OnCommandUpdate(22, 1.0f);
    direct->Update(0.1f);
    EXPECT_EQ(direct->GetControlStatus(), DirectInteractor::kPersonBusy);
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateStand);
}

// The simulator's speed multiplier of 0 is what marks the pause. Both the stick and the highlight
// pass must then do nothing.
TEST_F(DirectLot, WhilePausedNothingMovesOrLights)
{
    cXPerson* person = AddSteeredPerson();
    cXObject* desk = AddObject(kDesk);
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    direct->Update(0.1f);
    SAnimator2* animator = Animator(person);
    // Sets a known wish before the pause. The full stick below would turn it into a run if it got
    // through.
    animator->SetDesiredAnimState(DirectInteractor::kStateStand);
    simulator.Pause();
    ASSERT_EQ(simulator.GetSpeedMultiplier(), 0.0f);
    direct->OnCommandUpdate(22, 1.0f);
    direct->Update(0.1f);
    direct->UpdateObjectHighlights(nullptr);
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateStand);
    EXPECT_EQ(direct->GetHighlightCount(), 0);
    EXPECT_FALSE(desk->GetCurFlags() & DirectInteractor::kHighlightBit);
}

TEST_F(DirectLot, LeftAloneTheTavGoesBackToItsLifeAndATouchTakesItAgain)
{
    cXPerson* person = AddSteeredPerson();
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    SAnimator2* animator = Animator(person);
    EXPECT_FALSE(direct->IsAutonomous());
    EXPECT_FALSE(person->IsAutonomous());
    // The host gives the limit in minutes, while the idle time is counted in seconds.
    const float limit = host.GetDirectControlIdleMinutes() * 60.0f;

    // The time is added by hand and the update gets a step of 0, so the idle time stands exactly
    // at the limit. The hand-over needs more than that, which the extra second below provides.
    direct->AddIdleTime(limit);
    direct->Update(0.0f);
    EXPECT_NE(animator->GetDesiredAnimState(), DirectInteractor::kStateAutonomous) << "at the limit, not past it";

    direct->AddIdleTime(1.0f);
    direct->Update(0.0f);
    // At this point it is still a wish: the interactor reports the person busy, and the person
    // itself becomes autonomous further down.
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateAutonomous);
    EXPECT_EQ(direct->GetControlStatus(), DirectInteractor::kPersonBusy);
    // The animator's autonomous state hands the person over.
    animator->SetAnimState(DirectInteractor::kStateAutonomous);
    // Kept as a starting count, so that just the closing caused by the hand-over is measured.
    const int closedBefore = host.closed;
    person->SetIdlePlayerTavAutonomous();
    EXPECT_TRUE(person->IsAutonomous());
    EXPECT_EQ(host.closed, closedBefore + 1) << "the menu closes with the hand-over";

    // Takes effect at once, without an update: the person is taken back and the animator's actual
    // state, not just its wish, returns to standing.
    direct->ResetIdleTime();
    EXPECT_FALSE(person->IsAutonomous());
    EXPECT_EQ(animator->GetAnimState(), DirectInteractor::kStateStand);

    // A person with something to do keeps its queue: the idle time starts
    // again instead.
    ASSERT_TRUE(Queue(person, AddObject(kDesk), kWork));
    // Clears the autonomous wish left from the first half, which would otherwise fail the last
    // check.
    animator->SetDesiredAnimState(DirectInteractor::kStateStand);
    // Well past the limit, so the queued action alone is what prevents the hand-over.
    direct->AddIdleTime(limit + 1.0f);
    direct->Update(0.0f);
    EXPECT_EQ(direct->GetIdleTime(), 0.0f);
    EXPECT_NE(animator->GetDesiredAnimState(), DirectInteractor::kStateAutonomous);
}

// The press cancels what waits in the queue. A tav that stands keeps the action it is running, so
// kWork remains, while one that is routing loses that too and nothing remains.
TEST_F(DirectLot, AfterATavSwitchTheNextPressEmptiesTheNewTavsQueue)
{
    const struct
    {
        const char* name;
        bool routing;
        std::vector<int> left;
    } rows[] = {
        {"standing", false, {kWork}},
        {"routing", true, {}},
    };
    for (const auto& row : rows)
    {
        cXPerson* first = AddSteeredPerson();
        DirectInteractor* direct = StartDirect();
        ASSERT_NE(direct, nullptr);
        // Stands apart from the first person and becomes the one steered after the switch.
        cXPerson* next = AddSteeredPerson(8.5f, 8.5f);
        cXObject* desk = AddObject(kDesk);
        ASSERT_TRUE(Queue(next, desk, kWork));
        // The first one runs.
        next->SetHasCurrentAction(true);
        // With kWork the sole entry at this moment, it is the one that becomes current. The two
        // chats queued afterwards are waiting ones.
        next->ResetCurrentAction();
        ASSERT_TRUE(Queue(next, desk, kChat));
        ASSERT_TRUE(Queue(next, desk, kChat));
        if (row.routing)
            Animator(next)->SetFollow(1, 0);
        direct->SwitchTav(next);
        // The press below empties the queue just while this timer runs, and stops it in doing so.
        direct->StartCancelTimer();
        EXPECT_EQ(direct->GetPerson(), next) << row.name;
        direct->OnCommandPressed(23, 1.0f);
        EXPECT_FALSE(direct->IsCancelTimerRunning()) << row.name;
        std::vector<int> left;
        ActionQueue& queue = next->GetQueue();
        // Counts what is still to be done: a cancelled action may remain in the queue with its
        // mark set, so the number of entries alone would not tell.
        for (int i = 0; i < queue.Count(); ++i)
            if (!queue.Peek(i).GetCancelled())
                left.push_back(queue.Peek(i).GetEntryIndex());
        EXPECT_EQ(left, row.left) << row.name;
        (void)first;
        // A second press finds the timer stopped and leaves the queue.
        EXPECT_TRUE(Queue(next, desk, kChat));
        direct->OnCommandPressed(23, 1.0f);
        EXPECT_EQ(next->GetQueue().Count(), queue.Count()) << row.name;
        // The chat queued after the first press is the last entry, and it must not carry the
        // cancel mark.
        EXPECT_FALSE(next->GetQueue().Peek(next->GetQueue().Count() - 1).GetCancelled()) << row.name;
        // The rows share one fixture, so direct control is closed and the queue cleared before the
        // next row starts it again.
        ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
        manager->Update(0.0f);
        next->CancelAllActions();
    }
}

} // namespace

namespace
{

// A game nobody plays: the tav keeps its own life and its animator hears
// nothing until the first input.
TEST_F(DirectLot, AnUnattendedGameLeavesTheTavAloneUntilTheFirstInput)
{
    // A static setting, needed just while direct control starts. It is switched off before the
    // assertion below, because a failed assertion leaves the test at once and would keep it on for
    // later tests.
    DirectInteractor::SetStartsUnattended(true);
    cXPerson* person = AddSteeredPerson();
    DirectInteractor* direct = StartDirect();
    DirectInteractor::SetStartsUnattended(false);
    ASSERT_NE(direct, nullptr);
    SAnimator2* animator = Animator(person);
    // A marker wish: the update that follows must leave it alone although the stick is fully
    // deflected.
    animator->SetDesiredAnimState(DirectInteractor::kStateAutonomous);
    EXPECT_TRUE(person->IsAutonomous());
    direct->OnCommandUpdate(22, 1.0f);
    direct->Update(0.1f);
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateAutonomous);

    // Stands for the first input. It ends the unattended state and takes the tav back, after which
    // the same deflection reaches the animator as a run.
    direct->ResetIdleTime();
    direct->OnCommandUpdate(22, 1.0f);
    direct->Update(0.1f);
    EXPECT_FALSE(person->IsAutonomous());
    EXPECT_EQ(animator->GetDesiredAnimState(), DirectInteractor::kStateRun);
}

} // namespace

namespace
{

// The tav at (5.5, 5.5) faces +y; only what lies in the 20-degree cone ahead
// and within reach lights.
TEST_F(DirectLot, OnlyWhatLiesInTheConeAheadLights)
{
    AddSteeredPerson(5.5f, 5.5f, 0.0f);
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    // The interactor takes over the tav's position here. The cone is measured from it, so the two
    // assertions below confirm it before any row is tried.
    direct->Update(0.1f);
    ASSERT_FLOAT_EQ(direct->GetPosition().x, 5.5f);
    ASSERT_FLOAT_EQ(direct->GetPosition().y, 5.5f);
    // One tile ahead lights. The same distance behind does not, nor does a point at a right angle
    // to the facing, and three tiles ahead is too far.
    const struct
    {
        const char* name;
        float x;
        float y;
        unsigned int guid;
        bool lit;
    } rows[] = {
        {"ahead", 5.5f, 6.5f, kDesk, true},
        {"behind", 5.5f, 4.5f, kDesk, false},
        {"beside", 7.5f, 5.5f, kDesk, false},
        {"out of reach ahead", 5.5f, 8.5f, kDesk, false},
    };
    for (const auto& row : rows)
    {
        cXObject* object = AddObject(row.guid);
        // World y goes first, in sixteenths of a tile: the desk ahead at (5.5, 6.5) becomes (104,
        // 88).
        object->SetLocation(FTilePt(static_cast<int>(row.y * 16.0f), static_cast<int>(row.x * 16.0f)));
        EXPECT_EQ(direct->ShouldHighlightObject(object, DirectInteractor::kHighlightRange), row.lit) << row.name;
    }
}

} // namespace

namespace
{

// Another tav lights like an object: ahead and within a tile and a half,
// never behind, and never the steered tav itself.
TEST_F(DirectLot, AnotherTavAheadLightsAndOneBehindDoesNot)
{
    cXPerson* steered = AddSteeredPerson(5.5f, 5.5f, 0.0f);
    cXPerson* ahead = dynamic_cast<cXPerson*>(AddObject(kTav));
    cXPerson* behind = dynamic_cast<cXPerson*>(AddObject(kTav));
    ASSERT_TRUE(ahead && behind);
    // Both stand one tile from the steered tav, so the direction and not the distance decides
    // between them.
    ahead->SetLocation(FTilePt(static_cast<int>(6.5f * 16.0f), static_cast<int>(5.5f * 16.0f)));
    behind->SetLocation(FTilePt(static_cast<int>(4.5f * 16.0f), static_cast<int>(5.5f * 16.0f)));
    // The steered tav is registered as well, so that the pass meets it and has to leave it out.
    for (cXPerson* person : {steered, ahead, behind})
        spawner.RegisterTav(person, true);
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    direct->Update(0.1f);
    direct->UpdateObjectHighlights(nullptr);
    EXPECT_TRUE(ahead->GetCurFlags() & DirectInteractor::kHighlightBit);
    EXPECT_FALSE(behind->GetCurFlags() & DirectInteractor::kHighlightBit);
    EXPECT_FALSE(steered->GetCurFlags() & DirectInteractor::kHighlightBit);
    // The count must agree with the flags: the one tav ahead and nothing else.
    EXPECT_EQ(direct->GetHighlightCount(), 1);
}

} // namespace

namespace
{

// Ground that answers water under every ray.
class WaterGrid : public WorldGrid
{
public:
    int GetRaycastSurfaceType(const EVec3&, float) const override { return 3; }
};

// A tav on the water reaches only what works there (another tav does), one
// swimming only its board, and one in motive failure lights nothing.
TEST_F(DirectLot, InTheWaterOrInMotiveFailureWhatLiesAheadStaysDark)
{
    cXPerson* person = AddSteeredPerson(5.5f, 5.5f, 0.0f);
    // The person finds its neighbour record through the id 7 stored in its data. Without that link
    // the flag set on the record below would not show in IsInMotiveFailure.
    record.SetID(7);
    town.AddNeighbor(&record);
    person->SetPersonData(cXPerson::kRecordIdEntry, 7);
    cXObject* desk = AddObject(kDesk);
    desk->SetLocation(FTilePt(static_cast<int>(6.5f * 16.0f), static_cast<int>(5.5f * 16.0f)));
    cXPerson* ahead = AddTavAheadOf(person);
    ASSERT_NE(ahead, nullptr);
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    // Done on the real ground, before any row replaces the grid, so the interactor already has the
    // tav's position.
    direct->Update(0.1f);
    WaterGrid water;
    // Water under the tav darkens the desk but not the other tav, while water states 1 and 2
    // darken both. State 3 acts like dry ground. Motive failure does not change the answer for a
    // single object; it shows in the pass over the tavs.
    const struct
    {
        const char* name;
        bool onWater;
        short waterState;
        bool motiveFailure;
        bool deskLit;
        bool tavLit;
    } rows[] = {
        {"on dry ground", false, 0, false, true, true}, {"on water", true, 0, false, false, true},
        {"swimming", false, 1, false, false, false},    {"wading", false, 2, false, false, false},
        {"on a board", false, 3, false, true, true},    {"in motive failure", false, 0, true, true, true},
    };
    for (const auto& row : rows)
    {
        if (row.onWater)
            SetWorldGrid(&water);
        person->SetPersonData(cXPerson::kWaterStateEntry, row.waterState);
        // The flags are kept whole, so the failure bit can be added without losing the others and
        // removed again at the end of the row.
        const short flags = record.GetNeighborPersonData(Neighbor::kStateFlags);
        if (row.motiveFailure)
            record.SetNeighborPersonData(Neighbor::kStateFlags,
                                         static_cast<short>(flags | Neighbor::kFlagInMotiveFailure));
        EXPECT_EQ(person->IsInMotiveFailure(), row.motiveFailure) << row.name;
        EXPECT_EQ(direct->ShouldHighlightObject(desk, DirectInteractor::kHighlightRange), row.deskLit) << row.name;
        EXPECT_EQ(direct->ShouldHighlightObject(ahead, DirectInteractor::kPersonHighlightRange), row.tavLit)
            << row.name;
        // The pass over the town's tavs, on the real ground (the water grid
        // stands for the surface only).
        if (!row.onWater)
        {
            // Flags from earlier rows matter here: the tav lit on dry ground has to go dark again
            // in the swimming row, so the pass must clear as well as set.
            direct->UpdateObjectHighlights(nullptr);
            EXPECT_EQ((ahead->GetCurFlags() & DirectInteractor::kHighlightBit) != 0, row.tavLit && !row.motiveFailure)
                << row.name;
        }
        // Each row undoes all it changed, whether or not it changed anything. The grid goes back
        // to the fixed world, so no pointer to the local water grid outlives the test.
        record.SetNeighborPersonData(Neighbor::kStateFlags, flags);
        person->SetPersonData(cXPerson::kWaterStateEntry, 0);
        SetWorldGrid(GetFixedWorld());
    }
}

} // namespace

namespace
{

// A walled room over world tiles 3 to 6: the tav inside faces a desk just
// past its wall, which lights only with the debug option.
TEST_F(DirectLot, AnObjectInAnotherRoomLightsOnlyWithTheDebugOption)
{
    LotsLayout layout;
    // The plan's origin is 1, so its walls from 2 to 6 stand at world 3 to 7. The far wall is at y
    // = 7, between a desk at 6.5 and one at 7.5.
    lottest::InstallLot(layout, 1,
                        "lot 10 10\norigin 1 1\nwall 1 2 2 6 2\nwall 1 2 6 6 6\nwall 1 2 2 2 6\nwall 1 6 2 6 6\n", 1.0f,
                        1.0f, 11.0f, 11.0f);
    // A fatal assertion inside the helper ends just the helper, so the test has to ask for the
    // failure itself.
    ASSERT_FALSE(HasFatalFailure());
    // Has to follow the installation of the walls, since the room ids compared below are worked
    // out from them.
    GetFixedWorld()->ComputeRoomsOnAllLogicalLot();
    cXPerson* person = AddSteeredPerson(5.5f, 5.5f, 0.0f);
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    direct->Update(0.1f);
    // The desk at 7.5 is two tiles away and within reach, as the row with the option shows. The
    // room is therefore what keeps it dark without the option.
    const struct
    {
        const char* name;
        float y;
        bool option;
        bool lit;
    } rows[] = {
        {"same room", 6.5f, false, true},
        {"other room", 7.5f, false, false},
        {"other room with the option", 7.5f, true, true},
    };
    for (const auto& row : rows)
    {
        cXObject* desk = AddObject(kDesk);
        desk->SetLocation(FTilePt(static_cast<int>(row.y * 16.0f), static_cast<int>(5.5f * 16.0f)));
        // Options would carry over between rows, so each row starts from an empty list.
        host.options.clear();
        if (row.option)
            host.options.emplace_back("enable_allow_piemenu_for_object_in_other_room");
        // Confirms the set-up before the real question: the desk shares the tav's room exactly
        // when it is on the near side of the wall at y = 7.
        EXPECT_EQ(GetFixedWorld()->GetRoomIdFromPoint(desk->GetCTilePt()) ==
                      GetFixedWorld()->GetRoomIdFromPoint(person->GetCTilePt()),
                  row.y < 7.0f)
            << row.name;
        EXPECT_EQ(direct->ShouldHighlightObject(desk, DirectInteractor::kHighlightRange), row.lit) << row.name;
    }
    host.options.clear();
    // Direct control is closed while the walled world still exists. The world is then made anew
    // and the town layout cleared, because the layout is a local of this test.
    ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
    manager->Update(0.0f);
    cFixedWorld::CreateTheWorld();
    SetTownLayout(nullptr);
}

} // namespace

namespace
{

// Steering holds the game's fast forward; a menu left open while the
// heads-up display cannot open another brings the tutorial about the lit
// objects, once the first tutorials are 25 game minutes past.
TEST_F(DirectLot, SteeringHoldsFastForwardAndAMenuLeftOpenBringsTheObjectsTutorial)
{
    cXPerson* person = AddSteeredPerson(5.5f, 5.5f, 0.0f);
    cXPerson* ahead = AddTavAheadOf(person);
    ASSERT_NE(ahead, nullptr);
    DirectInteractor* direct = StartDirect();
    ASSERT_NE(direct, nullptr);
    direct->OnCommandUpdate(22, 0.5f);
    direct->Update(0.1f);
    // The host keeps the values it was told in order, so the last entry is the current one: false
    // while the stick is held, true after the release.
    ASSERT_FALSE(host.fastForward.empty());
    EXPECT_FALSE(host.fastForward.back()) << "while steering";
    direct->OnCommandReleased(22);
    direct->Update(0.1f);
    EXPECT_TRUE(host.fastForward.back()) << "once let go";

    // Together these stand for a menu that is open on the tav ahead at a time when no other can be
    // opened.
    host.menuAvailable = false;
    host.menuReady = true;
    host.menuObject = ahead;
    // Tutorial 33 is the one expected. It needs an earlier tutorial long past, as 15 is in the
    // second row. Having been played already rules it out even when that is met, as with 14 in the
    // third.
    const struct
    {
        const char* name;
        std::set<int> played;
        std::set<int> shownLongAgo;
        bool shown;
    } rows[] = {
        {"no tutorial shown yet", {}, {}, false},
        {"tutorial 15 long past", {}, {15}, true},
        {"already played", {33}, {14}, false},
    };
    for (const auto& row : rows)
    {
        host.played = row.played;
        host.shownLongAgo = row.shownLongAgo;
        host.tutorials.clear();
        // The pass has to come before the update: it lights the tav ahead, and the count of 1
        // confirms that there is a lit object for the tutorial to be about.
        direct->UpdateObjectHighlights(nullptr);
        ASSERT_EQ(direct->GetHighlightCount(), 1) << row.name;
        direct->Update(0.1f);
        // Compares the whole list, so a tutorial shown twice, or a different one, fails as well.
        EXPECT_EQ(host.tutorials,
                  row.shown ? std::vector<std::string>{"33 Tutorial_InteractiveObjects"} : std::vector<std::string>{})
            << row.name;
    }
}

} // namespace
