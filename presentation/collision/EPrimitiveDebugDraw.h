// The world grid's and the routing views' debug shapes drawn for real, through
// the render's debug primitives, instead of recorded.
#pragma once

#include "simulation/world/primitives/DebugPrimitives.h"

class EPrimitiveDebugDraw : public DebugPrimitives
{
public:
    void Sphere(ERC* rc, const EBoundSphere& sphere, const EVec4& colour, int segments, int uRepeat,
                int vRepeat) override;
    void Cube(ERC* rc, const EBound3& box, const EVec4& colour) override;
    void LineStrips(ERC* rc, const std::vector<EVec3>& points, const EVec4& colour) override;
    void Vector(ERC* rc, const EVec3& from, const EVec3& to, float width, const EVec4& colour) override;
    void WireSphere(ERC* rc, const EBoundSphere& sphere, const EVec4& colour, int segments, int rings) override;
};
