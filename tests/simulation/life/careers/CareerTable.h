// A careers database compiled by the disc's own table compiler from rows
// the test describes, in the layout the game reads.
#pragma once

#include "simulation/life/careers/CareerDataManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lifetest
{

// One career action with defaults that make a usable entry, so a test names only what it cares
// about. An empty skill, zero skill points, missing motives and zero text keys are left out of the
// source text by CareerSource.
struct ActionSpec
{
    int points = 10;
    float hours = 1.0f;
    std::string trainedSkill;
    bool repeatable = true;
    int boss = 0;
    int coworker = 0;
    int bossUnlock = 0;
    int coworkerUnlock = 0;
    int skillPoints = 0;
    // Energy, social, hygiene and fun.
    std::vector<int> motives = {};
    // Text keys of the name and the description; 0 for none.
    unsigned int name = 0;
    unsigned int description = 0;
};

// One job level. The defaults are a weekday job from 9 to 17 with a part-time shift from 16 to 20
// and a single default action. The day lists are written at the length given, so a test can pass
// fewer than seven days or none.
struct JobSpec
{
    int wage = 20;
    int start = 9;
    int hours = 8;
    int partStart = 16;
    int partHours = 4;
    std::vector<int> days = {1, 1, 1, 1, 1, 0, 0};
    std::vector<int> partDays = {1, 1, 1, 1, 1, 0, 0};
    std::string outfit;
    int pension = 0;
    std::vector<ActionSpec> actions = {ActionSpec{}};
};

// One row of the career table; a job's place in the list is its level, starting at 0.
struct CareerSpec
{
    // Stored as a signed byte in the table, which limits ids to -128 to 127.
    int id = 1;
    std::vector<JobSpec> jobs;
    int workplace = 0;
    int topic = 0;
};

// The layout of the three row kinds, as the content's careers database
// declares it.
inline const char* CareerLayout()
{
    // This is a fragment and not valid JSON alone: it ends in a comma and relies on CareerSource
    // for the opening brace and the tables after it. The offsets are explicit and not in field
    // order, such as descriptionKey at 32 after nameKey at 0, and the record sizes cover gaps that
    // no field describes. A changed offset must agree with what the data manager reads.
    return R"("records": [
  {"name": "CareerAction", "size": 40, "fields": [
    {"name": "nameKey", "type": "u32", "offset": 0}, {"name": "descriptionKey", "type": "u32", "offset": 32},
    {"name": "points", "type": "i16", "offset": 4},
    {"name": "motive0", "type": "i8", "offset": 6}, {"name": "motive1", "type": "i8", "offset": 7},
    {"name": "motive2", "type": "i8", "offset": 8}, {"name": "motive3", "type": "i8", "offset": 9},
    {"name": "bonusSkill", "type": "string", "offset": 12}, {"name": "skill", "type": "string", "offset": 16},
    {"name": "skillPoints", "type": "i16", "offset": 20},
    {"name": "boss", "type": "i8", "offset": 22}, {"name": "coworker", "type": "i8", "offset": 23},
    {"name": "bossUnlock", "type": "i8", "offset": 24}, {"name": "coworkerUnlock", "type": "i8", "offset": 25},
    {"name": "repeatable", "type": "u8", "offset": 26}, {"name": "hours", "type": "f32", "offset": 28}]},
  {"name": "Job", "size": 84, "fields": [
    {"name": "wage", "type": "i16", "offset": 28},
    {"name": "start", "type": "u8", "offset": 30}, {"name": "hours", "type": "u8", "offset": 31},
    {"name": "partStart", "type": "u8", "offset": 32}, {"name": "partHours", "type": "u8", "offset": 33},
    {"name": "days", "type": "vector:u8", "offset": 36}, {"name": "partDays", "type": "vector:u8", "offset": 40},
    {"name": "maleTitle", "type": "u32", "offset": 48}, {"name": "femaleTitle", "type": "u32", "offset": 52},
    {"name": "outfit", "type": "string", "offset": 64}, {"name": "description", "type": "u32", "offset": 68},
    {"name": "pension", "type": "i16", "offset": 72},
    {"name": "actions", "type": "vector:record:CareerAction", "offset": 76}]}
],
)";
}

