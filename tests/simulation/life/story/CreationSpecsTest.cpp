/*
 * Checks how households, tavs and relationships are described before they exist and then turned
 * into real ones. A description is filled either by random draws or from an existing tav or
 * household, and Instantiate then creates the neighbors and the family from it. The draws come
 * from the shared random generator, so tests that depend on particular results seed it first.
 * Tests that need existing people take them from the Life fixture's town, while the others work on
 * the descriptions alone.
 */
#include "simulation/life/story/CreationSpecs.h"

#include "simulation/base/common/StackString.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/town/LifeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace Simulation::StoryProgression;

TEST(HouseholdCreationSpec, ATypicalFamilyHasAtLeastOneAndAtMostAFullHousehold)
{
    // Process-wide, so the old value is put back at the end for the tests that follow.
    const unsigned saved = NghResFile::s_nNumTavsPerFamily;
    NghResFile::s_nNumTavsPerFamily = 0;
    SeedRand(3);
    int elderHeads = 0;
    int roommates = 0;
    for (int i = 0; i < 400; ++i)
    {
        HouseholdCreationSpec none;
        // A request for 0 still gives one member, and the request for 9 below gives five or six:
        // the size is held within limits at both ends.
        none.MakeTypicalFamily(0);
        ASSERT_EQ(none.CountMembers(), 1);
        EXPECT_FALSE(none.roommates) << "a household of one has no roommates";
        // Counted for the share checked after the loop. With 400 draws at 0.2 the standard error
        // is sqrt(0.2 * 0.8 / 400) = 0.02, so the tolerance of 0.06 is three of them.
        elderHeads += none.members[0].ageType == TavCreationSpec::kAgeElder ? 1 : 0;

        HouseholdCreationSpec big;
        big.MakeTypicalFamily(9);
        ASSERT_GE(big.CountMembers(), 5);
        ASSERT_LE(big.CountMembers(), 6);
        roommates += big.roommates ? 1 : 0;
        EXPECT_TRUE(LotsLayout::IsLotOutOfTown(big.lot));
        // Roommates all share the first member's age. In a family the first two may be a couple,
        // so the limit to teens or younger starts at index 2.
        for (std::size_t m = 1; m < big.members.size(); ++m)
        {
            if (big.roommates)
            {
                EXPECT_EQ(big.members[m].ageType, big.members[0].ageType);
            }
            else if (m >= 2)
            {
                EXPECT_LE(big.members[m].ageType, TavCreationSpec::kAgeTeen);
            }
        }
    }
    // A fifth of small households has an elder at its head.
    EXPECT_NEAR(elderHeads / 400.0, 0.2, 0.06);
    EXPECT_GT(roommates, 0);
    NghResFile::s_nNumTavsPerFamily = saved;
}

TEST(HouseholdCreationSpec, NormalizingDrawsEveryMemberAnew)
{
    SeedRand(5);
    HouseholdCreationSpec spec;
    spec.MakeTypicalFamily(6);
    std::set<int> ages;
    // Fifty passes over the whole household give enough draws for each of the five ages to turn
    // up.
    for (int i = 0; i < 50; ++i)
    {
        spec.Normalize();
        for (const TavCreationSpec& member : spec.members)
        {
            ages.insert(member.ageType);
            EXPECT_GE(member.firstAttribute, 0.0f);
            EXPECT_LE(member.firstAttribute, 1.0f);
            EXPECT_GE(member.secondAttribute, -1.0f);
        }
    }
    // Child to elder; never a baby.
    EXPECT_EQ(ages, (std::set<int>{2, 4, 8, 16, 32}));
}

