// The genetics screen through its movie protocol on a family view of two
// parents: the lists it offers, the child it makes and replaces, and the
// ways out.
#include "ui/screens/family/household/CreateATavFromParentsTarget.h"

#include "appearance/mak/MakTavState.h"
#include "appearance/record/LooksRandom.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/CreateAFamilyView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace familytest;
using UI::CreateATavFromParentsTarget;

namespace
{

// Tom, Mira and Kit fill slots 0 to 2, so a child made here lands in slot 3. The screen works on
// the fixture's view through a pointer, so the view has to outlive it.
class Genetics : public testing::Test
{
protected:
    Genetics()
    {
        UIDB::UIDBInit();
        SetGameTextServices(&keyTexts);
        // A fixed seed makes the looks' random draws repeatable from one run to the next.
        Appearance::SeedLooksRand(17);
        EXPECT_TRUE(view.SaveNewTav(NamedTav(u"Tom", Character::kAdultMale, u"Stone"), 0, true));
        EXPECT_TRUE(view.SaveNewTav(NamedTav(u"Mira", Character::kElderFemale, u"Vale"), 1, true));
        EXPECT_TRUE(view.SaveNewTav(NamedTav(u"Kit", Character::kChildMale, u"Stone"), 2, true));
        screen = std::make_unique<CreateATavFromParentsTarget>(&view);
        // The screen has to exist before the movie reports ready, or nothing would be there to
        // hear it.
        movie.Write("qlm7_genetics_ready", "1");
    }
    ~Genetics() override
    {
        // The screen goes first, while the view, the texts and the UI database it works with are
        // still up. The text services are cleared because keyTexts is a member and is about to be
        // destroyed.
        screen.reset();
        Appearance::UnseedLooksRand();
        SetGameTextServices(nullptr);
        UIDB::UIDBShutdown();
    }
    // A value names a level and an item in it: levels 0 and 1 pick father and mother, 2 the
    // gender, 3 the age, 4 makes the child and 5 is done. A plain "-1" goes back.
    void Choose(const char* value) { movie.Write("GEN_Choice", value); }
    // Father, mother, a girl of teen age, and the genetics.
    void MakeChild()
    {
        Choose("lvl0_0");
        Choose("lvl1_0");
        Choose("lvl2_1");
        Choose("lvl3_2");
        Choose("lvl4_0");
    }
    // The fallback text keeps a variable that has no value apart from one holding an empty string.
    std::string Read(const char* name) { return movie.Read(name).value_or("(none)"); }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    KeyTexts keyTexts;
    HeldSlots slots;
    UI::CreateAFamilyView view;
    std::unique_ptr<CreateATavFromParentsTarget> screen;
};

TEST_F(Genetics, OnlyGrownMenAndWomenAreOfferedAsParents)
{
    // Tom is the one man, as Kit is a child, and Mira counts although she is an elder.
    EXPECT_EQ(Read("GEN_nbTavs_males"), "1");
    EXPECT_EQ(Read("GEN_nbTavs_females"), "1");
    EXPECT_EQ(Read("GEN_exists"), "loaded");
    // The baby's options open once both parents are chosen.
    host.calls.clear();
    Choose("lvl0_0");
    EXPECT_TRUE(host.Calls("call").empty());
    Choose("lvl1_0");
    ASSERT_EQ(host.Calls("call").size(), 1u);
    EXPECT_NE(host.Calls("call")[0].find("Engine_openBabyOptions _root.GEN 1 1"), std::string::npos);
    // A parent past the lists chooses nobody.
    Choose("lvl0_3");
    // The list holds a single father, so item 3 is out of range and the earlier choice of Tom in
    // slot 0 stands.
    EXPECT_EQ(screen->GetStatus().fatherSlot, 0);
}

TEST_F(Genetics, TheChildTakesTheAgeAndGenderChosenAndALastNameOfAParent)
{
    MakeChild();
    ASSERT_EQ(screen->GetStatus().childSlot, 3);
    ASSERT_EQ(view.GetNumberOfCreatedTavs(), 4);
    const MakTavDescription* child = view.GetTavState(3)->GetWorking();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetAge(), static_cast<unsigned int>(Character::kTeen));
    EXPECT_EQ(child->GetGender(), CreateATavFromParentsTarget::kFemale);
    // Either parent's last name is accepted, so the test does not depend on which one the seed
    // picks.
    const std::u16string last = Text(child->GetLastName());
    EXPECT_TRUE(last == u"Stone" || last == u"Vale") << std::string(last.begin(), last.end());
    EXPECT_EQ(Read("GEN_idSelected_evolution"), "2");
}

TEST_F(Genetics, AgesZeroAndOneBothMakeAChild)
{
    // The item number is not the age itself: items 0 and 1 both give a child, while item 2 gives a
    // teen.
    for (const char* age : {"lvl3_0", "lvl3_1"})
    {
        Choose(age);
        EXPECT_EQ(screen->GetStatus().childAge, static_cast<unsigned int>(Character::kChild)) << age;
    }
}

TEST_F(Genetics, ASecondRunReplacesTheChildAndBackTakesItAway)
{
    MakeChild();
    // The replaced child must give up its slot: the count stays at 4 instead of growing to 5, and
    // going back then leaves the three tavs of the start.
    Choose("lvl4_0");
    EXPECT_EQ(view.GetNumberOfCreatedTavs(), 4) << "the same child again";
    EXPECT_EQ(screen->GetStatus().childSlot, 3);
    movie.Write("GEN_Choice", "-1");
    EXPECT_TRUE(screen->ToExit());
    EXPECT_EQ(view.GetNumberOfCreatedTavs(), 3);
}

TEST_F(Genetics, DoneKeepsTheChildAndDoneBeforeAnyRunDoesNothing)
{
    // Before a child is made, done is ignored and the screen stays open.
    Choose("lvl5_0");
    EXPECT_FALSE(screen->ToExit());
    MakeChild();
    Choose("lvl5_0");
    EXPECT_TRUE(screen->ToExit());
    EXPECT_EQ(view.GetNumberOfCreatedTavs(), 4);
}

TEST_F(Genetics, TwoRunsFromTheSameStartMakeTheSameChild)
{
    // Seeded again right before the run, because the fixture's setup came after its own seeding.
    // The second run is seeded at the same point, so both start from equal draws.
    Appearance::SeedLooksRand(17);
    MakeChild();
    const MakTavDescription* first = view.GetTavState(3)->GetWorking();
    // The names are copied out because going back removes this child, after which the pointer must
    // not be used.
    const std::u16string firstName = Text(first->GetFirstName());
    const std::u16string lastName = Text(first->GetLastName());
    // Back to the start: the child gone and the looks' draws from the seed.
    movie.Write("GEN_Choice", "-1");
    // Reset on its own line so that the old screen is gone before the new one is built; the
    // assignment alone would build the new one first.
    screen.reset();
    screen = std::make_unique<CreateATavFromParentsTarget>(&view);
    Appearance::SeedLooksRand(17);
    MakeChild();
    ASSERT_NE(view.GetTavState(3), nullptr);
    const MakTavDescription* second = view.GetTavState(3)->GetWorking();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(second->GetFirstName()), firstName);
    EXPECT_EQ(Text(second->GetLastName()), lastName);
}

} // namespace
