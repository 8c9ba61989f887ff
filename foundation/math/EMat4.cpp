/*
 * Builds, edits, combines and inverts matrices for row vectors. The builders overwrite all sixteen
 * elements, while the Pre and Post methods change only the rows or columns that the matching
 * product would touch, assuming an affine matrix where they skip column 3. LookAt rests on
 * LookAtPos and Invert, and the quaternion blend and the axis extraction go through EQuat.
 * MatrixInvert stands apart: it works on rows owned by the caller, of any order up to its limit.
 */
#include "foundation/math/EMat4.h"

#include "foundation/math/EQuat.h"

#include <algorithm>
#include <cmath>
#include <utility>

EMat4& EMat4::Translate(const EVec3& v)
{
    Id();
    SetRow(3, v, 1.0f);
    return *this;
}

EMat4& EMat4::Scale(const EVec3& v)
{
    Id();
    m[0][0] = v.x;
    m[1][1] = v.y;
    m[2][2] = v.z;
    return *this;
}

// Row 1 is the image of the y axis, so a positive quarter turn (c = 0, s = 1) sends y to +z.
EMat4& EMat4::RotateX(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    Id();
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return *this;
}

// The signs sit the other way round from RotateX and RotateZ: a positive quarter turn sends z to
// +x and x to -z.
EMat4& EMat4::RotateY(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    Id();
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return *this;
}

EMat4& EMat4::RotateZ(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    Id();
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return *this;
}

// The axis must have length 1, or the result also scales and skews. For the axis (0, 0, 1) the
// rows become (c, s, 0), (-s, c, 0) and (0, 0, 1), the same as RotateZ.
EMat4& EMat4::Rotate(const EVec3& a, float angle)
{
    float s, c;
    SinCos(angle, s, c);
    float t = 1.0f - c;
    SetRow(0, {c + a.x * a.x * t, a.x * a.y * t + a.z * s, a.x * a.z * t - a.y * s}, 0.0f);
    SetRow(1, {a.x * a.y * t - a.z * s, c + a.y * a.y * t, a.y * a.z * t + a.x * s}, 0.0f);
    SetRow(2, {a.x * a.z * t + a.y * s, a.y * a.z * t - a.x * s, c + a.z * a.z * t}, 0.0f);
    SetRow(3, {}, 1.0f);
    return *this;
}

// Scales rows 0 to 2, the images of the axes. Row 3 is left out, so the translation stays where it
// was.
EMat4& EMat4::PreScale(const EVec3& v)
{
    for (int c = 0; c < 4; ++c)
    {
        m[0][c] *= v.x;
        m[1][c] *= v.y;
        m[2][c] *= v.z;
    }
    return *this;
}

EMat4& EMat4::PreScale(float s)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[r][c] *= s;
    }
    return *this;
}

// Scales columns, row 3 included: a translation of (1, 2, 3) scaled by (2, 2, 2) becomes (2, 4,
// 6).
EMat4& EMat4::PostScale(const EVec3& v)
{
    for (int r = 0; r < 4; ++r)
    {
        m[r][0] *= v.x;
        m[r][1] *= v.y;
        m[r][2] *= v.z;
    }
    return *this;
}

EMat4& EMat4::PostScale(float s)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[r][c] *= s;
    }
    return *this;
}

// The offset is given in the matrix's own axes, so it is carried through the upper 3×3 before it
// joins the translation. If row 0 is (0, 1, 0), an offset of (5, 0, 0) adds (0, 5, 0).
EMat4& EMat4::PreTranslate(const EVec3& v)
{
    for (int c = 0; c < 3; ++c)
        m[3][c] += v.x * m[0][c] + v.y * m[1][c] + v.z * m[2][c];
    return *this;
}

EMat4& EMat4::PostTranslate(const EVec3& v)
{
    m[3][0] += v.x;
    m[3][1] += v.y;
    m[3][2] += v.z;
    return *this;
}

// Mixes rows 1 and 2 only, so the translation stays. Both old values are taken before either is
// written, since each result needs both.
EMat4& EMat4::PreRotateX(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    for (int i = 0; i < 3; ++i)
    {
        float row1 = m[1][i];
        float row2 = m[2][i];
        m[1][i] = c * row1 + s * row2;
        m[2][i] = -s * row1 + c * row2;
    }
    return *this;
}

EMat4& EMat4::PreRotateZ(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    for (int i = 0; i < 3; ++i)
    {
        float row0 = m[0][i];
        float row1 = m[1][i];
        m[0][i] = c * row0 + s * row1;
        m[1][i] = -s * row0 + c * row1;
    }
    return *this;
}

