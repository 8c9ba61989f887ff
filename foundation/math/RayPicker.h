// Ray tests against boxes, shared by the tools that pick things with a ray
// and by the person placement's occlusion test.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

class RayPicker
{
public:
    // The slab test of the ray origin + s * dir against the box. On a hit t
    // is the distance along dir at which the ray leaves the box and point is
    // where that is; a box wholly behind the origin is missed.
    static bool IntersectRayAABB(EVec3 origin, const EVec3& dir, const EBound3& box, float& t, EVec3& point);
};
