/*
 * Pins down which value each random helper makes from a given draw and how many draws it takes
 * from the shared generator. ScriptDraw runs the generator's step backwards to find the seed whose
 * next draw is the one wanted, so edge values such as 0 and 32767 can be tested directly. The draw
 * counts matter because a helper that took one more or one fewer would shift the values of
 * everything drawn after it. The generator's state is global, so the fixtures reseed it after each
 * test that scripts or seeds it.
 */
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Simulation::RandomUtil;

// The generator's step is state * 1103515245 + 12345 and a draw is bits 16
// to 30 of the new state; the multiplier is odd, so the step can be undone
// and any first draw scripted.
constexpr unsigned int kMultiplier = 1103515245u;
constexpr unsigned int kIncrement = 12345u;

// Finds the multiplicative inverse modulo 2^32 by Newton's iteration. The argument must be odd, as
// even numbers have no inverse. An odd number is its own inverse modulo 8, so the start is right
// in 3 bits and every round doubles that: 6, 12, 24, 48. Unsigned overflow supplies the modulus.
constexpr unsigned int Inverse(unsigned int a)
{
    unsigned int x = a;
    for (int i = 0; i < 5; ++i)
        x *= 2u - a * x;
    return x;
}
static_assert(Inverse(kMultiplier) * kMultiplier == 1u);

// Seeds the generator so that its next draw is `draw`.
void ScriptDraw(int draw)
{
    // Puts the draw in bits 16 to 30 and leaves the rest of the state zero, so the draw must lie
    // in 0 to 32767. For a draw of 0 the subtraction on the next line wraps below zero, which is
    // still exact in unsigned arithmetic.
    const unsigned int next = static_cast<unsigned int>(draw) << 16;
    SeedRand((next - kIncrement) * Inverse(kMultiplier));
}

class Draws : public testing::Test
{
protected:
    // Puts the global generator back to a fixed seed, so no later test starts from a scripted
    // state.
    void TearDown() override { SeedRand(1); }
};

// The scripted tests rest on this one: if the generator's constants changed, it would fail along
// with them and point to the cause.
TEST_F(Draws, TheScriptedGeneratorGivesTheDrawAsked)
{
    for (int draw : {0, 1, 16383, 32766, 32767})
    {
        ScriptDraw(draw);
        EXPECT_EQ(Rand(), draw);
    }
}

struct DrawCase
{
    const char* label;
    int draw;
    // Returns float whatever the helper's own type, so that flags, indices and integers fit into
    // the same table.
    std::function<float()> helper;
    float expected;
};

class ScriptedDraws : public testing::TestWithParam<DrawCase>
{
protected:
    void TearDown() override { SeedRand(1); }
};

TEST_P(ScriptedDraws, AnswerFromTheDraw)
{
    // Scripts one draw only, so nothing may draw between this line and the helper.
    ScriptDraw(GetParam().draw);
    EXPECT_EQ(GetParam().helper(), GetParam().expected);
}

float Chance(float percent)
{
    return RandomUtil::RandomChance(percent) ? 1.0f : 0.0f;
}

float Weighted(std::vector<float> weights)
{
    return static_cast<float>(RandomUtil::GetWeightedIndex(weights));
}

