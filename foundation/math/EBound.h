// Axis-aligned boxes, spheres, a convex four-corner region and the plane tests
// built on them.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

struct EBoundSphere
{
    EVec3 centre;
    float radius = 0.0f;

    constexpr EBoundSphere() = default;
    constexpr EBoundSphere(const EVec3& c, float r) : centre(c), radius(r) {}

    // This becomes a sphere holding both: the one that already holds the
    // other, else the sphere through the two far points.
    void Combine(const EBoundSphere& a, const EBoundSphere& b);
};

struct EBound3
{
    // The default box is the point (0, 0, 0), not an empty box: adding points
    // to it keeps the origin inside.
    EVec3 min;
    EVec3 max;

    constexpr EBound3() = default;
    constexpr EBound3(const EVec3& lo, const EVec3& hi) : min(lo), max(hi) {}
    EBound3& operator=(const EVec3& point)
    {
        min = point;
        max = point;
        return *this;
    }

    EBound3& operator+=(const EVec3& point);
    EBound3& operator+=(const EBound3& other);
    void Add(const EVec3* points, int n);
    // n points given as records of four floats (x, y, z, unused).
    void Add(const float* points, int n);
    // Each point transformed by the matrix.
    void Add(const EVec3* points, int n, const EMat4& matrix);

    // Corner i takes x from max when bit 0 of i is set, y when bit 1 is, z
    // when bit 2 is.
    void GetCorners(EVec3 out[8]) const;
    // The box around the eight corners of bound transformed by the matrix.
    void Compute(const EBound3& bound, const EMat4& matrix);
    void Compute(const EVec3& centre, float radius);
    void Compute(const EBoundSphere& sphere) { Compute(sphere.centre, sphere.radius); }

    EVec3 Center() const { return (min + max) * 0.5f; }
    // The point lies inside the box in x and y, edges included.
    bool Overlap2D(const EVec3& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The point lies inside the box in x and y, the minimum included and
    // the maximum not.
    bool Overlap2DExclusive(const EVec3& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    // The boxes overlap in x and y; touching counts.
    bool Overlap2D(const EBound3& b) const
    {
        return min.x <= b.max.x && b.min.x <= max.x && min.y <= b.max.y && b.min.y <= max.y;
    }
    // Into the box in x and y, kept just short of the maximum so that the
    // point's tile is still inside.
    void Clamp2DExclusive(EVec3& p) const;
    void Inflate(const EVec3& d)
    {
        min -= d;
        max += d;
    }
    void CalcBoundSphere(EBoundSphere& out) const;

    // Slab test. On a hit, distance and point are where the ray leaves the
    // box (for a ray starting inside, where it gets out).
    bool IntersectRay(const EVec3& origin, const EVec3& direction, float& distance, EVec3& point) const;
};

// Four corners in order around a convex region, the inside to the left of
// each edge (counter-clockwise with x right and y up). Only x and y count.
struct Quad
{
    EVec3 corners[4];

    // A point on an edge is outside.
    bool IsInQuad(const EVec3& point) const;
    // Moves the point onto each edge's line it lies on or beyond, edge by
    // edge; answers whether any edge moved it.
    bool PinToQuad(EVec3& point) const;
};

// Whether p lies to the right of the directed line from a to b (y up).
bool IsOnRightOf(const EVec2& p, const EVec2& a, const EVec2& b);
// Whether the rectangle touches the unbounded sector from the apex along the
// direction, halfAngle radians either side.
bool IsRectTouchingArc(const EVec2& apex, const EVec2& direction, float halfAngle, const EVec2& rectMin,
                       const EVec2& rectMax);
// floor(log2 n) for n >= 1; 0 for n = 0.
int log2down(int n);
