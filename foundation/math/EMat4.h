// The 4×4 float matrix. Row-major: m[r][c] is float 4r + c. Vectors are row
// vectors (v' = v × M): rows 0, 1 and 2 are the images of the x, y and z axes
// and row 3 is the translation, so A × B applies A first, then B. View space
// looks down -z and the projections map view depth to [-1, 0].
#pragma once

#include "foundation/math/EVector.h"

class EMat4
{
public:
    float m[4][4];

    // The identity.
    EMat4() { Id(); }
    EMat4(const EMat4&) = default;
    EMat4& operator=(const EMat4&) = default;

    EVec3 GetRow(int r) const { return {m[r][0], m[r][1], m[r][2]}; }
    void SetRow(int r, const EVec3& v, float w)
    {
        m[r][0] = v.x;
        m[r][1] = v.y;
        m[r][2] = v.z;
        m[r][3] = w;
    }

    // Builders; each overwrites the whole matrix. The identity is inline:
    // every matrix made starts as one.
    EMat4& Id()
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = r == c ? 1.0f : 0.0f;
        return *this;
    }
    EMat4& Translate(const EVec3& v);
    EMat4& Scale(const EVec3& v);
    EMat4& RotateX(float angle);
    EMat4& RotateY(float angle);
    EMat4& RotateZ(float angle);
    // About a unit axis, right-handed.
    EMat4& Rotate(const EVec3& axis, float angle);

    // In place. Pre applies the new transform before this one (T × M), post
    // after it (M × T).
    EMat4& PreScale(const EVec3& v);
    EMat4& PreScale(float s);
    EMat4& PostScale(const EVec3& v);
    // The translation is scaled too.
    EMat4& PostScale(float s);
    EMat4& PreTranslate(const EVec3& v);
    EMat4& PostTranslate(const EVec3& v);
    EMat4& PreRotateX(float angle);
    EMat4& PreRotateZ(float angle);
    EMat4& PostRotateX(float angle);
    EMat4& PostRotateY(float angle);
    EMat4& PostRotateZ(float angle);

    EMat4& Transpose();
    EMat4& Transpose(const EMat4& source);
    // this = a × b; either may be this matrix.
    EMat4& Mult4x4(const EMat4& a, const EMat4& b);
    EMat4 operator*(const EMat4& other) const;

    // Elements (0, i), (1, i), (2, i).
    void GetColumn(int i, EVec3& out) const;
    void SetColumn(int i, const EVec3& v);
    // Normalises columns 0 to 2 of the upper 3×3.
    EMat4& Normalize();
    float GetScaleX() const;
    float GetScaleY() const;
    // The largest column sum of absolute values over the upper 3×3.
    float GetMaxScale() const;

    // Camera-to-world: rows x, y, z of the camera and the eye.
    EMat4& LookAtPos(const EVec3& eye, const EVec3& target, const EVec3& up);
    // World-to-camera: the inverse of LookAtPos.
    EMat4& LookAt(const EVec3& eye, const EVec3& target, const EVec3& up);
    void GetLookAtPos(EVec3& eye, EVec3& target, EVec3& up) const;
    // The rotation that turns the unit direction `from` toward `to` by the
    // fraction t.
    EMat4& LookAtDirect(const EVec3& from, const EVec3& to, float t);
    // Vertical field of view in degrees.
    EMat4& Projection(float fovDegrees, float aspect, float nearZ, float farZ);
    EMat4& Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    void GetHPR(float& heading, float& pitch, float& roll) const;
    // The part of the rotation about the given unit axis, in radians.
    float ExtractAxisRotation(const EVec3& axis) const;

    // Rotations slerped, translations blended; scale is not kept.
    EMat4& BlendQuat(float t, const EMat4& a, const EMat4& b);
    // Blends the y and z axes and rebuilds an orthonormal frame from them.
    EMat4& BlendEuler(float t, const EMat4& a, const EMat4& b);

    // The affine inverse. False, leaving this matrix as it was, when the
    // upper 3×3 has a determinant of exactly 0.
    bool Invert(const EMat4& source);
    bool Invert();
};

// Point transform (w = 1): v × M.
EVec3 operator*(const EVec3& v, const EMat4& matrix);
EVec4 operator*(const EVec4& v, const EMat4& matrix);

// Inverts an n × n matrix in place, given as n row pointers, by Gauss-Jordan
// elimination with full pivoting. Returns 1, or 0 when the matrix is singular
// (the rows then hold partial results) or n is not in 1..256.
int MatrixInvert(float** rows, int n);
