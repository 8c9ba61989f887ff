// Family ties, partners, romance and moving in of person records.
#include "simulation/town/neighborhood/UnlockManager.h"
#include "tests/simulation/town/LifeFixture.h"

namespace lifetest
{
namespace
{

using TiesTest = Life;

TEST_F(TiesTest, EqualPreferencesLeanTowardTheOtherSex)
{
    struct Case
    {
        bool female;
        short males;
        short females;
        int expected;
    };
    // The higher score wins, also when the other is negative: 0 beats -1 in the fourth case. On a
    // tie, 0 to 0 included, a man prefers females and a woman males.
    const Case cases[] = {
        {false, 1, 1, Neighbor::kPrefersFemales}, {true, 1, 1, Neighbor::kPrefersMales},
        {false, 3, 1, Neighbor::kPrefersMales},   {true, -1, 0, Neighbor::kPrefersFemales},
        {false, 0, 0, Neighbor::kPrefersFemales},
    };
    for (const Case& c : cases)
    {
        Neighbor* record = Person(kAdultStart, c.female);
        // kPrefersMales and kPrefersFemales serve both as the fields holding the scores and as the
        // values GetGenderPreference returns.
        record->SetNeighborPersonData(Neighbor::kPrefersMales, c.males);
        record->SetNeighborPersonData(Neighbor::kPrefersFemales, c.females);
        EXPECT_EQ(record->GetGenderPreference(), c.expected) << c.female << " " << c.males << "/" << c.females;
    }
}

TEST_F(TiesTest, RomanceNeedsMatchingStagesAndNoBloodTie)
{
    struct Case
    {
        const char* name;
        int a;
        int b;
        bool related;
        bool expected;
    };
    // Teens match only teens and children match no one, while young adults, adults and elders may
    // mix. The siblings are two adults, so their stages fit and the blood tie alone refuses them.
    const Case cases[] = {
        {"teen and young adult", kTeenStart, kYoungAdultStart, false, false},
        {"two teens", kTeenStart, kTeenStart + 2, false, true},
        {"two elders", kElderStart, kElderStart + 3, false, true},
        {"young adult and elder", kYoungAdultStart, kElderStart, false, true},
        {"child and child", kChildStart, kChildStart, false, false},
        {"adult siblings", kAdultStart, kAdultStart, true, false},
    };
    for (const Case& c : cases)
    {
        Neighbor* a = Person(c.a);
        Neighbor* b = Person(c.b, true);
        if (c.related)
            a->SetSiblingTo(b);
        EXPECT_EQ(a->CanHaveRomanceWith(b), c.expected) << c.name;
        // The answer has to be the same from both sides, also for the siblings, whose tie was set
        // from one side only.
        EXPECT_EQ(b->CanHaveRomanceWith(a), c.expected) << c.name;
    }
}

TEST_F(TiesTest, AfterRemovingAllRelationshipsNoRecordNamesThePerson)
{
    // The child is given each kind of tie: two parents, a sister, a son and a partner. Each of
    // them holds the child's guid in a different field of its own record.
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* father = Person(kAdultStart);
    Neighbor* child = Person(kChildStart);
    Neighbor* sister = Person(kChildStart + 1, true);
    Neighbor* son = Person(kChildStart);
    for (Neighbor* kid : {child, sister})
    {
        mother->SetParentTo(kid);
        father->SetParentTo(kid);
    }
    child->SetSiblingTo(sister);
    child->SetParentTo(son);
    child->SetPartner(Person(kChildStart, true));
    // Ties are stored on both records. The sister knows the child as a sibling although the call
    // was made on the child.
    EXPECT_TRUE(mother->IsParentTo(child));
    EXPECT_TRUE(child->IsBloodRelated(father));
    EXPECT_TRUE(sister->IsSiblingTo(child));

    // Taken before the removal clears it. The check after the loop then proves that there was a
    // partner to remove.
    const int partner = child->GetPartnerGUID();
    child->RemoveAllRelationships();
    const int guid = child->GetGUID();
    // The walk covers the whole town and not just the known relatives, so a leftover guid on an
    // unexpected record is found as well. Slots can be null and are skipped.
    for (auto it = town.NeighborsBegin(); it != town.NeighborsEnd(); ++it)
    {
        const Neighbor* record = *it;
        if (!record)
            continue;
        auto& ties = const_cast<Neighbor*>(record)->GetFamilyRelationships();
        EXPECT_EQ(ties.mChildren.count(guid), 0u) << record->GetID();
        EXPECT_EQ(ties.mSiblings.count(guid), 0u) << record->GetID();
        EXPECT_NE(ties.mMotherGUID, guid) << record->GetID();
        EXPECT_NE(ties.mFatherGUID, guid) << record->GetID();
        EXPECT_NE(ties.mPartnerGUID, guid) << record->GetID();
    }
    EXPECT_NE(partner, 0);
    EXPECT_EQ(child->GetMotherGUID(), 0);
    EXPECT_TRUE(child->SiblingGUIDs().empty());
}

// A household that takes only so many new members.
class SmallHousehold : public FamilyImpl
{
public:
    SmallHousehold(int number, int room) : FamilyImpl(number), mRoom(room) {}
    void AddMember(int guid) override
    {
        // With a room of 2 the first two adds go through and the third is dropped. AddMember
        // returns nothing, so the caller learns of the refusal only by testing the membership
        // afterwards.
        if (mRoom-- > 0)
            FamilyImpl::AddMember(guid);
    }

private:
    int mRoom;
};

TEST_F(TiesTest, MovingInMovesEveryoneOrNobody)
{
    // Three people move in. A room of 2 fails at the last of them, when two have already moved,
    // and a room of 3 just fits them.
    for (int room : {2, 3})
    {
        Neighbor* parent = Person(kAdultStart, true);
        Neighbor* kid1 = Person(kChildStart);
        Neighbor* kid2 = Person(kTeenStart);
        Family* source = Household({parent, kid1, kid2});
        Neighbor* host = Person(kAdultStart);
        // The extra place is for the host, who is also added through AddMember and uses it up.
        SmallHousehold target(900 + room, 1 + room);
        ASSERT_EQ(town.AddToFamily(host, &target), 0);
        // Passes in both rounds, so the refusal strikes during the move and not in the check
        // before it.
        ASSERT_TRUE(parent->CanMoveInWith(host));

        // Starts at -1 so that the 0 expected after a failure must have been written by
        // MoveInWith.
        int moved = -1;
        const bool done = parent->MoveInWith(host, moved);
        if (room == 2)
        {
            EXPECT_FALSE(done) << "the third add is refused";
            EXPECT_EQ(moved, 0);
            // A failed move has to restore the source's member list, each record's household
            // pointer and its stored household number. If one were missed, the record and the
            // household would disagree.
            for (Neighbor* member : {parent, kid1, kid2})
            {
                EXPECT_TRUE(source->TestMember(member->GetGUID())) << member->GetID();
                EXPECT_EQ(member->GetFamily(), source) << member->GetID();
                EXPECT_FALSE(target.TestMember(member->GetGUID())) << member->GetID();
                EXPECT_EQ(member->GetNeighborPersonData(Neighbor::kFamilyNumber), source->GetFamilyNumber());
            }
            EXPECT_EQ(target.CountMembers(), 1);
        }
        else
        {
            EXPECT_TRUE(done);
            // The count leaves out the person who was asked to move: two children came along with
            // the parent.
            EXPECT_EQ(moved, 2);
            for (Neighbor* member : {parent, kid1, kid2})
                EXPECT_EQ(member->GetFamily(), &target) << member->GetID();
            EXPECT_TRUE(parent->LivesInSameHome(host));
        }
        // The target is a local that ends with this pass, while the records live on, so they must
        // leave it first.
        target.RemoveAllMembers();
        source->RemoveAllMembers();
    }
}

TEST_F(TiesTest, MovingInIsRefusedForAFullHousehold)
{
    Neighbor* guest = Person(kAdultStart, true);
    Neighbor* host = Person(kAdultStart);
    Family* home = Household({host});
    // A limit of 2 fits host and guest exactly. The pregnancy raises the total to 3 and turns the
    // same pair down.
    NghResFile::s_nNumTavsPerFamily = 2;
    EXPECT_TRUE(guest->CanMoveInWith(host));
    guest->SetNeighborPersonData(Neighbor::kPregnant, 1);
    EXPECT_FALSE(guest->CanMoveInWith(host)) << "the baby on the way counts";
    EXPECT_FALSE(guest->CanMoveInWith(nullptr));
    int moved = 0;
    // MoveInWith applies the same limit itself, so a caller who skips CanMoveInWith is still
    // refused.
    EXPECT_FALSE(guest->MoveInWith(host, moved));
    home->RemoveAllMembers();
}

TEST_F(TiesTest, RelationshipLevelsComeFromTheirTable)
{
    Neighbor::ResetRelationshipLevelValues();
    // After the reset 0 lies within the range of level 9 as well as the lower ones and the highest
    // wins, while 5 lies in none and gets the fallback level 4.
    EXPECT_EQ(Neighbor::CalculateRelationshipLevel(0, 0), 9) << "without constants every range is 0 to 0";
    EXPECT_EQ(Neighbor::CalculateRelationshipLevel(5, 0), 4);
    // Ranges of levels 1..9 after the swap of 7 and 8.
    const int mins[10] = {0, -100, -100, -50, -10, 0, 20, 50, 70, 90};
    // Level 1 runs from -100 to -101, so it is empty and never matches. Level 5 covers only 0,
    // which level 4 with its -10 to 19 also covers, and 0 comes out as 4.
    const int maxs[10] = {0, -101, -51, -11, 19, 0, 49, 69, 89, 100};
    for (int i = 0; i < 10; ++i)
    {
        Neighbor::sRelationshipLevelMin[i] = mins[i];
        Neighbor::sRelationshipLevelMax[i] = maxs[i];
    }
    // Levels 9 and 8 need memories as well as a value. With thresholds of 1 and no such memories,
    // 95 and 75 fall back to 4 although they lie in those ranges.
    Neighbor::sLoverMemoryThreshold = 1;
    Neighbor::sCrushMemoryThreshold = 1;
    struct Case
    {
        int value;
        int expected;
    };
    // The rest follow the ranges: 60 is in 50 to 69 and gives 7, -30 is in -50 to -11 and gives 3.
    // -200 lies below all of them and gives 4.
    for (const Case& c :
         {Case{95, 4}, Case{75, 4}, Case{60, 7}, Case{30, 6}, Case{0, 4}, Case{-30, 3}, Case{-80, 2}, Case{-200, 4}})
        EXPECT_EQ(Neighbor::CalculateRelationshipLevel(c.value, 7), c.expected) << c.value;
    Neighbor::sLoverMemoryThreshold = 0;
    EXPECT_EQ(Neighbor::CalculateRelationshipLevel(95, 0), 9) << "a threshold of 0 needs no memories";
    // Level 9 includes the friendly level 6, and 3 counts as itself. Level 5 does not count even
    // as itself, and 4 does not count as 3.
    EXPECT_TRUE(Neighbor::RelCountsAsRel(9, 6));
    EXPECT_FALSE(Neighbor::RelCountsAsRel(5, 5));
    EXPECT_TRUE(Neighbor::RelCountsAsRel(3, 3));
    EXPECT_FALSE(Neighbor::RelCountsAsRel(4, 3));
    // The ranges and thresholds are static, so they are cleared again for the tests that follow.
    Neighbor::ResetRelationshipLevelValues();
}

} // namespace
} // namespace lifetest
