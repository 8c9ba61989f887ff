// A plane for culling boxes, with the box corners to test chosen once: a box
// (an EBound3 read as six floats, minimum x, y, z then maximum x, y, z) is
// tested at its corner nearest against the normal and its corner farthest
// along it.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class ECullPlane
{
public:
    void SetPlane(const EVec4& plane)
    {
        mPlane = plane;
        for (int i = 0; i < 3; ++i)
        {
            // A zero component counts as not positive.
            bool positive = plane[i] > 0.0f;
            mNearest[i] = static_cast<std::uint8_t>(positive ? i : 3 + i);
            mFarthest[i] = static_cast<std::uint8_t>(positive ? 3 + i : i);
        }
    }

    const EVec4& GetPlane() const { return mPlane; }
    void GetPlane(EVec4& out) const { out = mPlane; }
    // The whole box lies on the outer side: even its corner nearest against
    // the normal is beyond the plane.
    bool IsBoxOutside(const EBound3& box) const
    {
        const EVec3 p = NearestCorner(box);
        return mPlane.x * p.x + mPlane.y * p.y + mPlane.z * p.z + mPlane.w > 0.0f;
    }
    int GetNearestIndex(int axis) const { return mNearest[axis]; }
    int GetFarthestIndex(int axis) const { return mFarthest[axis]; }
    // The chosen corners of a box.
    EVec3 NearestCorner(const EBound3& box) const { return Corner(box, mNearest); }
    EVec3 FarthestCorner(const EBound3& box) const { return Corner(box, mFarthest); }

private:
    static EVec3 Corner(const EBound3& box, const std::uint8_t (&index)[3])
    {
        const float values[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
        return {values[index[0]], values[index[1]], values[index[2]]};
    }

    EVec4 mPlane;
    std::uint8_t mNearest[3] = {0, 1, 2};
    std::uint8_t mFarthest[3] = {3, 4, 5};
};
