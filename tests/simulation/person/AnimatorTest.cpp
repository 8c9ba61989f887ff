/*
 * Checks that a person's animator walks a destination list, is rebuilt to match the person's
 * record, and drops its state when persons are deleted or reset. Each test adds persons under
 * record ids of their own, drives them by direct calls, and reads back the animator's state or the
 * count of calls in its log.
 */
#include "simulation/person/SAnimator2.h"
#include "tests/simulation/person/PersonFixture.h"

using persontest::Persons;

TEST_F(Persons, TheAnimatorWalksThePathOnePointAStepAndFacesTheLastPoint)
{
    cXPerson* person = AddPerson(80);
    SAnimator2* animator = person->GetAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetPerson(), person);
    // Neighbouring points lie 16 units apart. The first two steps put the person on points 0 and
    // 1. The third goes from (56, 40) towards (56, 24), so the person stays put and turns towards
    // smaller y, which is direction 0.
    person->GetDestList() = {FTilePt{40, 40}, FTilePt{56, 40}, FTilePt{56, 24}};
    animator->BeginFollow(0.0f);
    EXPECT_TRUE(animator->IsFollowing());
    EXPECT_EQ(animator->GetFollowMode(), SAnimator2::kFollowMiddle);
    EXPECT_EQ(animator->FollowOneStep(), SAnimator2::kStepMoved);
    EXPECT_EQ(person->GetLocation(), (FTilePt{40, 40}));
    EXPECT_EQ(animator->GetCurDestNode(), 1);
    EXPECT_EQ(animator->FollowOneStep(), SAnimator2::kStepMoved);
    EXPECT_EQ(person->GetLocation(), (FTilePt{56, 40}));
    // The last point is only looked at.
    EXPECT_EQ(animator->FollowOneStep(), SAnimator2::kStepArrived);
    EXPECT_EQ(person->GetLocation(), (FTilePt{56, 40}));
    EXPECT_EQ(person->GetDirection(), 0);
    // Following moves the current node on and leaves the list itself whole.
    EXPECT_EQ(person->GetDestList().size(), 3u);
    EXPECT_TRUE(animator->EndFollow());
    EXPECT_FALSE(animator->IsFollowing());
}

TEST_F(Persons, TheAnimatorFollowsTheRecord)
{
    // The child row shares its gender with the female row, so it shows that the stage outranks the
    // gender.
    const struct
    {
        short stage;
        short gender;
        int kind;
    } cases[] = {
        {Neighbor::kAdult, 0, SAnimator2::kMale},
        {Neighbor::kAdult, 1, SAnimator2::kFemale},
        {Neighbor::kChild, 1, SAnimator2::kChild},
    };
    short id = 81;
    for (const auto& c : cases)
    {
        cXPerson* person = AddPerson(id++);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, c.stage);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kGender, c.gender);
        SAnimator2* before = person->GetAnimator();
        before->SetAwareOf(person);
        person->CreateSAnimator();
        EXPECT_NE(person->GetAnimator(), before);
        EXPECT_EQ(person->GetAnimator()->GetKind(), c.kind) << c.stage << " " << c.gender;
        // The new animator carries on the old one's state.
        EXPECT_TRUE(person->GetAnimator()->IsAwareOf(person));
    }
}

TEST_F(Persons, ASuitChangeEndsAtTheNextFullStep)
{
    cXPerson* person = AddPerson(85);
    person->SetNoMainTreeTav(true);
    person->PostInit();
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
    // The awareness has to be set first, or the check after the kill would pass with nothing
    // cleared.
    watcher->GetAnimator()->SetAwareOf(leaving);
    registry.KillObject(leaving->GetID());
    EXPECT_FALSE(watcher->GetAnimator()->IsAwareOf(leaving));
    EXPECT_EQ(watcher->GetAnimator()->log.Count("ClearAwareOfObject"), 1);
}

TEST_F(Persons, ResetResetsTheAnimator)
{
    cXPerson* person = AddPerson(88);
    person->Reset(false);
    EXPECT_EQ(person->GetAnimator()->log.Count("Reset"), 1);
}
