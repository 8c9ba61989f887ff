/*
 * Checks the matrix type against the row-vector convention: a point stands on the left, the left
 * factor of a product acts first, and row 3 holds the translation. Most groups are tables whose
 * rows carry small functions that build or edit a matrix, so one test body serves many methods.
 * In-place edits are compared with full products, inverses with the identity, and cameras and
 * projections with points whose images are known. Comparisons go through Near with a tolerance,
 * and a tolerance of zero is used where two results must be equal.
 */
#include "tests/foundation/math/MathTestUtil.h"

#include "foundation/math/EMat4.h"
#include "foundation/math/EMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

// A transform with rotation, non-uniform scale and translation, so that no
// row or column is trivial.
EMat4 GenericAffine()
{
    // Scale acts first, then rotation, then translation. The edits below do not commute with this
    // mix, so an edit applied on the wrong side gives a different matrix.
    EMat4 scale, rotation, translation;
    scale.Scale({2.0f, 0.5f, 3.0f});
    // The axis must have unit length: (1, 2, 2) has length 3, hence the division.
    rotation.Rotate(EVec3(1.0f, 2.0f, 2.0f) * (1.0f / 3.0f), 0.7f);
    translation.Translate({4.0f, -5.0f, 6.0f});
    return scale * rotation * translation;
}

// --- rotations -------------------------------------------------------------

struct AxisCase
{
    const char* name;
    // Fills in the matrix under test; the test body passes a newly made one.
    std::function<void(EMat4&)> build;
    EVec3 from;
    EVec3 to;
    friend void PrintTo(const AxisCase& row, std::ostream* os) { *os << row.name; }
};

class RightHandRule : public testing::TestWithParam<AxisCase>
{
};

// The turns run in the cycle x to y, y to z, z to x, each about the remaining axis. A transposed
// matrix or a flipped angle would land on the negative axis instead.
TEST_P(RightHandRule, QuarterTurnMapsOneAxisOntoTheNext)
{
    EMat4 m;
    GetParam().build(m);
    EXPECT_TRUE(Near(GetParam().from * m, GetParam().to));
}

// The last row is no rotation: it moves the origin, which shows that translation reaches a point
// multiplied from the left.
INSTANTIATE_TEST_SUITE_P(
    Rotations, RightHandRule,
    testing::Values(AxisCase{"RotateX", [](EMat4& m) { m.RotateX(kPi / 2); }, _Y_AXIS, _Z_AXIS},
                    AxisCase{"RotateY", [](EMat4& m) { m.RotateY(kPi / 2); }, _Z_AXIS, _X_AXIS},
                    AxisCase{"RotateZ", [](EMat4& m) { m.RotateZ(kPi / 2); }, _X_AXIS, _Y_AXIS},
                    AxisCase{"RotateAboutX", [](EMat4& m) { m.Rotate(_X_AXIS, kPi / 2); }, _Y_AXIS, _Z_AXIS},
                    AxisCase{"RotateAboutY", [](EMat4& m) { m.Rotate(_Y_AXIS, kPi / 2); }, _Z_AXIS, _X_AXIS},
                    AxisCase{"RotateAboutZ", [](EMat4& m) { m.Rotate(_Z_AXIS, kPi / 2); }, _X_AXIS, _Y_AXIS},
                    AxisCase{"QuaternionAboutZ", [](EMat4& m) { EQuat(_Z_AXIS, kPi / 2).ToMat4(m); }, _X_AXIS, _Y_AXIS},
                    AxisCase{"Translate",
                             [](EMat4& m) {
                                 m.Translate({1, 2, 3});
                             },
                             {},
                             {1, 2, 3}}),
    [](const testing::TestParamInfo<AxisCase>& row) { return row.param.name; });

// At 0.7 neither sine nor cosine is 0 or 1, so wrong entries that a quarter turn would hide show
// up here.
TEST(EMat4, AxisAngleRotationAgreesWithThePrincipalRotations)
{
    EMat4 a, b;
    EXPECT_TRUE(Near(a.Rotate(_X_AXIS, 0.7f), b.RotateX(0.7f)));
    EXPECT_TRUE(Near(a.Rotate(_Y_AXIS, 0.7f), b.RotateY(0.7f)));
    EXPECT_TRUE(Near(a.Rotate(_Z_AXIS, 0.7f), b.RotateZ(0.7f)));
}

