/*
 * Records each debug shape in call order, and chooses which drawing object callers get. Callers
 * reach it through GetDebugPrimitives, which prefers an installed object over the built-in
 * recorder. Records pile up until Clear is called.
 */
#include "simulation/world/primitives/DebugPrimitives.h"

namespace
{
DebugPrimitives gDefault;
// Not owned: whoever installs an object must keep it alive until another, or null, is installed.
DebugPrimitives* gInstalled = nullptr;
} // namespace

DebugPrimitives::~DebugPrimitives() = default;

// The context and the last two numbers are dropped, so a recorded sphere has rings at 0, unlike a
// wire sphere.
void DebugPrimitives::Sphere(ERC*, const EBoundSphere& sphere, const EVec4& colour, int segments, int, int)
{
    Recorded shape;
    shape.shape = Shape::kSphere;
    shape.sphere = sphere;
    shape.colour = colour;
    shape.segments = segments;
    mRecorded.push_back(shape);
}

void DebugPrimitives::Cube(ERC*, const EBound3& box, const EVec4& colour)
{
    Recorded shape;
    shape.shape = Shape::kCube;
    shape.box = box;
    shape.colour = colour;
    mRecorded.push_back(shape);
}

void DebugPrimitives::LineStrips(ERC*, const std::vector<EVec3>& points, const EVec4& colour)
{
    Recorded shape;
    shape.shape = Shape::kLineStrips;
    shape.points = points;
    shape.colour = colour;
    mRecorded.push_back(shape);
}

void DebugPrimitives::Vector(ERC*, const EVec3& from, const EVec3& to, float width, const EVec4& colour)
{
    Recorded shape;
    shape.shape = Shape::kVector;
    shape.points = {from, to};
    shape.width = width;
    shape.colour = colour;
    mRecorded.push_back(shape);
}

void DebugPrimitives::WireSphere(ERC*, const EBoundSphere& sphere, const EVec4& colour, int segments, int rings)
{
    Recorded shape;
    shape.shape = Shape::kWireSphere;
    shape.sphere = sphere;
    shape.colour = colour;
    shape.segments = segments;
    shape.rings = rings;
    mRecorded.push_back(shape);
}

DebugPrimitives& GetDebugPrimitives()
{
    return gInstalled ? *gInstalled : gDefault;
}

void SetDebugPrimitives(DebugPrimitives* primitives)
{
    // Shapes already recorded by the default stay in it while another object is installed.
    gInstalled = primitives;
}
