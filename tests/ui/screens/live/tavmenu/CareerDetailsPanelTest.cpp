// The career details panel over a tav with and without a full-time job: the
// meters as the movie's fractions, the time until the next shift in its
// three forms, the level out of ten and the career's skills.
#include "simulation/life/careers/PersonCareerManager.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/tavmenu/panels/SMCareerDetailsTarget.h"

namespace
{

using Simulation::Careers::PersonCareerManager;

// The id shared by the career table and by Employ; it also shows in the name text, "career 1".
constexpr int kOffice = 1;

// Three actions train two different skills. The repeated fishing checks that a skill takes one
// slot however often it is trained, which leaves slot 2 empty.
lifetest::CareerSpec OfficeWithTwoSkills()
{
    lifetest::ActionSpec fishing;
    fishing.trainedSkill = "Fishing";
    lifetest::ActionSpec cooking;
    cooking.trainedSkill = "Cooking";
    lifetest::JobSpec job;
    job.actions = {fishing, cooking, fishing};
    return lifetest::Levels(kOffice, 10, job);
}

class CareerDetailsPanel : public lifetest::CareerGame
{
protected:
    CareerDetailsPanel() : CareerGame({OfficeWithTwoSkills()})
    {
        // The services point at members of this fixture and have to be set before the panel loads.
        UI::SetTavMenuServices(&tavMenu);
        UI::SetCareerScreenServices(&careers);
        // Borrowed, not owned: the panel reaches the same record through tavMenu, so what a test
        // writes to tav is what the panel reads.
        tav = &NewRecord();
        tavMenu.record = tav;
    }
    ~CareerDetailsPanel() override
    {
        // The panel leaves while its services are still set. This also runs after tests that never
        // loaded it, so OnExit has to cope with that.
        panel.OnExit();
        UI::SetCareerScreenServices(nullptr);
        UI::SetTavMenuServices(nullptr);
    }

    // Levels count from 0 here and from 1 in the panel's text, so Employ(3) shows as 4/10. A
    // failed assertion returns from this helper only; the test itself goes on.
    void Employ(int level = 0) { ASSERT_TRUE(Careers(*tav).JoinCareer(kOffice, level, false)); }
    void Open() { panel.OnLoad(); }
    // Asks the panel directly, while Variable below goes through the movie.
    std::string Text(const std::string& name) { return tavmenutest::Narrow(panel.GetText(name.c_str())); }
    // "(none)" tells a variable that nobody answers from one that is answered with an empty text.
    std::string Variable(const char* name) { return movie.Read(name).value_or("(none)"); }
    static unsigned int Picture(const std::string& name)
    {
        const UI2D::Record* record = UI2D::Instance()->FindEntry(name.c_str());
        return record ? record->shaderId : 0u;
    }

    tavmenutest::SelectedTav tavMenu;
    careertest::FakeCareerGame careers;
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    Neighbor* tav = nullptr;
    UI::SMCareerFullTimeDetailsTarget panel;
};

TEST_F(CareerDetailsPanel, WithoutAJobOnlyTheNoCareerTextAnswers)
{
    Open();
    EXPECT_FALSE(panel.HasJob());
    // Each of these names is still answered, but with an empty text.
    for (const char* name : {"SM1_careerName", "SM1_careerRank", "SM1_careerSalary", "SM1_careerHours",
                             "SM1_careerStart", "SM1_careerLevel", "SM1_careerSkill0", "SM1_careerLevel0"})
        EXPECT_EQ(Text(name), "") << name;
    EXPECT_EQ(Text("SM1_careerSkillLevel"), "<Tav_Menu_No_Careers>");
    EXPECT_EQ(Variable("SM1_careerPosition"), "");
    EXPECT_EQ(Variable("SM1_careerType"), "");
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Picture("careerIcone" + std::to_string(n)), UIObjectBase::get_blank_shader_id()) << n;
}

// One meter value with the two variables expected from it: the position is the size without a
// sign, and the type is the sign.
struct MeterCase
{
    int meter;
    const char* position;
    const char* type;
};

class Meters : public CareerDetailsPanel, public testing::WithParamInterface<MeterCase>
{
};

TEST_P(Meters, ThePromotionMeterAsAFractionAndASign)
{
    Employ();
    // Both meters get the same value, so one row serves the promotion variables and the bonus.
    tav->SetNeighborPersonData(PersonCareerManager::kPromotionMeter, static_cast<short>(GetParam().meter));
    tav->SetNeighborPersonData(PersonCareerManager::kDailyGoal, static_cast<short>(GetParam().meter));
    Open();
    EXPECT_EQ(Variable("SM1_careerPosition"), GetParam().position);
    EXPECT_EQ(Variable("SM1_careerType"), GetParam().type);
    // The bonus meter is scaled alike, with its sign.
    const std::string bonus = Variable("SM1_careerBonus");
    // The bonus keeps its sign in the number itself: -150 gives "-0.500000" here, but "0.500000"
    // and "-" above. Zero has no minus here, although its type is "-".
    EXPECT_EQ(bonus, (GetParam().meter < 0 ? "-" : "") + std::string(GetParam().position));
}

