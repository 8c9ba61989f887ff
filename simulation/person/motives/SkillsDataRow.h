// The layout of a row of the objects database's "SkillsData" table: the
// skills' parse reads it, and the table's writer and dumper in tools/ take
// their field offsets from it. Rows are read in place, big-endian.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation::Skills
{

struct SkillsDataRow : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr const char* kTableName = "SkillsData";
    static constexpr unsigned int kSize = 80;
    static constexpr unsigned int kIdOffset = 0;
    static constexpr unsigned int kCategoryOffset = 8;
    static constexpr unsigned int kLogicBoostOffset = 15;
    static constexpr unsigned int kMaxLevelOffset = 16;
    static constexpr unsigned int kChildMaxLevelOffset = 17;
    static constexpr unsigned int kLevelPointsOffset = 20;
    static constexpr unsigned int kAgeOffset = 60;
    // Who shows a skill takes its picture and texts from the row's tail,
    // which the skill arithmetic never reads: the picture's resource id and
    // the text keys of its name and description.
    static constexpr unsigned int kIconOffset = 68;
    static constexpr unsigned int kNameKeyOffset = 72;
    static constexpr unsigned int kDescriptionKeyOffset = 76;
    static constexpr int kLevels = 10;
    static constexpr int kCategories = 7;
    static constexpr int kAgeGroups = 5;

    int Id() const { return static_cast<signed char>(U8(kIdOffset)); }
    int MaxLevel() const { return static_cast<signed char>(U8(kMaxLevelOffset)); }
    int ChildMaxLevel() const { return U8(kChildMaxLevelOffset); }
    unsigned int Icon() const { return U32(kIconOffset); }
    unsigned int NameKey() const { return U32(kNameKeyOffset); }
    unsigned int DescriptionKey() const { return U32(kDescriptionKeyOffset); }
};

} // namespace Simulation::Skills
