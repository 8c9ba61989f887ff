/*
 * Pins the number sequence: from seed 1 the seed becomes 1103527594, whose upper 16 bits, 16838,
 * over 32768 give the result.
 */
#include "foundation/math/EMath.h"

#include <gtest/gtest.h>

namespace
{

TEST(Rndf, FollowsTheEngineSequence)
{
    // The seed is shared state, so it is put back at the end.
    unsigned int saved = GetRndfSeed();
    SetRndfSeed(1);
    EXPECT_EQ(Rndf(), 16838.0f / 32768.0f);
    EXPECT_EQ(GetRndfSeed(), 1103527594u);
    SetRndfSeed(1);
    EXPECT_EQ(SignedRndf(), 2.0f * (16838.0f / 32768.0f) - 1.0f);
    for (int i = 0; i < 1000; ++i)
    {
        float value = Rndf();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
    SetRndfSeed(saved);
}

} // namespace
