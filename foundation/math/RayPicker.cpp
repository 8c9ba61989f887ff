#include "foundation/math/RayPicker.h"

#include <cmath>
#include <limits>

bool RayPicker::IntersectRayAABB(EVec3 origin, const EVec3& dir, const EBound3& box, float& t, EVec3& point)
{
    float enter = -std::numeric_limits<float>::max();
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = origin[axis];
        const float d = dir[axis];
        const float lo = box.min[axis];
        const float hi = box.max[axis];
        // A ray parallel to a slab meets the box only from inside the slab;
        // dividing by a zero component would give NaN at an edge instead.
        if (d == 0.0f)
        {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        float near = (lo - o) / d;
        float far = (hi - o) / d;
        if (near > far)
            std::swap(near, far);
        if (near > enter)
            enter = near;
        if (far < leave)
            leave = far;
        if (enter > leave)
            return false;
    }
    if (leave < 0.0f)
        return false;
    t = leave;
    point = origin + dir * leave;
    return true;
}
