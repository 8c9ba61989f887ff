// A pregnancy on the mother's record and the babies a person looks after.
#include "tests/simulation/town/LifeFixture.h"

#include <map>

namespace lifetest
{
namespace
{

// The mother gets a person in the world through Live, while the father stays a bare record. The
// tests set the clock by hand and call UpdatePregnancy themselves, then read what happened from
// the call log in life and the wish log in wishes.
class PregnancyTest : public Life
{
protected:
    PregnancyTest()
    {
        mother = Person(kAdultStart, true);
        father = Person(kAdultStart);
        home = Household({mother, father});
        // MakePregnant refuses a woman outside the selected person's household, so the home has to
        // be the selected and controlled one before a test lets the mother conceive.
        households.selected = father;
        households.controlled = home->GetFamilyNumber();
        mother->SetPartner(father);
        Live(mother);
    }
    // This body runs before the base fixture is torn down, so the household lets go of its members
    // while their records still exist.
    ~PregnancyTest() override { home->RemoveAllMembers(); }

    // Morph target 6 carries the belly. It follows (hour - 8) / 12, so hour 14 gives 6 / 12 = 0.5.
    float Belly() const { return GetSelectorTavDescription(mother->GetSelector())->GetMorphTargetValue(6); }

    Neighbor* mother;
    Neighbor* father;
    Family* home;
};

TEST_F(PregnancyTest, TheTimelineFromConceptionToLabour)
{
    ASSERT_TRUE(mother->MakePregnant(father->GetGUID()));
    EXPECT_EQ(wishes.Who(0x51BB), std::vector<short>{mother->GetID()});
    EXPECT_EQ(wishes.Who(0x03D1), std::vector<short>{father->GetID()});
    // The father's wish event is the last one heard, so back() is his, and its parameter must be
    // the mother's id.
    EXPECT_EQ(wishes.heard.back().param, mother->GetID()) << "the father hears whose baby it is";
    EXPECT_FALSE(mother->GetPerson()->CanBurn());

    // emplace keeps the first minute at which a call is logged and ignores repeats. A call that
    // was never logged reads back as 0 through operator[], which matches none of the expected
    // minutes.
    std::map<std::string, int> firstMinute;
    std::map<int, float> belly;
    // One update per game minute, as the milestones are checked to the exact minute. The run goes
    // two hours past hour 24, so a second start of labour would show up in the counts below.
    for (int minute = 1; minute <= 26 * 60; ++minute)
    {
        // Calls logged from this index on were made by this minute's update, which is how a log
        // without times gets its minutes.
        const std::size_t before = life.calls.size();
        SetClock(1, 12, minute);
        mother->UpdatePregnancy();
        for (std::size_t i = before; i < life.calls.size(); ++i)
            firstMinute.emplace(life.calls[i], minute);
        if (minute == 8 * 60 || minute == 14 * 60 || minute == 20 * 60)
            belly[minute / 60] = Belly();
        // Minute 479 is the last one before hour 8. The leave must still be 0 here, and it is 40
        // once the run is over.
        if (minute == 8 * 60 - 1)
        {
            EXPECT_EQ(mother->GetNeighborPersonData(Neighbor::kMaternityLeave), 0);
        }
    }
    const std::string m = Id(mother);
    EXPECT_EQ(firstMinute["AddMoodlet " + m + " 124 120"], 3 * 60);
    EXPECT_EQ(firstMinute["AddMoodlet " + m + " 142 120"], 8 * 60);
    EXPECT_EQ(firstMinute["WearRandomPregnancyClothes " + std::to_string(mother->GetPerson()->GetID())], 8 * 60);
    EXPECT_EQ(firstMinute["AddTopic " + Id(father) + " 238 about " + m], 8 * 60) << "the partner is the father";
    EXPECT_EQ(firstMinute["AddTopic " + m + " 238"], 11 * 60) << "the pregnant walk";
    EXPECT_EQ(mother->GetNeighborPersonData(Neighbor::kMaternityLeave), 40);
    EXPECT_FLOAT_EQ(belly[8], 0.0f);
    EXPECT_FLOAT_EQ(belly[14], 0.5f);
    EXPECT_FLOAT_EQ(belly[20], 1.0f);
    // At minute 1560 the hour is 26, and (26 - 8) / 12 = 1.5.
    EXPECT_GT(Belly(), 1.0f) << "not clamped after hour 20";
    EXPECT_EQ(firstMinute["AddMoodlet " + m + " 9 120"], 24 * 60 + 1) << "the hour is stored one tick before";
    // Labour begins at minute 1441 and 119 more updates follow it, so a count of 1 shows that
    // kLabourStarted stops it from starting again.
    EXPECT_EQ(life.Count("AddMoodlet " + m + " 9 120"), 1) << "labour starts once";
    EXPECT_EQ(life.Count("QueueHospitalTrip " + std::to_string(mother->GetPerson()->GetID())), 1);
    EXPECT_EQ(mother->GetNeighborPersonData(Neighbor::kLabourStarted), 1);
    EXPECT_EQ(life.Count("SwitchPerson " + std::to_string(mother->GetPerson()->GetID())), 1);
    EXPECT_EQ(life.Count("Tutorial 27 pregnancy.going_hospital forced"), 1);
}

TEST_F(PregnancyTest, LabourWaitsWhileTheMotherIsInAVehicle)
{
    // A father guid of 0 is accepted: the pregnancy then simply has no known father.
    ASSERT_TRUE(mother->MakePregnant(0));
    life.inVehicle.insert(mother->GetPerson());
    // The run ends at minute 1500, 59 minutes after labour would have begun at 1441, so the
    // vehicle is what holds it back.
    for (int minute = 1; minute <= 25 * 60; ++minute)
    {
        SetClock(1, 12, minute);
        mother->UpdatePregnancy();
    }
    EXPECT_EQ(mother->GetNeighborPersonData(Neighbor::kLabourStarted), 0);
    life.inVehicle.clear();
    // A single update after the vehicle is left is enough. Labour is postponed, not tied to the
    // exact minute it was due.
    SetClock(1, 12, 25 * 60 + 1);
    mother->UpdatePregnancy();
    EXPECT_EQ(mother->GetNeighborPersonData(Neighbor::kLabourStarted), 1);
}

TEST_F(PregnancyTest, WhoMayConceiveAndWhoIsTheFather)
{
    Neighbor* woman = Person(kAdultStart, true);
    Neighbor* man = Person(kAdultStart);
    EXPECT_FALSE(father->MakePregnant(0)) << "a man";
    Neighbor* teen = Person(kTeenStart, true);
    Neighbor* elder = Person(kElderStart, true);
    // The teen joins the selected household so that her refusal below comes from her age and not
    // from where she lives.
    home->AddMember(teen->GetGUID());
    Family* other = Household({woman});
    EXPECT_FALSE(woman->MakePregnant(0)) << "not the selected person's household";
    EXPECT_FALSE(teen->MakePregnant(0)) << "a teen";
    EXPECT_FALSE(elder->MakePregnant(0)) << "an elder, without a household";
    // Mother, father and teen make three members, so a limit of 3 leaves no place for a baby. The
    // limit is a static shared by the tests and goes back to 8 at once, or the conception below
    // would fail too.
    NghResFile::s_nNumTavsPerFamily = 3;
    EXPECT_FALSE(mother->MakePregnant(0)) << "the household is full";
    NghResFile::s_nNumTavsPerFamily = 8;

    // An unsuitable father does not stop the conception. He is dropped, so the stored guid is 0
    // and no father's wish is sent.
    ASSERT_TRUE(mother->MakePregnant(woman->GetGUID()));
    EXPECT_EQ(mother->GetBabyBiologicalFatherGuid(), 0) << "a woman is no father";
    EXPECT_TRUE(wishes.Who(0x03D1).empty());
    // The man would be a valid father, so the refusal can only come from the pregnancy already
    // under way.
    EXPECT_FALSE(mother->MakePregnant(man->GetGUID())) << "already pregnant";
    EXPECT_TRUE(mother->IsPregnant());
    other->RemoveAllMembers();
    home->RemoveMember(teen->GetGUID());
}

TEST_F(PregnancyTest, APartnerWhoIsNotTheFatherFeelsCheatedOn)
{
    Neighbor* lover = Person(kAdultStart);
    ASSERT_TRUE(mother->MakePregnant(lover->GetGUID()));
    // The partner reacts at hour 8, so the run stops at minute 480, the first one at which the
    // reaction can be logged.
    for (int minute = 1; minute <= 8 * 60; ++minute)
    {
        SetClock(1, 12, minute);
        mother->UpdatePregnancy();
    }
    EXPECT_EQ(life.Count("CheatedOn " + Id(father) + " " + Id(mother) + " 3"), 1);
    EXPECT_EQ(life.Count("AddTopic " + Id(lover) + " 238 about " + Id(mother)), 0) << "a partner, so not the lover";
}

TEST_F(PregnancyTest, ALoadedPregnancyRestoresClothesAndBelly)
{
    // The record is put in the state a load leaves behind: the pregnant flag and a conception time
    // twelve hours back, but a minute counter of 0. MakePregnant is not called, since it would
    // start a new pregnancy.
    mother->SetNeighborPersonData(Neighbor::kPregnant, 1);
    SetClock(1, 24, 0);
    mother->mConceptionTime = GameTime::Now() + -12 * GameTime::SecondsInAnHour;
    ASSERT_EQ(mother->mPregnancyMinute, 0);
    mother->UpdatePregnancy();
    // The pregnancy outfit is reached through TownTavDescription, hence the cast from the
    // selector's general description.
    const auto* look = dynamic_cast<const TownTavDescription*>(GetSelectorTavDescription(mother->GetSelector()));
    ASSERT_NE(look, nullptr);
    EXPECT_NE(look->GetPregnancyOutfit(), 0);
    // Hour 12 is four hours into the twelve hours of growth that begin at hour 8.
    EXPECT_FLOAT_EQ(Belly(), 4.0f / 12.0f);
    // Hour 12 is past the moodlets of hours 3 and 8, yet neither may be replayed after a load.
    EXPECT_EQ(life.Calls("AddMoodlet").size(), 0u) << "the first update only restores";
    EXPECT_EQ(mother->mPregnancyHour, 12);
}

TEST_F(PregnancyTest, BabiesUnderCareAndWhoDependsOnWhom)
{
    Neighbor* baby = Person(0);
    Neighbor* toddler = Person(1, true);
    // Only the baby is given a person in the world. The toddler stays a record, so adding both to
    // the father's care logs a single AddCaregiver call.
    cXObject* babyPerson = Live(baby);
    father->AddBabyUnderCare(baby);
    father->AddBabyUnderCare(toddler);
    EXPECT_EQ(life.Calls("AddCaregiver"),
              std::vector<std::string>{"AddCaregiver " + std::to_string(babyPerson->GetID()) + " " +
                                       std::to_string(father->GetGUID())});
    std::vector<Neighbor*> babies;
    father->GetBabiesIAmCurrentlyResponsibleFor(babies);
    EXPECT_EQ(babies.size(), 2u);
    EXPECT_TRUE(father->IsToddlerDependingOnMe(true, true)) << "nobody looks after the baby";
    // The toddler has no person and the baby is now off the lot, so no one is left in the world to
    // depend on the father.
    life.offLot.insert(babyPerson);
    EXPECT_FALSE(father->IsToddlerDependingOnMe(true, true)) << "a baby not in the world";
    life.offLot.clear();

    float value = 0.0f;
    EXPECT_EQ(FindBabyFromCommodity(father, 0x01000001, value), nullptr) << "no commodities held";
    father->RemoveBabyUnderCare(baby);
    // Removing the same baby twice is harmless: the second call finds nothing and logs no further
    // RemoveCaregiver.
    father->RemoveBabyUnderCare(baby);
    EXPECT_EQ(life.Calls("RemoveCaregiver").size(), 1u);
    father->ClearBabiesUnderCare();
    EXPECT_TRUE(father->mBabiesUnderCare.empty());
    EXPECT_FALSE(father->IsToddlerDependingOnMe(false, false));
}

} // namespace
} // namespace lifetest
