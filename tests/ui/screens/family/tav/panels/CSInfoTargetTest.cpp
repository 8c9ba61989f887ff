// The information panel: age groups and species both ways, gender and age
// changes, the keyboard for the names and the family name.
#include "ui/screens/family/tav/panels/CSInfoTarget.h"
#include "tests/ui/screens/family/tav/CreateATavFixture.h"

namespace
{

using namespace tavtest;
using UI::CSInfoTarget;

// A female species is the male one plus 4, but the age groups are numbered in another order than
// the species. Group 0 gives 1 or 5, while group 2 gives 0 or 4.
TEST(InfoSpecies, AgeGroupsAndSpeciesBothWays)
{
    struct Row
    {
        unsigned int ageGroup;
        int male;
        int female;
    };
    // An age group past the four is an adult.
    const Row toSpecies[] = {{0, 1, 5}, {1, 2, 6}, {2, 0, 4}, {3, 3, 7}, {4, 0, 4}, {9, 0, 4}};
    for (const Row& row : toSpecies)
    {
        EXPECT_EQ(CSInfoTarget::GetTavSpecies(row.ageGroup, true), row.male) << row.ageGroup;
        EXPECT_EQ(CSInfoTarget::GetTavSpecies(row.ageGroup, false), row.female) << row.ageGroup;
    }
    // Species 0 and 4 are adults, and so is anything unknown.
    const unsigned int toAgeGroup[] = {2, 0, 1, 3, 2, 0, 1, 3, 2, 2, 2, 2};
    // The list is indexed by species, so species 5 gives group 0, the way back from group 0 and
    // female above. Species 8 to 11 are the unknown ones.
    for (int species = 0; species < 12; ++species)
        EXPECT_EQ(CSInfoTarget::GetFlashAgeGroup(species), toAgeGroup[species]) << species;
}

class Info : public TavPanels
{
protected:
    // The target is static state of CSLevel2Base. With none set, a change calls just the two name
    // updates, whereas the tests on a whole screen also see the menu calls.
    Info() { UI::CSLevel2Base::SetTarget(nullptr); }
    CSInfoTarget panel;
};

TEST_F(Info, AGenderChoiceFlipsEachAgeAndKeepsTheSameGender)
{
    struct Row
    {
        int species;
        const char* choice;
        int expected;
    };
    const Row rows[] = {{0, "basicGender_1", 4}, {1, "basicGender_1", 5}, {2, "basicGender_1", 6},
                        {3, "basicGender_1", 7}, {4, "basicGender_0", 0}, {5, "basicGender_0", 1},
                        {6, "basicGender_0", 2}, {7, "basicGender_0", 3}, {2, "basicGender_0", 2},
                        {6, "basicGender_1", 6}};
    for (const Row& row : rows)
    {
        view.Reset(row.species);
        view.log.clear();
        // Species 0 to 3 read as gender 0 and 4 to 7 as gender 1. The choice then moves by 4 and
        // keeps the age: species 5 with basicGender_0 gives 1.
        EXPECT_EQ(Read("CS1_basicGender_selected"), row.species < 4 ? "0" : "1") << row.species;
        panel.OnButtonSelect(row.choice);
        // Choosing the gender the tav already has is not skipped: species 2 with basicGender_0
        // sends 2 again and randomizes.
        EXPECT_EQ(view.log, (Lines{"age group " + std::to_string(row.expected), "randomize"})) << row.species;
        EXPECT_EQ(Movie(), (Lines{"call Engine_updateFirstName_Flash _root.CS1 0",
                                  "call Engine_updateLastName_Flash _root.CS1 0"}));
    }
}

TEST_F(TavScreen, AFemaleAdultMadeAChildLosesTheLifetimeWishAtOnce)
{
    Open(6, 0, Character::kAdultFemale);
    EXPECT_EQ(Read("CS1_basicAgeGroup_selected"), "2");
    Write("CS1_Highlight", "lvl1_0");
    Write("CS1_Choice", "basicAgeGroup_0");
    // The gender is kept when the age changes: age group 0 for a female is species 5.
    EXPECT_EQ(tav->log, (Lines{"age group 5", "randomize"}));
    // Movie() hands over the calls gathered so far and starts afresh, so the check after the next
    // highlight lists that highlight's calls alone.
    EXPECT_EQ(Movie(),
              (Lines{"call Engine_updateMenuType_Flash _root.CS1 0", "call Engine_updateFirstName_Flash _root.CS1 0",
                     "call Engine_updateLastName_Flash _root.CS1 0", "call Engine_updateMenuLvl1_Flash _root.CS1 0",
                     "call Engine_setLvl1Enable_Flash _root.CS1 2 3 0"}));
    // The looks section now hides the tattoos.
    Write("CS1_Highlight", "lvl0_2");
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateMenuLvl1_Flash _root.CS1 0",
                              "call Engine_setLvl1Enable_Flash _root.CS1 2 5 0"}));
}

