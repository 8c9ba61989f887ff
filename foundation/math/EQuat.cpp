#include "foundation/math/EQuat.h"

#include "foundation/math/EMat4.h"

#include <algorithm>
#include <cmath>

namespace
{

// acos of a dot product that rounding may have pushed just past ±1.
float SafeAcos(float value)
{
    return std::acos(std::clamp(value, -1.0f, 1.0f));
}

// acos on [0, 1], within 2e-8 of the true angle before float rounding. The
// blend of two poses takes one a node; the polynomial is summed in pairs so
// that its steps overlap rather than wait on one another.
float ArcCosOfPositive(float x)
{
    const float x2 = x * x;
    const float x4 = x2 * x2;
    const float p01 = 1.5707963050f - 0.2145988016f * x;
    const float p23 = 0.0889789874f - 0.0501743046f * x;
    const float p45 = 0.0308918810f - 0.0170881256f * x;
    const float p67 = 0.0066700901f - 0.0012624911f * x;
    const float p = (p01 + p23 * x2) + (p45 + p67 * x2) * x4;
    return std::sqrt(1.0f - x) * p;
}

// Sine and cosine on [0, π/2], within 1e-7 before float rounding, summed in
// pairs as above.
void SinCosOfQuarterTurn(float a, float& sine, float& cosine)
{
    const float a2 = a * a;
    const float a4 = a2 * a2;
    const float a8 = a4 * a4;
    // sin a / a = 1 - a²/3! + a⁴/5! - ... - a¹⁰/11!
    const float s01 = 1.0f - a2 * (1.0f / 6.0f);
    const float s23 = 1.0f / 120.0f - a2 * (1.0f / 5040.0f);
    const float s45 = 1.0f / 362880.0f - a2 * (1.0f / 39916800.0f);
    sine = a * ((s01 + s23 * a4) + s45 * a8);
    // cos a = 1 - a²/2! + ... + a¹²/12!
    const float c01 = 1.0f - a2 * 0.5f;
    const float c23 = 1.0f / 24.0f - a2 * (1.0f / 720.0f);
    const float c45 = 1.0f / 40320.0f - a2 * (1.0f / 3628800.0f);
    const float c6 = 1.0f / 479001600.0f;
    cosine = (c01 + c23 * a4) + (c45 + c6 * a4) * a8;
}

} // namespace

EQuat& EQuat::Set(const EVec3& axis, float angle)
{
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
    return (ownAxis * axis) * angle;
}

EQuat& EQuat::Slerp(float t, const EQuat& a, EQuat b)
{
    float d = a.Dot(b);
    if (d < 0.0f)
    {
        b.Negate();
        d = -d;
    }
    if (t == 0.0f)
        return *this = a;
    if (t == 1.0f)
        return *this = b;
    if (d >= 0.999f)
        return LinearBlend(t, a, b);
    // sin((1 - t)θ) = sin θ cos tθ - cos θ sin tθ, with cos θ = d and
    // sin θ = √(1 - d²): one angle, one root and one sine-cosine pair.
    // θ is at most a quarter turn, and so is tθ for a blend (t in [0, 1]).
    const float theta = ArcCosOfPositive(d);
    float sine;
    float cosine;
    if (t > 0.0f && t < 1.0f)
        SinCosOfQuarterTurn(t * theta, sine, cosine);
    else
        SinCos(t * theta, sine, cosine);
    const float sb = sine / std::sqrt(1.0f - d * d);
    const float sa = cosine - d * sb;
    const EQuat from = a;
    x = from.x * sa + b.x * sb;
    y = from.y * sa + b.y * sb;
    z = from.z * sa + b.z * sb;
    w = from.w * sa + b.w * sb;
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
    return Slerp(t, EQuat(), q);
}
