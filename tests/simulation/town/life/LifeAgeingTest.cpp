// Ageing and life stages of a person record.
#include "tests/simulation/town/LifeFixture.h"

namespace lifetest
{
namespace
{

using AgeingTest = Life;

// Each case ages a new record with three UpdateAge calls: on day 1, after daysAway days, and again
// with the clock unmoved. The second call may carry the age at most to the first day of the next
// stage, and the third must change nothing.
TEST_F(AgeingTest, OneStepNeverSkipsAStageAndEachChangeBringsItsWork)
{
    struct Case
    {
        const char* name;
        int age;
        // Days the clock moves between the first and the second UpdateAge. With 0 the second call
        // has nothing to add.
        int daysAway;
        int expectedAge;
        int expectedStage;
        // Calls expected in the log, in this order. The % stands for the record's id, which is
        // known only once the record exists.
        std::vector<std::string> expectedCalls;
    };
    // In the first case kTeenStart - 4 plus 10 days would be kTeenStart + 6, but the age stops at
    // kTeenStart and the other six days are dropped. The elder case likewise loses two of its
    // three days. The young adult crosses no boundary, so all five days count.
    const Case cases[] = {
        {"child four days from teen, ten away",
         kTeenStart - 4,
         10,
         kTeenStart,
         Neighbor::kTeen,
         {"RandomizeExistingTraits % 2"}},
        {"away less than a day", kChildStart + 1, 0, kChildStart + 1, Neighbor::kChild, {}},
        {"adult to elder", kElderStart - 1, 3, kElderStart, Neighbor::kElder, {}},
        {"young adult within the stage", kYoungAdultStart, 5, kYoungAdultStart + 5, Neighbor::kYoungAdult, {}},
        {"teen with job level 3 graduates",
         kYoungAdultStart - 1,
         2,
         kYoungAdultStart,
         Neighbor::kYoungAdult,
         {"GraduateFromSchool %", "RandomizeExistingTraits % 2"}},
    };
    for (const Case& c : cases)
    {
        // The cases share one fixture, so calls and wishes left by the previous case are dropped
        // here.
        life.calls.clear();
        wishes.heard.clear();
        // The previous case moved the clock on, so each case goes back to noon of day 1.
        SetClock(1, 12, 0);
        Neighbor* record = Person(c.age);
        // Every case gets job level 3, yet a graduation is expected only where the teen becomes a
        // young adult. The level alone must not cause one.
        record->SetNeighborPersonData(Neighbor::kMainJobLevel, 3);
        const short id = record->GetID();
        record->UpdateAge(); // the first step only starts the record's ageing
        // What the starting step logged is not under test. The comparison below covers the whole
        // log, so it has to begin empty.
        life.calls.clear();
        SetClock(1 + c.daysAway, 12, 0);
        record->UpdateAge();
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kAgeInDays), c.expectedAge) << c.name;
        EXPECT_EQ(record->GetTavType(), c.expectedStage) << c.name;
        // The maximum age is still 0 after a step of no days and is filled in once days have
        // passed.
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kMaximumAge), c.daysAway > 0 ? kMaximumAge : 0) << c.name;
        std::vector<std::string> expected;
        // The loop takes each string by value because replace changes it. With id 7,
        // "GraduateFromSchool %" becomes "GraduateFromSchool 7". Every expected call needs a %, as
        // replace throws std::out_of_range when find returns npos.
        for (std::string call : c.expectedCalls)
            expected.push_back(call.replace(call.find('%'), 1, std::to_string(id)));
        // Comparing whole vectors also checks order and absence: graduation comes before the
        // traits, and the change to elder logs nothing.
        EXPECT_EQ(life.calls, expected) << c.name;
        record->UpdateAge();
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kAgeInDays), c.expectedAge) << c.name << ": again";
    }
}

