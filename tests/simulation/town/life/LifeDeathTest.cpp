// Death, the records of the dead, and the birth that replaces a baby record
// by a child of the household.
#include "simulation/town/life/BirthBookkeeping.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "tests/simulation/town/LifeFixture.h"

namespace lifetest
{
namespace
{

// The unlock manager is shared through GetInstance and outlives the fixture. Registering the ghost
// feature anew drops the unlock made here, so that it does not reach later tests.
class DeathTest : public Life
{
protected:
    ~DeathTest() override { UnlockManager::GetInstance()->RegisterFeature(UnlockManager::gUnlockMPGhost); }
};

// The outsider dies first, while nothing is unlocked, to show that a death outside the controlled
// household is recorded but neither enters the player's list nor unlocks the ghost.
TEST_F(DeathTest, OnlyThePlayersDeadAreSummarisedAndTheGhostUnlocked)
{
    UnlockManager::GetInstance()->RegisterFeature(UnlockManager::gUnlockMPGhost);
    Neighbor* player = Person(kAdultStart);
    Neighbor* widow = Person(kAdultStart, true);
    Family* home = Household({player, widow});
    player->SetPartner(widow);
    households.selected = widow;
    households.controlled = home->GetFamilyNumber();
    Neighbor* outsider = Person(kAdultStart);
    Family* away = Household({outsider});

    outsider->OnDeath();
    EXPECT_TRUE(town.GetPlayerDeadTavVector().empty());
    EXPECT_FALSE(UnlockManager::GetInstance()->IsFeatureUnlocked(UnlockManager::gUnlockMPGhost));
    player->OnDeath();
    EXPECT_EQ(town.GetPlayerDeadTavVector().size(), 1u);
    EXPECT_TRUE(UnlockManager::GetInstance()->IsFeatureUnlocked(UnlockManager::gUnlockMPGhost));
    // This list holds the dead of both households, unlike the player's list above.
    EXPECT_EQ(town.GetDeadNeighbors().size(), 2u);
    EXPECT_EQ(life.Count("NotifySpouseDead " + Id(widow) + " " + Id(player)), 1);
    EXPECT_EQ(life.Count("AddMoodlet " + Id(widow) + " 88 167"), 1);
    EXPECT_EQ(life.Count("AddMoodlet " + Id(widow) + " 122 167"), 0) << "the partner has a moodlet of its own";
    // Three persons times two deaths gives six, so the dead are among those told.
    EXPECT_EQ(wishes.Who(0xC4A2).size(), 6u) << "every person hears of both deaths";

    player->GetSelector()->mUserName = u"Bo";
    player->OnDeath();
    // The dead are looked up by the low 16 bits of the GUID, not by the record's id.
    const DeadNeighborInfo* info = town.GetDeadNeighbor(static_cast<short>(player->GetGUID() & 0xFFFF));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name.length(), 2u) << "a second death of the definition replaces the name";
    EXPECT_EQ(town.GetDeadNeighbors().size(), 2u);
    home->RemoveAllMembers();
    away->RemoveAllMembers();
}

using BirthTest = Life;

// Follows a birth from pregnancy to the finished child record, with the gender, parents, siblings,
// moodlets and closing calls it must leave behind.
TEST_F(BirthTest, AMothersBabyBecomesAChildOfHerHouseholdWithItsTies)
{
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* father = Person(kAdultStart);
    Neighbor* brother = Person(kChildStart + 3);
    Family* home = Household({mother, father, brother});
    // Gives the mother an earlier child, so that the birth has a sibling tie to make.
    mother->SetParentTo(brother);
    mother->SetPartner(father);
    households.selected = mother;
    // The father is passed by GUID here, and the child's father is expected to come from this
    // pregnancy.
    ASSERT_TRUE(mother->MakePregnant(father->GetGUID()));
    mother->SetNeighborPersonData(Neighbor::kBabyGender, 1);
    Neighbor* baby = nullptr;
    ASSERT_EQ(town.AddNewCharacter(&baby, true), 0);
    baby->SetNeighborPersonData(Neighbor::kAgeInDays, 0);
    // Kept beforehand because RecordBirth removes the baby's record from the town. The baby
    // pointer must not be used after that call.
    const int babyGuid = baby->GetGUID();

    Neighbor* child = RecordBirth(mother, baby);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(town.FindNeighborByGUID(babyGuid), nullptr) << "the baby record is gone";
    EXPECT_TRUE(home->TestMember(child->GetGUID()));
    EXPECT_FALSE(home->TestMember(babyGuid));
    // Three members plus the child: the baby's record must not be counted too.
    EXPECT_EQ(home->CountMembers(), 4);
    EXPECT_FALSE(child->IsMale()) << "the gender the mother carried";
    EXPECT_EQ(child->GetTavType(), Neighbor::kChild);
    EXPECT_EQ(child->GetMotherGUID(), mother->GetGUID());
    EXPECT_EQ(child->GetFatherGUID(), father->GetGUID());
    EXPECT_TRUE(mother->IsParentTo(child));
    EXPECT_TRUE(father->IsParentTo(child));
    EXPECT_TRUE(child->IsSiblingTo(brother));
    EXPECT_TRUE(brother->IsSiblingTo(child));
    for (const Neighbor* glad : {mother, father, brother})
        EXPECT_EQ(life.Count("AddMoodlet " + Id(glad) + " 103 106"), 1) << glad->GetID();
    EXPECT_EQ(life.Count("RemoveMoodlet " + Id(mother) + " 9"), 1);
    // Only the last four calls and their order are fixed, so the birth may log others before them.
    // Subtracting 4 from end() needs at least four entries in the log.
    const std::vector<std::string> last(life.calls.end() - 4, life.calls.end());
    EXPECT_EQ(last,
              (std::vector<std::string>{"NotifyJustBorn " + Id(child), "TutorialWindow Tutorial_CongratsItsAGirl 0",
                                        "SetNeighborToBeNamed " + Id(child), "CustomUiMode 3"}));
    // Without a baby there is no child to return, even for a valid mother.
    EXPECT_EQ(RecordBirth(mother, nullptr), nullptr);
    home->RemoveAllMembers();
}

} // namespace
} // namespace lifetest
