// The panels that only inform, over a selected tav's own records: its
// moodlets as a snapshot, its started skills, its age on the life-long bar
// with the days to the next stage, its traits and its past jobs.
#include "simulation/life/careers/JobHistory.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/simulation/life/careers/CareerTable.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/person/MoodletTable.h"
#include "tests/simulation/person/SkillTable.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/tavmenu/panels/SMCareerHistoryTarget.h"
#include "ui/screens/live/tavmenu/panels/SMMoodletsTarget.h"
#include "ui/screens/live/tavmenu/panels/SMSkillTarget.h"
#include "ui/screens/live/tavmenu/panels/SMTavologyTargets.h"

namespace
{

using namespace tavmenutest;
using namespace Simulation::Moodlets;
using persontest::MoodletTable;
using persontest::SkillTable;

// Reads a text the way the movie does. "(none)" means that nobody answers the name, so a test can
// tell this from a name answered with an empty text.
std::string Fetched(MovieSide& movie, const std::string& name)
{
    const auto text = movie.Fetch(("getloc:" + name).c_str());
    return text ? Narrow(*text) : "(none)";
}

// ---------------------------------------------------------------------------
// Moodlets

class MoodletsPanel : public TavMenuTest
{
protected:
    MoodletsPanel()
    {
        // The event manager and the moodlet rows are in place before the tav is selected and given
        // moodlets.
        Simulation::Events::CreateEventManager();
        std::vector<tavsdisc::MoodletsDataSourceRow> rows;
        // One row more than twice the six would just fill the panel, so fourteen rows leave two
        // moodlets over the twelve places.
        for (unsigned int name = 1; name <= 14; ++name)
            rows.push_back(MoodletTable::Row(name, 10, 1, 90));
        table.Load(rows);
        Select();
    }
    ~MoodletsPanel() override
    {
        // Dropped here because the tav belongs to the base fixture and would otherwise outlive the
        // event manager destroyed next.
        tav.reset();
        Simulation::Events::DestroyEventManager();
    }
    // Needs a selected tav, which the constructor provides.
    MoodletManager& Manager() { return *GetMoodletManager(tav.get()); }

