/*
 * Grows, transforms and queries bounding boxes and spheres, and tests points and rectangles
 * against flat shapes. Boxes are grown by taking minimum and maximum per axis, so the various Add
 * forms all come down to the += operators and never shrink a box. The quad tests share one edge
 * normal and so depend on counter-clockwise corners, while the arc test is built on the
 * side-of-line test.
 */
#include "foundation/math/EBound.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

void EBoundSphere::Combine(const EBoundSphere& a, const EBoundSphere& b)
{
    EVec3 d = b.centre - a.centre;
    float length = d.Mag();
    // Equal centres give no direction to divide by; the larger radius covers both.
    if (length == 0.0f)
    {
        *this = EBoundSphere(a.centre, std::max(a.radius, b.radius));
        return;
    }
    EVec3 u = d * (1.0f / length);
    // The two points are the far ends of the pair along the line of centres. Radii of 1 at x = 0
    // and x = 4 give -1 and 5, hence a centre of 2 and a reach of 3.
    EVec3 p1 = a.centre - u * a.radius;
    EVec3 p2 = b.centre + u * b.radius;
    EVec3 middle = (p1 + p2) * 0.5f;
    float reach = (p1 - middle).Mag();
    // A reach below one radius means that sphere already holds the other. Radius 5 at 0 and radius
    // 1 at 2 give a reach of 4, so the first is kept.
    if (reach < a.radius)
        *this = a;
    else if (reach < b.radius)
        *this = b;
    else
        *this = EBoundSphere(middle, reach);
}

EBound3& EBound3::operator+=(const EVec3& point)
{
    for (int i = 0; i < 3; ++i)
    {
        min[i] = std::min(min[i], point[i]);
        max[i] = std::max(max[i], point[i]);
    }
    return *this;
}