// Rotating first takes x to y and then adds 10, giving (10, 1, 0). Translating first makes (11, 0,
// 0), which the turn carries to (0, 11, 0).
TEST(EMat4, ProductAppliesTheLeftMatrixFirst)
{
    EMat4 rotate, translate;
    rotate.RotateZ(kPi / 2);
    translate.Translate({10, 0, 0});
    EXPECT_TRUE(Near(_X_AXIS * (rotate * translate), {10, 1, 0}));
    EXPECT_TRUE(Near(_X_AXIS * (translate * rotate), {0, 11, 0}));

    EMat4 product = rotate;
    product.Mult4x4(product, translate);
    EXPECT_TRUE(Near(product, rotate * translate)) << "the product may overwrite an operand";
}

// --- editing in place ------------------------------------------------------

struct EditCase
{
    const char* name;
    std::function<void(EMat4&)> edit;
    std::function<void(EMat4&)> build; // the transform the edit composes
    // True expects t * m, where the edit acts before the existing transform; false expects m * t,
    // where it acts after.
    bool pre;
    friend void PrintTo(const EditCase& row, std::ostream* os) { *os << row.name; }
};

class InPlaceEdit : public testing::TestWithParam<EditCase>
{
};

// The expected product is formed before the edit runs, because the edit overwrites m.
TEST_P(InPlaceEdit, EqualsTheProductOnTheNamedSide)
{
    const EditCase& row = GetParam();
    EMat4 m = GenericAffine();
    EMat4 t;
    row.build(t);
    EMat4 expected = row.pre ? t * m : m * t;
    row.edit(m);
    EXPECT_TRUE(Near(m, expected, 1e-4f));
}

// Three different factors, one of them negative, so that swapped axes or a lost sign change the
// result.
const EVec3 kV(2.0f, -3.0f, 0.5f);

INSTANTIATE_TEST_SUITE_P(
    Edits, InPlaceEdit,
    testing::Values(
        EditCase{"PreScaleVector", [](EMat4& m) { m.PreScale(kV); }, [](EMat4& out) { out.Scale(kV); }, true},
        EditCase{"PreScaleUniform", [](EMat4& m) { m.PreScale(1.5f); },
                 [](EMat4& out) {
                     out.Scale({1.5, 1.5, 1.5});
                 },
                 true},
        EditCase{"PostScaleVector", [](EMat4& m) { m.PostScale(kV); }, [](EMat4& out) { out.Scale(kV); }, false},
        EditCase{"PostScaleUniform", [](EMat4& m) { m.PostScale(1.5f); },
                 [](EMat4& out) {
                     out.Scale({1.5, 1.5, 1.5});
                 },
                 false},
        EditCase{"PreTranslate", [](EMat4& m) { m.PreTranslate(kV); }, [](EMat4& out) { out.Translate(kV); }, true},
        EditCase{"PostTranslate", [](EMat4& m) { m.PostTranslate(kV); }, [](EMat4& out) { out.Translate(kV); }, false},
        EditCase{"PreRotateX", [](EMat4& m) { m.PreRotateX(0.4f); }, [](EMat4& out) { out.RotateX(0.4f); }, true},
        EditCase{"PreRotateZ", [](EMat4& m) { m.PreRotateZ(0.4f); }, [](EMat4& out) { out.RotateZ(0.4f); }, true},
        EditCase{"PostRotateX", [](EMat4& m) { m.PostRotateX(0.4f); }, [](EMat4& out) { out.RotateX(0.4f); }, false},
        EditCase{"PostRotateY", [](EMat4& m) { m.PostRotateY(0.4f); }, [](EMat4& out) { out.RotateY(0.4f); }, false},
        EditCase{"PostRotateZ", [](EMat4& m) { m.PostRotateZ(0.4f); }, [](EMat4& out) { out.RotateZ(0.4f); }, false}),
    [](const testing::TestParamInfo<EditCase>& row) { return row.param.name; });

