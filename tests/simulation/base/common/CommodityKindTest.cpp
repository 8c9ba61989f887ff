/*
 * Pins how commodity kinds are numbered. A kind is a 32-bit value whose high byte separates
 * motives (0x01), traits (0x11) and skills (0x10), and GetIndex maps the three ranges onto one run
 * of flat indices. The tests check both ends of each range, the conversion from old numbers, and
 * the increment that lets a loop walk across the gaps between ranges.
 */
#include "simulation/base/common/CommodityKind.h"

#include <gtest/gtest.h>

using namespace Simulation;

namespace
{

struct KindCase
{
    const char* name;
    unsigned int kind;
    bool motive;
    bool trait;
    bool skill;
    int index;
};

class Kinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(Kinds, ClassifyAndIndex)
{
    const KindCase& c = GetParam();
    const auto kind = static_cast<CommodityKind>(c.kind);
    EXPECT_EQ(IsMotive(kind), c.motive);
    EXPECT_EQ(IsTrait(kind), c.trait);
    EXPECT_EQ(IsSkill(kind), c.skill);
    EXPECT_EQ(IsValidCommodity(kind), c.motive || c.trait || c.skill);
    EXPECT_EQ(GetIndex(kind), c.index);
}

// Motives take flat indices 0 to 23, traits 24 to 76 and skills 77 to 89: the last trait is 24 +
// 0x34 = 76. Traits come before skills although their values are higher. An invalid kind comes
// back unchanged, so 0 gives the same index as the first motive, and callers must check validity
// separately.
INSTANTIATE_TEST_SUITE_P(RangeEnds, Kinds,
                         testing::Values(KindCase{"None", 0, false, false, false, 0},
                                         KindCase{"FirstMotive", 0x01000000, true, false, false, 0},
                                         KindCase{"LastMotive", 0x01000017, true, false, false, 23},
                                         KindCase{"PastMotives", 0x01000018, false, false, false, 0x01000018},
                                         KindCase{"FirstTrait", 0x11000000, false, true, false, 24},
                                         KindCase{"LastTrait", 0x11000034, false, true, false, 76},
                                         KindCase{"PastTraits", 0x11000035, false, false, false, 0x11000035},
                                         KindCase{"FirstSkill", 0x10000000, false, false, true, 77},
                                         KindCase{"LastSkill", 0x1000000C, false, false, true, 89},
                                         KindCase{"PastSkills", 0x1000000D, false, false, false, 0x1000000D},
                                         KindCase{"Stranger", 0x12345678, false, false, false, 0x12345678}),
                         [](const testing::TestParamInfo<KindCase>& row) { return row.param.name; });

TEST(CommodityKinds, OldNumbersAndUnavailableTraits)
{
    // A value that is already a motive passes through unchanged, while numbers without a
    // counterpart give 0.
    const struct
    {
        int old;
        unsigned int kind;
    } cases[] = {{14, 0x0100000B},         {15, 0x01000004}, {5, 0x01000002}, {9, 0x01000000},
                 {0x0100000B, 0x0100000B}, {6, 0},           {-1, 0},         {0x11000035, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetCommodityKindFromOldIndex(c.old), c.kind) << c.old;

    int unavailable = 0;
    // The loop ends only because incrementing the last trait, 0x11000034, lands on the first
    // skill, 0x10000000. A comparison with < would not run at all, as the first skill has the
    // lower value.
    for (CommodityKind kind = kFirstTrait; kind != kFirstSkill; ++kind)
        unavailable += IsTraitUnavailable(kind) ? 1 : 0;
    EXPECT_EQ(unavailable, 5);
    EXPECT_TRUE(IsTraitUnavailable(static_cast<CommodityKind>(0x1100001C)));
    // The low bits of an unavailable trait on a motive mean nothing.
    EXPECT_FALSE(IsTraitUnavailable(static_cast<CommodityKind>(0x01000010)));
    EXPECT_TRUE(IsBabyMotive(static_cast<CommodityKind>(0x01000011)));
    EXPECT_FALSE(IsBabyMotive(static_cast<CommodityKind>(0x01000015)));
}

TEST(CommodityKinds, IncrementJumpsFromMotivesToTraitsToSkills)
{
    const struct
    {
        unsigned int from;
        unsigned int to;
    } cases[] = {{0x01000017, 0x11000000}, {0x11000034, 0x10000000}, {0x01000004, 0x01000005}};
    for (const auto& c : cases)
    {
        auto kind = static_cast<CommodityKind>(c.from);
        EXPECT_EQ(++kind, c.to) << std::hex << c.from;
    }
    // A walk of the whole space visits every flat index once, but skill 12.
    bool seen[kFlatIndexCount] = {};
    int visited = 0;
    // The last commodity serves as the end marker and is not visited itself: 24 motives, 53 traits
    // and 12 skills make 89 steps.
    for (CommodityKind kind = GetFirstCommodity(); kind != GetLastCommodity(); ++kind)
    {
        // This must stop the test before the array is indexed, since GetIndex returns an invalid
        // kind's raw value, far beyond the end of seen.
        ASSERT_TRUE(IsValidCommodity(kind));
        EXPECT_FALSE(seen[GetIndex(kind)]);
        seen[GetIndex(kind)] = true;
        ++visited;
    }
    EXPECT_EQ(visited, kFlatIndexCount - 1);
    EXPECT_FALSE(seen[GetIndex(kLastSkill)]);
}

} // namespace