// The two sides are scaled differently: 500 upwards and 150 downwards are both half. 1500 and -600
// lie past the ends and are held at 1. Zero takes the minus type.
INSTANTIATE_TEST_SUITE_P(CareerMeters, Meters,
                         testing::Values(MeterCase{500, "0.500000", "+"}, MeterCase{-150, "0.500000", "-"},
                                         MeterCase{0, "0.000000", "-"}, MeterCase{1500, "1.000000", "+"},
                                         MeterCase{-600, "1.000000", "-"}));

TEST(CareerDetailsMeters, WithoutCareerDataTheMetersReadZero)
{
    // There is no fixture here, so no career table is loaded; the assertion also catches a manager
    // left behind by another test.
    ASSERT_EQ(GetCareerDataManager(), nullptr);
    EXPECT_EQ(UI::SMCareerDetailsTarget::RescaleMeterToUIValue(500), 0.0f);
}

TEST_F(CareerDetailsPanel, TheTimeUntilWorkInMinutesHoursOrDays)
{
    // Zero and less read as skipping work. 130 minutes is 2 hours and 10 minutes, and 60 shows its
    // minutes padded to "00". 1439 is the last minute before the days form takes over, and 3000 /
    // 1440 is cut down to 2 days.
    const struct
    {
        int minutes;
        const char* text;
    } cases[] = {
        {0, "<SM1_SkippingWork>"},
        {-5, "<SM1_SkippingWork>"},
        {45, "<SM1_StartsIn> 45 <SM1_Minutes>"},
        {60, "<SM1_StartsIn> 1 <SM1_Hour> 00"},
        {130, "<SM1_StartsIn> 2 <SM1_Hour> 10"},
        {1439, "<SM1_StartsIn> 23 <SM1_Hour> 59"},
        {3000, "<SM1_StartsIn> 2 <SM1_Days>"},
    };
    // The text is made from the argument alone, so the panel needs neither a job nor a load here.
    for (const auto& c : cases)
        EXPECT_EQ(tavmenutest::Narrow(panel.OnGetJobStart(c.minutes)), c.text) << c.minutes;
}

TEST_F(CareerDetailsPanel, AJobShowsItsTextsLevelAndTheCareersTwoSkills)
{
    Employ(3);
    // Set before the panel loads, and ahead of the nine o'clock start, so the start text has time
    // left to count instead of reading as skipped work.
    SetClock(6, 0);
    Open();
    ASSERT_TRUE(panel.HasJob());
    EXPECT_EQ(Text("SM1_careerName"), "career 1");
    EXPECT_EQ(Text("SM1_careerHours"), "<SM1_WorkingHours> from 9");
    EXPECT_EQ(Text("SM1_careerSchedule"), "full days");
    EXPECT_EQ(Text("SM1_careerLevel"), "<SM1_Level> 4/10");
    EXPECT_EQ(Text("SM1_careerSkillLevel"), "<SM1_necessary_skills>");
    EXPECT_NE(Text("SM1_careerStart").find("<SM1_StartsIn>"), std::string::npos) << Text("SM1_careerStart");

    // The skill numbers are not fixed by this test; it asks for two real and different ones, with
    // -1 for the slot left over.
    EXPECT_GE(panel.GetSkillInSlot(0), 0);
    EXPECT_GE(panel.GetSkillInSlot(1), 0);
    EXPECT_NE(panel.GetSkillInSlot(0), panel.GetSkillInSlot(1));
    EXPECT_EQ(panel.GetSkillInSlot(2), -1);
    // The picture is 2000 plus the skill's number, so this ties the icon to the skill in the same
    // slot: skill 4 would need picture 2004.
    EXPECT_EQ(Picture("careerIcone0"), 2000u + static_cast<unsigned int>(panel.GetSkillInSlot(0)));
    EXPECT_EQ(Picture("careerIcone2"), UIObjectBase::get_blank_shader_id());
    EXPECT_EQ(Text("SM1_careerSkill2"), "");
    EXPECT_EQ(Text("SM1_careerLevel2"), "");
    // Searching backwards from position 0 can match at the start only, so this is a test for the
    // prefix.
    EXPECT_EQ(Text("SM1_careerLevel0").rfind("<SM1_SkillLevel> ", 0), 0u) << Text("SM1_careerLevel0");
}

} // namespace
