/*
 * Checks that FastSqrt stays within 0.2 percent of std::sqrt from 1e-6 to 1e12, and that
 * normalising a zero vector or quaternion yields the default-constructed value rather than NaN.
 */
#include "foundation/math/EMat4.h"
#include "foundation/math/EMath.h"
#include "foundation/math/EQuat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(FastRoot, StaysWithinTheEstimateAndHandlesZero)
{
    for (float value : {1e-6f, 0.25f, 2.0f, 12345.0f, 1e12f})
        EXPECT_NEAR(FastSqrt(value) / std::sqrt(value), 1.0f, 2e-3f) << value;
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    EXPECT_NEAR(EVec4(3, 4, 0, 0).Mag(), 5.0f, 1e-2f);

    EVec4 zero;
    EXPECT_EQ(zero.Normalize(), EVec4());
    EQuat nothing(0, 0, 0, 0);
    EXPECT_EQ(nothing.Normalize(), EQuat());
    EVec3 zero3;
    EXPECT_EQ(zero3.Normalize(), EVec3());
}

} // namespace
