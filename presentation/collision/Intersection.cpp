/*
 * Finds first contacts by reducing the shapes to two tests: circle against circle, a quadratic in
 * time, and circle against a wall line. A point is a circle of radius 0, and a box is four
 * one-sided edges plus its corners. Candidates for end points, edges and corners go through
 * AssignIfCloser, so the time already in the caller's record matters: a contact that is not
 * earlier is ignored, and one record can collect the nearest of several obstacles.
 */
#include "presentation/collision/Intersection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

bool InWindow(float value)
{
    return value >= -kIntersectionTolerance && value <= 1.0f + kIntersectionTolerance;
}

} // namespace

bool Intersection::AssignIfCloser(const Intersection& other)
{
    if (time <= other.time)
        return false;
    *this = other;
    return true;
}

int SolveQuadratic(float a, float b, float c, float* roots)
{
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f)
        return 0;
    float s = FastSqrt(d);
    if (b < 0.0f)
        s = -s;
    // The stable pair: q / a and c / q never subtract two near-equal values.
    const float q = -0.5f * (b + s);
    // For a = 1, b = -3, c = 2, q is 2 and the roots 2 and 1 are swapped into order. With a = 0
    // the equation is linear and c / q alone gives its root.
    int count = 0;
    if (a != 0.0f)
        roots[count++] = q / a;
    if (q != 0.0f)
    {
        roots[count++] = c / q;
        if (count == 2 && roots[0] > roots[1])
            std::swap(roots[0], roots[1]);
    }
    return count;
}

bool GetCircleCircleIX(const EVec2& ca, float ra, const EVec2& va, const EVec2& cb, float rb, const EVec2& vb,
                       Intersection& out)
{
    // Works on the relative motion: centres 10 apart closing at 16 per step with a reach of 2 give
    // roots 0.5 and 0.75, and the first is the moment of touching. Circles already deep in each
    // other have a first root before the window and report no contact.
    const EVec2 p = cb - ca;
    const EVec2 w = vb - va;
    const float reach = ra + rb;
    float roots[2];
    if (SolveQuadratic(w * w, 2.0f * (p * w), p * p - reach * reach, roots) == 0 || !InWindow(roots[0]))
        return false;
    const float t = std::clamp(roots[0], 0.0f, 1.0f);
    const EVec2 apart = (ca + va * t) - (cb + vb * t);
    const float length = std::sqrt(apart * apart);
    out.time = t;
    // Centres that meet exactly have no direction between them.
    out.normal = length > 0.0f ? apart * (1.0f / length) : EVec2();
    return true;
}

bool GetCirclePointIX(const EVec2& c, float r, const EVec2& v, const EVec2& p, Intersection& out)
{
    return GetCircleCircleIX(c, r, v, p, 0.0f, EVec2(), out);
}

bool GetCircleSegmentIX(const EVec2& c, float r, const EVec2& v, const EVec2& a, const EVec2& b, Intersection& out,
                        bool twoSided)
{
    const EVec2 e = b - a;
    const float lengthSq = e * e;
    if (lengthSq == 0.0f)
        return false;
    // A full root: the normal's length scales every contact time.
    EVec2 n = EVec2(e.y, -e.x) * (1.0f / std::sqrt(lengthSq));
    // Speed along the normal: negative means the circle approaches the side the normal faces.
    // Parallel motion gives 0 and never counts as contact.
    float d = v * n;
    if (twoSided && d > 0.0f)
    {
        n = -n;
        d = -d;
    }
    if (d >= 0.0f)
        return false;
    // The point of the circle that reaches the line first. With that point 2 in front of the line
    // and d = -4, t is 0.5.
    const EVec2 leading = c - n * r;
    float t = ((leading - a) * n) / -d;
    if (!InWindow(t))
        return false;
    t = std::clamp(t, 0.0f, 1.0f);
    const EVec2 touch = leading + v * t;
    const float along = (e * (touch - a)) / lengthSq;
    if (!InWindow(along))
        return false;
    out.point = touch;
    out.normal = n;
    out.time = t;
    return true;
}

bool GetCircleSegmentClosedIX(const EVec2& c, float r, const EVec2& v, const EVec2& a, const EVec2& b,
                              Intersection& out, bool twoSided)
{
    if (GetCircleSegmentIX(c, r, v, a, b, out, twoSided))
        return true;
    // End points have no side, so they can stop a circle that the one-sided line lets through.
    bool taken = false;
    Intersection atA;
    if (GetCirclePointIX(c, r, v, a, atA))
        taken = out.AssignIfCloser(atA) || taken;
    Intersection atB;
    if (GetCirclePointIX(c, r, v, b, atB))
        taken = out.AssignIfCloser(atB) || taken;
    return taken;
}

bool GetCircleRectangleIX(const EVec2& c, float r, const EVec2& v, const EVec2& lo, const EVec2& hi, Intersection& out)
{
    // This order makes the right-hand normals point out of the box, provided lo is below hi on
    // both axes. A circle inside is therefore not held by the edges.
    const EVec2 corners[4] = {lo, EVec2(hi.x, lo.y), hi, EVec2(lo.x, hi.y)};
    bool taken = false;
    Intersection scratch;
    for (int i = 0; i < 4; ++i)
        if (GetCircleSegmentIX(c, r, v, corners[i], corners[(i + 1) % 4], scratch, false))
            taken = out.AssignIfCloser(scratch) || taken;
    if (taken)
        return true;
    for (const EVec2& corner : corners)
    {
        Intersection atCorner;
        if (GetCirclePointIX(c, r, v, corner, atCorner))
            taken = out.AssignIfCloser(atCorner) || taken;
    }
    return taken;
}
