// The definition classes of the moodlets that have rules of their own. Each
// takes its data in its constructor; until their rules arrive they behave as
// the base definition.
#pragma once

#include "simulation/person/Moodlet.h"
#include "simulation/person/MoodletClassList.h"

namespace Simulation
{
namespace Moodlets
{

#define TAVS_DECLARE_MOODLET_CLASS(name, Class)                                                                        \
    class Class : public Moodlet                                                                                       \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr MoodletNames kName = name;                                                                    \
        explicit Class(MoodletData* data) : Moodlet(data) {}                                                           \
    };
TAVS_MOODLET_CLASSES(TAVS_DECLARE_MOODLET_CLASS)
#undef TAVS_DECLARE_MOODLET_CLASS

// The number of names with a class of their own.
inline constexpr int kMoodletClassCount = 0
#define TAVS_COUNT_MOODLET_CLASS(name, Class) +1
    TAVS_MOODLET_CLASSES(TAVS_COUNT_MOODLET_CLASS)
#undef TAVS_COUNT_MOODLET_CLASS
    ;

} // namespace Moodlets
} // namespace Simulation
