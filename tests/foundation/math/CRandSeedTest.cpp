#include "foundation/math/CRandSeed.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace
{

std::vector<int> Draws(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::rand());
    return out;
}

std::vector<int> Reference(unsigned int seed, int count)
{
    std::srand(seed);
    return Draws(count);
}

enum class Between
{
    Nothing,
    OtherSeed,     // someone reseeds the generator with another seed
    SameSeed,      // someone reseeds it with the frame's seed
    ForeignBuffer, // someone gives the generator a buffer of their own
};

struct Step
{
    unsigned int seed;
    int draws;
    Between before;
};

// Each step seeds as a frame does and draws as much as the frame drew: the
// draws must be those of a full reseed whatever the frames before drew,
// including none, and a whole turn of the state's 31 words.
TEST(SeedCRand, DrawsWhatAFullReseedDraws)
{
    const Step steps[] = {
        {5, 3, Between::Nothing},       {5, 0, Between::Nothing},   {5, 4, Between::Nothing},
        {5, 0, Between::Nothing},       {5, 0, Between::Nothing},   {5, 2, Between::Nothing},
        {9, 2, Between::Nothing},       {5, 1, Between::Nothing},   {5, 31, Between::Nothing},
        {5, 62, Between::Nothing},      {5, 5, Between::OtherSeed}, {5, 5, Between::SameSeed},
        {5, 5, Between::ForeignBuffer}, {5, 0, Between::Nothing},   {5, 3, Between::Nothing},
        {0, 3, Between::Nothing},       {1, 3, Between::Nothing},   {0xFFFFFFFFu, 3, Between::Nothing},
    };
    // Drawn before the frames: a reference drawn between them would leave
    // the generator drawn from and every seeding a full one.
    std::vector<std::vector<int>> wants;
    for (const Step& step : steps)
        wants.push_back(Reference(step.seed, step.draws));
    static char foreign[128];
    std::size_t index = 0;
    for (const Step& step : steps)
    {
        switch (step.before)
        {
        case Between::Nothing:
            break;
        case Between::OtherSeed:
            std::srand(step.seed + 1);
            std::rand();
            break;
        case Between::SameSeed:
            std::srand(step.seed);
            break;
        case Between::ForeignBuffer:
            initstate(step.seed + 7, foreign, sizeof(foreign));
            break;
        }
        SeedCRand(step.seed);
        EXPECT_EQ(Draws(step.draws), wants[index]) << "step " << index;
        ++index;
    }
}

} // namespace