    MoodletTable table;
    UI::SMMoodletsTarget panel;
};

TEST_F(MoodletsPanel, FourteenMoodletsShowTheFirstTwelve)
{
    for (unsigned int name = 1; name <= 14; ++name)
        ASSERT_TRUE(Manager().AddElement(name, 10, 90 * 60, 0)) << name;
    panel.OnLoad();
    EXPECT_EQ(movie.Read("SM1_needsMoodletsMax"), "12");
    // Index 11 is the last of the twelve places; 12 and 13 belong to the two moodlets left out.
    EXPECT_EQ(Fetched(movie, "SM1_moodsPts_11"), "10 <HLM_points>");
    EXPECT_EQ(movie.Read("SM1_moodletsState_11"), "positive");
    for (const char* past : {"SM1_moodsPts_12", "SM1_moodletTime_13"})
        EXPECT_EQ(Fetched(movie, past), "(none)") << "only twelve names exist: " << past;
    // Asked directly, past the last place, the panel answers with an empty text instead of reading
    // beyond its list.
    EXPECT_EQ(panel.GetMoodletPoints(12), u"");
    EXPECT_EQ(panel.GetMoodletTime(13), u"");
    EXPECT_EQ(movie.Read("SM1_moodletsState_12"), std::nullopt);

    // A snapshot: a moodlet gone since the load stays until the next load.
    Manager().RemoveElement(1);
    EXPECT_EQ(movie.Read("SM1_needsMoodletsMax"), "12");
}

// One moodlet and the texts expected for it. The name labels the test case, and -1 seconds stands
// for a moodlet that never times out.
struct MoodletRow
{
    const char* name;
    int effect;
    int seconds;
    int language;
    const char* points;
    const char* time;
    const char* state;
};

class MoodletTexts : public MoodletsPanel, public testing::WithParamInterface<MoodletRow>
{
};

TEST_P(MoodletTexts, PointsHoursAndSign)
{
    const MoodletRow& row = GetParam();
    // Set before the load, so the panel sees the language from the start.
    game.language = row.language;
    // It is the tav's only moodlet, so it takes place 0 whatever its own number is.
    ASSERT_TRUE(Manager().AddElement(3, row.effect, row.seconds, 0));
    panel.OnLoad();
    EXPECT_EQ(Fetched(movie, "SM1_moodsPts_0"), row.points);
    EXPECT_EQ(Fetched(movie, "SM1_moodletTime_0"), row.time);
    EXPECT_EQ(movie.Read("SM1_moodletsState_0"), row.state);
}

// Part hours round up: 3600 seconds are 1 hour and 3601 already 2. Language 3 drops the hour word,
// so 7200 seconds read just "2". A moodlet without a timeout has an empty time. The points keep
// their minus sign and also decide the state.
INSTANTIATE_TEST_SUITE_P(
    Rows, MoodletTexts,
    testing::Values(MoodletRow{"WorthMinusFifteen", -15, 3600, 0, "-15 <HLM_points>", "1<SM1_Hour>", "negative"},
                    MoodletRow{"PartHoursRoundUp", 20, 3601, 0, "20 <HLM_points>", "2<SM1_Hour>", "positive"},
                    MoodletRow{"GermanHasNoHourWord", 20, 7200, 3, "20 <HLM_points>", "2", "positive"},
                    MoodletRow{"NoTimeoutNoTime", 5, -1, 0, "5 <HLM_points>", "", "positive"}),
    [](const testing::TestParamInfo<MoodletRow>& row) { return std::string(row.param.name); });

TEST_F(MoodletsPanel, TheSelectionAndTheIconsLastWhileLoaded)
{
    ASSERT_TRUE(Manager().AddElement(2, 10, 600, 0));
    panel.OnLoad();
    // Place 7 exists. Place 12 is one past the last, and "grid1_3" is another panel's kind of
    // name, so neither may move the selection.
    panel.OnHighlight("tav_menu_moods_7");
    panel.OnHighlight("tav_menu_moods_12");
    panel.OnHighlight("grid1_3");
    EXPECT_EQ(movie.Read("SM1_tav_menu_moods_selected"), "7");
    // The icon is installed by the load and must be gone after the exit, since it is looked up by
    // name.
    EXPECT_NE(Picture("tav_menu_moodlet0"), 0u);
    panel.OnExit();
    EXPECT_EQ(Picture("tav_menu_moodlet0"), 0u);
    EXPECT_FALSE(movie.Read("SM1_needsMoodletsMax").has_value());
}

// ---------------------------------------------------------------------------
// Skills

class SkillsPanel : public TavMenuTest
{
protected:
    // The rows are joined with commas into one list. Skill 9 carries an extra field that keeps it
    // off the page, skill 7 has a low top level, and skill 11 is left out on purpose.
    SkillsPanel()
        : table(SkillTable::Row(2, 10, 5, 100) + "," + SkillTable::Row(5, 10, 5, 100) + "," +
                SkillTable::Row(7, 1, 1, 100) + "," + SkillTable::Row(9, 10, 5, 100, R"(, "category5": 1)"))
    {
        Select();
    }
    // Adds to the selected tav's own skill manager, so the points have to be given before Open
    // lists the skills.
    void Points(int skill, float points)
    {
        Simulation::Skills::GetSkillManager(tav.get())->AddSkillPoints(skill, points, false, false);
    }
    // Loading alone draws nothing; the page is filled when the movie writes its ready variable.
    void Open()
    {
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }

    SkillTable table;
    UI::SMSkillTarget panel;
};

TEST_F(SkillsPanel, OnlyStartedSkillsWithAShowableRowAreListed)
{
    // Skill 5 is started before skill 2, so the expected order 2, 5 shows that the list does not
    // follow the order of starting.
    Points(5, 57.0f);
    Points(2, 130.0f);
    Points(9, 30.0f);  // its row says never to list it
    Points(11, 30.0f); // no row at all
    Open();
    EXPECT_EQ(panel.GetSkills(), (std::vector<int>{2, 5})) << "in skill order, skill 5's record has no points";
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "2");
    // Level 0 with progress 57 reads level 1 and five tenths; 130 points is
    // level 1 and three tenths.
    EXPECT_EQ(movie.Read("SM1_grid1SkillLevel_1"), "1");
    EXPECT_EQ(movie.Read("SM1_grid1SkillSubLevel_1"), "5");
    // 130 points fill one level of 100 and leave 30, so level 1 shows as 2 with three tenths.
    EXPECT_EQ(movie.Read("SM1_grid1SkillLevel_0"), "2");
    EXPECT_EQ(movie.Read("SM1_grid1SkillSubLevel_0"), "3");
    EXPECT_EQ(movie.Read("SM1_grid1SkillLevel_2"), "0") << "no entry";
    EXPECT_EQ(movie.Read("SM1_grid1SkillSubLevel_2"), "0");
}

TEST_F(SkillsPanel, ASkillAtItsTopLevelHasNoProgress)
{
    // Far more points than the skill's top level takes. The level shows as 2 and the surplus must
    // not appear as progress.
    Points(7, 500.0f);
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1SkillLevel_0"), "2");
    EXPECT_EQ(movie.Read("SM1_grid1SkillSubLevel_0"), "0");
}

