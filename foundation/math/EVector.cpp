/*
 * Defines the shared axis constants and the vector methods kept out of line: lengths, normalising,
 * blending and packing to bytes. Both packers go through one clamping conversion, so out-of-range
 * input saturates instead of wrapping.
 */
#include "foundation/math/EVector.h"

#include <cmath>

// Constant constructor arguments make these ready before any dynamic initialiser runs, so other
// globals may use them while being built.
const EVec3 _X_AXIS(1.0f, 0.0f, 0.0f);
const EVec3 _Y_AXIS(0.0f, 1.0f, 0.0f);
const EVec3 _Z_AXIS(0.0f, 0.0f, 1.0f);

const EVec4 EVec4::s_vZero(0.0f, 0.0f, 0.0f, 0.0f);
const EVec4 EVec4::s_vX(1.0f, 0.0f, 0.0f, 0.0f);
const EVec4 EVec4::s_vY(0.0f, 1.0f, 0.0f, 0.0f);
const EVec4 EVec4::s_vZ(0.0f, 0.0f, 1.0f, 0.0f);
const EVec4 EVec4::s_vW(0.0f, 0.0f, 0.0f, 1.0f);

namespace
{

// Float to integer conversion of a value outside the target's range is
// undefined, so clamp first; the negated comparisons send NaN to zero.
int ClampTruncate(float value, float low, float high)
{
    if (!(value > low))
        return value == value ? static_cast<int>(low) : 0;
    if (!(value < high))
        return static_cast<int>(high);
    return static_cast<int>(value);
}

} // namespace

float EVec3::Mag() const
{
    return std::sqrt(x * x + y * y + z * z);
}

EVec3& EVec3::Normalize()
{
    float length = Mag();
    if (length != 0.0f)
        *this *= 1.0f / length;
    return *this;
}

EVec3& EVec3::Blend(float t, const EVec3& a, const EVec3& b)
{
    // The sum is complete before it is assigned, so a or b may be this vector.
    return *this = a + (b - a) * t;
}

void EVec3::ToU8s(unsigned char out[3]) const
{
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned char>(ClampTruncate((*this)[i] * 255.0f, 0.0f, 255.0f));
}

void EVec3::ToS8s(signed char out[3]) const
{
    // The range is symmetric, so -128 is never written; 0.5 gives 63.5, stored as 63, which
    // FromS8s reads back as about 0.496.
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<signed char>(ClampTruncate((*this)[i] * 127.0f, -127.0f, 127.0f));
}

EVec3& EVec3::FromS8s(const signed char in[3])
{
    constexpr float kScale = 1.0f / 127.0f;
    x = in[0] * kScale;
    y = in[1] * kScale;
    z = in[2] * kScale;
    return *this;
}

float EVec4::Mag() const
{
    return FastSqrt(x * x + y * y + z * z + w * w);
}

EVec4& EVec4::Normalize()
{
    float length = Mag();
    if (length != 0.0f)
        *this /= length;
    return *this;
}
