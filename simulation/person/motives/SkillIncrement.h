// A skill gain as givers of skill points name it: which skill, and how many
// points a game hour.
#pragma once

namespace Simulation::Skills
{

struct SkillIncrement
{
    static constexpr unsigned int kNoSkill = 100;
    unsigned int mSkill = kNoSkill;
    unsigned short mPoints = 0;
    bool operator==(const SkillIncrement&) const = default;
};

} // namespace Simulation::Skills
