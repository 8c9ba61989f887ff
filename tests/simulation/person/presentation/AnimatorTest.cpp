/*
 * Drives persons through movement, resets, snaps and deletion and checks what their headless
 * animator did. The animator walks the person's destination list between BeginFollow and
 * EndFollow, one FollowOneStep at a time, and moves the person itself, so the tests read positions
 * from the person and tile ownership from the registry. Other effects are read from the animator's
 * call log, which holds method names and arguments in the order of the calls. Tests that compare
 * the whole log clear it first, because making and placing a person may add calls of its own.
 */
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/person/PersonFixture.h"

using persontest::Persons;

TEST_F(Persons, TheAnimatorWalksThePathOnePointAStepAndFacesTheLastPoint)
{
    cXPerson* person = AddPerson(80);
    HeadlessAnimator* animator = HeadlessOf(person);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetPerson(), person);
    // Three points take three steps: two that move the person, to (40, 40) and (56, 40), and a
    // last one that answers kStepArrived without moving it. The list keeps its three points, as
    // the animator only counts its current node upward.
    person->GetDestList() = {FTilePt{40, 40}, FTilePt{56, 40}, FTilePt{56, 24}};
    animator->BeginFollow(0.0f);
    EXPECT_TRUE(animator->IsFollowing());
    EXPECT_EQ(animator->GetFollowMode(), SAnimator::kFollowMiddle);
    EXPECT_EQ(animator->FollowOneStep(), SAnimator::kStepMoved);
    EXPECT_EQ(person->GetLocation(), (FTilePt{40, 40}));
    EXPECT_EQ(animator->GetCurDestNode(), 1);
    EXPECT_EQ(animator->FollowOneStep(), SAnimator::kStepMoved);
    EXPECT_EQ(person->GetLocation(), (FTilePt{56, 40}));
    // The last point is only looked at.
    EXPECT_EQ(animator->FollowOneStep(), SAnimator::kStepArrived);
    EXPECT_EQ(person->GetLocation(), (FTilePt{56, 40}));
    // From (56, 40) the last point (56, 24) lies straight towards smaller y, which is direction 0.
    EXPECT_EQ(person->GetDirection(), 0);
    EXPECT_EQ(person->GetDestList().size(), 3u);
    EXPECT_TRUE(animator->EndFollow());
    EXPECT_FALSE(animator->IsFollowing());
}

// A person placed on a tile is its root there; walking away leaves the tile
// free, and a step within the tile keeps it.
TEST_F(Persons, AStepOffThePlacedTileLeavesTheTileFree)
{
    cXPerson* person = AddPerson(79);
    ASSERT_TRUE(person->Place(FTilePt{40, 40}, 1, nullptr, 0));
    const CTilePt placed(FTilePt{40, 40}, 1);
    ASSERT_EQ(registry.GetTileObjectID(placed), person->GetID());
    HeadlessAnimator* animator = HeadlessOf(person);
    // A tile is 16 units wide, so x 40 and 44 are both on tile 2 and the first step keeps the
    // tile. The second step goes to x 56, on tile 3, and frees it. The third point is never walked
    // to; the follow is ended early.
    person->GetDestList() = {FTilePt{44, 40}, FTilePt{56, 40}, FTilePt{72, 40}};
    animator->BeginFollow(0.0f);
    EXPECT_EQ(animator->FollowOneStep(), SAnimator::kStepMoved);
    EXPECT_EQ(registry.GetTileObjectID(placed), person->GetID());
    EXPECT_EQ(animator->FollowOneStep(), SAnimator::kStepMoved);
    EXPECT_EQ(registry.GetTileObjectID(placed), 0);
    EXPECT_TRUE(animator->EndFollow());
}

