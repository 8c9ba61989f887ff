/*
 * Looks up career names, job texts and skill names through CareerShellServices against small
 * tables made for the test. A table row holds numeric text keys, the fixture's own text service
 * turns a key into a 16-bit string, and the shell joins the two. The fixture acts as the kLife
 * hooks as well, handing out its career table when that manager is requested.
 */
#include "game/CareerTexts.h"
#include "game/GameTextServices.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/simulation/life/careers/CareerTable.h"
#include "tests/simulation/person/SkillTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// Copies each char into one 16-bit unit and adds no terminator; the caller has to append it.
std::vector<unsigned short> Wide(const std::string& text)
{
    return std::vector<unsigned short>(text.begin(), text.end());
}

// Drops the upper half of each 16-bit unit, which is harmless for the plain ASCII texts used here.
std::string Narrow(const BString2& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

class Texts : public GameTextServices
{
public:
    // Returns null for an unknown key, otherwise a pointer into the map's own vector. The pointer
    // holds only while that entry is left unchanged.
    const unsigned short* GetString(unsigned int key, bool) override
    {
        auto found = texts.find(key);
        return found == texts.end() ? nullptr : found->second.data();
    }
    std::map<unsigned int, std::vector<unsigned short>> texts;
};

// Career 1 with a track name and two jobs (the first working Monday and
// Wednesday only, its list three days long); career 2 without a name.
class CareerTexts : public ::testing::Test, public GameHooks
{
protected:
    CareerTexts()
        : table(std::string("{") + lifetest::CareerLayout() +
                R"("tables": [{"name": "Career", "rowSize": 28, "fields": [
                   {"name": "id", "type": "i8", "offset": 0}, {"name": "jobs", "type": "vector:record:Job", "offset": 4},
                   {"name": "track", "type": "u32", "offset": 8}], "rows": [
                   {"name": "A", "id": 1, "track": 100, "jobs": [
                     {"maleTitle": 200, "femaleTitle": 201, "description": 202, "days": [1, 0, 1]},
                     {"maleTitle": 210, "femaleTitle": 210, "description": 0, "days": [1, 1, 1, 1, 1, 1, 1]}]},
                   {"name": "B", "id": 2, "track": 0, "jobs": []}]}]})")
    {
        for (const auto& [key, text] : std::map<unsigned int, std::string>{
                 {100, "Harbour"}, {200, "Dock Hand<PartTime>"}, {201, "Dock Hand"}, {202, "Ships"}, {210, "Pilot"}})
        {
            std::vector<unsigned short> wide = Wide(text);
            // GetString passes on a bare pointer without a length, so the text needs its
            // terminating zero.
            wide.push_back(0);
            texts.texts[key] = wide;
        }
        // The text service and hooks are installed before the singletons are set up, so that a
        // request for the career manager made during that step already finds table.
        SetGameTextServices(&texts);
        SetGameHooks(GameSubsystem::kLife, this);
        Globs::InitGameSingletons();
    }
    ~CareerTexts() override
    {
        // Undoes the constructor in reverse. The members are destroyed after this body, so table
        // and texts still exist while the singletons are reset.
        Globs::ResetGameSingletons();
        SetGameHooks(GameSubsystem::kLife, nullptr);
        SetGameTextServices(nullptr);
    }
    void* CreateManager(GameManager which) override
    {
        return which == GameManager::kCareerData ? &table.Data() : nullptr;
    }

    lifetest::CareerTable table;
    Texts texts;
    CareerShellServices shell;
};

TEST_F(CareerTexts, TrackNamesComeFromTheLanguageTables)
{
    BString2 name;
    // Career 1 has track key 100, which the text map resolves to "Harbour". Career 2 has key 0,
    // for which the map holds nothing.
    ASSERT_TRUE(shell.GetCareerName(1, &name));
    EXPECT_EQ(Narrow(name), "Harbour");
    EXPECT_FALSE(shell.GetCareerName(2, &name)) << "a career without a name text";
    EXPECT_FALSE(shell.GetCareerName(7, &name)) << "a career the database does not hold";
}

TEST_F(CareerTexts, JobsGiveTheirTitlesDescriptionAndWorkDays)
{
    CareerJobTexts job;
    int count = 0;
    // Levels count from 0, and count receives the number of jobs in the career, not the level.
    ASSERT_TRUE(shell.GetCareerJob(1, 0, &job, &count));
    EXPECT_EQ(count, 2);
    // The marker stays here: the token takes it out when it shows a title.
    EXPECT_EQ(Narrow(job.maleTitle), "Dock Hand<PartTime>");
    EXPECT_EQ(Narrow(job.femaleTitle), "Dock Hand");
    EXPECT_EQ(Narrow(job.description), "Ships");
    // The days the list leaves out have no work.
    EXPECT_EQ(std::vector<unsigned char>(std::begin(job.workDays), std::end(job.workDays)),
              (std::vector<unsigned char>{1, 0, 1, 0, 0, 0, 0}));
    CareerJobTexts second;
    ASSERT_TRUE(shell.GetCareerJob(1, 1, &second, &count));
    EXPECT_EQ(Narrow(second.maleTitle), "Pilot");
    // Description key 0 has no text, yet the call succeeds and leaves the description empty. A
    // missing career name, in contrast, makes GetCareerName fail.
    EXPECT_EQ(second.description.length(), 0u);

    struct Case
    {
        short career;
        short level;
        int count;
    };
    // The count is reported even when the level is refused: career 1 gives 2 for levels 2 and -1,
    // and career 2 gives 0. For the unknown career 7 it is still -1.
    for (const Case c : {Case{1, 2, 2}, Case{1, -1, 2}, Case{2, 0, 0}, Case{7, 0, -1}})
    {
        // Reset for each case, so that a count left from the previous one cannot satisfy the
        // check.
        count = -1;
        CareerJobTexts none;
        EXPECT_FALSE(shell.GetCareerJob(c.career, c.level, &none, &count)) << c.career << " " << c.level;
        EXPECT_EQ(count, c.count) << c.career << " " << c.level;
    }
}

// The trees' "$SkillName": the text the skill's row names; a row whose key
// has no text gives an empty name, a skill without a row none at all.
TEST_F(CareerTexts, ASkillsNameIsTheTextItsRowNames)
{
    // Skill 3 borrows key 100 from the career texts, while key 999 is not in the map.
    persontest::SkillTable skills{persontest::SkillTable::Row(3, 10, 5, 100, R"(, "nameKey": 100)") + "," +
                                  persontest::SkillTable::Row(4, 10, 5, 100, R"(, "nameKey": 999)")};
    BString2 name;
    EXPECT_TRUE(shell.GetSkillName(3, &name));
    EXPECT_EQ(Narrow(name), "Harbour");
    EXPECT_TRUE(shell.GetSkillName(4, &name));
    // The name still held "Harbour" from skill 3, so this also shows that the call empties an old
    // value.
    EXPECT_EQ(Narrow(name), "");
    EXPECT_FALSE(shell.GetSkillName(5, &name));
    // Skill 3 has a name, so the refusal here is due to the null target alone.
    EXPECT_FALSE(shell.GetSkillName(3, nullptr));
}

} // namespace