EBound3& EBound3::operator+=(const EBound3& other)
{
    for (int i = 0; i < 3; ++i)
    {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
    return *this;
}

void EBound3::Add(const EVec3* points, int n)
{
    for (int i = 0; i < n; ++i)
        *this += points[i];
}

void EBound3::Add(const float* points, int n)
{
    // Points lie four floats apart; the fourth is skipped, and n counts points, not floats.
    for (int i = 0; i < n; ++i)
        *this += EVec3(points[4 * i], points[4 * i + 1], points[4 * i + 2]);
}

void EBound3::Add(const EVec3* points, int n, const EMat4& matrix)
{
    for (int i = 0; i < n; ++i)
        *this += points[i] * matrix;
}

void EBound3::GetCorners(EVec3 out[8]) const
{
    // Bits 0, 1 and 2 of the index pick the maximum of x, y and z: corner 5 is (max.x, min.y,
    // max.z).
    for (int i = 0; i < 8; ++i)
        out[i] = EVec3((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
}

void EBound3::Compute(const EBound3& bound, const EMat4& matrix)
{
    // The corners are copied out first, so bound may be this very box. Starting from the first
    // corner discards the old contents.
    EVec3 corners[8];
    bound.GetCorners(corners);
    *this = corners[0] * matrix;
    Add(corners + 1, 7, matrix);
}

void EBound3::Compute(const EVec3& centre, float radius)
{
    EVec3 extent(radius, radius, radius);
    min = centre - extent;
    max = centre + extent;
}

void EBound3::CalcBoundSphere(EBoundSphere& out) const
{
    out.centre = Center();
    out.radius = (out.centre - max).Mag();
}

bool EBound3::IntersectRay(const EVec3& origin, const EVec3& direction, float& distance, EVec3& point) const
{
    float tnear = -FLT_MAX;
    float tfar = FLT_MAX;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray nearly parallel to this pair of faces is not divided by its tiny component; it
        // misses unless it starts between them.
        if (std::fabs(direction[axis]) < 0.0001f)
        {
            if (origin[axis] < min[axis] || origin[axis] > max[axis])
                return false;
            continue;
        }
        float t1 = (min[axis] - origin[axis]) / direction[axis];
        float t2 = (max[axis] - origin[axis]) / direction[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tnear = std::max(tnear, t1);
        tfar = std::min(tfar, t2);
        // The box lies behind the origin, or the spans of the axes do not overlap.
        if (tfar < 0.0f || tnear > tfar)
            return false;
    }
    // This is where the ray leaves the box, in multiples of direction. From x = -1 along +x
    // through a box from 0 to 1, it is 2, not 1.
    distance = tfar;
    point = origin + direction * tfar;
    return true;
}

namespace
{

// The outward normal of the edge from a to b of a counter-clockwise quad.
EVec3 EdgeNormal(const EVec3& a, const EVec3& b)
{
    // Turning the edge clockwise points it outward: a bottom edge along +x gives (0, -1). Height
    // is ignored.
    EVec3 e = b - a;
    return EVec3(e.y, -e.x, 0.0f).Normalize();
}

} // namespace

bool Quad::IsInQuad(const EVec3& point) const
{
    for (int i = 0; i < 4; ++i)
    {
        // The product is the signed distance to the edge, so a point exactly on an edge counts as
        // outside.
        if ((point - corners[i]) * EdgeNormal(corners[i], corners[(i + 1) % 4]) >= 0.0f)
            return false;
    }
    return true;
}

bool Quad::PinToQuad(EVec3& point) const
{
    bool moved = false;
    for (int i = 0; i < 4; ++i)
    {
        EVec3 n = EdgeNormal(corners[i], corners[(i + 1) % 4]);
        float d = (point - corners[i]) * n;
        // Each push starts from the point the earlier edges left. A point on an edge reports true
        // though its distance is 0.
        if (d >= 0.0f)
        {
            point -= n * d;
            moved = true;
        }
    }
    return moved;
}

bool IsOnRightOf(const EVec2& p, const EVec2& a, const EVec2& b)
{
    // The sign of the cross product decides; a point on the line is not to the right.
    return (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) < 0.0f;
}

bool IsRectTouchingArc(const EVec2& apex, const EVec2& direction, float halfAngle, const EVec2& rectMin,
                       const EVec2& rectMax)
{
    if (rectMin.x <= apex.x && apex.x <= rectMax.x && rectMin.y <= apex.y && apex.y <= rectMax.y)
        return true;

    const EVec2 corners[4] = {rectMin, rectMax, {rectMin.x, rectMax.y}, {rectMax.x, rectMin.y}};
    float s, c;
    SinCos(halfAngle, s, c);
    // The first edge is the direction turned counter-clockwise by the half angle, the second
    // clockwise.
    EVec2 edge1 = apex + EVec2(direction.x * c - direction.y * s, direction.y * c + direction.x * s);
    EVec2 edge2 = apex + EVec2(direction.x * c + direction.y * s, direction.y * c - direction.x * s);

    bool rightOfFirstEdge = false;
    bool leftOfSecondEdge = false;
    for (const EVec2& corner : corners)
    {
        // Corners level with or behind the apex say nothing about the forward arc.
        if (direction * (corner - apex) <= 0.0f)
            continue;
        if (IsOnRightOf(corner, apex, edge1))
            rightOfFirstEdge = true;
        if (IsOnRightOf(corner, edge2, apex))
            leftOfSecondEdge = true;
    }
    // Different corners may set the two flags, so a wide rectangle across the arc counts even with
    // no corner inside. The arc has no far limit.
    return rightOfFirstEdge && leftOfSecondEdge;
}

int log2down(int n)
{
    // The logarithm has no value here, so 0 is answered, the same as for 1. Otherwise it rounds
    // down: 5 gives 2 and 8 gives 3.
    if (n <= 0)
        return 0;
    return std::bit_width(static_cast<unsigned int>(n)) - 1;
}

void EBound3::Clamp2DExclusive(EVec3& p) const
{
    // The float just below 1 (0x3F7FFFFE).
    constexpr float kJustBelowOne = 0.99999988f;
    // A max.x of 256 gives a limit of about 255.99997, while the minimum itself stays allowed.
    const float hiX = max.x * kJustBelowOne;
    const float hiY = max.y * kJustBelowOne;
    if (p.x < min.x)
        p.x = min.x;
    else if (p.x > hiX)
        p.x = hiX;
    if (p.y < min.y)
        p.y = min.y;
    else if (p.y > hiY)
        p.y = hiY;
}
