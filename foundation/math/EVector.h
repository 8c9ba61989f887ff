// Two-, three- and four-component float vectors. Vectors are row vectors:
// a point transforms as v × M (see EMat4).
#pragma once

#include "foundation/math/EMath.h"

// Two floats with value semantics, zero by default. As in the larger vectors, multiplying two of
// them gives a scalar, while multiplying by a float scales.
struct EVec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr EVec2() = default;
    constexpr EVec2(float ax, float ay) : x(ax), y(ay) {}

    // No range check: an index other than 0 reaches y. The larger vectors likewise send an
    // unmatched index to their last component.
    float& operator[](int i) { return i == 0 ? x : y; }
    const float& operator[](int i) const { return i == 0 ? x : y; }

    constexpr EVec2 operator+(const EVec2& o) const { return {x + o.x, y + o.y}; }
    constexpr EVec2 operator-(const EVec2& o) const { return {x - o.x, y - o.y}; }
    constexpr EVec2 operator-() const { return {-x, -y}; }
    constexpr EVec2 operator*(float s) const { return {x * s, y * s}; }
    // Dot product.
    constexpr float operator*(const EVec2& o) const { return x * o.x + y * o.y; }
    EVec2& operator+=(const EVec2& o) { return *this = *this + o; }
    EVec2& operator-=(const EVec2& o) { return *this = *this - o; }
    EVec2& operator*=(float s) { return *this = *this * s; }
    // Divides once and multiplies by the reciprocal, so results can differ in the last bit from
    // dividing each component. A zero divisor is not caught here; the Normalize methods test for
    // it first.
    EVec2& operator/=(float s) { return *this *= 1.0f / s; }
    // Exact comparison by component, with no tolerance: 0 equals -0, and a vector holding a NaN is
    // unequal even to itself.
    constexpr bool operator==(const EVec2&) const = default;
};

// Both products are operators, so grouping matters: a / b * c is the triple product (a × b) · c,
// while a * b * c scales c by the dot product of a and b.
struct EVec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr EVec3() = default;
    constexpr EVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    const float& operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    constexpr EVec3 operator+(const EVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr EVec3 operator-(const EVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr EVec3 operator-() const { return {-x, -y, -z}; }
    constexpr EVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Dot product.
    constexpr float operator*(const EVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Cross product: a / b = a × b.
    constexpr EVec3 operator/(const EVec3& o) const
    {
        // The order of operands sets the sign: x / y gives (0, 0, 1), y / x gives (0, 0, -1).
        // Parallel vectors give zero.
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    EVec3& operator+=(const EVec3& o) { return *this = *this + o; }
    EVec3& operator-=(const EVec3& o) { return *this = *this - o; }
    EVec3& operator*=(float s) { return *this = *this * s; }
    EVec3& operator/=(float s) { return *this *= 1.0f / s; }
    constexpr bool operator==(const EVec3&) const = default;

    // Uses a full-precision root, unlike the EVec4 method of the same name.
    float Mag() const;
    // A zero vector stays zero.
    EVec3& Normalize();
    // this = a + (b - a) × t.
    EVec3& Blend(float t, const EVec3& a, const EVec3& b);

    // Packing: × 255 clamped to [0, 255], or × 127 clamped to [-127, 127],
    // truncated toward zero; a NaN packs as 0.
    void ToU8s(unsigned char out[3]) const;
    void ToS8s(signed char out[3]) const;
    EVec3& FromS8s(const signed char in[3]);
};

// Lets the scalar stand on the left, which is also what makes a * b * c compile for three vectors.
constexpr EVec3 operator*(float s, const EVec3& v)
{
    return v * s;
}

// Unlike EQuat, which has the same four floats, w starts at 0, so a default value is the zero
// vector and not an identity rotation.
struct EVec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr EVec4() = default;
    constexpr EVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    // With row vectors, aw = 1 adds the fourth row of a matrix to the result, as a point needs; aw
    // = 0 leaves it out, as suits a direction.
    constexpr EVec4(const EVec3& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}

    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    const float& operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    // Drops w without dividing by it.
    constexpr EVec3 XYZ() const { return {x, y, z}; }

    constexpr EVec4 operator+(const EVec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr EVec4 operator-(const EVec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr EVec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr EVec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Cross product of the xyz parts, with w = 1.
    constexpr EVec4 operator/(const EVec4& o) const { return {XYZ() / o.XYZ(), 1.0f}; }
    EVec4& operator+=(const EVec4& o) { return *this = *this + o; }
    EVec4& operator-=(const EVec4& o) { return *this = *this - o; }
    EVec4& operator*=(float s) { return *this = *this * s; }
    EVec4& operator/=(float s) { return *this *= 1.0f / s; }
    constexpr bool operator==(const EVec4&) const = default;

    // Through the fast root estimate (FastSqrt), not a full-precision root.
    float Mag() const;
    // Unchanged when the magnitude is 0.
    EVec4& Normalize();

    // Only declared here, because the type is still incomplete inside its own body.
    static const EVec4 s_vZero;
    static const EVec4 s_vX;
    static const EVec4 s_vY;
    static const EVec4 s_vZ;
    static const EVec4 s_vW;
};

// A const at namespace scope is private to its source file unless declared extern first, so the
// defining file has to see these lines.
extern const EVec3 _X_AXIS;
extern const EVec3 _Y_AXIS;
extern const EVec3 _Z_AXIS;
