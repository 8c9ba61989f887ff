// The random helpers that person, social, career and story code share. Every
// draw takes the next value of Rand(), the generator the rest of the game
// draws from too, so how many draws each helper makes is part of what a seed
// reproduces: the helpers below say it where it is not one.
#pragma once

#include <vector>

namespace Simulation
{

class RandomUtil
{
public:
    // Rand() / 32767: 0.0 to 1.0, both ends included.
    static float RandomFloat();
    static float GetFloat(float max) { return GetFloat(0.0f, max); }
    // a + (b - a) * RandomFloat().
    static float GetFloat(float a, float b);
    // a + Rand() mod (b - a + 1), the remainder of a signed division: a to b
    // inclusive. An empty range (b = a - 1) answers a without drawing.
    static int GetInt(int a, int b);
    // GetFloat(0, 100) < percent: 100 fails only on the generator's largest
    // value.
    static bool RandomChance(float percent);
    static bool CoinFlip() { return RandomChance(50.0f); }
    // GetFloat(0, 1) < p.
    static bool RandomChance01(float p);
    // The sum of three draws spread over [a, b]: a bell centred on (a + b) / 2.
    static float RandomFloatGaussianDistribution(float a, float b);
    // Each weight w becomes e^(w * b / a), the exponent held to [-63, 63]
    // (a of 0 multiplies by the largest float). No draw.
    static void ExponentiateWeights(std::vector<float>& weights, float a, float b);
    // An index drawn in proportion to its weight: the first whose running
    // sum reaches GetFloat(total). One weight answers 0 without drawing; an
    // empty list draws and answers 0. A zero weight standing first comes
    // out only on a draw of 0.
    static int GetWeightedIndex(const std::vector<float>& weights);
    // The same draw over the elements' `weight`, answering a copy: a default
    // T for an empty list and the only element without drawing.
    template <class T>
    static T GetWeightedRandomObjectFromList(const std::vector<T>& list)
    {
        if (list.empty())
            return T();
        if (list.size() == 1)
            return list.front();
        float total = 0.0f;
        for (const T& element : list)
            total += element.weight;
        const float r = GetFloat(total);
        float sum = 0.0f;
        for (const T& element : list)
        {
            sum += element.weight;
            if (sum >= r)
                return element;
        }
        return list.front();
    }
};

} // namespace Simulation