// Writes the specs as source text for the table compiler, nesting actions in jobs and jobs in
// careers. Field names here must match those the layout declares.
inline std::string CareerSource(const std::vector<CareerSpec>& careers)
{
    std::ostringstream out;
    out << "{" << CareerLayout() << R"("tables": [{"name": "Career", "rowSize": 28, "fields": [
    {"name": "id", "type": "i8", "offset": 0}, {"name": "jobs", "type": "vector:record:Job", "offset": 4},
    {"name": "track", "type": "u32", "offset": 8}, {"name": "workplace", "type": "i32", "offset": 20},
    {"name": "topic", "type": "i32", "offset": 24}], "rows": [)";
    // Each list starts with an empty separator that turns into a comma after its first element, so
    // no comma leads or trails. The inner separators are declared inside the loops and start
    // afresh for each career and job.
    const char* rowComma = "";
    int index = 0;
    for (const CareerSpec& career : careers)
    {
        // Rows are named by position, C0, C1 and so on, so two specs with the same id still get
        // different row names.
        out << rowComma << "{\"name\": \"C" << index++ << "\", \"id\": " << career.id
            << ", \"workplace\": " << career.workplace << ", \"topic\": " << career.topic << ", \"jobs\": [";
        const char* jobComma = "";
        for (const JobSpec& job : career.jobs)
        {
            out << jobComma << "{\"wage\": " << job.wage << ", \"start\": " << job.start << ", \"hours\": " << job.hours
                << ", \"partStart\": " << job.partStart << ", \"partHours\": " << job.partHours
                << ", \"pension\": " << job.pension;
            if (!job.outfit.empty())
                out << ", \"outfit\": \"" << job.outfit << "\"";
            // Both day lists have the same form, so one loop writes them under their two names. An
            // empty list becomes [] and is still present in the row.
            for (auto [name, days] : {std::pair{"days", &job.days}, std::pair{"partDays", &job.partDays}})
            {
                out << ", \"" << name << "\": [";
                for (std::size_t d = 0; d < days->size(); ++d)
                    out << (d ? ", " : "") << (*days)[d];
                out << "]";
            }
            out << ", \"actions\": [";
            const char* actionComma = "";
            for (const ActionSpec& action : job.actions)
            {
                // The repeatable flag is written as 1 or 0 because the layout stores it as a
                // number. Whole hours such as 2.0 are printed as 2.
                out << actionComma << "{\"points\": " << action.points << ", \"hours\": " << action.hours
                    << ", \"repeatable\": " << (action.repeatable ? 1 : 0) << ", \"boss\": " << action.boss
                    << ", \"coworker\": " << action.coworker << ", \"bossUnlock\": " << action.bossUnlock
                    << ", \"coworkerUnlock\": " << action.coworkerUnlock;
                if (!action.trainedSkill.empty())
                    out << ", \"skill\": \"" << action.trainedSkill << "\"";
                if (action.skillPoints != 0)
                    out << ", \"skillPoints\": " << action.skillPoints;
                // The layout has only motive0 to motive3, so values after the fourth are ignored
                // and a shorter list writes just the ones it has.
                for (std::size_t m = 0; m < action.motives.size() && m < 4; ++m)
                    out << ", \"motive" << m << "\": " << action.motives[m];
                if (action.name != 0)
                    out << ", \"nameKey\": " << action.name;
                if (action.description != 0)
                    out << ", \"descriptionKey\": " << action.description;
                out << "}";
                actionComma = ", ";
            }
            // Closes the job's action list and then the job.
            out << "]}";
            jobComma = ", ";
        }
        out << "]}";
        rowComma = ", ";
    }
    // Closes the rows, the table, the list of tables and the whole document, in that order.
    out << "]}]}";
    return out.str();
}

// A career of `levels` job levels, each like `job`.
inline CareerSpec Levels(int id, int levels, const JobSpec& job = JobSpec{})
{
    // The levels are equal copies, numbered 0 to levels - 1. A test that needs different levels
    // can change the returned spec's jobs.
    CareerSpec career;
    career.id = id;
    career.jobs.assign(static_cast<std::size_t>(levels), job);
    return career;
}

// The compiled database and a career data manager reading it.
class CareerTable
{
public:
    explicit CareerTable(const std::vector<CareerSpec>& careers) { Load(CareerSource(careers)); }
    // Takes complete source text, for the demo's content or for a set without a career table.
    explicit CareerTable(const std::string& source) { Load(source); }

    Simulation::Careers::CareerDataManager& Data() { return *mData; }

private:
    void Load(const std::string& source)
    {
        // A compile error is reported with its message as a test failure, but the manager is still
        // created so that the object can be used.
        EXPECT_TRUE(mCompiled.Compile(source)) << mCompiled.Error();
        mData = std::make_unique<Simulation::Careers::CareerDataManager>(&mCompiled.Tables());
    }

    // The manager is given a pointer to these tables, so they are declared before it and destroyed
    // after it.
    tavsdisc::CompiledTableSet mCompiled;
    std::unique_ptr<Simulation::Careers::CareerDataManager> mData;
};

} // namespace lifetest