// Two members of the selected person's household change stage on the same day, one to young adult
// and one to teen. The log is not cleared during the test, so its counts cover everything up to
// the line that checks them.
TEST_F(AgeingTest, StageChangesTellTheirWishesAndTheResidents)
{
    Neighbor* teen = Person(kYoungAdultStart - 1);
    Neighbor* child = Person(kTeenStart - 1);
    Neighbor* sister = Person(kAdultStart);
    Family* home = Household({teen, child, sister});
    households.selected = sister;
    households.controlled = home->GetFamilyNumber();
    // At the maximum job level the teen is asked about staying in school. The level 3 teen of the
    // test above graduates without a question.
    teen->SetNeighborPersonData(Neighbor::kMainJobLevel, LifeServices::kMaximumJobLevel);
    teen->UpdateAge();
    child->UpdateAge();
    // Both were one day short of their next stage, so a single day takes each of them across.
    SetClock(2, 12, 0);
    teen->UpdateAge();
    child->UpdateAge();

    // The order matters, since whole vectors are compared: it is the order in which the members
    // were given to Household.
    const std::vector<short> residents{teen->GetID(), child->GetID(), sister->GetID()};
    EXPECT_EQ(wishes.Who(0x5E7A), residents) << "a young adult is announced to every resident";
    // This wish goes to the new young adult alone, while the ones checked before and after it
    // reach the sister as well.
    EXPECT_EQ(wishes.Who(0x80A9), std::vector<short>{teen->GetID()});
    EXPECT_EQ(wishes.Who(0xF23F), residents);
    EXPECT_EQ(life.Count("AskContinueInSchool " + std::to_string(teen->GetID())), 1);
    EXPECT_EQ(life.Count("GraduateFromSchool " + std::to_string(teen->GetID())), 0);
    EXPECT_EQ(life.Calls("TutorialWindow"),
              (std::vector<std::string>{"TutorialWindow TUT_launchWishMAK 1", "TutorialWindow TUT_launchTraitsMAK 2"}))
        << "the selected person's household sees the aged-up tutorials";
    EXPECT_TRUE(life.Calls("RandomizeExistingTraits").empty()) << "the tutorial's answer re-rolls, not the step";
    EXPECT_EQ(life.Calls("UIString TavName").size(), 2u);
    // Answering the tutorial does the work the step left out: one lifetime wish, one notice of its
    // change and one re-roll of traits.
    teen->TutorialAgedUpCallback(0);
    EXPECT_EQ(life.Calls("SetRandomLifetimeWish").size(), 1u);
    EXPECT_EQ(life.Count("NotifyLTWishChanged"), 1);
    EXPECT_EQ(life.Calls("RandomizeExistingTraits").size(), 1u);

    // Cleared so that heard[0] below comes from DayPassed and not from the stage changes.
    wishes.heard.clear();
    child->DayPassed();
    ASSERT_EQ(wishes.Who(0x1710), residents) << "days left go to the household";
    // The child turned teen at exactly kTeenStart, so the whole length of the teen stage is still
    // left.
    EXPECT_EQ(wishes.heard[0].value, kYoungAdultStart - kTeenStart);
    EXPECT_EQ(life.Count("PayPension " + std::to_string(child->GetID())), 1);
    home->RemoveAllMembers();
}

// The age runs from kMaximumAge - 3 on day 1 to - 2 on day 2 and - 1 on day 3. Six more days would
// overshoot by five, so it is held at the maximum, and only then is the dying mark set.
TEST_F(AgeingTest, AnElderStopsAtTheMaximumAndIsMarkedDying)
{
    Neighbor* elder = Person(kMaximumAge - 3);
    Live(elder);
    elder->UpdateAge();
    // Built once, because the same call must be missing on day 2 and present exactly once on day
    // 3.
    const std::string lastDay = "AddMoodlet " + std::to_string(elder->GetID()) + " 0 0";
    SetClock(2, 12, 0);
    elder->UpdateAge();
    EXPECT_EQ(life.Count(lastDay), 0);
    SetClock(3, 12, 0);
    elder->UpdateAge();
    EXPECT_EQ(elder->GetNeighborPersonData(Neighbor::kAgeInDays), kMaximumAge - 1);
    EXPECT_EQ(life.Count(lastDay), 1) << "the day before the end";
    EXPECT_EQ(elder->GetNeighborPersonData(Neighbor::kDying), 0);
    SetClock(9, 12, 0);
    elder->UpdateAge();
    EXPECT_EQ(elder->GetNeighborPersonData(Neighbor::kAgeInDays), kMaximumAge);
    EXPECT_EQ(elder->GetNeighborPersonData(Neighbor::kDying), 1);
    // Three days past the end, a further step must leave the age where it is.
    SetClock(12, 12, 0);
    elder->UpdateAge();
    EXPECT_EQ(elder->GetNeighborPersonData(Neighbor::kAgeInDays), kMaximumAge) << "no further";
}

