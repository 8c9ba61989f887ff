/*
 * Passes each debug shape with its arguments unchanged to the EPrimitive function of the same
 * name, and turns the call into a no-op when the render context is null, so callers need no check
 * of their own.
 */
#include "presentation/collision/EPrimitiveDebugDraw.h"

#include "render/context/EPrimitive.h"

// Without a render context there is nothing to draw into.

void EPrimitiveDebugDraw::Sphere(ERC* rc, const EBoundSphere& sphere, const EVec4& colour, int segments, int uRepeat,
                                 int vRepeat)
{
    // The EPrimitive qualifier is needed: a bare Sphere here would name this method, which would
    // then call itself.
    if (rc)
        EPrimitive::Sphere(rc, sphere, colour, segments, uRepeat, vRepeat);
}

void EPrimitiveDebugDraw::Cube(ERC* rc, const EBound3& box, const EVec4& colour)
{
    if (rc)
        EPrimitive::Cube(rc, box, colour);
}

void EPrimitiveDebugDraw::LineStrips(ERC* rc, const std::vector<EVec3>& points, const EVec4& colour)
{
    if (rc)
        EPrimitive::LineStrips(rc, points, colour);
}

void EPrimitiveDebugDraw::Vector(ERC* rc, const EVec3& from, const EVec3& to, float width, const EVec4& colour)
{
    if (rc)
        EPrimitive::Vector(rc, from, to, width, colour);
}

void EPrimitiveDebugDraw::WireSphere(ERC* rc, const EBoundSphere& sphere, const EVec4& colour, int segments, int rings)
{
    if (rc)
        EPrimitive::WireSphere(rc, sphere, colour, segments, rings);
}