// Mixes columns 1 and 2 in all four rows, so the translation swings around the origin along with
// the axes.
EMat4& EMat4::PostRotateX(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    for (int r = 0; r < 4; ++r)
    {
        float col1 = m[r][1];
        float col2 = m[r][2];
        m[r][1] = c * col1 - s * col2;
        m[r][2] = s * col1 + c * col2;
    }
    return *this;
}

EMat4& EMat4::PostRotateY(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    for (int r = 0; r < 4; ++r)
    {
        float col0 = m[r][0];
        float col2 = m[r][2];
        m[r][0] = c * col0 + s * col2;
        m[r][2] = -s * col0 + c * col2;
    }
    return *this;
}

EMat4& EMat4::PostRotateZ(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    for (int r = 0; r < 4; ++r)
    {
        float col0 = m[r][0];
        float col1 = m[r][1];
        m[r][0] = c * col0 - s * col1;
        m[r][1] = s * col0 + c * col1;
    }
    return *this;
}

EMat4& EMat4::Transpose()
{
    for (int r = 0; r < 4; ++r)
    {
        // Starting past the diagonal swaps each pair once; a full sweep would swap every pair
        // twice and change nothing.
        for (int c = r + 1; c < 4; ++c)
            std::swap(m[r][c], m[c][r]);
    }
    return *this;
}

EMat4& EMat4::Transpose(const EMat4& source)
{
    if (&source != this)
        *this = source;
    return Transpose();
}

EMat4& EMat4::Mult4x4(const EMat4& a, const EMat4& b)
{
    // The product is built aside because each row of a and column of b is needed several times,
    // and this matrix may be one of them.
    EMat4 product;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            product.m[r][c] =
                a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    }
    return *this = product;
}

EMat4 EMat4::operator*(const EMat4& other) const
{
    EMat4 product;
    product.Mult4x4(*this, other);
    return product;
}

void EMat4::GetColumn(int i, EVec3& out) const
{
    out = {m[0][i], m[1][i], m[2][i]};
}

void EMat4::SetColumn(int i, const EVec3& v)
{
    m[0][i] = v.x;
    m[1][i] = v.y;
    m[2][i] = v.z;
}

// Works on columns, so it removes a scale applied after the rotation. The translation keeps its
// length.
EMat4& EMat4::Normalize()
{
    for (int i = 0; i < 3; ++i)
    {
        EVec3 column;
        GetColumn(i, column);
        SetColumn(i, column.Normalize());
    }
    return *this;
}

// A column's length is the scale applied after the rotation: a rotation followed by a scale of (2,
// 3, 4) gives 2 here and 3 from GetScaleY.
float EMat4::GetScaleX() const
{
    EVec3 column;
    GetColumn(0, column);
    return column.Mag();
}

float EMat4::GetScaleY() const
{
    EVec3 column;
    GetColumn(1, column);
    return column.Mag();
}

// An upper bound for how much a coordinate can grow, not the exact scale: a plain 45 degree turn
// about z gives about 1.414.
float EMat4::GetMaxScale() const
{
    float largest = 0.0f;
    for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::fabs(m[0][c]) + std::fabs(m[1][c]) + std::fabs(m[2][c]));
    return largest;
}

// The z axis points from the target back to the eye, because the view looks down -z. The given up
// only has to lean the right way, as y is rebuilt at right angles to the other two; it must not
// run along the line of sight, where its cross product with z is zero.
EMat4& EMat4::LookAtPos(const EVec3& eye, const EVec3& target, const EVec3& up)
{
    EVec3 zAxis = (eye - target).Normalize();
    EVec3 xAxis = (up / zAxis).Normalize();
    EVec3 yAxis = (zAxis / xAxis).Normalize();
    SetRow(0, xAxis, 0.0f);
    SetRow(1, yAxis, 0.0f);
    SetRow(2, zAxis, 0.0f);
    SetRow(3, eye, 1.0f);
    return *this;
}

EMat4& EMat4::LookAt(const EVec3& eye, const EVec3& target, const EVec3& up)
{
    EMat4 cameraToWorld;
    cameraToWorld.LookAtPos(eye, target, up);
    Invert(cameraToWorld);
    return *this;
}

// Expects the camera-to-world form that LookAtPos makes. The distance to the target is not stored
// in the matrix, so the target returned is a point one unit ahead of the eye.
void EMat4::GetLookAtPos(EVec3& eye, EVec3& target, EVec3& up) const
{
    eye = GetRow(3);
    target = eye - GetRow(2);
    up = GetRow(2) / GetRow(0);
}

