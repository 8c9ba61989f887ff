// When a circle moving along a straight step first touches another moving
// circle, a point, a wall segment or an axis-aligned box. Times are fractions
// of the step, 0 at its start and 1 at its end; every test is pure and leaves
// its output alone when nothing is touched.
#pragma once

#include "foundation/math/EVector.h"

struct Intersection
{
    EVec2 point;
    // Unit length, from the obstacle toward the moving circle.
    EVec2 normal;
    float time = 1.0f;

    Intersection() = default;
    Intersection(const Intersection&) = default;
    Intersection& operator=(const Intersection&) = default;

    // No contact within the step; point and normal keep what they held.
    void Reset() { time = 1.0f; }
    // A tie keeps this record.
    bool AssignIfCloser(const Intersection& other);
};

// Contacts a little outside the step still count, then clamp to it.
constexpr float kIntersectionTolerance = 0.001f;

// The number of real roots (0, 1 or 2), the smaller first.
int SolveQuadratic(float a, float b, float c, float* roots);

bool GetCircleCircleIX(const EVec2& ca, float ra, const EVec2& va, const EVec2& cb, float rb, const EVec2& vb,
                       Intersection& out);
bool GetCirclePointIX(const EVec2& c, float r, const EVec2& v, const EVec2& p, Intersection& out);
// The segment as a wall line without its end points. One-sided, it blocks
// only circles coming from the side its right-hand normal (of a to b) faces.
bool GetCircleSegmentIX(const EVec2& c, float r, const EVec2& v, const EVec2& a, const EVec2& b, Intersection& out,
                        bool twoSided);
// The segment with its two end points.
bool GetCircleSegmentClosedIX(const EVec2& c, float r, const EVec2& v, const EVec2& a, const EVec2& b,
                              Intersection& out, bool twoSided);
// The box from corner lo to corner hi, its edges facing outward. A corner
// only counts when no edge is touched.
bool GetCircleRectangleIX(const EVec2& c, float r, const EVec2& v, const EVec2& lo, const EVec2& hi, Intersection& out);