TEST_F(SkillsPanel, OnlyAHiddenSkillShowsTheNoSkillsText)
{
    // The tav does have a started skill, but the count is taken after the hidden one is left out,
    // so the page behaves as if it were empty.
    Points(9, 30.0f);
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    EXPECT_EQ(Fetched(movie, "SM1_grid1NoItem"), "<Tav_Menu_No_Skills>");
    EXPECT_EQ(Picture("SM1_grid1Icon_0"), UIObjectBase::get_blank_shader_id());
}

// ---------------------------------------------------------------------------
// Age and traits

struct AgeRow
{
    const char* name;
    int tavType;
    int dayInStage;
    int days;
    float bar;
};

// Also used by the plain tests below, which run without a row and so must not call GetParam.
class AgePanel : public TavMenuTest, public testing::WithParamInterface<AgeRow>
{
protected:
    UI::SMTavologyAgeTarget panel;
};

// Normal stages: baby 2 days, child 7, teen 7, young adult 11, adult 11,
// elder 10.
TEST_P(AgePanel, DaysLeftAndTheBar)
{
    const AgeRow& row = GetParam();
    Neighbor& record = Select(row.tavType);
    // Added to the age the record already has, which is the first day of its stage, so dayInStage
    // counts from there.
    record.SetNeighborPersonData(
        Neighbor::kAgeInDays, static_cast<short>(record.GetNeighborPersonData(Neighbor::kAgeInDays) + row.dayInStage));
    panel.OnLoad();
    EXPECT_EQ(panel.GetAgeRemaining(), row.days);
    // The bar is a computed fraction, so it is compared with a small tolerance.
    EXPECT_NEAR(panel.GetBarPercentage(), row.bar, 1e-5f);
}

// A teen's bar runs from 0.25 over a width of 0.19: six of seven days give about 0.413. A young
// adult counts both adult stages, 11 + 11 = 22 days. An elder 22 days into a stage of 10 stays at
// 0 days and a full bar instead of going negative.
INSTANTIATE_TEST_SUITE_P(
    Stages, AgePanel,
    testing::Values(AgeRow{"TeenAtTheStart", Neighbor::kTeen, 0, 7, 0.25f},
                    AgeRow{"TeenOneDayBeforeTheEnd", Neighbor::kTeen, 6, 1, 0.25f + 6.0f / 7.0f * 0.19f},
                    AgeRow{"YoungAdultCountsToTheEndOfAdulthood", Neighbor::kYoungAdult, 0, 22, 0.45f},
                    AgeRow{"BabyHasNoBar", Neighbor::kBaby, 1, 1, 0.0f},
                    AgeRow{"ElderPastTheLastDay", Neighbor::kElder, 22, 0, 1.0f}),
    [](const testing::TestParamInfo<AgeRow>& row) { return std::string(row.param.name); });

// A stage of no length: its bar reads the stage's high mark.
TEST_F(AgePanel, AStageOfNoLengthReadsItsHighMark)
{
    // The table of stage lengths is static and shared with the other tests, so the old length is
    // kept and put back.
    const int kept = LifeSpan::s_ageSpan[LifeSpan::kNormal][LifeSpan::kElder];
    LifeSpan::s_ageSpan[LifeSpan::kNormal][LifeSpan::kElder] = 0;
    Select(Neighbor::kElder);
    panel.OnLoad();
    // Both values are read while the length is 0 and checked after it is restored, so a failed
    // check cannot leave the table changed.
    const float bar = panel.GetBarPercentage();
    const int days = panel.GetAgeRemaining();
    LifeSpan::s_ageSpan[LifeSpan::kNormal][LifeSpan::kElder] = kept;
    EXPECT_FLOAT_EQ(bar, 1.0f);
    EXPECT_EQ(days, 0);
}

TEST_F(AgePanel, TheDaysTextCarriesTheCount)
{
    // Needed for the text with a placeholder; it is shut down again at the end. The checks between
    // do not end the test early, so the shutdown is reached even when one fails.
    UIDB::UIDBInit();
    // The placeholder is replaced by the days left, 7 for a teen on the first day.
    game.texts["SM1_Changing_in_X_Days"] = "in <ChangingDays> days";
    Select(Neighbor::kTeen);
    panel.OnLoad();
    EXPECT_EQ(Fetched(movie, "SM1_tavologyAgeDays"), "in 7 days");
    EXPECT_EQ(Fetched(movie, "SM1_tavologyAgeName"), "") << "a record without a kind has no name";
    // The bar reaches the movie as text with six decimals.
    EXPECT_EQ(movie.Read("SM1_tavologyAgePercentage"), "0.250000");
    UIDB::UIDBShutdown();
}

