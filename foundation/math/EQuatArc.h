// The arc blend of two rotations, inline, its rotations by reference. The
// animation controller's pose mixing runs it for every node of every fading
// track each frame, where a call that copies its second rotation in and out
// of registers cost a good part of the time; EQuat::Slerp is this routine.
#pragma once

#include "foundation/math/EMath.h"
#include "foundation/math/EQuat.h"

#include <cmath>

namespace EQuatArc
{

// acos on [0, 1], within 2e-8 of the true angle before float rounding. The
// blend of two poses takes one a node; the polynomial is summed in pairs so
// that its steps overlap rather than wait on one another.
inline float ArcCosOfPositive(float x)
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
inline void SinCosOfQuarterTurn(float a, float& sine, float& cosine)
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

// `out` = the blend t of the way from a to b along the shorter arc (b taken
// negated when it lies on the far side). `out` may be a or b.
inline void Slerp(EQuat& out, float t, const EQuat& a, const EQuat& b)
{
    float d = a.Dot(b);
    float side = 1.0f;
    if (d < 0.0f)
    {
        side = -1.0f;
        d = -d;
    }
    if (t == 0.0f)
    {
        out = a;
        return;
    }
    if (t == 1.0f)
    {
        out = b * side;
        return;
    }
    if (d >= 0.999f)
    {
        const EQuat to = b * side;
        out.LinearBlend(t, a, to);
        return;
    }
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
    const float sbSide = sb * side;
    out = EQuat(a.x * sa + b.x * sbSide, a.y * sa + b.y * sbSide, a.z * sa + b.z * sbSide, a.w * sa + b.w * sbSide);
}

} // namespace EQuatArc
