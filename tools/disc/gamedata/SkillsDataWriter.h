// Writes the source of the skills' table for the table compiler, with every
// field at the offset the game's row layout gives, so that the table the
// disc carries and the ones the tests and tools build read the same.
#pragma once

#include <string>
#include <vector>

namespace tavsdisc
{

struct SkillsDataSourceRow
{
    int id = 0;
    bool categories[7] = {};
    bool logicBoost = false;
    int maxLevel = 10;
    int childMaxLevel = 5;
    // Each the step from the level before.
    int levelPoints[10] = {40, 60, 80, 100, 150, 200, 250, 300, 400, 500};
    // Children, teens, young adults, adults, elders.
    bool ages[5] = {true, true, true, true, true};
    // The picture's resource name; none when empty.
    std::string icon;
    unsigned int nameKey = 0;
    unsigned int descriptionKey = 0;
};

// The "fields" list of the table, each field under the name a row's JSON
// object gives it: id, category0-6, logic, max, childMax, level1-10, age0-4,
// icon (a resource name), nameKey, descriptionKey.
std::string SkillsDataFieldsSource();
// The table's entry of a "tables" list over rows already written as JSON
// objects of those names.
std::string SkillsDataTableSource(const std::string& rowsJson);
std::string SkillsDataTableSource(const std::vector<SkillsDataSourceRow>& rows);
// A whole compiler source holding only that table.
std::string SkillsDataSource(const std::vector<SkillsDataSourceRow>& rows);

} // namespace tavsdisc
