// The effects' random generators, their sine table and rotation matrix, and
// the effect base's parent transform.
#include "foundation/math/EMat4.h"
#include "render/effects/Effect.h"
#include "render/effects/EffectsMath.h"
#include "render/effects/EffectsRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

using namespace Effects;

constexpr float kPi = 3.14159265358979f;

// Each state is the one before times 16807, modulo 2^31 - 1. From seed 1 the first two table words
// are 16807 and 16807 * 16807 = 282475249, and the draw index starts at 20.
TEST(EffectsRandom, ParkMillerFromSeedOne)
{
    SetSeed2(1);
    EXPECT_EQ(gRandTable2[0], 16807);
    EXPECT_EQ(gRandTable2[1], 282475249);
    EXPECT_EQ(gRandIndexk2, 20);
    // The generator's known 10,000th state from 1.
    gRand = 1;
    std::int32_t x = 0;
    for (int i = 0; i < 10000; ++i)
        x = PMRand();
    EXPECT_EQ(x, 1043618065);
}

// A draw steps the index down, then adds a second word into the word at the new index and returns
// the sum. The second word lies three further on, wrapping by 20: 19 + 3 gives 2, and 18 + 3 gives
// 1.
TEST(EffectsRandom, FirstLaggedDrawAddsWordTwoIntoWordNineteen)
{
    SetSeed2(12345);
    // Read before the draw, which overwrites word 19, and as unsigned so that a sum past 32 bits
    // wraps.
    const auto w19 = static_cast<std::uint32_t>(gRandTable2[19]);
    const auto w2 = static_cast<std::uint32_t>(gRandTable2[2]);
    const std::int32_t drawn = Compute32BitRand();
    EXPECT_EQ(static_cast<std::uint32_t>(drawn), w19 + w2);
    EXPECT_EQ(gRandTable2[19], drawn);
    EXPECT_EQ(gRandIndexk2, 19);
    // The next goes one word down, with the word three above it.
    const auto w18 = static_cast<std::uint32_t>(gRandTable2[18]);
    const auto w1 = static_cast<std::uint32_t>(gRandTable2[1]);
    EXPECT_EQ(static_cast<std::uint32_t>(Compute32BitRand()), w18 + w1);
}

// Rand2 reads from the precomputed table, so a new seed shows in its results once the table has
// been computed again.
TEST(EffectsRandom, TableRepeatsAfter128DrawsAndSameSeedRepeats)
{
    SetSeed2(99);
    PreComputeRand32Table();
    std::int32_t first[kPreComputedTableSize];
    for (std::int32_t& word : first)
        word = Rand2();
    EXPECT_EQ(Rand2(), first[0]);
    EXPECT_EQ(Rand2(), first[1]);
    SetSeed2(99);
    PreComputeRand32Table();
    for (std::int32_t word : first)
        ASSERT_EQ(Rand2(), word);
}

// A table is the next 128 lagged draws, from wherever the generator stood,
// and leaves the generator where those draws would.
TEST(EffectsRandom, ATableHoldsTheNextLaggedDrawsFromAnyIndex)
{
    // The index falls by one per draw from 20, so these counts cover a fresh generator, one step
    // in, index 1, index 0 and a state past the wrap.
    for (const int drawnBefore : {0, 1, 19, 20, 37})
    {
        SetSeed2(4321);
        for (int i = 0; i < drawnBefore; ++i)
            Compute32BitRand();
        // The table and the index are the state that lagged draws change; both are saved so that
        // the same draws can be made twice, singly and as a table.
        std::int32_t table2[kRandTable2Size];
        std::copy(std::begin(gRandTable2), std::end(gRandTable2), table2);
        const std::int32_t index = gRandIndexk2;
        // The extra word checks that the generator carries on correctly after the table is filled.
        std::int32_t expected[kPreComputedTableSize + 1];
        for (std::int32_t& word : expected)
            word = Compute32BitRand();
        std::copy(std::begin(table2), std::end(table2), gRandTable2);
        gRandIndexk2 = index;
        PreComputeRand32Table();
        for (int i = 0; i < kPreComputedTableSize; ++i)
            ASSERT_EQ(gPrecomputedRand32Table[i], expected[i]) << drawnBefore << " drawn before, word " << i;
        EXPECT_EQ(Compute32BitRand(), expected[kPreComputedTableSize]) << drawnBefore << " drawn before";
    }
}