EMat4& EMat4::LookAtDirect(const EVec3& from, const EVec3& to, float t)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN, hence the clamp.
    float angle = std::acos(std::clamp(from * to, -1.0f, 1.0f));
    EVec3 axis = from / to;
    // Parallel directions have a zero cross product, which has no direction to normalise. For
    // equal directions the angle is 0, so the axis put in its place has no effect.
    if (axis.Mag() == 0.0f)
        axis = _Y_AXIS;
    else
        axis.Normalize();
    return Rotate(axis, t * angle);
}

// The output w is -z, the distance ahead of the camera, and dividing by it puts the near plane at
// -1 and the far plane at 0. With near 1 and far 3, m[2][2] is -0.5 and m[3][2] is -1.5: z = -1
// gives 0.5 - 1.5 = -1 over w = 1, and z = -3 gives 1.5 - 1.5 = 0.
EMat4& EMat4::Projection(float fovDegrees, float aspect, float nearZ, float farZ)
{
    float half = ANGLE_DTOR(fovDegrees) * 0.5f;
    float s, c;
    SinCos(half, s, c);
    float k = c / s;
    Id();
    m[0][0] = k / aspect;
    m[1][1] = k;
    m[2][2] = nearZ / (nearZ - farZ);
    m[3][2] = nearZ * farZ / (nearZ - farZ);
    m[2][3] = -1.0f;
    m[3][3] = 0.0f;
    return *this;
}

// Maps the box to -1..1 in x and y and to the same depth range as Projection, with w left at 1.
// With left 0 and right 4, x is halved and moved by -1, so 0 becomes -1 and 4 becomes 1.
EMat4& EMat4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    Id();
    m[0][0] = 2.0f / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[2][2] = -1.0f / (farZ - nearZ);
    m[3][2] = -farZ / (farZ - nearZ);
    m[3][3] = 1.0f;
    return *this;
}

// Undoes RotateZ(roll) × RotateX(pitch) × RotateY(heading). Heading and pitch come from the image
// of the z axis; the square root is never negative, so pitch stays within a quarter turn either
// way.
void EMat4::GetHPR(float& heading, float& pitch, float& roll) const
{
    heading = std::atan2(m[2][0], m[2][2]);
    pitch = -std::atan2(m[2][1], std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]));
    roll = -std::atan2(-m[0][1], m[1][1]);
}

float EMat4::ExtractAxisRotation(const EVec3& axis) const
{
    EQuat rotation;
    rotation.FromMat4(*this);
    return rotation.ExtractAxisRotation(axis);
}

EMat4& EMat4::BlendQuat(float t, const EMat4& a, const EMat4& b)
{
    EQuat qa;
    EQuat qb;
    qa.FromMat4(a);
    qb.FromMat4(b);
    EVec3 translation;
    translation.Blend(t, a.GetRow(3), b.GetRow(3));
    EQuat blended;
    blended.Slerp(t, qa, qb);
    blended.ToMat4(*this);
    // Set after ToMat4 so that the blended translation is what row 3 ends up with. Both sources
    // have been read by now, so either may be this matrix.
    SetRow(3, translation, 1.0f);
    return *this;
}

EMat4& EMat4::BlendEuler(float t, const EMat4& a, const EMat4& b)
{
    EVec3 r1;
    EVec3 r2;
    EVec3 translation;
    r1.Blend(t, a.GetRow(1), b.GetRow(1));
    r2.Blend(t, a.GetRow(2), b.GetRow(2));
    translation.Blend(t, a.GetRow(3), b.GetRow(3));
    // Two blended axes are in general no longer perpendicular. Crossing y with z gives x, and
    // crossing x with y gives a new z, so y keeps its blended direction and z gives way. Lengths
    // do not matter until the rows are normalised.
    EVec3 r0 = r1 / r2;
    r2 = r0 / r1;
    SetRow(0, r0.Normalize(), 0.0f);
    SetRow(1, r1.Normalize(), 0.0f);
    SetRow(2, r2.Normalize(), 0.0f);
    SetRow(3, translation, 1.0f);
    return *this;
}