// The move happens in the space before the scale, so (1, 2, 3) is doubled on its way into row 3.
// PostTranslate would have stored it as given.
TEST(EMat4, PreTranslateAfterScaleMovesByTheScaledVector)
{
    EMat4 m;
    m.Scale({2, 2, 2}).PreTranslate({1, 2, 3});
    EXPECT_TRUE(Near(m.GetRow(3), {2, 4, 6}));
}

// --- inversion -------------------------------------------------------------

TEST(EMat4, AffineInverseUndoesTheTransform)
{
    EMat4 m = GenericAffine();
    EMat4 inverse;
    ASSERT_TRUE(inverse.Invert(m));
    // Checked on both sides, since the product with the inverse must be the identity in either
    // order.
    EXPECT_TRUE(Near(m * inverse, EMat4(), 1e-5f));
    EXPECT_TRUE(Near(inverse * m, EMat4(), 1e-5f));
    // Exact on purpose: the last column of an affine inverse must be 0, 0, 0, 1 without rounding
    // error.
    EXPECT_EQ(inverse.m[0][3], 0.0f);
    EXPECT_EQ(inverse.m[3][3], 1.0f);

    EMat4 inPlace = m;
    ASSERT_TRUE(inPlace.Invert());
    // Zero tolerance: inverting in place must give the same values as inverting into another
    // matrix.
    EXPECT_TRUE(Near(inPlace, inverse, 0.0f));
}

TEST(EMat4, SingularInverseFailsAndLeavesTheTargetAlone)
{
    EMat4 singular = GenericAffine();
    // With column 1 cleared, each point ends at y = 0, so the determinant is 0 and no inverse
    // exists.
    singular.SetColumn(1, {});
    EMat4 target;
    target.Translate({7, 8, 9});
    EMat4 before = target;
    EXPECT_FALSE(target.Invert(singular));
    // A failed inversion must be noticed before anything is written, or the caller would be left
    // with half a matrix.
    EXPECT_TRUE(Near(target, before, 0.0f));
    EXPECT_FALSE(singular.Invert());
}

struct GeneralInverseCase
{
    const char* name;
    int n;
    // Row by row, with the first n * n entries in use: OneByOne needs one, the 3 by 3 cases all
    // nine.
    float values[9];
    bool invertible;
    friend void PrintTo(const GeneralInverseCase& row, std::ostream* os) { *os << row.name; }
};

class MatrixInvertCases : public testing::TestWithParam<GeneralInverseCase>
{
};

// MatrixInvert takes an array of row pointers and writes the inverse over its input, so the check
// multiplies the untouched row.values by a. For a singular matrix just the return value 0 is
// checked, not what is left in a.
TEST_P(MatrixInvertCases, InvertsOrReportsSingular)
{
    const GeneralInverseCase& row = GetParam();
    float a[3][3];
    float* rows[3] = {a[0], a[1], a[2]};
    for (int i = 0; i < row.n * row.n; ++i)
        a[i / row.n][i % row.n] = row.values[i];
    int result = MatrixInvert(rows, row.n);
    ASSERT_EQ(result, row.invertible ? 1 : 0);
    if (!row.invertible)
        return;
    for (int r = 0; r < row.n; ++r)
    {
        for (int c = 0; c < row.n; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < row.n; ++k)
                sum += row.values[r * row.n + k] * a[k][c];
            EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
        }
    }
}

// ZeroDiagonalNeedsPivoting has determinant -2 but a 0 in its first pivot place, so rows must be
// exchanged. In DependentRows the second row is twice the first.
INSTANTIATE_TEST_SUITE_P(Matrices, MatrixInvertCases,
                         testing::Values(GeneralInverseCase{"General", 3, {2, -1, 0, -1, 2, -1, 0, -1, 2}, true},
                                         GeneralInverseCase{
                                             "ZeroDiagonalNeedsPivoting", 3, {0, 1, 2, 1, 0, 3, 4, -3, 8}, true},
                                         GeneralInverseCase{"Permutation", 3, {0, 0, 1, 1, 0, 0, 0, 1, 0}, true},
                                         GeneralInverseCase{"OneByOne", 1, {4}, true},
                                         GeneralInverseCase{"DependentRows", 3, {1, 2, 3, 2, 4, 6, 1, 0, 1}, false},
                                         GeneralInverseCase{"ZeroMatrix", 2, {0, 0, 0, 0}, false}),
                         [](const testing::TestParamInfo<GeneralInverseCase>& row) { return row.param.name; });