// The low 23 bits are divided by 2^23 and the higher bits ignored: 0x400000 is 4194304 / 8388608 =
// 0.5, and 0xFF800000 gives 0. Results reach 0 but stay below 1.
TEST(EffectsRandom, UnitFloatsFromTheLow23Bits)
{
    const struct
    {
        std::uint32_t word;
        float value;
    } cases[] = {{0, 0.0f}, {0x400000, 0.5f}, {0xFF800000, 0.0f}, {0x7FFFFF, 1.0f - 1.0f / 8388608.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(Uint32Rand2f(c.word), c.value) << std::hex << c.word;
}

TEST(EffectsMath, SinCosAtItsLandmarks)
{
    float s = 0.0f;
    float c = 0.0f;
    SinCosf(kPi / 2, s, c);
    EXPECT_NEAR(s, 1.0f, 1e-5f);
    EXPECT_NEAR(c, 0.0f, 1e-5f);
    SinCosf(-kPi / 4, s, c);
    // Looser than at the quarter turn, to leave room for interpolation between table entries.
    EXPECT_NEAR(s, -std::sin(kPi / 4), 2e-3f);
    EXPECT_NEAR(c, std::cos(kPi / 4), 2e-3f);
    SinCosf(0.0f, s, c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
    // Over several turns both ways, within the table's interpolation error.
    for (float a = -20.0f; a <= 20.0f; a += 0.0137f)
    {
        SinCosf(a, s, c);
        ASSERT_NEAR(s, std::sin(a), 1.5e-3f) << a;
        ASSERT_NEAR(c, std::cos(a), 1.5e-3f) << a;
    }
}

// An angle read from an emitter file can be anything: far out it still gives
// a sine and cosine on the unit circle, and a non-finite one gives NaN.
TEST(EffectsMath, SinCosOfAnglesFarOutOfRange)
{
    float s = 0.0f;
    float c = 0.0f;
    // Neighbouring floats near 1e10 are 1024 apart, many turns, so the test checks the length of
    // the result and not its direction.
    for (float a : {1.2e22f, -3.0e15f, 1.0e10f})
    {
        SinCosf(a, s, c);
        EXPECT_NEAR(s * s + c * c, 1.0f, 1e-2f) << a;
    }
    for (float a : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        SinCosf(a, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << a;
    }
}

// The matrix is filled with 7 first, so an element that is not written shows up. The first three
// rows must be replaced in all four columns, and the last row left alone.
TEST(EffectsMath, EulerAnglesZeroIsTheIdentityAndKeepTheTranslation)
{
    EMat4 m;
    for (auto& row : m.m)
        for (float& v : row)
            v = 7.0f;
    Mat4SetEulerAngles34(0.0f, 0.0f, 0.0f, m);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << r << c;
    }
    for (float v : m.m[3])
        EXPECT_EQ(v, 7.0f);
}

// Turning one angle at a time ties each sign to its own element; a swapped pair of angles or a
// transposed matrix would fail.
TEST(EffectsMath, EulerAnglesFollowTheirTable)
{
    EMat4 m;
    // a alone: sa = 1, ca = 0.
    Mat4SetEulerAngles34(kPi / 2, 0.0f, 0.0f, m);
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(m.m[0][2], -1.0f, 1e-5f);
    EXPECT_NEAR(m.m[2][0], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[1][1], 1.0f, 1e-5f);
    // b alone gives -sb at [2][1]; c alone sc at [0][1].
    Mat4SetEulerAngles34(0.0f, kPi / 2, 0.0f, m);
    EXPECT_NEAR(m.m[2][1], -1.0f, 1e-5f);
    Mat4SetEulerAngles34(0.0f, 0.0f, kPi / 2, m);
    EXPECT_NEAR(m.m[0][1], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[1][0], -1.0f, 1e-5f);
}

// Gives the base's virtual methods empty bodies so that its own state can be tested.
class PlainEffect : public Effect
{
public:
    using Effect::Effect;
    void Update(float, EVec3&) override {}
    void Render(ERC*) override {}
    void Stop() override {}
    bool Accept(EffectsVisitor&) override { return true; }
};

TEST(EffectBase, DefaultsAndParentTransform)
{
    Effect::ClientParams params;
    params.transform.Translate(EVec3(1.0f, 2.0f, 3.0f));
    params.orderValue = 4;
    PlainEffect effect(params);
    EXPECT_EQ(effect.GetEffectFlags(), 0xD04u);
    EXPECT_EQ(effect.GetParentTransform().m[3][1], 2.0f);
    EXPECT_EQ(effect.GetClientParams().orderValue, 4);

    EMat4 parent;
    parent.RotateZ(1.0f);
    parent.m[3][0] = 5.0f;
    // A value in the fourth column shows later that dropping the orientation resets the upper 3x3
    // part and nothing else.
    parent.m[0][3] = 0.25f;
    // Following the parent's orientation (the default) keeps it whole.
    effect.SetParentTransform(parent);
    EXPECT_EQ(effect.GetParentTransform().m[0][1], parent.m[0][1]);
    effect.SetEffectFlags(Effect::kFollowParentOrientation, false);
    // Set again after the flag change, because the flag decides what is kept when a transform is
    // stored.
    effect.SetParentTransform(parent);
    const EMat4& kept = effect.GetParentTransform();
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(kept.m[r][c], r == c ? 1.0f : 0.0f);
    }
    EXPECT_EQ(kept.m[3][0], 5.0f);
    EXPECT_EQ(kept.m[0][3], 0.25f);
    // A mask of several flags answers true when at least one is set: kActive is, kFinished is not.
    EXPECT_TRUE(effect.GetEffectFlag(Effect::kActive | Effect::kFinished));
    EXPECT_FALSE(effect.GetEffectFlag(Effect::kFinished));
}

} // namespace
