// Rotation quaternion {x, y, z, w}, laid out like EVec4; the identity is
// (0, 0, 0, 1). A × B is the rotation A followed by B, matching the row-vector
// matrices (quaternion of M × N = quaternion of M * quaternion of N).
#pragma once

#include <cmath>

#include "foundation/math/EVector.h"

class EMat4;

class EQuat
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr EQuat() = default;
    constexpr EQuat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    // About a unit axis.
    EQuat(const EVec3& axis, float angle) { Set(axis, angle); }

    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    const float& operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

    EQuat& Id() { return *this = EQuat(); }
    EQuat& Set(const EVec3& axis, float angle);
    // The rotation about x by a, then y by b, then z by c.
    EQuat& Set(float a, float b, float c);
    // The same rotation as Set(a, b, c), in closed form.
    EQuat& SetEuler(float a, float b, float c);

    // This rotation followed by the other.
    EQuat operator*(const EQuat& other) const;
    constexpr EQuat operator+(const EQuat& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr EQuat operator-(const EQuat& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr EQuat operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const EQuat&) const = default;
    constexpr float Dot(const EQuat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    EQuat& Negate() { return *this = {-x, -y, -z, -w}; }
    // A full single-precision root: the one-step estimate left every
    // normalised rotation about 0.1 % short, which scales bones and makes an
    // identity key something else. Inline, with the blend below: pose mixing
    // runs them for every node of every track each frame.
    float Mag() const { return std::sqrt(Dot(*this)); }
    // A zero quaternion becomes the identity.
    EQuat& Normalize()
    {
        float length = Mag();
        if (length == 0.0f)
            return Id();
        return *this = *this * (1.0f / length);
    }

    void ToMat4(EMat4& out) const;
    // From the rotation part of the matrix.
    EQuat& FromMat4(const EMat4& matrix);
    // A rotation too small to name an axis gives angle 0 about (1, 0, 0).
    void ToAxisAngle(EVec3& axis, float& angle) const;
    // The part of the rotation about the given unit axis, in radians.
    float ExtractAxisRotation(const EVec3& axis) const;

    EQuat& LinearBlend(float t, const EQuat& a, const EQuat& b)
    {
        *this = a + (b - a) * t;
        return Normalize();
    }
    // Along the shorter arc: b is negated when it lies on the far side.
    EQuat& Slerp(float t, const EQuat& a, EQuat b);
    EQuat& Blend(float t, const EQuat& a, const EQuat& b) { return Slerp(t, a, b); }
    EQuat& SlerpNoInvert(float t, const EQuat& a, const EQuat& b);
    // The fraction t of q's rotation, the shorter way.
    EQuat& Scale(float t, const EQuat& q);
};
