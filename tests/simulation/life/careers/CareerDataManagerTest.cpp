/*
 * Tests the career data manager against small databases compiled on the spot and against the
 * demo's own content. Most tests describe jobs as specs, let CareerTable compile them, and then
 * ask the manager for hours, goals, skills or behaviour values. The worker list tests feed known
 * bytes through DoStream and compare what is read and written back. The last tests load the demo's
 * JSON and text files from the content directory and check that levels, goals and action texts are
 * complete.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "tests/simulation/life/careers/CareerTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Simulation::Careers;
using lifetest::CareerSpec;
using lifetest::CareerTable;
using lifetest::JobSpec;
using lifetest::Levels;

namespace
{

// Sets only the main shift; the part-time hours and days keep the JobSpec defaults, which is why
// the tests here pass false for part-time. Days are indexed from Monday as 0.
JobSpec Shift(int start, int hours, std::vector<int> days)
{
    JobSpec job;
    job.start = start;
    job.hours = hours;
    job.days = std::move(days);
    return job;
}

// One row of the schedule table. The clock is written as hour, minute and weekday, so {18, 0, 4}
// is Friday 18:00.
struct ScheduleCase
{
    // Becomes part of the test's name through the lambda at the instantiation, so it has to be
    // unique and made of letters, digits or underscores.
    const char* name;
    JobSpec job;
    CareerClock clock;
    int minutes;
};

// Carries no state; each row builds its own database in the test body.
class Schedule : public ::testing::TestWithParam<ScheduleCase>
{
};

// The job is compiled and looked up again instead of being used as a spec, so the day list also
// passes through the table format. A positive result counts down to the next start, a negative one
// tells how long the running shift has lasted.
TEST_P(Schedule, MinutesUntilWork)
{
    const ScheduleCase& c = GetParam();
    CareerTable table({Levels(1, 1, c.job)});
    const Job job = table.Data().GetJob(1, 0);
    ASSERT_TRUE(job);
    EXPECT_EQ(CareerDataManager::GetMinutesUntilWork(job, false, c.clock), c.minutes);
}

// Seven flags from Monday to Sunday. The all-zero list differs from an empty one in the table but
// gives the same kind of answer: the start hour one week on.
const std::vector<int> kWeekdays = {1, 1, 1, 1, 1, 0, 0};
const std::vector<int> kNoDays = {0, 0, 0, 0, 0, 0, 0};

// The expected minutes are start time plus whole days minus the time now. Monday's 22:00 shift
// seen on Tuesday at 02:00 gives 1320 - 120 - 1440 = -240, four hours into the shift. Friday 18:00
// to Monday 09:00 gives 540 + 4320 - 1080 = 3780 minutes, or 63 hours. With no work day the search
// ends a full week ahead: 540 + 10080 - 630 = 9990.
INSTANTIATE_TEST_SUITE_P(
    Careers, Schedule,
    ::testing::Values(
        // Tuesday 02:00, the night shift of Monday still running.
        ScheduleCase{"NightShiftAfterAWorkDay", Shift(22, 6, kWeekdays), {2, 0, 1}, 22 * 60 - 120 - 1440},
        ScheduleCase{"DayShiftRunning", Shift(9, 8, kWeekdays), {12, 0, 2}, -180},
        // 18:00 Wednesday: the next shift is Thursday's.
        ScheduleCase{"DayShiftOver", Shift(9, 8, kWeekdays), {18, 0, 2}, 9 * 60 + 1440 - 18 * 60},
        // Friday evening: the next work day is Monday.
        ScheduleCase{"OverTheWeekend", Shift(9, 8, kWeekdays), {18, 0, 4}, 9 * 60 + 3 * 1440 - 18 * 60},
        ScheduleCase{"NoWorkDay", Shift(9, 8, kNoDays), {10, 30, 3}, 9 * 60 + 10080 - 630},
        // A list shorter than a week works none of the days it leaves out.
        ScheduleCase{"ShortDayList", Shift(9, 8, {1, 1}), {10, 0, 2}, 9 * 60 + 5 * 1440 - 600},
        ScheduleCase{"EmptyDayList", Shift(9, 8, {}), {10, 0, 1}, 9 * 60 + 10080 - 600},
        // A whole-day shift is only ever the next one.
        ScheduleCase{"DayLongShift", Shift(9, 24, kWeekdays), {12, 0, 2}, 9 * 60 + 1440 - 720}),
    [](const auto& row) { return row.param.name; });

// Both hours must wrap past midnight instead of going negative. The carpool comes one hour before
// the start and the warning two, so a 01:00 start warns at 23, and a 00:00 start warns at 22 with
// the car at 23.
TEST(CareerSchedule, CarpoolHours)
{
    CareerTable table({Levels(1, 1, Shift(1, 8, kWeekdays)), Levels(2, 1, Shift(0, 8, kWeekdays))});
    EXPECT_EQ(CareerDataManager::GetCarpoolWarningHour(table.Data().GetJob(1, 0), false), 23);
    EXPECT_EQ(CareerDataManager::GetCarpoolHour(table.Data().GetJob(2, 0), false), 23);
    EXPECT_EQ(CareerDataManager::GetCarpoolWarningHour(table.Data().GetJob(2, 0), false), 22);
}

// The answer is a weekday index, not a number of days to wait.
TEST(CareerSchedule, NextDayOfWork)
{
    CareerTable table({Levels(1, 1, Shift(9, 8, kWeekdays))});
    const Job job = table.Data().GetJob(1, 0);
    // Friday evening: Monday. Monday 08:00, within the warning: Monday's
    // shift is the next, so the next day with work after today is named.
    EXPECT_EQ(CareerDataManager::GetNextDayOfWork(job, false, {18, 0, 4}), 0);
    EXPECT_EQ(CareerDataManager::GetNextDayOfWork(job, false, {8, 0, 0}), 1);
    // Wednesday 05:00 is still ahead of the warning for the 09:00 shift, so today itself is the
    // answer.
    EXPECT_EQ(CareerDataManager::GetNextDayOfWork(job, false, {5, 0, 2}), 2);
}

// A shift from 9 to 17 has its middle at 13:00, and a minute is 30 ticks. At 12:00 the meal is 60
// minutes away; at 14:00 it has passed, so the wait runs to 13:00 the next day, 1440 - 60 minutes.
TEST(CareerSchedule, MealTimeIsTheMiddleOfTheShift)
{
    CareerTable table({Levels(1, 1, Shift(9, 8, kWeekdays))});
    const Job job = table.Data().GetJob(1, 0);
    EXPECT_EQ(CareerDataManager::GetMealTimeTicks(job, false, {12, 0, 0}), 60 * 30);
    EXPECT_EQ(CareerDataManager::GetMealTimeTicks(job, false, {14, 0, 0}), (1440 - 60) * 30);
}

// Eight hours hold four actions of two hours, worth 400 points at 100 each, and the expected goal
// of 240 is 60 percent of that. A job without actions, or whose first action takes zero or
// negative hours, must give 0 instead of a division by zero or a negative goal.
TEST(CareerDailyGoal, ActionZeroDividesTheShift)
{
    JobSpec normal = Shift(9, 8, kWeekdays);
    normal.actions = {{100, 2.0f, "", true}};
    JobSpec none = normal;
    none.actions.clear();
    JobSpec instant = normal;
    instant.actions = {{100, 0.0f, "", true}};
    JobSpec negative = normal;
    negative.actions = {{100, -1.0f, "", true}};
    CareerTable table({Levels(1, 1, normal), Levels(2, 1, none), Levels(3, 1, instant), Levels(5, 1, negative)});
    EXPECT_EQ(CareerDataManager::GetDailyGoal(table.Data().GetJob(1, 0), false), 240);
    for (int career : {2, 3, 5})
        EXPECT_EQ(CareerDataManager::GetDailyGoal(table.Data().GetJob(career, 0), false), 0) << career;
}

// The value 77 is a marker that matches neither expected constant. It is set again before the
// refused indexes, 31 and -1, to show that a refusal leaves the caller's variable untouched.
TEST(CareerConstants, TableAndRefusal)
{
    short value = 77;
    ASSERT_TRUE(CareerDataManager::GetCareerConstant(12, &value));
    EXPECT_EQ(value, 60);
    ASSERT_TRUE(CareerDataManager::GetCareerConstant(9, &value));
    EXPECT_EQ(value, -300);
    value = 77;
    EXPECT_FALSE(CareerDataManager::GetCareerConstant(31, &value));
    EXPECT_FALSE(CareerDataManager::GetCareerConstant(-1, &value));
    EXPECT_EQ(value, 77);
}

// Checks the first and last career level over skill values 0 to 10. At level 0 the bonus is ten
// per point above 1, so skill 5 gives 40. At level 9 it is ten per point short of 7, so skill 5
// gives -20, and it stays at 0 from 7 upwards.
TEST(CareerConstants, SkillBonusTableEnds)
{
    const int levelZero[] = {0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const int levelNine[] = {-70, -60, -50, -40, -30, -20, -10, 0, 0, 0, 0};
    for (int s = 0; s < 11; ++s)
    {
        EXPECT_EQ(CareerDataManager::GetSkillBonus(0, s), levelZero[s]) << s;
        EXPECT_EQ(CareerDataManager::GetSkillBonus(9, s), levelNine[s]) << s;
    }
    // Starts outside the valid ids so that the 11 can only come from the lookup. Names are matched
    // with their case, so the lower-case spelling is refused.
    int skill = -1;
    EXPECT_TRUE(CareerDataManager::GetSkillFromName("KiteSurfing", skill));
    EXPECT_EQ(skill, 11);
    EXPECT_FALSE(CareerDataManager::GetSkillFromName("kitesurfing", skill));
}

// Three levels are numbered 0 to 2, so 3 is the first that must be refused.
TEST(CareerBehaviourData, LevelsOutsideTheCareerAreNoJob)
{
    JobSpec job = Shift(9, 8, kWeekdays);
    job.wage = 33;
    job.outfit = "suit";
    job.pension = 12;
    CareerTable table({Levels(1, 3, job)});
    const Career career = table.Data().GetCareerByID(1);
    short value = -1;
    // Kind 0 gives the number of levels and belongs to the career as a whole, so it answers even
    // for level 12, which does not exist.
    ASSERT_TRUE(table.Data().GetBehCareerData(career, 12, 0, &value));
    EXPECT_EQ(value, 3);
    struct Kind
    {
        int kind;
        short value;
    };
    // Read at level 2, the last valid one. Kinds 1 and 25 return the wage and pension set above,
    // 12 and 13 the main shift's start and length, and 14 and 15 the part-time pair 16 and 4 from
    // the JobSpec defaults.
    for (Kind k : {Kind{1, 33}, Kind{12, 9}, Kind{13, 8}, Kind{14, 16}, Kind{15, 4}, Kind{24, 1}, Kind{25, 12}})
    {
        ASSERT_TRUE(table.Data().GetBehCareerData(career, 2, k.kind, &value)) << k.kind;
        EXPECT_EQ(value, k.value) << k.kind;
    }
    EXPECT_FALSE(table.Data().GetBehCareerData(career, 3, 1, &value));
    EXPECT_FALSE(table.Data().GetBehCareerData(career, 10, 1, &value));
    EXPECT_FALSE(table.Data().GetBehCareerData(career, -1, 1, &value));
    // The level is valid here, so the refusal comes from the kind.
    EXPECT_FALSE(table.Data().GetBehCareerData(career, 0, 33, &value));
    EXPECT_FALSE(table.Data().GetJob(1, 3));
}

// Logic is trained by two actions on each of two levels but appears once in the skill list. The
// vectors are compared whole, so the order of the ids matters too.
TEST(CareerDatabase, LookupsAndMissingTable)
{
    JobSpec job;
    job.actions = {{10, 1.0f, "Logic", true}, {10, 1.0f, "Charisma", true}, {5, 1.0f, "Logic", false}};
    CareerTable table({Levels(1, 2, job), Levels(4, 1)});
    EXPECT_EQ(table.Data().GetNumCareers(), 2);
    // The index is the row's place in the table, not the id: career 4 is the second row.
    EXPECT_EQ(table.Data().GetIndexByCareer(table.Data().GetCareerByID(4)), 1);
    EXPECT_FALSE(table.Data().GetCareerByID(3));
    std::vector<int> skills;
    table.Data().GetSkillsRelatedToCareer(1, skills);
    EXPECT_EQ(skills, (std::vector<int>{7, 1}));
    EXPECT_FALSE(table.Data().IsSkillRelatedToCareer(4, 7));

    // A table set that compiles but holds no career table must act as an empty database: zero
    // careers, and lookups that return empty handles.
    CareerTable empty(std::string(R"({"tables": [{"name": "Other", "fields": [{"name": "a", "type": "i32"}],
        "rows": [{"name": "x", "a": 1}]}]})"));
    EXPECT_EQ(empty.Data().GetNumCareers(), 0);
    EXPECT_FALSE(empty.Data().GetCareerByID(0));
    EXPECT_FALSE(empty.Data().GetJob(1, 0));
}

// ---------------------------------------------------------------------------
// Worker lists

std::vector<unsigned char> Save(CareerDataManager& data)
{
    // The first pass only counts, with no buffer behind it, and its final position sizes the
    // vector for the second pass. Both passes must stream the same data with the same version
    // argument, or the size would not fit.
    ReconBuffer counter(nullptr, 0, ReconBuffer::kCount);
    data.DoStream(&counter, 226);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    data.DoStream(&writer, 226);
    EXPECT_FALSE(writer.Failed());
    return bytes;
}

// An absent list is still an entry: career 4 has no worker count in the stream, yet it must be in
// the map after reading and be written back, or the bytes would differ.
TEST(CareerWorkerLists, ExactBytesAndRoundTrip)
{
    CareerTable table({Levels(1, 1), Levels(4, 1)});
    // Lists are filled through records in the game; the stream is what
    // matters here, so the lists are read from known bytes.
    const std::vector<unsigned char> bytes = {
        2, 0, 0, 0,                               // two lists
        1, 0, 0, 0, 0,    0, 1, 0,                // career 1, present
        2, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, // two workers
        0, 0, 0, 0, 0,    0, 4, 0,                // career 4, absent
    };
    // The reader takes a writable pointer, so it works on a copy and the constant bytes remain for
    // the final comparison.
    std::vector<unsigned char> copy = bytes;
    ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    table.Data().DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetMessage();
    std::vector<int> workers;
    table.Data().GetCareerWorkerList(1, workers);
    EXPECT_EQ(workers, (std::vector<int>{0x11, 0x22}));
    EXPECT_EQ(table.Data().GetWorkerLists().count(4), 1u);
    EXPECT_EQ(Save(table.Data()), bytes);
}

// A count read from the stream must be checked against the bytes that follow. The first case
// claims 65535 lists with nothing after the count, the second reads as -1 when signed, and the
// third claims 16 workers with only four bytes left, enough for one.
TEST(CareerWorkerLists, CountsBeyondTheBytesAreRefused)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"lists", {0xFF, 0xFF, 0, 0}},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"workers", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0x10, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // A new table for each case, so that a refused read cannot affect the next one.
        CareerTable table({Levels(1, 1)});
        std::vector<unsigned char> copy = c.bytes;
        ReconBuffer reader(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
        table.Data().DoStream(&reader, 226);
        EXPECT_TRUE(reader.Failed()) << c.name;
    }
}

} // namespace

namespace
{

// A file that cannot be opened gives an empty string, not an error, so a caller can tell it apart
// by testing for empty.
std::string ReadContent(const std::string& name)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/quickdatas/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The demo's English texts by key, as its text file lists them.
std::map<unsigned int, std::string> TextsOf(const char* language)
{
    // A missing file leaves the map empty, which the caller asserts against.
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/binaries/" + language + ".loc");
    std::map<unsigned int, std::string> texts;
    std::string line;
    while (std::getline(file, line))
    {
        // Lines of texts by name ("sm1_Hunger = Hunger") are not the tables'.
        const std::size_t equals = line.find(" = ");
        // The first character that is no digit must be the separator itself. In "123 = Fishing"
        // both positions are 3 and the line is kept. The test for position 0 keeps an empty key
        // away from std::stoul, which would throw.
        if (equals == std::string::npos || equals == 0 || line.find_first_not_of("0123456789") != equals)
            continue;
        // Skips the three characters of the separator. A later " = " stays in the text, and a
        // repeated key takes its last line.
        texts[static_cast<unsigned int>(std::stoul(line.substr(0, equals)))] = line.substr(equals + 3);
    }
    return texts;
}

// The demo's database: two careers and school, ten levels each, the shift
// and pay a level's trees read.
TEST(CareerDatabase, TheDemoDatabase)
{
    const std::string source = ReadContent("TAVSCAREERS.json");
    // Stops here when the content is missing, before the compiler reports a less clear error.
    ASSERT_FALSE(source.empty());
    CareerTable table(source);
    CareerDataManager& data = table.Data();
    ASSERT_EQ(data.GetNumCareers(), 3);
    for (int id : {1, 2, CareerDataManager::cSchoolCareerID})
    {
        const Career career = data.GetCareerByID(id);
        ASSERT_TRUE(career) << id;
        EXPECT_EQ(career.GetJobs().size(), 10u) << id;
        EXPECT_NE(career.GetWorkplaceGUID(), 0) << id;
        for (int level = 0; level < 10; ++level)
        {
            const Job job = data.GetJob(id, level);
            EXPECT_EQ(job.GetWorkDays(false).size(), 7u);
            // The goal is 0 when a job has no usable first action, so this also shows that each
            // level has one with a positive length.
            EXPECT_GT(CareerDataManager::GetDailyGoal(job, false), 0) << id << " level " << level;
        }
    }
    EXPECT_TRUE(data.GetGradesRow());
    EXPECT_TRUE(data.GetPerformanceRow());
    EXPECT_TRUE(data.IsSkillRelatedToCareer(1, 3)) << "fishing";
}

// Every action of every job is named and described in English and in
// French: the career action screen shows its tiles by these keys.
TEST(CareerDatabase, TheDemoActionsHaveTheirNamesAndDescriptionsInEveryLanguage)
{
    CareerTable table(ReadContent("TAVSCAREERS.json"));
    for (const char* language : {"loc_be_ENG_US", "loc_be_FRE_FR"})
    {
        const std::map<unsigned int, std::string> texts = TextsOf(language);
        ASSERT_FALSE(texts.empty()) << language;
        std::set<unsigned int> names;
        for (int id : {1, 2, CareerDataManager::cSchoolCareerID})
            for (int level = 0; level < 10; ++level)
            {
                const auto actions = table.Data().GetJob(id, level).GetActions();
                ASSERT_EQ(actions.size(), 3u) << id << " level " << level;
                for (unsigned int i = 0; i < actions.size(); ++i)
                {
                    const CareerAction action = actions[i];
                    for (const unsigned int key : {action.GetName(), action.GetDescription()})
                    {
                        const auto text = texts.find(key);
                        // Key 0 means no text. The end check has to come before the iterator is
                        // read.
                        EXPECT_TRUE(key != 0 && text != texts.end() && !text->second.empty())
                            << language << " " << id << " level " << level << " action " << i << " key " << key;
                    }
                    EXPECT_NE(action.GetName(), action.GetDescription());
                    names.insert(action.GetName());
                }
            }
        // Three careers with three names each make nine, so the names must repeat across a
        // career's ten levels and differ between careers.
        EXPECT_EQ(names.size(), 9u) << "each career's three actions have names of their own";
    }
}

} // namespace