TEST(MatrixInvert, RefusesOrdersOutsideItsTable)
{
    float value = 1.0f;
    float* rows[1] = {&value};
    EXPECT_EQ(MatrixInvert(rows, 0), 0);
    // There is just one row pointer here, so the order has to be refused before any row is read.
    EXPECT_EQ(MatrixInvert(rows, 257), 0);
    EXPECT_EQ(MatrixInvert(nullptr, 1), 0);
}

// --- cameras ---------------------------------------------------------------

TEST(EMat4, LookAtPutsTheTargetDownMinusZ)
{
    // The eye is 13 from the target, as 9 + 16 + 144 = 169, which is why the target lands at z =
    // -13.
    const EVec3 eye(3, 4, 12), target(0, 0, 0), up(0, 1, 0);
    EMat4 view;
    view.LookAt(eye, target, up);
    EXPECT_TRUE(Near(eye * view, {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(target * view, {0, 0, -13}, 1e-4f));
    // Up stays up: a point above the target is above the view axis.
    EXPECT_GT(((target + up) * view).y, 0.0f);

    // LookAtPos builds the opposite mapping, camera to world, so its product with the view is the
    // identity.
    EMat4 cameraToWorld;
    cameraToWorld.LookAtPos(eye, target, up);
    EXPECT_TRUE(Near(cameraToWorld * view, EMat4(), 1e-5f));

    EVec3 eyeBack, targetBack, upBack;
    cameraToWorld.GetLookAtPos(eyeBack, targetBack, upBack);
    EXPECT_TRUE(Near(eyeBack, eye));
    // The matrix does not keep the distance to the target, so the point read back lies one unit
    // from the eye along the line of sight.
    EXPECT_TRUE(Near(targetBack, eye + (target - eye).Normalize(), 1e-5f));
    // The recovered up is perpendicular to the line of sight, not the vector passed in. The view
    // slopes down by 4 in 13, leaving a dot product of about 0.95.
    EXPECT_GT(upBack * up, 0.9f);
}

struct DepthCase
{
    const char* name;
    std::function<void(EMat4&)> build;
    EVec4 point;
    EVec3 expected; // after the divide by w
    friend void PrintTo(const DepthCase& row, std::ostream* os) { *os << row.name; }
};

class ProjectionRange : public testing::TestWithParam<DepthCase>
{
};

// Depth after the divide runs from -1 at the near plane to 0 at the far plane, not to 1. The
// camera looks down minus z, so visible points have negative z.
TEST_P(ProjectionRange, MapsTheFrustumOntoTheConsoleRange)
{
    EMat4 m;
    GetParam().build(m);
    EVec4 clip = GetParam().point * m;
    ASSERT_NE(clip.w, 0.0f);
    EXPECT_TRUE(Near(clip.XYZ() * (1.0f / clip.w), GetParam().expected, 1e-4f));
}

// A 90-degree vertical field makes the frustum's top at depth d lie at y = d.
const auto kPerspective = [](EMat4& m) { m.Projection(90.0f, 2.0f, 1.0f, 100.0f); };
// Depth is linear here: z = -1 gives -1 and z = -11 gives 0.
const auto kOrtho = [](EMat4& m) { m.Ortho(-4, 4, -2, 2, 1, 11); };

// At depth 10 the perspective frustum reaches y = 10 and, with aspect 2, x = 20. Its depth is 1/99
// - (100/99)/10 = -0.0909, already close to the far value.
INSTANTIATE_TEST_SUITE_P(
    Depths, ProjectionRange,
    testing::Values(DepthCase{"PerspectiveNearIsMinusOne", kPerspective, {0, 0, -1, 1}, {0, 0, -1}},
                    DepthCase{"PerspectiveFarIsZero", kPerspective, {0, 0, -100, 1}, {0, 0, 0}},
                    DepthCase{"PerspectiveTopRightCorner", kPerspective, {20, 10, -10, 1}, {1, 1, -0.0909091f}},
                    DepthCase{"OrthoNearIsMinusOne", kOrtho, {4, 2, -1, 1}, {1, 1, -1}},
                    DepthCase{"OrthoFarIsZero", kOrtho, {-4, -2, -11, 1}, {-1, -1, 0}}),
    [](const testing::TestParamInfo<DepthCase>& row) { return row.param.name; });

// The fraction scales the angle between the two directions: half of the quarter turn from x to y
// leaves x at 45 degrees. Each call replaces what m held.
TEST(EMat4, LookAtDirectTurnsByTheFraction)
{
    EMat4 m;
    m.LookAtDirect(_X_AXIS, _Y_AXIS, 1.0f);
    EXPECT_TRUE(Near(_X_AXIS * m, _Y_AXIS));
    m.LookAtDirect(_X_AXIS, _Y_AXIS, 0.5f);
    EXPECT_TRUE(Near(_X_AXIS * m, EVec3(1, 1, 0) * (1.0f / std::sqrt(2.0f))));
    // Equal directions have no axis; the turn is zero about the fallback.
    m.LookAtDirect(_Z_AXIS, _Z_AXIS, 1.0f);
    EXPECT_TRUE(Near(m, EMat4()));
}

struct HprCase
{
    const char* name;
    std::function<void(EMat4&)> build;
    float heading, pitch, roll;
    friend void PrintTo(const HprCase& row, std::ostream* os) { *os << row.name; }
};

class HeadingPitchRoll : public testing::TestWithParam<HprCase>
{
};

// Heading turns about y, pitch about x and roll about z. With a single rotation the other two
// angles must come back as 0.
TEST_P(HeadingPitchRoll, ReadsBackTheSingleRotation)
{
    EMat4 m;
    GetParam().build(m);
    float h, p, r;
    m.GetHPR(h, p, r);
    EXPECT_NEAR(h, GetParam().heading, 1e-5f);
    EXPECT_NEAR(p, GetParam().pitch, 1e-5f);
    EXPECT_NEAR(r, GetParam().roll, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Angles, HeadingPitchRoll,
                         testing::Values(HprCase{"Heading", [](EMat4& m) { m.RotateY(0.6f); }, 0.6f, 0, 0},
                                         HprCase{"Pitch", [](EMat4& m) { m.RotateX(0.6f); }, 0, 0.6f, 0},
                                         HprCase{"Roll", [](EMat4& m) { m.RotateZ(0.6f); }, 0, 0, 0.6f}),
                         [](const testing::TestParamInfo<HprCase>& row) { return row.param.name; });

// Halfway, the angle is (0.2 + 1.0) / 2 = 0.6 and the translation (2, 1, 0). The quaternion blend
// is held to a looser tolerance than the Euler blend at its ends.
TEST(EMat4, BlendsBetweenTwoTransforms)
{
    EMat4 a, b, expected, blended;
    a.RotateZ(0.2f).PostTranslate({0, 0, 0});
    b.RotateZ(1.0f).PostTranslate({4, 2, 0});
    expected.RotateZ(0.6f).PostTranslate({2, 1, 0});
    EXPECT_TRUE(Near(blended.BlendQuat(0.5f, a, b), expected, 2e-3f));
    EXPECT_TRUE(Near(blended.BlendQuat(0.0f, a, b), a, 2e-3f));
    EXPECT_TRUE(Near(blended.BlendEuler(0.0f, a, b), a, 1e-5f));
    EXPECT_TRUE(Near(blended.BlendEuler(1.0f, a, b), b, 1e-5f));
    EXPECT_TRUE(Near(blended.BlendEuler(0.5f, a, b).GetRow(3), {2, 1, 0}));
}

// A turn about z has no part about x, so the second answer must be 0 and not a share of the 0.8.
TEST(EMat4, ExtractsTheRotationAboutAnAxis)
{
    EMat4 m;
    m.RotateZ(0.8f);
    EXPECT_NEAR(m.ExtractAxisRotation(_Z_AXIS), 0.8f, 2e-3f);
    EXPECT_NEAR(m.ExtractAxisRotation(_X_AXIS), 0.0f, 1e-6f);
}

} // namespace
