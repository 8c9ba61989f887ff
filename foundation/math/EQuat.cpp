/*
 * Builds rotations from an axis and angle, three angles or a matrix, converts them back, and
 * blends between them. Conversions out of a quaternion take it as unit length and do not normalise
 * it first. Products read left to right in the order the turns are applied. The blends flip b onto
 * the shorter arc, except SlerpNoInvert, which keeps the signs it is given.
 */
#include "foundation/math/EQuat.h"

#include "foundation/math/EMat4.h"
#include "foundation/math/EQuatArc.h"

#include <algorithm>
#include <cmath>

namespace
{

// acos of a dot product that rounding may have pushed just past ±1.
float SafeAcos(float value)
{
    return std::acos(std::clamp(value, -1.0f, 1.0f));
}

} // namespace

EQuat& EQuat::Set(const EVec3& axis, float angle)
{
    // Half the angle goes in because a quaternion acts twice on what it turns: a half turn about z
    // gives (0, 0, 1, 0).
    float s;
    float c;
    SinCos(angle * 0.5f, s, c);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = c;
    return *this;
}

EQuat& EQuat::Set(float a, float b, float c)
{
    return *this = EQuat(_X_AXIS, a) * EQuat(_Y_AXIS, b) * EQuat(_Z_AXIS, c);
}

EQuat& EQuat::SetEuler(float a, float b, float c)
{
    float sa, ca, sb, cb, sc, cc;
    SinCos(a * 0.5f, sa, ca);
    SinCos(b * 0.5f, sb, cb);
    SinCos(c * 0.5f, sc, cc);
    x = cc * sa * cb - sc * ca * sb;
    y = cc * ca * sb + sc * sa * cb;
    z = sc * ca * cb - cc * sa * sb;
    w = cc * ca * cb + sc * sa * sb;
    return *this;
}

EQuat EQuat::operator*(const EQuat& o) const
{
    // The Hamilton product other ⊗ this.
    return {o.x * w + o.y * z + o.w * x - o.z * y, o.y * w + o.z * x + o.w * y - o.x * z,
            o.z * w + o.w * z + o.x * y - o.y * x, o.w * w - o.x * x - o.y * y - o.z * z};
}

void EQuat::ToMat4(EMat4& out) const
{
    out.m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    out.m[0][1] = 2.0f * x * y + 2.0f * z * w;
    out.m[0][2] = 2.0f * x * z - 2.0f * y * w;
    out.m[0][3] = 0.0f;
    out.m[1][0] = 2.0f * x * y - 2.0f * z * w;
    out.m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    out.m[1][2] = 2.0f * y * z + 2.0f * x * w;
    out.m[1][3] = 0.0f;
    out.m[2][0] = 2.0f * x * z + 2.0f * y * w;
    out.m[2][1] = 2.0f * y * z - 2.0f * x * w;
    out.m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    out.m[2][3] = 0.0f;
    out.m[3][0] = 0.0f;
    out.m[3][1] = 0.0f;
    out.m[3][2] = 0.0f;
    out.m[3][3] = 1.0f;
}

EQuat& EQuat::FromMat4(const EMat4& matrix)
{
    const auto& m = matrix.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    // For a rotation the trace is 4w² - 1, so here w is above one half and the divisor above 1. A
    // half turn about y has diagonal (-1, 1, -1) and trace -1: w is 0 and this branch would divide
    // by zero.
    if (trace > 0.0f)
    {
        float s = FastSqrt(trace + 1.0f);
        float k = 0.5f / s;
        w = s * 0.5f;
        x = (m[1][2] - m[2][1]) * k;
        y = (m[2][0] - m[0][2]) * k;
        z = (m[0][1] - m[1][0]) * k;
        return *this;
    }
    static constexpr int kNext[3] = {1, 2, 0};
    int i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    // Component i is the largest of x, y and z, at least one half in size here, so s stays clear
    // of zero. The cyclic order of j and k gives w its right sign.
    int j = kNext[i];
    int k = kNext[j];
    float s = FastSqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    float scale = 0.5f / s;
    (*this)[i] = s * 0.5f;
    w = (m[j][k] - m[k][j]) * scale;
    (*this)[j] = (m[i][j] + m[j][i]) * scale;
    (*this)[k] = (m[i][k] + m[k][i]) * scale;
    return *this;
}

void EQuat::ToAxisAngle(EVec3& axis, float& angle) const
{
    float lengthSquared = x * x + y * y + z * z;
    if (lengthSquared < 0.0000005f)
    {
        angle = 0.0f;
        axis = _X_AXIS;
        return;
    }
    angle = 2.0f * SafeAcos(w);
    axis = EVec3(x, y, z) * (1.0f / FastSqrt(lengthSquared));
}

float EQuat::ExtractAxisRotation(const EVec3& axis) const
{
    EVec3 ownAxis;
    float angle;
    ToAxisAngle(ownAxis, angle);
    // Projects angle times axis onto the given axis: 90° about (0.6, 0.8, 0) asked about x gives
    // 54°.
    return (ownAxis * axis) * angle;
}

EQuat& EQuat::Slerp(float t, const EQuat& a, EQuat b)
{
    EQuatArc::Slerp(*this, t, a, b);
    return *this;
}

EQuat& EQuat::SlerpNoInvert(float t, const EQuat& a, const EQuat& b)
{
    if (t == 0.0f)
        return *this = a;
    if (t == 1.0f)
        return *this = b;
    float d = a.Dot(b);
    // Without the flip the two may be (nearly) opposite, where sin θ vanishes
    // and the arc formula divides by zero; blend linearly there as well.
    if (d >= 0.999f || d <= -0.999f)
        return LinearBlend(t, a, b);
    float theta = SafeAcos(d);
    float inverseSine = 1.0f / std::sin(theta);
    return *this = b * (std::sin(t * theta) * inverseSine) + a * (std::sin((1.0f - t) * theta) * inverseSine);
}

EQuat& EQuat::Scale(float t, const EQuat& q)
{
    if (t == 0.0f)
        return Id();
    if (t == 1.0f)
        return *this = q;
    // Half of a 270° turn comes out as 45° the other way, since its negative w makes Slerp flip
    // it.
    return Slerp(t, EQuat(), q);
}