TEST(RelationshipSpec, LikingIsClampedAndAMissingRelationshipIsInvalid)
{
    RelationshipSpec spec(10.0f, LTR::kFriend, 0x1);
    EXPECT_TRUE(spec.IsValid());
    spec.SetLiking(130.0f);
    EXPECT_FLOAT_EQ(spec.GetLiking(), 100.0f);
    spec.SetLiking(-130.0f);
    EXPECT_FLOAT_EQ(spec.GetLiking(), -100.0f);

    // Starts as a spouse with a flag set, so that the checks show MakeFrom(nullptr) clearing old
    // contents and not just leaving defaults alone.
    RelationshipSpec missing(5.0f, LTR::kSpouse, 0x2000);
    missing.MakeFrom(nullptr);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetState(), LTR::kStranger);
    EXPECT_EQ(missing.GetInteractionFlags(), 0u);
    EXPECT_FALSE(RelationshipSpec().IsValid());
}

TEST(TavCreationSpec, CopyNamesAlwaysEndsTheCopy)
{
    const unsigned short source[] = {'A', 'b', 'c', 'd', 0};
    // Filled with 9 so that an element the copy did not touch can be told from a written zero.
    unsigned short target[4] = {9, 9, 9, 9};
    // The count includes the terminator: with 3, two letters are copied and the third place gets
    // the 0, even though the source is longer.
    TavCreationSpec::CopyNames(target, source, 3);
    EXPECT_EQ(target[0], 'A');
    EXPECT_EQ(target[1], 'b');
    EXPECT_EQ(target[2], 0);
    EXPECT_EQ(target[3], 9) << "nothing past the count";
    // A null source gives an empty name.
    TavCreationSpec::CopyNames(target, nullptr, 4);
    EXPECT_EQ(target[0], 0);
}

class Specs : public lifetest::Life
{
};

TEST_F(Specs, ElderCouplesRomanceAsParentsDo)
{
    Neighbor* a = Person(lifetest::kElderStart + 1);
    Neighbor* b = Person(lifetest::kElderStart + 1, true);
    Neighbor* young = Person(lifetest::kAdultStart + 1, true);
    struct Case
    {
        const char* name;
        Neighbor* first;
        Neighbor* second;
        Neighbor* child;
        float spouse;
        float partner;
    };
    // The second and third cases use the same pair and differ only in the child, which moves the
    // odds from 35 and 50 to 80 and 15, the same as for two elders.
    for (const Case& c : {Case{"two elders", a, b, nullptr, 80.0f, 15.0f},
                          Case{"an elder and an adult", a, young, nullptr, 35.0f, 50.0f},
                          Case{"with a child", a, young, young, 80.0f, 15.0f}})
    {
        const std::vector<CandidateRomanceLevel> odds =
            HouseholdCreationSpec::GetRomanceCandidates(c.first, c.second, c.child);
        // Fatal, because the lines below index three entries.
        ASSERT_EQ(odds.size(), 3u) << c.name;
        EXPECT_EQ(odds[0].state, LTR::kSpouse);
        EXPECT_FLOAT_EQ(odds[0].weight, c.spouse) << c.name;
        EXPECT_EQ(odds[1].state, LTR::kFiancee);
        EXPECT_EQ(odds[2].state, LTR::kPartner);
        EXPECT_FLOAT_EQ(odds[2].weight, c.partner) << c.name;
    }
}

TEST_F(Specs, ASpecTakesAnExistingTavAndItsParents)
{
    Neighbor* mother = Person(lifetest::kAdultStart + 1, true);
    Neighbor* child = Person(lifetest::kChildStart + 1);
    child->SetMotherGUID(mother->GetGUID());
    TavCreationSpec spec;
    // A value that must be overwritten: a career left over from earlier use would show up as a job
    // the child does not have.
    spec.career = 4;
    spec.MakeFromTavDescription(child);
    EXPECT_EQ(spec.tav, child);
    EXPECT_EQ(spec.mother, mother);
    EXPECT_EQ(spec.father, nullptr);
    EXPECT_EQ(spec.ageType, TavCreationSpec::kAgeChild);
    EXPECT_EQ(spec.career, 0) << "a tav without a career manager has no job";

    // A null tav resets the description, so that nothing of the child taken before remains in it.
    spec.MakeFromTavDescription(nullptr);
    EXPECT_EQ(spec.tav, nullptr);
    EXPECT_EQ(spec.ageType, TavCreationSpec::kAgeAdult);
    EXPECT_FLOAT_EQ(spec.firstAttribute, TavCreationSpec::kUnsetAttribute);

    Family* family = Household({mother, child});
    // The house number is where the household's description gets its lot from.
    family->SetHouseNumber(3);
    HouseholdCreationSpec household;
    household.MakeFromHousehold(dynamic_cast<FamilyImpl*>(family));
    EXPECT_EQ(household.lot, 3);
    ASSERT_EQ(household.CountMembers(), 2);
    EXPECT_EQ(household.members[1].mother, mother);
}