TEST_F(Persons, TheAnimatorFollowsTheRecord)
{
    const struct
    {
        short stage;
        short gender;
        int kind;
    } cases[] = {
        {Neighbor::kAdult, 0, SAnimatorFactory::kAdultMale},
        {Neighbor::kAdult, 1, SAnimatorFactory::kAdultFemale},
        {Neighbor::kChild, 1, SAnimatorFactory::kChild},
        {Neighbor::kBaby, 1, SAnimatorFactory::kBaby},
    };
    short id = 81;
    for (const auto& c : cases)
    {
        cXPerson* person = AddPerson(id++);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, c.stage);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kGender, c.gender);
        HeadlessAnimator* before = HeadlessOf(person);
        // Awareness is given to the old animator before the new one is made, so finding it
        // afterwards shows that it was handed over.
        before->SetAwareOf(person);
        person->CreateSAnimator();
        // From here on before serves as an address to compare with; the current animator is
        // fetched from the person again.
        EXPECT_NE(person->GetAnimator(), before);
        EXPECT_EQ(HeadlessOf(person)->GetKind(), c.kind) << c.stage << " " << c.gender;
        // The new animator carries on the old one's state.
        EXPECT_TRUE(person->GetAnimator()->IsAwareOf(person));
    }
}

TEST_F(Persons, ASuitChangeEndsAtTheNextFullStep)
{
    cXPerson* person = AddPerson(85);
    person->SetNoMainTreeTav(true);
    person->PostInit();
    // The flag is set after PostInit, so it is the simulated step and not the setup that clears
    // it.
    person->SetSuitChangePending(true);
    person->Simulate(1);
    EXPECT_FALSE(person->IsSuitChangePending());
}

TEST_F(Persons, ADeletedPersonLeavesNoAwarenessBehind)
{
    cXPerson* watcher = AddPerson(86);
    cXPerson* leaving = AddPerson(87);
    watcher->PostInit();
    leaving->PostInit();
    HeadlessOf(watcher)->SetAwareOf(leaving);
    // Deleting the person has to reach the animators of the others: the watcher's animator is told
    // once and no longer knows of the one who left.
    registry.KillObject(leaving->GetID());
    EXPECT_FALSE(watcher->GetAnimator()->IsAwareOf(leaving));
    EXPECT_EQ(HeadlessOf(watcher)->log.Count("ClearAwareOfObject"), 1);
}

TEST_F(Persons, ResetResetsTheAnimator)
{
    cXPerson* person = AddPerson(88);
    person->Reset(false);
    // The log was not cleared before, so a count of one also means that adding the person logs no
    // Reset.
    EXPECT_EQ(HeadlessOf(person)->log.Count("Reset"), 1);
}

// A person snaps its animator every tick: over a long run the headless
// animator keeps only its latest calls, the newest last.
TEST_F(Persons, TheAnimatorsLogKeepsOnlyTheLatestCalls)
{
    cXPerson* person = AddPerson(91);
    HeadlessAnimator* animator = HeadlessOf(person);
    ASSERT_NE(animator, nullptr);
    animator->log.Clear();
    cXObject* object = person;
    const std::size_t kept = CallLog::GetKeptCalls();
    // Each snap logs two calls, so 192 snaps make 384, far more than the 64 kept. The log may drop
    // old calls in blocks, which is why any size from 32 to 64 is accepted below.
    CallLog::SetKeptCalls(64);
    for (int i = 0; i < 3 * 64; ++i)
        object->SnapAnimatorToGrid();
    object->BlendAnimatorMove(1.0f, 2.0f, 3.0f);
    const std::vector<std::string> calls = animator->log.Calls();
    // The limit is static and shared with other tests, so it is put back before the checks; a
    // failing ASSERT leaves the test at once and would skip it.
    CallLog::SetKeptCalls(kept);
    EXPECT_LE(calls.size(), 64u);
    EXPECT_GE(calls.size(), 32u);
    // The size is unsigned, so with fewer than three calls the index further down would wrap
    // around.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.back(), "BlendPositionChange 1 2 3");
    // The last snap left SnapToGrid and the direction call, and the blend came after them, so
    // SnapToGrid is third from the end.
    EXPECT_EQ(calls[calls.size() - 3], "SnapToGrid");
}