// Both records are service persons and differ only in their type, so the type decides. From day 1
// to day 6 the cook gains five days and the maid none.
TEST_F(AgeingTest, ServicePersonsOfRoleThreeNeverAge)
{
    Neighbor* maid = Person(kAdultStart);
    maid->SetServiceNPCType(3);
    Neighbor* cook = Person(kAdultStart);
    cook->SetServiceNPCType(2);
    for (Neighbor* record : {maid, cook})
        record->UpdateAge();
    SetClock(6, 12, 0);
    for (Neighbor* record : {maid, cook})
        record->UpdateAge();
    EXPECT_EQ(maid->GetNeighborPersonData(Neighbor::kAgeInDays), kAdultStart);
    EXPECT_EQ(cook->GetNeighborPersonData(Neighbor::kAgeInDays), kAdultStart + 5);
}

// Ageing changes only the stage of the baby's own record. A separate child record appears when
// ManageBabyToChildTransition is called, and it takes the baby's place in the household.
TEST_F(AgeingTest, ABabyBecomesAChildRecordOnlyThroughTheTransition)
{
    Neighbor* mother = Person(kAdultStart, true);
    Neighbor* baby = Person(kChildStart - 1);
    Family* home = Household({mother, baby});
    Live(baby);
    baby->UpdateAge();
    SetClock(2, 12, 0);
    baby->UpdateAge();
    EXPECT_EQ(baby->GetTavType(), Neighbor::kChild) << "the stage follows the age";
    int count = 0;
    // The iterator can yield empty entries, so only non-null ones are counted.
    for (auto it = town.NeighborsBegin(); it != town.NeighborsEnd(); ++it)
        count += *it ? 1 : 0;
    EXPECT_EQ(count, 2) << "no child record yet";

    Neighbor* child = baby->ManageBabyToChildTransition();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(home->TestMember(child->GetGUID()));
    EXPECT_FALSE(home->TestMember(baby->GetGUID()));
    EXPECT_EQ(child->GetTavType(), Neighbor::kChild);
    EXPECT_EQ(child->IsMale(), baby->IsMale());
    EXPECT_NE(town.FindNeighborByGUID(baby->GetGUID()), nullptr) << "the baby's record stays in the town";
    // The queue is given the id of the baby's live person, not the id of its record.
    EXPECT_EQ(life.Count("AddToKillQueue " + std::to_string(baby->GetPerson()->GetID())), 1);
    EXPECT_EQ(life.Count("JoinCareer " + std::to_string(child->GetID()) + " 4 0"), 1);
    home->RemoveAllMembers();
}

// Writing kAgeInDays directly is enough to set off the stage change; no UpdateAge is involved. The
// outsider has no household and no live person, while the player's record has both.
TEST_F(AgeingTest, AStageChangeRerollsANonPlayersLookAndRebuildsTheLivePerson)
{
    Neighbor* outsider = Person(kTeenStart - 1);
    Neighbor* player = Person(kTeenStart - 1);
    Family* home = Household({player});
    households.controlled = home->GetFamilyNumber();
    cXObject* person = Live(player);
    for (Neighbor* record : {outsider, player})
        record->SetNeighborPersonData(Neighbor::kAgeInDays, kTeenStart);
    const auto* outsiderLook =
        dynamic_cast<const TownTavDescription*>(GetSelectorTavDescription(outsider->GetSelector()));
    const auto* playerLook = dynamic_cast<const TownTavDescription*>(GetSelectorTavDescription(player->GetSelector()));
    ASSERT_NE(outsiderLook, nullptr);
    EXPECT_EQ(outsiderLook->GetAgeRelatedFlags(), Neighbor::kAgeTeen | TownTavDescription::kGenderMale);
    // The player's count serves as the baseline, so the check holds however many randomizations
    // creating a person takes. Only the outsider gets one more.
    EXPECT_EQ(outsiderLook->GetNPCRandomizations(), playerLook->GetNPCRandomizations() + 1);
    const std::string id = std::to_string(person->GetID());
    // Whole lists are compared, so exactly one rebuild is allowed, and it must be for the player's
    // live person.
    EXPECT_EQ(life.Calls("CreateAnimator"), std::vector<std::string>{"CreateAnimator " + id});
    EXPECT_EQ(life.Calls("UpdateTavModel"), std::vector<std::string>{"UpdateTavModel " + id});
    home->RemoveAllMembers();
}

} // namespace
} // namespace lifetest