TEST_F(Info, TheKeyboardOpensOnlyForANameAndItsAnswerSavesIt)
{
    // An empty first name opens nothing.
    static constexpr unsigned short kEmpty[] = {0};
    view.record->SetFirstName(kEmpty);
    panel.OnButtonSelect("basicFirstName_");
    EXPECT_EQ(panel.GetKeyboard(), nullptr);
    EXPECT_TRUE(game.log.empty());
    // Nor while the keyboard screen is still up.
    static constexpr unsigned short kAda[] = {'A', 'd', 'a', 0};
    view.record->SetFirstName(kAda);
    game.loaded.insert(CSInfoTarget::kKeyboardScreen);
    panel.OnButtonSelect("basicFirstName_");
    EXPECT_EQ(panel.GetKeyboard(), nullptr);
    game.loaded.clear();
    panel.OnButtonSelect("basicFirstName_");
    ASSERT_NE(panel.GetKeyboard(), nullptr);
    EXPECT_EQ(panel.GetKeyboardState(), CSInfoTarget::kKeyboardFirstName);
    // The first name is field 0 of the keyboard and takes at most 8 characters.
    EXPECT_EQ(panel.GetKeyboard()->GetMaxLength(0), 8u);
    // Input is switched off before the keyboard opens. The answer has to switch it on again, even
    // when it is a cancel.
    EXPECT_EQ(game.log, (Lines{"input 3 off", "keyboard"}));
    game.log.clear();
    // Cancelled: nothing saved, input back.
    Write("K2Y_done", "prev");
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(game.log, (Lines{"input 3 on"}));
    // The keyboard that answered is the panel's no more; it goes, with its
    // field, at the next frame.
    EXPECT_EQ(panel.GetKeyboard(), nullptr);
    EXPECT_EQ(Narrow(K2YTarget::GetCurrentEntry()), "Ada") << "still inside its answer";
    // Destroying the keyboard inside its own answer would take the object away from under the
    // running call. The panel therefore lets go of it at once, and Update, called from outside,
    // ends it.
    panel.Update();
    EXPECT_EQ(K2YTarget::GetCurrentEntry(), K2YTarget::EmptyString) << "no field is left";
    panel.OnButtonSelect("basicFirstName_");
    EXPECT_NE(panel.GetKeyboard(), nullptr) << "a later launch opens a new one";
}

TEST_F(TavScreen, TheFirstTavsLastNameIsTheFamilysAndLaterTavsStartWithIt)
{
    Open(6, 0, Character::kAdultMale);
    UI::CreateATavTarget& made = *screen;
    CSInfoTarget& info = made.GetCreateATavLayout().GetInfo();
    static constexpr unsigned short kBo[] = {'B', 'o', 0};
    tav->record->SetLastName(kBo);
    info.OnButtonSelect("basicLastName_");
    Write("K2Y_done", "next");
    // 2 the last name, 8 the family name: no tav of the family was made yet.
    EXPECT_EQ(tav->log, (Lines{"save name 10"}));
    tav->log.clear();
    // The count of tavs already made decides what a save covers. With 0 it is 2 + 8 = 10, and with
    // 1 the last name is saved alone as 2.
    made.SetNumberOfTavs(1);
    info.OnButtonSelect("basicLastName_");
    Write("K2Y_done", "next");
    EXPECT_EQ(tav->log, (Lines{"save name 2"}));
    // A family name becomes the next tav's last name when the panel loads.
    static constexpr unsigned short kFamily[] = {'V', 'e', 'y', 0};
    UIDB::UIDBSetString("FamilyName", kFamily);
    tav->log.clear();
    // Loading takes the family name over through the same save as a typed last name. The value is
    // 2, without the 8, so the family name is not saved back over itself.
    info.OnLoad();
    EXPECT_EQ(tav->log, (Lines{"save name 2"}));
    EXPECT_EQ(Narrow(UIDB::UIDBGetString("Player1LastName")), "Vey");
}

TEST_F(Info, WithoutAViewNothingHappens)
{
    UI::CSLevel2Base::SetView(nullptr);
    panel.OnButtonSelect("basicRandom_");
    panel.OnButtonSelect("basicGender_1");
    panel.OnButtonSelect("basicAgeGroup_1");
    panel.OnButtonSelect("basicFirstName_");
    // The variables still answer without a view, with an empty text and not with std::nullopt.
    EXPECT_EQ(Read("CS1_basicGender_selected"), "");
    EXPECT_TRUE(Movie().empty());
    EXPECT_TRUE(game.log.empty());
    EXPECT_EQ(movie.Fetch("getloc:CS1_firstName"), u"");
}

TEST_F(Info, TheRandomizePanelRandomizesTheTav)
{
    // The object is not named again, but it must be alive for the write below to reach its
    // command. Constructing it is enough; no OnLoad is called.
    UI::CSRandomizeTarget randomize;
    Write("CS1_randomizeTav", "");
    EXPECT_EQ(view.log, (Lines{"randomize"}));
}

} // namespace