TEST_F(TavMenuTest, ATavWithoutTraitsHasAnEmptyTraitGrid)
{
    Select();
    // A local panel, so it is gone before the fixture takes down the tav and the game behind it.
    UI::SMTavologyTraitsTarget panel;
    panel.OnLoad();
    movie.Write("SM1_0_ready", "1");
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    EXPECT_EQ(Fetched(movie, "SM1_grid1Name_0"), "");
}

// ---------------------------------------------------------------------------
// Career history

class CareerHistoryPanel : public TavMenuTest
{
protected:
    // Like the other grid pages, the history is drawn on the movie's ready word and not by the
    // load.
    void Open()
    {
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    UI::SMCareerHistoryTarget panel;
};

TEST_F(CareerHistoryPanel, ATavWhoNeverWorkedShowsTheNoHistoryText)
{
    // A tav is selected but has no past jobs; the test after this one leaves out the selection as
    // well.
    Select();
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    EXPECT_EQ(Fetched(movie, "SM1_grid1NoItem"), "<Tav_Menu_No_JobHistory>");
}

TEST_F(CareerHistoryPanel, NoSelectedTavListsNothing)
{
    // Without Select the panel has no record to read and must still draw an empty page.
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    EXPECT_EQ(Picture("SM1_grid1Icon_0"), UIObjectBase::get_blank_shader_id());
}

// A career's past job shows the picture of the career's workplace; one whose
// workplace has no display record shows the placeholder.
class FormerJobs : public CareerHistoryPanel
{
protected:
    // Supplies the career data from a table it owns and answers null for every other manager. It
    // has to stay alive as long as the game's singletons use the table.
    struct CareerData : GameHooks
    {
        void* CreateManager(GameManager which) override
        {
            return which == GameManager::kCareerData ? &table.Data() : nullptr;
        }
        // Career 1 works at 700 and career 2 at 800, the two guids given to the harbour and the
        // rug in the catalog below.
        lifetest::CareerTable table{std::vector<lifetest::CareerSpec>{AtWorkplace(1, 700), AtWorkplace(2, 800)}};
    };
    // Static, because the nested struct calls it while its own members are being set up, without a
    // fixture at hand.
    static lifetest::CareerSpec AtWorkplace(int id, int workplace)
    {
        lifetest::CareerSpec career = lifetest::Levels(id, 2);
        career.workplace = workplace;
        return career;
    }
    FormerJobs()
    {
        // The hook comes before the singletons, so the career data they are given is this
        // fixture's table.
        SetGameHooks(GameSubsystem::kLife, &careers);
        Globs::InitGameSingletons();
    }
    ~FormerJobs() override
    {
        // Undone in the reverse order: the tav's records first, then the singletons, and the hook
        // last.
        tav.reset();
        Globs::ResetGameSingletons();
        SetGameHooks(GameSubsystem::kLife, nullptr);
    }
    // Joining and then quitting leaves one past job behind. The assertions return from this helper
    // only, so the test would still go on to open the panel.
    void Worked(int career)
    {
        Simulation::Careers::PersonCareerManager* manager = Simulation::Careers::GetPersonCareerManager(tav.get());
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->JoinCareer(career, 0, false));
        ASSERT_TRUE(manager->LeaveCareer(Simulation::Careers::JobHistory::kQuit, false));
    }
    CareerData careers;
    // The harbour's kind carries its picture; the rug's kind has none.
    cattest::Catalog catalog{R"({"extensions": [{"name": "harbour face", "shader": 77}], )" +
                             cattest::Database(R"(, {"name": "harbour", "definitions": [
                                 {"id": 1, "guid": 700, "extension": "harbour face"}]},
                                 {"name": "rug", "definitions": [{"id": 1, "guid": 800}]})")
                                 .substr(1)};
};

TEST_F(FormerJobs, EachShowsItsWorkplacesPictureOrThePlaceholder)
{
    Select();
    // The jobs are listed in the order in which they were left, so career 1 is in slot 0 and
    // career 2 in slot 1.
    Worked(1);
    Worked(2);
    Open();
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "2");
    // 77 is found by going from the career to its workplace 700, to that definition's extension
    // and to its picture. Workplace 800 has no extension, so its job gets the placeholder, while
    // the blank picture is for slots with no job.
    EXPECT_EQ(Picture("SM1_grid1Icon_0"), 77u);
    EXPECT_EQ(Picture("SM1_grid1Icon_1"), UIObjectBase::get_placeholder_shader_id());
}

} // namespace