// The float is draw / 32767, so both 0 and 1 can occur. A chance passes when the scaled draw is
// strictly below the percentage, which is why 100 fails on 32767. A coin flip passes at 16383 /
// 32767, just under a half, and fails at 16384. GetInt(1, 362) covers 362 values, and 32767 % 362
// = 187 gives 188.
INSTANTIATE_TEST_SUITE_P(
    Helpers, ScriptedDraws,
    testing::Values(DrawCase{"FloatTopIsExactlyOne", 32767, [] { return RandomUtil::RandomFloat(); }, 1.0f},
                    DrawCase{"FloatBottomIsZero", 0, [] { return RandomUtil::RandomFloat(); }, 0.0f},
                    DrawCase{"GetFloatSpansTheRange", 32767, [] { return RandomUtil::GetFloat(-1.0f, 1.0f); }, 1.0f},
                    DrawCase{"ChanceOf100FailsOnTheTop", 32767, [] { return Chance(100.0f); }, 0.0f},
                    DrawCase{"ChanceOf100PassesBelowTheTop", 32766, [] { return Chance(100.0f); }, 1.0f},
                    DrawCase{"ChanceOf0FailsOnZero", 0, [] { return Chance(0.0f); }, 0.0f},
                    DrawCase{"CoinFlipBelowHalf", 16383, [] { return RandomUtil::CoinFlip() ? 1.0f : 0.0f; }, 1.0f},
                    DrawCase{"CoinFlipAboveHalf", 16384, [] { return RandomUtil::CoinFlip() ? 1.0f : 0.0f; }, 0.0f},
                    DrawCase{"GetIntIsTheRemainder", 32767,
                             [] { return static_cast<float>(RandomUtil::GetInt(1, 362)); }, 1.0f + 32767 % 362},
                    DrawCase{"ZeroWeightFirstOnADrawOfZero", 0,
                             [] {
                                 // The scaled draw is 0 and the first running sum, also 0, already
                                 // reaches it, so a weight of zero can win.
                                 return Weighted({0, 0, 5});
                             },
                             0.0f},
                    DrawCase{"ZeroWeightsSkippedOtherwise", 1,
                             [] {
                                 // Any draw above 0 passes both zero sums and lands on the 5.
                                 return Weighted({0, 0, 5});
                             },
                             2.0f},
                    DrawCase{"LastWeightOnTheTop", 32767,
                             [] {
                                 return Weighted({0, 0, 5});
                             },
                             2.0f},
                    DrawCase{"WeightsShareTheRange", 16384,
                             [] {
                                 // 16384 / 32767 * 2 is a little above 1, so the first weight's
                                 // share is passed.
                                 return Weighted({1, 1});
                             },
                             1.0f}),
    [](const testing::TestParamInfo<DrawCase>& row) { return row.param.label; });

struct CountCase
{
    const char* label;
    std::function<void()> helper;
    // At most 3, because the test records just four values to compare with.
    int draws;
};

class DrawCounts : public testing::TestWithParam<CountCase>
{
protected:
    void TearDown() override { SeedRand(1); }
};

struct Weighed
{
    float weight = 0.0f;
    int id = 0;
};

// How many values each helper takes from the shared generator.
TEST_P(DrawCounts, TakeTheirNumberOfDraws)
{
    // Records the start of the sequence, rewinds, runs the helper and draws once more. If the
    // helper took n values, that draw must be entry n of the recording.
    SeedRand(99);
    std::vector<int> sequence;
    for (int i = 0; i < 4; ++i)
        sequence.push_back(Rand());
    SeedRand(99);
    GetParam().helper();
    EXPECT_EQ(Rand(), sequence[static_cast<std::size_t>(GetParam().draws)]);
}

