/*
 * Runs a table of rays against one box spanning x 1 to 3 and y and z -1 to 1, and checks hit or
 * miss, the distance at which the ray leaves and the point there.
 */
#include "foundation/math/RayPicker.h"

#include <gtest/gtest.h>

namespace
{

TEST(RayPicker, TheSlabTestReportsWhereTheRayLeavesTheBox)
{
    const EBound3 box(EVec3(1.0f, -1.0f, -1.0f), EVec3(3.0f, 1.0f, 1.0f));
    const struct
    {
        const char* name;
        EVec3 origin;
        EVec3 dir;
        bool hit;
        // Distance to the exit, not the entry. For the diagonal row x leaves at 3 / 0.6 = 5 and y
        // at 2 / 0.8 = 2.5, so the smaller, 2.5, is expected.
        float t;
    } cases[] = {
        {"straight through", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, 3.0f},
        {"from inside", {2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, 1.0f},
        {"behind the origin", {4.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, 0.0f},
        {"backwards through it", {4.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, true, 3.0f},
        {"parallel outside a slab", {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, 0.0f},
        {"parallel along a face", {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, 3.0f},
        {"passing beside it", {0.0f, 0.0f, 0.0f}, {0.6f, 0.8f, 0.0f}, false, 0.0f},
        {"diagonal into it", {0.0f, -1.0f, 0.0f}, {0.6f, 0.8f, 0.0f}, true, 2.5f},
    };
    for (const auto& c : cases)
    {
        float t = -1.0f;
        EVec3 point;
        EXPECT_EQ(RayPicker::IntersectRayAABB(c.origin, c.dir, box, t, point), c.hit) << c.name;
        // On a miss t and point are not checked.
        if (!c.hit)
            continue;
        EXPECT_FLOAT_EQ(t, c.t) << c.name;
        const EVec3 expected = c.origin + c.dir * c.t;
        EXPECT_FLOAT_EQ(point.x, expected.x) << c.name;
        EXPECT_FLOAT_EQ(point.y, expected.y) << c.name;
    }
}

} // namespace