// What snapping asks of a person reaches its animator, which notes it; the
// headless animator's heading follows the person's facing.
TEST_F(Persons, SnapsAndBlendsReachTheAnimator)
{
    cXPerson* person = AddPerson(90);
    HeadlessAnimator* animator = HeadlessOf(person);
    ASSERT_NE(animator, nullptr);
    animator->log.Clear();
    cXObject* object = person;
    object->BlendAnimatorMove(3.0f, -2.0f, 1.0f);
    object->ResetAnimatorToDirection();
    object->SnapAnimatorToGrid();
    // The blend logs one call, while the reset and the snap each log a second one that turns the
    // animation to the person's direction.
    EXPECT_EQ(animator->log.Calls(),
              (std::vector<std::string>{"BlendPositionChange 3 -2 1", "Reset", "setAnimationDirectionToPersonDirection",
                                        "SnapToGrid", "setAnimationDirectionToPersonDirection"}));

    // The heading is a quarter turn less 45 degrees for each step of facing, in radians: facing 2
    // gives 0 and facing 4 minus a quarter turn. Facing 6 gives minus pi, as the value is not
    // wrapped to plus pi.
    const struct
    {
        short facing;
        float heading;
    } cases[] = {{0, 1.5707964f}, {2, 0.0f}, {4, -1.5707964f}, {6, -3.1415927f}};
    for (const auto& c : cases)
    {
        person->SetData(kFieldDirection, c.facing);
        EXPECT_FLOAT_EQ(object->GetAnimatorZRotation(), c.heading) << c.facing;
    }
    object->SetIdleLoopCount(4);
    EXPECT_EQ(person->GetIdleLoopCount(), 4);
}

// A person snapped in front of a lamp by its tree: the animator is reset to
// the person's direction, and with the blend flag it blends the jump.
TEST_F(Persons, ASnapByTheTreeReachesTheAnimator)
{
    worldtest::FakeWorldGrid grid;
    cXPerson* person = AddPerson(91);
    cXObject* lamp = Add(regtest::kLamp);
    for (cXObject* object : {static_cast<cXObject*>(person), lamp})
    {
        object->SetData(kFieldPlacementFlags, 0x1);
        object->SetData(4, static_cast<short>(0xFFFF));
    }
    Stand(lamp, 5, 5);
    // Direction 2 points towards larger x, so the tile in front of the lamp on (5, 5) is (6, 5).
    lamp->SetData(kFieldDirection, 2);
    Stand(person, 3, 3);
    person->TreeTav::Initialize(4, person->GetTemps());
    StackElem* frame = person->GetStack().GetNewFrame();
    // The snap finds its target through the frame's stack object, by id.
    frame->stackObject = lamp->GetID();
    HeadlessAnimator* animator = HeadlessOf(person);
    ASSERT_NE(animator, nullptr);

    XPrimParam inFront{};
    inFront.bytes[3] = 2; // mode 2
    animator->log.Clear();
    EXPECT_EQ(person->TryElement(frame, 46, &inFront), TreeTav::kPrimTrue);
    EXPECT_EQ(person->GetLocation(), (FTilePt{6 * 16 + 8, 5 * 16 + 8}));
    // The animator is put where the person now stands, or it would go on
    // drawing it where it stood before the snap.
    EXPECT_EQ(animator->log.Calls(),
              (std::vector<std::string>{"Reset", "setAnimationDirectionToPersonDirection", "SnapToGrid",
                                        "setAnimationDirectionToPersonDirection"}));

    XPrimParam onto{};
    onto.bytes[3] = 1; // mode 1
    onto.bytes[5] = 0x1;
    animator->log.Clear();
    EXPECT_EQ(person->TryElement(frame, 46, &onto), TreeTav::kPrimTrue);
    // The blend takes the old position less the new one: the person goes from x 104 in front of
    // the lamp to x 88 on its tile, which gives 16 along x and 0 along y.
    EXPECT_EQ(animator->log.Count("BlendPositionChange 16 0 0"), 1);
}
