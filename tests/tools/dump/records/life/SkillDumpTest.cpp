/*
 * Checks the dump of the skill table, then uses the same table to check the demo's content. The
 * first two tests compile small tables and compare the description: skipped rows are explained in
 * place and still pass, while a table with too short rows is refused. The last test compiles the
 * shipped source and follows each row's keys into the icon sheet and the English texts, so it
 * fails when those files drift apart.
 */
#include "tools/dump/records/life/SkillDump.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/person/motives/SkillsDataRow.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/SkillsDataWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{

using tavsdisc::SkillsDataSourceRow;

// Sets just the id and the two maximum levels. The other columns keep the defaults of the source
// row, and the point thresholds expected in the first test come from there.
SkillsDataSourceRow Skill(int id, int maximum, int children)
{
    SkillsDataSourceRow row;
    row.id = id;
    row.maxLevel = maximum;
    row.childMaxLevel = children;
    return row;
}

TEST(SkillDump, EachRowAsTheSkillsTakeItOrWhyItIsLeftOut)
{
    SkillsDataSourceRow logic = Skill(7, 10, 5);
    logic.categories[0] = true;
    logic.logicBoost = true;
    logic.ages[0] = false;
    logic.icon = "SKILL_ICON_LOGIC";
    logic.nameKey = 1292100014;
    logic.descriptionKey = 1292100015;
    tavsdisc::CompiledTableSet compiled;
    // One good row and four that each break a different rule: 14 is no skill id, a maximum of 11
    // is above 10, a children's maximum of 6 is above 5, and 7 is taken by the first row. The last
    // row is otherwise valid, so its place after the first matters.
    ASSERT_TRUE(compiled.Compile(
        tavsdisc::SkillsDataSource({logic, Skill(14, 10, 5), Skill(3, 11, 5), Skill(4, 5, 6), Skill(7, 3, 3)})))
        << compiled.Error();
    bool passes = false;
    const std::string text = DescribeSkillTable(compiled.Tables(), &passes);
    EXPECT_TRUE(passes);
    char icon[16];
    // The table holds the picture as a number computed from its name, so the expected text needs
    // the same calculation, printed as eight hex digits.
    std::snprintf(icon, sizeof icon, "%08x", EResourceManager::CalcId("SKILL_ICON_LOGIC", true));
    EXPECT_EQ(text,
              std::string("table \"SkillsData\": 5 rows of 80 bytes\n"
                          "  row 0 skill 7: maximum 10 (children 5), points 40/60/80/100/150/200/250/300/400/500, "
                          "categories 0, faster with Logic, ages 1 2 3 4, icon ") +
                  icon +
                  ", name key 1292100014, description key 1292100015\n"
                  "  row 1 skill 14: skipped, no skill id\n"
                  "  row 2 skill 3: skipped, maximum level above 10\n"
                  "  row 3 skill 4: skipped, children's maximum above the maximum\n"
                  "  row 4 skill 7: skipped, an earlier row has the skill\n");
}

TEST(SkillDump, RowsShorterThanTheLayoutAreRefusedWithTheNumbers)
{
    tavsdisc::CompiledTableSet compiled;
    // Written out by hand because the row size has to be wrong: 68 bytes where the layout takes
    // 80. The refusal must give both numbers.
    ASSERT_TRUE(compiled.Compile(R"({"tables": [{"name": "SkillsData", "named": false, "rowSize": 68,
        "fields": [{"name": "id", "type": "i8", "offset": 0}], "rows": [{"id": 1}]}]})"))
        << compiled.Error();
    bool passes = true;
    const std::string text = DescribeSkillTable(compiled.Tables(), &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(text.find("refused"), std::string::npos) << text;
    EXPECT_NE(text.find("68"), std::string::npos) << text;
    EXPECT_NE(text.find("80"), std::string::npos) << text;
}

// A file that cannot be opened gives an empty string rather than an error, so a wrong path shows
// up in the checks of the callers.
std::string ContentText(const std::string& path)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/" + path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every skill of the demo has its row, whose picture is one of the skills'
// sheet and whose name and description have English texts.
TEST(SkillDump, TheDemoGivesEverySkillItsPictureAndTexts)
{
    tavsdisc::CompiledTableSet compiled;
    ASSERT_TRUE(compiled.Compile(ContentText("quickdatas/TAVSOBJECTS.json"))) << compiled.Error();
    std::set<unsigned int> pictures;
    std::istringstream sheet(ContentText("shaders/skills.icons"));
    // The name is the part of the line before the first space. Without a space find gives npos,
    // and substr then takes the whole line.
    for (std::string line; std::getline(sheet, line);)
        if (!line.empty() && line[0] != '#')
            pictures.insert(EResourceManager::CalcId(line.substr(0, line.find(' ')).c_str(), true));
    const std::string english = ContentText("binaries/loc_be_ENG_US.loc");
    const ERQCheckedTable<Simulation::Skills::SkillsDataRow> table(&compiled.Tables());
    std::set<int> skills;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const Simulation::Skills::SkillsDataRow row = table[i];
        skills.insert(row.Id());
        EXPECT_EQ(pictures.count(row.Icon()), 1u) << "skill " << row.Id();
        // The line break in front ties the key to the start of a line, so that key 12 is not found
        // inside 112. It also means that a key on the very first line of the file would not be
        // found.
        for (unsigned int key : {row.NameKey(), row.DescriptionKey()})
            EXPECT_NE(english.find("\n" + std::to_string(key) + " = "), std::string::npos)
                << "skill " << row.Id() << " key " << key;
    }
    // The set counts different ids, so two rows with the same skill count once.
    EXPECT_EQ(skills.size(), 14u);
}

} // namespace
