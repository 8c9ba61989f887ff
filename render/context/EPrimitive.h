// Solid and wire shapes in one colour, drawn through a render context: the
// debug views' boxes, spheres, circles, arrows and polylines. Colours are
// floats where 1.0 stands for 128.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <vector>

class ERC;
struct EGEVert;

class EPrimitive
{
public:
    static void Cube(ERC* rc, const EBound3& box, const EVec4& colour);
    // n latitude bands of n + 1 columns; the texture repeats uRepeat times
    // around and vRepeat times from pole to pole. Sets no render state.
    static void Sphere(ERC* rc, const EBoundSphere& sphere, EVec4 colour, int n, int uRepeat, int vRepeat);
    // About axis 0 (x), 1 (y) or 2 (z). Sets no render state.
    static void WireCircle(ERC* rc, float radius, int axis, EVec4 colour, int segments, EVec3 centre);
    static void WireSphere(ERC* rc, const EBoundSphere& sphere, EVec4 colour, int segments, int rings);
    static void Vector(ERC* rc, const EVec3& from, const EVec3& to, float headLength, const EVec4& colour);
    static void LineStrips(ERC* rc, const std::vector<EVec3>& points, const EVec4& colour);

    // The colour words of a colour: each component × 128, clamped to 0..255,
    // truncated.
    static void ColourWords(const EVec4& colour, int out[4]);
};
