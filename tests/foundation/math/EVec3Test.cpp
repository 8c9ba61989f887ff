/*
 * Pins down the byte packing of vectors and the meaning of their operators.
 */
#include "tests/foundation/math/MathTestUtil.h"

#include "foundation/math/EMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Values are clamped, scaled by 127 or 255 and cut toward zero: 0.5 * 127 = 63.5 gives 63. NaN
// packs as 0.
TEST(EVec3, PacksIntoBytesWithClampAndTruncation)
{
    signed char s[3];
    EVec3(1, -1, 0.5f).ToS8s(s);
    EXPECT_EQ(s[0], 127);
    EXPECT_EQ(s[1], -127);
    EXPECT_EQ(s[2], 63);
    EVec3(4, -4, NAN).ToS8s(s);
    EXPECT_EQ(s[0], 127);
    EXPECT_EQ(s[1], -127);
    EXPECT_EQ(s[2], 0);

    unsigned char u[3];
    EVec3(1, 0.5f, -1).ToU8s(u);
    EXPECT_EQ(u[0], 255);
    EXPECT_EQ(u[1], 127);
    EXPECT_EQ(u[2], 0);
    EVec3(7, NAN, 0.999f).ToU8s(u);
    EXPECT_EQ(u[0], 255);
    EXPECT_EQ(u[1], 0);
    EXPECT_EQ(u[2], 254);

    const signed char packed[3] = {127, -127, 0};
    EXPECT_TRUE(Near(EVec3().FromS8s(packed), {1, -1, 0}));
}

// The slash is the cross product and the star the dot product; the four-component cross sets w to
// 1.
TEST(EVec3, CrossProductIsRightHanded)
{
    EXPECT_EQ(_X_AXIS / _Y_AXIS, _Z_AXIS);
    EXPECT_EQ(_Y_AXIS / _Z_AXIS, _X_AXIS);
    EXPECT_EQ((EVec4::s_vZ / EVec4::s_vX), EVec4(0, 1, 0, 1));
    EXPECT_EQ(EVec3(1, 2, 3) * EVec3(4, 5, 6), 32.0f);
}

} // namespace
