/*
 * Exercises the family view directly, without a movie or a screen around it. The tests put a
 * HeldSlots in place before building the view, since the view takes its slot count and any kept
 * tavs from that game data. Tavs then go in through SaveNewTav, and results are read back through
 * the view's getters or from the construct slots that the finish and the relations write to. Both
 * objects are locals of the test body, so they are gone before the fixture shuts the UI database
 * down.
 */
#include "ui/screens/family/household/CreateAFamilyView.h"

#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakTavState.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/FamilyTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace familytest;
using UI::CreateAFamilyView;

namespace
{

class FamilyView : public testing::Test
{
protected:
    FamilyView() { UIDB::UIDBInit(); }
    ~FamilyView() override { UIDB::UIDBShutdown(); }
};

const std::u16string kNames[] = {u"Ana", u"Ben", u"Cal", u"Dee", u"Eve", u"Fay"};

// Empty slots are skipped, so the result gives the order of the tavs but not their slot numbers:
// Ana in 0 and Cal in 2 would read the same as Ana in 0 and Cal in 1.
std::vector<std::u16string> LineUp(const CreateAFamilyView& view)
{
    std::vector<std::u16string> names;
    for (int slot = 0; slot < view.GetNumSlots(); ++slot)
        if (view.HasTavInSlot(slot))
            names.push_back(Text(view.GetTavFirstName(slot)));
    return names;
}

struct DeleteCase
{
    int tavs;
    int current;
    // -1 means that no tav is current, which is the outcome once the last one is deleted.
    int currentAfter;
    std::vector<std::u16string> left;
};

TEST_F(FamilyView, DeletingTheCurrentTavClosesTheGap)
{
    // With four tavs and Ben current in slot 1, Cal and Dee each move down one and slot 1 stays
    // current, now holding Cal. With Dee current in slot 3 nothing follows to fill the slot, so
    // the current slot steps back to 2.
    const DeleteCase cases[] = {
        {4, 1, 1, {u"Ana", u"Cal", u"Dee"}},
        {4, 3, 2, {u"Ana", u"Ben", u"Cal"}},
        {4, 0, 0, {u"Ben", u"Cal", u"Dee"}},
        {1, 0, -1, {}},
    };
    for (const DeleteCase& c : cases)
    {
        // Each case gets fresh slots and a fresh view, so no tav carries over. The slots are
        // declared first and so outlive the view.
        HeldSlots slots;
        CreateAFamilyView view;
        for (int i = 0; i < c.tavs; ++i)
            ASSERT_TRUE(view.SaveNewTav(NamedTav(kNames[i]), i, true));
        view.SetCurrentTavSlot(c.current);
        ASSERT_TRUE(view.DeleteCurrentTav());
        EXPECT_EQ(view.GetCurrentTavSlot(), c.currentAfter) << c.tavs << "/" << c.current;
        EXPECT_EQ(LineUp(view), c.left) << c.tavs << "/" << c.current;
        // Each moved tav answers to the slot it moved to.
        for (int slot = 0; slot < view.GetNumberOfCreatedTavs(); ++slot)
        {
            // The state and the renderer each carry a slot number of their own, so closing the gap
            // has to update both.
            EXPECT_EQ(view.GetTavState(slot)->GetIndex(), slot);
            EXPECT_EQ(view.GetTavRenderer(slot)->slot, slot);
        }
    }
}

TEST_F(FamilyView, NothingIsDeletedWithoutACurrentTav)
{
    HeldSlots slots;
    CreateAFamilyView view;
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Ana"), 0, true));
    // Set explicitly, so the outcome does not depend on which slot a save leaves current.
    view.SetCurrentTavSlot(-1);
    EXPECT_FALSE(view.DeleteCurrentTav());
    EXPECT_EQ(view.GetNumberOfCreatedTavs(), 1);
}

TEST_F(FamilyView, ASlotTakesOneTavAndTwoNeverShareAPlace)
{
    HeldSlots slots;
    CreateAFamilyView view;
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Ana"), 0, true));
    // Slot 0 is occupied and slot 6 lies past the last of six (0 to 5). Both saves must be
    // refused, and Ana must still be in slot 0 afterwards.
    EXPECT_FALSE(view.SaveNewTav(NamedTav(u"Ben"), 0, true));
    EXPECT_FALSE(view.SaveNewTav(NamedTav(u"Ben"), 6, true));
    EXPECT_EQ(Text(view.GetTavFirstName(0)), u"Ana");
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Ben"), 1, true));
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Cal"), 2, true));
    // Deleting Ana moves Ben and Cal to slots 0 and 1, so slot and place number no longer agree. A
    // place copied from the slot number would give Dee, saved in slot 2, the place Cal still
    // holds.
    view.SetCurrentTavSlot(0);
    view.DeleteCurrentTav();
    // Ben and Cal keep places 1 and 2; the next tav takes the free place 0.
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Dee"), 2, true));
    EXPECT_EQ(view.GetTavRenderer(2)->positionNum, 0u);
    EXPECT_NE(view.GetTavRenderer(0)->positionNum, view.GetTavRenderer(1)->positionNum);
}

TEST_F(FamilyView, TheKeptSlotsComeBackAsTheLineUpAndAdultsAreCounted)
{
    HeldSlots slots;
    // The slots are filled before the view is built, because no later call asks it to read them.
    slots.Put(0, NamedTav(u"Ana", Character::kAdultFemale));
    slots.Put(1, NamedTav(u"Ben", Character::kChildMale));
    slots.Put(2, NamedTav(u"Old", Character::kElderMale));
    CreateAFamilyView view;
    EXPECT_EQ(LineUp(view), (std::vector<std::u16string>{u"Ana", u"Ben", u"Old"}));
    int total = 0;
    int males = 0;
    int females = 0;
    // Ben is a child and counts only in the total. The elder counts as a male, which gives 3 in
    // all, 1 male and 1 female.
    view.GetFamilySizeInfo(total, males, females);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(males, 1);
    EXPECT_EQ(females, 1);
    EXPECT_TRUE(view.DoesFamilyContainAdult());
}

TEST_F(FamilyView, MembersPerFamilyNeverExceedTheSlotsAndAreSixBeforeALayout)
{
    // A count of 0 falls back to six slots and 8 is capped at six; 4 and 6 are taken as they are.
    const struct
    {
        unsigned fromFile;
        int slots;
    } cases[] = {{0, 6}, {4, 4}, {6, 6}, {8, 6}};
    for (const auto& c : cases)
    {
        HeldSlots slots(c.fromFile);
        CreateAFamilyView view;
        EXPECT_EQ(view.GetNumSlots(), c.slots) << c.fromFile;
        // The last slot is accepted although those before it are empty, and the next index is
        // refused: with four slots, 3 works and 4 does not.
        EXPECT_EQ(view.SaveNewTav(NamedTav(u"Ana"), c.slots - 1, true), true) << c.fromFile;
        EXPECT_FALSE(view.SaveNewTav(NamedTav(u"Ben"), c.slots, true)) << c.fromFile;
    }
}

TEST_F(FamilyView, RelationsReachTheSlotsTheWayTheTownReadsThem)
{
    HeldSlots slots;
    CreateAFamilyView view;
    // The list and the tree are handed pointers to these nodes, so the array is declared before
    // both and outlives them. Each id equals the slot its relations are expected in.
    UI::FamilyNode nodes[4];
    const Character::eSpecies species[4] = {Character::kAdultMale, Character::kAdultFemale, Character::kChildMale,
                                            Character::kChildFemale};
    UI::FamilyList list;
    for (unsigned int i = 0; i < 4; ++i)
    {
        nodes[i].id = i;
        nodes[i].species = species[i];
        list.Add(&nodes[i]);
    }
    UI::FamilyTree tree;
    // Only four ties are entered by hand or by following them: 1 is partner of 0, 2 is child of 0
    // and 3 is sibling of 2. Slot 3 is still expected to name 0 as parent, though no call links
    // those two directly.
    tree.SetCurrentNode(&nodes[0]);
    tree.AddPartner(&nodes[1]);
    tree.AddChild(&nodes[2]);
    tree.SetCurrentNode(&nodes[2]);
    tree.AddSibling(&nodes[3]);
    view.SaveRelationsToFamilySlots(list);

    using Relations = std::map<unsigned int, eConstructRelationType>;
    EXPECT_EQ(slots.construct.GetSlot(0).GetRelations(), (Relations{{1, kConstructRelationSpouse}}));
    EXPECT_EQ(slots.construct.GetSlot(1).GetRelations(), (Relations{{0, kConstructRelationSpouse}}));
    // A child's slot names its parents: the town makes the other slot's
    // person this one's parent.
    EXPECT_EQ(slots.construct.GetSlot(2).GetRelations(),
              (Relations{{0, kConstructRelationParent}, {3, kConstructRelationSibling}}));
    EXPECT_EQ(slots.construct.GetSlot(3).GetRelations(),
              (Relations{{0, kConstructRelationParent}, {2, kConstructRelationSibling}}));
}

TEST_F(FamilyView, FinishingWritesNothingForAnEmptyFamilyOrASourceThatKeepsTheTown)
{
    HeldSlots slots;
    CreateAFamilyView view;
    EXPECT_FALSE(view.SaveData2Neighborhood()) << "an empty family";
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Ana"), 0, true));
    // With this source the finish reports success yet leaves the slots untouched, so the return
    // value alone does not show that anything was written.
    UIDB::UIDBSetInt("MEM_source", 5);
    EXPECT_TRUE(view.SaveData2Neighborhood());
    EXPECT_FALSE(slots.construct.GetSlot(0).IsTavInSlot()) << "nothing was written";
}

TEST_F(FamilyView, AFinishWhoseTownCannotTakeItFailsAndTheSlotsNameTheFamily)
{
    HeldSlots slots;
    CreateAFamilyView view;
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Ana", Character::kAdultFemale, u"Castell"), 0, true));
    ASSERT_TRUE(view.SaveNewTav(NamedTav(u"Ben", Character::kAdultMale, u"Other"), 1, true));
    // No town is loaded: the household cannot be founded, and that is not
    // a finish.
    EXPECT_FALSE(view.SaveData2Neighborhood());
    // The slots are filled before the founding is tried, and its failure does not empty them
    // again.
    EXPECT_TRUE(slots.construct.GetSlot(0).IsTavInSlot());
    EXPECT_TRUE(slots.construct.GetSlot(1).IsTavInSlot());
    EXPECT_EQ(slots.construct.GetFamilyName(), u"Castell") << "the first tav's last name";
}

// The household the screen edits lends the family its name; the name goes
// with the household only while one of its tavs stays, and a name the
// player gives goes whatever the tavs are called.
TEST_F(FamilyView, TheHouseholdsNameOutlivesNoneOfItsTavs)
{
    struct Case
    {
        const char16_t* household;
        // Null means the player gave no name and SetFamilyName is not called.
        const char16_t* given;
        std::vector<std::u16string> lastNames;
        std::u16string stored;
    };
    // In the first case no tav is called Marlowe, so the first tav's VOSS is stored. In the second
    // one tav still is, so Marlowe stays although the first tav is VOSS. Reed wins though no tav
    // bears it, and an empty household name gives way to the first tav's.
    const Case cases[] = {
        {u"Marlowe", nullptr, {u"VOSS", u"VOSS"}, u"VOSS"},
        {u"Marlowe", nullptr, {u"VOSS", u"Marlowe"}, u"Marlowe"},
        {u"Marlowe", u"Reed", {u"VOSS"}, u"Reed"},
        {u"", nullptr, {u"VOSS"}, u"VOSS"},
    };
    for (const Case& c : cases)
    {
        HeldSlots slots;
        // Units appends the closing zero, so the copy ends the text in the slots too. It has to be
        // there before the view is built.
        const std::vector<unsigned short> household = Units(c.household);
        std::copy(household.begin(), household.end(), slots.construct.GetText());
        CreateAFamilyView view;
        if (c.given)
            view.SetFamilyName(Units(c.given).data());
        for (std::size_t i = 0; i < c.lastNames.size(); ++i)
            ASSERT_TRUE(view.SaveNewTav(NamedTav(kNames[i], Character::kAdultFemale, c.lastNames[i]),
                                        static_cast<int>(i), true));
        // No town is loaded, so the store fails; the name is given first.
        view.SaveData2Neighborhood();
        EXPECT_TRUE(slots.construct.GetFamilyName() == c.stored) << "case " << (&c - cases);
    }
}

} // namespace
