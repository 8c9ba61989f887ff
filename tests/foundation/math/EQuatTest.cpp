#include "tests/foundation/math/MathTestUtil.h"

#include "foundation/math/EMat4.h"
#include "foundation/math/EQuat.h"
#include "foundation/math/EQuatArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

TEST(EQuat, ProductComposesInTheOrderOfTheMatrices)
{
    EQuat a(EVec3(0, 0.6f, 0.8f), 0.9f);
    EQuat b(_X_AXIS, -0.4f);
    EMat4 ma, mb, product;
    a.ToMat4(ma);
    b.ToMat4(mb);
    (a * b).ToMat4(product);
    EXPECT_TRUE(Near(product, ma * mb));
}

TEST(EQuat, MatchesTheAxisAngleMatrix)
{
    const EVec3 axis = EVec3(1, -2, 2) * (1.0f / 3.0f);
    EMat4 fromQuat, direct;
    EQuat(axis, 1.1f).ToMat4(fromQuat);
    EXPECT_TRUE(Near(fromQuat, direct.Rotate(axis, 1.1f)));
}

TEST(EQuat, EulerClosedFormMatchesTheProduct)
{
    for (EVec3 angles : {EVec3(0.3f, -0.7f, 1.9f), EVec3(2.5f, 0.1f, -1.2f), EVec3(0, 0, 3.0f)})
    {
        EQuat product, closed;
        product.Set(angles.x, angles.y, angles.z);
        closed.SetEuler(angles.x, angles.y, angles.z);
        EXPECT_TRUE(Near(product, closed)) << testing::PrintToString(angles);
    }
}

class FromMatrix : public testing::TestWithParam<EQuat>
{
};

// Half turns have a trace of -1 and take the branch of the largest diagonal.
TEST_P(FromMatrix, RecoversTheRotation)
{
    EMat4 m;
    GetParam().ToMat4(m);
    EQuat back;
    back.FromMat4(m);
    if (back.Dot(GetParam()) < 0.0f)
        back.Negate();
    EXPECT_TRUE(Near(back, GetParam(), 5e-3f));
}

INSTANTIATE_TEST_SUITE_P(Rotations, FromMatrix,
                         testing::Values(EQuat(), EQuat(EVec3(0, 0.6f, 0.8f), 0.9f), EQuat(_X_AXIS, kPi),
                                         EQuat(_Y_AXIS, kPi), EQuat(_Z_AXIS, kPi), EQuat(EVec3(0.6f, 0, 0.8f), 2.8f)));

TEST(EQuat, SlerpTakesTheShorterArc)
{
    EQuat q(EVec3(0, 0.6f, 0.8f), 0.9f);
    EQuat minusQ = q;
    minusQ.Negate();
    EQuat result;
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_TRUE(Near(result.Slerp(t, q, minusQ), q, 2e-3f)) << t;

    EXPECT_TRUE(Near(result.Slerp(0.25f, EQuat(), EQuat(_Z_AXIS, 2.0f)), EQuat(_Z_AXIS, 0.5f)));
    EXPECT_TRUE(Near(result.Scale(0.5f, EQuat(_Z_AXIS, 2.0f)), EQuat(_Z_AXIS, 1.0f)));
    // The far way round (more than a half turn) is taken the short way.
    EXPECT_TRUE(Near(result.Scale(0.5f, EQuat(_Z_AXIS, 1.5f * kPi)), EQuat(_Z_AXIS, -0.25f * kPi)));
}

// Along the arc within float rounding, for every angle the arc is taken for
// (up to a half turn between the two: a quarter turn of the half angle) and
// for fractions inside and outside [0, 1].
TEST(EQuat, SlerpFollowsTheArcToFloatPrecision)
{
    const EVec3 axis = EVec3(1, -2, 2) * (1.0f / 3.0f);
    for (float angle : {0.1f, 0.5f, 1.0f, 2.0f, 3.0f, 3.13f})
        for (float t : {0.01f, 0.25f, 0.5f, 0.9f, 0.99f, -0.5f, 1.5f})
        {
            const EQuat from(axis, 0.3f);
            const EQuat to = from * EQuat(axis, angle);
            EQuat result;
            result.Slerp(t, from, to);
            const EQuat expected = from * EQuat(axis, t * angle);
            EXPECT_TRUE(Near(result, expected, 1e-6f)) << angle << " " << t;
        }
}

TEST(EQuat, SlerpWithoutInversionStaysFiniteForOppositeQuaternions)
{
    EQuat q(_X_AXIS, 0.5f);
    EQuat minusQ = q;
    minusQ.Negate();
    EQuat result;
    result.SlerpNoInvert(0.3f, q, minusQ);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(result[i]));
}

TEST(EQuat, AxisAngleOfTheIdentityIsZeroAboutX)
{
    EVec3 axis;
    float angle = 1.0f;
    EQuat().ToAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, _X_AXIS);

    EQuat(_Y_AXIS, 1.2f).ToAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 1.2f, 1e-5f);
    EXPECT_TRUE(Near(axis, _Y_AXIS, 3e-3f));
}

} // namespace

// The controller blends a node's rotation in place: the inline arc blend
// writing over its first rotation gives what the member gives into a third.
TEST(EQuat, TheInlineArcBlendMayWriteOverItsFirstRotation)
{
    const EQuat from(_Z_AXIS, 0.3f);
    const struct
    {
        const char* name;
        EQuat to;
        float t;
    } kCases[] = {
        {"arc", EQuat(_X_AXIS, 1.2f), 0.35f},
        {"far side", EQuat(_X_AXIS, 1.2f) * -1.0f, 0.6f},
        {"nearly equal", EQuat(_Z_AXIS, 0.301f), 0.5f},
        {"whole way", EQuat(_Y_AXIS, 2.0f) * -1.0f, 1.0f},
        {"none of the way", EQuat(_Y_AXIS, 2.0f), 0.0f},
    };
    for (const auto& c : kCases)
    {
        EQuat expected;
        expected.Slerp(c.t, from, c.to);
        EQuat inPlace = from;
        EQuatArc::Slerp(inPlace, c.t, inPlace, c.to);
        EXPECT_EQ(inPlace, expected) << c.name;
    }
}
