/*
 * Asks whether a person may run one entry of an object, and what the menu built from such answers
 * holds. A test places a chair or a second person in the fixture's world, builds an Interaction
 * for one entry and has an ObjTestTav write its verdict into it, so results are read back from the
 * Interaction. The tester can also save the person's temps while a check tree runs, which makes
 * its lifetime part of what is tested.
 */
#include "tests/simulation/person/AutonomyFixture.h"

#include <string>

namespace autotest
{
namespace
{

// One row: the state of person and chair, and the entries that must come out open. The lists are
// compared as vectors, so available has to follow the order in which the test tries entries:
// {kPlain, kFireExit} matches, the reverse does not.
struct RuleCase
{
    const char* name;
    int tavType;
    bool burning;
    bool autonomous;
    short countdown;
    std::vector<int> available; // chair entries
};

class AvailabilityRules : public Autonomy, public testing::WithParamInterface<RuleCase>
{
};

TEST_P(AvailabilityRules, DecideWhichEntriesAreOpen)
{
    const RuleCase& c = GetParam();
    cXObject* chair = AddObject(kChair, 2, 2);
    cXPerson* person = AddPerson();
    person->GetNeighbor()->SetTavType(c.tavType);
    person->SetIsBurning(c.burning);
    chair->SetData(kFieldCountdown, c.countdown);
    std::vector<int> open;
    for (int entry : {kPlain, kForKids, kFireExit, kManual})
    {
        Interaction interaction(person, chair, entry, 0);
        ObjTestTav(person, chair).TestInteraction(&interaction, c.autonomous, true, true, nullptr);
        // Refused entries must be marked as checked too; otherwise a check that never ran would
        // look like a refusal.
        EXPECT_TRUE(interaction.GetFlags() & Interaction::kFlagChecked);
        if (interaction.GetAvailable())
            open.push_back(entry);
    }
    EXPECT_EQ(open, c.available);
}

// The last three rows belong together: a countdown of 1 closes everything when autonomous is true
// and changes nothing when it is false, while autonomy with a countdown of 0 gets the adult's
// usual two entries.
INSTANTIATE_TEST_SUITE_P(
    Table, AvailabilityRules,
    testing::Values(RuleCase{"Adult", Neighbor::kAdult, false, false, 0, {kPlain, kFireExit}},
                    RuleCase{"YoungAdultSeesAdultEntries", Neighbor::kYoungAdult, false, false, 0, {kPlain, kFireExit}},
                    RuleCase{"Child", Neighbor::kChild, false, false, 0, {kForKids}},
                    RuleCase{"BuddyNone", Neighbor::kTavBuddy, false, false, 0, {}},
                    RuleCase{"BurningOnlyFlees", Neighbor::kAdult, true, false, 0, {kFireExit}},
                    RuleCase{"CountdownRefusesAutonomy", Neighbor::kAdult, false, true, 1, {}},
                    RuleCase{"CountdownLeavesTheMenu", Neighbor::kAdult, false, false, 1, {kPlain, kFireExit}},
                    RuleCase{"AutonomyWithoutCountdown", Neighbor::kAdult, false, true, 0, {kPlain, kFireExit}}),
    [](const testing::TestParamInfo<RuleCase>& row) { return std::string(row.param.name); });

TEST_F(Autonomy, AnEntryWithoutTreesSavesNoTemps)
{
    cXObject* chair = AddObject(kChair, 2, 2);
    cXPerson* person = AddPerson();
    Interaction interaction(person, chair, kPlain, 0);
    ObjTestTav tester(person, chair);
    tester.TestInteraction(&interaction, true, true, true, nullptr);
    EXPECT_TRUE(interaction.GetAvailable());
    EXPECT_FALSE(tester.SavedTemps());
}

TEST_F(Autonomy, ManualOnlyEntriesAreTheSelectedPersonsAlone)
{
    cXObject* chair = AddObject(kChair, 2, 2);
    cXPerson* person = AddPerson();
    Interaction interaction(person, chair, kManual, 0);
    ObjTestTav(person, chair).TestInteraction(&interaction, false, true, true, nullptr);
    EXPECT_FALSE(interaction.GetAvailable());
    world.selected = person;
    // The same Interaction goes through a second time, so the new verdict has to replace the
    // refusal already stored in it.
    ObjTestTav(person, chair).TestInteraction(&interaction, false, true, true, nullptr);
    EXPECT_TRUE(interaction.GetAvailable());
    world.selected = nullptr;
}

TEST_F(Autonomy, ABurningPersonIsOfferedNothingOnABaby)
{
    cXPerson* baby = AddPerson(3, 3);
    baby->GetNeighbor()->SetTavType(Neighbor::kBaby);
    cXPerson* person = AddPerson();
    person->SetIsBurning(true);
    Interaction interaction(person, baby, 0, 0);
    ObjTestTav(person, baby).TestInteraction(&interaction, false, true, true, nullptr);
    EXPECT_FALSE(interaction.GetAvailable());
}

TEST_F(Autonomy, CheckTreesLeaveThePersonsTempsAsTheyWere)
{
    cXObject* chair = AddObject(kChair, 2, 2);
    cXPerson* person = AddPerson();
    // Each slot gets its own value, 10, 11, 12 and so on, so a slot restored from its neighbour
    // would show.
    for (int i = 0; i < cXObject::kTempCount; ++i)
        person->SetTemp(i, static_cast<short>(10 + i));
    {
        // The inner block ends the tester's life before the last loop. While it lives, slot 0
        // shows the 99 the tree wrote; once it is gone, slot 0 must read 10 again.
        ObjTestTav tester(person, chair);
        Interaction interaction(person, chair, kTempsWriter, 0);
        tester.TestInteraction(&interaction, false, true, true, nullptr);
        EXPECT_TRUE(interaction.GetAvailable());
        EXPECT_TRUE(tester.SavedTemps());
        EXPECT_EQ(person->GetTemp(0), 99) << "the tree ran";
    }
    for (int i = 0; i < cXObject::kTempCount; ++i)
        EXPECT_EQ(person->GetTemp(i), 10 + i) << i;
}

struct ColourCase
{
    short code;
    bool hidden;
    bool disabled;
    unsigned int colour;
};

TEST(ObjTestTavColours, EachCodeGivesItsFlagsAndColour)
{
    // Codes 3 to 5 give colours 1 to 3, code 2 pairs disabled with colour 4, and the two codes
    // outside 0 to 5 act like 0.
    for (const ColourCase& c :
         {ColourCase{0, false, false, 0}, ColourCase{1, true, false, 0}, ColourCase{2, false, true, 4},
          ColourCase{3, false, false, 1}, ColourCase{4, false, false, 2}, ColourCase{5, false, false, 3},
          ColourCase{6, false, false, 0}, ColourCase{-2, false, false, 0}})
    {
        Interaction interaction;
        // Starts with all three values set so that a code must write each of them: code 0 has to
        // turn hidden and disabled off and bring colour 7 back to 0.
        interaction.SetTextColor(static_cast<Interaction::tColor>(7));
        interaction.SetHidden(true);
        interaction.SetDisabled(true);
        ObjTestTav::SetupInteractionColors(&interaction, c.code);
        EXPECT_EQ(interaction.GetHidden(), c.hidden) << c.code;
        EXPECT_EQ(interaction.GetDisabled(), c.disabled) << c.code;
        EXPECT_EQ(static_cast<unsigned int>(interaction.GetTextColor()), c.colour) << c.code;
    }
}

// The pie menu of the chair for an adult: hidden items stay out, a greyed
// one is shown, and the check tree that adds items of its own replaces the
// entry's item with them.
TEST_F(Autonomy, TheMenuListsWhatTheCheckTreesLeave)
{
    cXObject* chair = AddObject(kChair, 2, 2);
    cXPerson* person = AddPerson();
    InteractionList list;
    ObjTestTav(person, chair).AppendInteractionsForMenu(list, 20, false);
    std::vector<int> entries;
    std::vector<std::string> names;
    for (auto at = list.begin(); !(at == list.end()); ++at)
    {
        entries.push_back(at->GetEntryIndex());
        std::string name;
        for (const unsigned short* ch = at->GetName(false).c_str(); ch && *ch; ++ch)
            name += static_cast<char>(*ch);
        names.push_back(name);
    }
    // kForKids and kManual are missing since the person is an adult and not selected. This is an
    // ASSERT because names[5] is read next and needs the seven items.
    ASSERT_EQ(entries, (std::vector<int>{kPlain, kFireExit, kGreyMe, kColourMe, kOwnItems, kOwnItems, kTempsWriter}));
    EXPECT_EQ(names[4], "x");
    EXPECT_EQ(names[5], "x");
    EXPECT_FALSE(ObjTestTav::IsMenuInProgress());

    auto find = [&](int entry) {
        for (auto at = list.begin(); !(at == list.end()); ++at)
            if (at->GetEntryIndex() == entry)
                return at.get();
        return static_cast<Interaction*>(nullptr);
    };
    ASSERT_NE(find(kGreyMe), nullptr);
    EXPECT_TRUE(find(kGreyMe)->GetDisabled());
    EXPECT_EQ(static_cast<unsigned int>(find(kGreyMe)->GetTextColor()), 4u);
    EXPECT_EQ(static_cast<unsigned int>(find(kColourMe)->GetTextColor()), 1u);
    EXPECT_EQ(find(kOwnItems)->GetStackVars()[0], 7);

    InteractionList none;
    ObjTestTav(person, chair).AppendInteractionsForMenu(none, 0, false);
    EXPECT_EQ(none.size(), 0);
}

TEST(InteractionListTest, RemovesHeadMiddleAndTail)
{
    InteractionList list;
    for (int i = 0; i < 4; ++i)
        list.push_back(Interaction(nullptr, nullptr, i, 0));
    // From 0 1 2 3 the removals leave 0 2 3, then 2 3, then 2. The push_back afterwards shows that
    // the list still grows once its tail was removed.
    auto at = list.begin();
    ++at;
    list.remove(at);           // 1
    list.remove(list.begin()); // 0
    auto last = list.begin();
    ++last;
    list.remove(last); // 3
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.begin()->GetEntryIndex(), 2);
    list.push_back(Interaction(nullptr, nullptr, 5, 0));
    EXPECT_EQ(list.size(), 2);
    InteractionList::iterator end;
    // Stepping an iterator that points at nothing must leave it equal to end().
    ++end;
    EXPECT_TRUE(end == list.end());
}

} // namespace
} // namespace autotest
