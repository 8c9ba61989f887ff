/*
 * Shapes draws of the shared Rand generator into floats, ranges, chances and weighted picks. The
 * float helpers all go through RandomFloat, while GetInt takes the remainder of Rand directly.
 * Adding or dropping a draw shifts every later result of the same seed.
 */
#include "simulation/base/tree/RandomUtil.h"

#include "simulation/base/tree/SimRand.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Simulation
{

namespace
{
// e^63 is about 2e27 and e^-63 about 4e-28, so weights stay finite and above zero in a float.
constexpr float kExponentLimit = 63.0f;
} // namespace

float RandomUtil::RandomFloat()
{
    return static_cast<float>(static_cast<double>(Rand()) / static_cast<double>(kRandMax));
}

float RandomUtil::GetFloat(float a, float b)
{
    return a + (b - a) * RandomFloat();
}

int RandomUtil::GetInt(int a, int b)
{
    // Worked in 64 bits: a range as wide as an int must not overflow.
    const long long span = static_cast<long long>(b) - a + 1;
    // A zero span would divide by zero below.
    if (span == 0)
        return a;
    return static_cast<int>(a + static_cast<long long>(Rand()) % span);
}

bool RandomUtil::RandomChance(float percent)
{
    return GetFloat(0.0f, 100.0f) < percent;
}

bool RandomUtil::RandomChance01(float p)
{
    return GetFloat(0.0f, 1.0f) < p;
}

float RandomUtil::RandomFloatGaussianDistribution(float a, float b)
{
    const float first = RandomFloat();
    const float second = RandomFloat();
    const float third = RandomFloat();
    return a + (b - a) / 3.0f * (first + second + third);
}

void RandomUtil::ExponentiateWeights(std::vector<float>& weights, float a, float b)
{
    // With a = 0, nonzero weights hit the limits and a zero weight becomes 1.
    const float k = a != 0.0f ? b / a : FLT_MAX;
    for (float& w : weights)
        w = std::exp(std::clamp(w * k, -kExponentLimit, kExponentLimit));
}

int RandomUtil::GetWeightedIndex(const std::vector<float>& weights)
{
    if (weights.size() == 1)
        return 0;
    float total = 0.0f;
    for (float w : weights)
        total += w;
    const float r = GetFloat(total);
    float sum = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        // Weights 1 and 3 with r = 1.5 pass over index 0 and answer 1.
        sum += weights[i];
        if (sum >= r)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace Simulation
