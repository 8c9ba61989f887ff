// The debug shapes the world grid and the routing views draw through a
// render context. The
// renderer installs its own drawing; the headless default only records each
// shape, so that a run can be checked.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <vector>

class ERC;

class DebugPrimitives
{
public:
    enum class Shape
    {
        kSphere,
        kCube,
        kLineStrips,
        kVector,
        kWireSphere,
    };

    struct Recorded
    {
        Shape shape = Shape::kSphere;
        EBoundSphere sphere;
        EBound3 box;
        std::vector<EVec3> points;
        EVec4 colour;
        int segments = 0;
        int rings = 0;
        float width = 0.0f;
    };

    virtual ~DebugPrimitives();
    virtual void Sphere(ERC* rc, const EBoundSphere& sphere, const EVec4& colour, int segments, int, int);
    virtual void Cube(ERC* rc, const EBound3& box, const EVec4& colour);
    virtual void LineStrips(ERC* rc, const std::vector<EVec3>& points, const EVec4& colour);
    // Recorded with its two ends as the points.
    virtual void Vector(ERC* rc, const EVec3& from, const EVec3& to, float width, const EVec4& colour);
    virtual void WireSphere(ERC* rc, const EBoundSphere& sphere, const EVec4& colour, int segments, int rings);

    const std::vector<Recorded>& GetRecorded() const { return mRecorded; }
    void Clear() { mRecorded.clear(); }

private:
    std::vector<Recorded> mRecorded;
};

DebugPrimitives& GetDebugPrimitives();
// Null restores the default.
void SetDebugPrimitives(DebugPrimitives* primitives);