TEST_F(Specs, ChildrenAloneHaveNoParentsAndKeepTheHouseholdsName)
{
    HouseholdCreationSpec spec;
    spec.members.resize(2);
    for (TavCreationSpec& member : spec.members)
        member.ageType = TavCreationSpec::kAgeChild;
    // Normalize draws the ages anew: seed so that both stay children and
    // teens.
    int seed = 1;
    // Searches for a seed by trying Normalize on a copy, which leaves spec itself unchanged.
    for (;; ++seed)
    {
        SeedRand(static_cast<unsigned>(seed));
        HouseholdCreationSpec probe = spec;
        probe.Normalize();
        if (std::all_of(probe.members.begin(), probe.members.end(),
                        [](const TavCreationSpec& m) { return m.ageType <= TavCreationSpec::kAgeTeen; }))
            break;
    }
    // Seeding again with the number found makes Instantiate draw the same ages the probe saw. This
    // holds as long as nothing else draws from the generator before its Normalize does.
    SeedRand(static_cast<unsigned>(seed));
    FamilyImpl* household = spec.Instantiate();
    ASSERT_NE(household, nullptr);
    ASSERT_EQ(household->CountMembers(), 2);
    for (const FamilyMember& member : household->GetMembers())
    {
        const Neighbor* child = town.FindNeighborByGUID(member.guid);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsTeenOrBelow());
        EXPECT_EQ(child->GetMotherGUID(), 0);
        EXPECT_EQ(child->GetFatherGUID(), 0);
        EXPECT_EQ(child->GetPartnerGUID(), 0);
        EXPECT_EQ(child->GetMotherDescription(), nullptr);
    }
    EXPECT_EQ(spec.name[0], 0) << "no adult gave the household a name";
    StackString2<256> name;
    household->GetName(&name);
    EXPECT_EQ(name.length(), 0);

    // A description instantiates once.
    TavCreationSpec once;
    // The first call must succeed for the null of the second to mean anything.
    ASSERT_NE(once.Instantiate(), nullptr);
    EXPECT_EQ(once.Instantiate(), nullptr);
}

TEST_F(Specs, ANewTavDiffersBySeed)
{
    // Both calls describe the same young man, so the seed is the one thing that can make the
    // results differ. The check inside is non-fatal because googletest's fatal ones cannot be used
    // in a function that returns a value.
    const auto make = [&](unsigned seed) {
        SeedRand(seed);
        TavCreationSpec spec;
        spec.ageType = TavCreationSpec::kAgeYoungAdult;
        spec.isMale = true;
        Neighbor* tav = spec.Instantiate();
        EXPECT_NE(tav, nullptr);
        return tav;
    };
    Neighbor* first = make(1);
    Neighbor* second = make(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetAgeType(), TavCreationSpec::kAgeYoungAdult);
    const ITavDescription* a = GetSelectorTavDescription(first->GetSelector());
    const ITavDescription* b = GetSelectorTavDescription(second->GetSelector());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetGender(), static_cast<unsigned int>(ITavDescription::kGenderMale));
    bool differs = false;
    // One region with a different value is enough; single regions may well match by chance.
    for (int region = 0; region < ITavDescription::kMorphRegionCount; ++region)
        differs = differs || a->GetMorphTargetValue(region) != b->GetMorphTargetValue(region);
    EXPECT_TRUE(differs);
}

} // namespace