// A range of one value still costs a draw, while a range with its top below its bottom returns the
// bottom and costs none. INT_MIN to INT_MAX has 2^32 values, a count that does not fit in 32 bits.
// One weight is answered without a draw, but an empty weight list takes one and still gives 0. An
// empty object list gives a default object without drawing.
INSTANTIATE_TEST_SUITE_P(
    Helpers, DrawCounts,
    testing::Values(
        CountCase{"GetIntOfOneValue", [] { EXPECT_EQ(RandomUtil::GetInt(3, 3), 3); }, 1},
        CountCase{"GetIntOfNoValue", [] { EXPECT_EQ(RandomUtil::GetInt(7, 6), 7); }, 0},
        CountCase{"GetIntOfEveryInt", [] { RandomUtil::GetInt(INT_MIN, INT_MAX); }, 1},
        CountCase{"Chance01", [] { RandomUtil::RandomChance01(0.5f); }, 1},
        CountCase{"Gaussian", [] { RandomUtil::RandomFloatGaussianDistribution(0, 1); }, 3},
        CountCase{"OneWeight", [] { EXPECT_EQ(RandomUtil::GetWeightedIndex({4}), 0); }, 0},
        CountCase{"NoWeight", [] { EXPECT_EQ(RandomUtil::GetWeightedIndex({}), 0); }, 1},
        CountCase{"Exponentiate",
                  [] {
                      std::vector<float> w{1, 2};
                      RandomUtil::ExponentiateWeights(w, 1, 1);
                  },
                  0},
        CountCase{"NoObject", [] { EXPECT_EQ(RandomUtil::GetWeightedRandomObjectFromList<Weighed>({}).id, 0); }, 0},
        CountCase{"OneObject",
                  [] {
                      EXPECT_EQ(RandomUtil::GetWeightedRandomObjectFromList<Weighed>({{0.0f, 4}}).id, 4);
                  },
                  0},
        CountCase{"TwoObjects",
                  [] {
                      const int id = RandomUtil::GetWeightedRandomObjectFromList<Weighed>({{0.0f, 4}, {1.0f, 5}}).id;
                      // Object 4 has no weight but is still chosen on a draw of 0, so both ids are
                      // accepted.
                      EXPECT_TRUE(id == 4 || id == 5);
                  },
                  1}),
    [](const testing::TestParamInfo<CountCase>& row) { return row.param.label; });

TEST_F(Draws, GaussianSumsThreeDrawsOverTheRange)
{
    SeedRand(5);
    const float a = RandomUtil::RandomFloat();
    const float b = RandomUtil::RandomFloat();
    const float c = RandomUtil::RandomFloat();
    SeedRand(5);
    // Averages three floats over the range of 30: 10 + 30 * (a + b + c) / 3. The result stays
    // between 10 and 40.
    EXPECT_FLOAT_EQ(RandomUtil::RandomFloatGaussianDistribution(10.0f, 40.0f), 10.0f + 10.0f * (a + b + c));
}

TEST_F(Draws, WeightedObjectsFollowTheirWeights)
{
    // The weights add up to 4. A draw of 0 stops at the first object despite its zero weight,
    // 16383 scales to just under 2 and falls in the second's share, and 32767 reaches 4 and takes
    // the last.
    const std::vector<Weighed> list{{0.0f, 1}, {3.0f, 2}, {1.0f, 3}};
    ScriptDraw(0);
    EXPECT_EQ(RandomUtil::GetWeightedRandomObjectFromList(list).id, 1);
    ScriptDraw(32767);
    EXPECT_EQ(RandomUtil::GetWeightedRandomObjectFromList(list).id, 3);
    ScriptDraw(16383);
    EXPECT_EQ(RandomUtil::GetWeightedRandomObjectFromList(list).id, 2);
}

TEST(ExponentiateWeights, ClampsTheExponent)
{
    std::vector<float> w{2.0f, -2.0f, 0.0f};
    RandomUtil::ExponentiateWeights(w, 0.0f, 60.0f);
    EXPECT_TRUE(std::isfinite(w[0]));
    // Without the limit the exponent would be far larger, and exp overflows a float above about
    // 88. Limiting it to 63 either way keeps the weights finite and above zero.
    EXPECT_FLOAT_EQ(w[0], std::exp(63.0f));
    EXPECT_FLOAT_EQ(w[1], std::exp(-63.0f));
    EXPECT_FLOAT_EQ(w[2], 1.0f);
    std::vector<float> scaled{1.0f, 0.5f};
    RandomUtil::ExponentiateWeights(scaled, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(scaled[0], std::exp(2.0f));
    EXPECT_FLOAT_EQ(scaled[1], std::exp(1.0f));
}

} // namespace
