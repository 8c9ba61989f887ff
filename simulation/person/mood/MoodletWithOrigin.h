// A moodlet as the givers of moodlets name it: which moodlet, and where it
// comes from.
#pragma once

namespace Simulation::Moodlets
{

struct MoodletWithOrigin
{
    unsigned int mName = 0;
    unsigned int mOrigin = 0;
    bool operator==(const MoodletWithOrigin&) const = default;
};

} // namespace Simulation::Moodlets