bool EMat4::Invert(const EMat4& source)
{
    const auto& s = source.m;
    // Cofactors of the upper 3×3, laid out as the adjugate (transposed).
    float a00 = s[1][1] * s[2][2] - s[1][2] * s[2][1];
    float a01 = s[0][2] * s[2][1] - s[0][1] * s[2][2];
    float a02 = s[0][1] * s[1][2] - s[0][2] * s[1][1];
    float a10 = s[1][2] * s[2][0] - s[1][0] * s[2][2];
    float a11 = s[0][0] * s[2][2] - s[0][2] * s[2][0];
    float a12 = s[0][2] * s[1][0] - s[0][0] * s[1][2];
    float a20 = s[1][0] * s[2][1] - s[1][1] * s[2][0];
    float a21 = s[0][1] * s[2][0] - s[0][0] * s[2][1];
    float a22 = s[0][0] * s[1][1] - s[0][1] * s[1][0];
    // Expands along row 0, reusing the first column of the adjugate. Only an exact 0 is refused; a
    // tiny determinant passes and yields very large elements.
    float det = s[0][0] * a00 + s[0][1] * a10 + s[0][2] * a20;
    if (det == 0.0f)
        return false;

    float k = 1.0f / det;
    EMat4 inverse;
    inverse.SetRow(0, {a00 * k, a01 * k, a02 * k}, 0.0f);
    inverse.SetRow(1, {a10 * k, a11 * k, a12 * k}, 0.0f);
    inverse.SetRow(2, {a20 * k, a21 * k, a22 * k}, 0.0f);
    // Undoing v × R + t needs -t × inverse(R) as the new translation. With a scale of 2 and a
    // translation of 4 in x, the inverse scales by 0.5 and moves by -2, so 1 goes to 6 and back to
    // 1.
    EVec3 t = source.GetRow(3);
    EVec3 moved;
    for (int c = 0; c < 3; ++c)
        moved[c] = -(t.x * inverse.m[0][c] + t.y * inverse.m[1][c] + t.z * inverse.m[2][c]);
    inverse.SetRow(3, moved, 1.0f);
    *this = inverse;
    return true;
}

bool EMat4::Invert()
{
    EMat4 copy(*this);
    return Invert(copy);
}

// Column 3 is ignored and nothing is divided by w, so a projection needs the four-component form
// below.
EVec3 operator*(const EVec3& v, const EMat4& matrix)
{
    const auto& m = matrix.m;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]};
}

// The result keeps its w; dividing by it is left to the caller.
EVec4 operator*(const EVec4& v, const EMat4& matrix)
{
    const auto& m = matrix.m;
    EVec4 out;
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * m[0][c] + v.y * m[1][c] + v.z * m[2][c] + v.w * m[3][c];
    return out;
}

int MatrixInvert(float** rows, int n)
{
    constexpr int kMaxOrder = 256;
    if (!rows || n < 1 || n > kMaxOrder)
        return 0;
    int pivotRow[kMaxOrder];
    int pivotColumn[kMaxOrder];
    // Marks the columns that have already supplied a pivot; after the swap below, the row of the
    // same index is finished as a pivot row too.
    int used[kMaxOrder] = {};

    for (int pass = 0; pass < n; ++pass)
    {
        float largest = 0.0f;
        int row = -1;
        int column = -1;
        for (int j = 0; j < n; ++j)
        {
            if (used[j] == 1)
                continue;
            for (int k = 0; k < n; ++k)
            {
                if (used[k] == 0)
                {
                    // >= so that, on equal values, the last one found wins.
                    float magnitude = std::fabs(rows[j][k]);
                    if (magnitude >= largest)
                    {
                        largest = magnitude;
                        row = j;
                        column = k;
                    }
                }
                else if (used[k] > 1)
                {
                    return 0;
                }
            }
        }
        // Only NaNs were left to choose from.
        if (column < 0)
            return 0;
        ++used[column];
        // Brings the pivot onto the diagonal. The contents are swapped, not the row pointers, so
        // the caller's pointer array keeps its order.
        if (row != column)
        {
            for (int l = 0; l < n; ++l)
                std::swap(rows[row][l], rows[column][l]);
        }
        pivotRow[pass] = row;
        pivotColumn[pass] = column;
        float* pivot = rows[column];
        if (pivot[column] == 0.0f)
            return 0;
        float inverse = 1.0f / pivot[column];
        // The inverse grows in the same storage as the matrix: the pivot's slot takes the
        // identity's 1 before the row is scaled, so a pivot of 4 leaves 0.25 there. The other rows
        // do the same with a 0.
        pivot[column] = 1.0f;
        for (int l = 0; l < n; ++l)
            pivot[l] *= inverse;
        for (int other = 0; other < n; ++other)
        {
            if (other == column)
                continue;
            float factor = rows[other][column];
            rows[other][column] = 0.0f;
            for (int l = 0; l < n; ++l)
                rows[other][l] -= pivot[l] * factor;
        }
    }
    // Each row swap on the way in is a column swap in the inverse, undone last first. For rows (0,
    // 2) and (4, 0), the pivot 4 swaps the rows, elimination leaves (0.25, 0) and (0, 0.5), and
    // swapping the columns gives (0, 0.25) and (0.5, 0).
    for (int pass = n - 1; pass >= 0; --pass)
    {
        if (pivotRow[pass] != pivotColumn[pass])
        {
            for (int k = 0; k < n; ++k)
                std::swap(rows[k][pivotRow[pass]], rows[k][pivotColumn[pass]]);
        }
    }
    return 1;
}
